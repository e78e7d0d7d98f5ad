/*
 * Runs the result-row functions against a real database that each test builds in its own temporary
 * folder from two schema scripts. A test fills a Testing, sends it through newRsltRow,
 * completeRsltRow or saveTesting, and compares the stored fields with what went in. Checks are
 * often made through a second cursor, so they see what reached the table and not just what the
 * writing cursor holds. The subject's card and the result row are watched together, because
 * saveTesting changes both.
 */
#include "RsltRowIo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace matrices;

namespace {

// gtest creates a new fixture object for each test, so rows, triggers and keys made by one test
// are gone in the next.
class MatricesRows : public ::testing::Test {
protected:
    QTemporaryDir dir;
    db::DatabasePtr database;

    // A schema file that cannot be opened is a fatal failure here, and gtest then skips the test
    // body instead of running it without tables.
    void SetUp() override {
        database = db::Database::openFolder(dir.path(), true);
        for (const char* name : {"shell.sql", "matrices.sql"}) {
            QFile schema(QStringLiteral(SCHEMA_DIR "/") + QLatin1String(name));
            ASSERT_TRUE(schema.open(QIODevice::ReadOnly)) << name;
            database->executeScript(QString::fromUtf8(schema.readAll()));
        }
    }

    // A subject card with an all-'0' status; returns its number.
    int addSubject(int destTstng = 0, int wPlace = 0) {
        db::Table s(database, QStringLiteral("tblSubjects"));
        s.open();
        s.append();
        s.setValue("FIO", QStringLiteral("Иванов"));
        s.setValue("Test", QString(64, '0'));
        s.setValue("DestTstng", destTstng);
        s.setValue("WPlace", wPlace);
        s.post();
        return int(s.currentKey());
    }

    std::unique_ptr<db::Table> subject(int noSbj) {
        auto t = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects"));
        t->open();
        // EXPECT is used because gtest's ASSERT macros can't stand in a function that returns a
        // value; after a failed locate the cursor is still handed back.
        EXPECT_TRUE(t->locate("NoSbj", noSbj));
        return t;
    }

    // Counts through a new cursor without a filter, so rows of other subjects and rows hidden from
    // a test's own cursor are included.
    int rowCount(const Variant& v) {
        db::Table t(database, v.resultTable());
        t.open();
        return t.recordCount();
    }

    // The subject's rows, as the main window shows them.
    std::unique_ptr<db::Table> rows(const Variant& v, int noSubject) {
        auto t = std::make_unique<db::Table>(database, v.resultTable());
        t->open();
        t->setFilter(QStringLiteral("NoSubject=%1").arg(noSubject));
        t->setFiltered(true);
        return t;
    }
};

}  // namespace

TEST_F(MatricesRows, SavedTestingReadsBackInEveryForm) {
    for (int variantNo = 1; variantNo <= 5; ++variantNo) {
        const Variant& v = quilmarVariant(variantNo);
        auto t = rows(v, 7);
        Testing testing(v);
        testing.cond.tmLmt[0] = 30;
        testing.packOptns();
        // The row is created before any answer is set, so the answers and seconds read back below
        // can only have come from completeRsltRow.
        newRsltRow(testing, *t, true, 0, 7);
        testing.itemAnswers[0] = '4';
        testing.itemSeconds[1] = 12;
        // One answered item doesn't finish the testing, hence false; the row is written all the
        // same.
        EXPECT_FALSE(completeRsltRow(testing, *t)) << variantNo;

        auto again = rows(v, 7);
        ASSERT_EQ(again->recordCount(), 1) << v.resultTable().toStdString();
        EXPECT_EQ(again->asDate("Date"), QDate::currentDate());
        EXPECT_EQ(again->asInt("NoSubject"), 7);
        EXPECT_EQ(again->asBytes("Scales").size(), 66);
        EXPECT_EQ(again->asBytes("TmRspn").size(), 122);
        // A second Testing starts without the answers, so a field that readRsltRow failed to load
        // would show as a difference here.
        Testing back(v);
        readRsltRow(back, *again);
        EXPECT_EQ(back.itemAnswers, testing.itemAnswers);
        EXPECT_EQ(back.itemSeconds[1], 12);
        EXPECT_EQ(back.answeredCount, 1);
        EXPECT_EQ(back.cond.tmLmt[0], 30);
        EXPECT_EQ(back.optns, testing.optns);
    }
}

TEST_F(MatricesRows, TwoSetRowKeepsItsConditionsUntilSetTwo) {
    const Variant& v = quildenVariant();
    auto t = rows(v, 3);
    Testing testing(v);
    newRsltRow(testing, *t, true, 0, 3);
    testing.curSet = 1;
    testing.cond.tmLmt = {20, 25};
    // Sound is switched off so that the packed options differ from kDefaultOptns; otherwise the
    // check of Optns below couldn't tell a kept value from a rewritten one.
    testing.cond.sound = false;
    testing.packOptns();
    testing.itemAnswers[0] = '2';
    testing.scoreSet(1);
    completeRsltRow(testing, *t);
    EXPECT_EQ(t->asInt("Optns"), int(kDefaultOptns));  // not yet rewritten
    // The first set's limit is in the upper 16 bits and the second's in the lower: 20 * 65536 + 25
    // = 1310745.
    EXPECT_EQ(t->asInt("TmLmt"), (20 << 16) + 25);
    EXPECT_EQ(t->asInt("Summ"), 256);

    testing.curSet = 2;
    testing.packOptns();
    completeRsltRow(testing, *t);
    EXPECT_EQ(quint32(t->asInt64("Optns")), testing.optns);
}

