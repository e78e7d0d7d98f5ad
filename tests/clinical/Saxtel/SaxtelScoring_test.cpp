#include "SaxtelScoring.h"

#include <gtest/gtest.h>

#include "SaxtelTestSupport.h"

using namespace saxtel;

using saxtel::testing::Choice;
using saxtel::testing::choose;
using saxtel::testing::scores;

TEST(SaxtelTopics, StatementCountsAndSlots) {
    const int counts[kTopics] = {13, 13, 15, 14, 20, 14, 15, 13, 13, 14, 16, 18, 13,
                                 12, 14, 11, 14, 11, 13, 14, 15, 13, 16, 14, 14};
    for (int t = 1; t <= kTopics; ++t) EXPECT_EQ(TopicStatements(t), counts[t - 1]) << t;
    EXPECT_EQ(StatementsBefore(kTopics), kStatements);
    EXPECT_EQ(SlotIndex(0, 1, 1), 0);
    EXPECT_EQ(SlotIndex(0, 25, 3), 74);
    EXPECT_EQ(SlotIndex(1, 1, 1), 75);
    EXPECT_EQ(SlotIndex(1, 25, 3), 149);
    EXPECT_EQ(PageTopic(26), 1);
    EXPECT_EQ(PagePass(26), 1);
    EXPECT_EQ(PageTopic(25), 25);
    EXPECT_EQ(PagePass(25), 0);
}

TEST(SaxtelResp, CodingBothWays) {
    EXPECT_EQ(BlankResp(), QByteArray(150, 'a'));
    const Answers a = choose({{1, 1, 1, 2}, {1, 5, 3, 20}, {2, 25, 2, 14}});
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 150);
    EXPECT_EQ(resp[0], 'c');
    EXPECT_EQ(resp[SlotIndex(0, 5, 3)], 'u');  // statement 20 of the 20 of topic 5
    EXPECT_EQ(resp[SlotIndex(1, 25, 2)], 'o');
    EXPECT_EQ(DecodeResp(resp), a);

    // Damaged or short rows: values beyond a topic's statements and missing characters read as
    // empty slots.
    QByteArray damaged = resp;
    damaged[SlotIndex(0, 1, 2)] = 'u';  // topic 1 has 13 statements
    damaged[SlotIndex(0, 2, 1)] = 'A';  // below "a"
    const Answers d = DecodeResp(damaged);
    EXPECT_EQ(d[SlotIndex(0, 1, 2)], 0);
    EXPECT_EQ(d[SlotIndex(0, 2, 1)], 0);
    EXPECT_EQ(d[SlotIndex(0, 5, 3)], 20);
    const Answers shortRow = DecodeResp(QByteArray("cb"));
    EXPECT_EQ(shortRow[0], 2);
    EXPECT_EQ(shortRow[1], 1);
    EXPECT_EQ(AnsweredPages(shortRow), 1);
    EXPECT_EQ(AnsweredPages(DecodeResp(QByteArray())), 0);
}

TEST(SaxtelResp, AnsweredPagesCountPagesNotChoices) {
    EXPECT_EQ(AnsweredPages(choose({{1, 3, 1, 1}, {1, 3, 2, 2}, {1, 3, 3, 4}})), 1);
    EXPECT_EQ(AnsweredPages(choose({{1, 3, 2, 2}, {2, 3, 3, 4}})), 2);
    Answers all{};
    for (int page = 1; page <= kPages; ++page)
        all[SlotIndex(PagePass(page), PageTopic(page), 3)] = 1;
    EXPECT_EQ(AnsweredPages(all), 50);
}

TEST(SaxtelKey, KeyBytes) {
    int points = 99;
    EXPECT_EQ(DecodeKeyByte(0, &points), 0);
    EXPECT_EQ(DecodeKeyByte(quint8(23 | 3 << 5 | 0x80), &points), 23);
    EXPECT_EQ(points, -3);
    EXPECT_EQ(DecodeKeyByte(quint8(19 | 2 << 5), &points), 19);
    EXPECT_EQ(points, 2);

    // Pass 1, topic 24, statement 1 carries the only five entries of a statement.
    const auto& five = KeyBytes(0, 324 + 1);
    const int expected[5][2] = {{1, 1}, {8, 1}, {9, 1}, {10, 2}, {24, 1}};
    for (int k = 0; k < kKeyBytes; ++k) {
        EXPECT_EQ(DecodeKeyByte(five[k], &points), expected[k][0]) << k;
        EXPECT_EQ(points, expected[k][1]) << k;
    }
    // Pass 2, topic 6, statement 4: 5+1 23-1.
    const auto& neg = KeyBytes(1, 75 + 4);
    EXPECT_EQ(DecodeKeyByte(neg[1], &points), 23);
    EXPECT_EQ(points, -1);
    EXPECT_EQ(neg[2], 0);
    // An unkeyed statement (pass 1, topic 1, statement 6).
    for (quint8 b : KeyBytes(0, 6)) EXPECT_EQ(b, 0);
}

