/*
 * Pins the scoring functions against values that do not come from the code under test. Most tests
 * start from blankAnswers, set chosen items, pass the array through ScoreAnswers and compare raw,
 * corrected, T × 100 and level for scales numbered from 1, while the result arrays are indexed
 * from 0. The rest call the norm, shape-code and Resp functions directly. ScaleKeyTable is both a
 * subject of the tests and a source of input, because withKRaw picks its items from it.
 */
#include "ZerrowScoring.h"

#include <gtest/gtest.h>

using namespace zerrow;

namespace {

constexpr int kMale = 0, kFemale = 1;

// Raw K of rawK: the first rawK of K's items keyed "false" answered "Неверно".
Answers withKRaw(int rawK)
{
    // Starting from a blank array keeps the item count equal to rawK: whatever else these answers
    // score comes from the same items being keyed on other scales.
    Answers a = blankAnswers();
    int given = 0;
    for (const KeySlot& slot : ScaleKeyTable()[kScaleK - 1]) {
        // The check comes before the item is used, so rawK 0 answers nothing. A rawK above the
        // number of K items keyed "false" ends with the loop and gives a lower raw score, which
        // callers have to check.
        if (given == rawK) break;
        // Empty slots carry item 0 and would index a[-1]. Items keyed "true" are skipped because
        // "Неверно" earns no point on them.
        if (slot.item == 0 || slot.key != 1) continue;
        a[slot.item - 1] = kFalse;
        ++given;
    }
    return a;
}

}  // namespace

TEST(ZerrowKey, EveryScaleHoldsItsKeyedItemsInAscendingOrder)
{
    // Entry s belongs to scale s + 1. The 74 of scale 11 equals kScaleSlots, so that key has no
    // empty slot and its loop ends with the array, not with the break below.
    const int counts[kScaleCount] = {15, 63, 30, 33, 59, 59, 48, 55, 40, 47, 74, 46, 68};
    for (int s = 0; s < kScaleCount; ++s) {
        // Starting last at 0 makes the first comparison also demand an item number of at least 1.
        // The strict comparison rules out duplicates as well as wrong order.
        int n = 0, last = 0;
        for (const KeySlot& slot : ScaleKeyTable()[s]) {
            // The key is read as a run closed by the first empty slot, so an item placed after a
            // gap is not counted and the total below fails.
            if (slot.item == 0) break;
            EXPECT_GT(slot.item, last) << "scale " << s + 1;
            EXPECT_LE(slot.item, kItemCount);
            last = slot.item;
            ++n;
        }
        EXPECT_EQ(n, counts[s]) << "scale " << s + 1;
    }
    // The 30 is the size of K's own key, hence its highest raw score. Scale 4 can therefore reach
    // 33 + 15 = 48 and scale 12 can reach 46 + 6 = 52.
    EXPECT_EQ(maxCorrectedScore(4), 33 + 15);  // 30 × 0.5
    EXPECT_EQ(maxCorrectedScore(12), 46 + 6);  // 30 × 0.2
}

