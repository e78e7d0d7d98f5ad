/*
 * Checks the state of one testing without any window or table: a form is chosen, its answers and
 * item times are set by hand, and the scores, the stored row and the values read back are compared
 * with worked numbers. Most cases go through a RowImage, which one Testing fills and a second may
 * read, so that coding and decoding are tested together. Conditions are checked as bits of a
 * packed word, and piece geometry and label texts as plain values. The two fixtures differ in who
 * scores: the series form leaves it to complete(), while the two-set form calls scoreSet() for a
 * set before its row is filled.
 */
#include "UnitC0mmRav.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace matrices;

namespace {

// Scale slots are signed 16-bit little-endian words, so slot i starts at byte 2 * i: slot 12 is
// bytes 24 and 25. The array must reach that far, as nothing here checks its length.
int word(const QByteArray& b, int i) { return qFromLittleEndian<qint16>(b.constData() + 2 * i); }

// A key of digits cycling 1..6 (the first 24 items) and 1..8 after that.
QByteArray keyFor(const Variant& v) {
    QByteArray k;
    // The scoring tests lean on this cycle: items 1, 7, 13 and 19 have key '1', item 2 has '2',
    // and item 60 has '4', because 59 % 8 is 3.
    for (int i = 1; i <= v.itemCount; ++i) k += char('1' + (i - 1) % (i <= 24 ? 6 : 8));
    return k;
}

}  // namespace

TEST(MatricesVariants, TestNumbersChooseTheirForm) {
    struct Case {
        int noTest;
        int variantNo;  // 0: refused
    };
    // The numbers are not in the order of the variants: 12 is the first form and 11 the second.
    // Besides 0 and 31, the refused ones include neighbours of valid numbers, such as 10, so a
    // range check in place of a lookup would fail here.
    for (const Case c : {Case{12, 1}, {11, 2}, {13, 3}, {23, 4}, {25, 5}, {10, 0}, {1, 0},
                         {27, 0}, {0, 0}, {31, 0}}) {
        const Variant* v = quilmarVariantForTest(c.noTest);
        if (c.variantNo == 0) {
            EXPECT_EQ(v, nullptr) << c.noTest;
        } else {
            // ASSERT leaves the test at once, so neither the lines below nor the dereference for
            // number 23 after the loop can meet a null pointer.
            ASSERT_NE(v, nullptr) << c.noTest;
            EXPECT_EQ(v->variantNo, c.variantNo);
            EXPECT_EQ(v->noTest, c.noTest);
        }
    }
    const Variant& par = *quilmarVariantForTest(23);
    EXPECT_EQ(par.resultTable(), "RavColPRslt");
    EXPECT_EQ(par.figTable(), "RavColPFig");
    EXPECT_EQ(par.normTable, "RavCpmNorms");
    EXPECT_EQ(par.seriesCount(), 3);
    EXPECT_EQ(par.title, "Цветные Прогрессивные Матрицы (Параллельная Форма)");
    EXPECT_EQ(quildenVariant().resultTable(), "ravAPMRslt");
    EXPECT_EQ(quildenVariant().itemCount, 48);
}

TEST(MatricesConditions, DefaultsPackToTheDefaultWord) {
    TestConditions c;
    // A fresh TestConditions and kDefaultOptns state the same defaults twice, so a change to one
    // of them must be made in the other. For example, flickerMs 200 is frequency 5, the 5 in bits
    // 20 to 23 of 0x005831F4.
    EXPECT_EQ(packOptns(c, false), kDefaultOptns);
    EXPECT_EQ(packOptns(c, true), kDefaultOptns);
    EXPECT_EQ(QString::number(kDefaultOptns, 16).toUpper(), "5831F4");
}

