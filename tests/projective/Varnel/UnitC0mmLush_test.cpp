/*
 * Checks the scoring unit, the packing of the settings, the card shuffle and the run of a testing,
 * without a window or a database. Scoring is compared with examples worked out by hand, and the
 * editor functions with tables of cursor cases. The shuffle and the run use fixed seeds, so their
 * card orders repeat from one execution to the next.
 */
#include "ColourSettings.h"
#include "UnitC0mmLush.h"

#include <gtest/gtest.h>

#include <set>

using namespace varnel;

TEST(ColourChoiceValidity, OnlyPermutationsOfTheEightColoursAreValid)
{
    // The invalid cases cover a blank, a colour used twice, the digit 8, seven and nine
    // characters, a letter, and an empty row of the right length.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"34251607", true},  {"01234567", true},  {"3425160 ", false},
                 {"34251606", false}, {"34251608", false}, {"3425160", false},
                 {"342516070", false}, {"3425x607", false}, {"        ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidChoice(c.text), c.valid) << c.text;
}

TEST(ColourScoring, WorkedExamplesGiveTheStoredWords)
{
    // The first choice is kNormOrder itself: no deviation, and ВК is 20 * 15 / 10 = 30. The last
    // is its reverse, where colours 3 and 4 stand at places 8 and 7, and 1 and 2 at places 4 and
    // 6, so ВК is 20 * 3 / 8 = 7.5.
    const struct {
        const char* choice;
        double so, vk, uk, ut;
        std::array<qint16, 4> words;  // ВК, СО, УК, УТ in tenths
    } cases[] = {
        {"34251607", 0, 30, 0, 0, {300, 0, 0, 0}},
        {"01234567", 56.25, 20.0 * 9 / 13, 50, 0, {138, 562, 500, 0}},
        {"70615243", 100, 7.5, 100, 100, {75, 1000, 1000, 1000}},
    };
    for (const auto& c : cases) {
        ColourResult r;
        r.Choice = {c.choice, c.choice};
        const ScaleWords w = r.ScoreChoices();
        EXPECT_EQ(w[0], 10);
        EXPECT_DOUBLE_EQ(r.Index[0][SO], c.so) << c.choice;
        EXPECT_DOUBLE_EQ(r.Index[0][VK], c.vk) << c.choice;
        EXPECT_DOUBLE_EQ(r.Index[0][UK], c.uk) << c.choice;
        EXPECT_DOUBLE_EQ(r.Index[0][UT], c.ut) << c.choice;
        // Both choices hold the same text, so words 1..4 and 5..8 must agree.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w[1 + i], c.words[i]) << c.choice << " word " << 1 + i;
            EXPECT_EQ(w[5 + i], c.words[i]) << c.choice << " word " << 5 + i;
        }
        EXPECT_EQ(r.summ(), 2);
        EXPECT_TRUE(r.complete());
    }
}

TEST(ColourScoring, InvalidChoicesStoreZerosAndCountOnlyValidOnes)
{
    ColourResult r;
    r.Choice = {"0123456 ", "70615243"};
    const ScaleWords w = r.ScoreChoices();
    EXPECT_EQ(r.summ(), 1);
    EXPECT_FALSE(r.complete());
    EXPECT_FALSE(r.Valid[0]);
    EXPECT_TRUE(r.Valid[1]);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(w[i], 0);
    // Word 6 is СО of choice 2, so the valid choice keeps its own places although choice 1 failed.
    EXPECT_EQ(w[6], 1000);
    for (int i = 9; i <= 32; ++i)
        EXPECT_EQ(w[i], 0);
    EXPECT_EQ(r.CharCount, 15);
    EXPECT_EQ(r.respText(), QByteArray("0123456 70615243"));

    // The same object is scored again, which shows that the counts start from zero instead of
    // adding to the 15 characters found before.
    r.Choice = {BlankChoice(), BlankChoice()};
    r.ScoreChoices();
    EXPECT_EQ(r.summ(), 0);
    EXPECT_EQ(r.CharCount, 0);
}

