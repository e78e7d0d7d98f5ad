/*
 * Pins down the scoring rules with figures kept apart from the scoring code. The key is checked
 * first by its counts and then by answer patterns that tell item numbers apart. T scores and
 * levels are compared with norms held here as decimal text, the Resp coding is taken through both
 * of its forms, and the conversion from T back to raw is checked as the inverse of scoring. Scale
 * loops count from 0 for arrays and add 1 where a function expects scale 1..18.
 */
#include "JandorScoring.h"
#include "JandorProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace jandor;

namespace {

// Fills the 480 items and leaves the spare byte unanswered, as decoding does, so results can be
// compared as whole arrays.
Answers allAnswered(quint8 code) {
    Answers a = blankAnswers();
    std::fill(a.begin(), a.begin() + kItemCount, code);
    return a;
}

// Keyed items per scale (true-keyed, false-keyed), as the published key counts them.
struct KeyCount {
    const char* abbr;
    int keyedTrue;
    // The total of both lists, so the false-keyed count is keyed - keyedTrue, for example 46 - 23
    // = 23 for Do.
    int keyed;
};
// In scale order, because the tests index this table and the score arrays with the same number.
const KeyCount kKeyCounts[kScaleCount] = {
    {"Do", 23, 46}, {"Cs", 11, 32}, {"Sy", 22, 36}, {"Sp", 25, 56}, {"Sa", 17, 34}, {"Wb", 6, 44},
    {"Re", 17, 42}, {"So", 22, 54}, {"Sc", 6, 50},  {"To", 3, 32},  {"Gi", 9, 40},  {"Cm", 14, 28},
    {"Ac", 12, 38}, {"Ai", 3, 32},  {"Ie", 18, 52}, {"Py", 6, 22},  {"Fx", 1, 22},  {"Fe", 17, 38}};

}  // namespace

// Looks at the built table and not at the source lists, so a slot lost or doubled while the table
// is built shows up here as well.
TEST(JandorKey, SlotsHoldEveryKeyedItemOnceAndLeaveUnscoredItemsOut) {
    for (int s = 0; s < kScaleCount; ++s) {
        SCOPED_TRACE(kKeyCounts[s].abbr);
        EXPECT_EQ(scaleAbbr(s + 1), QString::fromLatin1(kKeyCounts[s].abbr));
        const ScaleKey& key = ScaleKeyTable()[s];
        std::set<int> items;
        int filled = 0;
        for (const KeySlot& slot : key) {
            // Scales shorter than 56 items have empty slots, and these must not count as items.
            if (slot.item == 0) continue;
            ++filled;
            EXPECT_GE(slot.item, 1);
            EXPECT_LE(slot.item, 458);  // 459..480 belong to no scale
            // The set drops repeats, so its size falls below the number of filled slots when an
            // item occurs twice.
            items.insert(slot.item);
        }
        EXPECT_EQ(filled, kKeyCounts[s].keyed);
        EXPECT_EQ(int(items.size()), filled) << "an item keyed twice on one scale";
        EXPECT_EQ(maxRawScore100(s + 1), kKeyCounts[s].keyed * 100);
    }
}

// With one answer throughout, a raw score is simply the length of one list. This finds items
// placed in the wrong list, but not wrong item numbers; the bit patterns below take care of those.
TEST(JandorScoring, AllTrueAndAllFalseScoreTheKeyedCounts) {
    for (int sex : {0, 1}) {
        const JandorScores t = CalcScaleLevels(allAnswered(kTrue), sex);
        const JandorScores f = CalcScaleLevels(allAnswered(kFalse), sex);
        EXPECT_EQ(t.answeredCount, kItemCount);
        for (int s = 0; s < kScaleCount; ++s) {
            SCOPED_TRACE(std::string(kKeyCounts[s].abbr) + (sex ? " woman" : " man"));
            const bool sp = s == 3;
            const int shift = (sp && sex == 1) ? 1 : 0;  // item 93 flips for women
            // Sp has 25 true-keyed items, so all "Верно" gives a man 25 and a woman 24.
            EXPECT_EQ(t.raw[s], kKeyCounts[s].keyedTrue - shift);
            // All "Неверно" gives Sp 56 - 25 = 31 for a man and 32 for a woman, whose item 93 now
            // earns its point.
            EXPECT_EQ(f.raw[s], kKeyCounts[s].keyed - kKeyCounts[s].keyedTrue + shift);
            // Counts keyed items with an answer, whether or not they score, so the flipped item
            // changes nothing here.
            EXPECT_EQ(t.answeredKeyed[s], kKeyCounts[s].keyed);
        }
    }
}

