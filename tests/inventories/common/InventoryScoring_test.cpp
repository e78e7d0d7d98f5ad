/*
 * Checks the inventories' exact scoring arithmetic, the packed forms of stored answers and the
 * correlation of profiles. Tables of cases pair inputs with literal results, and the answer
 * codings are also decoded, encoded and decoded again. Each test builds its own data, so the order
 * of the tests does not matter.
 */
#include "InventoryScoring.h"

#include <gtest/gtest.h>

#include "framework/core/RespCoding.h"
#include "framework/core/ResultRows.h"
#include "framework/core/StdProfiles.h"
#include <algorithm>
#include <iterator>

using namespace UnitC0mm0n;

// Boundaries of |z| belong to the higher class, on either side of the mean; sd as in thousandths.
TEST(InventoryScoring, DeviationClassBoundariesAreExact) {
    // With sd 2236 the 1.5 boundary is 3354: 2 * 3353 = 6706 is below 3 * 2236 = 6708 and gives
    // class 1, while 3354 reaches 6708 and gives class 2.
    const struct {
        long long n, sd;
        int cls;
    } cases[] = {
        {2235, 2236, 0}, {2236, 2236, 1},    {-2236, 2236, 1}, {3353, 2236, 1}, {3354, 2236, 2},
        {4471, 2236, 2}, {4472, 2236, 3},    {6707, 2236, 3},  {6708, 2236, 4}, {8943, 2236, 4},
        {8944, 2236, 5}, {-100000, 2236, 5}, {0, 2236, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviationClass(c.n, c.sd), c.cls) << c.n;
}

TEST(InventoryScoring, DivisionRoundsHalvesToEven) {
    // For -5 / 2 the quotient -2 with remainder -1 becomes -3 with remainder 1; that is an exact
    // half and -3 is odd, so the result is -2.
    const struct {
        long long num, den, q;
    } cases[] = {{5, 2, 2},   {7, 2, 4},   {-5, 2, -2},   {-7, 2, -4}, {25, 10, 2},
                 {35, 10, 4}, {26, 10, 3}, {-26, 10, -3}, {0, 7, 0}};
    for (const auto& c : cases) EXPECT_EQ(DivRoundEven(c.num, c.den), c.q) << c.num << "/" << c.den;
}

TEST(InventoryScoring, KeyPointsAndSexCode) {
    EXPECT_EQ(TrueFalseKeyPoint(0, kAnswerTrue), 1);
    EXPECT_EQ(TrueFalseKeyPoint(0, kAnswerFalse), 0);
    EXPECT_EQ(TrueFalseKeyPoint(1, kAnswerFalse), 1);
    // Neither 3 nor 0 equals kAnswerTrue, so without the test for an answered item key 1 would
    // score both as "false".
    EXPECT_EQ(TrueFalseKeyPoint(1, kAnswerNone), 0);
    EXPECT_EQ(TrueFalseKeyPoint(1, 0), 0);
    EXPECT_EQ(DeviationLevelName(-3), QStringLiteral("значительное отклонение"));
    EXPECT_EQ(DeviationLevelName(6), QString());
}

TEST(RespCoding, NibbleCodeKeepsTheFirstItemHigh) {
    const quint8 answers[4] = {1, 4, 10, 9};
    // The count is in bytes, two answers each: 1 and 4 pack into 0x14, 10 and 9 into 0xa9.
    const QByteArray resp = EncodeNibbleResp(answers, 2);
    EXPECT_EQ(resp, QByteArray::fromHex("14a9"));
    quint8 back[6] = {};
    DecodeNibbleResp(resp, 3, char(0xA9), back);  // a short Resp is completed with the blank
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), 6),
              QByteArray::fromHex("01040a090a09"));
}

// A damaged Resp reads the same before and after the next save: a code outside the pair code's
// range is unanswered, and the answers beside it keep their own codes.
TEST(RespCoding, DamagedPairCodeReadsAsUnansweredAndSurvivesASave) {
    constexpr int kPairs = 4;
    struct Case {
        const char* name;
        QByteArray resp;
        QByteArray codes;  // 2 × kPairs answer codes as read
    };
    // In the pair form the letters a to i number the pairs of codes 1..3: "b" is 1, 2 and "e" is
    // 2, 2. The older form holds one code in each half byte, so 0x17 reads as 1 and, with 7 out of
    // range, 3.
    const Case cases[] = {
        {"pair form intact", QByteArray("aeii"), QByteArray::fromHex("0101020203030303")},
        {"pair form, a character past \"i\"", QByteArray("ajzi"), QByteArray::fromHex("0101030303030303")},
        {"pair form, a character below \"a\"", QByteArray("a^bi"), QByteArray::fromHex("0101030301020303")},
        {"older form, halves past 3", QByteArray::fromHex("07177133"), QByteArray::fromHex("0003010303010303")},
        {"older form, code 0 kept", QByteArray::fromHex("12030000"), QByteArray::fromHex("0102000300000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint8 read[2 * kPairs] = {};
        DecodePairResp(c.resp, kPairs, read, nullptr);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(read), 2 * kPairs), c.codes);
        quint8 again[2 * kPairs] = {};
        DecodePairResp(EncodePairResp(read, kPairs), kPairs, again, nullptr);
        for (int i = 0; i < 2 * kPairs; ++i) {
            // Code 0 from the older form is expected back as 3, as a save keeps only the answers 1
            // and 2 apart from unanswered.
            const bool answered = read[i] == 1 || read[i] == 2;
            EXPECT_EQ(again[i], answered ? read[i] : quint8(3)) << "item " << i + 1;
        }
    }
    // 189 bytes of 0x07: nothing answered, before and after a save.
    quint8 read[378] = {}, again[378] = {};
    DecodePairResp(QByteArray(189, '\x07'), 189, read, nullptr);
    DecodePairResp(EncodePairResp(read, 189), 189, again, nullptr);
    EXPECT_EQ(std::count_if(std::begin(again), std::end(again), [](quint8 c) { return c == 1 || c == 2; }), 0);
}

TEST(StdProfiles, CorrelationOfProfiles) {
    // All four profiles have mean 1. The deviations 0, 1, -1, 0 and 0, -1, 1, 0 mirror each other,
    // hence -1; flat has no spread, and the expected result is then 0 rather than a division by
    // zero.
    const QVector<double> a{1, 2, 0, 1}, b{1, 2, 0, 1}, flat{1, 1, 1, 1}, opposite{1, 0, 2, 1};
    EXPECT_DOUBLE_EQ(ProfileCorrelation(a, b), 1.0);
    EXPECT_DOUBLE_EQ(ProfileCorrelation(a, opposite), -1.0);
    EXPECT_EQ(ProfileCorrelation(flat, a), 0.0);
    EXPECT_EQ(ProfileCorrelation(a, flat), 0.0);
    EXPECT_EQ(UnitC0mm0n::ProfileCorrelation({}, {}), 0.0);
}
