/*
 * Checks the questionnaire's scoring against values worked out by hand. Two helpers build answer
 * sets, one uniform and one that turns a list of wanted points into answers through the scale's
 * own key; the scoring cases pass such a set to CalcEysFactors and hand the result to
 * ScoreWithNorms, the pole functions or scalesWords. Because scaleAnswers reads the key itself, a
 * wrong key entry would not show in the cases built on it; the pattern case derives its answers
 * from item numbers alone and catches that. The Resp case stands apart and covers the stored
 * answers in both codings.
 */
#include "TormicScoring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tormic;

namespace {

Answers allWith(quint8 code) {
    Answers a;
    a.fill(code);
    return a;
}

// Answers given per slot of a scale's key: each slot's answer earns the given points (2, 1 or 0,
// by answering the keyed answer, "Не могу выбрать" or the other one); slots past the list stay
// unanswered.
Answers scaleAnswers(int scale, std::initializer_list<int> points) {
    // The list must not be longer than the scale's 20 key slots, since the iterator moves on once
    // per entry with no check for the end. Starting from blank answers matters too: slots past the
    // list then count as unanswered, which is how the cases below get partly answered scales.
    Answers a = blankAnswers();
    auto slot = scaleKey(scale).begin();
    for (int p : points) {
        const quint8 keyed = slot->key == 0 ? kYes : kNo;
        const quint8 other = slot->key == 0 ? kNo : kYes;
        a[slot->item - 1] = p == 2 ? keyed : p == 1 ? kCannot : other;
        ++slot;
    }
    return a;
}

}  // namespace

TEST(TormicKey, EveryItemBelongsToExactlyOneScaleOfTwenty) {
    // Items are numbered from 1, so the array has one element more than there are items and index
    // 0 stays unused.
    std::array<int, kItemCount + 1> seen{};
    for (int s = 1; s <= kScaleCount; ++s)
        for (const KeySlot& k : scaleKey(s)) {
            ASSERT_GE(k.item, 1);
            ++seen[k.item];
        }
    // Ten scales of 20 slots make 200 counts for 200 items, so a count of 1 everywhere rules out
    // both a gap and an item shared by two scales.
    for (int n = 1; n <= kItemCount; ++n) EXPECT_EQ(seen[n], 1) << n;
    // A keyed answer earns 2 points, the opposite one 0 and "Не могу выбрать" 1 whichever way the
    // item is keyed. An unanswered item earns 0 as well, so points alone cannot tell it from an
    // opposite answer; the answered counts do.
    EXPECT_EQ(KeyPoint(0, kYes), 2);
    EXPECT_EQ(KeyPoint(1, kYes), 0);
    EXPECT_EQ(KeyPoint(1, kCannot), 1);
    EXPECT_EQ(KeyPoint(0, kNoAnswer), 0);
}

TEST(TormicScores, AllCannotChooseIsTheNeutralPoint) {
    const EysScores s = CalcEysFactors(allWith(kCannot));
    EXPECT_EQ(s.answeredCount, 200);
    for (int scale = 1; scale <= kScaleCount; ++scale) {
        const NormScore n = ScoreWithNorms(s, 's', scale);
        EXPECT_EQ(s.points[scale - 1], 20);
        // Twenty items at 1 point give 20 points, and (20 / 20 − 1) · 100 = 0. The lie scale is
        // measured from zero against its maximum of 40 instead, so the same 20 points give 20 / 40
        // · 100 = 50, which passes the threshold 20 but not 60 and therefore has the next degree
        // word.
        EXPECT_EQ(n.deviation.compare(scale == kLieScale ? 50 : 0), 0) << scale;
        EXPECT_EQ(degreeWord(n.degree), scale == kLieScale
                                            ? QStringLiteral("Умеренная выраженность")
                                            : QStringLiteral("Слабая выраженность"));
    }
    // Factors E, N and P have 60 points on 60 items here and the lie factor 20 on 20; pro-rated to
    // 20 items, all of them score 20.
    for (int f = 1; f <= kFactorCount; ++f)
        EXPECT_EQ(ScoreWithNorms(s, 'f', f).score.compare(20), 0);
    // The words for the factors hold the raw sums, so 60 is expected here and not the pro-rated
    // 20. Word 14 lies past the thirteen in use and must stay 0.
    const quest::ScalesWords w = scalesWords(s);
    EXPECT_EQ(w[1], 20);
    EXPECT_EQ(w[10], 20);
    EXPECT_EQ(w[11], 60);
    EXPECT_EQ(w[13], 60);
    EXPECT_EQ(w[14], 0);
}

