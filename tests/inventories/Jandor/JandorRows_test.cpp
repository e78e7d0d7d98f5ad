/*
 * Checks the result rows against a real database in a temporary folder. Each test starts from one
 * subject without rows, adds rows through the fixture, then saves or deletes and looks at both
 * tables. Database failures are produced by triggers, which shows that the row and the subject's
 * status change together or not at all. The result table is linked to the subject table, so the
 * row tests see the current subject's rows only.
 */
#include "JandorRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace jandor;

namespace {

// OSTREL_SOURCE_DIR must point at the source tree. A file that can't be opened gives an empty
// script, so the failure shows up later, when the tables are used.
QString schemaScript(const char* name)
{
    QFile f(QDir(qEnvironmentVariable("OSTREL_SOURCE_DIR")).filePath(
        QStringLiteral("schema/") + QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A database with the subject card index and the result table; one subject, a woman born
// 15.03.1980, whose status string is 64 "0".
class RowsFixture : public testing::Test {
protected:
    // The scripts must run before the tables are opened, and both tables must be open before the
    // link is set. The subject comes last, so the tests find it as the current record.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = db::Database::openFolder(dir.path(), true);
        database->executeScript(schemaScript("shell.sql"));
        database->executeScript(schemaScript("jandor.sql"));
        sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects.DB"));
        rslt = std::make_unique<db::Table>(database, QStringLiteral("jandorRslt.db"));
        sbj->open();
        rslt->open();
        // The link limits rslt to rows whose NoSubject equals the current NoSbj, and a new row
        // takes its subject from there. This is why recordCount counts one subject's rows.
        rslt->setMasterLink(sbj.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        addSubject(QStringLiteral("ж"));
    }

    void addSubject(const QString& sex)
    {
        sbj->append();
        sbj->setValue("FIO", "Испытуемый");
        sbj->setValue("Sex", sex);
        sbj->setValue("BDay", QDate(1980, 3, 15));
        sbj->setValue("Test", QString(64, QLatin1Char('0')));
        sbj->post();
    }

    // A row of the current subject dated 15.03.2005 holding the given Resp.
    void addRow(const QByteArray& resp, bool complete)
    {
        // The new row starts with age 0 and today's date. The fixed date set below makes the age
        // predictable: 15.03.1980 to 15.03.2005 is 25 years, or 300 months, and any other age
        // after a save would show that it was not worked out again.
        NewRsltRow(true, *rslt, 0);
        rslt->edit();
        rslt->setValue("Date", QDate(2005, 3, 15));
        rslt->setBytes("Resp", resp);
        rslt->setValue("cmplt", complete);
        rslt->post();
    }

    // The status string has one character per test, and test 17 is at index 16.
    QChar status() const { return sbj->asString("Test").at(kNoTest - 1); }
    void setStatus(QChar c)
    {
        QString t = sbj->asString("Test");
        t[kNoTest - 1] = c;
        sbj->edit();
        sbj->setValue("Test", t);
        sbj->post();
    }
    void failUpdatesOf(const char* table)
    {
        // RAISE(ABORT) undoes the failing UPDATE and reports an error, which reaches the test as
        // db::Error. The trigger fires on updates alone, so rows must be added before it is
        // installed for their table.
        database->executeScript(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                                    .arg(QLatin1String(table)));
    }

    static Answers allTrue()
    {
        Answers a = blankAnswers();
        // Stops at item 480, so the spare last byte stays unanswered.
        std::fill(a.begin(), a.begin() + kItemCount, kTrue);
        return a;
    }

    // Members are destroyed in reverse order: the tables go before the database, and the folder is
    // removed last, when the tables no longer need its files. rslt also goes before sbj, to which
    // it is linked.
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> sbj, rslt;
};

}  // namespace

TEST_F(RowsFixture, NewRowIsEmptyDatedTodayAndBelongsToTheSubject)
{
    NewRsltRow(true, *rslt, 123);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoSubject"), sbj->asInt("NoSbj"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(240, 'i'));
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 123);
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(countAnswered(LoadItemAnswers(*rslt)), 0);
}

// Saves into a row that already exists. All 480 answers are given, so the row becomes complete and
// the subject's status must change with it.
TEST_F(RowsFixture, CompleteSaveWritesRowScalesAgeAndStatus)
{
    addRow(blankResp(), false);
    const JandorScores s = ScoreAndSaveRslt(*sbj, *rslt, allTrue());
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(240, 'a'));
    EXPECT_EQ(rslt->asInt("Summ"), 480);
    EXPECT_TRUE(rslt->asBool("cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 300);
    const QByteArray blob = rslt->asBytes("Scales");
    ASSERT_EQ(blob.size(), 66);
    EXPECT_EQ(qFromLittleEndian<qint16>(blob.constData()), 0);
    for (int i = 0; i < kScaleCount; ++i)
        EXPECT_EQ(qFromLittleEndian<qint16>(blob.constData() + 2 * (i + 1)), s.raw[i]);
    EXPECT_EQ(s.raw[3], 24);  // Sp of a woman answering "Верно" to item 93
    // 16 + 1 + 47 = 64 characters: the mark for test 17 is set and the other tests keep theirs.
    EXPECT_EQ(sbj->asString("Test"), QString(16, '0') + '*' + QString(47, '0'));
}

TEST_F(RowsFixture, IncompleteSaveLeavesTheStatusAlone)
{
    addRow(blankResp(), false);
    Answers a = allTrue();
    // Index 479 is item 480, the last one, so a count that stopped one item early would miss the
    // gap.
    a[479] = kNoAnswer;
    ScoreAndSaveRslt(*sbj, *rslt, a);
    EXPECT_EQ(rslt->asInt("Summ"), 479);
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(RowsFixture, FailedStatusWriteLeavesNoCompleteRowBehind)
{
    addRow(blankResp(), false);
    // The row itself can be written here; the status update fails. The checks below show that the
    // row's changes are rolled back as well.
    failUpdatesOf("tblSubjects");
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, allTrue()), db::Error);
    // Both tables must have left edit mode, or the next action of the caller would post leftovers
    // of the failed save.
    EXPECT_EQ(rslt->state(), db::TableState::Browse);
    EXPECT_EQ(sbj->state(), db::TableState::Browse);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asBytes("Resp"), blankResp());
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(RowsFixture, FailedRowWriteThrowsAndWritesNothing)
{
    addRow(blankResp(), false);
    failUpdatesOf("JandorRslt");
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, allTrue()), db::Error);
    EXPECT_EQ(rslt->state(), db::TableState::Browse);
    EXPECT_EQ(rslt->asBytes("Resp"), blankResp());
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(RowsFixture, ReadingAnOlderRowWritesNothingAndSavingRewritesItInPairCode)
{
    // The older form holds one item in each half of a byte, the first in the high half: 0x11 is
    // true, true and 0x12 is true, false.
    QByteArray older(240, char(0x11));
    older[0] = char(0x12);
    addRow(older, false);
    bool isOlder = false;
    const Answers a = LoadItemAnswers(*rslt, &isOlder);
    EXPECT_TRUE(isOlder);
    EXPECT_EQ(a[0], kTrue);
    EXPECT_EQ(a[1], kFalse);
    // Loading has decoded the row but must not have converted it in the database.
    EXPECT_EQ(rslt->asBytes("Resp"), older);

    ScoreAndSaveRslt(*sbj, *rslt, a);
    // The pair (1, 2) becomes "b" and each (1, 1) becomes "a".
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("b") + QByteArray(239, 'a'));
    bool stillOlder = true;
    EXPECT_EQ(LoadItemAnswers(*rslt, &stillOlder), a);
    EXPECT_FALSE(stillOlder);
}

