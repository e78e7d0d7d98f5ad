#pragma once
// The statistics window of the questionnaires that compare a result with the sample of the card
// index: one histogram per scale with the share of the sample at each score, the current
// result's bar marked, the mean as a vertical line and mean ± SD along the bottom. The same
// histogram charts go into the printed report.

#include <QDialog>
#include <QStringList>
#include <functional>

#include "QuestStat.h"

class QChart;
class QChartView;
class QPushButton;

namespace quest {

// "<name> (X=%1.1f SD=%1.1f P=%1.1f)" with the scale's mean, SD and percent at or below the
// current score.
QString HistogramTitle(const HistStat& stat, int scale, const QString& name);

// The histogram of scale (0-based): bars of the percent at each score 0..top in barColour, the
// current score's bar in currentColour; bottom axis "сырой балл", left axis "% тестов" 0..100.
// With an empty sample the bars are absent and the title is the name alone. The mean and
// deviation lines are drawn when lines is set.
QChart* HistogramChart(const HistStat& stat, int scale, const QString& name,
                       const QColor& barColour, const QColor& currentColour, bool lines);

class TFormStat : public QDialog {
    Q_OBJECT
  public:
    // names: the scales' names; print: the report preview over the same sample; help: the
    // help topic of the window.
    TFormStat(const HistStat& stat, const QStringList& names, std::function<void()> print,
              std::function<void()> help, QWidget* owner);

    QList<QChartView*> charts;  // Chart1..ChartK
    QPushButton* btnPrint = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
};

}  // namespace quest