TEST(MatricesConditions, FieldsSurvivePackingAndUnpacking) {
    // Flicker frequencies 0..10 come back as the same period.
    const int periods[] = {0, 1000, 500, 333, 250, 200, 166, 142, 125, 111, 100};
    // Each period is 1000 / f in whole milliseconds, with 0 standing for no flicker. Frequency 6
    // gives 166, and 1000 / 166 is 6 again, so the cut-off fraction does not change the stored
    // frequency.
    for (int f = 0; f <= 10; ++f) {
        TestConditions c;
        c.flickerMs = periods[f];
        const quint32 w = packOptns(c, false);
        EXPECT_EQ(int((w >> 20) & 0xF), f);
        TestConditions back;
        unpackOptns(w, back, false);
        EXPECT_EQ(back.flickerMs, periods[f]) << f;
    }
    // An odd step count loses its last step: 3 steps store speed code 0 and come back as 2.
    TestConditions c;
    // The other values are chosen to differ from the defaults, since a field that was never
    // unpacked would otherwise still compare equal in the fresh object.
    c.animSteps = 3;
    c.animItems = 9;
    c.exposureMs = 7000;
    c.sound = false;
    c.showInstr = false;
    c.instrTimeCounts = true;
    TestConditions back;
    unpackOptns(packOptns(c, false), back, false);
    EXPECT_EQ(back.animSteps, 2);
    EXPECT_EQ(back.animItems, 9);
    EXPECT_EQ(back.exposureMs, 7000);
    EXPECT_FALSE(back.sound);
    EXPECT_FALSE(back.showInstr);
    EXPECT_TRUE(back.instrTimeCounts);
}

TEST(MatricesConditions, SecondTimerAndSetOnlyInTheTwoSetForm) {
    TestConditions c;
    c.timerVisible = {false, true};
    c.curSet = 2;
    // The same conditions are packed for both kinds of form. The one-set form must drop the second
    // timer and the set, or its word would no longer equal the default.
    EXPECT_EQ(packOptns(c, false), kDefaultOptns);  // bit 1 and byte 3 always 0
    const quint32 w = packOptns(c, true);
    // Byte 3 holds the set number less one, so set 2 adds 0x01000000, and the second timer adds
    // bit 1. Set 1 leaves the byte at 0, as in the default word.
    EXPECT_EQ(w, kDefaultOptns | 0x2u | 0x01000000u);
    TestConditions back;
    unpackOptns(w, back, true);
    EXPECT_TRUE(back.timerVisible[1]);
    EXPECT_FALSE(back.timerVisible[0]);
    EXPECT_EQ(back.curSet, 2);
}

TEST(MatricesConditions, TimeLimitChoices) {
    // Only 0, 30 and 40 have an index of their own. Another number, even a negative one, falls to
    // index 3, the custom limit.
    for (auto [minutes, index] : {std::pair{0, 0}, {30, 1}, {40, 2}, {45, 3}, {-5, 3}}) {
        EXPECT_EQ(timeLimitIndex(minutes), index) << minutes;
    }
    EXPECT_EQ(timeLimitMinutes(0, 17), 0);
    EXPECT_EQ(timeLimitMinutes(1, 17), 30);
    EXPECT_EQ(timeLimitMinutes(2, 17), 40);
    // Index 3 is the only one that uses the second argument; the three before it ignore the 17.
    EXPECT_EQ(timeLimitMinutes(3, 17), 17);
}

TEST(MatricesConditions, NoRowMeansDefaults) {
    Testing t(quilmarVariant(1));
    // The state is spoilt first, so that the checks below prove a reset and not just the values a
    // new object starts with.
    t.optns = 0;
    t.cond.tmLmt[0] = 30;
    t.answeredCount = 5;
    t.loadConditions(nullptr);
    EXPECT_EQ(t.optns, kDefaultOptns);
    EXPECT_EQ(t.cond.tmLmt[0], 0);
    EXPECT_EQ(t.answeredCount, 0);
    EXPECT_EQ(t.cond.animSteps, 18);
}

// Fixture for the 60-item form with five series. answer() writes the digit at item - 1 but the
// seconds at item, because word 0 of the times is unused. It touches no count or score, so a test
// must call scoreSeries() or complete() before it looks at them.
class QuilmarScoring : public ::testing::Test {
protected:
    Testing t{quilmarVariant(1)};
    void SetUp() override { t.setAnswerKey(keyFor(t.variant())); }
    void answer(int item, char digit, int seconds) {
        t.itemAnswers[item - 1] = digit;
        t.itemSeconds[item] = qint16(seconds);
    }
};

