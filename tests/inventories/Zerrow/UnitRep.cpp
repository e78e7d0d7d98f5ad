/*
 * Lays the report out completely in the constructor, in reading order, so preview only shows what
 * is already there.
 */
#include "UnitRep.h"

#include "ZerrowText.h"
#include "text/Format.h"

namespace zerrow {

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const ZerrowScores& scores,
                   QChart* clinical, QChart* validity,
                   const std::optional<UnitC0mm0n::NearestProfileText>& nearest)
    : QuickRep1(QStringLiteral("Zerrow"))
{
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);
    QStringList lines;
    // Scale numbers run from 1, so the lines follow the scale order.
    for (int k = 1; k <= kScaleCount; ++k) lines << reportScaleLine(scores, k);
    UnitC0mm0n::AddProfileBand(QuickRep1, clinical, 70, QStringLiteral("Т-БАЛЛЫ и СЫРЫЕ БАЛЛЫ"),
                               lines, 3);
    QuickRep1.addChart(validity, 45, 60);
    // With no nearest profile the band is left out and the page ends with the validity chart.
    if (nearest)
        UnitC0mm0n::AddNearestProfileBand(QuickRep1, nearest->name, nearest->r,
                                          nearest->description);
}

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace zerrow
