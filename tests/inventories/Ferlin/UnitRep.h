#pragma once
// The one-page printed report of the current result: the subject, the chart of the seven
// scores with each score and its level, and the nearest typical profile with its texts.

#include <QString>
#include <memory>
#include <optional>

#include "FerlinScoring.h"
#include "FerlinText.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QWidget;

namespace ferlin {

class TFerlinChart;

// "Шкала <abbr>   <score> (<level>)" of scale s (1-based).
QString reportScaleLine(const FerlinScores& scores, int s);

class TFormRep {
public:
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const FerlinScores& scores,
             const std::optional<NearestTypicalText>& nearest);
    ~TFormRep();

    report::Report QuickRep1;

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);

private:
    std::unique_ptr<TFerlinChart> chart_;
};

}  // namespace ferlin
