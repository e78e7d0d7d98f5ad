/*
 * Checks the export through a real file and the interpretation lines as a plain list. The fixture
 * fills a test database with three subjects, gives the first one two rows through StoreLushEdit,
 * and reads the written file back as lines. The scope of an export is set by two things, the
 * filter on the subject table and the optional list of subject numbers, and the tests vary both.
 */
#include "LushOutputs.h"

#include <QFile>

#include "../ProjectiveDb.h"
#include "LushRows.h"
#include "text/Codepage.h"

using namespace varnel;
using namespace UnitC0mm0n;

namespace {

class ColourExport : public ProjectiveDb {
protected:
    // The name and the note carry separators and line breaks on purpose, and the second subject
    // has no name, so one export covers both cleaning and empty fields. Neither row has two full
    // choices, so the first subject's status stays "0".
    void SetUp() override
    {
        ProjectiveDb::SetUp();
        sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects"));
        rslt = std::make_unique<db::Table>(database, QStringLiteral("LushRslt"));
        sbj->open();
        rslt->open();
        first = addSubject(*sbj, QStringLiteral("Андреева~Анна\r\nПетровна"));
        second = addSubject(*sbj, QString());
        third = addSubject(*sbj, QStringLiteral("Васильев"));
        // edit() works on the current record, so the first subject is made current before its note
        // and group are changed.
        sbj->locate(QStringLiteral("NoSbj"), first);
        sbj->edit();
        sbj->setValue(QStringLiteral("Note"), QStringLiteral("заметка~с\nпереносом"));
        sbj->setValue(QStringLiteral("Group2"), 4);
        sbj->post();
        addRow(first, "34251607", "0123");
        addRow(first, "", "70615243");
    }

    // noT stays 0, so each call makes a new row. The choices are padded to eight characters here:
    // "0123" is stored with four blanks behind it and "" as eight blanks.
    void addRow(int noSbj, const char* c1, const char* c2)
    {
        LushEdit e;
        e.noSbj = noSbj;
        e.choices = {QByteArray(c1).leftJustified(8, ' '), QByteArray(c2).leftJustified(8, ' ')};
        ColourResult r;
        StoreLushEdit(database, e, false, r);
    }

    // The export of the sample as the file's lines; empty when nothing was written.
    QStringList exportLines(const QVector<int>* only)
    {
        const QString path = dir.filePath(QStringLiteral("out.lus"));
        // Several exports in one test use the same path, so the old file goes first; otherwise the
        // check that no file exists after cancel() could meet the previous one.
        QFile::remove(path);
        TextFileWriter out(path);
        EXPECT_TRUE(out.open());
        const CardSample sample =
            OpenCardSample(*sbj, ExportCardFields(), *rslt, LushExportRowFields(), only);
        if (WriteColourExport(sample, out) == TextContent::Nothing) {
            out.cancel();
            EXPECT_FALSE(QFile::exists(path));
            return {};
        }
        EXPECT_TRUE(out.commit());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = text::fromCp1251(bytes).split(QStringLiteral("\r\n"));
        // The last line also ends in "\r\n", so the split leaves an empty piece at the end, which
        // is not a line of the file.
        lines.removeLast();
        return lines;
    }

    std::unique_ptr<db::Table> sbj, rslt;
    int first = 0, second = 0, third = 0;
};


}  // namespace

// Fixes the exact text of the export. In the name, "~" becomes one blank and "\r\n" two, one for
// each character, which is why two blanks stand before the last word. An empty name or group is
// written as one blank, but an empty note as nothing, hence "~~" before the status.
TEST_F(ColourExport, EverySubjectOfTheScopeIsWrittenWithItsRows)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString zeros(64, QLatin1Char('0'));
    const QStringList expected{
        QStringLiteral("VarnelExport 3"),
        // no attribute chosen: one blank per group; the note's "~" and line break are blanks
        QStringLiteral("%1~2~Андреева Анна  Петровна~ж~15.03.1980~ ~4~ ~ ~ ~ ~заметка с "
                       "переносом~%2")
            .arg(first)
            .arg(zeros),
        today + QStringLiteral("~34251607~0123    "),
        today + QStringLiteral("~        ~70615243"),
        QStringLiteral("%1~0~ ~ж~15.03.1980~ ~ ~ ~ ~ ~ ~~%2").arg(second).arg(zeros),
        QStringLiteral("%1~0~Васильев~ж~15.03.1980~ ~ ~ ~ ~ ~ ~~%2").arg(third).arg(zeros),
    };
    EXPECT_EQ(exportLines(nullptr), expected);
}

TEST_F(ColourExport, TheHeaderCountsTheSubjectsWrittenAndNothingMeansNoFile)
{
    // The line count is the header, one line per subject and one per row: 1 + 1 for the third
    // subject, and 1 + 2 + 2 for the first and third with the first one's two rows. The unknown
    // number 999 adds neither a line nor a count.
    const struct {
        QVector<int> only;
        QString header;
        int lines;
    } cases[] = {
        {{third}, QStringLiteral("VarnelExport 1"), 2},             // the current subject, no rows
        {{first, 999, third}, QStringLiteral("VarnelExport 2"), 5},  // 999 is not in the index
    };
    for (const auto& c : cases) {
        const QStringList lines = exportLines(&c.only);
        ASSERT_EQ(lines.size(), c.lines) << c.header.toStdString();
        EXPECT_EQ(lines.first(), c.header);
    }
    // a filter that leaves nobody
    sbj->setFilter(QStringLiteral("NoSbj=-5"));
    sbj->setFiltered(true);
    EXPECT_TRUE(exportLines(nullptr).isEmpty());
    const QVector<int> none;
    // The filter is switched off again so that the empty list alone is the reason for the empty
    // result.
    sbj->setFiltered(false);
    EXPECT_TRUE(exportLines(&none).isEmpty());
}

TEST(ColourTextFile, InterpretationFileListsSubjectIndicesAndTexts)
{
    ColourSubject s{QStringLiteral("Андреева"), QStringLiteral("ж"), QStringLiteral("15.03.1980"),
                    QStringLiteral("01.02.2020"), QStringLiteral("39 лет 11 мес"),
                    QStringLiteral("первая\r\nвторая")};
    // The second choice is not eligible and gets no line. The note breaks with "\r\n" and the text
    // with "\n", and both must split. Two empty lines precede the function: one closes the note,
    // the other opens the text.
    const QStringList lines = InterpretationFileLines(
        s, {QByteArray("34251607"), QByteArray("0123456 ")}, {true, false},
        {QStringLiteral("УТ a"), QStringLiteral("УК b"), QStringLiteral("СО c"),
         QStringLiteral("ВК d")},
        {{QStringLiteral("+ + 34"), QStringLiteral("Текст\nв две строки")}});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Андреева, ж"),
                                  QStringLiteral("Дата рождения 15.03.1980"),
                                  QStringLiteral("Дата теста 01.02.2020"),
                                  QStringLiteral("39 лет 11 мес"),
                                  QStringLiteral("Выбор1: 34251607"),
                                  QString(),
                                  QStringLiteral("ВК d"),
                                  QStringLiteral("СО c"),
                                  QStringLiteral("УК b"),
                                  QStringLiteral("УТ a"),
                                  QString(),
                                  QStringLiteral("первая"),
                                  QStringLiteral("вторая"),
                                  QString(),
                                  QString(),
                                  QStringLiteral("Функция + + 34"),
                                  QStringLiteral("Текст"),
                                  QStringLiteral("в две строки")}));
}
