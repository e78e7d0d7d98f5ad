/*
 * Runs the row functions against a real database built from the schema scripts in a temporary
 * folder. The fixture adds one subject and opens a variant's result table linked to it; the tests
 * then create a row with InitRsltRow, score it, and read back the columns and the subject's status
 * character. Where it matters what was really stored, a second table object is opened, so that the
 * check does not rest on what the first one holds in memory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "FactorDefs.h"
#include "FactorRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "db/Table.h"

using namespace factor;

namespace {

// The ASSERT macro returns from the enclosing function without a value, so this helper has to
// return void. The scripts are looked up under the folder named by the environment variable.
void runSchema(db::Database& database, const QString& name) {
    QFile f(qEnvironmentVariable("OSTREL_SOURCE_DIR") + "/schema/" + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    database.executeScript(QString::fromUtf8(f.readAll()));
}

// Words are two bytes each, low byte first, so word 1 lies in bytes 2 and 3.
qint16 word(const QByteArray& blob, int i) {
    return qFromLittleEndian<qint16>(blob.constData() + 2 * i);
}

// One subject (born 01.01.2010, a girl) with the result table of a variant linked to it.
class FactorRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = db::Database::openFolder(dir.path(), true);
        runSchema(*database, "shell.sql");
        runSchema(*database, "factor.sql");
        sbj = std::make_unique<db::Table>(database, "tblSubjects.DB");
        sbj->open();
        sbj->append();
        sbj->setValue("FIO", QStringLiteral("Иванова Анна"));
        sbj->setValue("Sex", kFemale);
        sbj->setValue("BDay", QDate(2010, 1, 1));
        // One status character per test position, all '0' at the start, so that a '*' can only
        // come from the code under test.
        sbj->setValue("Test", QString(64, '0'));
        sbj->post();
    }

    // The link matches NoSbj of the subject with NoSubject of the result, so the table shows this
    // subject's rows. It keeps a plain pointer to sbj, which the fixture holds until the test body
    // has ended.
    std::unique_ptr<db::Table> rsltOf(int variant) {
        auto t = std::make_unique<db::Table>(database, variantDef(variant).rsltTable);
        t->setMasterLink(sbj.get(), {"NoSbj"}, {"NoSubject"});
        t->open();
        return t;
    }

    // Positions count from 1. The refresh rereads the subject first, since the status is changed
    // in the database by the save and delete functions.
    QChar status(int pos) {
        sbj->refresh();
        return sbj->asString("Test").at(pos - 1);
    }

    // Members are destroyed in reverse order: the subject table goes first, then the database
    // pointer, and the folder is removed last. Keep dir declared before the other two.
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> sbj;
};

ItemAnswers allAnswered(int variant, quint8 code) {
    ItemAnswers a(variantDef(variant).items);
    for (int i = 1; i <= a.items(); ++i) a.set(i, code);
    return a;
}

}  // namespace

TEST_F(FactorRowsTest, NewRowHoldsNoAnswers) {
    auto rslt = rsltOf(1);
    InitRsltRow(true, *rslt, 1, 131);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoSubject"), sbj->asInt("NoSbj"));
    // Variant 1 has 120 items and packs two into a character, hence 60 of them.
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(60, 'p'));
    EXPECT_EQ(rslt->asInt("Summ"), 0);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 131);
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(*rslt, 1).answered, 0);
}

TEST_F(FactorRowsTest, ReplacingARowKeepsNothingOfTheOldTesting) {
    auto rslt = rsltOf(2);
    InitRsltRow(true, *rslt, 2, 170);
    rslt->edit();
    // The new row already carries today's date, so it is moved to the past; otherwise the later
    // check of the date would pass even if the reset left it alone.
    rslt->setValue("Date", QDate(2001, 5, 5));
    rslt->post();
    ScoreAndSaveRslt(*sbj, *rslt, Build::Children, 2, allAnswered(2, 1));
    InitRsltRow(false, *rslt, 2, 0);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asInt("Age"), 0);
    EXPECT_EQ(rslt->asInt("Summ"), 0);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(word(rslt->asBytes("Scales"), 1), 0);
}

TEST_F(FactorRowsTest, OlderRowIsConvertedOnceAndWrittenBack) {
    auto rslt = rsltOf(1);
    InitRsltRow(true, *rslt, 1, 0);
    QByteArray old(60, char(0x44));
    old[0] = char(18);
    old[1] = char(52);
    rslt->edit();
    rslt->setBytes("Resp", old);
    rslt->post();
    const DecodedResp d = LoadItemAnswers(*rslt, 1);
    EXPECT_TRUE(d.converted);
    EXPECT_EQ(d.answered, 3);
    // A separate table object shows that the converted answers reached the database. Loading
    // through it must report no conversion, which is what makes the change a single event.
    db::Table fresh(database, variantDef(1).rsltTable);
    fresh.open();
    EXPECT_TRUE(fresh.asBytes("Resp").startsWith("bl"));
    EXPECT_FALSE(LoadItemAnswers(fresh, 1).converted);
}

TEST_F(FactorRowsTest, CompleteRowStoresScoresAndMarksTheStatus) {
    auto rslt = rsltOf(2);
    InitRsltRow(true, *rslt, 2, 0);
    EXPECT_TRUE(ScoreAndSaveRslt(*sbj, *rslt, Build::Children, 2, allAnswered(2, 3)));
    // The 142 items of variant 2 fill 71 characters, and two answers of code 3 together give 'k'.
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(71, 'k'));
    EXPECT_EQ(rslt->asInt("Summ"), 142);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    const QByteArray scales = rslt->asBytes("Scales");
    ASSERT_EQ(scales.size(), 66);
    const RawScores raw = CalcRawScores(2, allAnswered(2, 3));
    for (int f = 0; f < 14; ++f) EXPECT_EQ(word(scales, 1 + f), raw.raw[f]) << f;
    // Variant 2 has 14 factors in words 1 to 14, so word 15 is the first one an adult row would
    // use for secondary sums.
    EXPECT_EQ(word(scales, 15), 0);  // the children's build stores no secondary sums
    EXPECT_EQ(word(scales, 32), 15);
    // The variant number is the position in the status string: variant 2 marks the second
    // character and leaves the first.
    EXPECT_EQ(status(2), '*');
    EXPECT_EQ(status(1), '0');
}

TEST_F(FactorRowsTest, IncompleteRowLeavesTheStatus) {
    auto rslt = rsltOf(2);
    InitRsltRow(true, *rslt, 2, 0);
    ItemAnswers a = allAnswered(2, 3);
    // One gap among 142 items is enough to keep the row incomplete: Summ becomes 141.
    a.set(50, kUnanswered);
    EXPECT_FALSE(ScoreAndSaveRslt(*sbj, *rslt, Build::Children, 2, a));
    EXPECT_EQ(rslt->asInt("Summ"), 141);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(status(2), '0');
}

TEST_F(FactorRowsTest, AdultScalesCarryTheSecondaryRawSums) {
    auto rslt = rsltOf(3);
    InitRsltRow(true, *rslt, 3, 0);
    const ItemAnswers a = allAnswered(3, 1);
    ScoreAndSaveRslt(*sbj, *rslt, Build::Adult, 3, a);
    const RawScores raw = CalcRawScores(3, a);
    const QByteArray scales = rslt->asBytes("Scales");
    // Variant 3 has 16 primary factors, so secondary sum j is in word 16 + j, 17 to 20.
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(word(scales, 16 + j), secondaryRawSum(adultSecondaryWeights(), raw.raw, j)) << j;
    // Item 187's answer is kept; the last character's second half stays unanswered.
    EXPECT_EQ(rslt->asBytes("Resp").at(93), 'd');
}

TEST_F(FactorRowsTest, FailedStatusWriteStoresNothing) {
    auto rslt = rsltOf(1);
    InitRsltRow(true, *rslt, 1, 0);
    // A subject table that can no longer be written makes the status write fail after the row
    // was posted: the whole save must be undone.
    database->executeScript(
        "CREATE TRIGGER noStatus BEFORE UPDATE ON tblSubjects BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, Build::Children, 1, allAnswered(1, 1)), db::Error);
    // The unscored values must be found in the database itself, so they are read through a new
    // table before the open one is checked.
    db::Table fresh(database, variantDef(1).rsltTable);
    fresh.open();
    EXPECT_EQ(fresh.asBytes("Resp"), QByteArray(60, 'p'));
    EXPECT_EQ(fresh.asInt("Summ"), 0);
    // the open table shows what is stored, not the undone row
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(60, 'p'));
    EXPECT_EQ(rslt->asInt("Summ"), 0);

    // a delete whose status write fails keeps the row, in the database and on screen
    ASSERT_EQ(rslt->recordCount(), 1);
    // Deleting an incomplete row leaves the status alone and would not meet the trigger. Marking
    // the row complete forces the status write that has to fail.
    rslt->edit();
    rslt->setValue("Cmplt", true);
    rslt->post();
    EXPECT_THROW(UnitC0mm0n::DeleteRsltRow(*sbj, *rslt, 1), db::Error);
    EXPECT_EQ(rslt->recordCount(), 1);
    db::Table after(database, variantDef(1).rsltTable);
    after.open();
    EXPECT_EQ(after.recordCount(), 1);
}

TEST_F(FactorRowsTest, DeletingRowsSetsTheStatusFromWhatRemains) {
    auto rslt = rsltOf(1);
    // Rows: complete, complete, incomplete.
    for (quint8 code : {1, 2}) {
        InitRsltRow(true, *rslt, 1, 0);
        ScoreAndSaveRslt(*sbj, *rslt, Build::Children, 1, allAnswered(1, code));
    }
    InitRsltRow(true, *rslt, 1, 0);
    ASSERT_EQ(status(1), '*');
    rslt->last();
    UnitC0mm0n::DeleteRsltRow(*sbj, *rslt, 1);  // incomplete: status untouched
    EXPECT_EQ(status(1), '*');
    // One of the two complete rows goes here, and the other one keeps the mark in place.
    rslt->first();
    UnitC0mm0n::DeleteRsltRow(*sbj, *rslt, 1);  // a complete row remains
    EXPECT_EQ(status(1), '*');
    ASSERT_EQ(rslt->recordCount(), 1);
    UnitC0mm0n::DeleteRsltRow(*sbj, *rslt, 1);  // the only complete row
    EXPECT_EQ(status(1), '0');
    EXPECT_TRUE(rslt->isEmpty());
}

TEST_F(FactorRowsTest, AgeAtTheRowsDate) {
    auto rslt = rsltOf(1);
    InitRsltRow(true, *rslt, 1, 0);
    rslt->edit();
    rslt->setValue("Date", QDate(2021, 6, 1));
    rslt->post();
    // The row was made with age 0, so 137 has to come from the birth date and the row's date.
    EXPECT_EQ(rowAgeMonths(*sbj, *rslt), 137);  // 4169 days / 30.45 = 136.9
    // A testing date before the birth gives no age, not one counted from another century.
    rslt->edit();
    rslt->setValue("Date", QDate(1921, 6, 1));
    rslt->post();
    EXPECT_EQ(rowAgeMonths(*sbj, *rslt), -1);
    rslt->edit();
    // A row without a date gives the same -1 as an impossible one.
    rslt->setNull("Date");
    rslt->post();
    EXPECT_EQ(rowAgeMonths(*sbj, *rslt), -1);
}