TEST_F(QuilmarScoring, WrongAnswerCountsTimeButNoPoint) {
    answer(1, '1', 10);  // right
    answer(2, '5', 20);  // wrong (key '2')
    answer(13, '1', 7);  // right, series B
    answer(14, '0', 4);  // unanswered: time counts, never a point
    t.scoreSeries();
    EXPECT_EQ(t.seriesScore[1], 1);
    // Series A takes the time of the right and the wrong item, 10 + 20. Series B likewise takes 7
    // + 4, though its second item was never answered.
    EXPECT_EQ(t.seriesTime[1], 30);
    EXPECT_EQ(t.seriesScore[2], 1);
    EXPECT_EQ(t.seriesTime[2], 11);
    EXPECT_EQ(t.seriesScore[0], 2);
    EXPECT_EQ(t.seriesTime[0], 41);
}

TEST_F(QuilmarScoring, TimeLimitCapsTotalAndCompletes) {
    t.cond.tmLmt[0] = 30;
    // Only items 1, 7, 13 and 19 have key '1', yet summ below is 19: it counts answered items, not
    // right ones. The 1900 s pass the limit of 30 * 60 = 1800 s, which completes the testing and
    // caps the stored total.
    for (int k = 1; k <= 19; ++k) answer(k, '1', 100);  // 1900 s, 41 items unanswered
    RowImage row;
    EXPECT_TRUE(t.complete(row));
    EXPECT_EQ(row.time, 1800);
    EXPECT_EQ(row.summ, 19);
    // Series seconds in the scale slots are not capped: 1200 + 700.
    EXPECT_EQ(word(row.scales, 7), 1200);
    EXPECT_EQ(word(row.scales, 8), 700);
    EXPECT_EQ(word(row.scales, 12), 1800);
    EXPECT_EQ(row.tmLmt, 30);
}

TEST_F(QuilmarScoring, CompletionNeedsAllItemsWithoutLimit) {
    for (int k = 1; k <= 59; ++k) answer(k, t.answerKey().at(k - 1), 1);
    RowImage row;
    EXPECT_FALSE(t.complete(row));
    // The key of item 60 is '4', so this answer is wrong. It still completes the testing, and rslt
    // stays at the 59 right ones.
    answer(60, '3', 1);
    EXPECT_TRUE(t.complete(row));
    EXPECT_EQ(row.rslt, 59);
    EXPECT_EQ(QByteArray(row.resp).count('0'), 0);
}

TEST_F(QuilmarScoring, ScaleSlotsOfFiveSeries) {
    // Expected times follow from this: the first series has 12 * 2 = 24 s, the next three 12 s
    // each, and the last 11 + 5 = 16 s, since the overwritten item 60 keeps its seconds without an
    // answer.
    for (int k = 1; k <= 60; ++k) answer(k, t.answerKey().at(k - 1), k <= 12 ? 2 : 1);
    answer(60, '0', 5);
    RowImage row;
    t.complete(row);
    // With five series, slot 0 stays 0, slots 1 to 5 hold the scores, 6 their total, 7 to 11 the
    // times and 12 the total time. Later slots must be zero.
    EXPECT_EQ(word(row.scales, 0), 0);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(word(row.scales, s), 12);
    EXPECT_EQ(word(row.scales, 5), 11);
    EXPECT_EQ(word(row.scales, 6), 59);
    EXPECT_EQ(word(row.scales, 7), 24);
    EXPECT_EQ(word(row.scales, 11), 16);
    EXPECT_EQ(word(row.scales, 12), 24 + 12 * 3 + 16);
    for (int w = 13; w < kScalesWords; ++w) EXPECT_EQ(word(row.scales, w), 0) << w;
}

TEST(MatricesScoring, ColouredFormFillsEightScaleWords) {
    Testing t(quilmarVariant(2));
    t.setAnswerKey(keyFor(t.variant()));
    for (int k = 1; k <= 36; ++k) {
        t.itemAnswers[k - 1] = t.answerKey().at(k - 1);
        t.itemSeconds[k] = 3;
    }
    RowImage row;
    EXPECT_TRUE(t.complete(row));
    EXPECT_EQ(row.resp.size(), 36);
    // The slots close up when there are fewer series: with three, the total score moves to slot 4
    // and the total time to slot 8, here 36 * 3 = 108 s. A reader of the row therefore needs the
    // form to find a slot.
    EXPECT_EQ(word(row.scales, 4), 36);
    EXPECT_EQ(word(row.scales, 8), 108);
    for (int w = 9; w < kScalesWords; ++w) EXPECT_EQ(word(row.scales, w), 0) << w;
}

