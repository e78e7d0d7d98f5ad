/*
 * Compares a testing with standard types and encodes the types editor's input for storage.
 * DecodeType brings either stored form to one TypeProfile, TypeMatch measures it against the
 * subject by counts or by grid cells, and FindNearestType keeps the best Share. EncodeProfileC and
 * EncodeProfileB write what DecodeType reads, so the character layouts must change together. The
 * editing functions answer from the grids or bars passed in and change nothing.
 */
#include "CzTypes.h"

#include "CzInterp.h"
#include "text/Format.h"

namespace marvik {

// Cross-multiplies, so 1/3 and 2/6 come out equal (6 against 6) without division. This needs
// positive denominators, hence 0/1 for an empty share.
bool Share::greaterThan(const Share& o) const
{
    // a share with n = 0 is 0
    const qint64 am = n > 0 ? m : 0, an = n > 0 ? n : 1;
    const qint64 bm = o.n > 0 ? o.m : 0, bn = o.n > 0 ? o.n : 1;
    return am * bn > bm * an;
}

QString Share::percentText() const
{
    return text::formatFraction(n > 0 ? 100 * m : 0, n > 0 ? n : 1, 1);
}

int Share::tenths() const
{
    return n > 0 ? int(text::roundFractionAway(100 * m, n, 1)) : 0;
}

TypeProfile DecodeType(const TypeRow& row)
{
    TypeProfile t;
    for (QByteArray& g : t.grids)
        g = QByteArray(48, '0');
    if (row.AtrFP == 0) {
        for (int p = 0; p < 2; ++p) {
            const QByteArray& field = p == 0 ? row.ProType1 : row.ProType2;
            for (int i = 0; i < 48; ++i) {
                const char ch = i < field.size() ? field.at(i) : '0';
                // Code '3' marks the cell in both grids of the plan. Plan p owns grids 2p
                // (sympathetic) and 2p + 1 (antipathetic).
                const bool sym = ch == '1' || ch == '3';
                const bool anti = ch == '2' || ch == '3';
                t.grids[2 * p][i] = sym ? '1' : '0';
                t.grids[2 * p + 1][i] = anti ? '1' : '0';
            }
        }
        for (int p = 0; p < 2; ++p)
            for (int f = 0; f < 8; ++f) {
                // Summing each column over the six rows gives the counts, so a type stored as
                // grids can be compared by profile B too.
                int sym = 0, anti = 0;
                for (int r = 0; r < 6; ++r) {
                    sym += t.grids[2 * p][8 * r + f] == '1';
                    anti += t.grids[2 * p + 1][8 * r + f] == '1';
                }
                t.counts[p].Sym[f] = sym;
                t.counts[p].Anti[f] = anti;
                if (sym + anti > 0)
                    ++t.counts[p].ReactingFactors;
            }
    } else {
        // The counts form keeps both plans in ProType1: characters 0 to 15 the foreground, 16 to
        // 31 the background, eight sympathetic digits before eight antipathetic. The grids stay
        // '0', so marks ends up 0.
        auto digit = [&](int i) {
            const char ch = i < row.ProType1.size() ? row.ProType1.at(i) : '0';
            return ch >= '0' && ch <= '6' ? ch - '0' : 0;
        };
        for (int p = 0; p < 2; ++p)
            for (int f = 0; f < 8; ++f) {
                t.counts[p].Sym[f] = digit(16 * p + f);
                t.counts[p].Anti[f] = digit(16 * p + 8 + f);
                if (t.counts[p].Sym[f] + t.counts[p].Anti[f] > 0)
                    ++t.counts[p].ReactingFactors;
            }
    }
    for (int g = 0; g < 4; ++g)
        t.marks[g] = int(t.grids[g].count('1'));
    return t;
}

namespace {

// The smaller counts summed over the larger: a single factor with Sym 3 against 2 and Anti 1
// against 1 gives 3/4. If either side has no reacting factor in the plan, n stays 0, which
// ProfileBMatch tests.
Share planB(const TypeSubject& s, const TypeProfile& t, int p)
{
    if (qint64(t.counts[p].ReactingFactors) * s.counts[p].ReactingFactors <= 0)
        return {};
    Share r;
    for (int f = 0; f < 8; ++f) {
        const int s1 = s.counts[p].Sym[f], s2 = t.counts[p].Sym[f];
        const int a1 = s.counts[p].Anti[f], a2 = t.counts[p].Anti[f];
        r.m += std::min(s1, s2) + std::min(a1, a2);
        r.n += std::max(s1, s2) + std::max(a1, a2);
    }
    return r;
}

int matchesC(const TypeSubject& s, const TypeProfile& t, int p)
{
    int matches = 0;
    for (int series = 1; series <= kSeriesCount; ++series)
        for (int q = 1; q <= kCardsPerSeries; ++q) {
            const PickPlace k = PickKind(s.response, p, series, q);
            if (k.kind == PickKindValue::None)
                continue;
            const int grid = 2 * p + (k.kind == PickKindValue::Sym ? 0 : 1);
            const int factor = PortraitFactorTable[series - 1][q - 1];
            // The factor is 1-based and the row 0-based: row 2, factor 5 is character 8 × 2 + 5 -
            // 1 = 20.
            if (t.grids[grid].at(8 * k.row + factor - 1) == '1')
                ++matches;
        }
    return matches;
}

}  // namespace

// Plan 2 adds the parts instead of averaging the shares: 3/4 and 1/2 give 4/6. It needs a
// background share, while an empty foreground just adds nothing.
Share ProfileBMatch(const TypeSubject& s, const TypeProfile& t, int plan)
{
    if (plan < 2)
        return planB(s, t, plan);
    const Share b1 = planB(s, t, 1);
    if (b1.n == 0)
        return {};
    const Share b0 = planB(s, t, 0);
    return {b0.m + b1.m, b0.n + b1.n};
}

// Divides by the larger of the type's marks and the subject's picks, so a surplus on either side
// lowers the share: 15 matches with 24 marks and 20 picks give 15/24. The pick totals are read,
// not counted here, so they must be up to date.
Share ProfileCMatch(const TypeSubject& s, const TypeProfile& t, int plan, int atrFP)
{
    if (atrFP != 0)
        return {};
    const int m0 = t.marks[0] + t.marks[1], m1 = t.marks[2] + t.marks[3];
    if (plan < 2) {
        const int d = std::max(plan == 0 ? m0 : m1, s.response.PlanPicks[plan]);
        return d > 0 ? Share{matchesC(s, t, plan), d} : Share{};
    }
    if (m1 <= 0)
        return {};
    const int matches = (m0 > 0 ? matchesC(s, t, 0) : 0) + matchesC(s, t, 1);
    const int d = std::max(m0 + m1, s.response.PickCount);
    return d > 0 ? Share{matches, d} : Share{};
}

Share TypeMatch(const TypeRow& row, const TypeSubject& s, int plan, bool byProfileC)
{
    const TypeProfile t = DecodeType(row);
    if (byProfileC)
        return row.AtrFP == 0 ? ProfileCMatch(s, t, plan, 0) : Share{};
    return ProfileBMatch(s, t, plan);
}

NearestType FindNearestType(const QVector<TypeRow>& rows, const TypeSubject& s, int plan,
                            bool byProfileC)
{
    NearestType best;
    for (int i = 0; i < rows.size(); ++i) {
        const Share v = TypeMatch(rows[i], s, plan, byProfileC);
        // Strictly greater, so the first of equal rows stays: 0, 2/4, 1/2 give index 1. An empty
        // list also returns index 0.
        if (v.greaterThan(best.best)) {
            best.best = v;
            best.index = i;
        }
    }
    return best;
}

QString NearestLabel(const Share& best)
{
    return QStringLiteral("НБСТ  ") + best.percentText() + QLatin1Char('%');
}

std::array<QByteArray, 2> EncodeProfileC(const TypeGrids& grids)
{
    std::array<QByteArray, 2> out;
    for (int p = 0; p < 2; ++p) {
        out[p] = QByteArray(48, '0');
        for (int i = 0; i < 48; ++i)
            out[p][i] = char('0' + (grids[2 * p].at(i) == '1') + 2 * (grids[2 * p + 1].at(i) == '1'));
    }
    return out;
}

// DecodeType reads a digit above 6 as 0, so the clamp stores 7 as 6 and the bar is not lost.
QByteArray EncodeProfileB(const std::array<std::array<int, 8>, 4>& bars)
{
    QByteArray out;
    for (const auto& series : bars)
        for (int v : series)
            out += char('0' + std::clamp(v, 0, 6));
    return out + QByteArray(16, '0');
}

// Grid 0, row 1, column 3 gives (2, 1, 3), (1, 4, 3) and (3, 4, 3).
std::array<GridCell, 3> SamePortraitCells(int grid, int row, int column)
{
    const int plan = grid / 2, kind = grid % 2;
    const int otherPlan = 1 - plan, otherKind = 1 - kind;
    return {GridCell{2 * otherPlan + kind, row, column},
            GridCell{2 * plan + otherKind, 5 - row, column},
            GridCell{2 * otherPlan + otherKind, 5 - row, column}};
}

// The row is tested first: two marks in each of six rows already make 12, so a grid filled within
// the row limit answers RowFull. The column is not passed, so the caller must know the cell is
// free.
MarkRefusal CanMark(const TypeGrids& grids, int grid, int row)
{
    if (grids[grid].mid(8 * row, 8).count('1') >= 2)
        return MarkRefusal::RowFull;
    if (grids[grid].count('1') >= 12)
        return MarkRefusal::GridFull;
    return MarkRefusal::None;
}

QString MarkRefusalText(MarkRefusal why, int grid)
{
    if (why == MarkRefusal::RowFull)
        return QStringLiteral("Число ") + (grid % 2 == 1 ? QStringLiteral("не") : QString()) +
               QStringLiteral("симпатичных портретов, выбранных в серии,\r\nне может превышать 2-х");
    return QStringLiteral("Число выбранных карточек не должно превышать 12");
}

namespace {
// Leaves out the bar being changed, so its old value does not count against the new one.
int othersInSeries(const std::array<std::array<int, 8>, 4>& bars, int series, int factor)
{
    int sum = 0;
    for (int f = 0; f < 8; ++f)
        if (f != factor)
            sum += bars[series][f];
    return sum;
}
}  // namespace

// series ^ 1 is the other kind in the same plan (0 with 1, 2 with 3). The two share 6, so a factor
// with 4 antipathetic takes at most 2 sympathetic. A series, and a factor over all four bars, may
// each reach 12.
bool BarValueAccepted(const std::array<std::array<int, 8>, 4>& bars, int series, int factor, int v)
{
    if (v < 0 || v + bars[series ^ 1][factor] > 6)
        return false;
    if (v + othersInSeries(bars, series, factor) > 12)
        return false;
    int sameFactor = 0;
    for (int s = 0; s < 4; ++s)
        if (s != series)
            sameFactor += bars[s][factor];
    return v + sameFactor <= 12;
}

QString BarRefusalText(const std::array<std::array<int, 8>, 4>& bars, int series, int factor, int y)
{
    if (othersInSeries(bars, series, factor) == 12)
        return QStringLiteral("Значения всех факторов введены");
    return QStringLiteral("Значение ") + QString::number(y) +
           QStringLiteral("  выходит за допустипые границы");
}

// Changes just the first character, and a second call restores it. The minus is the en dash
// U+2013; a plain hyphen passes unchanged.
QString ExchangedSign(const QString& sign)
{
    if (sign.isEmpty())
        return sign;
    QString out = sign;
    const QChar c = sign.at(0);
    if (c == QLatin1Char('+'))
        out[0] = QChar(0x2013);
    else if (c == QChar(0x2013))
        out[0] = QLatin1Char('+');
    else if (c == QLatin1Char('0'))
        out[0] = QChar(0x00B1);
    else if (c == QChar(0x00B1))
        out[0] = QLatin1Char('0');
    return out;
}

}  // namespace marvik
