#pragma once
// The main window of the vocational questionnaire: the shared questionnaire window with the
// chart of the six type scores, the type hexagon with the code and its two levels, and the
// congruence of every code with the subject's.

#include "GavrelScoring.h"
#include "framework/windows/QuestMainWindow.h"

class QBarSet;
class QChartView;
class QLabel;
class QScrollBar;
class QTabWidget;
class QToolButton;

namespace charts {
class PagedBarChart;
}

namespace gavrel {

class CodePicture;
class HexagonView;

inline const QString kWindowCaption = QStringLiteral("Опросник Профессиональных Предпочтений");

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);

    QTabWidget* pcScale = nullptr;
    QChartView* Chart1 = nullptr;  // the type scores, one horizontal bar per type
    QBarSet* seriesScl = nullptr;
    HexagonView* ImgHex = nullptr;
    QLabel* lblCooode = nullptr;
    CodePicture* ImgCode = nullptr;
    QLabel* lblHomog = nullptr;
    QLabel* lblDiff = nullptr;
    charts::PagedBarChart* ChartCongr = nullptr;  // 13 codes at a time
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* lblCongr = nullptr;
    QToolButton* btnHlpType = nullptr;

    // The differentiation rule: first − sixth type when set, else first − third. Set at start,
    // kept while the program runs; the options window changes it.
    bool allScales = true;

    const TypeScores& scores() const { return scores_; }
    const GavrelCode& code() const { return code_; }
    const QVector<CongruenceEntry>& congruence() const { return congruence_; }
    int highlightedType() const { return highlightedType_; }      // 0..5
    int highlightedCongruence() const { return highlightedCongr_; }  // -1 none

    // A click on type bar index (0..5) and on congruence bar index (in the whole list).
    void typeBarClicked(int index);
    void congruenceBarClicked(int index);

    // The sample figures of the card index as it stands, by the sample rule in force.
    SampleStatistics sampleStatistics() const;

  protected:
    void buildDisplay() override;
    void showResult() override;
    void resultChanged() override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    void showOptions() override;
    void showStatistics() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void drawTypeChart();
    void drawCongruence();
    void showTypeHelp(int context);

    TypeScores scores_;
    GavrelCode code_;
    QVector<CongruenceEntry> congruence_;
    int highlightedType_ = 0;
    int highlightedCongr_ = -1;
};

}  // namespace gavrel