// Raw scores worked by hand from the printed key for answers "Верно" exactly where bit b of
// the item number is set: a wrong item number in a slot changes the raw score of its scale in
// at least one pattern, a slot moved to the other key in every one.
TEST(JandorScoring, BitPatternsPinEveryKeyEntry) {
    // Bits 0 to 8 are enough because 480 is below 512, and two different item numbers differ in at
    // least one of them. Every pattern is run for both sexes, since norms and item 93 differ. As
    // an example, a man has 24 on Do in pattern 0: 240 - 268 = -28, -28000 / 51 is about -549, so
    // T × 100 is 4451 and the level 0.
    const struct {
        int sex, bit;
        std::array<int, kScaleCount> raw, stdScore, level;
    } cases[] = {
        {0, 0, {24, 16, 17, 27, 12, 20, 19, 32, 26, 14, 24, 14, 11, 10, 26, 10, 12, 18}, {4451, 4105, 3500, 3660, 3054, 625, 2580, 4161, 4324, 3146, 5667, -91, 1391, 2952, 2109, 4643, 5857, 5462}, {0, 0, -2, -1, -2, -5, -3, 0, 0, -2, 0, -5, -4, -3, -3, 0, 0, 0}},
        {0, 1, {26, 17, 19, 22, 15, 18, 29, 30, 25, 14, 18, 17, 21, 21, 33, 12, 14, 13}, {4843, 4368, 3900, 2717, 3865, 125, 4580, 3804, 4189, 3146, 4667, 1273, 3565, 5571, 3630, 5357, 6429, 4179}, {0, 0, -1, -3, -1, -5, 0, -1, 0, -2, 0, -4, -1, 0, -1, 0, 1, 0}},
        {0, 2, {25, 15, 20, 26, 15, 14, 22, 28, 30, 16, 24, 14, 24, 12, 28, 16, 14, 18}, {4647, 3842, 4100, 3472, 3865, -875, 3180, 3446, 4865, 3562, 5667, -91, 4217, 3429, 2543, 6786, 6429, 5462}, {0, -1, 0, -2, -1, -5, -2, -2, 0, -1, 0, -5, 0, -2, -3, 2, 1, 0}},
        {0, 3, {23, 17, 18, 28, 15, 24, 19, 29, 28, 17, 19, 18, 17, 17, 26, 13, 10, 20}, {4255, 4368, 3700, 3849, 3865, 1625, 2580, 3625, 4595, 3771, 4833, 1727, 2696, 4619, 2109, 5714, 5286, 5974}, {0, 0, -1, -1, -1, -4, -3, -1, 0, -1, 0, -4, -3, 0, -3, 0, 0, 0}},
        {0, 4, {19, 17, 17, 29, 20, 22, 27, 29, 24, 14, 22, 17, 16, 19, 31, 8, 12, 22}, {3471, 4368, 3500, 4038, 5216, 1125, 4180, 3625, 4054, 3146, 5333, 1273, 2478, 5095, 3196, 3929, 5857, 6487}, {-2, 0, -2, 0, 0, -4, 0, -1, 0, -2, 0, -4, -3, 0, -2, -1, 0, 1}},
        {0, 5, {21, 14, 20, 29, 14, 21, 20, 28, 19, 21, 19, 15, 18, 16, 25, 13, 12, 22}, {3863, 3579, 4100, 4038, 3595, 875, 2780, 3446, 3378, 4604, 4833, 364, 2913, 4381, 1891, 5714, 5857, 6487}, {-1, -1, 0, 0, -1, -5, -3, -2, -2, 0, 0, -5, -3, 0, -4, 0, 0, 1}},
        {0, 6, {21, 17, 18, 30, 21, 22, 21, 32, 28, 20, 23, 11, 25, 19, 27, 13, 8, 18}, {3863, 4368, 3700, 4226, 5486, 1125, 2980, 4161, 4595, 4396, 5500, -1455, 4435, 5095, 2326, 5714, 4714, 5462}, {-1, 0, -1, 0, 0, -4, -3, 0, 0, 0, 0, -5, 0, 0, -3, 0, 0, 0}},
        {0, 7, {21, 17, 19, 31, 19, 25, 26, 26, 32, 15, 27, 18, 20, 16, 24, 14, 13, 20}, {3863, 4368, 3900, 4415, 4946, 1875, 3980, 3089, 5135, 3354, 6167, 1727, 3348, 4381, 1674, 6071, 6143, 5974}, {-1, 0, -1, 0, 0, -4, -1, -2, 0, -2, 1, -4, -2, 0, -4, 1, 1, 0}},
        {0, 8, {24, 21, 14, 33, 17, 11, 24, 22, 37, 25, 26, 14, 21, 24, 30, 15, 1, 21}, {4451, 5421, 2900, 4792, 4405, -1625, 3580, 2375, 5811, 5438, 6000, -91, 3565, 6286, 2978, 6429, 2714, 6231}, {0, 0, -3, 0, 0, -5, -1, -3, 0, 0, 1, -5, -1, 1, -3, 1, -3, 1}},
        {1, 0, {24, 16, 17, 26, 12, 20, 19, 32, 26, 14, 24, 14, 11, 10, 26, 10, 12, 18}, {4500, 3861, 3404, 3554, 2778, 1023, 2271, 3585, 4167, 2907, 5667, -364, 1091, 2750, 2347, 4643, 5857, 3529}, {0, -1, -2, -1, -3, -4, -3, -1, 0, -3, 0, -5, -4, -3, -3, 0, 0, -1}},
        {1, 1, {26, 17, 19, 23, 15, 18, 29, 30, 25, 14, 18, 17, 21, 21, 33, 12, 14, 13}, {4857, 4139, 3830, 3018, 3611, 568, 4354, 3208, 4028, 2907, 4667, 1000, 3364, 5500, 3776, 5357, 6429, 2059}, {0, 0, -1, -2, -1, -5, 0, -2, 0, -3, 0, -5, -2, 0, -1, 0, 1, -3}},
        {1, 2, {25, 15, 20, 25, 15, 14, 22, 28, 30, 16, 24, 14, 24, 12, 28, 16, 14, 18}, {4679, 3583, 4043, 3375, 3611, -341, 2896, 2830, 4722, 3372, 5667, -364, 4045, 3250, 2755, 6786, 6429, 3529}, {0, -1, 0, -2, -1, -5, -3, -3, 0, -2, 0, -5, 0, -2, -3, 2, 1, -1}},
        {1, 3, {23, 17, 18, 27, 15, 24, 19, 29, 28, 17, 19, 18, 17, 17, 26, 13, 10, 20}, {4321, 4139, 3617, 3732, 3611, 1932, 2271, 3019, 4444, 3605, 4833, 1455, 2455, 4500, 2347, 5714, 5286, 4118}, {0, 0, -1, -1, -1, -4, -3, -2, 0, -1, 0, -4, -3, 0, -3, 0, 0, 0}},
        {1, 4, {19, 17, 17, 28, 20, 22, 27, 29, 24, 14, 22, 17, 16, 19, 31, 8, 12, 22}, {3607, 4139, 3404, 3911, 5000, 1477, 3938, 3019, 3889, 2907, 5333, 1000, 2227, 5000, 3367, 3929, 5857, 4706}, {-1, 0, -2, -1, 0, -4, -1, -2, -1, -3, 0, -5, -3, 0, -2, -1, 0, 0}},
        {1, 5, {21, 14, 20, 30, 14, 21, 20, 28, 19, 21, 19, 15, 18, 16, 25, 13, 12, 22}, {3964, 3306, 4043, 4268, 3333, 1250, 2479, 2830, 3194, 4535, 4833, 91, 2682, 4250, 2143, 5714, 5857, 4706}, {-1, -2, 0, 0, -2, -4, -3, -3, -2, 0, 0, -5, -3, 0, -3, 0, 0, 0}},
        {1, 6, {21, 17, 18, 29, 21, 22, 21, 32, 28, 20, 23, 11, 25, 19, 27, 13, 8, 18}, {3964, 4139, 3617, 4089, 5278, 1477, 2688, 3585, 4444, 4302, 5500, -1727, 4273, 5000, 2551, 5714, 4714, 3529}, {-1, 0, -1, 0, 0, -4, -3, -1, 0, 0, 0, -5, 0, 0, -3, 0, 0, -1}},
        {1, 7, {21, 17, 19, 32, 19, 25, 26, 26, 32, 15, 27, 18, 20, 16, 24, 14, 13, 20}, {3964, 4139, 3830, 4625, 4722, 2159, 3729, 2453, 5000, 3140, 6167, 1455, 3136, 4250, 1939, 6071, 6143, 4118}, {-1, 0, -1, 0, 0, -3, -1, -3, 0, -2, 1, -4, -2, 0, -4, 1, 1, 0}},
        {1, 8, {24, 21, 14, 34, 17, 11, 24, 22, 37, 25, 26, 14, 21, 24, 30, 15, 1, 21}, {4500, 5250, 2766, 4982, 4167, -1023, 3312, 1698, 5694, 5465, 6000, -364, 3364, 6250, 3163, 6429, 2714, 4412}, {0, 0, -3, 0, 0, -5, -2, -4, 0, 0, 1, -5, -2, 1, -2, 1, -3, 0}},
    };
    for (const auto& c : cases) {
        Answers a = blankAnswers();
        // The shift uses the item number from 1, not the array index; using the index would move
        // every pattern by one item.
        for (int item = 1; item <= kItemCount; ++item) a[item - 1] = (item >> c.bit) & 1 ? kTrue : kFalse;
        const JandorScores s = CalcScaleLevels(a, c.sex);
        for (int k = 0; k < kScaleCount; ++k) {
            SCOPED_TRACE(testing::Message() << "sex " << c.sex << " bit " << c.bit << " scale " << k + 1);
            EXPECT_EQ(s.raw[k], c.raw[k]);
            EXPECT_EQ(s.stdScore[k], c.stdScore[k]);
            EXPECT_EQ(s.level[k], c.level[k]);
        }
    }
}

