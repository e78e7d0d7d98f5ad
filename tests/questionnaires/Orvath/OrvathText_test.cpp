#include "OrvathText.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace orvath;

namespace {

// A man's result with Сем 12 (grade 6, "Средний ") and every other scale at 0.
struct ManWithSem12 {
    OrvathScores scores;
    ScaleLevels levels;
    ManWithSem12() {
        scores.raw = {12, 0, 0, 0, 0, 0};
        scores.answered = {35, 35, 35, 35, 30, 30};
        scores.answeredCount = 200;
        levels = CalcScaleLevels(scores, 0);
    }
};

}  // namespace

TEST(OrvathText, LevelLinesAndDescription) {
    const ManWithSem12 r;
    // Two blanks between the level name and the word: the name ends in one.
    EXPECT_EQ(LevelScoreText(r.scores, r.levels, 1), QStringLiteral("Средний  балл 12 (6)"));
    EXPECT_EQ(DescriptionScoreText(r.scores, r.levels, 1),
              QStringLiteral(" Средний  балл 12 (6)\r\n Удолетворительные семейные отношения"));

    const QStringList lines = ResultTextScales(r.scores, r.levels);
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral(" Семья:Средний  балл 12 (6)"));
    EXPECT_EQ(lines[1], QStringLiteral(" Удолетворительные семейные отношения"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral(" Здоровье:Низкий  балл 0 (1)"));
    EXPECT_EQ(lines[4], QStringLiteral(" Cо здоровьем все в порядке"));
    EXPECT_EQ(lines[17], QString());
}

// The row line: the date, then one character per item; "Не могу выбрать" is "1", no answer a
// blank; a row whose Summ is 0 writes blanks whatever its Resp holds.
TEST(OrvathText, ExportRowLine) {
    Answers a = blankAnswers();
    a[0] = kYes;
    a[1] = kNo;
    a[2] = kCannotChoose;
    const QVariantList row{7, QDate(2005, 3, 15), 3, EncodeResp(a), QByteArray(66, '\0')};
    const QByteArray line = ExportRowLine(row);
    EXPECT_TRUE(line.startsWith("15.03.2005~2~0~1~ ~ ")) << line.left(30).constData();
    EXPECT_EQ(line.size(), 10 + 2 * kItemCount);

    QVariantList empty = row;
    empty[2] = 0;
    EXPECT_EQ(ExportRowLine(empty), QByteArray("15.03.2005") + QByteArray("~ ").repeated(200));
}
