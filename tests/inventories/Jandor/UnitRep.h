#pragma once
// The one-page printed report of the current result: the subject, the profile chart with the
// standard and raw score of each scale, and the nearest standard profile when it is known.

#include <QString>
#include <optional>

#include "JandorScoring.h"
#include "JandorText.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace jandor {

// "Шкала <abbr>  <T %1.2f> (<raw>)" of scale i (0-based).
QString reportScaleLine(const JandorScores& scores, int i);

class TFormRep {
public:
    // chart: the main window's profile chart; it must live while the report is shown.
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const JandorScores& scores, QChart* chart,
             const std::optional<NearestProfileText>& nearest);

    report::Report QuickRep1;

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);
};

}  // namespace jandor
