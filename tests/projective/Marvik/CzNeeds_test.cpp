/*
 * Checks the counting of picks over a sample and the figures drawn from it: results, bars, axis
 * height, correlations, probabilities and reference lists. Each test builds rows from small
 * responses, sets plan, choice and merge, adds the subjects, calls finish and then queries. The
 * samples are small enough for the expected values to be worked out by hand.
 */
#include "CzNeeds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CzTestResponses.h"

using namespace marvik;
using namespace marvik_test;

namespace {

// The pick count becomes summ, which choices 4 and 5 compare with 24 and 48.
NeedsRow rowOf(const CzResponse& r, bool mrk = false)
{
    return {r.ResponseString, r.BackgroundOn, mrk, r.PickCount};
}

// Inverse of ElementSeries and ElementNeed: series 2, factor 5 gives 13.
int element(int series, int factor) { return (series - 1) * 8 + factor; }

}  // namespace

TEST(NeedsStatistics, AnEmptySampleGivesZerosAndNoCorrelation)
{
    NeedsStatistics st;
    st.finish();
    EXPECT_EQ(st.results(), 0);
    EXPECT_EQ(st.barScale(), 100);
    for (double v : st.bars(element(3, 4)))
        EXPECT_EQ(v, 0.0);
    const ElementPair p = st.pair(1, 2);
    EXPECT_FALSE(p.defined);
    EXPECT_EQ(p.r, 2.0);
    EXPECT_EQ(p.p.n, 0);
    const NeedsCells cells = PairCells(p, 1, 2, false);
    EXPECT_TRUE(cells.upper.isEmpty());
    // An absent probability prints as zero, whereas the undefined correlation above leaves its
    // cell empty.
    EXPECT_EQ(cells.lower, QStringLiteral(" 0,00"));
    // Even the lowest level lists nothing, because an undefined correlation is refused before any
    // comparison.
    EXPECT_EQ(ReferenceLines(st, 1, -100, false, QStringLiteral("[ 1h ]"))[2],
              QStringLiteral("Пустое множество"));
}

TEST(NeedsStatistics, ChoiceOfResultsAndPlanDecideWhatIsCounted)
{
    const CzResponse fore = ResponseOf({{1, 1, 1}, {1, 2, 3}});
    const CzResponse both = ResponseOf({{1, 1, 2}, {1, 3, 5}, {1, 4, 7}}, true);
    const QVector<NeedsRow> rows = {rowOf(fore, true), rowOf(both)};
    // The first row is marked and has foreground picks only; the second has a background and picks
    // 1e with code 5. So 1e shows up for plans 1 and 2 but not for plan 0.
    const struct {
        int plan, choice;
        int results, h1, e1;  // results counted, picks of 1h and of 1e
    } cases[] = {
        {0, 0, 1, 1, 0},  // first row only
        {0, 1, 1, 1, 0},  // last row: 1h picked with code 2
        {0, 2, 1, 1, 0},  // marked
        {0, 6, 2, 2, 0},
        {1, 6, 1, 0, 1},  // background plan: rows with the background only, codes 5..8
        {2, 6, 1, 1, 1},
        {1, 0, 0, 0, 0},  // the first row has no background: nothing
    };
    for (const auto& c : cases) {
        NeedsStatistics st;
        st.plan = c.plan;
        st.choice = c.choice;
        st.addSubject(rows);
        st.finish();
        EXPECT_EQ(st.results(), c.results) << c.plan << "/" << c.choice;
        EXPECT_EQ(st.count(element(1, 1), 0), c.h1) << c.plan << "/" << c.choice;
        EXPECT_EQ(st.count(element(1, 3), 0), c.e1) << c.plan << "/" << c.choice;
    }
    // "заднеплановые" with the foreground plan: the foreground picks of full testings only
    NeedsStatistics st;
    st.choice = 5;
    const CzResponse full = PositionsPicked(8, true);
    st.addSubject({rowOf(fore), rowOf(full)});
    EXPECT_EQ(st.results(), 1);
    // Of the eight cards picked in series 1, the four with codes 1 to 4 belong to the foreground.
    EXPECT_EQ(st.seriesTotal(1), 4);
}

