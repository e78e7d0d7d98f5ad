#pragma once
// The answer-distribution window every questionnaire program opens: the share of the sample
// choosing each option on each item, the reference items at a homogeneity level, each
// subject's fit, the similarity matrices and the special scales stored in TblSpScale.DB.
// A program gives it its test (TSpclSclTest) and its card index as filtered for the sample;
// the window reads the sample in bulk and moves none of the program's cursors.

#include <QDialog>
#include <memory>

#include "framework/core/SpclSclCalc.h"
#include "framework/core/SpclSclStore.h"
#include "framework/windows/SpclSclParts.h"

class QAction;
class QActionGroup;
class QHorizontalBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPlainTextEdit;
class QScatterSeries;
class QScrollBar;
class QTableView;
class QToolButton;
class QPushButton;
class QFrame;
class QGraphicsTextItem;

namespace db {
class Table;
}

namespace UnitSpclScl {


class TFormSpclScl : public QDialog {
    Q_OBJECT
  public:
    // subjects: the program's card index as the sample (order and filter); it is only read.
    TFormSpclScl(const TSpclSclTest& test, const db::DatabasePtr& database,
                 const db::Table& subjects, QWidget* owner);
    ~TFormSpclScl() override;

    // Components.
    QChartView* ChartResp = nullptr;
    QList<QLineSeries*> OptSeries;  // one line per option
    QList<QScatterSeries*> PointSeries;  // the selected subject's answers, per option
    QScatterSeries* Series7 = nullptr;   // the first of them
    QLineSeries* ShLvl = nullptr;
    QLabel* lblSclNm = nullptr;
    QLabel* lblSample = nullptr;
    QLabel* lblhomog = nullptr;
    QLineEdit* EditQSTN = nullptr;
    QScrollBar* scrBarResp = nullptr;
    QFrame* PnlQstn = nullptr;
    QLabel* lblNoQstn = nullptr;
    QLabel* DBText0 = nullptr;
    QLabel* lblRsp1 = nullptr;
    // The item panel of columns (ColumnPanel): captions, one value label per option, the text.
    QLabel* lblColumns = nullptr;
    QList<QLabel*> lblColumn;
    QPlainTextEdit* DBMemo2 = nullptr;
    QLabel* pnlLgnd = nullptr;
    QChartView* ChartSBJ = nullptr;
    QScrollBar* ScrBarSBJ = nullptr;
    QLabel* lblVal = nullptr;
    QLineEdit* EditHom = nullptr;
    QLabel* lblGenFit = nullptr;
    QTableView* StrGridCM = nullptr;
    QFrame* PnlSclWght = nullptr;
    QChartView* ChartSclWght = nullptr;
    QScrollBar* scrSclWght = nullptr;  // pages through the scales, six at a time
    QPushButton* btnCls = nullptr;
    QFrame* PnlEdit = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QToolButton* DBNvgtr = nullptr;
    QPushButton* btnCloseEdit = nullptr;
    QWidget* PnlContent = nullptr;  // everything below the menu, in a scroll area

    QAction *mnFirst = nullptr, *mnSlct = nullptr, *mnLast = nullptr, *mnWithDistr = nullptr,
            *mnOpen = nullptr, *mnSave = nullptr, *mnSaveAs = nullptr, *mnCloseScl = nullptr,
            *mnDElScl = nullptr, *mnExit = nullptr;
    QAction *mnFirstA = nullptr, *mnSlctA = nullptr, *mnLastA = nullptr;
    QAction *mnFullView = nullptr, *mnGroupScl = nullptr, *mnEdit = nullptr,
            *mnSclWght = nullptr, *mnHelp = nullptr;
    QAction* mnCor[3] = {};
    QMenu* mnTesting = nullptr;  // "Показать тестирование от", with the testing choice

    // State, for the program and its tests.
    const TDistribution& distribution() const { return *dist_; }
    int selectedSubject() const { return curSbj_; }  // listed index in card-index order
    int currentItem() const { return curItem_; }
    // The testing of the subject shown that the answer chart marks (0-based among its rows).
    int chosenTesting() const { return chosenTesting_; }
    void chooseTesting(int index);
    int corridorMode() const { return corridorMode_; }
    // The mean distances' comparison, under way in the background for a large sample.
    MeanDistances* meanDistances() const { return distances_; }
    const std::vector<double>& meanDistanceBars() const { return meanDist_; }
    bool sclLoaded() const { return sclLoaded_; }
    // Rows the fit chart shows now, top to bottom: listed indices.
    QList<int> shownSubjects() const;

    // Commands (also reached from the menus and events).
    void newLevel(int h);
    void selectSubject(int listed);
    void showItem(int item);
    void pickRefItem(const QString& selected);
    void saveAs();
    void save();
    void loadScale();
    void closeScale();
    void deleteScale();
    void newCurrentSample(SampleRule rule);
    void activation(SampleRule rule);

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildUi();
    void buildMenu();
    void drawLegend();
    void firstActivation();
    void reset();
    void recompute();
    void afterReference();
    void labelPositions(int first);
    // Draws the page's position labels upright under the plot, and the axis title below them.
    void placePositionLabels();
    void drawDistribution();
    void drawSubjectPoints();
    void drawFitPage();
    void drawCorridor();
    void drawContributions();
    void refreshLabels();
    void refreshCaption();
    void refreshMenuState();
    void setItemPage(int first);
    void postDescription();
    void showDescription(bool on);
    // The sample's scale as stored; fits false when a count does not fit a word.
    TSpclScale scaleToStore(bool* fits) const;
    SampleRule checkedRule() const;
    std::vector<int> itemOrder() const;
    // The positions along the distribution chart now, and at most (grouped by scales with
    // GroupEverySlot there may be more than items); the item at a position of the chart.
    int positions() const;
    int maxPositions() const;
    int itemAtPosition(double x) const;
    const quint8* overlaidAnswers() const;
    void fillTestingMenu();

    TSpclSclTest test_;
    db::DatabasePtr database_;
    std::unique_ptr<TSample> sample_;
    std::unique_ptr<TDistribution> dist_;
    std::unique_ptr<db::Table> TblSpScl;
    std::unique_ptr<db::Table> TblQstn;
    SimilarityModel* matrix_ = nullptr;
    MeanDistances* distances_ = nullptr;
    ScaleMenus menus_;
    QChart* fitChart_ = nullptr;
    QChart* wghtChart_ = nullptr;
    std::vector<int> itemScale_;
    std::vector<int> percent_;
    std::vector<double> meanDist_;
    std::optional<TDistribution::Stats> stats_;
    int curSbj_ = -1;
    int curItem_ = 1;
    int chosenTesting_ = 0;
    int corridorMode_ = 0;
    bool sclLoaded_ = false;
    bool activated_ = false;
    bool byRow_ = true;
    int itemsPerPage_ = 32;
    QList<QGraphicsTextItem*> positionLabels_;
};

}  // namespace UnitSpclScl
