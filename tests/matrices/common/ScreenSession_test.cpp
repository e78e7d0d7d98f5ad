/*
 * Drives ScreenSession without widgets, sending choices, ticks and moves as the screen would and
 * checking the Testing behind it. The cases cover when a choice becomes a recorded answer, which
 * visits add seconds, where movement stops, how a continued testing starts and how the limit clock
 * ends. Expected seconds follow from ticks of a tenth of a second, rounded once per visit.
 */
#include "ScreenSession.h"

#include <gtest/gtest.h>

using namespace matrices;

namespace {

// Ten ticks make one second, so view(s, 35) is a visit of 3.5 seconds.
void view(ScreenSession& s, int ticks) {
    for (int i = 0; i < ticks; ++i) s.tick100ms();
}

}  // namespace

TEST(MatricesScreen, LatestChoiceIsRecordedOnMovingOn) {
    Testing t(quilmarVariant(1));
    ScreenSession s(t, 0);
    s.begin();
    EXPECT_EQ(s.curItem(), 1);
    EXPECT_EQ(s.choose('3'), '0');
    EXPECT_EQ(s.choose('5'), '3');  // the screen erases the mark of 3
    EXPECT_EQ(t.itemAnswers.at(0), '0');  // nothing recorded before moving on
    view(s, 35);
    s.move(ScreenSession::Move::Next, false);
    EXPECT_EQ(t.itemAnswers.at(0), '5');
    EXPECT_EQ(t.itemSeconds[1], 4);  // 3.5 s rounds to 4
    EXPECT_EQ(s.screenAnswered(), 1);
    EXPECT_EQ(s.curItem(), 2);
}

TEST(MatricesScreen, DigitsBeyondTheItemsPiecesAreIgnored) {
    Testing t(quilmarVariant(1));
    ScreenSession s(t, 0);
    s.begin();
    // Item 1 of this variant has six pieces: '7' and '0' are refused with '\0', while '6' is
    // accepted and returns '0' because no choice stood before it.
    EXPECT_EQ(s.choose('7'), '\0');
    EXPECT_EQ(s.choose('0'), '\0');
    EXPECT_EQ(s.selection(), '0');
    EXPECT_EQ(s.choose('6'), '0');
}

TEST(MatricesScreen, ViewTimeWithoutAnAnswerWaitsUntilClosing) {
    struct Case {
        bool viewTimeCounts;
        int secondsOfItem1;  // after close
    };
    // Item 1 is seen for 2, 2 and 3 seconds but answered only in the first visit. When view time
    // counts, the later 5 seconds wait in the session and close adds them, giving 7; otherwise
    // close adds nothing and 2 remains.
    for (const Case c : {Case{true, 2 + 2 + 3}, Case{false, 2}}) {
        Testing t(quilmarVariant(1));
        t.cond.viewTimeCounts = c.viewTimeCounts;
        ScreenSession s(t, 0);
        s.begin();
        s.choose('1');
        // Together with the 3.5 seconds that give 4 in the first test, this pins the rounding of
        // halves to the even second.
        view(s, 25);  // 2.5 s rounds to 2
        s.move(ScreenSession::Move::Next, false);
        EXPECT_EQ(t.itemSeconds[1], 2);
        view(s, 10);
        s.move(ScreenSession::Move::Prior, false);  // back to item 1 with the keys
        view(s, 20);
        s.move(ScreenSession::Move::Next, false);  // no new choice: nothing recorded
        EXPECT_EQ(t.itemSeconds[1], 2);
        view(s, 10);
        s.move(ScreenSession::Move::Prior, false);
        view(s, 30);
        s.move(ScreenSession::Move::Next, false);
        s.close();
        EXPECT_EQ(t.itemSeconds[1], c.secondsOfItem1) << c.viewTimeCounts;
        // Item 2 was never answered: its view time reaches no item.
        EXPECT_EQ(t.itemSeconds[2], 0);
        EXPECT_EQ(t.itemAnswers.at(1), '0');
    }
}

TEST(MatricesScreen, NavigatorPresetRecordsAgainWithTheVisitsSeconds) {
    Testing t(quilmarVariant(1));
    t.cond.viewTimeCounts = false;
    ScreenSession s(t, 0);
    s.begin();
    s.choose('2');
    view(s, 10);
    // Item 2 has no recorded answer, so its preset is '0', which confirmPending ignores; passing
    // through it records nothing.
    s.move(ScreenSession::Move::Next, true);
    s.move(ScreenSession::Move::Prior, true);
    EXPECT_EQ(s.selection(), '2');  // preset from the recorded answer
    view(s, 40);
    s.move(ScreenSession::Move::Next, true);
    EXPECT_EQ(t.itemAnswers.at(0), '2');
    // The first visit records 1 second. On the return the preset '2' is confirmed again by the
    // move, which adds that visit's 4 seconds to the stored time.
    EXPECT_EQ(t.itemSeconds[1], 1 + 4);
    EXPECT_EQ(s.screenAnswered(), 1);  // recording again does not count twice
}

TEST(MatricesScreen, MovesStopAtTheEnds) {
    Testing t(quilmarVariant(2));
    ScreenSession s(t, 0);
    s.begin();
    s.move(ScreenSession::Move::Prior, false);
    EXPECT_EQ(s.curItem(), 1);
    // Forty moves are more than the 35 steps from item 1 to item 36, so the last ones must have no
    // effect.
    for (int i = 0; i < 40; ++i) s.move(ScreenSession::Move::Next, false);
    EXPECT_EQ(s.curItem(), 36);
}