TEST(NeedsStatistics, CorrelationAndProbabilityOfElementPairs)
{
    NeedsStatistics st;
    st.choice = 6;
    // 1h: classes 1 and 3 once each; 1s the same; 1e: class 2 twice
    st.addSubject({rowOf(ResponseOf({{1, 1, 1}, {1, 2, 1}, {1, 3, 2}}))});
    st.addSubject({rowOf(ResponseOf({{1, 1, 3}, {1, 2, 3}, {1, 3, 2}}))});
    st.finish();
    const ElementPair same = st.pair(element(1, 1), element(1, 2));
    EXPECT_TRUE(same.defined);
    EXPECT_DOUBLE_EQ(same.r, 1.0);
    EXPECT_TRUE(same.correlationAtLeast(100));
    EXPECT_EQ(same.p.m, same.p.n);
    const ElementPair other = st.pair(element(1, 1), element(1, 3));
    EXPECT_TRUE(other.defined);
    // Over the four classes 1h has 1, 0, 1, 0 and 1e has 0, 2, 0, 0. That makes a = -4, b = 4 and
    // c = 12, and -4 / √48 is -1/√3.
    EXPECT_NEAR(other.r, -1.0 / std::sqrt(3.0), 1e-12);
    // The coefficient is about -0.577, so the exact comparison must split between -57 and -58.
    EXPECT_FALSE(other.correlationAtLeast(-57));
    EXPECT_TRUE(other.correlationAtLeast(-58));
    EXPECT_EQ(PairCells(other, element(1, 1), element(1, 3), false).upper, QStringLiteral(" -0,58"));
    // The two elements were both picked but never in the same class, so the probability is zero.
    EXPECT_EQ(PairCells(other, element(1, 1), element(1, 3), false).lower, QStringLiteral(" 0,00"));
    // serial view: only pairs of one need are shown
    EXPECT_TRUE(PairCells(other, element(1, 1), element(1, 3), true).upper.isEmpty());
    EXPECT_TRUE(PairCells(other, element(1, 1), element(1, 3), true).lower.isEmpty());
    // an element never picked: probabilities 0, correlations undefined
    const ElementPair never = st.pair(element(1, 1), element(2, 5));
    EXPECT_FALSE(never.defined);
    EXPECT_EQ(never.p.m, 0);

    // level 100 lists exactly the elements at 1.00; -100 every element with a value
    const QStringList at100 = ReferenceLines(st, element(1, 1), 100, false, QStringLiteral("x"));
    EXPECT_EQ(at100[2], QStringLiteral(" 1s"));
    EXPECT_EQ(at100[4], QStringLiteral(" 1s"));
    const QStringList all = ReferenceLines(st, element(1, 1), -100, false, QStringLiteral("x"));
    EXPECT_EQ(all[2], QStringLiteral(" 1s 1e"));
    // A zero probability still passes at -100, so the 47 elements other than the base are listed.
    // Each label has a leading blank, hence the skipping of empty parts.
    EXPECT_EQ(all[4].split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 47);
}

// Merging leaves two values per element, and two points always lie on a line. Then a = (x1 -
// x3)(y1 - y3), so a defined r can only be 1 or -1.
TEST(NeedsStatistics, MergedClassesGiveOnlyWholeCorrelations)
{
    NeedsStatistics st;
    st.choice = 6;
    st.merge = true;
    st.addSubject({rowOf(ResponseOf({{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 4, 4}}))});
    st.addSubject({rowOf(ResponseOf({{1, 1, 2}, {1, 2, 4}, {1, 3, 1}, {1, 4, 3}}))});
    st.finish();
    EXPECT_EQ(st.count(element(1, 1), 2), 0);
    // Codes 1 and 2 of 1h both end up in class 1.
    EXPECT_EQ(st.count(element(1, 1), 1), 2);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            const ElementPair p = st.pair(a, b);
            // Some pairs drop out here: 1s has codes 2 and 4, one pick in each merged class, so it
            // is constant and has no correlation.
            if (p.defined) {
                EXPECT_EQ(std::abs(p.r), 1.0) << a << "/" << b;
            }
        }
}

TEST(NeedsStatistics, BarsAndScaleInPerCentOfTheSeries)
{
    NeedsStatistics st;
    st.choice = 6;
    // series 1: 3 results; 1h sympathetic first twice
    for (int i = 0; i < 3; ++i)
        st.addSubject({rowOf(ResponseOf({{1, 1, i < 2 ? 1 : 4}, {1, 2, 2}, {1, 3, 3}, {1, 4, 4}}))});
    st.finish();
    const auto bars = st.bars(element(1, 1));
    // Three results with four picks each make 12 for the series; 1h has class 1 twice and class 4
    // once, the latter drawn downward.
    EXPECT_NEAR(bars[0], 200.0 / 12, 1e-9);
    EXPECT_NEAR(bars[3], -100.0 / 12, 1e-9);
    // m = 3 of T = 12: ROUND(3 × 100 / 12 / 10 + 0.75) = ROUND(3.25) = 3, × 10
    EXPECT_EQ(st.barScale(), 30);
}
