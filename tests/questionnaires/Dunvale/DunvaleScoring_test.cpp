#include "DunvaleScoring.h"

#include <gtest/gtest.h>

using namespace dunvale;

namespace {

Answers choose(std::initializer_list<std::pair<int, int>> itemOptions) {
    Answers a = freshAnswers();
    for (auto [item, option] : itemOptions) setAnswerBits(a, item, optionBit(option));
    return a;
}

// Every item answered with the option that weighs most for the pole (its first option where
// the pole has no option in the item).
Answers bestFor(int pole) {
    Answers a = freshAnswers();
    for (int item = 1; item <= kItemCount; ++item) {
        int best = 1, weight = -1;
        for (int o = 1; o <= optionCount(item); ++o) {
            const KeyEntry e = keyEntry(item, o);
            if (e.keyed && e.pole == pole && e.weight1 > weight) best = o, weight = e.weight1;
        }
        setAnswerBits(a, item, optionBit(best));
    }
    return a;
}

}  // namespace

TEST(DunvaleAnswers, FreshWordsCarryTheOptionCount) {
    const Answers a = freshAnswers();
    EXPECT_EQ(a[0], 512u);
    EXPECT_EQ(a[15], 768u);  // item 16
    EXPECT_EQ(a[66], 768u);  // item 67
    EXPECT_EQ(countAnswered(a), 0);
    EXPECT_EQ(countAnswered(bestFor(T)), 94);
}

TEST(DunvaleScoring, BonusPointGoesOnlyToTheFirstMarkedChosenOption) {
    const struct {
        Answers answers;
        int t;
    } cases[] = {
        {choose({{3, 2}, {13, 2}}), 2 + 1 + 1},  // only item 3 earns the extra point
        {choose({{55, 2}}), 1},                  // weight 0 with the point
        {choose({{55, 2}, {63, 2}}), 1},
        {choose({{13, 2}, {22, 2}}), 1 + 1 + 2},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreDunvalePoles(c.answers)[T], c.t);
}

// Pole scores worked by hand from the printed key: option 1 exactly where bit b of the item
// number is set and option 2 elsewhere (b >= 0), option 1 or option 2 throughout (-1, -2), and
// option 3 wherever an item has one, option 1 elsewhere (-3). A wrong pole or weight of an
// entry, or an entry moved to another item, changes a pole score in at least one pattern.
TEST(DunvaleScoring, PatternsPinEveryKeyEntry) {
    const struct {
        int pattern;
        PoleScores scores;
    } cases[] = {
        {0, {12, 12, 16, 13, 13, 9, 13, 13}},
        {1, {12, 14, 20, 12, 15, 11, 15, 17}},
        {2, {14, 9, 23, 12, 12, 11, 16, 12}},
        {3, {8, 16, 18, 13, 21, 8, 13, 16}},
        {4, {13, 12, 17, 10, 17, 9, 11, 16}},
        {5, {13, 13, 16, 16, 17, 12, 10, 17}},
        {6, {11, 18, 15, 12, 19, 4, 10, 20}},
        {-1, {17, 9, 21, 11, 15, 11, 23, 5}},
        {-2, {9, 17, 13, 14, 18, 8, 4, 25}},
        {-3, {16, 11, 21, 11, 15, 11, 23, 5}},
    };
    for (const auto& c : cases) {
        Answers a = freshAnswers();
        for (int item = 1; item <= kItemCount; ++item) {
            int option = c.pattern >= 0 ? ((item >> c.pattern) & 1 ? 1 : 2) : -c.pattern;
            if (option > optionCount(item)) option = 1;
            setAnswerBits(a, item, optionBit(option));
        }
        EXPECT_EQ(ScoreDunvalePoles(a), c.scores) << "pattern " << c.pattern;
    }
}

TEST(DunvaleScoring, UnkeyedAndWeightZeroOptionsScoreNothing) {
    const PoleScores s = ScoreDunvalePoles(choose({{46, 1}, {64, 2}, {73, 2}}));
    EXPECT_EQ(poleTotal(s), 0);
    EXPECT_FALSE(ComputeDunvaleType(s).valid());
    EXPECT_EQ(scalesWords(s, ComputeDunvaleType(s)), quest::ScalesWords{});
}

// A stored answer with two bits chooses both options and is one answered item, in the scoring
// and in the count alike.
TEST(DunvaleScoring, AStoredAnswerWithTwoBitsScoresBothOptionsOnce) {
    QByteArray resp = blankResp();
    resp[0] = char(0x6F);  // item 1: options 1 and 2; item 2 unanswered
    const Answers a = DecodeResp(resp);
    EXPECT_EQ(countAnswered(a), 1);
    const PoleScores s = ScoreDunvalePoles(a);
    EXPECT_EQ(s[E], 2);
    EXPECT_EQ(s[I], 2);
}

