/*
 * Runs the blob readers and writers against tables in a temporary folder, created from the schema
 * script ptsd.sql. The round trips add a row, write a shared buffer to it and clear the buffer
 * before reading back, so the value can only have come from the row. The buffers are global and
 * outlive a test, so a test has to set what it checks.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "PtsdRows.h"
#include "db/Table.h"

using namespace ptsd;

namespace {

class PtsdRowsTest : public ::testing::Test {
protected:
    // The script is found through OSTREL_SOURCE_DIR; when that is unset the path starts at the
    // root and the test stops at the open assertion unless a file happens to be there.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = db::Database::openFolder(dir.path(), true);
        QFile f(qEnvironmentVariable("OSTREL_SOURCE_DIR") + "/schema/ptsd.sql");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        database->executeScript(QString::fromUtf8(f.readAll()));
    }
    // Declared before database and so destroyed after it: the folder outlives the handle held
    // here.
    QTemporaryDir dir;
    db::DatabasePtr database;
};

}  // namespace

TEST_F(PtsdRowsTest, ResultBlobRoundTripAndShortBlob) {
    db::Table t(database, "ptsdRslt.DB");
    t.open();
    t.append();
    t.setValue("NoExp", kDes);
    t.setValue("NoSubject", 3);
    t.post();
    // A row made without a blob reads as no answers and empty scaleSlots.
    SclScrBuf.answeredItems = 99;
    ASSERT_TRUE(ReadWriteSclScrVal('r', 0, t));
    EXPECT_EQ(SclScrBuf.answeredItems, 0);

    SclScrBuf.answeredItems = 28;
    SclScrBuf.answerCodes[28] = 11;
    SclScrBuf.scaleSlots[2] = ScaleSlot::make(0, 1);
    ASSERT_TRUE(ReadWriteSclScrVal('w', 0, t));
    EXPECT_EQ(t.state(), db::TableState::Browse);
    SclScrBuf = SclScrRecord();
    t.setFilter(rsltFilterOnOpen(kDes, 3));
    t.setFiltered(true);
    t.first();
    ASSERT_EQ(t.recordCount(), 1);
    ASSERT_TRUE(ReadWriteSclScrVal('r', 0, t));
    EXPECT_EQ(SclScrBuf.answerCodes[28], 11);
    EXPECT_EQ(t.asBytes("SclScrVal").size(), 148);
}

TEST_F(PtsdRowsTest, OptionsAndNormsOnTheirTables) {
    db::Table o(database, "ptsdOptn");
    o.open();
    o.append();
    o.setValue("NoRec", 1);
    o.post();
    OptnBuf.screenSettings[0] = 42;
    ASSERT_TRUE(ReadWriteSclScrVal('w', -1, o));
    OptnBuf = OptnRecord();
    ASSERT_TRUE(ReadWriteSclScrVal('r', -1, o));
    EXPECT_EQ(OptnBuf.screenSettings[0], 42);
    EXPECT_EQ(o.asBytes("SclScrVal").size(), 304);

    db::Table n(database, "ptsdNorm3");
    n.open();
    n.append();
    n.setValue("NoExp", kBdi);
    n.post();
    // No blob yet: the read fails and keeps the buffer.
    NormBuf.rows[0][0] = 5;
    EXPECT_FALSE(ReadWriteNValue('r', n));
    EXPECT_EQ(NormBuf.rows[0][0], 5);
    ASSERT_TRUE(ReadWriteNValue('w', n));
    NormBuf = NormRows();
    ASSERT_TRUE(ReadWriteNValue('r', n));
    EXPECT_EQ(NormBuf.rows[0][0], 5);
}

TEST_F(PtsdRowsTest, WriteFailureIsReportedAndLeavesTheRow) {
    db::Table t(database, "ptsdRslt");
    t.open();
    t.append();
    t.setValue("NoExp", kScl90);
    t.post();
    // With the table gone under the open cursor the write must fail, and the Browse check below
    // shows that no edit begun by writeBlob is left pending.
    database->executeScript("DROP TABLE ptsdRslt;");
    SclScrBuf.answeredItems = 1;
    EXPECT_FALSE(ReadWriteSclScrVal('w', 0, t));
    EXPECT_EQ(t.state(), db::TableState::Browse);
}
