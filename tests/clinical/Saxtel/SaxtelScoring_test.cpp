/*
 * Pins the scoring unit from the bottom up: slot and page arithmetic first, then the Resp coding,
 * the key table, the limits, and last the raw and corrected scores. The scoring tests build an
 * Answers array, mostly with choose, run ScoreAnswers and compare the result with hand-worked
 * numbers. Those numbers rest on real entries of the key, so a changed key entry can fail scoring
 * tests as well as the key tests. The tests share no mutable state and can run in any order.
 */
#include "SaxtelScoring.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "SaxtelTestSupport.h"

using namespace saxtel;

using saxtel::testing::Choice;
using saxtel::testing::choose;
using saxtel::testing::scores;

TEST(SaxtelTopics, StatementCountsAndSlots) {
    // Written out a second time instead of being read from the unit, so that a wrong count in the
    // unit cannot confirm itself. The 25 numbers add up to 352, which is what StatementsBefore(25)
    // must return.
    const int counts[kTopics] = {13, 13, 15, 14, 20, 14, 15, 13, 13, 14, 16, 18, 13,
                                 12, 14, 11, 14, 11, 13, 14, 15, 13, 16, 14, 14};
    for (int t = 1; t <= kTopics; ++t) EXPECT_EQ(TopicStatements(t), counts[t - 1]) << t;
    EXPECT_EQ(StatementsBefore(kTopics), kStatements);
    // Slots run by pass, then topic, then choice: pass * 75 + (topic - 1) * 3 + (slot - 1). Topic
    // 25, choice 3 gives 72 + 2 = 74 in the first pass and 149 in the second. Stored rows depend
    // on this order.
    EXPECT_EQ(SlotIndex(0, 1, 1), 0);
    EXPECT_EQ(SlotIndex(0, 25, 3), 74);
    EXPECT_EQ(SlotIndex(1, 1, 1), 75);
    EXPECT_EQ(SlotIndex(1, 25, 3), 149);
    // Pages 25 and 26 lie on either side of the pass change, where an off-by-one error would show:
    // 25 is still topic 25 of pass 0, 26 is topic 1 of pass 1.
    EXPECT_EQ(PageTopic(26), 1);
    EXPECT_EQ(PagePass(26), 1);
    EXPECT_EQ(PageTopic(25), 25);
    EXPECT_EQ(PagePass(25), 0);
}

TEST(SaxtelResp, CodingBothWays) {
    EXPECT_EQ(BlankResp(), QByteArray(150, 'a'));
    // The choices take in the first slot, the longest topic with its highest statement (20), and
    // the last statement of topic 25 in the second pass.
    const Answers a = choose({{1, 1, 1, 2}, {1, 5, 3, 20}, {2, 25, 2, 14}});
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 150);
    // Statement 2 is stored as character 97 + 2 = 99, which is "c"; 20 gives 117, "u", and 14
    // gives 111, "o".
    EXPECT_EQ(resp[0], 'c');
    EXPECT_EQ(resp[SlotIndex(0, 5, 3)], 'u');  // statement 20 of the 20 of topic 5
    EXPECT_EQ(resp[SlotIndex(1, 25, 2)], 'o');
    EXPECT_EQ(DecodeResp(resp), a);

    // Damaged or short rows: values beyond a topic's statements and missing characters read as
    // empty slots.
    QByteArray damaged = resp;
    // "u" stands for 20. It is a valid code in topic 5 but not here, so the upper bound has to be
    // taken from the topic of the slot and not from kMaxStatements.
    damaged[SlotIndex(0, 1, 2)] = 'u';  // topic 1 has 13 statements
    // "A" is 65, so subtracting 97 gives -32. Stored unchecked in a quint8 it would become 224,
    // hence the need for a lower bound too.
    damaged[SlotIndex(0, 2, 1)] = 'A';  // below "a"
    const Answers d = DecodeResp(damaged);
    EXPECT_EQ(d[SlotIndex(0, 1, 2)], 0);
    EXPECT_EQ(d[SlotIndex(0, 2, 1)], 0);
    // One bad character empties only its own slot; the good ones around it keep their values.
    EXPECT_EQ(d[SlotIndex(0, 5, 3)], 20);
    // Two characters fill the first two slots, both on page 1, so one page counts as answered. The
    // other 148 slots read as 0.
    const Answers shortRow = DecodeResp(QByteArray("cb"));
    EXPECT_EQ(shortRow[0], 2);
    EXPECT_EQ(shortRow[1], 1);
    EXPECT_EQ(AnsweredPages(shortRow), 1);
    EXPECT_EQ(AnsweredPages(DecodeResp(QByteArray())), 0);
}

