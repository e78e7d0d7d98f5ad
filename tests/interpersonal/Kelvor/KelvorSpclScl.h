#pragma once
// The answer distribution of this test over a sample of the card index: how often each of the
// 324 cells (18 situations by 18 statements) carries the first mark, the situations on which
// the sample agrees at a homogeneity level, each member's fit to that agreement, the members'
// similarity, and the special scales stored in TblSpScale. The computations are the
// framework's (TDistribution): a cell is answered with the first mark (option 1) or without it
// (option 2), and only testings with a done situation enter the counts.

#include <QDialog>
#include <memory>

#include "KelvorScoring.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/SpclSclStore.h"
#include "framework/windows/SpclSclParts.h"

class QAction;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QToolButton;

namespace kelvor {

// The order of the situations along the distribution chart grouped by scales: the statements of
// scales 1, 2, 3 and the filler statements, taken as situation numbers.
const std::array<int, kSituations>& GroupedSituations();

// The colour of a matrix cell in which c of n testings carry the first mark (0x00BBGGRR).
qint64 CellColour(int c, int n);

class TFormSpclScl : public QDialog {
    Q_OBJECT
  public:
    // test: DistributionTest() with the program's result table; subjects: the card index as
    // filtered (only read); pictures: the 18 situation pictures.
    TFormSpclScl(const UnitSpclScl::TSpclSclTest& test, const db::DatabasePtr& database,
                 const db::Table& subjects, QVector<QByteArray> pictures, QWidget* owner);
    ~TFormSpclScl() override;

    QChartView* ChartResp = nullptr;
    QList<QBarSet*> StatementSeries;  // Series1..Series18
    QLineSeries* ShLvl = nullptr;
    QScrollBar* ScrBarResp = nullptr;
    QLabel *lblSclNm = nullptr, *lblSample = nullptr, *lblhomog = nullptr;
    QLineEdit* EditQSTN = nullptr;
    QLabel* strGridV = nullptr;
    QFrame* PnlQstn = nullptr;
    QLabel *lblNoQstn = nullptr, *lblRsp1 = nullptr, *DBImage1 = nullptr;
    QChartView* ChartSBJ = nullptr;
    QScrollBar* ScrBarSBJ = nullptr;
    QLabel *lblVal = nullptr, *lblGenFit = nullptr;
    QLineEdit* EditHom = nullptr;
    QTableView* StrGridCM = nullptr;
    QFrame* PnlSclWght = nullptr;
    QChartView* ChartSclWght = nullptr;
    QFrame* PnlEdit = nullptr;
    QPlainTextEdit* DscrScl = nullptr;

    QAction *mnFirst = nullptr, *mnSlct = nullptr, *mnLast = nullptr, *mnWithDistr = nullptr,
            *mnOpen = nullptr, *mnSave = nullptr, *mnSaveAs = nullptr, *mnCloseScl = nullptr,
            *mnDElScl = nullptr, *mnExit = nullptr;
    QAction *mnFirstA = nullptr, *mnSlctA = nullptr, *mnLastA = nullptr;
    QAction *mnPositive = nullptr, *mnNegative = nullptr, *mnGroupScl = nullptr,
            *mnEdit = nullptr, *mnSclWght = nullptr, *mnTesting = nullptr, *mnHelp = nullptr;
    QAction* mnCor[3] = {};

    const UnitSpclScl::TDistribution& distribution() const { return *dist_; }
    // Per situation 1..18 the sum of its cells' reference weights; above 0: referent.
    int situationWeight(int situation) const;
    int referentCount() const;
    // The situation at chart position 1..18 in the current order.
    int situationAt(int position) const;
    // The selected cell (situation, statement), 0 for none; the member shown.
    int selectedSituation() const { return selSituation_; }
    int selectedStatement() const { return selStatement_; }
    int selectedMember() const { return curSbj_; }
    bool sclLoaded() const { return sclLoaded_; }
    // Whether the member shown carries the first mark in the cell.
    bool shownFirst(int situation, int statement) const;

    // Commands.
    void newLevel(int h);
    void selectCell(int situation, int statement);
    void selectMember(int listed);
    void setNegative(bool on);
    void newCurrentSample(UnitSpclScl::SampleRule rule);
    void activation(UnitSpclScl::SampleRule rule);
    void saveAs();
    void save();
    void loadScale();
    void closeScale();
    void deleteScale();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildUi();
    void buildMenu();
    void recompute();
    void afterReference();
    void drawDistribution();
    void drawMatrix();
    void drawFits();
    void drawContributions();
    void showCell();
    void refreshLabels();
    void refreshMenuState();
    void showDescription(bool on);
    void postDescription();
    UnitSpclScl::SampleRule checkedRule() const;
    UnitSpclScl::TSpclScale scaleToStore() const;
    void setPage(int first);

    UnitSpclScl::TSpclSclTest test_;
    db::DatabasePtr database_;
    QVector<QByteArray> pictures_;
    std::unique_ptr<UnitSpclScl::TSample> sample_;
    std::unique_ptr<UnitSpclScl::TDistribution> dist_;
    std::unique_ptr<db::Table> TblSpScl;
    UnitSpclScl::SimilarityModel* matrix_ = nullptr;
    UnitSpclScl::MeanDistances* distances_ = nullptr;
    UnitSpclScl::ScaleMenus menus_;
    QChart* fitChart_ = nullptr;
    QChart* wghtChart_ = nullptr;
    std::vector<int> percent_;
    std::vector<double> meanDist_;
    std::optional<UnitSpclScl::TDistribution::Stats> stats_;
    int curSbj_ = -1;
    int selSituation_ = 0, selStatement_ = 0;
    int corridorMode_ = 0;
    bool sclLoaded_ = false;
    bool activated_ = false;
    bool byRow_ = true;
};

}  // namespace kelvor