// Compares the same answers scored for both sexes, so any difference comes from the keying or from
// the norms.
TEST(JandorScoring, ManAndWomanDifferOnlyInSpAndStandardScores) {
    Answers a = blankAnswers();
    // Gives "Верно" to every third item, a mix in which both key lists earn points.
    for (int i = 0; i < kItemCount; ++i) a[i] = (i * 7 % 3 == 0) ? kTrue : kFalse;
    for (quint8 item93 : {kTrue, kFalse}) {
        // Index 92 is item 93, the one that is keyed differently. It is tried with both answers
        // because the difference changes its sign.
        a[92] = item93;
        const JandorScores man = CalcScaleLevels(a, 0);
        const JandorScores woman = CalcScaleLevels(a, 1);
        for (int s = 0; s < kScaleCount; ++s) {
            if (s == 3) {
                // "Верно" earns the man's point and "Неверно" the woman's; the rest of Sp is
                // equal.
                EXPECT_EQ(woman.raw[s] - man.raw[s], item93 == kTrue ? -1 : 1);
            } else {
                EXPECT_EQ(woman.raw[s], man.raw[s]) << scaleAbbr(s + 1).toStdString();
            }
            // Scoring must take its standard scores from the norm set of the subject's sex.
            EXPECT_EQ(man.stdScore[s], JandorTScore(kNormMen, s + 1, man.raw[s]));
            EXPECT_EQ(woman.stdScore[s], JandorTScore(kNormWomen, s + 1, woman.raw[s]));
        }
    }
}