// Scores worked by hand from the printed key and norms for patterns that answer every item:
// all "Верно", and "Верно" exactly where bit b of the item number is set. Moving an item to
// another scale or to the other key, or writing a wrong item number, changes a raw score in at
// least one pattern; each norm row meets several corrected scores of either sex.
TEST(ZerrowScoring, PatternsPinEveryKeyEntryAndNormRow)
{
    // Bits 0 to 8 are enough because 377 is below 512, and two different item numbers differ in at
    // least one of them. In the first row K is 1 raw: scale 4 gains 0.5, rounded to 0, and stays
    // at 24, while scale 10 gains 1 and goes from 41 to 42.
    const struct {
        int sex, bit;  // bit -1: every item "Верно"
        std::array<int, kScaleCount> raw, corrected, t, level;
    } cases[] = {
        {0, -1, {0, 47, 1, 24, 23, 23, 26, 27, 29, 41, 62, 35, 39}, {0, 47, 1, 24, 23, 23, 26, 27, 29, 42, 63, 35, 39}, {3236, 19120, 1201, 8642, 5663, 6111, 6141, 6378, 12131, 8051, 13133, 9090, 6739}, {-2, 5, -4, 4, 0, 1, 1, 1, 5, 4, 5, 5, 2}},
        {0, 0, {11, 33, 16, 20, 33, 35, 23, 27, 26, 31, 39, 25, 37}, {11, 33, 16, 28, 33, 35, 29, 27, 26, 47, 55, 28, 37}, {8156, 14327, 5066, 9860, 8076, 8815, 6860, 6378, 11048, 9094, 11340, 7342, 6454}, {4, 5, 0, 5, 4, 4, 2, 1, 5, 5, 5, 3, 1}},
        {0, 1, {7, 35, 15, 12, 24, 29, 24, 31, 21, 25, 39, 21, 40}, {7, 35, 15, 20, 24, 29, 30, 31, 21, 40, 54, 24, 40}, {6367, 15012, 4808, 7423, 5904, 7463, 7099, 7401, 9244, 7633, 11116, 6343, 6881}, {1, 5, 0, 3, 0, 3, 3, 3, 5, 3, 5, 1, 2}},
        {0, 2, {10, 35, 16, 17, 27, 34, 27, 26, 16, 25, 40, 26, 34}, {10, 35, 16, 25, 27, 34, 33, 26, 16, 41, 56, 29, 34}, {7708, 15012, 5066, 8946, 6628, 8590, 7817, 6123, 7440, 7842, 11564, 7592, 6028}, {3, 5, 0, 4, 2, 4, 3, 1, 3, 3, 5, 3, 1}},
        {0, 3, {8, 29, 11, 22, 29, 32, 26, 28, 17, 23, 33, 24, 34}, {8, 29, 11, 28, 29, 32, 30, 28, 17, 34, 44, 26, 34}, {6814, 12958, 3778, 9860, 7111, 8139, 7099, 6634, 7800, 6381, 8875, 6843, 6028}, {2, 5, -1, 5, 3, 4, 3, 2, 3, 1, 4, 2, 1}},
        {0, 4, {7, 28, 12, 18, 22, 30, 26, 22, 19, 20, 36, 23, 32}, {7, 28, 12, 24, 22, 30, 31, 22, 19, 32, 48, 25, 32}, {6367, 12615, 4035, 8642, 5422, 7689, 7339, 5101, 8522, 5963, 9772, 6593, 5744}, {1, 5, 0, 4, 0, 3, 3, 0, 4, 0, 5, 2, 0}},
        {0, 5, {6, 30, 17, 18, 33, 30, 28, 25, 18, 20, 37, 23, 37}, {6, 30, 17, 26, 33, 30, 35, 25, 18, 37, 54, 26, 37}, {5919, 13300, 5324, 9251, 8076, 7689, 8296, 5867, 8161, 7007, 11116, 6843, 6454}, {0, 5, 0, 5, 4, 3, 4, 0, 4, 3, 5, 2, 1}},
        {0, 6, {7, 33, 18, 16, 30, 28, 31, 26, 18, 26, 37, 21, 31}, {7, 33, 18, 25, 30, 28, 38, 26, 18, 44, 55, 25, 31}, {6367, 14327, 5581, 8946, 7352, 7238, 9014, 6123, 8161, 8468, 11340, 6593, 5602}, {1, 5, 0, 4, 3, 3, 5, 1, 4, 4, 5, 2, 0}},
        {0, 7, {9, 24, 18, 11, 31, 30, 26, 26, 16, 21, 33, 20, 32}, {9, 24, 18, 20, 31, 30, 33, 26, 16, 39, 51, 24, 32}, {7261, 11246, 5581, 7423, 7594, 7689, 7817, 6123, 7440, 7425, 10444, 6343, 5744}, {3, 5, 0, 3, 3, 3, 3, 1, 3, 3, 5, 1, 0}},
        {0, 8, {11, 26, 21, 18, 27, 37, 23, 32, 18, 13, 25, 24, 28}, {11, 26, 21, 28, 27, 37, 31, 32, 18, 34, 46, 28, 28}, {8156, 11931, 6354, 9860, 6628, 9266, 7339, 7656, 8161, 6381, 9324, 7342, 5175}, {4, 5, 1, 5, 2, 5, 3, 3, 4, 1, 5, 3, 0}},
        {1, -1, {0, 47, 1, 24, 23, 23, 26, 26, 29, 41, 62, 35, 39}, {0, 47, 1, 24, 23, 23, 26, 26, 29, 42, 63, 35, 39}, {3170, 17640, 1725, 7135, 4671, 5515, 5977, 3436, 10617, 7129, 11365, 9205, 6113}, {-2, 5, -4, 3, 0, 0, 0, -2, 5, 3, 5, 5, 1}},
        {1, 0, {11, 33, 16, 20, 33, 35, 23, 26, 26, 31, 39, 25, 37}, {11, 33, 16, 28, 33, 35, 29, 26, 26, 47, 55, 28, 37}, {7687, 13241, 5346, 8030, 6658, 7834, 6705, 3436, 9706, 8177, 9843, 7371, 5855}, {3, 5, 0, 4, 2, 3, 2, -2, 5, 4, 5, 3, 0}},
        {1, 1, {7, 35, 15, 12, 24, 29, 24, 32, 21, 25, 39, 21, 40}, {7, 35, 15, 20, 24, 29, 30, 32, 21, 40, 54, 24, 40}, {6045, 13870, 5105, 6240, 4870, 6675, 6948, 5006, 8189, 6710, 9652, 6323, 6242}, {1, 5, 0, 1, 0, 2, 2, 0, 4, 2, 5, 1, 1}},
        {1, 2, {10, 35, 16, 17, 27, 34, 27, 25, 16, 25, 40, 26, 34}, {10, 35, 16, 25, 27, 34, 33, 25, 16, 41, 56, 29, 34}, {7277, 13870, 5346, 7359, 5466, 7641, 7676, 3174, 6671, 6920, 10033, 7633, 5468}, {3, 5, 0, 3, 0, 3, 3, -2, 2, 2, 5, 3, 0}},
        {1, 3, {8, 29, 11, 22, 29, 32, 26, 27, 17, 23, 33, 24, 34}, {8, 29, 11, 28, 29, 32, 30, 27, 17, 34, 44, 26, 34}, {6455, 11985, 4139, 8030, 5863, 7254, 6948, 3697, 6975, 5453, 7749, 6847, 5468}, {1, 5, 0, 4, 0, 3, 2, -1, 2, 0, 3, 2, 0}},
        {1, 4, {7, 28, 12, 18, 22, 30, 26, 21, 19, 20, 36, 23, 32}, {7, 28, 12, 24, 22, 30, 31, 21, 19, 32, 48, 25, 32}, {6045, 11670, 4380, 7135, 4472, 6868, 7191, 2127, 7582, 5034, 8510, 6585, 5210}, {1, 5, 0, 3, 0, 2, 3, -3, 3, 0, 4, 2, 0}},
        {1, 5, {6, 30, 17, 18, 33, 30, 28, 26, 18, 20, 37, 23, 37}, {6, 30, 17, 26, 33, 30, 35, 26, 18, 37, 54, 26, 37}, {5634, 12299, 5587, 7583, 6658, 6868, 8162, 3436, 7278, 6081, 9652, 6847, 5855}, {0, 5, 0, 3, 2, 2, 4, -2, 3, 1, 5, 2, 0}},
        {1, 6, {7, 33, 18, 16, 30, 28, 31, 25, 18, 26, 37, 21, 31}, {7, 33, 18, 25, 30, 28, 38, 25, 18, 44, 55, 25, 31}, {6045, 13241, 5829, 7359, 6062, 6481, 8890, 3174, 7278, 7548, 9843, 6585, 5081}, {1, 5, 0, 3, 1, 1, 4, -2, 3, 3, 5, 2, 0}},
        {1, 7, {9, 24, 18, 11, 31, 30, 26, 27, 16, 21, 33, 20, 32}, {9, 24, 18, 20, 31, 30, 33, 27, 16, 39, 51, 24, 32}, {6866, 10414, 5829, 6240, 6260, 6868, 7676, 3697, 6671, 6500, 9081, 6323, 5210}, {2, 5, 0, 1, 1, 2, 3, -1, 2, 2, 5, 1, 0}},
        {1, 8, {11, 26, 21, 18, 27, 37, 23, 33, 18, 13, 25, 24, 28}, {11, 26, 21, 28, 27, 37, 31, 33, 18, 34, 46, 28, 28}, {7687, 11042, 6553, 8030, 5466, 8220, 7191, 5268, 7278, 5453, 8130, 7371, 4693}, {3, 5, 2, 4, 0, 4, 3, 0, 3, 0, 4, 3, 0}},
    };
    for (const auto& c : cases) {
        Answers a = blankAnswers();
        // Item 6 is binary 110, so it is "Верно" for bits 1 and 2 and "Неверно" for bit 0. The
        // loop stops at item 377 and leaves the spare entry unanswered.
        for (int item = 1; item <= kItemCount; ++item)
            a[item - 1] = c.bit < 0 || (item >> c.bit) & 1 ? kTrue : kFalse;
        const ZerrowScores s = ScoreAnswers(a, c.sex);
        for (int k = 1; k <= kScaleCount; ++k) {
            // Many checks share these few lines, so a failure has to name its sex, pattern and
            // scale to be traced to a number in the table.
            SCOPED_TRACE(testing::Message() << "sex " << c.sex << " bit " << c.bit << " scale " << k);
            EXPECT_EQ(s.raw[k - 1], c.raw[k - 1]);
            EXPECT_EQ(s.corrected[k - 1], c.corrected[k - 1]);
            EXPECT_EQ(s.t(k), c.t[k - 1]);
            EXPECT_EQ(s.level(k), c.level[k - 1]);
        }
    }
}

