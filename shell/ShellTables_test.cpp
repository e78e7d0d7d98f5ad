// The shell's table routines: run flag, network options record, deleting a subject.

#include "ShellTables.h"

#include "ShellFixture.h"
#include "db/Table.h"

using namespace shell;

class ShellTablesTest : public ShellFixture {};

TEST_F(ShellTablesTest, RunFlagIsWrittenAndReadAfresh) {
    db::Table run(db, QStringLiteral("tblRun.db"));
    // Writing goes through the table object, while runFlag() and ReadRunFlag() then each look at
    // the result, so a value held only in memory would not pass.
    ASSERT_TRUE(SetRunFlag(run, true));
    EXPECT_TRUE(runFlag());
    EXPECT_EQ(ReadRunFlag(run), true);
    // Another program clears it: the next read sees that.
    setRunFlag(false);
    EXPECT_EQ(ReadRunFlag(run), false);
}

TEST_F(ShellTablesTest, RunFlagTableWithoutRowGetsOne) {
    // Emptying the table keeps the table itself: the read below must then give false, not nothing,
    // and the write must add the one row instead of failing for want of a row to edit.
    db->executeScript(QStringLiteral("DELETE FROM tblRun;"));
    db::Table run(db, QStringLiteral("tblRun"));
    EXPECT_EQ(ReadRunFlag(run), false);
    ASSERT_TRUE(SetRunFlag(run, true));
    EXPECT_EQ(countRows(QStringLiteral("tblRun")), 1);
    EXPECT_TRUE(runFlag());
}

TEST_F(ShellTablesTest, MissingRunFlagTableIsReported) {
    // Naming a table that does not exist fails only on use. The write answers false and the read
    // nothing, which keeps "cannot be read" apart from "read as false".
    db::Table run(db, QStringLiteral("NoSuchRun"));
    EXPECT_FALSE(SetRunFlag(run, true));
    EXPECT_EQ(ReadRunFlag(run), std::nullopt);
}

TEST_F(ShellTablesTest, NetworkOptionsComeFromRecordEight) {
    db::Table init(db, QStringLiteral("tblInit"));
    init.open();
    for (int r = 1; r <= 10; ++r) {
        init.append();
        init.setValue(QStringLiteral("NoFnt"), r);
        // Record 8 alone holds 13 and the other nine hold 2, so a read that lands on a
        // neighbouring record gets another value.
        init.setValue(QStringLiteral("BtnSz"), r == 8 ? 13 : 2);
        init.post();
    }
    // The cursor is put on record 1 on purpose: ReadNetOptions has to move to record 8 by itself.
    init.first();
    const NetOptions o = ReadNetOptions(init);
    EXPECT_EQ(o.speed, 1);
    EXPECT_EQ(o.monitorIntervalMs(), 500);
    EXPECT_TRUE(o.autoReplace);
    EXPECT_FALSE(o.reset);
}

TEST_F(ShellTablesTest, NetworkOptionsDefaultWithoutRecordEight) {
    db::Table init(db, QStringLiteral("tblInit"));
    init.open();
    for (int r = 1; r <= 7; ++r) {
        init.append();
        // All seven records hold 13, so falling back to the last or the current record would show
        // up as something other than the standard options.
        init.setValue(QStringLiteral("BtnSz"), 13);
        init.post();
    }
    EXPECT_EQ(ReadNetOptions(init), NetOptions{});
    db::Table missing(db, QStringLiteral("NoSuchInit"));
    EXPECT_EQ(ReadNetOptions(missing), NetOptions{});
}

// Gives both subjects the same four results, two in JandorRslt and two in ptsdRslt, and the one to
// be deleted a fifth row with NoExp 7.
class DeleteSubjectTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        keep = addSubject(QStringLiteral("Остаётся"));
        gone = addSubject(QStringLiteral("Удаляется"));
        for (int s : {keep, gone}) {
            addResult(QStringLiteral("JandorRslt"), s, 10, true);
            addResult(QStringLiteral("JandorRslt"), s, 5, false);
            addResult(QStringLiteral("ptsdRslt"), s, 3, true, {}, 4);
            addResult(QStringLiteral("ptsdRslt"), s, 3, true, {}, 11);
        }
        // A row of the shared table that belongs to no catalogue instrument.
        addResult(QStringLiteral("ptsdRslt"), gone, 1, false, {}, 7);
        subjects.setDatabase(db);
        subjects.setTableName(QStringLiteral("tblSubjects"));
        subjects.open();
        // The routine deletes the subject under the cursor, so the cursor has to stand on the
        // right card before each test.
        ASSERT_TRUE(subjects.locate(QStringLiteral("NoSbj"), gone));
    }
    db::Table subjects;
    int keep = 0, gone = 0;
};

TEST_F(DeleteSubjectTest, RemovesCardAndItsRowsOnly) {
    DeleteSubjectWithResults(db, subjects);

    EXPECT_EQ(countRows(QStringLiteral("tblSubjects")), 1);
    EXPECT_EQ(countRows(QStringLiteral("JandorRslt"), QStringLiteral("NoSubject"), gone), 0);
    EXPECT_EQ(countRows(QStringLiteral("JandorRslt"), QStringLiteral("NoSubject"), keep), 2);
    EXPECT_EQ(countRows(QStringLiteral("ptsdRslt"), QStringLiteral("NoSubject"), keep), 2);
    EXPECT_EQ(countRows(QStringLiteral("ptsdRslt"), QStringLiteral("NoSubject"), gone), 1);
    // Of the three ptsdRslt rows, those with NoExp 4 and 11 are gone and the one with 7 is left.
    EXPECT_EQ(fieldOf(QStringLiteral("ptsdRslt"), QStringLiteral("NoSubject"), gone,
                      QStringLiteral("NoExp")).toInt(),
              7);
}

TEST_F(DeleteSubjectTest, FailureChangesNothing) {
    // The shared table refuses deletions: nothing of the subject may go, not even what was
    // deleted before the failure.
    db->executeScript(QStringLiteral(
        "CREATE TRIGGER keep_ptsd BEFORE DELETE ON ptsdRslt BEGIN SELECT RAISE(ABORT, 'locked'); "
        "END;"));
    EXPECT_THROW(DeleteSubjectWithResults(db, subjects), db::Error);

    EXPECT_EQ(countRows(QStringLiteral("tblSubjects")), 2);
    // These two rows would be missing if the work done before the refused deletion were not rolled
    // back.
    EXPECT_EQ(countRows(QStringLiteral("JandorRslt"), QStringLiteral("NoSubject"), gone), 2);
    EXPECT_EQ(countRows(QStringLiteral("ptsdRslt"), QStringLiteral("NoSubject"), gone), 3);
}
