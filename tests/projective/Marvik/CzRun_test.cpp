/*
 * Drives a CzRun by keys and clicks with no window and checks the codes, slots, mark and prompts
 * that result; the later tests call the layout, settings packing, size list and background box
 * functions directly. Each run test builds a CzResponse, sets BackgroundOn and CardBehaviour on it
 * where needed, and calls ResetRunState before the first pick. The run keeps a reference to the
 * response, so its picks can be read back from either object.
 */
#include "CzRun.h"
#include "CzSettings.h"

#include <gtest/gtest.h>

using namespace marvik;

namespace {

// Picks card k of the current series by key: mark, then confirm.
PickOutcome pick(CzRun& run, int card)
{
    // The run must carry no mark here: with another card marked the first key would return Moved,
    // and with this card marked it would return Picked at once.
    PickOutcome o;
    EXPECT_EQ(run.Key(card), CzRun::Action::Marked) << "card " << card;
    EXPECT_EQ(run.Key(card, &o), CzRun::Action::Picked) << "card " << card;
    return o;
}

// Picks the first unpicked cards of the current series until the series ends.
PickOutcome pickUntilSeriesEnds(CzRun& run)
{
    // The search has no upper bound and relies on the current series still having an unpicked
    // card. That holds because a series ends after four foreground picks, and in the background
    // the last free card gets its code along with the third pick.
    for (;;) {
        int card = 1;
        while (run.code(card) != 0)
            ++card;
        const PickOutcome o = pick(run, card);
        if (o.seriesEnded)
            return o;
    }
}

}  // namespace

// Each stored series takes nine characters, the counter and then the codes of cards 1 to 8.
// Picking the lowest free card four times gives counter 4, codes 1 to 4 on cards 1 to 4 and 0 on
// the rest, hence 412340000.
TEST(PortraitRun, ForegroundOnlyRunFinishesAfterSixSeries)
{
    CzResponse r;
    CzRun run(r);
    run.RealRunStarted = true;
    run.ResetRunState(1);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(run.CurSeries, s);
        const PickOutcome o = pickUntilSeriesEnds(run);
        EXPECT_EQ(o.runFinished, s == 6);
    }
    EXPECT_TRUE(run.RunFinished);
    EXPECT_TRUE(run.PickMade);
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(r.ResponseString.mid(9 * (s - 1), 9), QByteArray("412340000"));
    // a finished run takes no more clicks
    EXPECT_EQ(run.Click(5), CzRun::Action::None);
}

TEST(PortraitRun, BackgroundRunPacksRemainingCardsAndTakesTheLastOneItself)
{
    CzResponse r;
    r.BackgroundOn = true;
    CzRun run(r);
    run.ResetRunState(1);
    for (int s = 1; s <= 6; ++s) {
        // the foreground takes cards 1, 2, 5, 6: two of each row
        for (int card : {1, 5, 2, 6})
            pick(run, card);
    }
    EXPECT_EQ(run.PickPhase, 1);
    EXPECT_EQ(run.CurSeries, 1);
    EXPECT_FALSE(run.RunFinished);
    // the remaining cards 3, 4, 7, 8 close up to the left of their rows
    EXPECT_EQ(run.Slot[2], 1);
    EXPECT_EQ(run.Slot[3], 2);
    EXPECT_EQ(run.Slot[6], 1);
    EXPECT_EQ(run.Slot[7], 2);
    EXPECT_FALSE(run.CardShown(1, true));
    EXPECT_TRUE(run.CardShown(3, true));

    PickOutcome o;
    for (int s = 1; s <= 6; ++s) {
        // The foreground gave cards 1, 5, 2, 6 the codes 1 to 4. Now 8, 4, 7 get 5 to 7, and card
        // 3, the only one left, gets 8 without a pick of its own. In card order behind the counter
        // 8 that reads 813862475.
        pick(run, 8);
        pick(run, 4);
        o = pick(run, 7);
        EXPECT_EQ(o.autoCard, 3);
        EXPECT_TRUE(o.seriesEnded);
    }
    EXPECT_TRUE(o.runFinished);
    r.RecountPicks();
    EXPECT_EQ(r.PickCount, 48);
    EXPECT_EQ(r.ResponseString.left(9), QByteArray("813862475"));
    EXPECT_FALSE(run.PickMade);  // not a real run
}