TEST(ColourScoring, LoadingToleratesShortLongAndStrangeResp)
{
    ColourResult r;
    r.LoadLushChoices("3425160");
    EXPECT_EQ(r.Choice[0], QByteArray("3425160 "));
    EXPECT_EQ(r.Choice[1], BlankChoice());
    EXPECT_EQ(r.CharCount, 7);
    EXPECT_EQ(r.Code[0], 4);  // colour 3 + 1
    EXPECT_EQ(r.Code[7], 0);

    // Loading stops at character 16, so the five extra letters reach neither the choices nor
    // CharCount.
    r.LoadLushChoices("3425160734251607EXTRA");
    EXPECT_EQ(r.Choice[1], QByteArray("34251607"));
    EXPECT_EQ(r.CharCount, 16);

    r.LoadLushChoices("342516x734251607");
    EXPECT_EQ(r.Choice[0], QByteArray("342516x7"));  // kept as it is, and invalid
    r.ScoreChoices();
    EXPECT_FALSE(r.Valid[0]);
    EXPECT_EQ(r.summ(), 1);
}

TEST(ColourStatus, FollowsWhetherAnyRowHoldsTwoValidChoices)
{
    EXPECT_EQ(StatusFromRows({}), '0');
    EXPECT_EQ(StatusFromRows({0, 1}), '0');
    EXPECT_EQ(StatusFromRows({1, 2, 0}), '*');
}

