/*
 * Builds the Russian texts for scores: coloured index labels for one result or a group mean, the
 * pieces of a result text, export lines, the question list and report lines. Numbers, levels and
 * scale names come from the scoring functions, so wording and layout are decided here and bounds
 * are not. The functions keep no state between calls and depend on their arguments and constant
 * tables. Sub-test 0 yields two indices and sub-test 1 a single one, which is why most of them
 * branch on sub.
 */
#include "WexlinText.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace wexlin {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral(" ");

// The mean of sum over n with one decimal, halves away from zero on the exact fraction.
QString mean(int sum, int n) { return text::formatFraction(sum, n, 1); }

}  // namespace

ResultLabels ResultIndexLabels(int sub, const Scores& scores) {
    ResultLabels l;
    // With nothing answered both labels stay default-constructed, so a zero score is not shown as
    // a level.
    if (scores.answered <= 0) return l;
    const Indices x = CalcIndices(sub, scores);
    if (sub == 0) {
        const int la = AgrLevel(x.agr), lh = HostLevel(x.host);
        l.agr = {text::format(QStringLiteral("Агрессивность\n%d \n"), {x.agr}) + levelWord(0, la),
                 levelColor(0, la)};
        l.host = {text::format(QStringLiteral("Враждебность\n%d \n"), {x.host}) + levelWord(0, lh),
                  levelColor(0, lh)};
    } else {
        const int items = subTest(1).itemCount;
        const int level = AnxLevel(x.anx, items);
        // The anxiety label goes into host and agr stays default; MeanIndexLabels uses agr
        // instead. The closing percent sign is appended apart to keep it out of the format string.
        // A total of 30 reads "30 (52%)" with "повышенная".
        l.host = {text::format(QStringLiteral("Тревожность\n%d (%d"), {x.anx, Percent(x.anx, items)}) +
                      QStringLiteral("%) \n") + levelWord(1, level),
                  levelColor(1, level)};
    }
    return l;
}

// sums holds totals over n results, not means, because the level functions take the sum together
// with n. The level may thus differ from what the rounded mean suggests: 339 over 20 results is
// 16.95, which rounds to 17.0, yet 339 is below 17 * 20 and stays at level 0.
ResultLabels MeanIndexLabels(int sub, const Indices& sums, int n) {
    ResultLabels l;
    if (n <= 0) return l;
    if (sub == 0) {
        const int la = AgrLevel(sums.agr, n), lh = HostLevel(sums.host, n);
        l.agr = {QStringLiteral(" Агрессивность ") + mean(sums.agr, n) + QStringLiteral(" ") +
                     levelWord(0, la) + QStringLiteral(" "),
                 levelColor(0, la)};
        l.host = {QStringLiteral(" Враждебность ") + mean(sums.host, n) + QStringLiteral(" ") +
                      levelWord(0, lh) + QStringLiteral(" "),
                  levelColor(0, lh)};
    } else {
        const int items = subTest(1).itemCount;
        const int level = AnxLevel(sums.anx, items, n);
        // The share is taken of items * n, the largest total n results could reach. A sum of 59
        // over two results is 5900 / 116, shown as 51%.
        l.agr = {QStringLiteral(" Тревожность ") + mean(sums.anx, n) + QStringLiteral(" (") +
                     QString::number(Percent(sums.anx, items * n)) + QStringLiteral("%) ") +
                     levelWord(1, level) + QStringLiteral(" "),
                 levelColor(1, level)};
    }
    return l;
}

QString ScaleScoreText(int sub, int scale, int score) {
    // scale must be 1..8: entry 0 is the largest count of all scales, not a scale's own.
    const int items = ScaleItemCount(sub)[size_t(scale)];
    QString s = text::format(QStringLiteral("Балл - %d (%d"), {score, Percent(score, items)}) +
                QStringLiteral("%)");
    if (sub == 1) s += QStringLiteral("  ") + levelWord(1, AnxLevel(score, items));
    return s;
}

