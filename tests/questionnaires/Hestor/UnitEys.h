#pragma once
// The main window of the professional-readiness questionnaire: the shared questionnaire window
// with the five sphere scores in the grid and the sphere chart, and the floating rating chart
// of the selected sphere with the agreement of its three rating sums.

#include "HestorScoring.h"
#include "framework/windows/QuestMainWindow.h"

class QChartView;
class QFrame;
class QHorizontalStackedBarSeries;
class QBarSeries;
class QLabel;
class QToolButton;

namespace hestor {

inline const QString kWindowCaption = QStringLiteral("Опросник Профессиональной Готовности ");

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    QChartView* ChartScl = nullptr;
    QHorizontalStackedBarSeries* seriesScl = nullptr;
    QToolButton* btnHelp3 = nullptr;
    // The rating chart floats over the window; dragged by its chart with the left button and
    // dropped where the mouse is let go over a part of the window, hidden by the right button.
    QFrame* ChartABC = nullptr;
    QChartView* ChartABCView = nullptr;
    QBarSeries* SeriesABC = nullptr;
    QToolButton* BitBtn2 = nullptr;
    QToolButton* BitBtn3 = nullptr;
    QAction* mnScale = nullptr;

    const HestorScores& scores() const { return scores_; }
    const Answers& itemAnswers() const { return answers_; }
    // The selected sphere 1..5.
    int selectedSphere() const { return selected_; }
    // A click on the bar of sphere 1..5 in the sphere chart (a sphere without ratings is not
    // taken).
    void sphereClicked(int sphere);
    void toggleRatingChart();
    // The bar colours as drawn, sphere 1..5 at index 0..4.
    QList<QColor> sphereBarColors() const;
    QList<double> sphereBarValues() const;

  protected:
    void buildDisplay() override;
    quest::RowContent rowContent(const quest::Codes& answers) const override;
    quest::Codes readAnswers(const db::Table& rslt) const override;
    void showResult() override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    void showStatistics() override;
    void showOptions() override;
    QByteArray exportRowLine(const QVariantList& row) const override;
    QStringList qstnCopyLines() const override;
    int runTestScreen(quest::Codes& answers, bool testing, int answered) override;
    UnitSpclScl::TSpclSclTest distributionTest() const override;
    QString answerWord(int code) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void drawSpheres();
    void drawRatings();
    void select(int sphere);
    QList<QWidget*> dropTargets() const;

    HestorScores scores_;
    Answers answers_ = blankAnswers();
    int selected_ = 1;
    QPoint dragOffset_, dragStart_;
    bool dragging_ = false;
};

}  // namespace hestor
