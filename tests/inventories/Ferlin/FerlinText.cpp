/*
 * Result rows and scores become lines of text here. The export hands its row to the shared
 * formatter together with a function that turns Resp into one character per item, while the result
 * text is put together line by line from the scores, the scale texts and, when present, the
 * nearest profile.
 */
#include "FerlinText.h"

#include "framework/core/TestCatalog.h"
#include "text/Format.h"

namespace ferlin {

QByteArray exportRowLine(const QVariantList& row)
{
    return UnitC0mm0n::ExportRowLine(row, kTotalScale - 1, [](const QByteArray& resp) {
        const Answers a = DecodeResp(resp);
        // The formatter gets exactly one character per item, in item order, without separators.
        QByteArray chars(kItemCount, ' ');
        for (int i = 0; i < kItemCount; ++i)
            chars[i] = UnitC0mm0n::ExportAnswerChar(a[i], isAnswered(a[i]));
        return chars;
    });
}

QString correlationText(const QString& caption, double r)
{
    return caption + text::format(QStringLiteral("%0.1f"), {r * 100}) + QStringLiteral("%");
}

QStringList RsltTextScoreLines(const FerlinScores& scores, const QStringList& scaleTexts,
                               const std::optional<NearestTypicalText>& nearest)
{
    QStringList lines;
    // Without a profile the whole block is left out, its blank lines included, and the score table
    // comes first.
    if (nearest) {
        lines << QString()
              << QStringLiteral("Наиболее близкий стандартный профиль: ") + nearest->name.toUpper()
              << correlationText(QStringLiteral("Корреляция: "), nearest->r) << QString()
              << nearest->description << QString() << nearest->levelText << QString();
    }
    QString abbrLine = QStringLiteral("       Шкалы "), rawLine = QStringLiteral("  Сырой балл ");
    const QStringList abbr = TestCatalog::scaleAbbreviations(kNoTest);
    for (int s = 1; s <= kScaleCount; ++s) {
        // value() gives an empty string for a missing index, so a short list of abbreviations or
        // scale texts leaves gaps in the text and does not fail.
        abbrLine += QLatin1Char('\t') + abbr.value(s - 1);
        rawLine += QLatin1Char('\t') + QString::number(scores.score[s - 1]);
    }
    lines << abbrLine << QString() << rawLine << QString() << QString();
    for (int s = 1; s <= kScaleCount; ++s)
        lines << QStringLiteral(" ")
              << QStringLiteral("Шкала ") + abbr.value(s - 1) + QStringLiteral(". ") + scaleTexts.value(s - 1);
    return lines;
}

}  // namespace ferlin
