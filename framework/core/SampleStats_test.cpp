/*
 * Checks the choice of sample rows and the running figures on small inputs worked out by hand. The
 * first test asks for positions alone, the second walks whole subjects, so that the rule, the
 * search for the mark and the answer filter act together. The last one feeds samples of none, one
 * and eight values.
 */
#include "framework/core/SampleStats.h"

#include <gtest/gtest.h>

using namespace UnitC0mm0n;

TEST(SampleRows, EachRuleTakesItsRows) {
    const struct {
        int count, rule, marked;
        bool fallsBack;
        QVector<int> expected;
    } cases[] = {
        {3, srFirst, -1, false, {0}},     {3, srLast, -1, false, {2}},
        {3, srMarked, 1, false, {1}},     {3, srMarked, -1, false, {}},
        {3, srMarked, -1, true, {0}},     {3, srAll, -1, false, {0, 1, 2}},
        {0, srAll, -1, false, {}},        {0, srFirst, -1, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseSampleRows(c.count, c.rule, c.marked, c.fallsBack), c.expected)
            << c.count << " " << c.rule << " " << c.marked;
}

// Rows without answers never count, whichever rule took them; the marked row is found by NoT.
TEST(SampleRows, WalkLeavesOutRowsWithoutAnswers) {
    // card: (IntComm); row: (NoT, answered)
    const QVector<SampleSubject> subjects = {
        {{12}, {{11, 0}, {12, 5}, {13, 7}}},
        {{0}, {{21, 3}}},
        {{QVariant()}, {}},
    };
    const auto walk = [&](int rule, bool fallsBack) {
        QVector<int> seen;
        WalkSample(subjects, rule, fallsBack, 0, 0,
                   [](const QVariantList& r) { return r[1].toInt() > 0; },
                   [&](const QVariantList&, const QVariantList& r) { seen << r[0].toInt(); });
        return seen;
    };
    EXPECT_EQ(walk(srFirst, false), (QVector<int>{21}));  // row 11 has no answer
    EXPECT_EQ(walk(srLast, false), (QVector<int>{13, 21}));
    // The second subject's mark 0 matches no row, so it contributes row 21 only with the fallback;
    // the third has no rows to fall back on.
    EXPECT_EQ(walk(srMarked, false), (QVector<int>{12}));
    EXPECT_EQ(walk(srMarked, true), (QVector<int>{12, 21}));
    EXPECT_EQ(walk(srAll, false), (QVector<int>{12, 13, 21}));
}

// Empty sample: no figures at all; one value: SD 0 and P 100; more: the sample SD.
TEST(RunningStatistics, EmptySingleAndSeveral) {
    RunningStat empty(10);
    EXPECT_FALSE(empty.mean());
    EXPECT_FALSE(empty.sd());
    EXPECT_FALSE(empty.percentNotAbove());

    RunningStat one(10);
    one.add(10);
    EXPECT_DOUBLE_EQ(*one.mean(), 10);
    EXPECT_DOUBLE_EQ(*one.sd(), 0);
    EXPECT_DOUBLE_EQ(*one.percentNotAbove(), 100);

    // The squared deviations from the mean 5 add up to 9 + 3 + 0 + 4 + 16 = 32, divided by n - 1 =
    // 7. Four of the eight values are not above 4, hence 50 percent.
    RunningStat s(4);
    for (double x : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}) s.add(x);
    EXPECT_DOUBLE_EQ(*s.mean(), 5);
    EXPECT_NEAR(*s.sd(), std::sqrt(32.0 / 7), 1e-12);
    EXPECT_DOUBLE_EQ(*s.percentNotAbove(), 50);
}