TEST(PortraitRun, ClosingUpBehaviourMovesCardsAndUsesPhaseTwo)
{
    CzResponse r;
    r.BackgroundOn = true;
    r.CardBehaviour = 1;
    CzRun run(r);
    run.ResetRunState(1);
    PickOutcome o = pick(run, 2);
    EXPECT_EQ(o.reaction, CardReaction::PackAndShow);
    // Card 2 is gone from its row, so the unpicked cards 1, 3 and 4 stand in slots 1, 2 and 3.
    EXPECT_EQ(run.Slot[0], 1);
    EXPECT_EQ(run.Slot[2], 2);
    EXPECT_EQ(run.Slot[3], 3);
    EXPECT_FALSE(run.CardShown(2, false));
    for (int s = 1; s <= 6; ++s)
        pickUntilSeriesEnds(run);
    EXPECT_EQ(run.PickPhase, 2);
    EXPECT_EQ(run.CurSeries, 1);
    for (int s = 1; s <= 6; ++s)
        o = pickUntilSeriesEnds(run);
    EXPECT_TRUE(o.runFinished);
    r.RecountPicks();
    EXPECT_EQ(r.PickCount, 48);
}

TEST(PortraitRun, FramedBehaviourKeepsPickedCardsAndFramesByKind)
{
    CzResponse r;
    r.CardBehaviour = 2;
    CzRun run(r);
    run.ResetRunState(1);
    // The frame follows the prompt that was showing before the pick: counters 0 and 1 ask for
    // sympathy and 2 for antipathy.
    const bool expectedSympathy[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        const PickOutcome o = pick(run, i + 1);
        EXPECT_EQ(o.reaction, CardReaction::Frame);
        EXPECT_EQ(o.frameSympathy, expectedSympathy[i]);
    }
    EXPECT_TRUE(run.CardShown(1, true));
    EXPECT_EQ(run.Click(1), CzRun::Action::None);  // a picked card takes no mark
    EXPECT_FALSE(run.CardMarked);
}

TEST(PortraitRun, ContinuingASeriesStartsAtItsNextPrompt)
{
    CzResponse r;
    r.PickCode(1, 1, 1);  // series 1 done, series 2 done, series 3 has two picks
    for (int s = 1; s <= 2; ++s) {
        for (int p = 1; p <= 4; ++p)
            r.PickCode(p, s, p);
        // Card number 0 addresses the series counter, so the number of picks is stored by hand.
        // The 2 stored for series 3 below is what makes the run resume at prompt C.
        r.PickCode(4, s, 0);
    }
    r.PickCode(1, 3, 6);
    r.PickCode(2, 3, 7);
    r.PickCode(2, 3, 0);
    CzRun run(r);
    run.ResetRunState(3);
    EXPECT_EQ(run.CurSeries, 3);
    EXPECT_EQ(run.CurrentPrompt().prompt, Prompt::C);
    EXPECT_FALSE(run.CurrentPrompt().sympathy);
    EXPECT_FALSE(run.CardShown(6, false));
    EXPECT_TRUE(run.CardShown(6, true));
}

