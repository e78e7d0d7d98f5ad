#pragma once
// The statistics window of the colour test: the four indices as bar charts, one bar per result
// row of the current subject (individual) or per subject of the card index with the subject's
// averages (group), each choice's mean as a line and in the title. A click on a bar takes the
// main window to that row or subject.

#include <QDialog>
#include <array>
#include <functional>

#include "LushStat.h"

class QChart;
class QChartView;
class QPushButton;
class QScrollBar;

namespace db {
class Table;
}

namespace varnel {

enum class StatMode { Individual, Group };

// What the window asks of the main window: go to the row (individual: its number) or the
// subject (group: its NoSbj) of a bar and show the bar's values in the indices chart.
using StatSelect = std::function<void(StatMode mode, const StatBar& bar)>;

class TFormStat : public QDialog {
    Q_OBJECT
public:
    // sbj, rslt: the main window's card index (as filtered) and the current subject's rows;
    // read only, never moved here.
    TFormStat(StatMode mode, const db::Table& sbj, const db::Table& rslt, StatSelect select,
              QWidget* owner);

    static constexpr int kPageSize = 7;

    std::array<QChartView*, 4> Chart{};  // Chart1..Chart4: УТ, УК, СО, ВК
    QScrollBar* ScrollBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // help
    QPushButton* BitBtn2 = nullptr;  // close

    const ColourStatistics& statistics() const { return stats_; }
    int selected() const { return selected_; }
    int firstShown() const;

    // A click on the bar at position v (0-based over all bars).
    void SelectBar(int v);
    void ScrollCharts(int p);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CollectStatistics();
    void drawCharts();

    StatMode mode_;
    const db::Table& sbj_;
    const db::Table& rslt_;
    StatSelect select_;
    ColourStatistics stats_;
    int selected_ = -1;
    bool activated_ = false;
};

}  // namespace varnel
