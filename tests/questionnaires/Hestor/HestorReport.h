#pragma once
// The printed report: the subject, the sphere profile in per cent of the maximum, the rating
// sums of every sphere and the distributions of the sphere scores over the sample.

#include <memory>
#include <vector>

#include "HestorStats.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

namespace hestor {

class TFormRep {
  public:
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const HestorScores& scores,
             const SphereSample& sample);
    report::Report QuickRep1;
    ~TFormRep();
    void preview(QWidget* owner) { QuickRep1.preview(owner); }

  private:
    void addChart(QChart* chart, double heightMm);
    std::vector<QChart*> charts_;  // the report draws them when it is output
};

}  // namespace hestor
