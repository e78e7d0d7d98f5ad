/*
 * Pins the scoring rules with small hand-worked cases, from the type of an item up to the sample
 * statistics. Most cases start from wanted type scores, which scoresOf turns into real answers, so
 * the item mapping and the counting run as well. Boundaries are tested on both sides, and numbers
 * are compared exactly except where a square root enters.
 */
#include "GavrelScoring.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gavrel;

namespace {

// Scores as given, each type's "Да" answers on its first items, every other item "Нет".
TypeScores scoresOf(std::array<int, kTypeCount> wanted) {
    // Every item is answered, so even a row of six zeros counts in the sample statistics. A wanted
    // score above 36 would be cut to 36, since a type has no more items.
    Answers a;
    a.fill(kNo);
    for (int n = 1; n <= kItemCount; ++n) {
        // A reference into the by-value parameter: it counts down what the type still needs and
        // leaves the caller's array alone.
        int& left = wanted[typeOfItem(n) - 1];
        if (left > 0) {
            a[n - 1] = kYes;
            --left;
        }
    }
    return CalcGavrelTypes(a);
}

}  // namespace

// The pairs 11/12, 146/147 and 202/203 straddle block edges, 66/67 and 132/133 part edges. Blocks
// have 11 items in the first two parts and 14 in the third.
TEST(GavrelItems, PartsAndTypeBlocks) {
    const struct {
        int item, part, type;
    } cases[] = {{1, 1, 1},   {11, 1, 1},  {12, 1, 2},  {66, 1, 6},  {67, 2, 1},
                 {88, 2, 2},  {132, 2, 6}, {133, 3, 1}, {146, 3, 1}, {147, 3, 2},
                 {202, 3, 5}, {203, 3, 6}, {216, 3, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(partOfItem(c.item), c.part) << c.item;
        EXPECT_EQ(typeOfItem(c.item), c.type) << c.item;
    }
}

// Type scores worked by hand from the printed type blocks: "Да" exactly where bit b of the item
// number is set. An item counted for the wrong type changes a score in at least one pattern.
TEST(GavrelScores, BitPatternsPinTheTypeOfEveryItem) {
    // Eight bits are enough because 216 is below 256. For bit 7 the "Да" items are 128 to 216:
    // each type has its 14 items of part 3, and type 6 also has 128 to 132, which makes 19.
    const struct {
        int bit;
        std::array<int, kTypeCount> score;
    } cases[] = {
        {0, {19, 17, 19, 17, 19, 17}}, {1, {18, 18, 18, 18, 18, 18}},
        {2, {17, 21, 16, 18, 19, 17}}, {3, {18, 15, 22, 18, 12, 20}},
        {4, {3, 29, 16, 13, 21, 23}},  {5, {0, 1, 20, 36, 25, 14}},
        {6, {11, 11, 11, 11, 22, 23}}, {7, {14, 14, 14, 14, 14, 19}},
    };
    for (const auto& c : cases) {
        Answers a;
        for (int item = 1; item <= kItemCount; ++item) a[item - 1] = (item >> c.bit) & 1 ? kYes : kNo;
        const TypeScores s = CalcGavrelTypes(a);
        EXPECT_EQ(s.score, c.score) << "bit " << c.bit;
        EXPECT_EQ(s.answered, kItemCount);
    }
}

// Completeness follows the answered count, the code follows the "Да" total; here the first is full
// and the second 0, so every text and the congruence list must be empty.
TEST(GavrelScores, AllNoIsCompleteWithoutACode) {
    Answers a;
    a.fill(kNo);
    const TypeScores s = CalcGavrelTypes(a);
    EXPECT_EQ(s.answered, 216);
    EXPECT_EQ(s.total, 0);
    const GavrelCode c = BuildGavrelCode(s, true);
    EXPECT_TRUE(c.code.isEmpty());
    EXPECT_TRUE(c.consistencyText.isEmpty());
    EXPECT_TRUE(c.differentiationText.isEmpty());
    EXPECT_TRUE(CongruenceList(c).isEmpty());
    EXPECT_EQ(rowContent(a).answered, 216);
    EXPECT_EQ(CalcGavrelTypes(blankAnswers()).answered, 0);
}

TEST(GavrelCode, OrderCodeAndLevels) {
    // Types 2 and 3 tie at 20 and type 1 follows with 10.
    const TypeScores s = scoresOf({10, 20, 20, 5, 5, 0});
    EXPECT_EQ(s.score, (std::array<int, 6>{10, 20, 20, 5, 5, 0}));
    for (bool allScales : {true, false}) {
        const GavrelCode c = BuildGavrelCode(s, allScales);
        EXPECT_EQ(c.order, (std::array<int, 6>{2, 3, 1, 4, 5, 6}));
        EXPECT_EQ(c.code, QStringLiteral("ИАР"));
        EXPECT_EQ(c.consistency, 1);
        EXPECT_EQ(c.consistencyText, QStringLiteral("Высокая однородность"));
        // 20 - 0 over all scales, 20 - 10 over three places; both are high, at limits of 19 and
        // above 8.
        EXPECT_EQ(c.differentiation, allScales ? 20 : 10);
        EXPECT_EQ(c.differentiationText,
                  QStringLiteral("Высокая дифференцированность сферы интересов"));
    }
    const quest::ScalesWords w = scalesWords(s);
    // Words 0 and 7 lie just outside the six scores and must stay zero.
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[2], 20);
    EXPECT_EQ(w[7], 0);
}

