#include "SaxtelPages.h"

#include <gtest/gtest.h>

#include "SaxtelTestSupport.h"

using namespace saxtel;
using saxtel::testing::choose;

// Topic 1 has 13 statements; page 1 is topic 1 of pass 1, page 26 topic 1 of pass 2.
TEST(SaxtelPages, TickingRules) {
    Answers a{};
    EXPECT_EQ(TickStatement(a, 1, 4, true), TickOutcome::Changed);
    EXPECT_EQ(TickStatement(a, 1, 7, true), TickOutcome::Changed);
    EXPECT_EQ(TickStatement(a, 1, 2, true), TickOutcome::Changed);
    EXPECT_EQ(PageChoices(a, 1), (QVector<int>{4, 7, 2}));
    // A fourth choice is refused and changes nothing.
    EXPECT_EQ(TickStatement(a, 1, 9, true), TickOutcome::Refused);
    EXPECT_EQ(PageChoices(a, 1), (QVector<int>{4, 7, 2}));
    // Clearing frees its slot, which the next choice takes.
    TickStatement(a, 1, 7, false);
    EXPECT_EQ(a[1], 0);
    TickStatement(a, 1, 9, true);
    EXPECT_EQ(PageChoices(a, 1), (QVector<int>{4, 9, 2}));
    // The last statement stands alone; another choice afterwards replaces it.
    TickStatement(a, 1, 13, true);
    EXPECT_EQ(PageChoices(a, 1), (QVector<int>{13}));
    EXPECT_EQ(a[0], 13);
    TickStatement(a, 1, 5, true);
    EXPECT_EQ(PageChoices(a, 1), (QVector<int>{5}));
    EXPECT_EQ(a[1], 5);  // the slot that was free before the last statement left
    // The other pass of the same topic is another page.
    TickStatement(a, 26, 5, true);
    EXPECT_EQ(a[SlotIndex(1, 1, 1)], 5);
    EXPECT_EQ(PageChoices(a, 1), (QVector<int>{5}));
    // Topic 5's twentieth statement is its last.
    TickStatement(a, 5, 3, true);
    TickStatement(a, 5, 20, true);
    EXPECT_EQ(PageChoices(a, 5), (QVector<int>{20}));
}

TEST(SaxtelPages, StartPage) {
    EXPECT_EQ(StartPage(Answers{}, true), 1);
    // Pass 1 has a gap at topic 3: the testing resumes there, before pass 2.
    Answers a = choose({{1, 1, 1, 1}, {1, 2, 1, 1}, {1, 4, 1, 1}, {2, 1, 1, 1}});
    EXPECT_EQ(StartPage(a, true), 3);
    EXPECT_EQ(StartPage(a, false), 1);
    for (int t = 1; t <= kTopics; ++t) a[SlotIndex(0, t, 2)] = 2;
    EXPECT_EQ(StartPage(a, true), 27);
    for (int t = 1; t <= kTopics; ++t) a[SlotIndex(1, t, 2)] = 2;
    EXPECT_EQ(StartPage(a, true), 1);
}

TEST(SaxtelPages, ColumnSplit) {
    // Equal heights: half and one more in the first column.
    EXPECT_EQ(FirstColumnLength(QVector<int>(13, 20)), 7);
    EXPECT_EQ(FirstColumnLength(QVector<int>(20, 20)), 11);
    EXPECT_EQ(FirstColumnLength(QVector<int>(2, 20)), 2);
    // A tall first statement keeps the first column short (never below two).
    EXPECT_EQ(FirstColumnLength({200, 20, 20, 20, 20}), 2);
    // The statement after the last one that fits in half always joins the first column.
    EXPECT_EQ(FirstColumnLength({20, 20, 20, 20, 200}), 5);
    EXPECT_EQ(FirstColumnLength({20, 20, 20, 100, 20}), 4);
}