// Besides the regular unanswered code, 0 and 7 stand for values that are no answer at all. They
// must be left out of the total, of the raw score and of the count of answered keyed items.
TEST(JandorScoring, UnansweredAndForeignCodesNeverScore) {
    Answers a = allAnswered(kTrue);
    a[52] = kNoAnswer;  // item 53, Do keyed "Верно"
    a[56] = 0;          // item 57, Do keyed "Верно"
    a[30] = 7;          // item 31, Do keyed "Неверно"
    const JandorScores s = CalcScaleLevels(a, 0);
    EXPECT_EQ(s.answeredCount, kItemCount - 3);
    // Items 53 and 57 lose their points, 23 - 2 = 21. Item 31 earned nothing with "Верно" either,
    // so it only lowers the answered count, 46 - 3 = 43.
    EXPECT_EQ(s.raw[0], 21);
    EXPECT_EQ(s.answeredKeyed[0], 43);

    // A raw score of 0 still has a T score, so minStdScore is a real value and the chart points
    // can be placed below it.
    const JandorScores none = CalcScaleLevels(blankAnswers(), 0);
    EXPECT_EQ(none.answeredCount, 0);
    for (int i = 0; i < kScaleCount; ++i) {
        EXPECT_EQ(none.raw[i], 0);
        // Nothing to show: every point one below the lowest score.
        EXPECT_DOUBLE_EQ(profilePointValue(none, i), (none.minStdScore - 100) / 100.0);
    }
    // 43 keyed items are answered here, so the chart shows the score itself.
    EXPECT_DOUBLE_EQ(profilePointValue(s, 0), s.stdScore[0] / 100.0);
}

