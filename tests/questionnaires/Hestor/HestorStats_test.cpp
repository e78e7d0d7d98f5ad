#include "HestorStats.h"

#include "HestorTestAnswers.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace hestor;

using namespace hestor::testing_answers;

// Two results of 20 and 40 with the current result 20: X = 30, SD = √200, P = 50, half the
// sample at each score; a row with no fully answered item stays out.
TEST(SphereSample, MeanDeviationShareAndHistogram) {
    const Answers twenty = everyItemRated(1, 3, 3), forty = everyItemRated(1, 1, 3);
    SphereSample sample(CalcHestorSpheres(twenty));
    sample.add(twenty);
    sample.add(forty);
    sample.add(everyItemRated(1, 0, 1));  // attitude never rated: not answered
    ASSERT_EQ(sample.count(), 2);
    EXPECT_DOUBLE_EQ(sample.mean(3), 30);
    EXPECT_NEAR(sample.sd(3), std::sqrt(200.0), 1e-9);
    EXPECT_DOUBLE_EQ(sample.percentNotAbove(3), 50);
    EXPECT_DOUBLE_EQ(sample.percentWithScore(3, 40), 50);
    EXPECT_DOUBLE_EQ(sample.percentWithScore(3, 30), 0);
    EXPECT_EQ(sample.title(2), QStringLiteral("Техника (X=30,0 SD=14,1 P=50,0)"));
}

// A sample of one: X its score, SD 0, P 100; an empty sample has no figures.
TEST(SphereSample, OneResultAndNone) {
    const Answers forty = everyItemRated(1, 1, 3);
    SphereSample one(CalcHestorSpheres(forty));
    one.add(forty);
    EXPECT_EQ(one.title(5), QStringLiteral("Человек (X=40,0 SD=0,0 P=100,0)"));
    SphereSample none(CalcHestorSpheres(forty));
    EXPECT_EQ(none.count(), 0);
    EXPECT_DOUBLE_EQ(none.percentWithScore(1, 40), 0);
}
