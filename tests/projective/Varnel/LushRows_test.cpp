/*
 * Exercises the row and settings storage against a test database. The row tests write through
 * StoreLushEdit, which uses its own tables, and then refresh the fixture's table before looking at
 * it. Status is read through a separate table, so the checks see what the database holds. Two
 * tests make subject writes fail to show that row and status change together or not at all. The
 * settings tests fill tblInit with just enough or too few records.
 */
#include "LushRows.h"

#include "../ProjectiveDb.h"
#include "framework/core/UnitC0mm0n.h"

using namespace varnel;

namespace {

// rslt is linked to sbj, so it shows the rows of the current subject only, and moving sbj changes
// which rows the tests see. SetUp ends on the first subject.
class LushRowsTest : public ProjectiveDb {
protected:
    void SetUp() override
    {
        ProjectiveDb::SetUp();
        sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects"));
        rslt = std::make_unique<db::Table>(database, QStringLiteral("LushRslt.db"));
        sbj->open();
        rslt->open();
        rslt->setMasterLink(sbj.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        first = addSubject(*sbj, QStringLiteral("Андреева"));
        second = addSubject(*sbj, QStringLiteral("Борисов"));
        sbj->locate(QStringLiteral("NoSbj"), first);
    }

    QChar status(int noSbj)
    {
        db::Table t(database, QStringLiteral("tblSubjects"));
        t.open();
        t.locate(QStringLiteral("NoSbj"), noSbj);
        // Index 13 is the fourteenth character of the status text, the one that belongs to this
        // test.
        return t.asString(QStringLiteral("Test")).at(13);
    }

    // A noT of 0 asks for a new row. The choices are passed on unpadded, so "" stands for a choice
    // not made.
    LushEdit edit(int noSbj, qint64 noT, const char* c1, const char* c2)
    {
        LushEdit e;
        e.noSbj = noSbj;
        e.noT = noT;
        e.choices = {QByteArray(c1), QByteArray(c2)};
        return e;
    }

    std::unique_ptr<db::Table> sbj, rslt;
    int first = 0, second = 0;
};

}  // namespace

TEST_F(LushRowsTest, NewRowIsBlankAndIncomplete)
{
    NewLushRow(true, *rslt, 0);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(16, ' '));
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(rslt->asInt("Summ"), 0);
    EXPECT_EQ(rslt->asInt("NoSubject"), first);
    const QByteArray scales = rslt->asBytes("Scales");
    // 66 bytes are 33 words of two bytes with the low byte first, so word 0 = 10 reads 0a 00 and
    // the other 32 words are zero.
    ASSERT_EQ(scales.size(), 66);
    EXPECT_EQ(scales.left(2), QByteArray("\x0a\x00", 2));
    EXPECT_EQ(scales.mid(2), QByteArray(64, '\0'));
}

TEST_F(LushRowsTest, StoredChoicesCarryTheirIndicesAndTheStatus)
{
    ColourResult r;
    const qint64 noT = StoreLushEdit(database, edit(first, 0, "34251607", "01234567"), true, r);
    rslt->refresh();
    ASSERT_TRUE(rslt->locate("NoT", noT));
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("3425160701234567"));
    EXPECT_EQ(rslt->asInt("Summ"), 2);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    // Word n starts at byte 2n: bytes 2 and 3 are word 1, bytes 12 and 13 word 6. The value 300 is
    // stored as 44 + 1 * 256.
    const QByteArray s = rslt->asBytes("Scales");
    EXPECT_EQ(qint16(uchar(s[2]) | uchar(s[3]) << 8), 300);   // ВК of choice 1
    EXPECT_EQ(qint16(uchar(s[12]) | uchar(s[13]) << 8), 562); // СО of choice 2
    EXPECT_EQ(status(first), QLatin1Char('*'));
    EXPECT_EQ(status(second), QLatin1Char('0'));
}

// Both saves pass dateToday = false, so the status is worked out from the rows. Blanking choice 1
// leaves one valid choice, the only row is no longer complete, and "*" falls back to "0".
TEST_F(LushRowsTest, StatusGoesBackWhenTheOnlyCompleteRowIsCleared)
{
    ColourResult r;
    const qint64 noT = StoreLushEdit(database, edit(first, 0, "34251607", "70615243"), false, r);
    ASSERT_EQ(status(first), QLatin1Char('*'));
    StoreLushEdit(database, edit(first, noT, "        ", "70615243"), false, r);
    EXPECT_EQ(status(first), QLatin1Char('0'));
    EXPECT_EQ(r.summ(), 1);
}

// Two rows of the first subject and a blank one of the second exist when row a is edited. Looking
// only at the current record would hit the second subject's row, so that row and row b are both
// checked for changes.
TEST_F(LushRowsTest, EditsGoToTheirOwnRowWhateverIsCurrent)
{
    ColourResult r;
    const qint64 a = StoreLushEdit(database, edit(first, 0, "34251607", ""), false, r);
    const qint64 b = StoreLushEdit(database, edit(first, 0, "01234567", ""), false, r);
    sbj->locate(QStringLiteral("NoSbj"), second);  // the other subject is current now
    NewLushRow(true, *rslt, 0);

    StoreLushEdit(database, edit(first, a, "70615243", "70615243"), false, r);
    // This table has no master link and can find rows of the first subject while sbj stands on the
    // second.
    db::Table all(database, QStringLiteral("LushRslt"));
    all.open();
    ASSERT_TRUE(all.locate("NoT", a));
    EXPECT_EQ(all.asBytes("Resp"), QByteArray("7061524370615243"));
    ASSERT_TRUE(all.locate("NoT", b));
    EXPECT_EQ(all.asBytes("Resp").left(8), QByteArray("01234567"));
    rslt->refresh();
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(16, ' '));  // the second subject's row untouched
    EXPECT_EQ(status(first), QLatin1Char('*'));
    EXPECT_EQ(status(second), QLatin1Char('0'));
}

