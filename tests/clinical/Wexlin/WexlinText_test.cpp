/*
 * Checks the texts and colours made from scores that are set by hand, so no questionnaire has to
 * be scored first. The helper below fills a Scores value that goes to the label and result text
 * functions; the export test encodes answers instead. Strings are mostly compared whole, down to
 * spaces and CR LF. Several numbers lie at the edge of a level, so a moved limit or a changed
 * rounding shows up here. The tests share no state and can run in any order.
 */
#include "WexlinText.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace wexlin;

namespace {

// The defaults suit sub-test 0, which works from the raw scores; sub-test 1 passes its anxiety
// total as keyedItems.
Scores scores(std::array<int, 8> raw, int answered = 75, int keyedItems = 0) {
    Scores s;
    s.raw = raw;
    s.answered = answered;
    s.keyedItems = keyedItems;
    return s;
}

}  // namespace

// The labels of one result, in the colours of their levels.
TEST(WexlinText, ResultLabels) {
    // The fifth raw score counts towards hostility: raising it from 4 to 6 further down moves the
    // index from 9 to 11 and past the norm.
    ResultLabels l = ResultIndexLabels(0, scores({6, 5, 7, 3, 4, 5, 6, 4}));
    EXPECT_EQ(l.agr.text, QStringLiteral("Агрессивность\n24 \nнорма"));
    EXPECT_EQ(l.agr.color, 0x008000);
    EXPECT_EQ(l.host.text, QStringLiteral("Враждебность\n9 \nнорма"));
    l = ResultIndexLabels(0, scores({6, 5, 7, 3, 6, 5, 6, 4}));
    EXPECT_EQ(l.host.text, QStringLiteral("Враждебность\n11 \nвыше нормы"));
    EXPECT_EQ(l.host.color, 0x0000FF);

    struct Case {
        int total;
        const char* text;
        qint64 color;
    };
    // Percentages are of 58 items and rounded: 29 is exactly 50% and still normal, 30 is 51.7%,
    // shown as 52, and 44 is 75.9%, shown as 76.
    const Case cases[] = {{29, "Тревожность\n29 (50%) \nв норме", 0x008000},
                          {30, "Тревожность\n30 (52%) \nповышенная", 0x000080},
                          {44, "Тревожность\n44 (76%) \nвысокая", 0x0000FF}};
    for (const Case& c : cases) {
        l = ResultIndexLabels(1, scores({}, 58, c.total));
        EXPECT_EQ(l.host.text, QString::fromUtf8(c.text));
        EXPECT_EQ(l.host.color, c.color);
        EXPECT_TRUE(l.agr.text.isEmpty());
    }
    // Nothing answered: no labels.
    l = ResultIndexLabels(0, scores({}, 0));
    EXPECT_TRUE(l.agr.text.isEmpty());
    EXPECT_TRUE(l.host.text.isEmpty());
}

TEST(WexlinText, MeanLabels) {
    // 33 / 2 = 16.5 falls just short of the aggression norm, while 34 / 2 = 17.0 reaches it. The
    // decimal mark is a comma.
    ResultLabels l = MeanIndexLabels(0, {33, 0, 0}, 2);
    EXPECT_EQ(l.agr.text, QStringLiteral(" Агрессивность 16,5 ниже нормы "));
    EXPECT_EQ(l.host.text, QStringLiteral(" Враждебность 0,0 ниже нормы "));
    l = MeanIndexLabels(0, {34, 22, 0}, 2);
    EXPECT_EQ(l.agr.text, QStringLiteral(" Агрессивность 17,0 норма "));
    EXPECT_EQ(l.host.text, QStringLiteral(" Враждебность 11,0 выше нормы "));
    // The group window takes anxiety in agr, whereas the single result has it in host. 87 / 3 = 29
    // is again 50% of 58.
    l = MeanIndexLabels(1, {0, 0, 87}, 3);
    EXPECT_EQ(l.agr.text, QStringLiteral(" Тревожность 29,0 (50%) в норме "));
    EXPECT_EQ(l.agr.color, 0x008000);
    EXPECT_TRUE(MeanIndexLabels(0, {}, 0).agr.text.isEmpty());
}

