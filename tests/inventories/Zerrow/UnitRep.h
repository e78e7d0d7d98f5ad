#pragma once
// The one-page printed report of the current result: the subject, the T, raw and corrected
// score of each scale with the two profile charts, and the nearest standard profile.

#include <optional>

#include "ZerrowScoring.h"
#include "InventoryText.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace zerrow {

class TFormRep {
public:
    // The charts are the main window's; they must live while the report is shown.
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const ZerrowScores& scores,
             QChart* clinical, QChart* validity,
             const std::optional<UnitC0mm0n::NearestProfileText>& nearest);

    report::Report QuickRep1;

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);
};

}  // namespace zerrow
