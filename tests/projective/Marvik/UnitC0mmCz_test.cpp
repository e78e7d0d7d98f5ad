/*
 * Checks the scoring unit without windows or a database: the factor table and its inverse, reading
 * and writing of picks, the stored text, packed scores, the choice of where to continue, and the
 * replay length. The helpers build responses the way a testing would, writing ordinals as pick
 * codes, then the series counter, then the total. Most expected values can be worked out by hand
 * from those patterns. The continuation cases sit in one table, with a callback standing in for
 * the user's answer.
 */
#include "UnitC0mmCz.h"

#include <gtest/gtest.h>

#include <set>

using namespace marvik;

namespace {

// Picks `codes` (ordinals 1..n) on the given positions of a series and sets its counter.
void pickSeries(CzResponse& r, int series, const std::vector<int>& positions)
{
    int ordinal = 0;
    for (int p : positions)
        r.PickCode(++ordinal, series, p);
    // The last ordinal equals the number of picks. RecountPicks, DecideContinuation and
    // ReplayTotal read this counter and not the codes, so leaving it out would make the series
    // look empty.
    r.PickCode(ordinal, series, 0);
}

CzResponse foregroundComplete(bool background)
{
    CzResponse r;
    r.BackgroundOn = background;
    // Four picks in each of six series give 24, which is complete only when the background plan is
    // off.
    for (int s = 1; s <= 6; ++s)
        pickSeries(r, s, {1, 2, 3, 4});
    r.RecountPicks();
    return r;
}

CzResponse bothPlansComplete()
{
    CzResponse r;
    r.BackgroundOn = true;
    // Positions run backwards, so position 8 gets code 1 and position 1 gets code 8. Mixing up
    // code and position would therefore show in the scores.
    for (int s = 1; s <= 6; ++s)
        pickSeries(r, s, {8, 7, 6, 5, 4, 3, 2, 1});
    r.RecountPicks();
    return r;
}

}  // namespace

TEST(PortraitTables, EachSeriesHoldsEveryFactorOnceAndThePositionTableInvertsIt)
{
    const PositionTable pos = BuildFactorPositionTable();
    for (int s = 0; s < 6; ++s) {
        // A set drops duplicates, so a repeated factor leaves fewer than eight members and the
        // comparison fails.
        std::set<int> seen(PortraitFactorTable[s].begin(), PortraitFactorTable[s].end());
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "series " << s + 1;
        // Going from factor to position and back through the table must return the same factor.
        for (int f = 1; f <= 8; ++f)
            EXPECT_EQ(PortraitFactorTable[s][pos[s][f - 1] - 1], f);
    }
    // h sits at position 5 of series 1 and at position 8 of series 4
    EXPECT_EQ(pos[0][0], 5);
    EXPECT_EQ(pos[3][0], 8);
    // The factors as the published test prints them: a slip in any place shifts a score.
    const int printed[6][8] = {{5, 2, 6, 7, 1, 3, 8, 4}, {4, 8, 3, 1, 7, 6, 2, 5},
                               {1, 3, 2, 8, 5, 7, 4, 6}, {6, 4, 7, 5, 8, 2, 3, 1},
                               {3, 7, 4, 6, 2, 5, 1, 8}, {8, 1, 5, 2, 6, 4, 7, 3}};
    for (int s = 0; s < 6; ++s)
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(PortraitFactorTable[s][p], printed[s][p]) << "series " << s + 1 << " place " << p + 1;
}

TEST(PortraitResponse, PickCodeReadsAndWritesThePlacesOfASeries)
{
    CzResponse r;
    EXPECT_EQ(r.PickCode(3, 2, 5), 3);
    EXPECT_EQ(r.PickCode(-1, 2, 5), 3);
    // Series 2 starts at index 9, where its counter stands, so position 5 is index 14.
    EXPECT_EQ(r.ResponseString.at(9 + 5), '3');
    EXPECT_EQ(r.PickCode(4, 6, 0), 4);
    // Position 0 of series 6 is its counter, at 5 * 9 = 45.
    EXPECT_EQ(r.ResponseString.at(45), '4');
    EXPECT_EQ(r.counter(6), 4);

    r.PickCount = 7;
    r.CardBehaviour = 2;
    r.ResetResponseState(-1, -1, true);
    EXPECT_EQ(r.ResponseString, QByteArray(54, '0'));
    EXPECT_EQ(r.PickCount, 7);  // negative arguments keep the values
    EXPECT_EQ(r.CardBehaviour, 2);
    EXPECT_TRUE(r.BackgroundOn);
    r.ResetResponseState(0, 1, false);
    EXPECT_EQ(r.PickCount, 0);
    EXPECT_EQ(r.CardBehaviour, 1);
}

