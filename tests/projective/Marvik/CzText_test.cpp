/*
 * Checks the result text, the card export and the printout columns. The text tests find a heading
 * and address table rows by their distance from it, so one blank line more or less in
 * RsltTextLines shifts several expectations at once. The export tests write a real file in a
 * temporary directory and read it back from code page 1251, which brings the writer and the
 * encoding into the check.
 */
#include "CzText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CzTestResponses.h"
#include "text/Codepage.h"

using namespace marvik;
using namespace marvik_test;

namespace {

// The subject number differs from the row position, so a mix-up of the two shows in the first
// line. The note stays empty.
CzTextSubject subject()
{
    CzTextSubject s;
    s.noSbj = 7;
    s.rowPosition = 2;
    s.fio = QStringLiteral("Иванова");
    s.sex = QStringLiteral("ж");
    s.bday = QStringLiteral("15.03.1980");
    s.testDate = QStringLiteral("01.02.2024");
    for (int k = 1; k <= 6; ++k) {
        s.attrCaptions << QStringLiteral("Признак %1").arg(k);
        s.attrValues << QStringLiteral("значение %1").arg(k);
    }
    return s;
}

// Returns the decoded file and sets written. When nothing is written, the output is cancelled and
// "file made" comes back if the path exists all the same, so an empty result then means that no
// file was left.
QString exportText(const UnitC0mm0n::CardSample& sample, bool& written, const QVariant& date = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.txt"));
    UnitC0mm0n::TextFileWriter out(path);
    EXPECT_TRUE(out.open());
    written = WriteCzExport(sample, out, date) == UnitC0mm0n::TextContent::Written;
    if (!written) {
        out.cancel();
        return QFile::exists(path) ? QStringLiteral("file made") : QString();
    }
    EXPECT_TRUE(out.commit());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return text::fromCp1251(f.readAll());
}

// Twelve card fields, which the export's row count and test date bring to the 14 of a card line.
// Keys and dates rise with i, so the rows can be told apart.
UnitC0mm0n::SampleSubject sampleSubject(int noSbj, const QString& fio, const QString& note,
                                        int rows)
{
    UnitC0mm0n::SampleSubject s;
    s.card = {noSbj, fio, QStringLiteral("м"), QDate(1990, 1, 2), 1, 2, 3, 4, 5, 6, note,
              QString(64, QLatin1Char('0'))};
    for (int i = 0; i < rows; ++i)
        s.rows.push_back({qint64(10 + i), QDate(2024, 5, 1 + i), 24,
                          PositionsPicked(4, false).respText()});
    return s;
}

}  // namespace

TEST(ResultText, ForegroundOnlyKeepsOnePlanInTheTables)
{
    // Four picks in six series make 24, which is not more than 24: just the foreground is drawn
    // and the background text is dropped.
    const CzResponse r = PositionsPicked(4, false);
    const QStringList lines = RsltTextLines(subject(), r, {QStringLiteral("текст")}, {QStringLiteral("фон")});
    EXPECT_EQ(lines[0], QStringLiteral(" Marvik RegNo 7    TestNo2"));
    EXPECT_EQ(lines[1], QStringLiteral(" ФИО: Иванова"));
    EXPECT_EQ(lines[5], QStringLiteral(" Признак 1: значение 1"));
    EXPECT_EQ(lines[11], QStringLiteral(" Комментарий: "));
    EXPECT_EQ(lines[13], QStringLiteral(" Выполнено заданий: 24 из 24"));
    // the heading names both plans even with one
    EXPECT_TRUE(lines.contains(QStringLiteral("      Передний план             Задний план")));
    // The factor names stand twice in this line even with one plan, so it is searched for as a
    // whole.
    const int c = int(lines.indexOf(QStringLiteral(" h  s  e  hy k  p  d  m ").prepend(QLatin1Char(' '))
                                        .append(QStringLiteral("    h  s  e  hy k  p  d  m "))));
    ASSERT_GT(c, 0);
    // 13 rows after an empty line: six sympathetic, the dashes, six antipathetic; 25 characters
    EXPECT_EQ(lines[c + 1], QString());
    for (int row = 0; row < 13; ++row)
        EXPECT_EQ(lines[c + 2 + row].size(), 25) << row;
    EXPECT_EQ(lines[c + 8], QStringLiteral(" ") + QStringLiteral("---").repeated(8));
    // series 1 (the bottom sympathetic row) picked positions 1 and 2: factors k and s
    EXPECT_EQ(lines[c + 7], QStringLiteral("  .  X  .  .  X  .  .  . "));
    // the description has one column
    EXPECT_EQ(lines.last(), QStringLiteral(" текст"));
}

