/*
 * Checks against a test database that making, saving and deleting a result row keep the row, its
 * Scales blob and the subject's status character in step, and that display settings fall back to
 * the defaults. The fixture creates the results table for each test, which then builds the rows it
 * needs through the functions under test. The fault cases repeat one save with a different column
 * refusing its update.
 */
#include "framework/core/QuestRows.h"

#include <QtEndian>

#include "framework/testsupport/QuestTestDb.h"

using namespace quest;

namespace {

const QString kTable = QStringLiteral("QuestRslt");
// Status position 4, three items, a blank Resp of two characters: 3 answers make a row complete, 2
// do not.
const RowShape kShape{4, 3, QByteArray("ii")};

// The caller states the number of answers; it is not derived from resp. The scale goes into word 1
// and the other words stay 0.
RowContent content(const QByteArray& resp, int answered, qint16 firstScale) {
    RowContent c{resp, answered, {}};
    c.scales[1] = firstScale;
    return c;
}

class QuestRowsTest : public QuestTestDb {
  protected:
    void SetUp() override {
        openDatabase({QStringLiteral("CREATE TABLE QuestRslt (\"NoT\" INTEGER PRIMARY KEY "
                                     "AUTOINCREMENT, NoSubject INTEGER, Age SMALLINT, Date DATE, "
                                     "Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB);")},
                     kTable);
    }
    // Word 1 starts at byte 2. The temporary byte array lives until the end of the full
    // expression, so the pointer is still valid during the read.
    qint16 firstScale() const {
        return qFromLittleEndian<qint16>(rslt->asBytes("Scales").constData() + 2);
    }
};

}  // namespace

TEST_F(QuestRowsTest, NewRowIsEmptyDatedTodayWithZeroScales) {
    NewRsltRow(true, *rslt, kShape, 17);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoSubject"), sbj->asInt("NoSbj"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asInt("Age"), 17);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_TRUE(rslt->isNull("Summ"));
    EXPECT_EQ(ReadResp(*rslt), QByteArray("ii"));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
}

TEST_F(QuestRowsTest, SaveOnASubjectWithoutRowsAppendsOneAndMarksACompleteRow) {
    EXPECT_TRUE(ReadResp(*rslt).isEmpty());
    EXPECT_TRUE(SaveRsltRow(*sbj, *rslt, kShape, content("ab", 3, 12)));
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("ab"));
    EXPECT_EQ(rslt->asInt("Summ"), 3);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    EXPECT_EQ(firstScale(), 12);
    EXPECT_EQ(status(4), QLatin1Char('*'));
}

TEST_F(QuestRowsTest, ReplacingARowKeepsItsDateAndWritesItsAge) {
    NewRsltRow(true, *rslt, kShape, 0);
    rslt->edit();
    rslt->setValue("Date", QDate(2005, 3, 15));
    rslt->post();
    // The expected age of 300 months is counted to the row's date in 2005, not to today. The row
    // was made with age 0, so the save must have written it.
    EXPECT_FALSE(SaveRsltRow(*sbj, *rslt, kShape, content("ai", 2, 5)));
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asDate("Date"), QDate(2005, 3, 15));
    EXPECT_EQ(rslt->asInt("Age"), 300);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(status(4), QLatin1Char('0'));  // an incomplete row never writes the status
}

struct Fault {
    const char* table;
    const char* column;
};

class QuestRowsFault : public QuestRowsTest, public testing::WithParamInterface<Fault> {};

// Row, blob and status are one save: a failure of any of them stores none.
TEST_P(QuestRowsFault, AFailedWriteStoresNothing) {
    // Made before the failure is set up, so its blank Resp, zero Scales and empty Summ are the
    // state the failed save has to leave.
    NewRsltRow(true, *rslt, kShape, 0);
    failUpdatesOf(QLatin1String(GetParam().table), QLatin1String(GetParam().column));
    EXPECT_THROW(SaveRsltRow(*sbj, *rslt, kShape, content("ab", 3, 12)), db::Error);
    rslt->refresh();
    sbj->refresh();
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("ii"));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_TRUE(rslt->isNull("Summ"));
    EXPECT_EQ(status(4), QLatin1Char('0'));
}

