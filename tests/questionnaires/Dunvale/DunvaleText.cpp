/*
 * Stateless helpers that turn pole scores, answer words and questionnaire records into captions,
 * numbers, table cells and text lines. Dichotomy d owns the neighbouring pole indexes 2 * d and 2
 * * d + 1, and the functions that take d rely on that pairing. Ties need care: strengthBar and
 * winnerColumn give equal scores to the second pole, while selectedBarTopic gives them to the
 * first. The text builders reuse the small helpers, so a change to dichotomyLabel or
 * firstChosenOption also shows in the result and export texts.
 */
#include "DunvaleText.h"

#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"

namespace dunvale {

QString dichotomyLabel(const PoleScores& scores, int d) {
    const Strength s = TypeStrength(scores, d, 1);
    return QLatin1Char(' ') + poleName(s.winner) + QStringLiteral(": ") + QString::number(s.diff);
}

// Scores 12 and 7 with a largest score of 26 give -100 * 5 / 26, about -19.2. A tie yields -0.0,
// which still compares as >= 0, so winnerColumn lands on the second pole.
double strengthBar(const PoleScores& scores, int d) {
    const int diff = scores[2 * d] - scores[2 * d + 1];
    const int winner = diff > 0 ? 2 * d : 2 * d + 1;
    const int max = PoleMaxTable().maxPoints[0][winner];
    return max > 0 ? -100.0 * diff / max : 0;
}

int firstChosenOption(quint32 word) {
    for (int option = 1; option <= 3; ++option)
        if (optionChosen(word, option)) return option;
    return 0;
}

int selectedBarTopic(const PoleScores& scores, int d) {
    return poleTopic(scores[2 * d] >= scores[2 * d + 1] ? 2 * d : 2 * d + 1);
}

int winnerColumn(const PoleScores& scores, int d) {
    return strengthBar(scores, d) >= 0 ? 2 * d + 1 : 2 * d;
}

int typeTablePressTopic(int x, int y, int w) {
    const auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    const int m = kTypeTableMargin, cell = kTypeCell;
    if (within(x, m, w - 2 * m) && within(y, m, w - 2 * m)) {
        // The bounds are inclusive, so with w = 240 the coordinate 208 gets here and (208 - 16) /
        // 48 is 4; qMin keeps it in the last cell.
        const int column = qMin((x - m) / cell, 3), row = qMin((y - m) / cell, 3);
        return typeTopic(column + 4 * row);
    }
    const auto edge = [&](int v) { return within(v, 0, m) || within(v, w - 2 * m, w); };
    // Cells are tested before corners because both ranges include coordinate 16: the point (16,
    // 16) must open the first cell.
    if (edge(x) && edge(y)) return kTopicTypeTable;
    const int xs = x - m, ys = y - m, inner = w - 3 * m;
    if (xs < 0) return poleTopic(ys < 2 * cell ? I : E);
    // P stands beside the two middle rows, so it covers ys from 48 to 144; J takes the rest above
    // and below.
    if (xs > inner) return poleTopic(ys >= cell && ys <= 3 * cell ? P : J);
    if (ys < 0) return poleTopic(xs < 2 * cell ? S : N);
    return poleTopic(xs >= cell && xs <= 3 * cell ? F : T);
}

int weightSetOfSex(const QString& sex) { return UnitC0mm0n::SexCode(sex) == 1 ? 2 : 1; }

QString strengthText(int diff, int max) {
    if (max <= 0) return QStringLiteral("0.0");
    // Tenths rounded half away from zero, as the old number format printed them.
    const qint64 tenths = (2000LL * diff + max) / (2LL * max);
    // Tenths are split by integer division: 5 of 26 gives (10000 + 26) / 52 = 192, printed as
    // 19.2.
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

QVector<StatRow> poleStatRows(const PoleScores& scores, int weightSet) {
    const PoleMaxima& m = PoleMaxTable();
    QVector<StatRow> rows;
    rows << StatRow{QStringLiteral(" Шкала"),        QStringLiteral(" Балл"),
                    QStringLiteral(" Частота"),      QStringLiteral(" Выраженность"),
                    QStringLiteral(" МахБалл"),      QStringLiteral(" ЧислоВопросов")};
    const bool scored = poleTotal(scores) > 0;
    for (int p = 0; p < kPoleCount; ++p) {
        StatRow r;
        r[0] = QLatin1Char(' ') + poleName(p);
        if (scored) r[1] = text::format(QStringLiteral("%6d"), {scores[p]});
        r[4] = text::format(QStringLiteral("%6d"), {m.maxPoints[0][p]}) + QLatin1Char('|') +
               QString::number(m.maxPoints[1][p]);
        r[5] = text::format(QStringLiteral("%17d"), {m.itemCount[p]});
        rows << r;
    }
    if (scored)
        for (int d = 0; d < 4; ++d) {
            const Strength s = TypeStrength(scores, d, weightSet);
            const int max = m.maxPoints[weightSet == 2 ? 1 : 0][s.winner];
            // The offset of 1 skips the header row. The reference stays valid because no row is
            // appended in this loop.
            StatRow& r = rows[1 + s.winner];
            r[2] = text::format(QStringLiteral("%8d"), {s.diff});
            r[3] = strengthText(s.diff, max).rightJustified(15) + QLatin1Char('%');
        }
    return rows;
}

QStringList resultTypeLines(const PoleScores& scores) {
    const TypeResult t = ComputeDunvaleType(scores);
    QStringList lines{QStringLiteral(" Тип: ") + t.code,
                      QStringLiteral(" Темперамент: ") + temperamentText(t.temperament),
                      QStringLiteral(" Доминантная функция: ") + dominantText(t),
                      QStringLiteral(" Вторичная функция: ") + auxiliaryText(t), QString()};
    for (int d = 0; d < 4; ++d)
        lines << dichotomyLabel(scores, d) + QStringLiteral("  (") + poleLetter(2 * d) +
                     QLatin1Char('=') + QString::number(scores[2 * d]) + QStringLiteral(", ") +
                     poleLetter(2 * d + 1) + QLatin1Char('=') +
                     QString::number(scores[2 * d + 1]) + QLatin1Char(')');
    return lines;
}

QByteArray exportAnswerFields(const Answers& answers) {
    // Prefilled with blanks, so an unanswered item needs only its tilde. Item n, counted from 1,
    // starts at byte 2 * (n - 1).
    QByteArray out(2 * kItemCount, ' ');
    for (int i = 0; i < kItemCount; ++i) {
        out[2 * i] = '~';
        const int o = firstChosenOption(answers[i]);
        if (o > 0) out[2 * i + 1] = char('0' + o);
    }
    return out;
}

QStringList QstnCopyLines(const QVector<QstnRecord>& records) {
    const QString indent(5, QLatin1Char(' '));
    QStringList lines{QStringLiteral("  Drevel-Вопросы"), QString()};
    for (int n = 0; n < records.size(); ++n) {
        const QstnRecord& r = records[n];
        // An empty heading adds no line, but an empty option still adds its indent, so each record
        // has exactly one question line and three option lines.
        if (!r.heading.isEmpty()) lines << indent + r.heading;
        lines << text::format(QStringLiteral("%3d. "), {n + 1}) + r.question
              << indent + r.option1 << indent + r.option2 << indent + r.option3;
    }
    return lines;
}

}  // namespace dunvale
