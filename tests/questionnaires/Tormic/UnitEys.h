#pragma once
// The main window of the ten-scale personality questionnaire: the shared questionnaire window
// with the factor and scale charts of the deviations, the raw-score grid and the description
// of a chosen scale or factor with its score, percentile and degree of expression.

#include <memory>

#include "framework/windows/QuestMainWindow.h"
#include "framework/windows/QuestOutputs.h"
#include "TormicScoring.h"

class QTabWidget;
class QToolButton;

namespace charts {
class PagedBarChart;
}

namespace tormic {

inline const QString kWindowCaption = QStringLiteral("Личностный профиль по Айзенку");

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    std::unique_ptr<db::Table> TblScl, tblFctr;  // the pole descriptions of scales and factors

    QTabWidget* Page45 = nullptr;
    charts::PagedBarChart* ChartFctr = nullptr;  // E, N, P, L
    charts::PagedBarChart* ChartScl = nullptr;   // E1 .. L
    QToolButton* btnHlpF = nullptr;
    QToolButton* btnHlpS = nullptr;

    const EysScores& scores() const { return scores_; }
    // The highlighted scale (0..9); its factor is index / 3.
    int highlighted() const { return highlighted_; }

    // A click on bar index of the factor chart (0..3) or of the scale chart (0..9).
    void factorBarClicked(int index);
    void scaleBarClicked(int index);

  protected:
    void buildDisplay() override;
    void showResult() override;
    void resultChanged() override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;

  private:
    bool factorPage() const;
    void drawChart();
    void highlight(int scale);
    void describe();
    void describeScale(int scale);
    void describeFactor(int factor);
    void showPole(db::Table& table, int row);

    Answers answerArray() const;

    EysScores scores_;
    int highlighted_ = 0;
    int lastScale_ = -1, lastFactor_ = -1;
};

}  // namespace tormic
