/*
 * Checks the plain text built from answers and results: the export line of one row, the text of a
 * scored result and the copy of the questionnaire. Most expected lines are compared by position,
 * so a line added to or dropped from the output shifts the indexes after it. The result case runs
 * sample answers through ScoreAndDiagnose first, so it depends on the scoring rules as well.
 */
#include "SaxtelText.h"

#include <gtest/gtest.h>

#include <QDate>

#include "SaxtelSamples.h"

using namespace saxtel;

TEST(SaxtelText, ExportRowLine) {
    const Answers a = samples::PairTesting();
    const QVariantList row{7, QDate(2005, 3, 15), 50, EncodeResp(a), QByteArray(66, '\0')};
    const QByteArray line = ExportRowLine(row);
    const QList<QByteArray> fields = line.split('~');
    ASSERT_EQ(fields.size(), 151);
    EXPECT_EQ(fields[0], "15.03.2005");
    // Pass 1: topic 1 slot 1 holds statement 6, slots 2 and 3 are empty; pass 2 topic 5 holds 16.
    EXPECT_EQ(fields[1], "6");
    EXPECT_EQ(fields[2], "0");
    EXPECT_EQ(fields[3], "0");
    // Field 0 is the date and each pass takes 75 fields, so pass 2 starts at field 76. Topic 5
    // comes 4 topics of 3 slots later, at 76 + 12 = 88.
    EXPECT_EQ(fields[76 + 12], "16");
    // A row without answers.
    EXPECT_EQ(ExportRowLine({1, QDate(2005, 3, 15), 0, BlankResp(), QByteArray()}),
              "15.03.2005" + QByteArray("~0").repeated(150));
}

TEST(SaxtelText, ResultTextLines) {
    const Result pair = ScoreAndDiagnose(samples::PairTesting(), QStringLiteral("ж"));
    const QStringList lines = ResultTextLines(pair, QStringLiteral("Текст типа"));
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral(" Диагностирован тип: ЭИ"));
    EXPECT_EQ(lines[1], QStringLiteral(" Текст типа"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("Типы"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral("ГИПЕРТИМНЫЙ: 0"));
    EXPECT_EQ(lines[12], QStringLiteral("ЭПИЛЕПТОИДНЫЙ: 8"));
    EXPECT_EQ(lines[13], QStringLiteral("ИСТЕРОИДНЫЙ: 7"));  // the raw score
    EXPECT_EQ(lines[15], QStringLiteral("КОНФОРМНЫЙ: 0"));
    EXPECT_EQ(lines[16], QString());
    EXPECT_EQ(lines[17], QString());
    EXPECT_EQ(lines[18], QStringLiteral("Дополнительные шкалы"));
    EXPECT_EQ(lines[20], QStringLiteral("КОНФОРМНОСТЬ (Ко=0)"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Специальные шкалы")));
    EXPECT_EQ(lines.last(), QStringLiteral("Демонстративная попытка."));

    const QStringList none = ResultTextLines(ScoreAndDiagnose(Answers{}, QString()), QString());
    EXPECT_EQ(none[0], QStringLiteral(" Тип"));
    EXPECT_EQ(none[1], QStringLiteral("не диагностирован"));
    EXPECT_EQ(none[2], QString());
    EXPECT_EQ(none[3], QStringLiteral("Типы"));
}

TEST(SaxtelText, QstnCopy) {
    // The first topic covers three cases: a line break becomes one space, an empty statement gives
    // no line, and 300 characters are cut to 255.
    const QStringList lines = QstnCopyLines(
        {{QStringLiteral("Первая"), {QStringLiteral("а\r\nб"), QString(), QString(300, 'x')}},
         {QStringLiteral("Вторая"), {QStringLiteral("в")}}});
    EXPECT_EQ(
        lines,
        (QStringList{QStringLiteral("  ПД0-Вопросы"), QString(), QStringLiteral("  1. Первая"),
                     QStringLiteral("  а б"), QStringLiteral("  ") + QString(255, 'x'), QString(),
                     QStringLiteral("  2. Вторая"), QStringLiteral("  в"), QString()}));
}
