/*
 * Builds the printed page once, in the constructor, as bands added from top to bottom: subject,
 * chart with score lines, then the nearest profile if there is one. The chart is drawn by a widget
 * of the report's own that never appears in the window. preview only displays what the constructor
 * has built.
 */
#include "UnitRep.h"

#include "FerlinChart.h"
#include "framework/core/TestCatalog.h"
#include "text/Format.h"

namespace ferlin {

QString reportScaleLine(const FerlinScores& scores, int s)
{
    // s counts from 1 while both lists count from 0. value() gives an empty abbreviation when the
    // list is too short, but the score index is unchecked, so s must lie in 1..kScaleCount.
    return QStringLiteral("Шкала ") + TestCatalog::scaleAbbreviations(kNoTest).value(s - 1) +
           text::format(QStringLiteral("   %d ("), {scores.score[s - 1]}) +
           levelName(scores.level(s)) + QStringLiteral(")");
}

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const FerlinScores& scores,
                   const std::optional<NearestTypicalText>& nearest)
    : QuickRep1(QStringLiteral("ССПМ")), chart_(std::make_unique<TFerlinChart>())
{
    chart_->resize(900, 380);
    // A single grey replaces the window's choice of colours, whatever mnfunny is set to.
    chart_->setValues(chartPercentages(scores), {QColor(196, 196, 196)});
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);
    QStringList lines;
    for (int s = 1; s <= kScaleCount; ++s) lines << reportScaleLine(scores, s);
    UnitC0mm0n::AddProfileBand(QuickRep1, chart_->chart(), 70, QStringLiteral("СЫРЫЕ БАЛЛЫ"), lines, 2);
    if (nearest)
        UnitC0mm0n::AddNearestProfileBand(
            QuickRep1,
            QStringLiteral("Наиболее близкий стандартный профиль: ") + nearest->name.toUpper() +
                QStringLiteral("\n") + correlationText(QStringLiteral("Корреляция - "), nearest->r),
            nearest->description + QStringLiteral("\n\n") + nearest->levelText);
}

// Defined here because unique_ptr needs the complete TFerlinChart to delete it, and the header
// only declares that class.
TFormRep::~TFormRep() = default;

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace ferlin