TEST_F(RowsFixture, DeletingSetsTheStatusFromTheRowsThatRemain)
{
    struct Case {
        const char* name;
        std::vector<bool> complete;  // rows in order
        // Index into the subject's rows, used as the distance to move from the first one.
        int deleted;                 // 0-based
        QChar before, after;
    };
    // The "?" in the last case is a mark that neither branch of the status rule would write, so
    // finding it again proves that the status was not touched, even though a complete row remains.
    const Case cases[] = {
        {"last complete row", {true}, 0, '*', '0'},
        {"another complete row remains", {true, false, true}, 0, '*', '*'},
        {"only incomplete rows remain", {false, true, false}, 1, '*', '0'},
        {"incomplete row: status untouched", {false, true}, 0, '?', '?'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new subject per case becomes the master record, so rows left by earlier cases are
        // outside the link and cannot affect the counts.
        addSubject(QStringLiteral("м"));
        for (bool complete : c.complete) addRow(complete ? QByteArray(240, 'a') : blankResp(), complete);
        setStatus(c.before);
        rslt->first();
        rslt->moveBy(c.deleted);
        DeleteRsltRow(*sbj, *rslt);
        EXPECT_EQ(rslt->recordCount(), int(c.complete.size()) - 1);
        EXPECT_EQ(status(), c.after);
    }
}

TEST_F(RowsFixture, FailedDeleteKeepsTheRow)
{
    addRow(QByteArray(240, 'a'), true);
    setStatus('*');
    // The trigger hits the status update that belongs to the deletion, so the row must come back
    // with the rollback.
    failUpdatesOf("tblSubjects");
    EXPECT_THROW(DeleteRsltRow(*sbj, *rslt), db::Error);
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(status(), QLatin1Char('*'));
}

