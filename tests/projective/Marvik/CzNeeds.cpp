/*
 * Counts the picks of a sample by series, class and card position, and derives the chart bars, the
 * axis height and the comparison of element pairs from those counts. The settings plan, choice and
 * merge must be in place before addSubject is called for each subject; finish then ends the walk,
 * and the queries read the counts. PairCells and ReferenceLines turn the pair figures into text.
 * Level tests run on exact integers, while the floating-point r is there for display.
 */
#include "CzNeeds.h"

#include <cmath>

#include "CzInterp.h"
#include "text/Format.h"

namespace marvik {

namespace {


// Background codes share the classes of the foreground ones: 6 becomes 2.
int classOf(int c) { return c <= 4 ? c : c - 4; }

}  // namespace

QString ElementLabel(int e)
{
    return QString::number(ElementSeries(e)) + FactorHead(ElementNeed(e));
}

// Drops the counts but leaves plan, choice and merge as set.
void NeedsStatistics::clear()
{
    n_ = {};
    results_ = 0;
}

// A row without background is refused for plans 1 and 2, whatever the choice. Choices 0, 1 and 6
// put no further condition on it.
bool NeedsStatistics::takes(const NeedsRow& r) const
{
    if (plan != 0 && !r.background)
        return false;
    switch (choice) {
    case 2: return r.mrk;
    case 3: return !r.mrk;
    case 4: return r.summ == 24;
    case 5: return r.summ == 48;
    default: return true;
    }
}

void NeedsStatistics::add(const NeedsRow& row)
{
    CzResponse r;
    r.ResponseString = row.response;
    const int lo = plan == 1 ? 5 : 1, hi = plan == 0 ? 4 : 8;
    for (int s = 1; s <= kSeriesCount; ++s)
        for (int p = 1; p <= kCardsPerSeries; ++p) {
            const int c = r.code(s, p);
            // Code 0 falls below lo in each plan, so an unpicked card is never counted.
            if (c < lo || c > hi)
                continue;
            // Row 0 gets each counted pick a second time, which keeps it equal to the sum of
            // classes 1 to 4.
            ++n_[s - 1][0][p - 1];
            ++n_[s - 1][classOf(c)][p - 1];
        }
    // Counts the row even when none of its codes lay in the plan's range.
    ++results_;
}

void NeedsStatistics::addSubject(const QVector<NeedsRow>& rows)
{
    if (rows.isEmpty())
        return;
    // the first or the last row alone is looked at for those choices
    if (choice == 0 || choice == 1) {
        // If this row is refused, the subject adds nothing; no other row takes its place.
        const NeedsRow& r = choice == 0 ? rows.first() : rows.last();
        if (takes(r))
            add(r);
        return;
    }
    for (const NeedsRow& r : rows)
        if (takes(r))
            add(r);
}

// Classes 2 and 4 are emptied after being added, so the classes still sum to row 0. Since pair
// chooses its classes by merge, the flag must not change afterwards.
void NeedsStatistics::finish()
{
    if (!merge)
        return;
    for (auto& series : n_)
        for (int p = 0; p < 8; ++p) {
            series[1][p] += series[2][p];
            series[3][p] += series[4][p];
            series[2][p] = 0;
            series[4][p] = 0;
        }
}

int NeedsStatistics::count(int e, int row) const
{
    const int s = ElementSeries(e), f = ElementNeed(e);
    // The counts are kept by card position, so the need is first translated to its place in that
    // series.
    return n_[s - 1][row][FactorPositions()[s - 1][f - 1] - 1];
}

int NeedsStatistics::seriesTotal(int s) const
{
    int t = 0;
    for (int v : n_[s - 1][0])
        t += v;
    return t;
}

int NeedsStatistics::barScale() const
{
    int h = 0;
    for (int s = 1; s <= kSeriesCount; ++s) {
        const qint64 t = seriesTotal(s);
        if (t <= 0)
            continue;
        int m = 0;
        for (int row = 1; row <= 4; ++row)
            for (int v : n_[s - 1][row])
                m = std::max(m, v);
        // ROUND(m × (100 / T) / 10 + 0.75) × 10, exactly: (40 m + 3 T) / (4 T), halves to even
        const qint64 num = 40 * qint64(m) + 3 * t, den = 4 * t;
        qint64 q = num / den;
        const qint64 rem = num % den;
        if (2 * rem > den || (2 * rem == den && q % 2 == 1))
            ++q;
        h = std::max(h, int(q * 10));
    }
    return h == 0 ? 100 : h;
}

std::array<double, 4> NeedsStatistics::bars(int e) const
{
    const int t = seriesTotal(ElementSeries(e));
    if (t <= 0)
        return {0, 0, 0, 0};
    const double k = 100.0 / t;
    return {count(e, 1) * k, count(e, 2) * k, -count(e, 3) * k, -count(e, 4) * k};
}

// Compares two elements class by class. With counts 2, 1, 0, 0 and 1, 1, 0, 0: a = 4 × 3 - 3 × 2 =
// 6, b = 20 - 9 = 11 and c = 8 - 4 = 4, so r = 6 / √44, about 0.90. The probability is (2 + 1) /
// (4 + 1) = 3/5.
ElementPair NeedsStatistics::pair(int e1, int e2) const
{
    ElementPair out;
    const QVector<int> classes = merge ? QVector<int>{1, 3} : QVector<int>{1, 2, 3, 4};
    const qint64 n = classes.size();
    qint64 sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    qint64 pNum = 0, pDen = 0;
    for (int k : classes) {
        const qint64 x = count(e1, k), y = count(e2, k);
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        pNum += x * y * std::min(x, y);
        pDen += x * y * std::max(x, y);
    }
    out.a = n * sxy - sx * sy;
    out.b = n * sxx - sx * sx;
    out.c = n * syy - sy * sy;
    out.defined = out.b > 0 && out.c > 0;
    out.r = out.defined ? double(out.a) / std::sqrt(double(out.b) * double(out.c)) : 2.0;
    const qint64 t = qint64(count(e1, 0)) * count(e2, 0);
    // Elements that were both picked but share no class have pDen 0 and keep the default share.
    out.p = t > 0 && pDen > 0 ? Share{pNum, pDen} : Share{};
    return out;
}

bool ElementPair::correlationAtLeast(int level) const
{
    if (!defined)
        return false;
    // 100 a >= level √(b c), squared with the signs kept
    const __int128 lhs = __int128(100) * a;
    // The squares and the triple product can outgrow 64 bits.
    const __int128 rhs2 = __int128(level) * level * b * c;
    // A negative a has to be ruled out first, because squaring would hide its sign.
    if (level >= 0)
        return lhs >= 0 && lhs * lhs >= rhs2;
    // Below zero the comparison turns round: a negative a passes if its square is small enough.
    // With a = -4, b = 4 and c = 12, level -58 passes (160000 <= 161472) and -57 fails (160000 >
    // 155952).
    return lhs >= 0 || lhs * lhs <= rhs2;
}

bool ElementPair::probabilityAtLeast(int level) const
{
    // Without a denominator the share counts as 0/1, so it passes at levels of 0 and below.
    const qint64 m = p.n > 0 ? p.m : 0, d = p.n > 0 ? p.n : 1;
    return __int128(100) * m >= __int128(level) * d;
}

NeedsCells PairCells(const ElementPair& p, int e1, int e2, bool serial)
{
    NeedsCells cells;
    const bool sameNeed = ElementNeed(e1) == ElementNeed(e2);
    if (p.defined && std::abs(p.r) <= 1.0 && (!serial || sameNeed))
        cells.upper = text::format(QStringLiteral(" %0.2f"), {p.r});
    if (sameNeed || !serial)
        cells.lower = QLatin1Char(' ') +
                      text::formatFraction(p.p.n > 0 ? p.p.m : 0, p.p.n > 0 ? p.p.n : 1, 2);
    return cells;
}

QStringList ReferenceLines(const NeedsStatistics& st, int base, int level, bool serial,
                           const QString& baseText)
{
    QString byR, byP;
    for (int e = 1; e <= 48; ++e) {
        if (e == base)
            continue;
        // In serial view this leaves the same need in the five other series.
        if (serial && (ElementNeed(e) != ElementNeed(base) || ElementSeries(e) == ElementSeries(base)))
            continue;
        const ElementPair p = st.pair(base, e);
        if (p.correlationAtLeast(level))
            byR += QLatin1Char(' ') + ElementLabel(e);
        if (p.probabilityAtLeast(level))
            byP += QLatin1Char(' ') + ElementLabel(e);
    }
    // Returns five lines in every case, the two lists at indexes 2 and 4.
    return {QStringLiteral("по отношению к ") + baseText,
            QStringLiteral("Критерий: коэффициент корреляции"),
            byR.isEmpty() ? QStringLiteral("Пустое множество") : byR,
            QStringLiteral("Критерий:  Вероятость соответствия  "),
            byP.isEmpty() ? QStringLiteral("Пустое множество") : byP};
}

}  // namespace marvik