TEST(PortraitRun, MarkFollowsMouseAndKeys)
{
    CzResponse r;
    CzRun run(r);
    run.ResetRunState(1);
    EXPECT_EQ(run.Click(5), CzRun::Action::Marked);
    EXPECT_EQ(run.Click(6), CzRun::Action::Moved);
    EXPECT_EQ(run.MarkedCard, 6);
    EXPECT_EQ(run.Click(6), CzRun::Action::Picked);
    EXPECT_EQ(run.code(6), 1);
    EXPECT_EQ(run.code(5), 0);
    EXPECT_EQ(run.MarkedCard, -6);

    EXPECT_EQ(run.Key(3), CzRun::Action::Marked);
    EXPECT_EQ(run.Key(5), CzRun::Action::Moved);
    EXPECT_EQ(run.Key(5), CzRun::Action::Picked);
    EXPECT_EQ(run.code(5), 2);
    EXPECT_EQ(run.code(3), 0);

    EXPECT_EQ(run.Click(1), CzRun::Action::Marked);
    // Leaving must drop the mark, or the next click on card 1 would count as the confirming one
    // and pick it.
    EXPECT_TRUE(run.Leave(1));
    EXPECT_FALSE(run.CardMarked);
    EXPECT_EQ(run.Click(1), CzRun::Action::Marked);  // marked again, not picked

    // Card 1 is marked at this point, so both refusals come from the replay flag and not from a
    // missing mark.
    run.Replay = true;
    EXPECT_FALSE(run.Leave(1));
    EXPECT_EQ(run.Click(1), CzRun::Action::None);
}

TEST(PortraitRun, PromptsFollowTheSeriesCounter)
{
    const struct {
        int counter;
        Prompt prompt;
        bool sympathy;
    } cases[] = {{0, Prompt::A, true},  {1, Prompt::B, true},  {2, Prompt::C, false},
                 {3, Prompt::D, false}, {4, Prompt::A, true},  {5, Prompt::B, true},
                 {6, Prompt::C, false}, {7, Prompt::D, false}};
    for (const auto& c : cases) {
        const PromptInfo p = PromptForCounter(c.counter);
        EXPECT_EQ(p.prompt, c.prompt) << c.counter;
        EXPECT_EQ(p.sympathy, c.sympathy) << c.counter;
    }
}

TEST(PortraitLayout, CardsAndRowsFollowTheCardScale)
{
    // Four cards of 193 with three gaps of 8 take 796 of the 1276 pixels, which leaves a margin of
    // 240 on each side. The rows have the same gap: 236 + 250 + 8 = 494.
    CzLayout l = ComputeCzLayout(1276, 1000, 1.0);
    EXPECT_EQ(l.CardWidth, 193);
    EXPECT_EQ(l.CardHeight, 250);
    EXPECT_EQ(l.RowTop1, 236);
    EXPECT_EQ(l.RowTop2, 494);
    EXPECT_EQ(l.L0, (1276 - 772 - 24) / 2);
    EXPECT_EQ(l.SlotLefts[3], l.L0 + 3 * 201);
    EXPECT_EQ(l.BarTop, 494 + 250 + 16);
    EXPECT_EQ(l.FrameRight, 188);
    EXPECT_EQ(l.FrameBottom, 245);

    l = ComputeCzLayout(796, 576, 0.76);
    EXPECT_EQ(l.CardWidth, 147);
    EXPECT_EQ(l.CardHeight, 190);
    // The bar stays 266 below the top of the second row, as at full scale (250 + 16), although the
    // card is now only 190 high.
    EXPECT_EQ(l.BarTop, l.RowTop2 + 266);
    EXPECT_EQ(l.FrameRight, 188);  // 147 / 0.76 = 193.4 in picture pixels
    // a panel narrower than the cards gives a negative margin that truncates toward zero
    EXPECT_EQ(ComputeCzLayout(793, 576, 1.0).L0, -1);
}

TEST(PortraitSettingsPacking, StoredFieldsCarryColoursScaleAndFlags)
{
    PortraitSettings s = DefaultPortraitSettings(1024);
    CzFontValues v = PackPortraitSettings(s);
    EXPECT_EQ(v.freeSize, 8421504);
    EXPECT_EQ(v.freeColor, 255);
    EXPECT_EQ(v.freeBkColor, 8388608);
    EXPECT_EQ(v.freeSpare, 100);
    EXPECT_EQ(v.subColor, 0);
    EXPECT_EQ(v.subBkColor, clBtnFace);
    EXPECT_EQ(v.subSpare, 0);

    s.CardBehaviour = 2;
    s.BackgroundOn = true;
    EXPECT_EQ(PackPortraitSettings(s).subSpare, 9);
    s.CardBehaviour = 1;
    s.BackgroundOn = false;
    EXPECT_EQ(PackPortraitSettings(s).subSpare, 4);

    s.CardScale = 0.75;
    s.SympathyColor = 0x00FF00;
    s.CardBehaviour = 2;
    s.BackgroundOn = true;
    v = PackPortraitSettings(s);
    PortraitSettings back = DefaultPortraitSettings(1024);
    // The record is packed with the background flag set, so starting from false shows that
    // unpacking leaves this field alone.
    back.BackgroundOn = false;
    UnpackPortraitSettings(v, 1, back);
    EXPECT_DOUBLE_EQ(back.CardScale, 0.75);
    EXPECT_EQ(back.SympathyColor, 0x00FF00);
    EXPECT_EQ(back.CardBehaviour, 2);
    EXPECT_FALSE(back.BackgroundOn);  // comes from the dialog or the row, not the record
    EXPECT_TRUE(back.NetworkMark);
}