TEST(DunvaleType, LettersTemperamentAndFunctions) {
    const struct {
        Answers answers;
        const char* code;
        int type;
        const char* temperament;
        QString dominant, auxiliary;
        std::array<qint16, 4> words;
    } cases[] = {
        {choose({{1, 1}, {2, 2}, {3, 1}, {4, 2}}),
         "ENFP",
         10,
         "NF",
         QStringLiteral("экстр Интуиция"),
         QStringLiteral("интр Чувствит-ность"),
         {11, 3, 4, 6}},
        {choose({{1, 2}, {2, 1}, {3, 2}, {4, 1}}),
         "ISTJ",
         0,
         "SJ",
         QStringLiteral("интр Сенсорность"),
         QStringLiteral("экстр Мышление"),
         {1, 1, 3, 5}},
        {choose({{1, 1}, {2, 1}, {3, 2}, {4, 1}}),
         "ESTJ",
         12,
         "SJ",
         QStringLiteral("экстр Мышление"),
         QStringLiteral("интр Сенсорность"),
         {13, 1, 5, 3}},
        {choose({{1, 2}, {2, 1}, {3, 1}, {4, 2}}),
         "ISFP",
         5,
         "SP",
         QStringLiteral("интр Чувствит-ность"),
         QStringLiteral("экстр Сенсорность"),
         {6, 2, 6, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const PoleScores s = ScoreDunvalePoles(c.answers);
        const TypeResult t = ComputeDunvaleType(s);
        EXPECT_EQ(t.code, QLatin1String(c.code));
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(typeCode(t.type), t.code);
        EXPECT_EQ(temperamentText(t.temperament), QLatin1String(c.temperament));
        EXPECT_EQ(dominantText(t), c.dominant);
        EXPECT_EQ(auxiliaryText(t), c.auxiliary);
        const quest::ScalesWords w = scalesWords(s, t);
        for (int p = 0; p < kPoleCount; ++p) EXPECT_EQ(w[1 + p], s[p]);
        EXPECT_EQ((std::array<qint16, 4>{w[9], w[10], w[11], w[12]}), c.words);
    }
}

TEST(DunvaleType, ATieGivesTheSecondLetterOfTheDichotomy) {
    EXPECT_EQ(ComputeDunvaleType({10, 10, 3, 3, 0, 0, 1, 1}).code, QStringLiteral("INFP"));
    EXPECT_EQ(ComputeDunvaleType({11, 10, 4, 3, 5, 4, 2, 1}).code, QStringLiteral("ESTJ"));
}

TEST(DunvaleMaxima, LargestReachableScoresAndItemCounts) {
    const PoleMaxima& m = PoleMaxTable();
    EXPECT_EQ(m.maxPoints[0], (std::array<int, 8>{26, 28, 34, 25, 33, 19, 28, 30}));
    EXPECT_EQ(m.maxPoints[1], (std::array<int, 8>{26, 28, 34, 25, 33, 21, 28, 30}));
    EXPECT_EQ(m.itemCount, (std::array<int, 8>{21, 21, 26, 26, 23, 23, 24, 24}));
}

// The maxima are what the scoring can award: answering for a pole throughout reaches it, so a
// strength reaches 100 %.
TEST(DunvaleMaxima, ThePoleMaximumIsReachedByScoring) {
    for (int pole = 0; pole < kPoleCount; ++pole) {
        SCOPED_TRACE(pole);
        const PoleScores s = ScoreDunvalePoles(bestFor(pole));
        EXPECT_EQ(s[pole], PoleMaxTable().maxPoints[0][pole]);
    }
    const Strength t = TypeStrength(ScoreDunvalePoles(bestFor(T)), 2, 1);
    EXPECT_EQ(t.winner, T);
    EXPECT_EQ(t.diff, 33);
    EXPECT_DOUBLE_EQ(t.percent, 100.0);
}

TEST(DunvaleStrength, DifferenceOverTheWinnersMaximum) {
    const PoleScores s{12, 7, 5, 5, 3, 9, 0, 0};
    const Strength ei = TypeStrength(s, 0, 1);
    EXPECT_EQ(ei.winner, E);
    EXPECT_EQ(ei.diff, 5);
    EXPECT_NEAR(ei.percent, 19.23, 0.005);
    const Strength sn = TypeStrength(s, 1, 1);  // a tie names the second pole with 0 %
    EXPECT_EQ(sn.winner, N);
    EXPECT_EQ(sn.percent, 0.0);
    EXPECT_NEAR(TypeStrength(s, 2, 1).percent, 600.0 / 19, 1e-12);  // F, set 1
    EXPECT_NEAR(TypeStrength(s, 2, 2).percent, 600.0 / 21, 1e-12);  // F, set 2
}

TEST(DunvaleResp, HalvesHoldTheAnswerBitsOr15) {
    Answers a = choose({{1, 1}, {2, 2}, {16, 3}});
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 47);
    EXPECT_EQ(resp[0], 'B');
    EXPECT_EQ(quint8(resp[7]), 0xF1);  // items 15 (unanswered) and 16 (option 3)
    EXPECT_EQ(quint8(resp[8]), 0xFF);
    EXPECT_EQ(DecodeResp(resp), a);
    EXPECT_EQ(blankResp(), QByteArray(47, char(255)));
    EXPECT_EQ(DecodeResp(blankResp()), freshAnswers());
}

TEST(DunvaleResp, ShortOrDamagedHalvesReadAsUnanswered) {
    // Item 1: option 3 of a two-option item; item 2: 8, no answer bit; item 3: 0. Items 4..6
    // hold options 1, 1 and 2, and the items after the short Resp stay unanswered.
    const Answers a = DecodeResp(QByteArray("\x18\x04\x42", 3));
    EXPECT_EQ(a, choose({{4, 1}, {5, 1}, {6, 2}}));
    EXPECT_EQ(countAnswered(a), 3);
}