TEST_F(LushRowsTest, EditsOfADeletedRowAreKeptInANewRow)
{
    ColourResult r;
    const qint64 a = StoreLushEdit(database, edit(first, 0, "34251607", ""), false, r);
    rslt->refresh();
    // DeleteLushRow removes the current row, so row a must be current first.
    rslt->locate("NoT", a);
    DeleteLushRow(*sbj, *rslt);
    const qint64 b = StoreLushEdit(database, edit(first, a, "34251607", "34251607"), false, r);
    EXPECT_NE(a, b);
    rslt->refresh();
    // One row, not two: the edit for the vanished number made a single new row.
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(status(first), QLatin1Char('*'));
}

// The complete row is stored first and the incomplete one second, so last() picks the incomplete
// one. Deleting it leaves "*", since a complete row remains; deleting the other leaves no row and
// gives "0".
TEST_F(LushRowsTest, DeletingSetsTheStatusFromTheRowsLeft)
{
    ColourResult r;
    StoreLushEdit(database, edit(first, 0, "34251607", "34251607"), false, r);
    StoreLushEdit(database, edit(first, 0, "34251607", ""), false, r);
    rslt->refresh();
    rslt->last();
    DeleteLushRow(*sbj, *rslt);  // the incomplete one
    EXPECT_EQ(status(first), QLatin1Char('*'));
    rslt->first();
    DeleteLushRow(*sbj, *rslt);
    EXPECT_EQ(status(first), QLatin1Char('0'));
    EXPECT_TRUE(rslt->isEmpty());
}

TEST_F(LushRowsTest, AFailedDeleteKeepsTheRowInTheTableAndTheStatus)
{
    ColourResult r;
    StoreLushEdit(database, edit(first, 0, "34251607", "34251607"), false, r);
    rslt->refresh();
    // Switched on only after the row is stored, because storing it writes the subject's status as
    // well.
    failSubjectWrites();
    EXPECT_THROW(DeleteLushRow(*sbj, *rslt), db::Error);
    // There is no refresh before these checks: the table itself must show the row again after the
    // failed delete.
    EXPECT_EQ(rslt->recordCount(), 1);  // the table shows the row the database still holds
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("3425160734251607"));
    EXPECT_EQ(status(first), QLatin1Char('*'));
}

// The mirror case of the failed delete: the new row must vanish when the status cannot be written.
TEST_F(LushRowsTest, AFailedStatusWriteStoresNothing)
{
    failSubjectWrites();
    ColourResult r;
    EXPECT_THROW(StoreLushEdit(database, edit(first, 0, "34251607", "34251607"), true, r),
                 db::Error);
    rslt->refresh();
    EXPECT_TRUE(rslt->isEmpty());
    EXPECT_EQ(status(first), QLatin1Char('0'));
}

namespace {
class ColourSettingsStore : public ProjectiveDb {
protected:
    void SetUp() override
    {
        ProjectiveDb::SetUp();
        database->executeScript(schemaScript("framework.sql"));
        init = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"));
        init->open();
    }
    // Each record gets the same values apart from its number, so a changed record stands out.
    void addRecords(int n)
    {
        for (int i = 1; i <= n; ++i) {
            init->append();
            init->setValue("NoFnt", i);
            init->setValue("TxtSz", 12);
            init->setValue("FntTxt", "Arial|8||0|0|204|0|");
            init->post();
        }
    }
    std::unique_ptr<db::Table> init;
};
}  // namespace

// With 31 records the target lies in the middle, and a write to a wrong position would still find
// a record. The settings are read back into fresh objects, so nothing can survive in memory alone.
TEST_F(ColourSettingsStore, SettingsSurviveARestartInRecordFourteen)
{
    addRecords(31);
    ColourSettings s;
    UnitC0mm0n::TDspSettings rec;
    ASSERT_TRUE(LoadColourSettings(*init, s, rec));
    s.CardsToPick = 8;
    s.Seed = 4711;
    s.CardColour[8] = 0x102030;
    StoreColourSettings(*init, s, rec);

    ColourSettings back;
    UnitC0mm0n::TDspSettings rec2;
    ASSERT_TRUE(LoadColourSettings(*init, back, rec2));
    EXPECT_EQ(back.CardsToPick, 8);
    EXPECT_EQ(back.Seed, 4711);
    EXPECT_EQ(back.CardColour[8], 0x102030);
    EXPECT_EQ(rec2.TxtSz, 12);  // written back as it was read
    // Twelve steps from the first record lead to the thirteenth, the neighbour just before the one
    // written.
    init->first();
    init->moveBy(12);
    EXPECT_EQ(init->asString("FntTxt"), QStringLiteral("Arial|8||0|0|204|0|"));  // row 13 alone
}

// Thirteen records are one too few. Seed starts at 99, so reading 0 afterwards shows that the
// failed load really replaced the settings with the defaults.
TEST_F(ColourSettingsStore, FewerThanFourteenRecordsKeepTheDefaults)
{
    addRecords(13);
    ColourSettings s;
    s.Seed = 99;
    UnitC0mm0n::TDspSettings rec;
    EXPECT_FALSE(LoadColourSettings(*init, s, rec));
    EXPECT_EQ(s.Seed, 0);
    EXPECT_EQ(s.CardColour, DefaultColourSettings().CardColour);
    StoreColourSettings(*init, s, rec);  // nothing to write into
    EXPECT_EQ(init->recordCount(), 13);
}
