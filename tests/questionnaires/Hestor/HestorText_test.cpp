#include "HestorText.h"

#include "HestorTestAnswers.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace hestor;

using namespace hestor::testing_answers;

// Each sphere line carries the score, its whole per cent of 60 and the three rating sums; 30 of
// 60 is exactly 50 and 33 of 60 (55.0) stays 55.
TEST(HestorText, ResultLinesOfTheSpheres) {
    HestorScores s = CalcHestorSpheres(everyItemRated(1, 2, 3));  // 2 + 1 + 0 per item
    ASSERT_EQ(s.sphere[1], 30);
    QStringList lines = ResultTextSpheres(s);
    ASSERT_EQ(lines.size(), kSphereCount);
    EXPECT_EQ(lines[1], QStringLiteral(" Техника:  30 (50%)   20,10,0"));
    s.sphere[1] = 34;
    s.ratingSums[1] = {12, 10, 12};
    EXPECT_EQ(ResultTextSpheres(s)[1], QStringLiteral(" Техника:  34 (57%)   12,10,12"));
    s.sphere[1] = 33;
    EXPECT_EQ(ResultTextSpheres(s)[1].section(QLatin1Char('('), 1, 1).left(3),
              QStringLiteral("55%"));
}

// The export line: the date, then three grade digits per item; an unscored row is all zeros.
TEST(HestorText, ExportLineOfARow) {
    Answers a = blankAnswers();
    a[0] = withGrade(withGrade(kUnrated, 1, 2), 3, 3);  // "средне", -, "нет"
    const QVariantList row{7, QDate(2005, 3, 15), 1, EncodeResp(a), QByteArray()};
    const QByteArray line = ExportRowLine(row);
    const QList<QByteArray> parts = line.split('~');
    ASSERT_EQ(parts.size(), 1 + kItemCount);
    EXPECT_EQ(parts[1], "203");
    EXPECT_EQ(parts[2], "000");
    QVariantList unscored = row;
    unscored[2] = 0;
    EXPECT_EQ(ExportRowLine(unscored).split('~').value(1), "000");
}

// The distribution's positions: item i's ratings at (i - 1) × 3 + r, unrated as 0, and a short
// Resp reads its missing items as unrated.
TEST(HestorText, RatingPositionsOfAResp) {
    Answers a = blankAnswers();
    a[6] = withGrade(withGrade(withGrade(kUnrated, 1, 1), 2, 2), 3, 3);
    std::vector<quint8> p = RatingPositions(EncodeResp(a));
    ASSERT_EQ(p.size(), size_t(150));
    EXPECT_EQ(p[18], 1);
    EXPECT_EQ(p[19], 2);
    EXPECT_EQ(p[20], 3);
    EXPECT_EQ(p[0], 0);
    p = RatingPositions(EncodeResp(a).left(3));
    EXPECT_EQ(p[18], 0);
}

TEST(HestorText, QuestionnaireCopy) {
    const QStringList lines = QstnCopyText({QStringLiteral("Чинить"), QStringLiteral("Считать")});
    ASSERT_EQ(lines.size(), 2 + 2 * 3);
    EXPECT_EQ(lines[0], QStringLiteral("  ОПГ-Вопросы"));
    EXPECT_EQ(lines[2], QStringLiteral("  1. Чинить"));
    EXPECT_EQ(lines[3], QStringLiteral("       УМЕНЕЕ       ОТНОШЕНИЕ       ПОЖЕЛАНИЕ"));
    EXPECT_EQ(lines[4], QString());
}