TEST(SaxtelResp, AnsweredPagesCountPagesNotChoices) {
    EXPECT_EQ(AnsweredPages(choose({{1, 3, 1, 1}, {1, 3, 2, 2}, {1, 3, 3, 4}})), 1);
    // The same topic in both passes makes two pages, and neither choice here sits in the first
    // slot.
    EXPECT_EQ(AnsweredPages(choose({{1, 3, 2, 2}, {2, 3, 3, 4}})), 2);
    Answers all{};
    // Fills only the third slot of each page. A count that looked at the first slot alone would
    // give 0 instead of 50.
    for (int page = 1; page <= kPages; ++page)
        all[SlotIndex(PagePass(page), PageTopic(page), 3)] = 1;
    EXPECT_EQ(AnsweredPages(all), 50);
}

TEST(SaxtelKey, KeyBytes) {
    // Starts at a value no key byte can give, since two bits hold at most 3 points. For the zero
    // byte only the returned scale is checked, not what happens to points.
    int points = 99;
    EXPECT_EQ(DecodeKeyByte(0, &points), 0);
    // The byte is 23 + 96 + 128 = 247: scale 23, 3 points, sign bit set. Without the sign bit, 19
    // + 64 = 83 decodes to scale 19 with +2.
    EXPECT_EQ(DecodeKeyByte(quint8(23 | 3 << 5 | 0x80), &points), 23);
    EXPECT_EQ(points, -3);
    EXPECT_EQ(DecodeKeyByte(quint8(19 | 2 << 5), &points), 19);
    EXPECT_EQ(points, 2);

    // Pass 1, topic 24, statement 1 carries the only five entries of a statement.
    const auto& five = KeyBytes(0, 324 + 1);
    const int expected[5][2] = {{1, 1}, {8, 1}, {9, 1}, {10, 2}, {24, 1}};
    // Compared byte by byte, so here the stored order of the entries counts, unlike in
    // EveryEntryAsPrinted.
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

// Every entry of the printed key (pass 0 or 1, topic, statement, scale, signed points); every
// statement not listed has none. Entries of a statement are compared in any order.
TEST(SaxtelKey, EveryEntryAsPrinted) {
    // The pass is 0 or 1 here, as KeyBytes takes it, while Choice in the test support counts
    // passes from 1.
    struct Entry {
        int pass, topic, statement, scale, points;
    };
    // A statement with several entries has one row for each. When the key changes, this list must
    // change with it, as must the worked sums in ScaleLimits and the scoring cases that use the
    // statement.
    const Entry entries[] = {
        {0, 1, 1, 4, 1}, {0, 1, 2, 1, 1}, {0, 1, 2, 19, 2}, {0, 1, 3, 2, 1}, {0, 1, 4, 6, 1}, {0, 1, 5, 4, 2},
        {0, 1, 8, 2, 1}, {0, 1, 9, 10, 2}, {0, 1, 9, 14, 1}, {0, 2, 1, 1, 1}, {0, 2, 1, 10, 1}, {0, 2, 2, 6, 1},
        {0, 2, 6, 2, 1}, {0, 2, 6, 4, 1}, {0, 2, 7, 7, 1}, {0, 2, 8, 24, -1}, {0, 2, 10, 5, 1}, {0, 2, 10, 3, 1},
        {0, 2, 11, 15, 1}, {0, 3, 1, 1, 1}, {0, 3, 1, 10, 1}, {0, 3, 1, 19, 2}, {0, 3, 3, 11, 1}, {0, 3, 4, 4, 1},
        {0, 3, 4, 18, 1}, {0, 3, 6, 2, 1}, {0, 3, 7, 4, 1}, {0, 3, 10, 3, 1}, {0, 3, 10, 4, 1}, {0, 3, 11, 24, -1},
        {0, 4, 1, 8, 1}, {0, 4, 3, 15, 1}, {0, 4, 4, 2, 1}, {0, 4, 6, 20, 1}, {0, 4, 8, 4, 1}, {0, 4, 9, 10, 2},
        {0, 4, 11, 18, 1}, {0, 4, 12, 2, 1}, {0, 5, 1, 7, 1}, {0, 5, 2, 15, 1}, {0, 5, 3, 4, 1}, {0, 5, 5, 3, 2},
        {0, 5, 5, 6, 1}, {0, 5, 6, 5, 1}, {0, 5, 6, 15, 1}, {0, 5, 7, 19, 1}, {0, 5, 11, 10, 1}, {0, 5, 15, 19, 1},
        {0, 5, 17, 2, 1}, {0, 6, 1, 23, 2}, {0, 6, 3, 19, 1}, {0, 6, 3, 23, 1}, {0, 6, 4, 1, 2}, {0, 6, 4, 23, 2},
        {0, 6, 5, 23, -1}, {0, 6, 6, 23, -1}, {0, 6, 7, 5, 1}, {0, 6, 7, 23, -3}, {0, 6, 7, 24, -1}, {0, 6, 8, 23, 1},
        {0, 6, 9, 6, 1}, {0, 6, 10, 5, 1}, {0, 6, 10, 7, 1}, {0, 6, 10, 6, 1}, {0, 6, 10, 23, -3}, {0, 6, 12, 2, 1},
        {0, 6, 12, 18, 1}, {0, 6, 13, 4, 1}, {0, 6, 13, 24, 1}, {0, 7, 1, 10, 2}, {0, 7, 1, 14, 1}, {0, 7, 10, 19, 1},
        {0, 7, 13, 15, 3}, {0, 7, 14, 3, 1}, {0, 7, 14, 9, 1}, {0, 8, 4, 9, 2}, {0, 8, 5, 4, 1}, {0, 8, 5, 5, 1},
        {0, 8, 6, 11, 1}, {0, 8, 6, 20, 1}, {0, 8, 8, 24, -1}, {0, 9, 2, 2, 1}, {0, 9, 4, 9, 1}, {0, 9, 4, 19, 1},
        {0, 9, 6, 3, 1}, {0, 9, 6, 4, 1}, {0, 10, 1, 6, 1}, {0, 10, 3, 3, 2}, {0, 10, 3, 16, 1}, {0, 10, 3, 24, -1},
        {0, 10, 5, 17, 1}, {0, 10, 8, 17, 1}, {0, 10, 8, 20, 2}, {0, 10, 9, 6, 2}, {0, 10, 10, 19, 1}, {0, 10, 11, 17, 1},
        {0, 10, 12, 7, 1}, {0, 10, 12, 17, 1}, {0, 10, 13, 8, 1}, {0, 10, 13, 18, 1}, {0, 10, 13, 24, 1}, {0, 10, 14, 13, 1},
        {0, 10, 14, 17, 1}, {0, 11, 1, 14, 1}, {0, 11, 3, 1, 1}, {0, 11, 3, 2, 1}, {0, 11, 4, 11, 1}, {0, 11, 7, 5, 2},
        {0, 11, 14, 3, 1}, {0, 11, 15, 4, 1}, {0, 12, 5, 19, 2}, {0, 12, 7, 1, 1}, {0, 12, 9, 16, 1}, {0, 12, 9, 24, -1},
        {0, 12, 16, 18, 1}, {0, 13, 1, 8, 2}, {0, 13, 8, 2, 1}, {0, 13, 9, 1, 1}, {0, 13, 9, 2, 1}, {0, 13, 12, 5, 2},
        {0, 14, 1, 10, 1}, {0, 14, 2, 5, 1}, {0, 14, 2, 7, 2}, {0, 14, 3, 1, 1}, {0, 14, 3, 8, 1}, {0, 14, 3, 10, 1},
        {0, 14, 4, 3, 1}, {0, 14, 4, 4, 1}, {0, 14, 6, 18, 1}, {0, 14, 8, 7, 1}, {0, 14, 11, 3, 1}, {0, 14, 11, 24, -1},
        {0, 15, 3, 19, 1}, {0, 15, 5, 1, 2}, {0, 15, 7, 6, 1}, {0, 15, 8, 8, 1}, {0, 15, 10, 6, 1}, {0, 15, 11, 18, 1},
        {0, 16, 3, 24, -1}, {0, 16, 5, 7, 1}, {0, 16, 8, 18, 1}, {0, 16, 9, 3, 1}, {0, 16, 9, 8, 1}, {0, 16, 10, 6, 1},
        {0, 16, 10, 7, 2}, {0, 16, 10, 8, 1}, {0, 17, 1, 7, 1}, {0, 17, 1, 16, 1}, {0, 17, 3, 8, 1}, {0, 17, 5, 9, 1},
        {0, 17, 7, 8, 2}, {0, 17, 7, 18, 1}, {0, 17, 10, 6, 1}, {0, 17, 13, 11, 1}, {0, 17, 13, 24, -1}, {0, 18, 1, 1, 1},
        {0, 18, 2, 5, 1}, {0, 18, 3, 5, 1}, {0, 18, 3, 19, 1}, {0, 18, 6, 16, 1}, {0, 18, 7, 20, 1}, {0, 18, 9, 1, 1},
        {0, 19, 1, 2, 1}, {0, 19, 7, 6, 2}, {0, 19, 7, 24, -1}, {0, 19, 8, 3, 1}, {0, 19, 8, 5, 1}, {0, 20, 1, 7, 2},
        {0, 20, 1, 17, 1}, {0, 20, 5, 17, 1}, {0, 20, 7, 10, 1}, {0, 20, 7, 17, 1}, {0, 20, 7, 18, 1}, {0, 20, 8, 15, 1},
        {0, 20, 9, 4, 1}, {0, 20, 10, 17, 1}, {0, 20, 10, 24, 1}, {0, 20, 11, 2, 1}, {0, 20, 12, 17, 1}, {0, 20, 14, 13, 1},
        {0, 20, 14, 17, 1}, {0, 21, 1, 2, 1}, {0, 21, 1, 6, 1}, {0, 21, 1, 19, 1}, {0, 21, 2, 8, 2}, {0, 21, 3, 14, 1},
        {0, 21, 3, 17, 1}, {0, 21, 4, 17, 1}, {0, 21, 6, 2, 1}, {0, 21, 6, 3, 1}, {0, 21, 8, 17, 1}, {0, 21, 11, 9, 2},
        {0, 21, 11, 17, 1}, {0, 21, 11, 20, 2}, {0, 21, 13, 17, 1}, {0, 21, 13, 20, 3}, {0, 21, 14, 17, 1}, {0, 21, 14, 20, 2},
        {0, 21, 15, 13, 1}, {0, 21, 15, 17, 1}, {0, 22, 1, 17, 1}, {0, 22, 2, 1, 2}, {0, 22, 2, 17, 1}, {0, 22, 4, 18, 1},
        {0, 22, 4, 24, 1}, {0, 22, 5, 17, 1}, {0, 22, 7, 17, 1}, {0, 22, 10, 18, 1}, {0, 22, 11, 3, 1}, {0, 22, 11, 20, 1},
        {0, 22, 13, 13, 1}, {0, 22, 13, 17, 1}, {0, 23, 2, 1, 1}, {0, 23, 4, 14, 1}, {0, 23, 7, 1, 1}, {0, 23, 8, 5, 2},
        {0, 23, 10, 3, 1}, {0, 23, 13, 9, 1}, {0, 23, 14, 8, 2}, {0, 24, 1, 1, 1}, {0, 24, 1, 8, 1}, {0, 24, 1, 9, 1},
        {0, 24, 1, 10, 2}, {0, 24, 1, 24, 1}, {0, 24, 2, 8, 1}, {0, 24, 3, 2, 1}, {0, 24, 4, 20, 1}, {0, 24, 6, 18, 1},
        {0, 24, 13, 2, 1}, {0, 25, 1, 19, 1}, {0, 25, 2, 15, 2}, {0, 25, 3, 4, 1}, {0, 25, 8, 8, 1}, {0, 25, 8, 9, 1},
        {0, 25, 11, 18, 1}, {0, 25, 12, 7, 1}, {0, 25, 12, 9, 1}, {0, 25, 13, 5, 1}, {1, 1, 2, 18, 1}, {1, 1, 10, 5, 1},
        {1, 2, 2, 1, 1}, {1, 2, 10, 14, 1}, {1, 2, 12, 18, 1}, {1, 3, 2, 8, 1}, {1, 3, 4, 16, 1}, {1, 3, 5, 2, 1},
        {1, 3, 8, 24, -1}, {1, 3, 14, 4, 1}, {1, 4, 1, 3, 1}, {1, 4, 2, 11, 1}, {1, 4, 7, 3, 1}, {1, 4, 7, 19, 1},
        {1, 5, 3, 2, 1}, {1, 5, 3, 8, 1}, {1, 5, 3, 19, 1}, {1, 5, 11, 24, -1}, {1, 5, 16, 9, 1}, {1, 6, 1, 2, 1},
        {1, 6, 4, 5, 1}, {1, 6, 4, 23, -1}, {1, 6, 5, 23, 2}, {1, 6, 6, 23, 1}, {1, 6, 6, 24, 1}, {1, 6, 7, 2, 1},
        {1, 6, 7, 3, 1}, {1, 6, 7, 23, 2}, {1, 6, 8, 20, 1}, {1, 6, 9, 24, 1}, {1, 6, 10, 23, 1}, {1, 6, 11, 9, 1},
        {1, 6, 13, 3, 1}, {1, 6, 14, 13, 1}, {1, 6, 14, 8, 1}, {1, 7, 1, 19, 1}, {1, 7, 2, 2, 1}, {1, 7, 2, 24, 1},
        {1, 7, 5, 10, 2}, {1, 7, 7, 11, 1}, {1, 7, 7, 16, 1}, {1, 7, 8, 9, 2}, {1, 7, 11, 3, 1}, {1, 7, 11, 5, 1},
        {1, 7, 13, 1, 1}, {1, 7, 13, 3, 1}, {1, 8, 1, 4, 1}, {1, 8, 1, 16, 1}, {1, 8, 4, 11, 1}, {1, 9, 1, 19, 1},
        {1, 9, 2, 8, 1}, {1, 9, 2, 9, 1}, {1, 9, 2, 14, 1}, {1, 9, 6, 9, 1}, {1, 10, 5, 11, 1}, {1, 10, 11, 1, 1},
        {1, 10, 11, 3, 1}, {1, 10, 11, 6, 1}, {1, 10, 11, 8, 1}, {1, 11, 3, 18, 1}, {1, 11, 6, 9, 1}, {1, 11, 12, 14, 1},
        {1, 12, 2, 8, 1}, {1, 12, 2, 20, 1}, {1, 12, 7, 5, 1}, {1, 12, 10, 5, 1}, {1, 12, 13, 6, 1}, {1, 13, 1, 1, 1},
        {1, 13, 2, 8, 2}, {1, 13, 8, 6, 2}, {1, 13, 9, 5, 1}, {1, 14, 1, 7, 2}, {1, 14, 3, 5, 1}, {1, 14, 3, 6, 1},
        {1, 14, 3, 7, 3}, {1, 14, 5, 8, 1}, {1, 14, 5, 9, 1}, {1, 14, 5, 16, 1}, {1, 15, 10, 6, 1}, {1, 16, 6, 8, 1},
        {1, 16, 7, 9, 1}, {1, 16, 7, 14, 1}, {1, 17, 1, 6, 2}, {1, 17, 1, 8, 1}, {1, 17, 2, 8, 2}, {1, 17, 3, 16, 1},
        {1, 17, 8, 3, 1}, {1, 17, 10, 2, 1}, {1, 18, 1, 5, 2}, {1, 18, 5, 8, 2}, {1, 18, 10, 3, 1}, {1, 18, 10, 10, 1},
        {1, 19, 4, 9, 1}, {1, 19, 9, 9, 1}, {1, 20, 1, 11, 1}, {1, 20, 5, 3, 1}, {1, 20, 9, 24, 1}, {1, 20, 10, 6, 2},
        {1, 20, 11, 18, 1}, {1, 20, 12, 9, 1}, {1, 20, 14, 4, 1}, {1, 20, 14, 13, 1}, {1, 21, 9, 9, 1}, {1, 21, 12, 9, 1},
        {1, 22, 1, 11, 1}, {1, 22, 2, 5, 1}, {1, 22, 4, 1, 1}, {1, 22, 5, 3, 1}, {1, 22, 7, 2, 1}, {1, 22, 7, 24, -1},
        {1, 22, 8, 18, 3}, {1, 22, 8, 24, 1}, {1, 22, 9, 9, 1}, {1, 23, 4, 2, 1}, {1, 23, 7, 5, 1}, {1, 23, 11, 9, 2},
        {1, 23, 12, 3, 1}, {1, 23, 14, 3, 1}, {1, 24, 2, 8, 2}, {1, 24, 2, 10, 1}, {1, 24, 6, 24, 1}, {1, 24, 9, 9, 1},
        {1, 24, 11, 7, 2}, {1, 24, 11, 18, 2}, {1, 24, 13, 18, 1}, {1, 25, 1, 1, 1}, {1, 25, 6, 6, 2}, {1, 25, 8, 4, 1},
        {1, 25, 10, 19, 1}, {1, 25, 13, 19, 1},
    };
    const int counts[kTopics] = {13, 13, 15, 14, 20, 14, 15, 13, 13, 14, 16, 18, 13,
                                 12, 14, 11, 14, 11, 13, 14, 15, 13, 16, 14, 14};
    // first[t - 1] is the number of statements before topic t, so topic 2, statement 1 becomes 13
    // + 1 = 14. It is summed from the local counts so that this test does not lean on
    // StatementsBefore.
    int first[kTopics + 1] = {0};
    for (int t = 1; t <= kTopics; ++t) first[t] = first[t - 1] + counts[t - 1];
    using Entries = std::multiset<std::pair<int, int>>;  // scale, signed points
    // Keyed by pass and questionnaire-wide statement number. The multiset ignores order but keeps
    // duplicates, so an entry stored twice would still be noticed.
    std::map<std::pair<int, int>, Entries> printed;
    for (const Entry& e : entries)
        printed[{e.pass, first[e.topic - 1] + e.statement}].insert({e.scale, e.points});
    // Walks all 704 pairs of pass and statement rather than the printed list; otherwise a surplus
    // entry on an unlisted statement would go unseen.
    for (int pass = 0; pass < kPasses; ++pass)
        for (int n = 1; n <= kStatements; ++n) {
            Entries stored;
            for (quint8 b : KeyBytes(pass, n)) {
                int points = 0;
                // DecodeKeyByte sets points inside the condition, before insert reads it. Scale 0
                // marks an unused byte and is skipped.
                if (const int scale = DecodeKeyByte(b, &points)) stored.insert({scale, points});
            }
            // A statement without printed entries is not in the map; it is then compared with an
            // empty set, so its key bytes must all decode to scale 0.
            const auto it = printed.find({pass, n});
            EXPECT_EQ(stored, it == printed.end() ? Entries{} : it->second)
                << "pass " << pass << " statement " << n;
        }
}

// Limits worked from the key: the sum per topic and pass of the three largest entries.
TEST(SaxtelKey, ScaleLimits) {
    // Only three statements can be chosen on a page, so a fourth entry of a topic adds nothing. In
    // pass 1, topic 6 has +2, +2, +1, +1 for scale 23 and contributes 5, not 6.
    const ScaleLimits& l = KeyLimits();
    EXPECT_EQ(l.max[15], 10);  // 1+1+(1+1)+3+1+2, pass 1 only
    EXPECT_EQ(l.max[11], 10);  // four topics of pass 1, six of pass 2
    EXPECT_EQ(l.max[12], 10);
    EXPECT_EQ(l.min[11], 0);
    EXPECT_EQ(l.max[23], 10);  // topic 6: 2+2+1 in each pass
    EXPECT_EQ(l.min[23], 8);   // topic 6: 3+3+1 in pass 1, 1 in pass 2
    // An error needs a matching pair of slots in the two passes, and there are 75 such pairs.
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
    // Raw and full are listed apart, so a failure tells whether the key sums or the correction
    // rules went wrong. The initializer lists only refer to arrays that live as long as cases, so
    // a Case must not outlive this scope.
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
    // The arrays are compared whole: a scale missing from a list must be 0, which also catches a
    // correction added to the wrong scale. The low-score rules test the raw values: in "alcohol
    // below" П ends at 3, but its raw 1 still gives Н +1.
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
    // None of these statements has an entry for scale 8, so its corrected score comes from the
    // errors alone: three errors, but only +2.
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
    // The limit never falls below 1: for 1 and 0 the half sum is 0.5, which rounds to 0, yet 1 is
    // expected. With a choice in only one pass the product, and so the value, is 0.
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
        // Takes the first k1 and k2 choices of the lists, so a case can ask for at most 4 and 3.
        // Topic 11 is in both lists but with different statements, so no error arises.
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
    // 2300 / 40 = 57.5 goes up to 58 and 2500 / 40 = 62.5 down to 62, both to the even side. The
    // negative cases matter because C++ integer division cuts towards zero: -7 / 2 yields -3, but
    // -3.5 must become -4.
    struct {
        qint64 num, den, expected;
    } cases[] = {
        {2300, 40, 58}, {2500, 40, 62}, {5, 2, 2},     {7, 2, 4},   {-5, 2, -2},
        {-7, 2, -4},    {23, 10, 2},    {-23, 10, -2}, {27, 10, 3}, {0, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEvenDiv(c.num, c.den), c.expected) << c.num << "/" << c.den;
}