TEST(MatricesScreen, ContinuedTestingStartsAtFirstUnansweredAndKeepsTimes) {
    Testing t(quilmarVariant(2));
    t.itemAnswers = QByteArray("1234") + QByteArray(32, '0');
    t.itemAnswers[5] = '2';  // item 6 answered, item 5 not
    t.itemSeconds[1] = 11;
    // The count must be above 0, or the constructor would treat the testing as new and wipe these
    // answers and times.
    t.answeredCount = 5;
    ScreenSession s(t, 100);
    s.begin();
    EXPECT_EQ(s.curItem(), 5);
    EXPECT_EQ(t.itemSeconds[1], 11);
    EXPECT_EQ(s.screenAnswered(), 5);
}

TEST(MatricesScreen, FreshTestingClearsLeftoverAnswers) {
    Testing t(quilmarVariant(2));
    t.itemAnswers[3] = '4';
    t.itemSeconds[4] = 9;
    // The count decides, not the answers: with 0 here the stray '4' of item 4 and its 9 seconds
    // are cleared on construction.
    t.answeredCount = 0;
    ScreenSession s(t, 0);
    EXPECT_EQ(t.itemAnswers.at(3), '0');
    EXPECT_EQ(t.itemSeconds[4], 0);
}

TEST(MatricesScreen, AnsweringTheLastItemAllowsLeaving) {
    Testing t(quilmarVariant(2));
    t.itemAnswers = QByteArray(35, '1') + '0';
    // 35 of 36 are answered, so begin lands on the only '0' and one confirmed choice completes the
    // set.
    t.answeredCount = 35;
    ScreenSession s(t, 0);
    s.begin();
    EXPECT_EQ(s.curItem(), 36);
    EXPECT_FALSE(s.allAnswered());
    s.choose('4');
    s.confirmPending();  // the exit button confirms first
    EXPECT_TRUE(s.allAnswered());
    s.close();
    EXPECT_EQ(t.itemAnswers.at(35), '4');
    EXPECT_EQ(t.answeredCount, 36);
    EXPECT_GE(t.itemSeconds[36], 1);  // an answered item keeps at least a second
}

TEST(MatricesScreen, LimitClockCountsDownFromTimeLeftAndRunsOut) {
    Testing t(quilmarVariant(1));
    t.cond.tmLmt[0] = 1;
    // A limit of 1 minute with 57 seconds used leaves 3, so the third tick is the one that returns
    // true.
    ScreenSession s(t, 57);
    s.startClock();
    EXPECT_EQ(s.limitCounter(), 3);
    EXPECT_FALSE(s.tickSecond());
    EXPECT_FALSE(s.tickSecond());
    EXPECT_TRUE(s.tickSecond());
    EXPECT_TRUE(s.timeExpired());
    EXPECT_FALSE(s.tickSecond());  // runs out once
    t.scoreSeries();
    // The series is given the whole minute once time has run out, although the session saw only
    // three ticks.
    EXPECT_EQ(t.seriesTime[0], 60);
}

TEST(MatricesScreen, UnlimitedClockCountsUpAndNeverEnds) {
    Testing t(quilmarVariant(1));
    // Without a limit the counter starts from the 100 seconds already used, and ten ticks bring it
    // to 110.
    ScreenSession s(t, 100);
    s.startClock();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(s.tickSecond());
    EXPECT_EQ(s.limitCounter(), 110);
    EXPECT_FALSE(s.timeExpired());
}

TEST(MatricesScreen, SecondSetStaysWithinItsItems) {
    Testing t(quildenVariant());
    t.curSet = 2;
    t.cond.tmLmt = {0, 5};
    t.itemAnswers[0] = '3';  // set I untouched by a set II testing
    t.setAnswered = {0, 1, 0};
    ScreenSession s(t, 0);
    s.begin();
    EXPECT_EQ(s.curItem(), 13);
    EXPECT_EQ(s.itemCount(), 36);
    s.move(ScreenSession::Move::Prior, false);
    EXPECT_EQ(s.curItem(), 13);
    s.choose('8');
    s.move(ScreenSession::Move::Next, false);
    s.close();
    EXPECT_EQ(t.itemAnswers.at(0), '3');
    EXPECT_EQ(t.itemAnswers.at(12), '8');
    EXPECT_EQ(t.setAnswered[2], 1);
    EXPECT_EQ(t.setAnswered[1], 1);
    s.startClock();
    EXPECT_EQ(s.limitCounter(), 300);
}

TEST(MatricesScreen, SetCountsAsBegunOnlyWithItsFirstItem) {
    Testing t(quildenVariant());
    t.curSet = 1;
    // Item 2 is answered and item 1 isn't. The answer still counts on the screen and is kept, but
    // the set is reported as not begun, so a demonstration is still due.
    t.itemAnswers[1] = '2';
    t.setAnswered = {0, 1, 0};
    ScreenSession s(t, 0);
    EXPECT_EQ(s.answeredAtStart(), 0);
    EXPECT_EQ(s.screenAnswered(), 1);
}
