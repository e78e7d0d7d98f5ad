/*
 * The scoring rules are checked here with answer sets whose results can be worked out by hand from
 * the keys. Uniform answers give the number of items on each side of a key, bit patterns pin the
 * single entries, and a split between early and late items mixes both sides. Further tests cover
 * the level bounds, blank answers, the score line, the profile correlation and the packing of
 * answers into bytes.
 */
#include "FerlinScoring.h"

#include <gtest/gtest.h>

using namespace ferlin;

namespace {

Answers allAnswered(quint8 code)
{
    Answers a;
    a.fill(code);
    return a;
}

}  // namespace

// The "true" side and the "false" side each score alike, whether certain or not.
TEST(FerlinScoring, BothAnswersOfASideScoreAlike)
{
    // With uniform answers a score is the number of items keyed to that side. The two rows
    // therefore add up to 9 for each of the six scales and to 46 for the total.
    const int trueSide[kScaleCount] = {7, 2, 6, 2, 6, 8, 26};
    const int falseSide[kScaleCount] = {2, 7, 3, 7, 3, 1, 20};
    for (quint8 code : {kTrue, kRatherTrue, kFalse, kRatherFalse}) {
        const FerlinScores s = ScoreAnswers(allAnswered(code));
        // This relies on the numbering of the codes: 1 and 2 are the "true" side, 3 and 4 the
        // "false" side.
        const int* expected = code <= kRatherTrue ? trueSide : falseSide;
        for (int i = 0; i < kScaleCount; ++i)
            EXPECT_EQ(s.score[i], expected[i]) << "answer " << int(code) << " scale " << i + 1;
        EXPECT_EQ(s.answeredCount, kItemCount);
    }
}

// Scores worked by hand from the printed keys for answers on the "true" side exactly where bit b
// of the item number is set: a wrong item in a slot, or a slot on the other key, changes a score
// in at least one pattern. Each pattern once with the certain and once with the hedged answers.
TEST(FerlinScoring, BitPatternsPinEveryKeyEntry)
{
    // Six bits are enough to tell all items apart, as 46 is below 64. Bit 0 puts the odd items on
    // the "true" side: scale 1 then gets points for 1, 17 and 31 and, from its false key, for the
    // even item 42. That makes 4, the lowest medium score, hence the first level digit 1.
    const struct {
        bool hedged;
        int bit;
        std::array<int, kScaleCount> score;
        const char* levels;
    } cases[] = {
        {false, 0, {4, 3, 4, 5, 6, 4, 21}, "1001110"},
        {false, 1, {2, 3, 5, 4, 4, 4, 19}, "0011010"},
        {false, 2, {5, 6, 6, 6, 4, 7, 29}, "1111021"},
        {false, 3, {3, 6, 6, 6, 6, 7, 27}, "0111121"},
        {false, 4, {6, 4, 6, 6, 1, 4, 24}, "1111011"},
        {false, 5, {2, 6, 4, 6, 6, 2, 23}, "0101100"},
        {true, 0, {4, 3, 4, 5, 6, 4, 21}, "1001110"},
        {true, 1, {2, 3, 5, 4, 4, 4, 19}, "0011010"},
        {true, 2, {5, 6, 6, 6, 4, 7, 29}, "1111021"},
        {true, 3, {3, 6, 6, 6, 6, 7, 27}, "0111121"},
        {true, 4, {6, 4, 6, 6, 1, 4, 24}, "1111011"},
        {true, 5, {2, 6, 4, 6, 6, 2, 23}, "0101100"},
    };
    for (const auto& c : cases) {
        Answers a;
        for (int item = 1; item <= kItemCount; ++item)
            a[item - 1] = (item >> c.bit) & 1 ? (c.hedged ? kRatherTrue : kTrue)
                                              : (c.hedged ? kRatherFalse : kFalse);
        const FerlinScores s = ScoreAnswers(a);
        SCOPED_TRACE(testing::Message() << "bit " << c.bit << (c.hedged ? " hedged" : ""));
        for (int i = 0; i < kScaleCount; ++i) EXPECT_EQ(s.score[i], c.score[i]) << "scale " << i + 1;
        EXPECT_EQ(s.levels, QString::fromLatin1(c.levels));
        EXPECT_EQ(s.profile, QString::fromLatin1(c.levels).left(kProfileDigits));
    }
}

