/*
 * Takes one result row per subject of the card index and compares the raw scores pairwise in three
 * areas. CompMembers builds the member list, and the grids of CalcDyads and CalcGroup keep its
 * indexes, so a grid row and its member stay aligned. Both add up the four coefficients as
 * integers and hand the sums with the count to MeanCell, which is why their means agree.
 * CellValues reads a written cell back into fractions, from which CompGridCell makes a percentage
 * and a mark.
 */
#include "BrantisCompat.h"

#include <QHash>
#include <QRegularExpression>
#include <vector>

#include "db/Table.h"
#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace brantis {

QVector<CompMember> CompMembers(const db::Table& sbj, const db::Table& rslt, int rowChoice) {
    QVector<CompMember> out;
    UnitC0mm0n::ForEachCardSample(
        sbj, {QStringLiteral("FIO"), QStringLiteral("IntComm"), QStringLiteral("NoSbj")}, rslt,
        {QStringLiteral("NoT"), QStringLiteral("Scales")}, nullptr,
        [&](const UnitC0mm0n::SampleSubject& s) {
            // A subject without rows is passed over here, so rows[pick] below has at least one row
            // to take.
            if (s.rows.isEmpty()) return true;
            int pick = 0;
            if (rowChoice == rowLast) pick = int(s.rows.size()) - 1;
            // A mark of 0, or one that matches none of the subject's rows, leaves pick at the
            // first row.
            if (rowChoice == rowMarked) {
                const qint64 marked = s.card.value(1).toLongLong();
                for (int i = 0; i < s.rows.size(); ++i)
                    if (marked != 0 && s.rows[i].value(0).toLongLong() == marked) pick = i;
            }
            CompMember m;
            m.noSbj = s.card.value(2).toInt();
            m.fio = s.card.value(0).toString();
            m.noT = s.rows[pick].value(0).toLongLong();
            m.raw = RawOfScales(s.rows[pick].value(1).toByteArray());
            out.append(m);
            return true;
        });
    return out;
}

namespace {

void addTo(std::array<std::array<qint64, 4>, 3>& sums, const std::array<Coefficients, 3>& c) {
    for (int a = 0; a < 3; ++a)
        for (int n = 0; n < 4; ++n) sums[a][n] += c[a][n];
}

}  // namespace

DyadGrid CalcDyads(const QVector<CompMember>& members, int r) {
    DyadGrid g;
    g.rows.resize(members.size());
    // Rows are already sized, so an invalid or scoreless reference still gives one row of empty
    // cells per member.
    if (r < 0 || r >= members.size() || !members[r].raw) return g;
    for (int i = 0; i < members.size(); ++i) {
        if (i == r || !members[i].raw) continue;
        const auto c = DyadCoefficients(*members[r].raw, *members[i].raw);
        for (int a = 0; a < 3; ++a) g.rows[i][a] = DyadCell(c[a]);
        addTo(g.sums, c);
        ++g.compared;
    }
    if (g.compared > 0)
        for (int a = 0; a < 3; ++a) g.rows[r][a] = MeanCell(g.sums[a], g.compared);
    return g;
}

// A compared count of 0 returns before MeanCell could divide by it; area is not checked and must
// be 0 to 2.
QString GroupGrid::cell(int member, int area) const {
    if (member < 0 || member >= compared.size() || compared[member] == 0) return {};
    return MeanCell(sums[member][area], compared[member]);
}

GroupGrid CalcGroup(const QVector<CompMember>& members) {
    GroupGrid g;
    g.sums.resize(members.size());
    g.compared.fill(0, members.size());
    // A member's coefficients in an area depend on another member only through that member's
    // two scores of the area, so the others are taken as how many have each pair of scores:
    // one pass over the distinct pairs per member instead of one over every other member, the
    // same integer sums (the member itself is taken out again).
    struct Pair {
        int e, w;
        qint64 count;
    };
    std::array<std::vector<Pair>, 3> pairs;
    qint64 scored = 0;
    {
        std::array<QHash<quint64, qint64>, 3> counted;
        for (const CompMember& m : members) {
            if (!m.raw) continue;
            ++scored;
            // The area's two scores share one key, the first in the high 32 bits. The quint32 cast
            // keeps a negative second score from spreading its sign over the first.
            for (int a = 0; a < 3; ++a)
                ++counted[a][(quint64(quint32((*m.raw)[2 * a])) << 32) | quint32((*m.raw)[2 * a + 1])];
        }
        for (int a = 0; a < 3; ++a)
            for (auto it = counted[a].cbegin(); it != counted[a].cend(); ++it)
                pairs[a].push_back({int(qint32(it.key() >> 32)), int(qint32(it.key() & 0xffffffffu)), it.value()});
    }
    std::array<std::array<qint64, 4>, 3> groupSums{};
    qint64 groupCount = 0;
    for (int r = 0; r < members.size(); ++r) {
        if (!members[r].raw || scored < 2) continue;
        const std::array<int, kScaleCount>& own = *members[r].raw;
        std::array<std::array<qint64, 4>, 3> sums{};
        for (int a = 0; a < 3; ++a) {
            const int e1 = own[2 * a], w1 = own[2 * a + 1];
            for (const Pair& p : pairs[a]) {
                const Coefficients c = PairCoefficients(e1, w1, p.e, p.w);
                for (int n = 0; n < 4; ++n) sums[a][n] += p.count * c[n];
            }
            // The tally includes the member itself, so its pair with itself is subtracted once. If
            // three members share the same scores, that pair has count 3 and 2 remain.
            const Coefficients self = PairCoefficients(e1, w1, e1, w1);
            for (int n = 0; n < 4; ++n) sums[a][n] -= self[n];
        }
        g.sums[r] = sums;
        g.compared[r] = scored - 1;
        for (int a = 0; a < 3; ++a)
            for (int n = 0; n < 4; ++n) groupSums[a][n] += sums[a][n];
        // Counts ordered pairs: three scored members give 3 * 2 = 6, and K sums of 6, 2 and 8 make
        // 16 / 6, shown as 2,7.
        groupCount += scored - 1;
    }
    // No readable pair: nothing to average, so nothing is shown.
    if (groupCount > 0)
        for (int a = 0; a < 3; ++a) g.group[a] = MeanCell(groupSums[a], groupCount);
    return g;
}

std::optional<std::array<CompValue, 4>> CellValues(const QString& cell, QChar separator) {
    // The cell was written with the interface's separator: read with any other, "2,7" would be
    // two numbers.
    const QRegularExpression number(QStringLiteral("-?\\d+(?:%1(\\d+))?")
                                        .arg(QRegularExpression::escape(QString(separator))));
    std::array<CompValue, 4> out;
    int n = 0;
    for (auto it = number.globalMatch(cell); it.hasNext() && n < 4;) {
        const QRegularExpressionMatch m = it.next();
        // The decimals set the denominator: "-1,3" has one, giving -13 over 10, while "14" has
        // none and stays 14 over 1.
        const int decimals = int(m.captured(1).size());
        qint64 den = 1;
        for (int d = 0; d < decimals; ++d) den *= 10;
        QString digits = m.captured(0);
        digits.remove(separator);
        out[n++] = {digits.toLongLong(), den};
    }
    if (n < 4) return std::nullopt;
    return out;
}

QString CompGridCell(const CompValue& x, int kind, int level) {
    return QStringLiteral("  ") + CompPercent(x, kind) + QStringLiteral(" ") + CompMark(x, kind, level);
}

}  // namespace brantis
