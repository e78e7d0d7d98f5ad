/*
 * Turns one result into text lines for export, for the result file and for the report, without
 * touching a file. RsltTextBody joins the nearest profile, the score table and the interpretations
 * into one string and cuts it into lines at the end, because the interpretation texts may hold
 * line breaks of their own. Scales are numbered from 1 and score arrays are indexed from 0.
 */
#include "ZerrowText.h"

#include "text/Format.h"

namespace zerrow {

QByteArray exportRowLine(const QVariantList& row)
{
    return UnitC0mm0n::ExportRowLine(row, kScaleCount, [](const QByteArray& resp) {
        // The decoded array is a temporary that lives until this statement ends, so its pointer
        // must not be kept.
        return UnitC0mm0n::ExportAnswerChars(DecodeResp(resp).data(), kItemCount, isAnswered);
    });
}

QStringList RsltTextBody(const ZerrowScores& s, const QStringList& texts,
                         const std::optional<UnitC0mm0n::NearestProfileText>& nearest)
{
    // Built as the file's text, then cut into its lines.
    const QString crlf = QStringLiteral("\r\n");
    QString t = crlf;
    if (nearest) {
        t += QStringLiteral("Наиболее близкий стандартный профиль: ") + nearest->name.toUpper() +
             crlf + text::format(QStringLiteral("Коэффициент корреляции: %0.2f"), {nearest->r}) +
             crlf + crlf + nearest->description + crlf + crlf + crlf;
    }
    QString abbr, raw, corrected, tScore;
    for (int k = 1; k <= kScaleCount; ++k) {
        abbr += QLatin1Char('\t') + scaleAbbr(k);
        raw += QLatin1Char('\t') + QString::number(s.raw[k - 1]);
        corrected += QLatin1Char('\t') + QString::number(s.corrected[k - 1]);
        // T is held × 100, so 3236 prints as 32.36.
        tScore += QLatin1Char('\t') + text::format(QStringLiteral("%1.2f"), {s.t(k) / 100.0});
    }
    t += QStringLiteral("       Шкалы ") + abbr + crlf;
    t += crlf + QStringLiteral("  Сырой балл ") + raw + crlf;
    t += crlf + QStringLiteral(" Сырой балл+ ") + corrected + crlf;
    t += crlf + QStringLiteral("      Т-балл ") + tScore + crlf;
    t += crlf;
    for (int k = 1; k <= kScaleCount; ++k) {
        if (k == 1) t += crlf;
        t += QStringLiteral(" ") + crlf + QStringLiteral("Шкала ") + scaleAbbr(k) +
             QStringLiteral(". ") + interpretationText(k, s, texts) + crlf;
    }
    QStringList lines = t.split(crlf);
    // Splitting after the closing break leaves one empty string.
    lines.removeLast();  // the text ends with a line break
    return lines;
}

QString reportScaleLine(const ZerrowScores& s, int scale)
{
    return QStringLiteral("Шкала ") + scaleAbbr(scale) +
           text::format(QStringLiteral("   %1.2f (%d, %d)"),
                        {s.t(scale) / 100.0, s.raw[scale - 1], s.corrected[scale - 1]});
}

}  // namespace zerrow
