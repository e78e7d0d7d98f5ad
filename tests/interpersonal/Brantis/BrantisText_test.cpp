/*
 * Checks the layout of the three text outputs against literal lines: the separators of an export
 * row, the line positions in the questionnaire copy and the text of the first scale. The inputs
 * are built in memory, so no database is needed.
 */
#include "BrantisText.h"

#include <gtest/gtest.h>

#include <QDate>

namespace brantis {
namespace {

TEST(BrantisText, ExportRowIsTheDateAndFiftyFourAnswers) {
    Answers a = blankAnswers();
    a[0] = 1;
    a[53] = 6;
    // Only the date at index 1 and the encoded answers at index 3 are read by ExportRowLine; the
    // other values are fillers that keep these positions.
    const QVariantList row = {7, QDate(2024, 3, 5), 2, EncodeResp(a), QByteArray()};
    const QByteArray line = ExportRowLine(row);
    const QList<QByteArray> fields = line.split('~');
    ASSERT_EQ(fields.size(), 55);
    EXPECT_EQ(fields[0], "05.03.2024");
    EXPECT_EQ(fields[1], "1");
    EXPECT_EQ(fields[2], " ");  // an open item is a blank between two separators
    EXPECT_EQ(fields[54], "6");
}

TEST(BrantisText, QuestionListWithTheCaptionsOfEachItemsSet) {
    QStringList items;
    for (int n = 1; n <= kItemCount; ++n) items << QStringLiteral("Утверждение %1").arg(n);
    const QStringList lines = QstnCopyLines(items);
    ASSERT_EQ(lines.size(), 2 + 3 * kItemCount);
    EXPECT_EQ(lines[0], QStringLiteral("  Brantis-Вопросы"));
    EXPECT_EQ(lines[2], QStringLiteral("  1. Утверждение 1"));
    EXPECT_EQ(lines[3], QStringLiteral("   Обычно   Часто   Иногда   По случаю   Редко   Никогда"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_TRUE(lines[2 + 3 * 16 + 1].startsWith(QStringLiteral("   Большинству людей")));  // item 17
    EXPECT_TRUE(lines[2 + 3 * 40 + 1].startsWith(QStringLiteral("   Обычно")));  // item 41
}

TEST(BrantisText, ResultTextShowsEveryScaleWithItsIndices) {
    Answers a;
    a.fill(1);
    const RawScores s = CalcRawScores(a);
    const QStringList lines = ResultTextLines(s, StensAndLevels(s, BuiltInNorms()));
    // A scale's text spans several lines joined by "\r\n" but is one list entry, so each scale
    // adds two entries with its blank one.
    ASSERT_EQ(lines.size(), 2 + 2 * kScaleCount);
    EXPECT_EQ(lines[0], QStringLiteral("      Значения шкал"));
    EXPECT_EQ(lines[2], QStringLiteral(" Ie:Экстремально высокий балл 9 (10)\r\nИндекс объема "
                                       "интеракций (e+w)  18\r\nИндекс противоречивости "
                                       "межличностного поведения (e-w)  0"));
}

}  // namespace
}  // namespace brantis
