#pragma once
// The statistics window of the vocational questionnaire: per type the histogram of the raw score
// over the sample, with the mean, the deviation and the share not above the subject's score.
// Its radio group shows the sample rule in force and sets it.

#include <QDialog>
#include <array>
#include <functional>

#include "GavrelScoring.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace gavrel {

class TypeHistogram;

// The title of type t's histogram: the name, " тип" and its X, SD and P.
QString HistogramTitle(const SampleStatistics& stats, int type);
// Type t's histogram as the window and the report draw it (an empty sample draws no bars).
void FillHistogram(TypeHistogram& chart, const SampleStatistics& stats, int type, int subject);

class TFormStat : public QDialog {
    Q_OBJECT
  public:
    // compute: the sample figures under the rule in force; print: the report preview.
    TFormStat(QWidget* owner, std::function<SampleStatistics()> compute,
              std::function<void()> print, const std::array<int, kTypeCount>& subject);

    std::array<TypeHistogram*, kTypeCount> charts{};
    QGroupBox* RGRecord = nullptr;
    QButtonGroup* rules = nullptr;
    QPushButton *btnHelp = nullptr, *btnPrint = nullptr, *btnClose = nullptr;

    int sampleCount() const { return count_; }
    // Sets the rule (0..3) as the radio group does and computes again.
    void chooseRule(int rule);
    void printClicked();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void recompute();

    std::function<SampleStatistics()> compute_;
    std::function<void()> print_;
    std::array<int, kTypeCount> subject_;
    int count_ = 0;
    bool shown_ = false;
};

}  // namespace gavrel