// Limits worked from the key: the sum per topic and pass of the three largest entries.
TEST(SaxtelKey, ScaleLimits) {
    const ScaleLimits& l = KeyLimits();
    EXPECT_EQ(l.max[15], 10);  // 1+1+(1+1)+3+1+2, pass 1 only
    EXPECT_EQ(l.max[11], 10);  // four topics of pass 1, six of pass 2
    EXPECT_EQ(l.max[12], 10);
    EXPECT_EQ(l.min[11], 0);
    EXPECT_EQ(l.max[23], 10);  // topic 6: 2+2+1 in each pass
    EXPECT_EQ(l.min[23], 8);   // topic 6: 3+3+1 in pass 1, 1 in pass 2
    EXPECT_EQ(l.max[22], 75);
    // Scale 20, pass 1: topic 4 1, topic 8 1, topic 10 2, topic 18 1, topic 21 3+2+2,
    // topic 22 1, topic 24 1; pass 2: topics 6, 12 one each.
    EXPECT_EQ(l.max[20], 16);
}

TEST(SaxtelScoring, OneChoiceAndTheCorrections) {
    // Pass 1, topic 1, statement 2: 1+1 19+2.
    const Scores s = ScoreAnswers(choose({{1, 1, 1, 2}}), QStringLiteral("м"));
    EXPECT_EQ(s.answered, 1);
    EXPECT_EQ(s.raw, scores({{1, 1}, {19, 2}}));
    // R1 < 2: С, П +1; R6 < 2: Н +1; R10 < 2: П +1; R11 = 0: Ш +2, И +1.
    EXPECT_EQ(s.full, scores({{1, 1}, {5, 1}, {6, 2}, {7, 2}, {9, 1}, {10, 1}, {19, 2}}));
}