TEST_F(QuilmarScoring, LimitThatRanOutCompletesDespiteShortItemTimes) {
    // Ten minutes ran out while the subject lingered on unanswered items: the answered items
    // hold only 100 s, yet the testing is over and cannot go on with fresh time.
    t.cond.tmLmt[0] = 10;
    answer(1, '1', 60);
    answer(2, '2', 40);
    t.markTimeUsedUp();
    RowImage row;
    EXPECT_TRUE(t.complete(row));
    EXPECT_EQ(row.time, 600);

    Testing again(quilmarVariant(1));
    again.setAnswerKey(t.answerKey());
    // The second object knows only the row and the key, and the key is set separately because a
    // row does not carry it. The 600 s must come from the stored total, as the item times add up
    // to 100.
    again.readRow(row);
    again.scoreSeries();
    EXPECT_EQ(again.totalSeconds(), 600);  // the start check sees the limit used up
    EXPECT_EQ(again.seriesScore[0], 2);
}

TEST_F(QuilmarScoring, LongUntimedTotalIsKeptAsTheLargestValue) {
    // Each item stays below kMaxItemSeconds, but the sum of 36000 does not fit a signed 16-bit
    // field and would wrap to -29536. The stored time stops at 32767 instead.
    for (int k = 1; k <= 3; ++k) answer(k, '1', 12000);
    RowImage row;
    t.complete(row);
    EXPECT_EQ(row.time, 32767);
}

TEST_F(QuilmarScoring, RowRoundTrip) {
    t.cond.tmLmt[0] = 40;
    t.cond.sound = false;
    // The sound switch travels in the optns word, so the changed condition is packed before the
    // row is filled. The time limit has a row field of its own.
    t.packOptns();
    answer(1, '1', 9);
    answer(30, '4', 11);
    RowImage row;
    t.complete(row);

    Testing back(quilmarVariant(1));
    back.readRow(row);
    EXPECT_EQ(back.itemAnswers, t.itemAnswers);
    EXPECT_EQ(back.itemSeconds, t.itemSeconds);
    EXPECT_EQ(back.answeredCount, 2);
    EXPECT_EQ(back.cond.tmLmt[0], 40);
    EXPECT_EQ(back.cond.tmLmtIndex[0], 2);
    EXPECT_FALSE(back.cond.sound);
    // Reading a row also restores the times, here 9 + 11, without a separate call to
    // scoreSeries().
    EXPECT_EQ(back.seriesTime[0], 20);
}

TEST(MatricesScoring, ShortOrDamagedRespReadsAsUnanswered) {
    Testing t(quilmarVariant(1));
    RowImage row;
    // The row is shorter than the form and has two characters that are no answers. The digits keep
    // their places, and the blank, the 'x' and the absent 56 items all become '0'.
    row.resp = "12 x";
    t.readRow(row);
    EXPECT_EQ(t.itemAnswers, QByteArray("12") + QByteArray(58, '0'));
    EXPECT_EQ(t.answeredCount, 2);
    row.resp.clear();
    t.readRow(row);
    EXPECT_EQ(t.itemAnswers, QByteArray(60, '0'));
    EXPECT_EQ(t.answeredCount, 0);
}

TEST(MatricesScoring, NewRowKeepsConditionsAndClearsOnRequest) {
    Testing t(quilmarVariant(1));
    t.cond.tmLmt[0] = 30;
    t.optns = 0x123;
    t.itemAnswers[0] = '3';
    t.itemSeconds[1] = 5;
    // Without clear, the new row is blank while the answers in memory stay. The odd word 0x123
    // shows that optns is copied as it stands and not packed again from cond.
    RowImage kept = t.newRow(false);
    EXPECT_EQ(t.itemAnswers.at(0), '3');
    EXPECT_EQ(kept.resp, QByteArray(60, '0'));
    EXPECT_EQ(kept.optns, 0x123u);
    EXPECT_EQ(kept.tmLmt, 30);
    // 122 bytes are the 61 words of item times and 66 bytes the 33 scale words, two bytes each.
    EXPECT_EQ(kept.tmRspn, QByteArray(122, '\0'));
    EXPECT_EQ(kept.scales, QByteArray(66, '\0'));
    t.newRow(true);
    EXPECT_EQ(t.itemAnswers, QByteArray(60, '0'));
    EXPECT_EQ(t.itemSeconds[1], 0);
}

