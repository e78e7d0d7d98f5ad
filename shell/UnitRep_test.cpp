// The printed subject list, read back from its PDF.

#include "UnitRep.h"

#include <QProcess>
#include <QStandardPaths>

#include "ShellFixture.h"
#include "db/Table.h"

using namespace shell;

// Writes the report to a PDF in the fixture's directory and turns it back into text with
// pdftotext, so the checks run on what a reader of the printed list would see.
class SubjectListTest : public ShellFixture {
protected:
    QString pdfText(TFormRep& rep) {
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        EXPECT_TRUE(rep.writePdf(path));
        QProcess proc;
        // The -layout option keeps the columns of a printed row on one text line, which the line
        // check below needs; the last "-" sends the text to standard output.
        proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(proc.waitForFinished(30000));
        return QString::fromUtf8(proc.readAllStandardOutput());
    }
};

TEST_F(SubjectListTest, ListsSubjectsOfFilterInOrderWithCount) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QString status(64, '0');
    // One mark among 63 zeros makes a cut, shifted or wrapped status string fail the comparison.
    status[16] = '*';
    const int a = addSubject(QStringLiteral("Яковлев Яков"), QStringLiteral("м"), status, QDate(1985, 3, 9));
    addSubject(QStringLiteral("Андреева Анна"), QStringLiteral("ж"));
    const int c = addSubject(QStringLiteral("Борисов Борис"), QStringLiteral("м"));
    db::Table subjects(db, QStringLiteral("tblSubjects"));
    subjects.open();
    // The rows were added as Яковлев, Андреева, Борисов, so finding Борисов before Яковлев proves
    // that the list follows this index and not the order of insertion.
    subjects.setIndexName(QStringLiteral("IndxFIO"));
    subjects.setFilter(QStringLiteral("Sex='м'"));
    subjects.setFiltered(true);

    TFormRep rep(&subjects);
    EXPECT_EQ(rep.countText(), QStringLiteral("Всего испытуемых - 2"));
    const QString text = pdfText(rep);
    EXPECT_TRUE(text.contains(QStringLiteral("Кварион")));
    EXPECT_TRUE(text.contains(QStringLiteral("Всего испытуемых - 2")));
    for (const char* heading : {"Рег.№", "ФИО", "Дата рождения", "Выполнение тестов"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_FALSE(text.contains(QStringLiteral("Андреева")));
    const int borisov = text.indexOf(QStringLiteral("Борисов Борис"));
    const int yakovlev = text.indexOf(QStringLiteral("Яковлев Яков"));
    // A missing name gives -1, which would pass the order check below, so both positions are
    // asserted first.
    ASSERT_GE(borisov, 0);
    ASSERT_GE(yakovlev, 0);
    EXPECT_LT(borisov, yakovlev);
    // Each subject on one line: number, name, birth date and the whole status string.
    const QString line = text.mid(text.lastIndexOf('\n', yakovlev) + 1).section('\n', 0, 0);
    EXPECT_TRUE(line.contains(QString::number(a)));
    EXPECT_TRUE(line.contains(QStringLiteral("09.03.1985")));
    EXPECT_TRUE(line.contains(status)) << line.toStdString();
    EXPECT_NE(a, c);
}