// Gi is convenient for the edges: its mean is 20 and its SD 6 in both sets, so 26, 29, 32, 38 and
// 44 lie exactly 1, 1.5, 2, 3 and 4 SD above the mean.
TEST(JandorNorms, TScoresAndLevelsAtTheBoundaries) {
    struct Case {
        int set, scale;
        double raw;
        int t100, level;
    };
    // The last two rows go through the long double path: 20 on pooled Fe is (20 - 19.842) / 4.976,
    // or about 0.032 SD, which gives 5032.
    const Case cases[] = {
        {kNormMen, 1, 40, 7588, 3},   // Do: z = 2.588
        {kNormMen, 1, 20, 3667, -1},  // Do: z = -1.333
        {kNormMen, 11, 20, 5000, 0},  // Gi at the mean
        {kNormMen, 11, 25, 5833, 0},
        {kNormMen, 11, 26, 6000, 1},  // z = 1 starts class 1
        {kNormMen, 11, 14, 4000, -1},
        {kNormMen, 11, 11, 3500, -2},  // mean - 1.5 SD
        {kNormMen, 11, 32, 7000, 3},   // z = 2 starts class 3
        {kNormWomen, 11, 38, 8000, 4},
        {kNormWomen, 11, 44, 9000, 5},  // z = 4 and above
        {kNormWomen, 11, 0, 1667, -4},
        {kNormWomen, 18, 23, 5000, 0},  // Fe: the women's mean differs from the men's
        {kNormMen, 18, 23, 6744, 2},
        {kNormPooled, 18, 20, 5032, 0},
        {kNormPooled, 18, 30, 7042, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "set " << c.set << " scale " << c.scale << " raw " << c.raw);
        EXPECT_EQ(JandorTScore(c.set, c.scale, c.raw), c.t100);
        EXPECT_EQ(scaleLevel(c.set, c.scale, c.raw), c.level);
    }
    // The name depends on the size of the deviation; its sign is dropped.
    EXPECT_EQ(levelName(3), QStringLiteral("значительное отклонение"));
    EXPECT_EQ(levelName(-1), QStringLiteral("умеренное отклонение"));
}