TEST(PortraitSettingsPacking, SmallScreensShrinkTheDefaultCards)
{
    EXPECT_DOUBLE_EQ(DefaultPortraitSettings(720).CardScale, 1.0);
    const PortraitSettings s = DefaultPortraitSettings(600);
    EXPECT_DOUBLE_EQ(s.ScreenFitFactor, 0.76);
    EXPECT_DOUBLE_EQ(s.CardScale, 0.76);
    EXPECT_DOUBLE_EQ(s.DefaultCardScale, 0.76);
}

TEST(PortraitCardSizes, ListAndSelectionFollowTheScreen)
{
    CardSizeList l = FillCardSizeList(0.76, 0.76, 0.76);
    EXPECT_EQ(l.items, (QStringList{"76%", "57%", "38%"}));
    EXPECT_EQ(l.selected, 0);

    // F is 1.608, so steps of 0.05 down to 1.008 give 13 items, and the fixed 100, 75 and 50
    // percent make 16.
    const double F = (1024 - 220) / 500.0;
    l = FillCardSizeList(F, 1.0, 1.0);
    ASSERT_EQ(l.items.size(), 16);
    EXPECT_EQ(l.items.first(), "161%");
    EXPECT_EQ(l.items.at(1), "156%");
    EXPECT_EQ(l.items.at(11), "106%");
    EXPECT_EQ(l.items.at(12), "101%");
    EXPECT_EQ(l.items.mid(13), (QStringList{"100%", "75%", "50%"}));
    // A scale of 1.3 lies between the steps 1.258 and 1.308 and selects 131%; 0.2 lies below every
    // band and falls to the last item.
    const struct {
        double scale;
        const char* item;
    } cases[] = {{1.0, "100%"}, {0.75, "75%"}, {0.5, "50%"}, {0.2, "50%"}, {1.3, "131%"},
                 {1.608, "161%"}};
    for (const auto& c : cases)
        EXPECT_EQ(FillCardSizeList(F, 1.0, c.scale).items.at(
                      FillCardSizeList(F, 1.0, c.scale).selected),
                  c.item)
            << c.scale;
    // a fit factor whose steps land on 1.0 lists no second "100%"
    EXPECT_EQ(FillCardSizeList(1.1, 1.0, 1.0).items,
              (QStringList{"110%", "105%", "100%", "75%", "50%"}));
    EXPECT_DOUBLE_EQ(CardScaleOfItem("75%"), 0.75);
}

TEST(PortraitSettingsDialog, BegunBackgroundTestingCannotBeSwitchedOff)
{
    // The foreground of six series fills 24 picks and a whole record 48, so 30 means that
    // background testing is under way. Each line below changes one condition of this call, which
    // is enough to free the box.
    EXPECT_FALSE(BackgroundBoxEnabled(true, false, 30, true));
    EXPECT_TRUE(BackgroundBoxEnabled(false, false, 30, true));   // from the menu
    EXPECT_TRUE(BackgroundBoxEnabled(true, true, 30, true));     // a new testing
    EXPECT_TRUE(BackgroundBoxEnabled(true, false, 48, true));    // complete: a new one follows
    EXPECT_TRUE(BackgroundBoxEnabled(true, false, 24, true));
    EXPECT_TRUE(BackgroundBoxEnabled(true, false, 30, false));
}
