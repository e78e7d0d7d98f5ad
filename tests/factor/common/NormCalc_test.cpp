/*
 * These tests pin the norm arithmetic to figures that can be checked by hand: reading typed
 * numbers and ranges, sten bounds and their cells, fitting a norm, sample figures and profile
 * correlation. Most expected values sit on an edge, such as a tie, a truncation, a clamped bound
 * or a flat profile, where a small change in rounding would show. The fit is tested by a round
 * trip from a known mean and SD to bounds and back.
 */
#include <gtest/gtest.h>

#include "FactorDefs.h"
#include "NormCalc.h"
#include "Profiles.h"

using namespace factor;

namespace {

// Runs the cells through ParseDecimalCell and ScaleDecimals together, since the divisor depends on
// all of them. An unreadable cell is reported and left out, so the result is then shorter than the
// input.
std::vector<qint32> scaled(const QStringList& cells, qint32* divisor) {
    QVector<DecimalNumber> parsed;
    for (const QString& c : cells) {
        const auto n = ParseDecimalCell(c);
        EXPECT_TRUE(n.has_value()) << c.toStdString();
        if (n) parsed.append(*n);
    }
    const ScaledValues v = ScaleDecimals(parsed);
    *divisor = v.divisor;
    return {v.values.begin(), v.values.end()};
}

}  // namespace

