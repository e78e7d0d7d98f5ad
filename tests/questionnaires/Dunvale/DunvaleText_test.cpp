/*
 * Checks the text and number helpers with hand-computed expectations and no window or database.
 * Scores are listed in the pole order E, I, S, N, T, F, J, P, so each neighbouring pair is one
 * dichotomy and a pole's table row is its index plus one. Ties, all-zero scores and unanswered
 * items get their own expectations, because the helpers treat them differently from ordinary
 * input. Cell texts are mostly compared with their padding, which makes column widths part of what
 * is checked.
 */
#include "DunvaleText.h"

#include <gtest/gtest.h>

using namespace dunvale;

TEST(DunvalePreference, CaptionAndBarOfADichotomy) {
    // Each bar is the difference over the winner's own maximum, so the divisor changes with the
    // winning pole: N winning 9 to 3 gives 600 / 25 = 24, and P winning 4 to 1 gives 300 / 30 =
    // 10.
    const struct {
        PoleScores scores;
        int d;
        const char* label;
        double bar;
    } cases[] = {
        {{12, 7, 0, 0, 0, 0, 0, 0}, 0, " Экстраверсия: 5", -100.0 * 5 / 26},
        {{7, 7, 0, 0, 0, 0, 0, 0}, 0, " Интроверсия: 0", 0},
        {{0, 0, 3, 9, 0, 0, 0, 0}, 1, " Интуиция: 6", 100.0 * 6 / 25},
        {{0, 0, 0, 0, 33, 0, 0, 0}, 2, " Мышление: 33", -100},  // the largest T reaches 100 %
        {{0, 0, 0, 0, 0, 0, 1, 4}, 3, " Восприятие: 3", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(dichotomyLabel(c.scores, c.d), QString::fromUtf8(c.label));
        EXPECT_DOUBLE_EQ(strengthBar(c.scores, c.d), c.bar);
    }
}

TEST(DunvalePreference, TopicsAndColumnsOfTheWinner) {
    // Only the first pair is tied, so it alone separates the two tie rules; in the second and
    // third pairs the topic is the winning column plus 2.
    const PoleScores tie{7, 7, 2, 5, 6, 1, 0, 0};
    EXPECT_EQ(selectedBarTopic(tie, 0), 2);  // equal points open the first pole, E
    EXPECT_EQ(winnerColumn(tie, 0), I);      // while the bar names the second
    EXPECT_EQ(selectedBarTopic(tie, 1), 5);  // N
    EXPECT_EQ(winnerColumn(tie, 1), N);
    EXPECT_EQ(selectedBarTopic(tie, 2), 6);  // T
    EXPECT_EQ(winnerColumn(tie, 2), T);
}

// The words combine several marks to show that the lowest option number wins whatever else is set,
// and that a word without a mark gives 0.
TEST(DunvalePreference, TheFirstChosenOptionStandsForAnItem) {
    EXPECT_EQ(firstChosenOption(512), 0);
    EXPECT_EQ(firstChosenOption(512 | 4), 1);
    EXPECT_EQ(firstChosenOption(768 | 1), 3);
    EXPECT_EQ(firstChosenOption(768 | 3), 2);  // options 2 and 3
    EXPECT_EQ(firstChosenOption(768 | 7), 1);
}

// The topic of a cell is 29 + column + 4 * row. For (100, 100) both offsets are 84, and 84 / 48 is
// 1, so the type is 5 and the topic 34. The far corner (207, 207) gives 191 / 48 = 3 twice, hence
// type 15 and topic 44. The margin cases use one point on each side of a change of letter.
TEST(DunvaleTypeTable, APressOpensTheTopicOfWhatIsDrawnThere) {
    const struct {
        int x, y, w, topic;
    } cases[] = {
        {100, 100, 224, 34},  // ISFP
        {16, 16, 240, 29},    // ISTJ, the first cell's corner
        {207, 207, 240, 44},  // ENTJ, the last cell's far corner
        {170, 30, 240, 32},   // INTJ
        {5, 5, 240, 27},      // corners: the table as a whole
        {230, 5, 240, 27},
        {230, 230, 240, 27},
        {5, 50, 240, 3},      // left margin: I beside the upper two rows
        {5, 150, 240, 2},     // E beside the lower two
        {220, 100, 240, 9},   // right margin: P beside the P rows
        {220, 40, 240, 8},    // J beside the J rows
        {50, 5, 240, 4},      // top: S above the S columns
        {150, 5, 240, 5},     // N
        {100, 220, 240, 7},   // bottom: F below the F columns
        {40, 220, 240, 6},    // T
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(typeTablePressTopic(c.x, c.y, c.w), c.topic);
    }
}

TEST(DunvaleStatistics, TheWinningRowCarriesDifferenceAndStrength) {
    // The sets differ only in the maximum of F, so the third pair, which F wins, is the one that
    // can show which set was used.
    const QVector<StatRow> rows = poleStatRows({12, 7, 4, 4, 3, 9, 0, 0}, 1);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0][5], QStringLiteral(" ЧислоВопросов"));
    EXPECT_EQ(rows[1][0], QStringLiteral(" Экстраверсия"));
    EXPECT_EQ(rows[1][1], QStringLiteral("    12"));
    EXPECT_EQ(rows[1][2], QStringLiteral("       5"));
    EXPECT_EQ(rows[1][3], QStringLiteral("           19.2%"));
    // The losing pole keeps its score but has no difference or strength.
    EXPECT_TRUE(rows[2][2].isEmpty());
    EXPECT_TRUE(rows[2][3].isEmpty());
    // A tie: the second pole's row with 0.
    EXPECT_TRUE(rows[3][2].isEmpty());
    EXPECT_EQ(rows[4][2], QStringLiteral("       0"));
    EXPECT_EQ(rows[4][3], QStringLiteral("            0.0%"));
    // F wins by 6: 600 / 19 in set 1, 600 / 21 in set 2.
    EXPECT_EQ(rows[6][3].trimmed(), QStringLiteral("31.6%"));
    EXPECT_EQ(poleStatRows({12, 7, 4, 4, 3, 9, 0, 0}, 2)[6][3].trimmed(),
              QStringLiteral("28.6%"));
}

