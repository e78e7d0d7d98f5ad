#include "HestorScoring.h"

#include <gtest/gtest.h>

using namespace hestor;

namespace {

// An item byte with the grade codes of skill, attitude and wish (0 = not rated).
quint8 rated(int skill, int attitude, int wish) {
    return withGrade(withGrade(withGrade(kUnrated, 1, skill), 2, attitude), 3, wish);
}

Answers every(quint8 b) {
    Answers a;
    a.fill(b);
    return a;
}

}  // namespace

TEST(HestorCoding, RatingsTakeTheirTwoBitsAndBitSeven) {
    EXPECT_EQ(rated(1, 2, 3), 0x80 | 1 | 2 << 2 | 3 << 4);
    EXPECT_EQ(withGrade(rated(1, 2, 3), 2, 0), 0x80 | 1 | 3 << 4);
    EXPECT_EQ(gradeCode(rated(3, 1, 2), 1), 3);
    EXPECT_EQ(gradeCode(rated(3, 1, 2), 3), 2);
    EXPECT_TRUE(IsItemAnswered(rated(3, 3, 3)));
    EXPECT_FALSE(IsItemAnswered(rated(1, 1, 0)));
    EXPECT_FALSE(IsItemAnswered(kUnrated));
}

// Every item rated alike: the sphere scores, rating sums and counts of each sphere.
TEST(HestorSpheres, UniformRatings) {
    struct Case {
        const char* name;
        quint8 item;
        int sphere;
        std::array<int, kRatingCount> sums;
        int counts;
        int answered;
    };
    const Case cases[] = {
        {"all best grades", rated(1, 1, 1), 60, {20, 20, 20}, 30, 50},
        {"all middle grades", rated(2, 2, 2), 30, {10, 10, 10}, 30, 50},
        {"cannot do it, liked it, wants it", rated(3, 1, 1), 0, {0, 20, 20}, 30, 50},
        {"skill not rated", rated(0, 1, 1), 0, {0, 20, 20}, 20, 0},
        {"skill only, fairly well", rated(2, 0, 0), 10, {10, 0, 0}, 10, 0},
        {"nothing rated", kUnrated, 0, {0, 0, 0}, 0, 0},
        {"bit 7 missing", quint8(rated(1, 1, 1) & 0x7F), 0, {0, 0, 0}, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HestorScores s = CalcHestorSpheres(every(c.item));
        for (int k = 0; k < kSphereCount; ++k) {
            EXPECT_EQ(s.sphere[k], c.sphere);
            EXPECT_EQ(s.ratingSums[k], c.sums);
            EXPECT_EQ(s.ratingCounts[k], c.counts);
        }
        EXPECT_EQ(s.answeredCount, c.answered);
    }
}

// The skill gate decides per item: an item counts for its sphere only when the subject can do
// the activity at least fairly well, and then with all its rated points.
TEST(HestorSpheres, SkillGateAndSphereOfAnItem) {
    Answers a = blankAnswers();
    a[7 - 1] = rated(2, 3, 1);   // sphere 2: 1 + 0 + 2
    a[12 - 1] = rated(3, 1, 1);  // sphere 2, cannot do it: sums only
    a[50 - 1] = rated(1, 0, 2);  // sphere 5: 2 + 1, attitude not rated
    const HestorScores s = CalcHestorSpheres(a);
    EXPECT_EQ(s.sphere, (std::array<int, 5>{0, 3, 0, 0, 3}));
    EXPECT_EQ(s.ratingSums[1], (std::array<int, 3>{1, 2, 4}));
    EXPECT_EQ(s.ratingCounts[1], 6);
    EXPECT_EQ(s.ratingSums[4], (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(s.ratingCounts[4], 2);
    EXPECT_EQ(s.answeredCount, 2);
    EXPECT_EQ(sphereOf(7), 2);
    EXPECT_EQ(sphereOf(50), 5);
    EXPECT_EQ(SphereItems(3), (std::array<int, 10>{3, 8, 13, 18, 23, 28, 33, 38, 43, 48}));
}

// Sphere scores worked by hand from the printed sphere items: every rating at its top grade on
// the items whose number has bit b set, skill "плохо" elsewhere (the item then adds nothing).
// An item in the wrong sphere changes a sphere score in at least one pattern.
TEST(HestorSpheres, BitPatternsPinTheItemsOfEverySphere) {
    const struct {
        int bit;
        std::array<int, 5> sphere;
    } cases[] = {
        {0, {30, 30, 30, 30, 30}}, {1, {30, 36, 30, 24, 30}}, {2, {30, 30, 24, 30, 30}},
        {3, {30, 24, 24, 30, 36}}, {4, {24, 18, 24, 24, 24}}, {5, {18, 24, 24, 24, 24}},
    };
    for (const auto& c : cases) {
        Answers a = blankAnswers();
        for (int item = 1; item <= 50; ++item)
            a[item - 1] = (item >> c.bit) & 1 ? rated(1, 1, 1) : rated(3, 1, 1);
        EXPECT_EQ(CalcHestorSpheres(a).sphere, c.sphere) << "bit " << c.bit;
    }
}

TEST(HestorSpheres, AgreementOfTheRatingSums) {
    struct Case {
        int a, b, c, agreement;
    };
    const Case cases[] = {
        {20, 20, 20, 100}, {0, 0, 0, 100}, {20, 0, 10, 0}, {0, 20, 20, 0},
        {10, 12, 14, 80},  {7, 8, 8, 95},  {13, 0, 5, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ' ' << c.b << ' ' << c.c);
        EXPECT_EQ(ratingAgreement(c.a, c.b, c.c), c.agreement);
    }
}

TEST(HestorResp, RoundTripAndDamagedRows) {
    Answers a = blankAnswers();
    for (int i = 0; i < kItemCount; ++i) a[i] = rated(i % 4, (i / 4) % 4, (i / 16) % 4);
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), kItemCount);
    EXPECT_EQ(DecodeResp(resp), a);
    EXPECT_EQ(DecodeResp(resp + "\xBF\xBF"), a);  // cut to 50

    struct Case {
        const char* name;
        QByteArray resp;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short", resp.left(20)},
        {"bytes without bit 7", QByteArray(kItemCount, '\x3F')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answers d = DecodeResp(c.resp);
        for (int i = 0; i < kItemCount; ++i)
            EXPECT_EQ(d[i], i < c.resp.size() && (quint8(c.resp[i]) & 0x80) ? a[i] : kUnrated)
                << "item " << i + 1;
    }
}