TEST(WexlinText, ScaleScore) {
    EXPECT_EQ(ScaleScoreText(0, 1, 5), QStringLiteral("Балл - 5 (50%)"));
    // 6 of 8 items is 75% and still "повышенная"; 4 of 5 is 80% and "высокая".
    EXPECT_EQ(ScaleScoreText(1, 8, 6), QStringLiteral("Балл - 6 (75%)  повышенная"));
    EXPECT_EQ(ScaleScoreText(1, 7, 4), QStringLiteral("Балл - 4 (80%)  высокая"));
}

TEST(WexlinText, ResultText) {
    const QStringList texts = {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
    QStringList p = ResultTextPieces(0, scores({6, 5, 7, 3, 4, 5, 6, 4}), false, texts);
    // One piece for the indices, two for the table and eight descriptions.
    ASSERT_EQ(p.size(), 11);
    EXPECT_EQ(p[0], QStringLiteral("\r\n\r\n Агрессивность  24 норма\r\n Враждебность 9 норма\r\n"));
    EXPECT_EQ(p[1], QStringLiteral("\r\n  Шкала \tФА\tКА\tСкР\tНег\tОби\tПз\tВА\tЧВ\r\n"));
    EXPECT_EQ(p[2], QStringLiteral("\r\n  Балл \t6\t5\t7\t3\t4\t5\t6\t4\r\n"));
    EXPECT_EQ(p[3], QStringLiteral("\r\n \r\nШкала: ФА. t1"));
    EXPECT_EQ(p[10], QStringLiteral(" \r\nШкала: ЧВ. t8"));
    // Percentages of the scales' items: 6 of 10, 5 of 9 (55.6), 7 of 11 (63.6), 3 of 5 ...
    p = ResultTextPieces(0, scores({6, 5, 7, 3, 4, 5, 6, 4}), true, texts);
    EXPECT_EQ(p[2], QStringLiteral("\r\n  Балл \t60\t56\t64\t60\t50\t50\t46\t44\r\n"));

    // The raw scores add up to 29, so the 30 in the text can only come from keyedItems.
    p = ResultTextPieces(1, scores({10, 3, 4, 2, 3, 2, 3, 2}, 58, 30), false, texts);
    EXPECT_EQ(p[0], QStringLiteral("\r\n\r\n   Тревожность   30 (52%) повышенная\r\n"));
}

TEST(WexlinText, ExportRowLine) {
    Answers a = blankAnswers();
    a[0] = kYes;
    a[1] = kNo;
    const QVariantList row = {7, QDate(2005, 3, 15), 2, EncodeResp(a), QByteArray(66, '\0')};
    // Two separators join the three leading fields and one more stands before each answer, which
    // makes 77.
    const QByteArray line = ExportRowLine(1, row);
    EXPECT_TRUE(line.startsWith("7~15.03.2005~2~1~2~ ~"));
    // 75 answer fields for either questionnaire.
    EXPECT_EQ(line.count('~'), 2 + 75);
    EXPECT_TRUE(line.endsWith("~ "));
}

TEST(WexlinText, QuestionList) {
    const QStringList l = QstnCopyLines(1, {"Первый", "Второй"});
    // The title and a blank line, then three lines per item: 2 + 3 * 2 = 8.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], QStringLiteral("  Вопросы теста Филлипса "));
    EXPECT_EQ(l[1], QString());
    EXPECT_EQ(l[2], QStringLiteral("  1. Первый"));
    EXPECT_EQ(l[3], QStringLiteral("             Да        Нет"));
    EXPECT_EQ(l[4], QString());
    EXPECT_EQ(l[5], QStringLiteral("  2. Второй"));
    EXPECT_EQ(ReportScaleLine(0, 1, 6), QStringLiteral("ФА  [Физическая агрессия] - 6"));
}