// All-zero scores make the pole total 0, which leaves three cells of each pole row empty; the
// maxima and item counts come from the fixed table and must still be there.
TEST(DunvaleStatistics, WithoutATypeOnlyNamesMaximaAndItemCounts) {
    const QVector<StatRow> rows = poleStatRows({}, 1);
    const char* maxima[] = {"26|26", "28|28", "34|34", "25|25", "33|33", "19|21", "28|28", "30|30"};
    const int items[] = {21, 21, 26, 26, 23, 23, 24, 24};
    for (int p = 0; p < kPoleCount; ++p) {
        SCOPED_TRACE(p);
        const StatRow& r = rows[1 + p];
        EXPECT_TRUE(r[1].isEmpty() && r[2].isEmpty() && r[3].isEmpty());
        // The maxima are trimmed before comparing, while the item count below is checked with its
        // full width of 17.
        EXPECT_EQ(r[4].trimmed(), QLatin1String(maxima[p]));
        EXPECT_EQ(r[5], QString::number(items[p]).rightJustified(17));
    }
}

TEST(DunvaleStatistics, StrengthTenthsAndTheSubjectsWeightSet) {
    EXPECT_EQ(strengthText(5, 26), QStringLiteral("19.2"));
    // (2000 + 16) / 32 is exactly 63 tenths. Without the added max the division would stop at 62
    // and print 6.2.
    EXPECT_EQ(strengthText(1, 16), QStringLiteral("6.3"));  // 6.25: the half goes up
    EXPECT_EQ(strengthText(33, 33), QStringLiteral("100.0"));
    EXPECT_EQ(strengthText(0, 19), QStringLiteral("0.0"));
    EXPECT_EQ(weightSetOfSex(QStringLiteral("ж")), 2);
    EXPECT_EQ(weightSetOfSex(QStringLiteral("Ж")), 2);
    EXPECT_EQ(weightSetOfSex(QStringLiteral("м")), 1);
    // An empty sex falls back to set 1, as does anything whose code is not 1.
    EXPECT_EQ(weightSetOfSex(QString()), 1);
}

// The whole list is compared, so the order of the lines, the empty separator and the two blanks
// before each bracket all count.
TEST(DunvaleResultText, TypeLinesWithBothScoresOfEachDichotomy) {
    const QStringList lines = resultTypeLines({9, 2, 1, 8, 10, 4, 6, 3});
    const QStringList expected{QStringLiteral(" Тип: ENTJ"),
                               QStringLiteral(" Темперамент: NT"),
                               QStringLiteral(" Доминантная функция: экстр Мышление"),
                               QStringLiteral(" Вторичная функция: интр Интуиция"),
                               QString(),
                               QStringLiteral(" Экстраверсия: 7  (E=9, I=2)"),
                               QStringLiteral(" Интуиция: 7  (S=1, N=8)"),
                               QStringLiteral(" Мышление: 6  (T=10, F=4)"),
                               QStringLiteral(" Решение: 3  (J=6, P=3)")};
    EXPECT_EQ(lines, expected);
    // Without a type the captions stay and only their values are empty, so the line positions do
    // not move.
    const QStringList none = resultTypeLines({});
    EXPECT_EQ(none[0], QStringLiteral(" Тип: "));
    EXPECT_EQ(none[3], QStringLiteral(" Вторичная функция: "));
}

// Items are numbered from 1 but take two bytes each from offset 0: item 16 is at 30 and item 19 at
// 36.
TEST(DunvaleExport, AnswerFieldsOfARow) {
    Answers a = freshAnswers();
    setAnswerBits(a, 1, optionBit(2));
    setAnswerBits(a, 16, optionBit(3));
    setAnswerBits(a, 19, 7);  // every bit of a three-option item: still its first option
    const QByteArray f = exportAnswerFields(a);
    ASSERT_EQ(f.size(), 2 * kItemCount);
    EXPECT_EQ(f.left(4), QByteArray("~2~ "));
    EXPECT_EQ(f.mid(30, 2), QByteArray("~3"));
    EXPECT_EQ(f.mid(36, 2), QByteArray("~1"));
    EXPECT_EQ(f.right(2), QByteArray("~ "));  // an unanswered item 94
}

// The first record has an empty third option, which still gives a line of five blanks. The second
// has neither heading nor question: the heading line is dropped, while the number "  2. " remains.
TEST(DunvaleQstnCopy, HeadingsQuestionsAndThreeOptionLines) {
    const QStringList lines = QstnCopyLines(
        {{QStringLiteral("Часть I"), QStringLiteral("Вопрос"), QStringLiteral("а"),
          QStringLiteral("б"), QString()},
         {QString(), QString(), QStringLiteral("слово"), QStringLiteral("другое"),
          QStringLiteral("третье")}});
    const QStringList expected{QStringLiteral("  Drevel-Вопросы"), QString(),
                               QStringLiteral("     Часть I"),     QStringLiteral("  1. Вопрос"),
                               QStringLiteral("     а"),           QStringLiteral("     б"),
                               QStringLiteral("     "),            QStringLiteral("  2. "),
                               QStringLiteral("     слово"),       QStringLiteral("     другое"),
                               QStringLiteral("     третье")};
    EXPECT_EQ(lines, expected);
}