TEST(FerlinScoring, LevelBounds)
{
    // The scores lie on both sides of each bound: the last low, the first and last medium, and the
    // first high one. Changing a bound in the scale definitions means changing its rows here.
    const struct {
        int scale, score, level;
    } cases[] = {
        {1, 0, 0}, {1, 3, 0}, {1, 4, 1}, {1, 6, 1}, {1, 7, 2}, {2, 3, 0}, {2, 4, 1},
        {2, 6, 1}, {2, 7, 2}, {3, 4, 0}, {3, 5, 1}, {3, 7, 1}, {3, 8, 2}, {4, 3, 0},
        {4, 4, 1}, {4, 6, 1}, {4, 7, 2}, {5, 4, 0}, {5, 5, 1}, {5, 7, 1}, {5, 8, 2},
        {6, 3, 0}, {6, 4, 1}, {6, 6, 1}, {6, 7, 2}, {7, 23, 0}, {7, 24, 1}, {7, 32, 1},
        {7, 33, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FerlinScaleLevel(c.scale, c.score), c.level)
            << "scale " << c.scale << " score " << c.score;
}

TEST(FerlinScoring, NoAnswersGiveAllLevelsLowAndAnEmptyScoreLine)
{
    // The two forms of "no answer" differ in their codes, 5 in the first and 10 and 9 in the
    // second, but must score the same.
    for (const Answers& a : {blankAnswers(), DecodeResp(blankResp())}) {
        const FerlinScores s = ScoreAnswers(a);
        EXPECT_EQ(s.answeredCount, 0);
        EXPECT_EQ(s.levels, QStringLiteral("0000000"));
        EXPECT_EQ(s.profile, QStringLiteral("0000"));
        EXPECT_EQ(scoreLine(1, s), QString());
    }
}

TEST(FerlinScoring, LevelStringAndScoreLine)
{
    Answers a = allAnswered(kTrue);
    const FerlinScores s = ScoreAnswers(a);  // 7 2 6 2 6 8 26
    // Equal scores can differ in level: scale 3 with 6 lies within 5 to 7 and is medium, while
    // scale 1 with 7 is above its upper bound 6 and is high.
    EXPECT_EQ(s.levels, QStringLiteral("2010121"));
    EXPECT_EQ(s.profile, QStringLiteral("2010"));
    EXPECT_EQ(s.totalLevel(), 1);
    EXPECT_EQ(scoreLine(7, s), QStringLiteral("Балл 26 (Средний уровень)\r\nСредний уровень "
                                              "саморегуляции (26)"));
    // The first line changes with the selected scale, the second repeats the total's level and
    // score.
    EXPECT_EQ(scoreLine(2, s), QStringLiteral("Балл 2 (Низкий уровень)\r\nСредний уровень "
                                              "саморегуляции (26)"));
    EXPECT_EQ(scaleTextRow(1, 0), 1);
    EXPECT_EQ(scaleTextRow(7, 1), 20);
    EXPECT_EQ(scaleTextRow(7, 2), 21);
}

TEST(FerlinScoring, ProfileCorrelation)
{
    const struct {
        const char* subject;
        const char* typical;
        double r;
    } cases[] = {
        {"1111", "0122", 0.0}, {"0122", "1111", 0.0}, {"1111", "1111", 0.0},
        {"0122", "0122", 1.0}, {"0122", "2100", -1.0}, {"2011", "2010", 0.8528028654224417},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ProfileCorrelation(QString::fromLatin1(c.subject),
                                       QString::fromLatin1(c.typical)),
                    c.r, 1e-12)
            << c.subject << " " << c.typical;
}

TEST(FerlinResp, NibbleCodeOfTwentyThreeBytes)
{
    EXPECT_EQ(blankResp(), QByteArray(23, char(0xA9)));
    Answers a = blankAnswers();
    a[0] = kRatherFalse;
    a[1] = kTrue;
    a[45] = kRatherTrue;
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 23);
    // The odd item takes the high half of the byte: items 1 and 2 with codes 4 and 1 give 0x41.
    // The last byte holds the unanswered item 45 and item 46, codes 5 and 2, hence 0x52.
    EXPECT_EQ(quint8(resp[0]), 0x41);
    EXPECT_EQ(quint8(resp[22]), 0x52);
    EXPECT_EQ(DecodeResp(resp), a);
    const Answers fromBlank = DecodeResp(blankResp());
    EXPECT_EQ(fromBlank[0], 10);
    EXPECT_EQ(fromBlank[1], 9);
    EXPECT_EQ(countAnswered(fromBlank), 0);
}

// Items 1..23 on the true side and 24..46 on the false side: each scale counts only the items
// whose side matches their key.
TEST(FerlinScoring, MixedSidesCountPerKey)
{
    Answers a;
    for (int i = 0; i < kItemCount; ++i) a[i] = i < 23 ? kRatherTrue : kRatherFalse;
    const FerlinScores s = ScoreAnswers(a);
    // Scale 1 gets 4 points from its true-keyed items 1, 8, 17 and 22 and one from the false-keyed
    // 42. The total gets 11 from items up to 23 and 8 from the later ones.
    EXPECT_EQ(s.score, (std::array<int, kScaleCount>{5, 4, 3, 3, 2, 5, 19}));
    EXPECT_EQ(s.levels, QStringLiteral("1100010"));
    // Items 23 and 24 share the twelfth byte, so the change of side falls inside it: 0x24.
    EXPECT_EQ(EncodeResp(a), QByteArray(11, '\x22') + '\x24' + QByteArray(11, '\x44'));
}