TEST(NormCells, DivisorFollowsTheMostDecimalsThatCount) {
    struct Case {
        QStringList cells;
        qint32 divisor;
        std::vector<qint32> values;
    };
    const Case cases[] = {
        {{"10,5", "2,25"}, 100, {1050, 225}},
        {{"10,50", "2,2"}, 10, {105, 22}},  // a trailing zero is no decimal
        {{" +3 ", "4,"}, 10, {30, 40}},     // signs and blanks trimmed, "4," reads as 4,0
        {{"0,0", "1.5"}, 10, {0, 15}},      // either separator
        {{"12345678", "1"}, 10, {12345670, 10}},  // cut to 7 characters
    };
    for (const Case& c : cases) {
        qint32 d = 0;
        EXPECT_EQ(scaled(c.cells, &d), c.values) << c.cells.join('|').toStdString();
        EXPECT_EQ(d, c.divisor);
    }
    // Each text fails at a different point: a minus sign or a letter is no digit, "1,2,3" splits
    // into three parts, and the empty text has no whole part.
    for (const char* bad : {"-1", "-", "abc", "1,2,3", "", "1e3"})
        EXPECT_FALSE(ParseDecimalCell(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(DecimalText(1050, 100), QStringLiteral("10,50"));
    // The whole part is zero here and must still be printed.
    EXPECT_EQ(DecimalText(5, 10), QStringLiteral("0,5"));
}

TEST(NormCells, RangeTexts) {
    struct Case {
        const char* text;
        bool ok, none;
        int from, to;
    };
    const Case cases[] = {
        {"", true, true, 0, 0},      {"-", true, true, 0, 0},     {"7", true, false, 7, 7},
        {"16-25", true, false, 16, 25}, {" 3 - 5 ", true, false, 3, 5}, {"5-3", false, false, 0, 0},
        {"-3", false, false, 0, 0},  {"3-", false, false, 0, 0},  {"a-b", false, false, 0, 0},
        {"1-2-3", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = ParseRangeText(QString::fromLatin1(c.text));
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        // An absent result is a correct outcome for the malformed texts, and there is nothing to
        // read from it.
        if (!r) continue;
        EXPECT_EQ(r->none, c.none) << c.text;
        // With none set, from and to carry no range, so they are not compared.
        if (!c.none) {
            EXPECT_EQ(r->from, c.from) << c.text;
            EXPECT_EQ(r->to, c.to) << c.text;
        }
    }
}

TEST(StenTable, BoundsAndCells) {
    // Mean 4.0 and SD 2.5 (divisor 10): a = -20 divides exactly, bound[1] = -1 clamped to 0;
    // SD 2.1: a = -4, bound[1] = 1.
    EXPECT_EQ(StenBoundsOf(20, 40, 25, 10)[1], 0);
    EXPECT_EQ(StenBoundsOf(20, 40, 21, 10)[1], 1);
    // Doubled and divided by 20, the bounds are 200 / 20 = 10 for i = 5, (200 - 160) / 20 = 2 for
    // i = 1 and (200 + 160) / 20 = 18 for i = 9.
    const StenBounds b = StenBoundsOf(20, 100, 40, 10);  // 10.0 +- 4.0
    EXPECT_EQ(b[5], 10);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[9], 18);
    EXPECT_EQ(StenCellText(b, 1, 20), QStringLiteral("  0-1"));
    // Sten 10 includes its upper bound, while sten 1 above ends one below the bound 2.
    EXPECT_EQ(StenCellText(b, 10, 20), QStringLiteral("  18-20"));
    // Bounds 0 to 9 are all zero, so sten 3 covers no score and shows a dash.
    StenBounds flat{};
    flat[10] = 20;
    EXPECT_EQ(StenCellText(flat, 3, 20), QStringLiteral("  -"));
    flat[9] = 4;
    flat[10] = 5;
    // The upper bound 4 is below the maximum of 5, so it belongs to sten 10 and the cell ends at
    // 3.
    EXPECT_EQ(StenCellText(flat, 9, 5), QStringLiteral("  0-3"));
}

TEST(StenTable, TypedRowIsReadOrRefusedAtItsCell) {
    // The eighth cell is empty: "12-13" sets bound 7 to 14 and bound 8 repeats it, so sten 9
    // starts at 14.
    const QStringList good = {"0-1", "2-3", "4-5", "6-7", "8-9", "10-11", "12-13", "-", "14-17",
                              "18-20"};
    const TypedStenRow r = ReadStenRow(good, 20);
    ASSERT_EQ(r.badSten, 0);
    EXPECT_EQ(r.bounds[1], 2);
    EXPECT_EQ(r.bounds[8], r.bounds[7]);  // "-" keeps the previous bound
    EXPECT_EQ(r.bounds[10], 20);          // the maximum is not lifted by one
    QStringList startsAt1 = good;
    // "1-1" is a valid range in itself and is refused only because the first cell has to start at
    // 0.
    startsAt1[0] = "1-1";
    EXPECT_EQ(ReadStenRow(startsAt1, 20).badSten, 1);
    QStringList reversed = good;
    reversed[4] = "9-8";
    EXPECT_EQ(ReadStenRow(reversed, 20).badSten, 5);
}

TEST(StenTable, FittedNormReproducesATableMadeFromANorm) {
    for (const auto& [mean, sd] : {std::pair{100, 40}, {125, 33}, {62, 18}}) {
        const StenBounds typed = StenBoundsOf(26, mean, sd, 10);
        const FittedNorm fit = FitToStenTable(typed, 26);
        // The bounds are compared, not the mean and SD, because rounding lets neighbouring pairs
        // produce the same table and the fit may return any of them.
        EXPECT_EQ(StenBoundsOf(26, fit.mean, fit.sd, 10), typed) << mean << "/" << sd;
    }
}

TEST(SampleFigures, MeansAndDeviationsAreExact) {
    RawSampleStats one(2);
    one.add({7, 0});
    EXPECT_EQ(one.means100(), (QVector<qint32>{700, 0}));
    EXPECT_EQ(one.sds100(), (QVector<qint32>{0, 0}));  // one row has no spread
    RawSampleStats s(1);
    // The spread is 3 * 1 - 1 = 2, and 10000 * 2 / 6 truncates to 3333. Its root is floored to 57,
    // as 58 * 58 is already 3364.
    for (int x : {0, 0, 1}) s.add({x});
    EXPECT_EQ(s.means100(), QVector<qint32>{33});  // 33.33 truncated
    EXPECT_EQ(s.sds100(), QVector<qint32>{57});    // sqrt(1/3) = 0.577
    RawSampleStats t(1);
    for (int x : {3, 5}) t.add({x});
    EXPECT_EQ(t.sds100(), QVector<qint32>{141});  // sqrt(2) = 1.414
    // Without rows the result still has one zero per factor, unlike MeanStenStats, which returns
    // an empty vector.
    EXPECT_EQ(RawSampleStats(3).means100(), QVector<qint32>(3, 0));
}

TEST(SampleFigures, MeanStensAreWeightedByTheShareAnswered) {
    // A complete testing with stens 10 and one with a single answer and stens 1: the weights are
    // 187 and 1, so the mean is (1870 + 1) / 188 = 9.95, not a mean over the two rows.
    MeanStenStats m(2);
    // The second factor has sten 4 in both rows, so its mean stays 400 whatever the weights.
    m.add({10, 4}, 187);
    m.add({1, 4}, 1);
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.means100(), (QVector<qint32>{995, 400}));
    MeanStenStats halves(1);
    halves.add({5}, 1);
    halves.add({6}, 1);
    halves.add({6}, 2);
    // The weighted sum is 5 + 6 + 12 = 23 over a weight of 4, exactly 5.75. An unweighted mean of
    // the three rows would give 567.
    EXPECT_EQ(halves.means100(), QVector<qint32>{575});
    MeanStenStats none(1);
    none.add({7}, 0);  // a row without answers weighs nothing
    EXPECT_TRUE(none.means100().isEmpty());
    // The ties 2.5, 3.5 and -2.5 go to the even neighbours 2, 4 and -2.
    EXPECT_EQ(RoundHalfEvenDiv(5, 2), 2);
    EXPECT_EQ(RoundHalfEvenDiv(7, 2), 4);
    EXPECT_EQ(RoundHalfEvenDiv(-5, 2), -2);
}

TEST(ProfileCorrelation, TypesAndProfiles) {
    // The sixteen stens average exactly 5, with deviations of 2 on four factors. The type values
    // are a hundred times larger, which a correlation ignores, and 11 - s mirrors the profile and
    // so turns the sign.
    QVector<int> stens(16, 5);
    stens[0] = stens[1] = 7;
    stens[2] = stens[3] = 3;
    QVector<qint64> same, opposite;
    for (int s : stens) {
        same << 100 * s;
        opposite << 100 * (11 - s);
    }
    EXPECT_EQ(TypeCorrelation(stens, same), 100);
    EXPECT_EQ(TypeCorrelation(stens, opposite), -100);
    // A flat side has no spread to divide by, and the result is defined as 0.
    EXPECT_EQ(TypeCorrelation(stens, QVector<qint64>(16, 500)), 0);  // a flat type
    EXPECT_EQ(TypeCorrelation(QVector<int>(16, 5), same), 0);        // a flat profile
    QVector<qint64> near = same;
    near[15] += 1;  // a hundredth off: just below 100
    // The percentage is cut toward zero, not rounded, so 100 is left to an exact linear match.
    EXPECT_EQ(TypeCorrelation(stens, near), 99);
    // Stens 3 and 8 in equal numbers against 8 and 3 swapped.
    QVector<qint64> a, b;
    for (int k = 0; k < 16; ++k) {
        a << (k % 2 ? 3 : 8);
        b << (k % 2 ? 8 : 3);
    }
    EXPECT_EQ(PearsonPercent(a, b), -100);
    // Values a user can type are far beyond stens; the sums must not overflow into nonsense.
    QVector<qint64> huge = same;
    // The largest value becomes 700 * 4000000000 = 2.8e12, which still fits a qint64 but takes
    // PearsonPercent past its exact integer range into the long double branch.
    for (qint64& v : huge) v *= 4000000000LL;
    EXPECT_EQ(TypeCorrelation(stens, huge), 100);
}
