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
    std::array<int, kItemCount + 1> seen{};
    for (int s = 1; s <= kScaleCount; ++s)
        for (const KeySlot& k : scaleKey(s)) {
            ASSERT_GE(k.item, 1);
            ++seen[k.item];
        }
    for (int n = 1; n <= kItemCount; ++n) EXPECT_EQ(seen[n], 1) << n;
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
        EXPECT_EQ(n.deviation.compare(scale == kLieScale ? 50 : 0), 0) << scale;
        EXPECT_EQ(degreeWord(n.degree), scale == kLieScale
                                            ? QStringLiteral("Умеренная выраженность")
                                            : QStringLiteral("Слабая выраженность"));
    }
    for (int f = 1; f <= kFactorCount; ++f)
        EXPECT_EQ(ScoreWithNorms(s, 'f', f).score.compare(20), 0);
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
    const NormScore n = ScoreWithNorms(s, 's', 3);
    EXPECT_EQ(n.deviation.compare(100), 0);
    EXPECT_EQ(n.degree, 3);
}

// Deviations on the thresholds 20, 60 and 80 keep the lower degree; the binary value of
// (8 / 5 − 1) · 100 lies above 60 and would not.
TEST(TormicDegrees, ExactlyOnAThresholdIsTheLowerDegree) {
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
    EXPECT_EQ(ExpressionDegree({201, 10}), 1);
    EXPECT_EQ(ExpressionDegree({-801, 10}), 3);
}

TEST(TormicNorms, PartialScaleAndItsFactor) {
    // Five items of N1, each earning 2 points: raw 10 of 5 answered, the factor over the same 5.
    const EysScores s = CalcEysFactors(scaleAnswers(4, {2, 2, 2, 2, 2}));
    const NormScore scale = ScoreWithNorms(s, 's', 4);
    EXPECT_EQ(scale.score.compare(10), 0);
    EXPECT_EQ(scale.deviation.compare(100), 0);
    const NormScore factor = ScoreWithNorms(s, 'f', 2);
    EXPECT_EQ(factor.score.compare(40), 0);
    EXPECT_FALSE(ScoreWithNorms(s, 's', 5).valid);
    EXPECT_TRUE(ScoreWithNorms(s, 's', 5).text.isEmpty());
    EXPECT_FALSE(ScoreWithNorms(s, 'f', 1).valid);
}

TEST(TormicNorms, PercentileOfTheNormalApproximation) {
    EXPECT_EQ(NormalPercentile(7.26, 26.45, 26.45), 0.5);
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
    const NormScore n = ScoreWithNorms(half, 'f', 2);
    EXPECT_TRUE(n.text.startsWith(QStringLiteral(": 12 (")));
    EXPECT_TRUE(n.text.endsWith(QStringLiteral("; -37.50)")));
    // 7 points: 17.5 prints 18.
    const EysScores up = CalcEysFactors(scaleAnswers(4, {2, 2, 2, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(ScoreWithNorms(up, 'f', 2).text.startsWith(QStringLiteral(": 18 (")));
    // The lie scale over 16 answered items with 1 point: deviation 3.125 prints 3.13.
    const EysScores lie =
        CalcEysFactors(scaleAnswers(10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(ScoreWithNorms(lie, 's', 10).text.endsWith(QStringLiteral("; 3.13)")));
    // A scale's text in full: N1 at 10 points of 5 items against mean 13.63, SD 8.43.
    const EysScores partial = CalcEysFactors(scaleAnswers(4, {2, 2, 2, 2, 2}));
    const double d = 3.63 / (8.43 * std::sqrt(std::numbers::pi / 2));
    EXPECT_EQ(ScoreWithNorms(partial, 's', 4).text,
              QStringLiteral(": 10 (%1; 100.00)").arg(50 * std::exp(-(d + d * d)), 0, 'f', 2));
}

TEST(TormicPoles, NamesAtTheirBoundaries) {
    const EysScores neutral = CalcEysFactors(allWith(kCannot));  // factors 20, scales 20, dev 0
    EXPECT_FALSE(factorHigh(neutral, 1));
    EXPECT_FALSE(scaleHighByPoints(neutral, 1));
    EXPECT_FALSE(scaleHighByDeviation(neutral, 1));
    EXPECT_EQ(scaleDescriptionRow(neutral, 1), 2);
    EXPECT_EQ(factorDescriptionRow(neutral, 1), 2);
    EXPECT_EQ(scaleDescriptionRow(neutral, 10), 19);
    EXPECT_EQ(factorDescriptionRow(neutral, 4), 7);

    Answers a = allWith(kCannot);
    a[9] = kYes;  // item 10: E1 keyed "Да", one point above the neutral point
    const EysScores above = CalcEysFactors(a);
    EXPECT_TRUE(factorHigh(above, 1));
    EXPECT_TRUE(scaleHighByPoints(above, 1));
    EXPECT_TRUE(scaleHighByDeviation(above, 1));
    EXPECT_EQ(scaleDescriptionRow(above, 1), 1);
    EXPECT_EQ(factorDescriptionRow(above, 1), 1);

    const EysScores none = CalcEysFactors(blankAnswers());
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
    EXPECT_EQ(resp[0], 'c');
    EXPECT_EQ(blankResp(), QByteArray(100, 'p'));
    bool older = true;
    EXPECT_EQ(DecodeResp(resp, &older), a);
    EXPECT_FALSE(older);

    QByteArray stored(100, char(0x44));  // "D": both items unanswered, the older form
    DecodeResp(stored, &older);
    EXPECT_TRUE(older);
    stored[0] = char(0x13);
    const Answers fromOlder = DecodeResp(stored, &older);
    EXPECT_EQ(fromOlder, a);
    EXPECT_TRUE(older);
    stored[0] = 'E';  // code 69 and above: pair code
    DecodeResp(stored, &older);
    EXPECT_FALSE(older);
}