// The K-correction rounds raw K × factor with halves to the even neighbour.
TEST(ZerrowScoring, KCorrectionRoundsHalvesToEven)
{
    // With raw K 5, scale "1" gets 2.5 rounded to 2, scale "4" gets 2, scales "7" and "8" get the
    // full 5 and scale "9" gets 1. With raw K 7, scale "1" gets 3.5 rounded to 4, so halves go
    // down in one row and up in the other.
    const struct {
        int rawK;
        int add1, add4, add7, add8, add9;  // scales "1", "4", "7", "8", "9"
    } cases[] = {
        {1, 0, 0, 1, 1, 0},  {3, 2, 1, 3, 3, 1},  {5, 2, 2, 5, 5, 1},
        {7, 4, 3, 7, 7, 1},  {13, 6, 5, 13, 13, 3}, {15, 8, 6, 15, 15, 3},
    };
    for (const auto& c : cases) {
        const ZerrowScores s = ScoreAnswers(withKRaw(c.rawK), kMale);
        // An assertion that ends the test, since the additions below mean nothing if withKRaw did
        // not reach the wanted raw K.
        ASSERT_EQ(s.raw[kScaleK - 1], c.rawK);
        const int added[] = {c.add1, c.add4, c.add7, c.add8, c.add9};
        const int scales[] = {4, 7, 10, 11, 12};
        // The difference is compared, not the corrected score, because the items answered for K
        // may earn raw points on these scales too.
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(s.corrected[scales[j] - 1] - s.raw[scales[j] - 1], added[j])
                << "K " << c.rawK << " scale " << scales[j];
        // The other eight scales, K itself among them, take no correction, so corrected must equal
        // raw.
        for (int plain : {1, 2, 3, 5, 6, 8, 9, 13})
            EXPECT_EQ(s.corrected[plain - 1], s.raw[plain - 1]) << "scale " << plain;
    }
}

