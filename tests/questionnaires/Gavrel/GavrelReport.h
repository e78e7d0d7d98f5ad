#pragma once
// The printed report of the current vocational result: the subject, the chart of the six type
// scores with the code and its two levels, and the sample distribution of each type score with
// the subject's score marked.

#include <array>
#include <memory>
#include <optional>

#include "GavrelScoring.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace gavrel {

class TypeHistogram;

class TFormRep {
  public:
    // stats: the sample figures; without a row in the sample the histograms stay empty.
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const TypeScores& scores,
             const GavrelCode& code, const SampleStatistics& stats);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* QRChart1 = nullptr;
    std::array<TypeHistogram*, kTypeCount> histograms{};  // QRChart2 .. QRChart7

    void preview(QWidget* owner);

  private:
    std::unique_ptr<QWidget> distributions_;
};

}  // namespace gavrel