// List sizes add up by code length: 6, then 6 + 30 = 36, then 36 + 120 = 156. Places with a score
// of 0 give no letter, and six equal scores still give only the first three types.
TEST(GavrelCode, CodesOfOneToThreeLetters) {
    const struct {
        std::array<int, 6> scores;
        const char* code;
        int listSize;
    } cases[] = {
        {{0, 0, 0, 0, 3, 0}, "П", 6},
        {{0, 4, 0, 0, 0, 4}, "ИК", 36},  // a tie keeps the type order
        {{1, 1, 1, 1, 1, 1}, "РИА", 156},
        {{0, 0, 0, 2, 7, 7}, "ПКС", 156},
    };
    for (const auto& c : cases) {
        const GavrelCode code = BuildGavrelCode(scoresOf(c.scores), false);
        EXPECT_EQ(code.code, QString::fromUtf8(c.code));
        EXPECT_EQ(CongruenceList(code).size(), c.listSize) << c.code;
    }
}

// Type 1 leads in each case, so the second type sets the distance: 4 is opposite at 3, 5 is 6 - 4
// = 2 away, 6 and 2 are neighbours.
TEST(GavrelCode, ConsistencyByHexagonDistance) {
    const struct {
        std::array<int, 6> scores;
        int distance;
        const char* level;
    } cases[] = {
        {{9, 0, 0, 8, 0, 0}, 3, "Низкая однородность"},
        {{9, 0, 0, 0, 8, 0}, 2, "Средняя однородность"},
        {{9, 0, 0, 0, 0, 8}, 1, "Высокая однородность"},
        {{9, 8, 0, 0, 0, 0}, 1, "Высокая однородность"},
    };
    for (const auto& c : cases) {
        const GavrelCode code = BuildGavrelCode(scoresOf(c.scores), false);
        EXPECT_EQ(code.consistency, c.distance);
        EXPECT_EQ(code.consistencyText, QString::fromUtf8(c.level));
    }
    EXPECT_EQ(HexDistance(5), 1);
    EXPECT_EQ(HexDistance(3), 3);
}

// Three places give differences of 8, 9 and 7. Over all scales the sixth score is 0, so the
// difference is the first score itself: 19, 18, 16 and 15.
TEST(GavrelCode, DifferentiationAtItsBoundaries) {
    const struct {
        bool allScales;
        int first, third;  // sixth type scores 0
        const char* level;
    } cases[] = {
        {false, 17, 9, "Средняя"}, {false, 18, 9, "Высокая"}, {false, 16, 9, "Низкая"},
        {true, 19, 9, "Высокая"},  {true, 18, 9, "Средняя"},  {true, 16, 9, "Средняя"},
        {true, 15, 9, "Низкая"},
    };
    for (const auto& c : cases) {
        const GavrelCode code =
            BuildGavrelCode(scoresOf({c.first, 9, c.third, 2, 1, 0}), c.allScales);
        EXPECT_EQ(
            code.differentiationText,
            QString::fromUtf8(c.level) + QStringLiteral(" дифференцированность сферы интересов"))
            << c.allScales << " " << c.first;
    }
}

