/*
 * These tests fix the exact text of export lines and result texts, including separators, blanks
 * and padding. Export rows are built by hand in the field order the formatter expects, once with
 * packed answers and once with the mark that switches to stored scores. The result text is
 * compared line by line, with and without a nearest profile.
 */
#include "FerlinText.h"

#include <QDate>
#include <gtest/gtest.h>


using namespace ferlin;

namespace {

// The fields stand in the order NoT, Date, Summ, Resp, Scales.
QVariantList row(const QByteArray& resp, const QByteArray& scales = {})
{
    return {qlonglong(12), QDate(2024, 3, 5), qlonglong(3), resp, scales};
}

}  // namespace

// Each answer after its separator: '1'..'4' as chosen, '0' for code 0, a blank when
// unanswered ("Пожалуй, неверно" is '4').
TEST(FerlinExport, RowLineCarriesTheRowsOwnAnswers)
{
    Answers a = blankAnswers();
    a[0] = kTrue;
    a[1] = kRatherFalse;
    // Code 0 counts as unanswered in scoring, yet it is exported as '0', unlike code 5, which
    // becomes a blank.
    a[2] = 0;
    a[45] = kRatherTrue;
    const QByteArray line = exportRowLine(row(EncodeResp(a)));
    EXPECT_TRUE(line.startsWith("12~05.03.2024~3~1~4~0~ ~")) << line.constData();
    EXPECT_TRUE(line.endsWith("~ ~2"));
    // Two separators stand between the three leading fields, and one precedes each item.
    EXPECT_EQ(line.count('~'), 2 + kItemCount);
    // A new row's 23 × 0xA9: every item blank.
    EXPECT_EQ(exportRowLine(row(blankResp())),
              QByteArray("12~05.03.2024~3") + QByteArray("~ ").repeated(kItemCount));
}

// A row marked with о in Resp is written as its stored scores of scales 1..6 plus 1.
TEST(FerlinExport, MarkedRowIsWrittenAsScaleValues)
{
    QByteArray scales(66, '\0');
    // The low byte of word s is at byte 2 * s, so scale s holds the score 2 * s. Scale 1 is then
    // written as 3 and scale 6 as 13; the total in word 7 does not appear in the line.
    for (int s = 1; s <= 7; ++s) scales[2 * s] = char(s * 2);
    QByteArray resp = blankResp();
    // 0xEE is the letter о in code page 1251. One such byte among the blank ones is enough to mark
    // the row, and the line ends with the same letter.
    resp[4] = char(0xEE);
    EXPECT_EQ(exportRowLine(row(resp, scales)),
              QByteArray("12~05.03.2024~3~3~5~7~9~11~13~\xEE"));
}

TEST(FerlinResultText, ProfileTableAndScaleTexts)
{
    Answers a;
    a.fill(kTrue);
    const FerlinScores s = ScoreAnswers(a);  // 7 2 6 2 6 8 26
    QStringList texts;
    for (int k = 1; k <= 7; ++k) texts << QStringLiteral("текст %1").arg(k);
    // The inner braces fill the base struct, the last string is levelText. The r of 0.8528 is
    // shown as 85,3%, with a decimal comma.
    const NearestTypicalText nearest{
        {QStringLiteral("Гибкий тип"), 0.85280286542244, QStringLiteral("Описание")},
        QStringLiteral("Средний уровень: текст")};
    const QStringList lines = RsltTextScoreLines(s, texts, nearest);
    const QStringList expectedHead = {
        QString(),
        QStringLiteral("Наиболее близкий стандартный профиль: ГИБКИЙ ТИП"),
        QStringLiteral("Корреляция: 85,3%"),
        QString(),
        QStringLiteral("Описание"),
        QString(),
        QStringLiteral("Средний уровень: текст"),
        QString(),
        QStringLiteral("       Шкалы \tПл\t М\tПр\tОР\t Г\t С\tОУ"),
        QString(),
        QStringLiteral("  Сырой балл \t7\t2\t6\t2\t6\t8\t26"),
        QString(),
        QString(),
        QStringLiteral(" "),
        QStringLiteral("Шкала Пл. текст 1"),
        QStringLiteral(" "),
        QStringLiteral("Шкала  М. текст 2"),
    };
    EXPECT_EQ(lines.mid(0, expectedHead.size()), expectedHead);
    EXPECT_EQ(lines.last(), QStringLiteral("Шкала ОУ. текст 7"));
    // The head already covers scales 1 and 2; the other five add two lines each.
    EXPECT_EQ(lines.size(), expectedHead.size() + 10);

    // Without a profile to name the table comes first.
    EXPECT_EQ(RsltTextScoreLines(s, texts, std::nullopt).first(),
              QStringLiteral("       Шкалы \tПл\t М\tПр\tОР\t Г\t С\tОУ"));
}
