/*
 * Drives ItemNavigator through clicks, clears and key moves, then checks the current item, the
 * focused option and the answer words. The navigator edits the Answers array handed to it, so
 * results are read straight from that array. Its second constructor argument decides whether
 * answers may change. A test calls start() or show() to settle the current item before it clicks
 * or moves.
 */
#include "DunvaleItems.h"

#include <gtest/gtest.h>

using namespace dunvale;

namespace {

// Gives items 1 to last option 1, which makes last + 1 the first unanswered item. The value must
// not exceed kItemCount, since setAnswerBits indexes the array without a check.
Answers answeredUpTo(int last) {
    Answers a = freshAnswers();
    for (int n = 1; n <= last; ++n) setAnswerBits(a, n, optionBit(1));
    return a;
}

}  // namespace

TEST(DunvaleItems, AFirstClickMarksASecondMovesOn) {
    Answers a = freshAnswers();
    ItemNavigator nav(a, true);
    nav.start();
    EXPECT_EQ(nav.item(), 1);
    EXPECT_EQ(nav.focus(), 1);
    nav.select(2);
    EXPECT_EQ(nav.item(), 1);
    EXPECT_EQ(nav.focus(), 2);
    // The option count sits in bits 8-11 (2 << 8 = 512) and must survive the click; option 2 adds
    // bit value 2, option 1 adds 4.
    EXPECT_EQ(a[0], 512u | 2u);
    EXPECT_EQ(nav.answered(), 1);
    nav.select(1);  // moving the mark keeps the count
    EXPECT_EQ(a[0], 512u | 4u);
    EXPECT_EQ(nav.answered(), 1);
    nav.select(1);
    EXPECT_EQ(nav.item(), 2);
    EXPECT_EQ(nav.focus(), 1);
    nav.select(3);  // a two-option item has no third option
    EXPECT_EQ(a[1], 512u);
}

TEST(DunvaleItems, ClearingTakesOnlyAChosenMark) {
    Answers a = answeredUpTo(1);
    ItemNavigator nav(a, true);
    nav.start();
    EXPECT_EQ(nav.item(), 2);
    // start() skipped the answered item 1, so it has to be shown again before its mark can be
    // cleared.
    nav.show(1);
    nav.clear(2);  // not chosen: nothing
    EXPECT_EQ(nav.answered(), 1);
    nav.clear(1);
    EXPECT_EQ(nav.answered(), 0);
    EXPECT_EQ(a[0], 512u);
}

TEST(DunvaleItems, StartAndMovesOverTheUnansweredItems) {
    Answers a = answeredUpTo(10);
    ItemNavigator reopened(a, true);
    reopened.start();
    EXPECT_EQ(reopened.item(), 11);
    ItemNavigator viewing(a, false);
    viewing.start();
    EXPECT_EQ(viewing.item(), 1);

    // Items 2..94 answered, item 1 not: from 94 the search wraps round to 1.
    Answers b = freshAnswers();
    for (int n = 2; n <= kItemCount; ++n) setAnswerBits(b, n, optionBit(2));
    ItemNavigator nav(b, true);
    nav.show(94);
    nav.nextUnanswered();
    EXPECT_EQ(nav.item(), 1);
}

TEST(DunvaleItems, TheLastAnswerOffersTheExitAndStaysPut) {
    Answers a = answeredUpTo(93);
    ItemNavigator nav(a, true);
    nav.start();
    EXPECT_EQ(nav.item(), 94);
    EXPECT_FALSE(nav.exitVisible());
    nav.select(1);
    EXPECT_TRUE(nav.exitVisible());
    // A second click on a mark normally moves on, but with no unanswered item left it must stay on
    // 94.
    nav.select(1);
    EXPECT_EQ(nav.item(), 94);
    EXPECT_TRUE(ItemNavigator(a, false).exitVisible());
}

TEST(DunvaleItems, KeysStopAtTheEnds) {
    Answers a = freshAnswers();
    ItemNavigator nav(a, true);
    nav.show(1);
    nav.previousItem();
    EXPECT_EQ(nav.item(), 1);
    nav.show(94);
    nav.nextItem();
    EXPECT_EQ(nav.item(), 94);
    // Focus stops at the item's option count: two for item 94, three for item 16. The last step of
    // each run must therefore have no effect.
    nav.focusForward();
    nav.focusForward();
    EXPECT_EQ(nav.focus(), 2);
    nav.show(16);
    nav.focusForward();
    nav.focusForward();
    nav.focusForward();
    EXPECT_EQ(nav.focus(), 3);
    nav.focusBack();
    nav.focusBack();
    nav.focusBack();
    EXPECT_EQ(nav.focus(), 1);
}

TEST(DunvaleItems, ViewingChangesNothing) {
    Answers a = answeredUpTo(5);
    const Answers before = a;
    ItemNavigator nav(a, false);
    nav.start();
    nav.select(2);
    nav.clear(1);
    EXPECT_EQ(a, before);
    EXPECT_EQ(nav.item(), 1);
}

TEST(DunvaleItems, PartsOfTheQuestionnaire) {
    // The cases sit on both sides of the part boundaries 28/29, 52/53 and 73/74. Parts count from
    // 0, so index 2 is headed III.
    const struct {
        int item, part;
    } cases[] = {{1, 0}, {28, 0}, {29, 1}, {52, 1}, {53, 2}, {73, 2}, {74, 3}, {94, 3}};
    for (const auto& c : cases) EXPECT_EQ(partOfItem(c.item), c.part) << c.item;
    EXPECT_EQ(partHeading(2), QStringLiteral("Часть III"));
    EXPECT_EQ(partInstruction(2), partInstruction(0));
    EXPECT_EQ(partActionLine(3), partActionLine(1));
    EXPECT_NE(partActionLine(0), partActionLine(1));
}
