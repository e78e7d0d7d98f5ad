/*
 * Fills the report in the constructor, first the subject, then the chart with a text line for each
 * scale, then the nearest profile if one is given, so preview only has to show it.
 */
#include "UnitRep.h"

#include "text/Format.h"

namespace jandor {

QString reportScaleLine(const JandorScores& scores, int i)
{
    // stdScore is in hundredths, so 5230 prints as 52.30; scaleAbbr counts from 1, hence i + 1.
    return QStringLiteral("Шкала ") + scaleAbbr(i + 1) +
           text::format(QStringLiteral("  %1.2f (%d)"), {scores.stdScore[i] / 100.0, scores.raw[i]});
}

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const JandorScores& scores,
                   QChart* chart, const std::optional<NearestProfileText>& nearest)
    : QuickRep1(QStringLiteral("Jandor"))
{
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);
    QStringList lines;
    for (int i = 0; i < kScaleCount; ++i) lines << reportScaleLine(scores, i);
    UnitC0mm0n::AddProfileBand(QuickRep1, chart, 100, QStringLiteral("Т-БАЛЛЫ и СЫРЫЕ БАЛЛЫ"),
                               lines, 3);
    if (nearest)
        UnitC0mm0n::AddNearestProfileBand(QuickRep1, nearest->name, nearest->r,
                                          nearest->description);
}

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace jandor