// Item 93 scores for a woman on the answer "Неверно" whatever its key.
TEST(ZerrowScoring, Item93ScoresByTheSubjectsSex)
{
    const struct {
        int sex;
        quint8 answer;
        int scale5;
    } cases[] = {
        {kFemale, kTrue, 0}, {kFemale, kFalse, 1}, {kMale, kTrue, 1}, {kMale, kFalse, 0}};
    for (const auto& c : cases) {
        Answers a = blankAnswers();
        // With one item answered, the raw score of scale number 8, which is scale "5", can only be
        // 0 or 1, and that depends on the sex alone for a given answer.
        a[93 - 1] = c.answer;
        const ZerrowScores s = ScoreAnswers(a, c.sex);
        EXPECT_EQ(s.raw[8 - 1], c.scale5) << "sex " << c.sex << " answer " << int(c.answer);
        // The answer counts as a keyed item whether or not it earns the point, so both counters
        // stay at 1 in the rows that score 0.
        EXPECT_EQ(s.answeredKeyed[8 - 1], 1);
        EXPECT_EQ(s.answeredCount, 1);
    }
}

TEST(ZerrowScoring, UnansweredRowHasNoScoreButStillTScores)
{
    const ZerrowScores s = ScoreAnswers(blankAnswers(), kMale);
    EXPECT_EQ(s.answeredCount, 0);
    for (int k = 1; k <= kScaleCount; ++k) {
        EXPECT_EQ(s.answeredKeyed[k - 1], 0);
        EXPECT_FALSE(s.scored(k));
        // Raw K is 0 here, so nothing is added and the T score must be that of a corrected score
        // of 0.
        EXPECT_EQ(s.t(k), ZerrowTScore(kMale, k, 0));
    }
    // L of a man: (0 - 3.944) / 2.236 = -1.7639.
    EXPECT_EQ(s.t(1), 3236);
    // |z| is 1.7639, between 1.5 and 2, which is class 2. The score lies below the mean, so the
    // level is negative.
    EXPECT_EQ(s.level(1), -2);
    EXPECT_EQ(scoreLine(1, s), QStringLiteral("Балл\r\nПроцентиль\r\nТ-балл"));
}