TEST(ColourEditor, CursorSkipsFilledPlacesAndWrapsAround)
{
    // In the third case the search starts at place 4 and reaches 6, although place 3 is free too:
    // gaps before the cursor count only after the end is reached. Cursor 9 is out of range and
    // restarts at 1; a full row gives the cursor back; the letter x counts as free.
    const struct {
        const char* choice;
        int cursor, expected;
    } cases[] = {{"        ", 1, 1}, {"34      ", 1, 3}, {"34 51   ", 4, 6},
                 {"3425160 ", 9, 8}, {" 4251607", 5, 1}, {"34251607", 4, 4},
                 {"3x      ", 2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(NextFreePosition(c.choice, c.cursor), c.expected) << c.choice << c.cursor;
}

TEST(ColourEditor, ColourKeysPlaceAndRemoveColours)
{
    // Starts with two characters to show that the row is padded to eight before a place is used.
    ColourChoice ch = "34";
    EditorStep st = PlaceOrRemoveColour(ch, 3, 2);
    EXPECT_TRUE(st.changed);
    EXPECT_EQ(ch, QByteArray("342     "));
    EXPECT_EQ(st.cursor, 4);

    st = PlaceOrRemoveColour(ch, st.cursor, 4);  // a used colour is taken out
    EXPECT_EQ(ch, QByteArray("3 2     "));
    EXPECT_EQ(st.cursor, 2);

    st = PlaceOrRemoveColour(ch, 3, 5);  // the cursor place is filled: nothing happens
    EXPECT_FALSE(st.changed);
    EXPECT_EQ(ch, QByteArray("3 2     "));
}

TEST(ColourSettingsRecord, PacksIntoTheDisplayRecordAndBack)
{
    ColourSettings s = DefaultColourSettings();
    EXPECT_EQ(s.CardsToPick, 7);
    EXPECT_EQ(s.CardColour[3], 0x003FED);
    EXPECT_EQ(s.CardColour[8], 0x606060);
    s.Seed = -1234;
    s.CardsToPick = 8;
    s.CardColour[8] = 0x123456;
    const ColourSettings back = UnpackColourSettings(PackColourSettings(s));
    EXPECT_EQ(back.Seed, -1234);
    EXPECT_EQ(back.CardsToPick, 8);
    EXPECT_EQ(back.CardColour, s.CardColour);
    LushFontValues v = PackColourSettings(s);
    v.txtSize = 3;  // a damaged count falls back to seven cards
    EXPECT_EQ(UnpackColourSettings(v).CardsToPick, 7);
}

TEST(CardOrder, GeneratorAndShuffleRepeatForAFixedSeed)
{
    CardRandom r;
    r.state = 0;
    EXPECT_EQ(r.draw(8), 0);  // state 1
    EXPECT_EQ(r.state, 1u);
    r.state = 0xFFFFFFFFu;
    r.draw(8);
    // The state is 32 bits wide; the expected value is formed in 64 bits and then cut, so the test
    // covers the wrap-around.
    EXPECT_EQ(r.state, quint32(0xFFFFFFFFull * 134775813ull + 1));
    const int d = r.draw(8);
    // For a range of 8 the drawn number equals the top three bits of the new state.
    EXPECT_EQ(d, int(r.state >> 29));

    CardRandom a, b;
    // With a seed other than zero the time must not matter, so noon and three o'clock have to give
    // equal orders.
    a.SeedRandom(77, QTime(12, 0));
    b.SeedRandom(77, QTime(3, 0));
    const CardOrder a1 = ShuffleCards(a), a2 = ShuffleCards(a);
    const CardOrder b1 = ShuffleCards(b), b2 = ShuffleCards(b);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    // The second shuffle goes on from the state the first one left, so one seed gives a series of
    // orders, not one order repeated.
    EXPECT_NE(a1, a2);
    EXPECT_EQ(std::set<int>(a1.begin(), a1.begin() + 8), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The ninth entry stays in its place; only the first eight are mixed.
    EXPECT_EQ(a1[8], 8);

    CardRandom t;
    t.SeedRandom(0, QTime(12, 0));  // half a day: 5000 + 25224
    EXPECT_EQ(t.state, 30224u);
}

namespace {
// Takes the lowest-numbered card still shown, count times, and returns the last result. The search
// has no upper bound, so count must not exceed the cards left in the round.
ColourRun::Result takeAll(ColourRun& run, int count)
{
    ColourRun::Result res = ColourRun::Result::Nothing;
    for (int i = 0; i < count; ++i) {
        int card = 1;
        while (!run.cardShown(card))
            ++card;
        res = run.TakeCard(card);
    }
    return res;
}
}  // namespace

TEST(ColourCardRun, RoundsFillBothChoicesAndSevenCardsTakeTheLastOneItself)
{
    for (int toPick : {7, 8}) {
        CardRandom rnd;
        rnd.SeedRandom(5, QTime());
        ColourRun run(rnd, toPick);
        run.start();
        // Copied before any card is taken, because the check against it comes after the second
        // round has begun.
        const CardOrder first = run.Order;
        EXPECT_EQ(takeAll(run, toPick - 1), ColourRun::Result::Taken);
        // With seven picks the eighth digit must appear in the buffer by itself, so both settings
        // are held to the same full row.
        EXPECT_EQ(takeAll(run, 1), ColourRun::Result::RoundEnded);
        QByteArray expected;
        for (int i = 0; i < 8; ++i)
            expected += char('0' + first[i]);
        EXPECT_EQ(run.Buffer[0], expected) << toPick;  // taken left to right
        EXPECT_EQ(run.TestRound, 1);
        EXPECT_EQ(run.Picks, 0);
        EXPECT_EQ(takeAll(run, toPick), ColourRun::Result::Finished);
        EXPECT_TRUE(IsValidChoice(run.Buffer[1]));
        EXPECT_TRUE(run.Finished);
        EXPECT_EQ(run.TakeCard(1), ColourRun::Result::Nothing);
    }
}

TEST(ColourCardRun, DigitKeysTakeTheCardOfThatColourOnce)
{
    CardRandom rnd;
    rnd.SeedRandom(9, QTime());
    ColourRun run(rnd, 8);
    run.start();
    EXPECT_EQ(run.Key(3), ColourRun::Result::Taken);
    EXPECT_EQ(run.Buffer[0].left(1), QByteArray("3"));
    EXPECT_EQ(run.Key(3), ColourRun::Result::Nothing);
    // 8 and 9 name no colour card and must not count as picks.
    EXPECT_EQ(run.Key(8), ColourRun::Result::Nothing);
    EXPECT_EQ(run.Key(9), ColourRun::Result::Nothing);
    EXPECT_EQ(run.Picks, 1);
    // an aborted first round leaves the rest blank
    EXPECT_EQ(run.Buffer[0], QByteArray("3       "));
    EXPECT_EQ(run.Buffer[1], BlankChoice());
}