TEST(GavrelCongruence, IndexByPlaceAndDistance) {
    const GavrelCode ia = BuildGavrelCode(scoresOf({10, 20, 20, 5, 5, 0}), true);  // ИАР
    const GavrelCode r = BuildGavrelCode(scoresOf({5, 0, 0, 0, 0, 0}), true);      // Р
    EXPECT_EQ(CongruenceIndex(QStringLiteral("ИАР"), ia), 100.0);
    EXPECT_EQ(CongruenceIndex(QStringLiteral("ИА"), ia), 100.0);
    // Both letters sit one step from the subject's type at their place: 100 - 50 * 2 / 2.
    EXPECT_EQ(CongruenceIndex(QStringLiteral("АИ"), ia), 50.0);
    // Type 5 is opposite type 2, the lowest possible index.
    EXPECT_EQ(CongruenceIndex(QStringLiteral("П"), ia), 0.0);
    // Type 4 is two steps from type 2 and weighs √3, so the result is not exact, about 13.4.
    EXPECT_DOUBLE_EQ(CongruenceIndex(QStringLiteral("С"), ia), (1 - std::sqrt(3.0) / 2) * 100);
    EXPECT_EQ(CongruenceIndex(QStringLiteral("К"), r), 50.0);
    // Cut to "К", one step from "Р".
    EXPECT_EQ(CongruenceIndex(QStringLiteral("КПС"), r), 50.0);  // only the subject's length
    const QVector<CongruenceEntry> list = CongruenceList(ia);
    ASSERT_EQ(list.size(), 156);
    // One-letter codes fill 0 to 5, two-letter codes 6 to 35, three-letter codes 36 to 155.
    EXPECT_EQ(list[0].code, QStringLiteral("Р"));
    EXPECT_EQ(list[6].code, QStringLiteral("РИ"));
    EXPECT_EQ(list[35].code, QStringLiteral("КП"));
    EXPECT_EQ(list[36].code, QStringLiteral("РИА"));
    EXPECT_EQ(list[155].code, QStringLiteral("КПС"));
    EXPECT_EQ(list[1].index, 100.0);  // "И" on the subject's first type
}

TEST(GavrelResp, PairCodeAndTheOlderForm) {
    Answers a = blankAnswers();
    a[0] = kYes;
    a[1] = kNo;
    a[215] = kYes;
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 108);
    // The first pair is "Да" and "Нет"; the last is unanswered and "Да", since item 216 is the
    // second of its pair.
    EXPECT_EQ(resp[0], 'b');
    EXPECT_EQ(resp[107], 'g');
    EXPECT_EQ(blankResp(), QByteArray(108, 'i'));
    // Starts as true so that the check below proves decoding clears it.
    bool older = true;
    EXPECT_EQ(DecodeResp(resp, &older), a);
    EXPECT_FALSE(older);

    QByteArray stored(108, char(0x33));  // "3": both items unanswered, older form
    // One byte holds two items, the first in the high half: 0x12 is "Да", then "Нет".
    stored[0] = char(0x12);
    // Swaps the first byte back to 0x33, leaving a row without any answer.
    EXPECT_EQ(DecodeResp(stored.mid(1).prepend(char(0x33)), &older), blankAnswers());
    EXPECT_TRUE(older);
    const Answers fromOlder = DecodeResp(stored, &older);
    EXPECT_TRUE(older);
    EXPECT_EQ(fromOlder[0], kYes);
    EXPECT_EQ(fromOlder[1], kNo);
    EXPECT_EQ(EncodeResp(fromOlder), QByteArray("b") + QByteArray(107, 'i'));
}

TEST(GavrelStatistics, MeanDeviationShareAndHistogram) {
    SampleStatistics one({4, 0, 0, 0, 0, 0});
    one.add(scoresOf({4, 0, 0, 0, 0, 0}));
    one.add(CalcGavrelTypes(blankAnswers()));  // no answered item: not counted
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.sd(1), 0.0);
    // The row equals the subject's score of 4, which counts as not above.
    EXPECT_EQ(one.percentNotAbove(1), 100.0);
    EXPECT_EQ(one.percentWithScore(1, 4), 100.0);

    SampleStatistics s({3, 0, 0, 0, 0, 0});
    // The scores sum to 20 and their squares to 56, so the variance is (8 * 56 - 20 * 20) / (8 *
    // 7) = 6/7. Seven of the eight are not above 3, and three equal 2.
    for (int x : {2, 3, 2, 3, 4, 1, 2, 3}) s.add(scoresOf({x, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.count(), 8);
    EXPECT_EQ(s.mean(1), 2.5);
    EXPECT_DOUBLE_EQ(s.sd(1), std::sqrt(6.0 / 7));
    EXPECT_EQ(s.percentNotAbove(1), 87.5);
    EXPECT_EQ(s.percentWithScore(1, 2), 37.5);
    // Type 2 scored 0 in each row, and those zeros are counted.
    EXPECT_EQ(s.percentWithScore(2, 0), 100.0);
}