// Returns eleven pieces in a fixed order: the index block, the row of abbreviations, the row of
// values, then one per scale. Unlike ResultIndexLabels it does not test for answers, so a blank
// testing yields zeros at the lowest level.
QStringList ResultTextPieces(int sub, const Scores& scores, bool percent,
                             const QStringList& scaleTexts) {
    QStringList pieces;
    const Indices x = CalcIndices(sub, scores);
    if (sub == 0) {
        pieces << kCrLf + kCrLf + kIndent +
                      text::format(QStringLiteral("Агрессивность  %d "), {x.agr}) +
                      levelWord(0, AgrLevel(x.agr)) + kCrLf + kIndent +
                      text::format(QStringLiteral("Враждебность %d "), {x.host}) +
                      levelWord(0, HostLevel(x.host)) + kCrLf;
    } else {
        const int items = subTest(1).itemCount;
        pieces << kCrLf + kCrLf + kIndent +
                      text::format(QStringLiteral("  Тревожность   %d (%d"),
                                   {x.anx, Percent(x.anx, items)}) +
                      QStringLiteral("%) ") + levelWord(1, AnxLevel(x.anx, items)) + kCrLf;
    }
    const auto counts = ScaleItemCount(sub);
    QStringList abbr, values;
    for (int k = 1; k <= kScaleCount; ++k) {
        abbr << scaleAbbr(sub, k);
        const int r = scores.raw[size_t(k - 1)];
        // Each percentage is relative to the scale's own item count, so equal raw scores can print
        // differently.
        values << QString::number(percent ? Percent(r, counts[size_t(k)]) : r);
    }
    const QString tab = QStringLiteral("\t");
    pieces << kCrLf + kIndent + QStringLiteral(" Шкала ") + tab + abbr.join(tab) + kCrLf;
    pieces << kCrLf + kIndent + QStringLiteral(" Балл ") + tab + values.join(tab) + kCrLf;
    for (int k = 1; k <= kScaleCount; ++k)
        pieces << (k == 1 ? kCrLf : QString()) + kIndent + kCrLf + QStringLiteral("Шкала: ") +
                      scaleAbbr(sub, k) + QStringLiteral(". ") + scaleTexts.value(k - 1);
    return pieces;
}

QByteArray ExportRowLine(int sub, const QVariantList& row) {
    const QByteArray resp = row.value(3).toByteArray();
    // A row with this mark carries scale values in place of answer codes, so it has to leave
    // before DecodeResp would read them as answers.
    if (resp.contains(UnitC0mm0n::kScaleRowMark))
        return UnitC0mm0n::ScaleValuesRowLine(row, kScaleCount);
    const Answers a = DecodeResp(sub, resp);
    QByteArray line = UnitC0mm0n::ExportRowStart(row);
    // Both questionnaires write 75 answer fields.
    for (int i = 0; i < subTest(0).itemCount; ++i) {
        // For sub-test 1, DecodeResp has blanked everything after item 58, so its last 17 fields
        // are spaces and both exports have the same number of columns.
        const quint8 c = a[size_t(i)];
        line += '~';
        line += isAnswered(c) ? char('0' + c) : ' ';
    }
    return line;
}

// Numbers come from list position, so items must start at item 1 and be in order. Every item takes
// three lines, making 176 for 58 items with the title and the blank line after it.
QStringList QstnCopyLines(int sub, const QStringList& items) {
    QStringList lines{subTest(sub).qstnTitle, QString()};
    for (int i = 0; i < items.size(); ++i)
        lines << text::format(QStringLiteral("%3d. "), {i + 1}) + items[i]
              << QStringLiteral("             Да        Нет") << QString();
    return lines;
}

// scale is 1..8; a score of 7 on the first hostility scale gives "ФА  [Физическая агрессия] - 7".
QString ReportScaleLine(int sub, int scale, int score) {
    return scaleAbbr(sub, scale) + QStringLiteral("  [") + scaleName(sub, scale) +
           text::format(QStringLiteral("] - %d"), {score});
}

}  // namespace wexlin
