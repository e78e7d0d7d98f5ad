#pragma once
// The main window of the adjustment inventory: the shared questionnaire window with the chart
// of the six scales in the colours of their levels, the raw-score grid, the description of a
// chosen scale with its level, grade, phrase and interpretation text, the statistics window and
// the printed report.

#include <memory>

#include "OrvathScoring.h"
#include "framework/windows/QuestMainWindow.h"
#include "QuestStat.h"

class QChart;
class QChartView;
class QToolButton;

namespace orvath {

inline const QString kWindowCaption = QStringLiteral("Опросник приспособленности");

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    std::unique_ptr<db::Table> TblScl;  // names and level texts of the scales

    QChartView* ChartScl = nullptr;
    QToolButton* btnHelp3 = nullptr;

    const OrvathScores& scores() const { return scores_; }
    const ScaleLevels& levels() const { return levels_; }
    // The selected bar (point index i: scale 6 − i).
    int selectedBar() const { return selected_; }
    // The bars' colours from the top (scale 1) down, as drawn.
    QList<QColor> barColours() const;

    // A click on bar index i of the scale chart.
    void barClicked(int index);
    // The sample of the statistics and the report: every answered row of the card index as it
    // is filtered now.
    quest::HistStat sampleStatistics() const;

  protected:
    void buildDisplay() override;
    void showResult() override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    void showStatistics() override;

  private:
    Answers answerArray() const;
    void drawChart();
    void describe(int scale);

    OrvathScores scores_;
    ScaleLevels levels_;
    int selected_ = kScaleCount - 1;
};

}  // namespace orvath