// Every whole raw score of every scale against the published norms, read here as decimal text
// and worked out in integers: classes start exactly at |z| = 1, 1.5, 2, 3, 4 and exact halves of
// T x 100 go to the even neighbour.
TEST(JandorNorms, EveryRawScoreMatchesTheDecimalNorms) {
    // Means and SDs are kept as text so that no binary fraction enters the expected values.
    struct Published {
        const char *menMean, *menSd, *womenMean, *womenSd;
    };
    const Published norms[kScaleCount] = {
        {"26.8", "5.1", "26.8", "5.6"}, {"19.4", "3.8", "20.1", "3.6"},
        {"24.5", "5.0", "24.5", "4.7"}, {"34.1", "5.3", "34.1", "5.6"},
        {"19.2", "3.7", "20.0", "3.6"}, {"37.5", "4.0", "37.5", "4.4"},
        {"31.1", "5.0", "32.1", "4.8"}, {"36.7", "5.6", "39.5", "5.3"},
        {"31.0", "7.4", "32.0", "7.2"}, {"22.9", "4.8", "23.0", "4.3"},
        {"20.0", "6.0", "20.0", "6.0"}, {"25.2", "2.2", "25.8", "2.2"},
        {"27.6", "4.6", "28.2", "4.4"}, {"18.6", "4.2", "19.0", "4.0"},
        {"39.3", "4.6", "39.0", "4.9"}, {"11.0", "2.8", "11.0", "2.8"},
        {"9.0", "3.5", "9.0", "3.5"},   {"16.2", "3.9", "23.0", "3.4"}};
    // Removing the point turns "26.8" into 268. This needs exactly one decimal in every entry, so
    // 5 has to be written "5.0".
    const auto tenths = [](const char* text) {
        return QString::fromLatin1(text).remove('.').toInt();
    };
    // Count how often an edge is really met; without such scores the loop could pass and prove
    // nothing about halves or class limits.
    int halves = 0, boundaries = 0;
    for (int scale = 1; scale <= kScaleCount; ++scale) {
        for (int set : {kNormMen, kNormWomen}) {
            const Published& p = norms[scale - 1];
            const int m = tenths(set == kNormMen ? p.menMean : p.womenMean);
            const int sd = tenths(set == kNormMen ? p.menSd : p.womenSd);
            // Dividing the maximum by 100 gives the number of keyed items, the highest raw score
            // that can be reached.
            for (int raw = 0; raw <= maxRawScore100(scale) / 100; ++raw) {
                SCOPED_TRACE(testing::Message()
                             << scaleAbbr(scale).toStdString() << " set " << set << " raw " << raw);
                // T x 100 - 5000 = 1000 (10 raw - m) / sd = q + r / sd with 0 <= r < sd.
                const long long num = 1000LL * (10 * raw - m);
                long long q = num / sd, r = num % sd;
                // Division in C++ cuts toward zero, so a negative numerator leaves a negative
                // remainder. For To at 4 points, -189000 / 48 gives q = -3937 and r = -24, which
                // this turns into q = -3938 and r = 24.
                if (r < 0) --q, r += sd;
                if (2 * r == sd) ++halves;
                // Rounds up above the half, and at the half when q is odd. In the To example 2 *
                // 24 equals 48 and q is even, so it stays at -3938 and T × 100 is 1062. Comparing
                // q % 2 with 0 also works for negative odd q, where the remainder is -1.
                const bool up = 2 * r > sd || (2 * r == sd && q % 2 != 0);
                const long long t100 = 5000 + q + (up ? 1 : 0);
                // |z| is a / sd, with both in tenths.
                const long long a = std::llabs(10LL * raw - m);
                int cls = 0;
                // Doubling both sides makes the 1.5 SD limit the whole number 3. Each limit
                // reached adds 1, so the count is the class itself, from 0 to 5.
                for (long long bound2 : {2LL, 3LL, 4LL, 6LL, 8LL})  // 2|z| >= 2, 3, 4, 6, 8
                    if (2 * a >= bound2 * sd) ++cls;
                for (long long bound2 : {2LL, 3LL, 4LL, 6LL, 8LL})
                    if (2 * a == bound2 * sd) ++boundaries;
                EXPECT_EQ(JandorTScore(set, scale, raw), t100);
                // Raw scores below the mean get a negative level; a class of 0 has no sign to
                // show.
                EXPECT_EQ(scaleLevel(set, scale, raw), 10 * raw < m ? -cls : cls);
            }
        }
    }
    // The published norms do put scores on both kinds of edge.
    EXPECT_GT(halves, 0);
    EXPECT_GT(boundaries, 0);

    // The cases met in use.
    EXPECT_EQ(scaleLevel(kNormMen, 18, 24), 3);      // Fe: z = 2
    // 170 - 258 = -88, which is exactly -4 times 22.
    EXPECT_EQ(scaleLevel(kNormWomen, 12, 17), -5);   // Cm: z = -4
    EXPECT_EQ(JandorTScore(kNormMen, 10, 4), 1062);  // To: 1062.5
}