TEST(PortraitResponse, CompletenessDependsOnTheBackgroundPlan)
{
    CzResponse fg = foregroundComplete(false);
    EXPECT_EQ(fg.PickCount, 24);
    EXPECT_TRUE(fg.complete());
    // The same 24 picks stop being complete, because 48 are now required.
    fg.BackgroundOn = true;
    EXPECT_FALSE(fg.complete());

    CzResponse both = bothPlansComplete();
    EXPECT_EQ(both.PickCount, 48);
    EXPECT_TRUE(both.complete());
    // Counts from the codes this time, and must reach the same 48 as the sum of the counters.
    both.CountPicksByClass();
    EXPECT_EQ(both.PlanPicks[0], 24);
    EXPECT_EQ(both.PlanPicks[1], 24);
    EXPECT_EQ(both.PickCount, 48);
}

TEST(PortraitResponse, RespCarriesBehaviourAndBackgroundAndLoadsBack)
{
    CzResponse r = foregroundComplete(true);
    r.CardBehaviour = 2;
    const QByteArray resp = r.respText();
    ASSERT_EQ(resp.size(), 56);
    // Counter 4, codes 1 to 4, four cards without a pick, then the counter of series 2.
    EXPECT_EQ(resp.left(10), QByteArray("4123400004"));
    // Behaviour 2 is followed by 1 for the background plan.
    EXPECT_EQ(resp.right(2), QByteArray("21"));
    EXPECT_EQ(EmptyRespText(1, false), QByteArray(54, '0') + "10");

    CzResponse back;
    back.loadResp(resp);
    EXPECT_EQ(back.ResponseString, r.ResponseString);
    EXPECT_EQ(back.CardBehaviour, 2);
    EXPECT_TRUE(back.BackgroundOn);
}

TEST(PortraitResponse, ShortOrDamagedRespLoadsWithoutPicksWhereItHasNone)
{
    CzResponse r;
    // Three characters only: the x becomes 0, the other places are filled with 0, and both
    // settings take their defaults because their places are absent.
    r.loadResp("4x2");
    EXPECT_EQ(r.ResponseString, QByteArray("402") + QByteArray(51, '0'));
    EXPECT_EQ(r.CardBehaviour, 0);
    EXPECT_FALSE(r.BackgroundOn);
    r.loadResp(QByteArray(54, '0') + "70");  // behaviour out of range
    EXPECT_EQ(r.CardBehaviour, 0);
}

TEST(PortraitScoring, CountsPackSympathyAboveAntipathyPerFactorAndPlan)
{
    CzResponse r;
    // factor h: position 5 of series 1, position 4 of series 2
    r.PickCode(1, 1, 5);
    // Scoring skips the counters, yet they are set so that the response stays consistent.
    r.PickCode(1, 1, 0);
    r.PickCode(3, 2, 4);
    r.PickCode(1, 2, 0);
    const ScaleWords w = ScorePortraitScales(r.ResponseString, true);
    EXPECT_EQ(w[0], 2);
    // Code 1 adds 16 and code 3 adds 1, both to word 1 because the two portraits share factor 1.
    EXPECT_EQ(w[1], 17);
    // Word 9 is the same factor in the background plan, where nothing was picked.
    EXPECT_EQ(w[9], 0);
    const ProfileBCounts b = UnpackProfileB(w);
    EXPECT_EQ(b[0].Sym[0], 1);
    EXPECT_EQ(b[0].Anti[0], 1);
    EXPECT_EQ(b[0].ReactingFactors, 1);
    EXPECT_EQ(b[1].ReactingFactors, 0);

    EXPECT_EQ(StoredPortraitScales(r.ResponseString)[0], 16);
    EXPECT_EQ(ScorePortraitScales(r.ResponseString, false), ScaleWords{});
}