TEST(TormicScores, AFullyKeyedScaleHasTheLargestDeviation) {
    const EysScores s = CalcEysFactors(
        scaleAnswers(3, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(s.points[2], 40);
    // 40 points on 20 answered items is twice the neutral score, (40 / 20 − 1) · 100 = 100, and
    // that exceeds all three thresholds.
    const NormScore n = ScoreWithNorms(s, 's', 3);
    EXPECT_EQ(n.deviation.compare(100), 0);
    EXPECT_EQ(n.degree, 3);
}

// Deviations on the thresholds 20, 60 and 80 keep the lower degree; the binary value of
// (8 / 5 − 1) · 100 lies above 60 and would not.
TEST(TormicDegrees, ExactlyOnAThresholdIsTheLowerDegree) {
    // An ordinary scale's deviation is (points / answered − 1) · 100, so 6 points on 5 items give
    // 20. The lie scale's is points / (2 · answered) · 100, so the same 6 points give 60. The last
    // two rows pin that second formula on the thresholds 80 and 60, and the negative rows show
    // that the degree ignores the sign.
    const struct {
        int scale;
        std::initializer_list<int> points;
        int deviation;
        int degree;
    } cases[] = {
        {4, {2, 2, 2, 0, 0}, 20, 0},   {4, {2, 2, 2, 1, 0}, 40, 1},
        {4, {2, 2, 2, 2, 0}, 60, 1},   {4, {2, 2, 2, 2, 1}, 80, 2},
        {4, {2, 2, 2, 2, 2}, 100, 3},  {4, {1, 0, 1, 0, 0}, -60, 1},
        {4, {0, 0, 0, 0, 0}, -100, 3}, {5, {2, 2, 2, 2, 2, 1, 1, 0, 0, 0}, 20, 0},
        {10, {2, 2, 2, 2, 0}, 80, 2},  {10, {2, 2, 2, 0, 0}, 60, 1},
    };
    for (const auto& c : cases) {
        const NormScore n =
            ScoreWithNorms(CalcEysFactors(scaleAnswers(c.scale, c.points)), 's', c.scale);
        ASSERT_TRUE(n.valid);
        EXPECT_EQ(n.deviation.compare(c.deviation), 0) << c.scale << " " << c.deviation;
        EXPECT_EQ(n.degree, c.degree) << c.scale << " " << c.deviation;
    }
    // A tenth past a threshold is enough to raise the degree: 20.1 exceeds one threshold, and
    // −80.1 exceeds all three by its absolute value.
    EXPECT_EQ(ExpressionDegree({201, 10}), 1);
    EXPECT_EQ(ExpressionDegree({-801, 10}), 3);
}

TEST(TormicNorms, PartialScaleAndItsFactor) {
    // Five items of N1, each earning 2 points: raw 10 of 5 answered, the factor over the same 5.
    const EysScores s = CalcEysFactors(scaleAnswers(4, {2, 2, 2, 2, 2}));
    const NormScore scale = ScoreWithNorms(s, 's', 4);
    // The two scores are built differently. The scale keeps its raw 10 points, while the factor is
    // pro-rated to 10 / 5 · 20 = 40. Only the five answered items count in either deviation, so
    // leaving the other fifteen blank does not pull the result down.
    EXPECT_EQ(scale.score.compare(10), 0);
    EXPECT_EQ(scale.deviation.compare(100), 0);
    const NormScore factor = ScoreWithNorms(s, 'f', 2);
    EXPECT_EQ(factor.score.compare(40), 0);
    // Scale 5 belongs to the same factor as scale 4 but has no answers of its own, so it must stay
    // invalid with an empty text even though the factor is valid.
    EXPECT_FALSE(ScoreWithNorms(s, 's', 5).valid);
    EXPECT_TRUE(ScoreWithNorms(s, 's', 5).text.isEmpty());
    EXPECT_FALSE(ScoreWithNorms(s, 'f', 1).valid);
}

TEST(TormicNorms, PercentileOfTheNormalApproximation) {
    // At the mean d is 0, and both branches of the formula meet at 0.5.
    EXPECT_EQ(NormalPercentile(7.26, 26.45, 26.45), 0.5);
    // This is d for a score exactly one SD from the mean, about 0.798. The two checks that use it
    // are mirror images and add up to 1.
    const double d = 1 / std::sqrt(std::numbers::pi / 2);
    EXPECT_NEAR(NormalPercentile(7.26, 26.45, 26.45 + 7.26), 1 - 0.5 * std::exp(-(d + d * d)),
                1e-12);
    EXPECT_NEAR(NormalPercentile(7.26, 26.45, 26.45 - 7.26), 0.5 * std::exp(-(d + d * d)), 1e-12);
    EXPECT_LT(NormalPercentile(0, 5, 4), 1e-100);  // no spread: all or nothing
    EXPECT_EQ(NormalPercentile(0, 5, 6), 1.0);
}

// ": %d (%0.2f; %0.2f)": the factor score rounded with halves to even, the deviation with its
// exact halves printed as the old programs printed them (away from zero).
TEST(TormicNorms, ScoreTextRoundsExactHalves) {
    // Factor N over eight items of N1 with 5 points: score 12.5 prints 12, deviation −37.5.
    const EysScores half = CalcEysFactors(scaleAnswers(4, {2, 2, 1, 0, 0, 0, 0, 0}));
    // 5 points on 8 items pro-rate to 5 / 8 · 20 = 12.5. Together with the 17.5 below this pins
    // halves to even: rounding halves up would print 13 here, and cutting the fraction off would
    // print 17 there.
    const NormScore n = ScoreWithNorms(half, 'f', 2);
    EXPECT_TRUE(n.text.startsWith(QStringLiteral(": 12 (")));
    EXPECT_TRUE(n.text.endsWith(QStringLiteral("; -37,50)")));
    // 7 points: 17.5 prints 18.
    const EysScores up = CalcEysFactors(scaleAnswers(4, {2, 2, 2, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(ScoreWithNorms(up, 'f', 2).text.startsWith(QStringLiteral(": 18 (")));
    // The lie scale over 16 answered items with 1 point: deviation 3.125 prints 3.13.
    const EysScores lie =
        CalcEysFactors(scaleAnswers(10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 1 / 32 · 100 = 3.125 is exact in binary too, so a formatter that rounds halves to even would
    // print 3,12. The expected 3,13 holds the deviation to rounding away from zero, unlike the
    // score at the front of the same text.
    EXPECT_TRUE(ScoreWithNorms(lie, 's', 10).text.endsWith(QStringLiteral("; 3,13)")));
    // A scale's text in full: N1 at 10 points of 5 items against mean 13.63, SD 8.43.
    const EysScores partial = CalcEysFactors(scaleAnswers(4, {2, 2, 2, 2, 2}));
    // 3.63 is the distance |10 − 13.63|. The score lies below the mean, so the percentile is 0.5 ·
    // e^−(d + d²), about 31.51 once multiplied by 100.
    const double d = 3.63 / (8.43 * std::sqrt(std::numbers::pi / 2));
    // %L1 formats with the default QLocale, so this expectation matches only while that locale
    // writes a decimal comma.
    EXPECT_EQ(ScoreWithNorms(partial, 's', 4).text,
              QStringLiteral(": 10 (%L1; 100,00)").arg(50 * std::exp(-(d + d * d)), 0, 'f', 2));
}

// Points and score texts worked by hand from the printed key and norms, for answers "Да" exactly
// where bit b of the item number is set and "Нет" elsewhere, and "Да" throughout (-1). A wrong
// item or key in a scale changes its points in at least one pattern; a wrong mean or SD of a
// scale or factor changes the percentile in its texts.
TEST(TormicNorms, PatternsPinEveryKeyEntryAndNorm) {
    // Item numbers up to 200 fit in bits 0 to 7, so two different items are answered differently
    // in at least one pattern. In the first row factor E sums 16 + 22 + 14 = 52 points on 60
    // items: the score 17.33 prints as 17 and the deviation (52 / 60 − 1) · 100 as −13,33. The
    // all-"Да" row gives twice the number of items keyed "Да"; for E1, 26 points mean 13 such
    // items.
    const struct {
        int bit;
        std::array<int, kScaleCount> points;
        std::array<int, kFactorCount> factorPoints;
        std::array<const char*, kScaleCount> scaleTexts;
        std::array<const char*, kFactorCount> factorTexts;
    } cases[] = {
        {0, {16, 22, 14, 20, 12, 20, 20, 22, 26, 20}, {52, 52, 68, 20},
         {": 16 (4,24; -20,00)", ": 22 (33,57; 10,00)", ": 14 (4,24; -30,00)", ": 20 (80,98; 0,00)", ": 12 (49,47; -40,00)", ": 20 (92,60; 0,00)", ": 20 (54,60; 0,00)", ": 22 (91,34; 10,00)", ": 26 (94,74; 30,00)", ": 20 (66,89; 50,00)"},
         {": 17 (4,95; -13,33)", ": 17 (81,41; -13,33)", ": 23 (90,34; 13,33)", ": 20 (66,89; 50,00)"}},
        {1, {26, 18, 18, 24, 22, 22, 18, 12, 16, 20}, {62, 68, 46, 20},
         {": 26 (47,47; 30,00)", ": 18 (11,80; -10,00)", ": 18 (17,41; -10,00)", ": 24 (92,85; 20,00)", ": 22 (93,97; 10,00)", ": 22 (95,84; 10,00)", ": 18 (42,20; -10,00)", ": 12 (41,30; -40,00)", ": 16 (54,29; -20,00)", ": 20 (66,89; 50,00)"},
         {": 21 (19,14; 3,33)", ": 23 (96,40; 13,33)", ": 15 (45,61; -23,33)", ": 20 (66,89; 50,00)"}},
        {2, {22, 22, 14, 22, 18, 20, 22, 22, 20, 18}, {58, 60, 64, 18},
         {": 22 (24,14; 10,00)", ": 22 (33,57; 10,00)", ": 14 (4,24; -30,00)", ": 22 (87,91; 10,00)", ": 18 (81,63; -10,00)", ": 20 (92,60; 0,00)", ": 22 (67,50; 10,00)", ": 22 (91,34; 10,00)", ": 20 (75,54; 0,00)", ": 18 (56,16; 45,00)"},
         {": 19 (11,83; -3,33)", ": 20 (91,09; 0,00)", ": 21 (84,84; 6,67)", ": 18 (56,16; 45,00)"}},
        {3, {20, 18, 20, 18, 18, 20, 10, 16, 22, 16}, {58, 56, 48, 16},
         {": 20 (14,89; 0,00)", ": 18 (11,80; -10,00)", ": 20 (29,10; 0,00)", ": 18 (72,14; -10,00)", ": 18 (81,63; -10,00)", ": 20 (92,60; 0,00)", ": 10 (5,07; -50,00)", ": 16 (64,39; -20,00)", ": 22 (84,12; 10,00)", ": 16 (45,95; 40,00)"},
         {": 19 (11,83; -3,33)", ": 19 (86,85; -6,67)", ": 16 (50,13; -20,00)", ": 16 (45,95; 40,00)"}},
        {4, {22, 22, 20, 22, 16, 26, 24, 14, 16, 22}, {64, 64, 54, 22},
         {": 22 (24,14; 10,00)", ": 22 (33,57; 10,00)", ": 20 (29,10; 0,00)", ": 22 (87,91; 10,00)", ": 16 (71,90; -20,00)", ": 26 (98,92; 30,00)", ": 24 (79,19; 20,00)", ": 14 (52,65; -30,00)", ": 16 (54,29; -20,00)", ": 22 (76,84; 55,00)"},
         {": 21 (23,62; 6,67)", ": 21 (94,21; 6,67)", ": 18 (64,22; -10,00)", ": 22 (76,84; 55,00)"}},
        {5, {18, 16, 22, 20, 22, 20, 14, 16, 20, 16}, {56, 62, 50, 16},
         {": 18 (8,34; -10,00)", ": 16 (5,81; -20,00)", ": 22 (42,81; 10,00)", ": 20 (80,98; 0,00)", ": 22 (93,97; 10,00)", ": 20 (92,60; 0,00)", ": 14 (18,29; -30,00)", ": 16 (64,39; -20,00)", ": 20 (75,54; 0,00)", ": 16 (45,95; 40,00)"},
         {": 19 (9,03; -6,67)", ": 21 (92,78; 3,33)", ": 17 (54,67; -16,67)", ": 16 (45,95; 40,00)"}},
        {6, {22, 8, 18, 6, 16, 20, 30, 16, 26, 24}, {48, 42, 72, 24},
         {": 22 (24,14; 10,00)", ": 8 (0,10; -60,00)", ": 18 (17,41; -10,00)", ": 6 (14,42; -70,00)", ": 16 (71,90; -20,00)", ": 20 (92,60; 0,00)", ": 30 (97,21; 50,00)", ": 16 (64,39; -20,00)", ": 26 (94,74; 30,00)", ": 24 (85,00; 60,00)"},
         {": 16 (2,50; -20,00)", ": 14 (63,33; -30,00)", ": 24 (94,20; 20,00)", ": 24 (85,00; 60,00)"}},
        {7, {20, 22, 30, 12, 16, 14, 20, 16, 16, 20}, {72, 42, 52, 20},
         {": 20 (14,89; 0,00)", ": 22 (33,57; 10,00)", ": 30 (90,31; 50,00)", ": 12 (41,84; -40,00)", ": 16 (71,90; -20,00)", ": 14 (72,35; -30,00)", ": 20 (54,60; 0,00)", ": 16 (64,39; -20,00)", ": 16 (54,29; -20,00)", ": 20 (66,89; 50,00)"},
         {": 24 (44,84; 20,00)", ": 14 (63,33; -30,00)", ": 17 (59,42; -13,33)", ": 20 (66,89; 50,00)"}},
        {-1, {26, 26, 20, 38, 34, 32, 18, 30, 22, 10}, {72, 104, 70, 10},
         {": 26 (47,47; 30,00)", ": 26 (60,18; 30,00)", ": 20 (29,10; 0,00)", ": 38 (99,98; 90,00)", ": 34 (99,97; 70,00)", ": 32 (99,91; 60,00)", ": 18 (42,20; -10,00)", ": 30 (99,64; 50,00)", ": 22 (84,12; 10,00)", ": 10 (16,46; 25,00)"},
         {": 24 (44,84; 20,00)", ": 35 (99,99; 73,33)", ": 23 (92,46; 16,67)", ": 10 (16,46; 25,00)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bit " << c.bit);
        Answers a = blankAnswers();
        // The test for a negative bit comes first and short-circuits, because shifting by −1 would
        // be undefined. The conditional operator binds weaker than ||, so the whole condition
        // chooses between the answers.
        for (int item = 1; item <= kItemCount; ++item)
            a[item - 1] = c.bit < 0 || (item >> c.bit) & 1 ? kYes : kNo;
        const EysScores s = CalcEysFactors(a);
        EXPECT_EQ(s.points, c.points);
        EXPECT_EQ(s.factorPoints, c.factorPoints);
        for (int k = 1; k <= kScaleCount; ++k)
            EXPECT_EQ(ScoreWithNorms(s, 's', k).text, QString::fromLatin1(c.scaleTexts[k - 1])) << "scale " << k;
        for (int f = 1; f <= kFactorCount; ++f)
            EXPECT_EQ(ScoreWithNorms(s, 'f', f).text, QString::fromLatin1(c.factorTexts[f - 1])) << "factor " << f;
    }
}

TEST(TormicPoles, NamesAtTheirBoundaries) {
    const EysScores neutral = CalcEysFactors(allWith(kCannot));  // factors 20, scales 20, dev 0
    EXPECT_FALSE(factorHigh(neutral, 1));
    EXPECT_FALSE(scaleHighByPoints(neutral, 1));
    EXPECT_FALSE(scaleHighByDeviation(neutral, 1));
    // A pole's row is 2 · n − 1 for the high pole and 2 · n for the low one. The lie scale and lie
    // factor have a single row each, 19 and 7, whatever their score, so the low pole must not lead
    // to 20 or 8.
    EXPECT_EQ(scaleDescriptionRow(neutral, 1), 2);
    EXPECT_EQ(factorDescriptionRow(neutral, 1), 2);
    EXPECT_EQ(scaleDescriptionRow(neutral, 10), 19);
    EXPECT_EQ(factorDescriptionRow(neutral, 4), 7);

    Answers a = allWith(kCannot);
    a[9] = kYes;  // item 10: E1 keyed "Да", one point above the neutral point
    // One extra point makes 61 on the factor's 60 items, a score of 20.33. It still prints as 20,
    // so the pole has to be decided on the exact fraction and not on the rounded score.
    const EysScores above = CalcEysFactors(a);
    EXPECT_TRUE(factorHigh(above, 1));
    EXPECT_TRUE(scaleHighByPoints(above, 1));
    EXPECT_TRUE(scaleHighByDeviation(above, 1));
    EXPECT_EQ(scaleDescriptionRow(above, 1), 1);
    EXPECT_EQ(factorDescriptionRow(above, 1), 1);

    const EysScores none = CalcEysFactors(blankAnswers());
    // With no answers there is no ratio to compare, and the low pole is the defined result.
    EXPECT_FALSE(factorHigh(none, 3));
    EXPECT_EQ(scaleDescriptionRow(none, 9), 18);

    EXPECT_EQ(scalePoleName(5, false), QStringLiteral("-N2 cамооценка"));
    EXPECT_EQ(scalePoleName(10, true), QStringLiteral("  L ложь"));
    EXPECT_TRUE(scalePoleName(10, false).isEmpty());
    EXPECT_EQ(factorPoleName(3, false), QStringLiteral("Осторожность"));
    EXPECT_EQ(factorPoleName(4, false), QStringLiteral("Ложь"));
}

TEST(TormicResp, PairCodeAndTheOlderForm) {
    Answers a = blankAnswers();
    a[0] = kYes;
    a[1] = kCannot;
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 100);
    // Codes 1 and 3 share one character. Both 'c' here and 'p' for the pair 4, 4 fit 'a' + 4 ·
    // (first − 1) + (second − 1).
    EXPECT_EQ(resp[0], 'c');
    EXPECT_EQ(blankResp(), QByteArray(100, 'p'));
    // Starts as true so that the false expected below proves that DecodeResp writes the flag for
    // the newer form as well.
    bool older = true;
    EXPECT_EQ(DecodeResp(resp, &older), a);
    EXPECT_FALSE(older);

    QByteArray stored(100, char(0x44));  // "D": both items unanswered, the older form
    DecodeResp(stored, &older);
    EXPECT_TRUE(older);
    // In the older form the high nibble is the first item and the low nibble the second, so 0x13
    // means codes 1 and 3, the same answers as the 'c' above.
    stored[0] = char(0x13);
    const Answers fromOlder = DecodeResp(stored, &older);
    EXPECT_EQ(fromOlder, a);
    EXPECT_TRUE(older);
    // Just the first character changes while the other 99 stay "D", which shows that the first one
    // alone decides the form.
    stored[0] = 'E';  // code 69 and above: pair code
    DecodeResp(stored, &older);
    EXPECT_FALSE(older);
}