INSTANTIATE_TEST_SUITE_P(RowBlobOrStatus, QuestRowsFault,
                         testing::Values(Fault{"QuestRslt", "Scales"}, Fault{"QuestRslt", "Resp"},
                                         Fault{"tblSubjects", "Test"}));

TEST_F(QuestRowsTest, DeletingSetsTheStatusByTheRowsThatRemain) {
    SaveRsltRow(*sbj, *rslt, kShape, content("ab", 3, 1), true);  // complete
    SaveRsltRow(*sbj, *rslt, kShape, content("ai", 2, 1), true);  // incomplete
    SaveRsltRow(*sbj, *rslt, kShape, content("ab", 3, 1), true);  // complete
    ASSERT_EQ(rslt->recordCount(), 3);
    DeleteRsltRow(*sbj, *rslt, kShape);  // another complete row remains
    EXPECT_EQ(status(4), QLatin1Char('*'));
    // Of the remaining complete and incomplete rows the complete one goes, so no row with all 3
    // answers is left and the status falls to "0".
    rslt->first();
    DeleteRsltRow(*sbj, *rslt, kShape);
    EXPECT_EQ(status(4), QLatin1Char('0'));
    ASSERT_EQ(rslt->recordCount(), 1);
    SaveRsltRow(*sbj, *rslt, kShape, content("ab", 3, 1), true);  // complete
    rslt->first();
    DeleteRsltRow(*sbj, *rslt, kShape);  // incomplete, a row remains: the status stays
    EXPECT_EQ(status(4), QLatin1Char('*'));
    ASSERT_EQ(rslt->recordCount(), 1);
    // An incomplete save does not touch the status, so "*" stays although the only row now has 2
    // of 3 answers.
    SaveRsltRow(*sbj, *rslt, kShape, content("ai", 2, 1), false);  // the last row made incomplete
    EXPECT_EQ(status(4), QLatin1Char('*'));
    DeleteRsltRow(*sbj, *rslt, kShape);  // no row left: no result either
    EXPECT_EQ(status(4), QLatin1Char('0'));
    EXPECT_EQ(rslt->recordCount(), 0);
    DeleteRsltRow(*sbj, *rslt, kShape);  // nothing to delete
}

TEST_F(QuestRowsTest, DisplaySettingsComeFromTheTestsRecordWhenItExists) {
    using namespace UnitC0mm0n;
    TDspSettings defaults;
    defaults.clWnd = 0x123456;
    SetFontSetting(QStringLiteral("Arial"), 9, fsBold, kCyrillic, 0, 0, 0, defaults.FntPrss);
    EXPECT_FALSE(LoadDspSettings(nullptr, 4, defaults));
    EXPECT_EQ(CurDspSettings, defaults);
    EXPECT_EQ(DefDspSettings, defaults);

    database->executeScript(testsupport::schemaScript(QStringLiteral("framework.sql")));
    db::Table init(database, QStringLiteral("tblInit.DB"));
    init.open();
    // Each record gets its own number as clWnd, so a load that took a wrong record would show 1, 2
    // or 3 instead of the default.
    for (int n = 1; n <= 3; ++n) {
        init.append();
        init.setValue("NoFnt", n);
        init.setValue("clWnd", n);
        init.post();
    }
    EXPECT_FALSE(LoadDspSettings(&init, 4, defaults));  // no record 4 yet
    EXPECT_FALSE(DspRowFound);
    EXPECT_EQ(CurDspSettings.clWnd, 0x123456);
    init.append();
    init.setValue("NoFnt", 4);
    init.setValue("clWnd", 77);
    init.setValue("BtnSz", 41);
    init.post();
    // Moves the cursor off record 4, so the load has to find it by number.
    init.first();
    EXPECT_TRUE(LoadDspSettings(&init, 4, defaults));
    EXPECT_TRUE(DspRowFound);
    EXPECT_EQ(CurDspSettings.clWnd, 77);
    EXPECT_EQ(BtnTxtWidth, 41);
    EXPECT_EQ(DefDspSettings, defaults);
}