TEST(PortraitScoring, BothPlansGiveEachFactorSixPicks)
{
    const CzResponse r = bothPlansComplete();
    const ScaleWords w = ScorePortraitScales(r.ResponseString, true);
    EXPECT_EQ(w[0], 48);
    const ProfileBCounts b = UnpackProfileB(w);
    int sym = 0, anti = 0;
    for (int f = 0; f < 8; ++f) {
        // Every card is picked and each factor appears once in each of six series, so the four
        // counts of a factor must add up to 6.
        EXPECT_EQ(b[0].Sym[f] + b[0].Anti[f] + b[1].Sym[f] + b[1].Anti[f], 6) << "factor " << f;
        sym += b[0].Sym[f] + b[1].Sym[f];
        anti += b[0].Anti[f] + b[1].Anti[f];
    }
    EXPECT_EQ(sym, 24);  // codes 1, 2, 5, 6 in every series
    EXPECT_EQ(anti, 24);
    // Scoring writes nothing beyond word 16, so the upper half of the array must remain zero.
    for (int i = 17; i <= 32; ++i)
        EXPECT_EQ(w[i], 0);
}

namespace {
// One row of the continuation table: a response to build, the flag and answer fed in, and the
// question and result expected back.
struct ContinuationCase {
    const char* name;
    std::function<CzResponse()> make;
    bool newFlag;
    int answer;          // what the question is answered with
    int askedQuestion;   // -1: no question
    int choice, resumeSeries, resumePick, saveChoice;
    bool background;
};
}  // namespace

TEST(PortraitContinuation, DecidesWhereTheTestingGoesOn)
{
    // Returns a maker that gives each listed series its first so many positions. Series missing
    // from the list keep a counter of 0, so {4, 4, 2} is a testing broken off in series 3.
    auto withCounters = [](std::vector<int> counts, bool bg) {
        return [counts, bg] {
            CzResponse r;
            r.BackgroundOn = bg;
            for (size_t s = 0; s < counts.size(); ++s) {
                std::vector<int> pos;
                for (int i = 1; i <= counts[s]; ++i)
                    pos.push_back(i);
                pickSeries(r, int(s) + 1, pos);
            }
            r.RecountPicks();
            return r;
        };
    };
    const std::vector<ContinuationCase> cases = {
        {"foreground done, add background", withCounters({4, 4, 4, 4, 4, 4}, false), false, 6,
         0, 6, 7, 1, 1, true},
        {"foreground done, new test", withCounters({4, 4, 4, 4, 4, 4}, false), false, 7, 0, 7,
         0, 0, 0, false},
        {"foreground done, leave", withCounters({4, 4, 4, 4, 4, 4}, false), false, 2, 0, 2, 0, 0,
         0, false},
        {"unfinished, finish", withCounters({4, 4, 2}, false), false, 6, 1, 6, 3, 3, 1, false},
        {"unfinished, new test", withCounters({4, 4, 2}, false), false, 7, 1, 7, 3, 3, 0, false},
        {"background under way", withCounters({8, 6, 4, 4, 4, 4}, true), false, 6, 1, 6, 8, 7,
         1, true},
        {"foreground unfinished with background on", withCounters({4, 4, 4, 1}, true), false, 6,
         1, 6, 4, 2, 1, true},
        {"empty row is filled without asking", withCounters({}, false), true, 2, -1, 6, 1, 1, 1,
         false},
        {"both plans done: new testing", bothPlansComplete, true, 2, -1, 7, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        // Stays at -1 unless the callback runs, which is how a case shows that no question was
        // put.
        int asked = -1;
        const Continuation k = DecideContinuation(c.make(), c.newFlag, [&](int q) {
            asked = q;
            return c.answer;
        });
        EXPECT_EQ(asked, c.askedQuestion) << c.name;
        EXPECT_EQ(k.choice, c.choice) << c.name;
        // The resume place, save choice and background flag are compared only when the testing is
        // continued.
        if (k.choice != 6)
            continue;
        EXPECT_EQ(k.ResumeSeries, c.resumeSeries) << c.name;
        EXPECT_EQ(k.ResumePick, c.resumePick) << c.name;
        EXPECT_EQ(k.saveChoice, c.saveChoice) << c.name;
        EXPECT_EQ(k.backgroundOn, c.background) << c.name;
    }
}

TEST(PortraitReplay, StepCountCoversPicksAndSeriesHeads)
{
    // Six series of 4 picks and one head each: 6 * 5 = 30.
    EXPECT_EQ(ReplayTotal(foregroundComplete(false)), 30);
    // Eight picks, the head and the extra step past four make 10 per series, 60 in all.
    EXPECT_EQ(ReplayTotal(bothPlansComplete()), 60);
    EXPECT_EQ(ReplayTotal(CzResponse{}), 0);
}