TEST(SaxtelScoring, CorrectionRules) {
    struct Case {
        const char* name;
        std::initializer_list<Choice> choices;
        const char* sex;
        std::initializer_list<std::pair<int, int>> raw, full;
    };
    // Every case also gets the base corrections of an almost empty testing where they apply.
    const Case cases[] = {
        // Pass 1 topic 4 st 6: 20+1. Ф > М adds to С, Ш, И for boys only.
        {"femininity, boy",
         {{1, 4, 1, 6}},
         "м",
         {{20, 1}},
         {{5, 2}, {6, 2}, {7, 3}, {9, 2}, {10, 1}, {20, 1}}},
        {"femininity, girl",
         {{1, 4, 1, 6}},
         "ж",
         {{20, 1}},
         {{5, 1}, {6, 2}, {7, 2}, {9, 1}, {10, 1}, {20, 1}}},
        {"femininity, no sex",
         {{1, 4, 1, 6}},
         "",
         {{20, 1}},
         {{5, 1}, {6, 2}, {7, 2}, {9, 1}, {10, 1}, {20, 1}}},
        // Pass 1 topic 3 st 3: 11+1 (К = 1: Ш +1 instead of +2 and И +0); К is copied to Ко.
        {"conformity 1",
         {{1, 3, 1, 3}},
         "ж",
         {{11, 1}, {12, 1}},
         {{5, 1}, {6, 2}, {7, 1}, {10, 1}, {11, 1}, {12, 1}}},
        // Pass 1 topic 2 st 11: 15+1. Т > Д: П +2, Ц +1.
        {"frankness",
         {{1, 2, 1, 11}},
         "ж",
         {{15, 1}},
         {{2, 1}, {5, 1}, {6, 4}, {7, 2}, {9, 1}, {10, 1}, {15, 1}}},
        // Pass 1 topic 6 st 7 and st 10: 5+1 23-3 24-1 and 5+1 7+1 6+1 23-3; st 5: 23-1.
        // v = -7 <= -6: С +1; R6 = 1 < 2 still: Н +1.
        {"alcohol below",
         {{1, 6, 1, 7}, {1, 6, 2, 10}, {1, 6, 3, 5}},
         "ж",
         {{5, 2}, {6, 1}, {7, 1}, {23, -7}, {24, -1}},
         {{5, 4}, {6, 3}, {7, 3}, {9, 1}, {10, 1}, {23, -7}, {24, -1}}},
        // Pass 1 topic 6 st 1, 4: 23+2, 1+2 23+2; pass 2 topic 6 st 5, 7: 23+2, 2+1 3+1 23+2.
        // v = 8 >= 6: И +1; R1 = 2 is not below 2; R2 = 1.
        {"alcohol above",
         {{1, 6, 1, 1}, {1, 6, 2, 4}, {2, 6, 1, 5}, {2, 6, 2, 7}},
         "ж",
         {{1, 2}, {2, 1}, {3, 1}, {23, 8}},
         {{1, 2}, {2, 1}, {3, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 1}, {23, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scores s = ScoreAnswers(choose(c.choices), QString::fromUtf8(c.sex));
        EXPECT_EQ(s.raw, scores(c.raw));
        EXPECT_EQ(s.full, scores(c.full));
    }
}

// Errors: the same statement in the same slot of a topic in both passes; the correction to Э
// stops at 2 while the scale keeps the count.
TEST(SaxtelScoring, Errors) {
    // Pass 1 topic 1 st 6 and pass 2 topic 1 st 6: no entries in either pass.
    const Scores one = ScoreAnswers(choose({{1, 1, 1, 6}, {2, 1, 1, 6}}), QString());
    EXPECT_EQ(one.raw[22], 1);
    EXPECT_EQ(one.full[22], 1);
    EXPECT_EQ(one.full[8], 1);
    // The same statement in another slot is no error.
    const Scores moved = ScoreAnswers(choose({{1, 1, 1, 6}, {2, 1, 2, 6}}), QString());
    EXPECT_EQ(moved.raw[22], 0);
    EXPECT_EQ(moved.full[8], 0);
    const Scores three = ScoreAnswers(
        choose(
            {{1, 1, 1, 6}, {2, 1, 1, 6}, {1, 2, 1, 3}, {2, 2, 1, 3}, {1, 8, 1, 1}, {2, 8, 1, 1}}),
        QString());
    EXPECT_EQ(three.raw[22], 3);
    EXPECT_EQ(three.full[8], 2);
}

// Ambivalence: choices keyed to scale 14 in pass 1 (k1) and pass 2 (k2) give sqrt(k1·k2), its
// limit half their sum; both rounded with halves to even.
TEST(SaxtelScoring, Ambivalence) {
    // Keyed to 14: pass 1 topic 1 st 9, topic 7 st 1, topic 11 st 1, topic 23 st 4;
    // pass 2 topic 2 st 10, topic 11 st 12, topic 16 st 7.
    const Choice p1[] = {{1, 1, 1, 9}, {1, 7, 1, 1}, {1, 11, 1, 1}, {1, 23, 1, 4}};
    const Choice p2[] = {{2, 2, 1, 10}, {2, 11, 1, 12}, {2, 16, 1, 7}};
    struct Case {
        int k1, k2, value, max;
    } cases[] = {
        {1, 0, 0, 1}, {0, 2, 0, 1}, {2, 2, 2, 2}, {1, 2, 1, 2},  // T = 3: 1.5 -> 2
        {1, 1, 1, 1},                                            // T = 2
        {3, 1, 2, 2},                                            // sqrt 3 = 1.73
        {4, 3, 3, 4},                                            // sqrt 12 = 3.46, 3.5 -> 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.k1 << "," << c.k2);
        Answers a{};
        for (int i = 0; i < c.k1; ++i) a[SlotIndex(0, p1[i].topic, 1)] = quint8(p1[i].statement);
        for (int i = 0; i < c.k2; ++i) a[SlotIndex(1, p2[i].topic, 1)] = quint8(p2[i].statement);
        const Scores s = ScoreAnswers(a, QString());
        EXPECT_EQ(s.raw[14], c.k1 + c.k2);
        EXPECT_EQ(s.raw[21], c.value);
        EXPECT_EQ(s.full[21], c.value);
        EXPECT_EQ(s.ambivalenceMax, c.max);
    }
}

TEST(SaxtelScoring, RoundHalfEvenDivDecidesHalvesOnTheExactQuotient) {
    struct {
        qint64 num, den, expected;
    } cases[] = {
        {2300, 40, 58}, {2500, 40, 62}, {5, 2, 2},     {7, 2, 4},   {-5, 2, -2},
        {-7, 2, -4},    {23, 10, 2},    {-23, 10, -2}, {27, 10, 3}, {0, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEvenDiv(c.num, c.den), c.expected) << c.num << "/" << c.den;
}