// Covers the two ends of the pooling formula: Gi with equal sets, where the distance term
// vanishes, and Fe, where the means lie 6.8 points apart.
TEST(JandorNorms, PooledSetLiesBetweenTheTwoAndWidensWithTheirDistance) {
    const Norm gi = scaleNorm(kNormPooled, 11);  // equal sets
    EXPECT_NEAR(double(gi.mean), 20.0, 1e-12);
    // Slightly below 6 because the variance weights do not quite add up to 1, hence the expected
    // value is not a round number.
    EXPECT_NEAR(double(gi.sd), 5.99977526, 1e-7);
    const Norm fe = scaleNorm(kNormPooled, 18);
    // 16.2 * 124 / 267 + 23.0 * 143 / 267, nearer to the women's mean because of its larger
    // weight.
    EXPECT_NEAR(double(fe.mean), 19.84194757, 1e-7);
    EXPECT_NEAR(double(fe.sd), 4.97558455, 1e-7);
}

TEST(JandorResp, PairCodeRoundTripsEveryPair) {
    Answers a = blankAnswers();
    // In pair p the first code runs through p % 3 and the second through (p + p / 3) % 3, each
    // plus 1. The first nine pairs are thereby all nine combinations, so every letter from "a" to
    // "i" is produced and read back.
    for (int i = 0; i < kItemCount; ++i) a[i] = quint8(1 + (i / 2 + i % 2 * (i / 6)) % 3);
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), kPairCount);
    for (char c : resp) {
        EXPECT_GE(c, 'a');
        EXPECT_LE(c, 'i');
    }
    // Starts with the opposite of the expected result, so the test fails if decoding leaves the
    // flag unset.
    bool older = true;
    EXPECT_EQ(DecodeResp(resp, &older), a);
    EXPECT_FALSE(older);

    EXPECT_EQ(blankResp(), QByteArray(240, 'i'));
    EXPECT_EQ(countAnswered(DecodeResp(blankResp())), 0);
    EXPECT_EQ(countAnswered(DecodeResp(QByteArray(240, 'a'))), kItemCount);
    // Each letter is "a" + 3 * (first - 1) + (second - 1): "h" is 7 after "a", which gives 3 and
    // 2. The text is far too short, yet its letters still belong to the first items.
    const Answers first = DecodeResp(QByteArray("ahe"));
    EXPECT_EQ(first[0], kTrue);
    EXPECT_EQ(first[1], kTrue);
    EXPECT_EQ(first[2], kNoAnswer);  // "h" = (3, 2)
    EXPECT_EQ(first[3], kFalse);
    EXPECT_EQ(first[4], kFalse);  // "e" = (2, 2)
}

