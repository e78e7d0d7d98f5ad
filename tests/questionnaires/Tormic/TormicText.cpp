/*
 * Turns computed scores into the lines of the result file, the report and the score panel. Each
 * line joins a pole name, chosen by factorLineName or scaleLineName, to the text from
 * ScoreWithNorms; that text is empty when nothing was answered, which leaves the bare pole name.
 * Since both listings take their names from the same two functions, they cannot disagree about a
 * pole.
 */
#include "TormicText.h"

#include "text/Format.h"

namespace tormic {

QString factorLineName(const EysScores& scores, int factor) {
    return factorPoleName(factor, factorHigh(scores, factor));
}

QString scaleLineName(const EysScores& scores, int scale) {
    return scalePoleName(scale, scaleHighByDeviation(scores, scale));
}

QStringList ResultTextScores(const EysScores& scores) {
    QStringList lines{QString(), QStringLiteral(" Факторы и шкалы")};
    for (int f = 1; f < kFactorCount; ++f) {
        lines << QString();
        lines << QStringLiteral(" ") + factorLineName(scores, f) + ScoreWithNorms(scores, 'f', f).text;
        // Factor f owns three consecutive scales, so f = 2 covers 4 to 6. The lie factor has none
        // and is added after the loop.
        for (int s = 3 * f - 2; s <= 3 * f; ++s)
            lines << QStringLiteral(" ") + scaleLineName(scores, s) +
                         ScoreWithNorms(scores, 's', s).text;
    }
    lines << QString();
    lines << QStringLiteral(" ") + factorLineName(scores, kFactorCount) +
                 ScoreWithNorms(scores, 'f', kFactorCount).text;
    lines << QString();
    return lines;
}

QStringList ReportLines(const EysScores& scores) {
    QStringList lines;
    for (int f = 1; f <= kFactorCount; ++f) {
        lines << factorLineName(scores, f) + ScoreWithNorms(scores, 'f', f).text;
        // The lie factor ends the list here; going on would ask for scales 10 to 12.
        if (f == kFactorCount) break;
        for (int s = 3 * f - 2; s <= 3 * f; ++s)
            lines << scaleLineName(scores, s) + ScoreWithNorms(scores, 's', s).text;
    }
    return lines;
}

QList<int> ReportDescriptionRows(const EysScores& scores) {
    QList<int> rows;
    for (int s = 1; s <= kScaleCount; ++s)
        if (scores.answered[s - 1] > 0) rows << scaleDescriptionRow(scores, s);
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString ScorePanelText(const EysScores& scores, char kind, int n) {
    const NormScore s = ScoreWithNorms(scores, kind, n);
    if (!s.valid) return QStringLiteral("Балл\r\nПроцентиль\r\nСтепень выраженности");
    // A scale's score is its whole number of points, so the cast loses nothing; a factor's is
    // pro-rated and keeps two decimals.
    const QString score =
        kind == 'f' ? text::format(QStringLiteral("Балл %2.2f "), {s.score.toDouble()})
                    : text::format(QStringLiteral("Балл %d "), {qint64(s.score.toDouble())});
    return score + QStringLiteral("\r\n") +
           text::format(QStringLiteral("Процентиль %2.2f"), {s.percentile * 100}) +
           QStringLiteral("\r\n") + degreeWord(s.degree) +
           text::format(QStringLiteral(" (%2.2f"), {s.deviation.toDouble()}) + QStringLiteral("%)");
}

}  // namespace tormic
