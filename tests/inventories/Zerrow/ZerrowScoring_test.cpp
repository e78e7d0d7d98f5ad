#include "ZerrowScoring.h"

#include <gtest/gtest.h>

using namespace zerrow;

namespace {

constexpr int kMale = 0, kFemale = 1;

// Raw K of rawK: the first rawK of K's items keyed "false" answered "Неверно".
Answers withKRaw(int rawK)
{
    Answers a = blankAnswers();
    int given = 0;
    for (const KeySlot& slot : ScaleKeyTable()[kScaleK - 1]) {
        if (given == rawK) break;
        if (slot.item == 0 || slot.key != 1) continue;
        a[slot.item - 1] = kFalse;
        ++given;
    }
    return a;
}

}  // namespace

TEST(ZerrowKey, EveryScaleHoldsItsKeyedItemsInAscendingOrder)
{
    const int counts[kScaleCount] = {15, 63, 30, 33, 59, 59, 48, 55, 40, 47, 74, 46, 68};
    for (int s = 0; s < kScaleCount; ++s) {
        int n = 0, last = 0;
        for (const KeySlot& slot : ScaleKeyTable()[s]) {
            if (slot.item == 0) break;
            EXPECT_GT(slot.item, last) << "scale " << s + 1;
            EXPECT_LE(slot.item, kItemCount);
            last = slot.item;
            ++n;
        }
        EXPECT_EQ(n, counts[s]) << "scale " << s + 1;
    }
    EXPECT_EQ(maxCorrectedScore(4), 33 + 15);  // 30 × 0.5
    EXPECT_EQ(maxCorrectedScore(12), 46 + 6);  // 30 × 0.2
}

// The K-correction rounds raw K × factor with halves to the even neighbour.
TEST(ZerrowScoring, KCorrectionRoundsHalvesToEven)
{
    const struct {
        int rawK;
        int add1, add4, add7, add8, add9;  // scales "1", "4", "7", "8", "9"
    } cases[] = {
        {1, 0, 0, 1, 1, 0},  {3, 2, 1, 3, 3, 1},  {5, 2, 2, 5, 5, 1},
        {7, 4, 3, 7, 7, 1},  {13, 6, 5, 13, 13, 3}, {15, 8, 6, 15, 15, 3},
    };
    for (const auto& c : cases) {
        const ZerrowScores s = ScoreAnswers(withKRaw(c.rawK), kMale);
        ASSERT_EQ(s.raw[kScaleK - 1], c.rawK);
        const int added[] = {c.add1, c.add4, c.add7, c.add8, c.add9};
        const int scales[] = {4, 7, 10, 11, 12};
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(s.corrected[scales[j] - 1] - s.raw[scales[j] - 1], added[j])
                << "K " << c.rawK << " scale " << scales[j];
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
        a[93 - 1] = c.answer;
        const ZerrowScores s = ScoreAnswers(a, c.sex);
        EXPECT_EQ(s.raw[8 - 1], c.scale5) << "sex " << c.sex << " answer " << int(c.answer);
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
        EXPECT_EQ(s.t(k), ZerrowTScore(kMale, k, 0));
    }
    // L of a man: (0 - 3.944) / 2.236 = -1.7639.
    EXPECT_EQ(s.t(1), 3236);
    EXPECT_EQ(s.level(1), -2);
    EXPECT_EQ(scoreLine(1, s), QStringLiteral("Балл\r\nПроцентиль\r\nТ-балл"));
}

TEST(ZerrowScoring, AnsweredCountDecidesCompleteness)
{
    Answers a = blankAnswers();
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
    EXPECT_EQ(s.code[0], 5 + 16 * s.shape(1));
    EXPECT_LT(s.code[2], 0);  // K far below its mean
    EXPECT_EQ(s.level(3), deviationLevel(kMale, 3, s.corrected[2]));
    EXPECT_EQ(s.maxT, s.t(1));
}

TEST(ZerrowScoring, TScoresAreExactAtHalves)
{
    // A sample mean of 363 / 8 on scale "2" for men lies exactly on a half: 11062.5 -> 11062.
    EXPECT_EQ(ZerrowMeanTScore(kMale, 5, 363, 8), 11062);
    EXPECT_EQ(ZerrowTScore(kMale, 1, 4), 5025);
    // The pooled set lies between the two sexes.
    const Norm pooled = scaleNorm(kNormPooled, 8);
    EXPECT_DOUBLE_EQ(pooled.mean, 0.5 * (21.606 + 31.976));
    EXPECT_GT(pooled.sd, 3.913);
}

// Shape codes: runs of equal T share one code; 1 low point, 2 peak, 5 falling, 6 rising, 0 flat.
TEST(ZerrowShape, RunsOfEqualScoresShareOneCode)
{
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
    ASSERT_EQ(resp.size(), 189);
    EXPECT_EQ(resp[0], 'b');
    EXPECT_EQ(resp[188], 'f');  // item 377 "Неверно", spare unanswered
    bool older = true;
    EXPECT_EQ(DecodeResp(resp, &older), a);
    EXPECT_FALSE(older);

    QByteArray old(189, char(0x33));
    old[0] = char(0x12);
    const Answers b = DecodeResp(old, &older);
    EXPECT_TRUE(older);
    EXPECT_EQ(b[0], kTrue);
    EXPECT_EQ(b[1], kFalse);
    EXPECT_EQ(b[2], kNoAnswer);
    EXPECT_EQ(EncodeResp(b)[0], 'b');
}
