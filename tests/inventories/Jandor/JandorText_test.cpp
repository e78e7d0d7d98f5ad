/*
 * Checks the text output against literal expected text. The export tests send made-up subjects
 * through a real file writer in a temporary directory and look at the bytes, or at the absence of
 * a file. The result-text test scores a partial testing and derives from those scores which scales
 * must show a level text. The last test fixes the layout of the questionnaire copy.
 */
#include "JandorText.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "JandorRows.h"
#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Codepage.h"

using namespace jandor;
using UnitC0mm0n::SampleSubject;
using UnitC0mm0n::TextContent;
using UnitC0mm0n::TextFileWriter;

namespace {

// Runs the export into a temporary file and returns its bytes, which must be read before dir goes
// out of scope and deletes the directory. When there was nothing to write, the writer is cancelled
// and a leftover file is reported by a marker text, so a comparison with an empty array fails.
QByteArray exportBytes(const QVector<SampleSubject>& subjects, TextContent* content = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.jandor"));
    TextFileWriter out(path);
    EXPECT_TRUE(out.open());
    const TextContent c = WriteCardExport(UnitC0mm0n::CardSampleOf(subjects), out);
    if (content) *content = c;
    if (c == TextContent::Nothing) {
        out.cancel();
        return QFile::exists(path) ? QByteArray("<created>") : QByteArray();
    }
    EXPECT_TRUE(out.commit());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Twelve card values in the order of exportCardFields, without the row count, which the export
// puts in second place. The null seventh value has to come out as a single space.
QVariantList card(int noSbj, const QString& fio, const QString& note)
{
    return {noSbj, fio, QStringLiteral("ж"), QDate(1980, 3, 15), 1, 2, QVariant(), 4, 5, 6, note,
            QStringLiteral("0000")};
}

}  // namespace

// Subject line, answer lines in both codings, a row kept as scale values, "~" and line breaks
// in the name and note, subjects without rows left out of the block list and the count.
TEST(JandorExport, FileBytesForASmallCardIndex)
{
    Answers a = blankAnswers();
    a[0] = kTrue;
    a[1] = kFalse;
    // In the older form a byte holds two items, the odd one in the high half: 0x12 gives 1 for
    // item 1 and 2 for item 2, and 0x03 gives 0 for item 3 and leaves item 4 unanswered.
    QByteArray older(kPairCount, char(0x33));  // older form: both items unanswered (3, 3)
    older[0] = char(0x12);                     // items 1 and 2: "Верно", "Неверно"
    older[1] = char(0x03);                     // item 3 code 0
    std::array<qint16, 33> words{};
    // The scales sit at indexes 1 to 18 and the other words stay 0. The expected row shows each
    // scale value one higher: 2 comes out as 3 and 36 as 37.
    for (int i = 1; i <= 18; ++i) words[i] = qint16(i * 2);
    QByteArray scaleRow = blankResp();
    // 238 is the letter "о" in Windows-1251, expected as the last field of row 11.
    scaleRow[5] = char(238);

    // The separator "~" and each character of a line break become one space, so CR LF leaves two.
    // Subject 4 has no rows, which makes the header count 2.
    QVector<SampleSubject> subjects = {
        {card(3, QStringLiteral("Петрова~Анна"), QStringLiteral("первая\r\nвторая~")),
         {{7, QDate(2005, 3, 15), 2, EncodeResp(a), QByteArray()},
          {9, QDate(2006, 1, 2), 3, older, QByteArray()}}},
        {card(4, QString(), QString()), {}},
        {card(8, QStringLiteral("Сидоров"), QString()),
         {{11, QDate(2007, 5, 6), 480, scaleRow, UnitC0mm0n::WordsToBytes(words.data(), 33)}}},
    };
    const QString blanks = QStringLiteral("~ ").repeated(kItemCount - 2);
    QStringList lines{
        QStringLiteral("JandorExport 2"),
        QStringLiteral("3~2~Петрова Анна~ж~15.03.1980~1~2~ ~4~5~6~первая  вторая ~0000"),
        QStringLiteral("7~15.03.2005~2~1~2") + blanks,
        QStringLiteral("9~02.01.2006~3~1~2~0") + QStringLiteral("~ ").repeated(kItemCount - 3),
        QStringLiteral("8~1~Сидоров~ж~15.03.1980~1~2~ ~4~5~6~ ~0000"),
        QStringLiteral("11~06.05.2007~480~3~5~7~9~11~13~15~17~19~21~23~25~27~29~31~33~35~37~о"),
    };
    QByteArray expected;
    for (const QString& l : lines) expected += text::toCp1251(l) + "\r\n";
    EXPECT_EQ(exportBytes(subjects), expected);
}

TEST(JandorExport, NoSubjectWithRowsWritesNothing)
{
    TextContent c = TextContent::Written;
    EXPECT_EQ(exportBytes({{card(1, QStringLiteral("А"), QString()), {}}}, &c), QByteArray());
    EXPECT_EQ(c, TextContent::Nothing);
    EXPECT_EQ(exportBytes({}, &c), QByteArray());
    EXPECT_EQ(c, TextContent::Nothing);
}

// A card index that changed between the count and the walk would leave a header that lies
// about the blocks after it: the export fails instead.
TEST(JandorExport, HeaderCountDisagreeingWithTheWalkFails)
{
    UnitC0mm0n::CardSample sample = UnitC0mm0n::CardSampleOf(
        {{card(1, QStringLiteral("А"), QString()), {{1, QDate(2005, 3, 15), 0, blankResp(),
                                                       QByteArray(66, '\0')}}}});
    ASSERT_EQ(sample.withRows, 1);
    // One subject has rows but the header is now told two, so the walk comes out one short.
    sample.withRows = 2;
    QTemporaryDir dir;
    TextFileWriter out(dir.filePath(QStringLiteral("e.jandor")));
    ASSERT_TRUE(out.open());
    EXPECT_THROW(WriteCardExport(sample, out), db::Error);
    // After the exception the caller still has to cancel the writer, and then no file may remain
    // at the path.
    out.cancel();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("e.jandor"))));
}