// Fixture for the advanced form. answerSet() answers the first count items of a set rightly,
// copying the key: for set 2 it starts at item 13, as the offset is 12. The count must not pass
// the size of the set, 12 or 36, or it runs on into other items.
class QuildenScoring : public ::testing::Test {
protected:
    Testing t{quildenVariant()};
    void SetUp() override {
        QByteArray key;
        for (int k = 1; k <= 48; ++k) key += char('1' + k % 8);
        t.setAnswerKey(key);
    }
    void answerSet(int set, int count, int seconds) {
        for (int i = 0; i < count; ++i) {
            const int k = setOffset(set) + 1 + i;
            t.itemAnswers[k - 1] = t.answerKey().at(k - 1);
            t.itemSeconds[k] = qint16(seconds);
        }
    }
};

TEST_F(QuildenScoring, PackedCountsScoresAndTimes) {
    answerSet(1, 10, 5);
    answerSet(2, 36, 2);
    t.curSet = 1;
    t.scoreSet(1);
    t.curSet = 2;
    t.scoreSet(2);
    RowImage row;
    EXPECT_FALSE(t.complete(row));  // set I neither answered through nor out of time
    EXPECT_EQ(row.summ, 2596);
    EXPECT_EQ(row.rslt, 10 * 256 + 36);
    EXPECT_EQ(row.time, (50 << 16) + 72);
    EXPECT_EQ(word(row.scales, 3), 46);
    EXPECT_EQ(word(row.scales, 6), 122);

    t.cond.tmLmt[0] = 1;  // set I's limit of one minute was reached with 50 s + the clock
    t.clockSeconds[1] = 60;
    t.scoreSet(1);
    EXPECT_TRUE(t.complete(row));
    EXPECT_EQ(row.tmLmt, (1 << 16) + 0);

    Testing back(quildenVariant());
    // The set is chosen before the row is read, because answeredCount is that of the set in hand:
    // 36 for set II.
    back.curSet = 2;
    back.readRow(row);
    EXPECT_EQ(back.setAnswered[1], 10);
    EXPECT_EQ(back.setAnswered[2], 36);
    EXPECT_EQ(back.answeredCount, 36);
    EXPECT_EQ(back.setTime[1], 60);
    EXPECT_EQ(back.setScore[3], 46);
    EXPECT_EQ(back.cond.tmLmt[0], 1);
}

TEST_F(QuildenScoring, ConditionsAreWrittenOnlyAfterSetTwo) {
    t.curSet = 1;
    RowImage row;
    t.fillAnswers(row);
    EXPECT_FALSE(row.optnsDue);
    t.curSet = 2;
    t.fillAnswers(row);
    EXPECT_TRUE(row.optnsDue);
}

TEST_F(QuildenScoring, SetCapAppliesBeforeTheSum) {
    t.cond.tmLmt = {0, 2};
    answerSet(2, 5, 30);  // 150 s against a two-minute limit
    answerSet(1, 2, 40);
    t.scoreSet(1);
    t.scoreSet(2);
    EXPECT_EQ(t.setTime[2], 120);
    // 2 * 40 + 120 = 200. Adding the uncapped 150 s would give 230.
    EXPECT_EQ(t.setTime[3], 200);
    EXPECT_TRUE(t.setComplete(2));
    EXPECT_FALSE(t.setComplete(1));
}