// Texts of the wrong length are accepted without an error: missing characters read as unanswered
// and surplus ones are ignored.
TEST(JandorResp, ShortLongAndEmptyTextsAreTakenAs240Characters) {
    EXPECT_EQ(countAnswered(DecodeResp(QByteArray())), 0);
    EXPECT_EQ(countAnswered(DecodeResp(QByteArray(10, 'a'))), 20);  // rest completed with "i"
    QByteArray longer(240, 'a');
    // The surplus uses "e", two times "Неверно", so the check of the last item would notice if it
    // took the place of an "a" inside the first 240.
    longer += QByteArray(10, 'e');
    const Answers a = DecodeResp(longer);
    EXPECT_EQ(countAnswered(a), kItemCount);
    EXPECT_EQ(a[kItemCount - 1], kTrue);
}

TEST(JandorResp, OlderFormIsReadAndRewrittenInPairCode) {
    // 0x33 holds two unanswered items, so apart from the six bytes set below nothing counts as
    // answered.
    QByteArray older(240, char(0x33));
    older[0] = char(0x12);
    older[1] = char(0x21);
    older[2] = char(0x11);
    older[3] = char(0x22);
    older[4] = char(0x13);
    older[5] = char(0x01);  // a 0 half: kept, never scores
    bool isOlder = false;
    const Answers a = DecodeResp(older, &isOlder);
    EXPECT_TRUE(isOlder);
    // Two codes per byte, high half first: 0x12 gives 1, 2 and 0x21 gives 2, 1. The swapped pair
    // would expose a mix-up of the halves.
    const quint8 expected[12] = {1, 2, 2, 1, 1, 1, 2, 2, 1, 3, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(a[i], expected[i]) << "item " << i + 1;
    // Twelve items are set, less the 3 in item 10 and the 0 in item 11.
    EXPECT_EQ(countAnswered(a), 10);

    const QByteArray converted = OlderRespToPairCode(older);
    // The pairs (1, 2), (2, 1), (1, 1), (2, 2) and (1, 3) in letters. Byte 5 is left to its own
    // check below.
    EXPECT_EQ(converted.left(5), QByteArray("bdaec"));
    EXPECT_EQ(converted.mid(6), QByteArray(234, 'i'));
    // The pair code has no 0: the older row's 0 half is written as unanswered.
    EXPECT_EQ(converted[5], 'g');
    Answers blanked = a;
    // Item 11 is the 0 half. Apart from it the converted text must decode to the same answers as
    // the older bytes.
    blanked[10] = kNoAnswer;
    bool stillOlder = true;
    EXPECT_EQ(DecodeResp(converted, &stillOlder), blanked);
    EXPECT_FALSE(stillOlder);
}

TEST(JandorProfiles, RawFromTIsTheInverseWithinTheScaleRange)
{
    for (int set : {kNormMen, kNormWomen, kNormPooled})
        for (int scale = 1; scale <= kScaleCount; ++scale) {
            // Half the maximum. Each scale has an even number of keyed items, so this is a whole
            // raw score, such as 23 for Do.
            const int t = JandorTScore(set, scale, maxRawScore100(scale) / 200.0);
            const int raw = RawFromT(set, scale, t);
            // Rounding T × 100 to a whole number moves the raw × 100 by at most 0.05 SD, under 0.4
            // even for the largest SD of 7.4, so a tolerance of 1 is enough.
            EXPECT_NEAR(raw, maxRawScore100(scale) / 2, 1) << set << " " << scale;
            // T of -100 and 200 lie 15 SD from the mean, outside the raw range of each scale, so
            // both calls must end at the limits.
            EXPECT_EQ(RawFromT(set, scale, -10000), 0);
            EXPECT_EQ(RawFromT(set, scale, 20000), maxRawScore100(scale));
        }
    EXPECT_EQ(profileNormSet(QStringLiteral("м")), kNormMen);
    EXPECT_EQ(profileNormSet(QStringLiteral("ж")), kNormWomen);
    // A mark that is neither "м" nor "ж" selects the pooled norms.
    EXPECT_EQ(profileNormSet(QStringLiteral("-")), kNormPooled);
}