// A testing with 200 answers lists every scale; level texts only where the scale has answers.
TEST(JandorResultText, LinesOfAPartialResult)
{
    Answers a = blankAnswers();
    std::fill(a.begin(), a.begin() + 200, kTrue);
    const JandorScores s = CalcScaleLevels(a, 0);
    RsltTextSubject subject;
    subject.noSbj = 12;
    subject.rowPosition = 2;
    subject.fio = QStringLiteral("Иванов");
    subject.sex = QStringLiteral("м");
    subject.bday = QStringLiteral("15.03.1980");
    subject.testDate = QStringLiteral("15.03.2005");
    subject.attrCaptions = {QStringLiteral("Образование")};
    subject.attrValues = {QStringLiteral("высшее")};
    QList<ScaleTexts> texts;
    for (int i = 1; i <= 18; ++i)
        texts << ScaleTexts{QStringLiteral("Описание %1").arg(i), QStringLiteral("Высокий"),
                            QStringLiteral("Низкий")};
    // Without a profile the head takes entries 0 to 7 and the score table starts at 8, with an
    // empty entry after each row: abbreviations at 8, raw scores at 10, standard scores at 14.
    const QStringList lines = RsltTextLines(subject, s, texts, std::nullopt);
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines.mid(0, 8),
              (QStringList{QStringLiteral(" Jandor RegNo 12    TestNo2"), QStringLiteral(" ФИО: Иванов"),
                           QStringLiteral(" Пол: м"), QStringLiteral(" Дата рождения: 15.03.1980"),
                           QStringLiteral(" Дата теста: 15.03.2005"),
                           QStringLiteral(" Образование: высшее"), QStringLiteral(" Комментарий: "),
                           QString()}));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("       Шкалы \tDo\tCs")));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("  Сырой балл \t")));
    EXPECT_EQ(lines[12], QStringLiteral(" Сырой балл+ "));
    EXPECT_TRUE(lines[14].startsWith(QStringLiteral("      Т-балл \t")));
    int scaleLines = 0;
    for (int i = 0; i < 18; ++i) {
        const QString head = QStringLiteral("Шкала: %1. Описание %2").arg(scaleAbbr(i + 1)).arg(i + 1);
        // Stays -1 when no entry matches. A match must end after the description or go on with a
        // line break, so no other text can slip in between.
        int at = -1;
        for (int l = 0; l < lines.size() && at < 0; ++l)
            if (lines[l] == head || lines[l].startsWith(head + QStringLiteral("\r\n"))) at = l;
        ASSERT_GE(at, 0) << i;
        ++scaleLines;
        const bool hasLevelText = lines[at].contains(QStringLiteral("\r\n"));
        EXPECT_EQ(hasLevelText, s.answeredKeyed[i] > 0 && s.level[i] != 0) << i;
    }
    EXPECT_EQ(scaleLines, 18);

    // The name is put in capitals, and 0.876 is rounded to two places with a decimal comma.
    NearestProfileText nearest{QStringLiteral("Лидер"), 0.876, QStringLiteral("Описание типа")};
    const QStringList withProfile = RsltTextLines(subject, s, texts, nearest);
    EXPECT_TRUE(withProfile.contains(QStringLiteral("Наиболее близкий стандартный профиль: ЛИДЕР")));
    EXPECT_TRUE(withProfile.contains(QStringLiteral("Коэффициент корреляции: 0,88")));
}

TEST(JandorQuestionnaireCopy, HeaderAndItems)
{
    // Title and empty line, then three entries per item: 2 + 2 * 3 = 8.
    const QStringList lines = QstnCopyLines({QStringLiteral("Первое"), QStringLiteral("Второе")});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("  Jandor-Вопросы"), QString(),
                                  QStringLiteral("  1. Первое"),
                                  QStringLiteral("             Верно        Неверно"), QString(),
                                  QStringLiteral("  2. Второе"),
                                  QStringLiteral("             Верно        Неверно"), QString()}));
}