TEST(ResultText, BothPlansStandSideBySide)
{
    const CzResponse r = PositionsPicked(8, true);
    const QStringList lines = RsltTextLines(subject(), r, {QStringLiteral("а"), QStringLiteral("б")},
                                            {QStringLiteral("фон 1"), QStringLiteral("фон 2"),
                                             QStringLiteral("фон 3")});
    EXPECT_TRUE(lines.contains(QStringLiteral(" Выполнено заданий: 48 из 48")));
    // After the heading come an empty line, the plan names, an empty line, the factor names and an
    // empty line, so level n stands at b + 12 - n: +6 at b + 6, zero at b + 12.
    const int b = int(lines.indexOf(QStringLiteral("                      П р о ф и л ь В")));
    ASSERT_GT(b, 0);
    // the +6 row, then the zero row with the second label only
    const QString plus6 = lines[b + 6];
    EXPECT_TRUE(plus6.startsWith(QStringLiteral(" +6  .  .")));
    // Leading blank, label, 24 characters of cells and the gap make 1 + 3 + 24 + 3 = 31 before the
    // background's label.
    EXPECT_EQ(plus6.mid(31, 3), QStringLiteral("+6 "));
    EXPECT_EQ(lines[b + 12], QStringLiteral("  0 ") + QString(24, QLatin1Char(' ')) + QStringLiteral("    0 "));
    // the background column starts at the 50th character
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral(" а").leftJustified(49) + QStringLiteral("фон 1"));
    EXPECT_EQ(lines.last(), QString(49, QLatin1Char(' ')) + QStringLiteral("фон 3"));
}

TEST(CardExport, HeaderCountsTheSubjectsWrittenAndFieldsStayCountable)
{
    // The first subject has separators and a line break in its texts, the second no rows and so no
    // place in the header's count, the third empty texts.
    const QVector<UnitC0mm0n::SampleSubject> subjects = {
        sampleSubject(1, QStringLiteral("Пе~тров~ Иван"), QStringLiteral("строка\r\nдругая"), 2),
        sampleSubject(2, QStringLiteral("Без тестов"), QString(), 0),
        sampleSubject(3, QString(), QString(), 1),
    };
    bool written = false;
    const QString text = exportText(UnitC0mm0n::CardSampleOf(subjects), written);
    ASSERT_TRUE(written);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("MarvikExport 2"));
    EXPECT_EQ(lines[1], QString());
    const QStringList card = lines[2].split(QLatin1Char('~'));
    ASSERT_EQ(card.size(), 14);
    EXPECT_EQ(card[0], QStringLiteral("1"));
    EXPECT_EQ(card[1], QStringLiteral("2"));
    EXPECT_EQ(card[2], QStringLiteral("Пе тров  Иван"));
    EXPECT_EQ(card[4], QStringLiteral("02.01.1990"));
    EXPECT_EQ(card[5], QStringLiteral("01.05.2024"));  // the subject's first row
    EXPECT_EQ(card[12], QStringLiteral("строка  другая"));
    const QStringList row = lines[3].split(QLatin1Char('~'));
    ASSERT_EQ(row.size(), 9);
    EXPECT_EQ(row[0], QStringLiteral("10"));
    // Positions 1 to 4 hold codes 1 to 4; the unpicked ones stay 0.
    EXPECT_EQ(row[3], QStringLiteral("12340000"));
    // the third subject: empty name and note as a blank
    EXPECT_EQ(lines[6].split(QLatin1Char('~'))[2], QStringLiteral(" "));
    EXPECT_EQ(lines.size(), 9);  // header, 2 + 2 rows, 2 + 1 rows, the last line's end

    // the current subject's export names its current row's date
    const QString one = exportText(UnitC0mm0n::CardSampleOf({subjects[0]}), written, QDate(2024, 5, 2));
    EXPECT_EQ(one.split(QStringLiteral("\r\n"))[2].split(QLatin1Char('~'))[5], QStringLiteral("02.05.2024"));
}

TEST(CardExport, NothingToWriteMakesNoFile)
{
    // Starts true, so the check below proves that the call has set it.
    bool written = true;
    const QString text =
        exportText(UnitC0mm0n::CardSampleOf({sampleSubject(2, QStringLiteral("А"), QString(), 0)}),
                   written);
    EXPECT_FALSE(written);
    EXPECT_TRUE(text.isEmpty());
}

TEST(Printout, DescriptionLinesFillTheColumnsOnceEach)
{
    // The sizes lie around the limits: 28 fills the left column, 56 the first page, 57 opens a
    // second, and 184 = 56 + 2 × 64 fills two exactly.
    for (int n : {0, 27, 28, 29, 56, 57, 184}) {
        QStringList lines;
        for (int i = 0; i < n; ++i)
            lines << QString::number(i);
        const auto pages = DescriptionColumns(lines);
        QStringList again;
        // Joined in page order, the columns must restore the list; as each line is its own number,
        // a lost, doubled or swapped one shows.
        for (const auto& page : pages)
            again << page.first << page.second;
        EXPECT_EQ(again, lines) << n;
        if (n > 0) {
            EXPECT_EQ(pages[0].first.size(), std::min(n, 28)) << n;
            EXPECT_EQ(pages[0].second.size(), std::clamp(n - 28, 0, 28)) << n;
        }
        if (n > 56) {
            EXPECT_EQ(pages[1].first.size(), std::min(n - 56, 64)) << n;
        }
    }
}