TEST(MatricesPieces, NumberingAndGaps) {
    // In the five-series form the change from six to eight pieces comes at item 25. The
    // three-series forms stay at six, and the advanced form has eight from its first item.
    const PieceLayout six = pieceLayout(quilmarVariant(1), 1);
    const PieceLayout eight = pieceLayout(quilmarVariant(1), 25);
    EXPECT_EQ(six.pieces(), 6);
    EXPECT_EQ(eight.pieces(), 8);
    EXPECT_EQ(pieceLayout(quilmarVariant(1), 24).pieces(), 6);
    EXPECT_EQ(pieceLayout(quilmarVariant(2), 36).pieces(), 6);
    EXPECT_EQ(pieceLayout(quilmarVariant(4), 30).pieces(), 6);
    EXPECT_EQ(pieceLayout(quildenVariant(), 1).pieces(), 8);

    struct Hit {
        const PieceLayout* l;
        int x, y;  // relative to the answer area
        int piece;
    };
    // Six pieces start at x 0, 141 and 282, eight at steps of 121, and the second row is 106
    // lower. The points sit on the edges: with a width of 115, x 114 still hits piece 1 and x 115
    // is in the gap.
    const Hit hits[] = {
        {&six, 0, 0, 1},      {&six, 114, 74, 1},   {&six, 115, 10, 0},  {&six, 140, 10, 0},
        {&six, 141, 10, 2},   {&six, 256, 10, 0},   {&six, 281, 10, 0},  {&six, 282, 0, 3},
        {&six, 10, 75, 0},    {&six, 10, 105, 0},   {&six, 10, 106, 4},  {&six, 396, 180, 6},
        {&six, -1, 10, 0},    {&six, 397, 10, 0},   {&eight, 115, 0, 0}, {&eight, 120, 0, 0},
        {&eight, 121, 0, 2},  {&eight, 236, 0, 0},  {&eight, 241, 0, 0}, {&eight, 357, 0, 0},
        {&eight, 362, 0, 0},  {&eight, 363, 0, 4},  {&eight, 363, 106, 8}, {&eight, 0, 106, 5},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(h.l->pieceAt(h.l->origin + QPoint(h.x, h.y)), h.piece) << h.x << "," << h.y;
}

TEST(MatricesPieces, MarkCircles) {
    const PieceLayout six = pieceLayout(quilmarVariant(1), 1);
    EXPECT_EQ(six.markTopLeft(1), QPoint(79, 278));
    // Piece 6 is the third column of the lower row: 79 + 282 = 361 and 278 + 106 = 384.
    EXPECT_EQ(six.markTopLeft(6), QPoint(361, 384));
    const PieceLayout eight = pieceLayout(quilmarVariant(1), 60);
    EXPECT_EQ(eight.markTopLeft(4), QPoint(410, 278));  // top row has no shift
    // The lower row of eight has its own x shifts: piece 8 lies under piece 4 but at 408 instead
    // of 410. The shifts also differ by form, as piece 6 is at 171 here and at 168 in the advanced
    // form.
    EXPECT_EQ(eight.markTopLeft(5), QPoint(46, 384));
    EXPECT_EQ(eight.markTopLeft(6), QPoint(171, 384));
    EXPECT_EQ(eight.markTopLeft(7), QPoint(290, 384));
    EXPECT_EQ(eight.markTopLeft(8), QPoint(408, 384));
    EXPECT_EQ(eight.hole, QPoint(288, 148));
    const PieceLayout adv = pieceLayout(quildenVariant(), 13);
    EXPECT_EQ(adv.markTopLeft(6), QPoint(168, 384));
    EXPECT_EQ(adv.hole, QPoint(294, 154));
}

TEST(MatricesLabels, ItemLabelsAndClock) {
    EXPECT_EQ(itemLabel(quilmarVariant(1), 1), "A1");
    EXPECT_EQ(itemLabel(quilmarVariant(1), 60), "E12");
    EXPECT_EQ(itemLabel(quilmarVariant(2), 24), "Ab12");
    EXPECT_EQ(itemLabel(quilmarVariant(2), 25), "B1");
    EXPECT_EQ(itemLabel(quildenVariant(), 12), "12");
    // Numbering starts again in set II, so item 13 is shown as 1 and item 48 as 36. A label alone
    // does not tell the set.
    EXPECT_EQ(itemLabel(quildenVariant(), 13), "1");
    EXPECT_EQ(itemLabel(quildenVariant(), 48), "36");

    // 25 and 35 ticks are both halves, 2.5 and 3.5, and go to the even 2 and 4; likewise 5 goes
    // down to 0 and 15 up to 2.
    for (auto [ticks, s] : {std::pair{25, 2}, {35, 4}, {24, 2}, {26, 3}, {15, 2}, {4, 0}, {5, 0}})
        EXPECT_EQ(roundTicks(ticks), s) << ticks;

    // 131 months are 10 * 12 + 11 and 134 are 11 * 12 + 2. A zero part is still written out.
    EXPECT_EQ(AgeText(131), "10 лет 11 мес");
    EXPECT_EQ(AgeText(134), "11 год 2 мес");
    EXPECT_EQ(AgeText(24 * 12), "24 года 0 мес");
    EXPECT_EQ(AgeText(5), "0 лет 5 мес");

    EXPECT_EQ(clockText(3725, false), " 01:02:05 ");
    EXPECT_EQ(clockText(0, false), " 00:00:00 ");
    EXPECT_EQ(clockText(-5, true), " 00:00:00 ");
}