TEST_F(MatricesRows, ConditionsOfAnEmptyTableAreTheDefaults) {
    const Variant& v = quilmarVariant(2);
    auto t = rows(v, 1);
    Testing testing(v);
    // Both values differ from the defaults, so the checks at the end prove that loadConditions
    // resets them when there is no row to read.
    testing.cond.tmLmt[0] = 40;
    testing.optns = 1;
    writeConditions(testing, *t);  // no row: nothing is created
    EXPECT_EQ(t->recordCount(), 0);
    loadConditions(testing, *t);
    EXPECT_EQ(testing.optns, kDefaultOptns);
    EXPECT_EQ(testing.cond.tmLmt[0], 0);
}

TEST_F(MatricesRows, AnswerKeyComesFromTheInstallation) {
    // A test number without a row gives an empty key and no exception, both in an empty table and,
    // further down, beside another test's row.
    EXPECT_TRUE(readAnswerKey(database, 12).isEmpty());
    db::Table keys(database, kKeyTable);
    keys.open();
    keys.append();
    keys.setValue("NoTest", 12);
    keys.setValue("AnswerKey", QString(60, '3'));
    keys.post();
    EXPECT_EQ(readAnswerKey(database, 12), QByteArray(60, '3'));
    EXPECT_TRUE(readAnswerKey(database, 11).isEmpty());
}

TEST_F(MatricesRows, SavingAWholeTestingMarksStatusAndNetworkSession) {
    const Variant& v = quilmarVariant(2);  // NoTest 11
    // WPlace holds the test number negated, -11 for NoTest 11. With that match, saving turns
    // DestTstng from -1 into 1, as the last check shows.
    const int n = addSubject(0, -11);
    auto sbj = subject(n);
    auto rslt = rows(v, n);
    Testing testing(v);
    testing.itemAnswers = QByteArray(36, '1');
    // The shell created the session's row before: the next NoT is 1.
    sbj->edit();
    sbj->setValue("DestTstng", -1);
    sbj->post();

    EXPECT_TRUE(saveTesting(testing, *sbj, *rslt, true));
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoT"), 1);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    auto card = subject(n);
    // The status has one character per test, counted from 0, so test 11 is at index 10; the count
    // below proves that no other character changed.
    EXPECT_EQ(card->asString("Test").at(10), QLatin1Char('*'));
    EXPECT_EQ(card->asString("Test").count(QLatin1Char('*')), 1);
    EXPECT_EQ(card->asInt("DestTstng"), 1);
}

TEST_F(MatricesRows, IncompleteTestingLeavesStatusAndReplacesTheCurrentRow) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject(-1, 11);  // a session of another test: no mark
    auto sbj = subject(n);
    auto rslt = rows(v, n);
    Testing testing(v);
    // The row exists before saveTesting, and the last argument false makes the save write into it:
    // the count stays at 1.
    newRsltRow(testing, *rslt, true, 0, n);
    testing.itemAnswers[0] = '2';
    EXPECT_FALSE(saveTesting(testing, *sbj, *rslt, false));
    EXPECT_EQ(rowCount(v), 1);
    EXPECT_EQ(rslt->asInt("Summ"), 1);
    auto card = subject(n);
    EXPECT_EQ(card->asString("Test"), QString(64, '0'));
    EXPECT_EQ(card->asInt("DestTstng"), -1);
}

TEST_F(MatricesRows, FailedSaveLeavesNoHalfWrittenRow) {
    const Variant& v = quilmarVariant(2);
    const int n = addSubject();
    auto sbj = subject(n);
    auto rslt = rows(v, n);
    // The trigger makes every update of a subject's card fail, so the save breaks at the status
    // mark and the result row has to be undone with it.
    database->executeScript(QStringLiteral(
        "CREATE TRIGGER no_status BEFORE UPDATE ON tblSubjects "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    Testing testing(v);
    testing.itemAnswers = QByteArray(36, '3');
    EXPECT_THROW(saveTesting(testing, *sbj, *rslt, true), db::Error);
    EXPECT_EQ(rowCount(v), 0);
    // The caller's own cursor must lose the row too, and the card must be out of its edit state,
    // or the next operation would start from a stale position.
    EXPECT_EQ(rslt->recordCount(), 0);
    EXPECT_EQ(sbj->state(), db::TableState::Browse);
    EXPECT_EQ(subject(n)->asString("Test"), QString(64, '0'));
}

TEST_F(MatricesRows, NewRowHiddenByAFilterIsStillTheOneWritten) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    auto sbj = subject(n);
    auto rslt = rows(v, n);
    Testing old(v);
    newRsltRow(old, *rslt, true, 0, n);
    // The window's cursor shows only complete rows: the new one will be hidden.
    rslt->setFilter(QStringLiteral("(NoSubject=%1) and (Cmplt=1)").arg(n));
    Testing testing(v);
    // One answer leaves Cmplt unset, so the appended row falls outside the filter as soon as it is
    // stored, and the save must still reach it.
    testing.itemAnswers[5] = '4';
    saveTesting(testing, *sbj, *rslt, true);
    db::Table all(database, v.resultTable());
    all.open();
    ASSERT_EQ(all.recordCount(), 2);
    all.first();
    EXPECT_EQ(all.asInt("Summ"), 0);  // the older row is untouched
    all.next();
    EXPECT_EQ(all.asInt("Summ"), 1);
}
