#pragma once
// The main window of the hostility inventory and the school anxiety questionnaire: the shared
// questionnaire window serving the sub-test the start parameter names, with the index labels
// and their levels, the profile chart of the eight scales (raw scores or percentages, one
// colour or many), the description of a chosen scale, the group results, the answer
// distribution, the text outputs and the printed report.

#include <QColor>
#include <array>
#include <memory>
#include <optional>

#include "framework/windows/QuestMainWindow.h"
#include "WexlinScoring.h"

class QAction;
class QChartView;
class QLabel;
class QToolButton;

namespace wexlin {

// The sub-test of a start parameter: 0 or 1 for tests 19 and 20. For another test number the
// program cannot serve, the run flag is cleared (so the shell stops waiting), the user told why,
// and none is returned; an unreadable parameter gives sub-test 0, which the window's start then
// refuses with its own message.
std::optional<int> SubTestToServe(const QString& startParam, QWidget* owner = nullptr);

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(int sub, QWidget* parent = nullptr);
    ~TFormEys() override;

    int sub() const { return sub_; }
    std::unique_ptr<db::Table> TblScl;  // scale descriptions of the sub-test

    QLabel* lblAgr = nullptr;
    QLabel* lblHost = nullptr;
    QChartView* Chart1 = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QAction* mnPercent = nullptr;
    QAction* mnMultiColor = nullptr;
    QAction* mnGroup = nullptr;

    const Scores& scores() const { return scores_; }
    int selectedBar() const { return selected_; }
    // The colour each bar was drawn with (white for the selected one while its detail shows).
    QList<QColor> barColours() const;
    QList<double> barValues() const;
    bool percentMode() const;
    // Bar i of the chart (or column i of the grid) was clicked.
    void selectScale(int i);
    // The description of scale k (1..8) of the sub-test; empty when the table lacks it.
    QString scaleText(int k) const;
    void showGroupResults();

  protected:
    void buildDisplay() override;
    void showResult() override;
    void resultChanged() override { selected_ = 0; }
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    void showStatistics() override { showGroupResults(); }

  private:
    Answers answerArray() const;
    void drawChart();
    void showScaleDetail(int k);

    int sub_;
    Scores scores_;
    int selected_ = 0;
    std::array<QColor, kScaleCount> colours_{};
};

}  // namespace wexlin