TEST(ZerrowScoring, AnsweredCountDecidesCompleteness)
{
    Answers a = blankAnswers();
    // The end of the range leaves item 377 and the spare entry unanswered, which puts the count
    // one short of complete.
    std::fill(a.begin(), a.begin() + kItemCount - 1, kTrue);
    EXPECT_EQ(countAnswered(a), 376);
    a[kItemCount - 1] = kFalse;
    EXPECT_EQ(countAnswered(a), 377);
    a[kItemCount] = kTrue;  // the spare entry never counts
    EXPECT_EQ(countAnswered(a), 377);
}

// Levels of L for a man (mean 3.944, SD 2.236): the class of |z| on 1, 1.5, 2, 3 and 4.
TEST(ZerrowScoring, LevelsFollowTheClassesOfZ)
{
    // For a man, 7 gives z = 3.056 / 2.236 = 1.37 and level 1, 8 gives 1.81 and level 2, and 13
    // gives 4.05 and level 5. The rows for 3, 4 and 6 stay within one SD on either side of the
    // mean and give 0.
    const struct {
        int sex, scale, corrected, level;
    } cases[] = {
        {kMale, 1, 0, -2},  {kMale, 1, 3, 0},   {kMale, 1, 4, 0},  {kMale, 1, 6, 0},
        {kMale, 1, 7, 1},   {kMale, 1, 8, 2},   {kMale, 1, 10, 3}, {kMale, 1, 11, 4},
        {kMale, 1, 12, 4},  {kMale, 1, 13, 5},  {kFemale, 3, 10, -1}, {kFemale, 3, 19, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviationLevel(c.sex, c.scale, c.corrected), c.level)
            << "scale " << c.scale << " score " << c.corrected;
}

TEST(ZerrowScoring, CodeWordCarriesLevelShapeAndSign)
{
    Answers a = blankAnswers();
    for (int item : {49, 58, 65, 90, 120, 150, 163, 180, 210, 231, 240, 270, 300})
        a[item - 1] = kFalse;  // L raw 13: level 5 for a man
    const ZerrowScores s = ScoreAnswers(a, kMale);
    EXPECT_EQ(s.corrected[0], 13);
    EXPECT_EQ(s.level(1), 5);
    // The shape code starts at bit 4, hence the factor 16: level 5 with shape code 2 would be 5 +
    // 32 = 37. L lies above its mean, so the word is not negated.
    EXPECT_EQ(s.code[0], 5 + 16 * s.shape(1));
    EXPECT_LT(s.code[2], 0);  // K far below its mean
    // The word for K is negative as a whole, so level() has to undo the sign before it masks the
    // low bits and then give the sign back to the level.
    EXPECT_EQ(s.level(3), deviationLevel(kMale, 3, s.corrected[2]));
    EXPECT_EQ(s.maxT, s.t(1));
}

TEST(ZerrowScoring, TScoresAreExactAtHalves)
{
    // A sample mean of 363 / 8 on scale "2" for men lies exactly on a half: 11062.5 -> 11062.
    EXPECT_EQ(ZerrowMeanTScore(kMale, 5, 363, 8), 11062);
    // (4 - 3.944) / 2.236 is 0.025, so T is 50.25, stored as 5025.
    EXPECT_EQ(ZerrowTScore(kMale, 1, 4), 5025);
    // The pooled set lies between the two sexes.
    const Norm pooled = scaleNorm(kNormPooled, 8);
    // The pooled mean is the plain midpoint, 26.791. For the SD only a lower bound is checked.
    EXPECT_DOUBLE_EQ(pooled.mean, 0.5 * (21.606 + 31.976));
    EXPECT_GT(pooled.sd, 3.913);
}

// Shape codes: runs of equal T share one code; 1 low point, 2 peak, 5 falling, 6 rising, 0 flat.
TEST(ZerrowShape, RunsOfEqualScoresShareOneCode)
{
    // A first run is 1 or 2 by whether the next run is higher or lower. Last runs need care: 6000
    // straight after a low point is 2, the end of the longer climb 5000, 6000, 7000 stays 6, and
    // the closing drop from 8000 to 4000 is 5.
    const struct {
        std::vector<int> t;
        std::vector<int> codes;
    } cases[] = {
        {{5000, 5000, 6000}, {1, 1, 2}},
        {{6000, 6000, 6000}, {0, 0, 0}},
        {{7000, 6000, 5000, 6000}, {2, 5, 1, 2}},
        {{5000, 6000, 7000}, {1, 6, 6}},
        {{6000, 7000, 7000, 5000, 5000, 5500, 8000, 4000, 4000, 4000},
         {1, 2, 2, 1, 1, 6, 2, 5, 5, 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(shapeCodes(c.t), c.codes);
}

TEST(ZerrowResp, PairCodeRoundTripsAndOlderFormIsReadInMemory)
{
    EXPECT_EQ(blankResp(), QByteArray(189, 'i'));
    Answers a = blankAnswers();
    a[0] = kTrue;
    a[1] = kFalse;
    a[376] = kFalse;
    const QByteArray resp = EncodeResp(a);
    // The size is asserted first because the next checks index the first and last characters.
    ASSERT_EQ(resp.size(), 189);
    // The characters checked here fit 'a' + 3 × first + second, with true 0, false 1 and
    // unanswered 2: true and false give 1, 'b'; false and unanswered give 5, 'f'; a blank pair
    // gives 8, 'i'.
    EXPECT_EQ(resp[0], 'b');
    EXPECT_EQ(resp[188], 'f');  // item 377 "Неверно", spare unanswered
    // Set to true beforehand so that DecodeResp must write the flag even when the form is the
    // current one.
    bool older = true;
    EXPECT_EQ(DecodeResp(resp, &older), a);
    EXPECT_FALSE(older);

    // In the older form the high half of a byte is the first item of the pair and the low half the
    // second: 0x12 reads as true then false, and 0x33 as two unanswered items.
    QByteArray old(189, char(0x33));
    old[0] = char(0x12);
    const Answers b = DecodeResp(old, &older);
    EXPECT_TRUE(older);
    EXPECT_EQ(b[0], kTrue);
    EXPECT_EQ(b[1], kFalse);
    EXPECT_EQ(b[2], kNoAnswer);
    // Encoding the decoded answers yields the current form, so a row read in the older form is
    // written back as letters.
    EXPECT_EQ(EncodeResp(b)[0], 'b');
}
