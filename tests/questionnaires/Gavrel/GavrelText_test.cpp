#include "GavrelText.h"

#include <gtest/gtest.h>

#include <QDate>

#include "GavrelTestData.h"

using namespace gavrel;

// The scores from "Конвенциональный" back to "Реалистический", then the code and the two levels;
// a result without "Да" leaves the code empty and the level lines a lone blank.
TEST(GavrelText, ResultTextScores) {
    const TypeScores s = CalcGavrelTypes(withScores({10, 20, 20, 5, 5, 0}));
    const QStringList lines = ResultTextScores(s, BuildGavrelCode(s, true));
    const QStringList expected = {
        QStringLiteral(" Конвенциональный: 0"),
        QStringLiteral(" Предпринимательский: 5"),
        QStringLiteral(" Социальный: 5"),
        QStringLiteral(" Артистический: 20"),
        QStringLiteral(" Исследовательский: 20"),
        QStringLiteral(" Реалистический: 10"),
        QString(),
        QStringLiteral(" Код: ИАР"),
        QStringLiteral(" Высокая однородность"),
        QStringLiteral(" Высокая дифференцированность сферы интересов")};
    EXPECT_EQ(lines, expected);

    const TypeScores none = CalcGavrelTypes(withScores({0, 0, 0, 0, 0, 0}));
    const QStringList empty = ResultTextScores(none, BuildGavrelCode(none, true));
    EXPECT_EQ(empty.mid(7), (QStringList{QStringLiteral(" Код: "), QStringLiteral(" "),
                                         QStringLiteral(" ")}));
}

// The row line: the date, then "1" for "Да", "0" for "Нет", a blank for an open item; a row whose
// Summ is 0 reads as unanswered whatever its Resp holds.
TEST(GavrelText, ExportRowLine) {
    Answers a = blankAnswers();
    a[0] = kYes;
    a[1] = kNo;
    a[215] = kYes;
    const QVariantList row = {7, QDate(2005, 3, 15), 3, EncodeResp(a)};
    const QByteArray line = ExportRowLine(row);
    const QList<QByteArray> fields = line.split('~');
    ASSERT_EQ(fields.size(), 1 + kItemCount);
    EXPECT_EQ(fields[0], QByteArray("15.03.2005"));
    EXPECT_EQ(fields[1], "1");
    EXPECT_EQ(fields[2], "0");
    EXPECT_EQ(fields[3], " ");
    EXPECT_EQ(fields[216], "1");

    const QVariantList unanswered = {7, QDate(2005, 3, 15), 0, EncodeResp(a)};
    EXPECT_EQ(ExportRowLine(unanswered), QByteArray("15.03.2005") + QByteArray("~ ").repeated(kItemCount));
}

// The questionnaire copy puts each part's title before its first item and each type's name
// before its block, with the answers line under every item.
TEST(GavrelText, QuestionnaireCopyHeadings) {
    QStringList items;
    for (int n = 1; n <= kItemCount; ++n) items << QStringLiteral("Вопрос %1").arg(n);
    const QStringList lines = QstnCopyLines(items);
    EXPECT_EQ(lines.first(), QStringLiteral(" Gavrel-Вопросы"));
    const auto indexOf = [&](const QString& l) { return lines.indexOf(l); };
    const int part2 = indexOf(QStringLiteral("           ") + partTitle(2));
    const int item67 = indexOf(QStringLiteral(" 67. Вопрос 67"));
    ASSERT_GT(part2, 0);
    EXPECT_EQ(lines[part2 + 3], QStringLiteral("     Реалистический тип"));
    EXPECT_EQ(item67, part2 + 5);
    EXPECT_EQ(lines[item67 + 1], QStringLiteral("     Да    Нет "));
    // Items 133..146 are the realistic block of the third part, 147 starts the next type.
    const int item147 = indexOf(QStringLiteral("147. Вопрос 147"));
    EXPECT_EQ(lines[item147 - 2], QStringLiteral("     Исследовательский тип"));
    EXPECT_EQ(lines.count(QStringLiteral("     Да    Нет ")), kItemCount);
    EXPECT_EQ(partLines(1).count(QLatin1Char('\n')), 1);
}
