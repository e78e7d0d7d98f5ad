#include "CzReplay.h"

#include <gtest/gtest.h>

#include "CzTestResponses.h"

using namespace marvik;
using namespace marvik_test;

TEST(ReplayBySeries, PicksStandByTheirCodesAndTheRestFillTheFreeSlots)
{
    CzResponse r;
    // series 2: cards 6, 3 sympathetic, 8, 1 antipathetic
    const int picks[4] = {6, 3, 8, 1};
    for (int i = 0; i < 4; ++i)
        r.PickCode(i + 1, 2, picks[i]);
    r.PickCode(4, 2, 0);
    const auto places = SeriesArrangement(r, 2);
    auto at = [&](int card) { return std::make_pair(places[card - 1].row, places[card - 1].slot); };
    EXPECT_EQ(at(6), std::make_pair(1, 1));
    EXPECT_EQ(at(3), std::make_pair(1, 2));
    EXPECT_EQ(at(8), std::make_pair(2, 1));
    EXPECT_EQ(at(1), std::make_pair(2, 2));
    // unpicked cards 2, 4, 5, 7 in card order: row 1 slots 3, 4, then row 2 slots 3, 4
    EXPECT_EQ(at(2), std::make_pair(1, 3));
    EXPECT_EQ(at(4), std::make_pair(1, 4));
    EXPECT_EQ(at(5), std::make_pair(2, 3));
    EXPECT_EQ(at(7), std::make_pair(2, 4));

    // background picks take the right half
    const CzResponse full = PositionsPicked(8, true);
    const auto both = SeriesArrangement(full, 1);
    EXPECT_EQ(both[4].row, 1);
    EXPECT_EQ(both[4].slot, 3);
    EXPECT_EQ(both[7].row, 2);
    EXPECT_EQ(both[7].slot, 4);

    // the arrows wrap from series 6 to 1 and back
    EXPECT_EQ(SeriesReplayStep(0).series, 6);
    EXPECT_EQ(SeriesReplayStep(0).position, 6);
    EXPECT_EQ(SeriesReplayStep(7).series, 1);
    EXPECT_EQ(SeriesReplayStep(7).position, 1);
    EXPECT_EQ(SeriesReplayStep(4).series, 4);
}

TEST(ReplayByPicks, StepsFrameThePicksOneByOne)
{
    const CzResponse r = PositionsPicked(4, false);
    ASSERT_EQ(ReplayTotal(r), 30);
    EXPECT_EQ(ReplayTotal(PositionsPicked(8, true)), 60);
    StepReplay replay(r, ReplayTotal(r));

    StepView v = replay.move(1);
    EXPECT_EQ(v.frameCard, 1);
    EXPECT_FALSE(v.erase);
    EXPECT_TRUE(v.sympathy);
    EXPECT_EQ(PromptForCounter(v.promptCount).prompt, Prompt::B);
    replay.move(2);
    replay.move(3);
    v = replay.move(4);
    EXPECT_EQ(v.frameCard, 4);
    EXPECT_FALSE(v.sympathy);
    // step 5 shows series 2 with nothing framed
    v = replay.move(5);
    EXPECT_TRUE(v.showSeries);
    EXPECT_TRUE(v.allCards);
    EXPECT_FALSE(v.framePhase);
    EXPECT_EQ(v.series, 2);
    EXPECT_EQ(v.frameCard, 0);
    // a step back onto the block's first position erases pick 1 with the prompt for count 5
    replay.move(6);
    v = replay.move(5);
    EXPECT_EQ(v.frameCard, 1);
    EXPECT_TRUE(v.erase);
    EXPECT_EQ(v.promptCount, 5);
    // back into series 1: its picks framed again
    v = replay.move(4);
    EXPECT_TRUE(v.showSeries);
    EXPECT_TRUE(v.framePhase);
    EXPECT_EQ(v.series, 1);
    // from step 2 back to step 1: pick 2 erased, prompt B again
    replay.move(3);
    replay.move(2);
    v = replay.move(1);
    EXPECT_EQ(v.frameCard, 2);
    EXPECT_TRUE(v.erase);
    EXPECT_EQ(PromptForCounter(v.promptCount).prompt, Prompt::B);
}

TEST(ReplayByPicks, TheEndsWrapAround)
{
    const CzResponse r = PositionsPicked(8, true);
    StepReplay replay(r, ReplayTotal(r));
    // one step back from the start: the last step, the background picks of series 6 framed
    StepView v = replay.move(-1);
    EXPECT_EQ(v.position, 59);
    EXPECT_EQ(v.series, 6);
    EXPECT_EQ(v.phase, 1);
    EXPECT_TRUE(v.framePhase);
    EXPECT_FALSE(v.allCards);
    // one step past the end returns to the start
    v = replay.move(60);
    EXPECT_EQ(v.position, 0);
    EXPECT_EQ(v.series, 1);
    EXPECT_TRUE(v.allCards);
    // background picks: position 31 is the background's first pick of series 1, code 5
    for (int p = 1; p <= 31; ++p)
        v = replay.move(p);
    EXPECT_EQ(v.series, 1);
    EXPECT_EQ(v.phase, 1);
    EXPECT_EQ(v.frameCard, 5);
    EXPECT_TRUE(v.sympathy);
    EXPECT_EQ(StepPlaceOf(0).ordinal, 0);
    EXPECT_EQ(StepPlaceOf(34).ordinal, 8);
}
