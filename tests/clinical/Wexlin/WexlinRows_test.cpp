/*
 * Runs the row and display-settings functions against a test database, once for each
 * questionnaire. The fixture opens the tables and supplies sbj and rslt, on which the tests act
 * and whose fields they then read back. Expected item counts, test numbers and table names come
 * from subTest, so the same test bodies serve both parameters.
 */
#include "WexlinRows.h"

#include <gtest/gtest.h>

#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RsltRowsFixture.h"
#include "text/Colors.h"

using namespace wexlin;

namespace {

// The parameter is the sub-test number, which the helpers turn into that questionnaire's own
// values.
class WexlinRowsTest : public testsupport::RsltRowsFixture,
                       public testing::WithParamInterface<int> {
  protected:
    void SetUp() override { openRows(QStringLiteral("wexlin.sql"), table()); }
    int sub() const { return GetParam(); }
    int items() const { return subTest(sub()).itemCount; }
    int noTest() const { return subTest(sub()).noTest; }
    QString table() const { return subTest(sub()).resultTable; }

    // The first `answered` items answered "Да", the rest not.
    Answers yes(int answered) const {
        // answered must not exceed the size of Answers, as the fill does not check its end.
        Answers a = blankAnswers();
        std::fill(a.begin(), a.begin() + answered, kYes);
        return a;
    }
    // Stores resp directly, past the scoring, so a test can start from any stored form. Summ is
    // set to 1 to give a later save something to overwrite.
    void addRow(const QByteArray& resp) {
        NewRsltRow(sub(), true, *rslt, 0);
        rslt->edit();
        rslt->setBytes("Resp", resp);
        rslt->setValue("Summ", 1);
        rslt->post();
    }
};

}  // namespace

TEST_P(WexlinRowsTest, NewRowHoldsNoAnswers) {
    NewRsltRow(sub(), true, *rslt, 40);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoSubject"), sbj->asInt("NoSbj"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(38, 'i'));
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 40);
    // 66 bytes are the 33 two-byte words that the save test compares.
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(sub(), *rslt), blankAnswers());
}

// A complete testing marks the status character of its own test; one item short does not.
TEST_P(WexlinRowsTest, SaveWritesTheRowAndMarksACompleteOne) {
    // The boundary on both sides: every item answered, then one short. Each pass adds its own
    // subject, so the status and rows of the first pass do not reach the second.
    for (int answered : {items(), items() - 1}) {
        SCOPED_TRACE(answered);
        addSubject(QStringLiteral("м"));
        addRow(blankResp());
        const Scores s = ScoreAndSaveRslt(sub(), *sbj, *rslt, yes(answered));
        const bool complete = answered == items();
        EXPECT_EQ(s.answered, answered);
        EXPECT_EQ(rslt->asInt("Summ"), answered);
        EXPECT_EQ(rslt->asBool("cmplt"), complete);
        EXPECT_EQ(rslt->asBytes("Resp").size(), 38);
        // Word 0 stays zero and the raw scores start at word 1, hence the offset in the copy; the
        // words after them must be zero as well.
        std::vector<int> expected(33, 0);
        std::copy(s.raw.begin(), s.raw.end(), expected.begin() + 1);
        EXPECT_EQ(scalesWords(), expected);
        EXPECT_EQ(status(noTest()), complete ? QChar('*') : QChar('0'));
        // The other questionnaire's character must stay untouched.
        EXPECT_EQ(status(noTest() == 19 ? 20 : 19), QChar('0'));
        EXPECT_EQ(LoadItemAnswers(sub(), *rslt), yes(answered));
    }
}

// A database error anywhere in the save, the Scales blob included, stores nothing at all.
TEST_P(WexlinRowsTest, FailedSaveStoresNothing) {
    // The fixture calls the save with the appendRow values it wants to try; the answers are
    // complete, so a save that got through would also change the status.
    expectFailedSavesStoreNothing(noTest(), blankResp(), [&](bool appendRow) {
        ScoreAndSaveRslt(sub(), *sbj, *rslt, yes(items()), appendRow);
    });
}

TEST_P(WexlinRowsTest, ReadingAnOlderRowWritesNothingAndSavingRewritesItInPairCode) {
    // One byte per item in the older form: the first is a yes and the other 37 are no. Both flags
    // below start with the opposite of the expected value, so a load that did not set them would
    // fail the test.
    const QByteArray older = QByteArray("\x12") + QByteArray(37, '\x11');
    addRow(older);
    bool isOlder = false;
    const Answers a = LoadItemAnswers(sub(), *rslt, &isOlder);
    EXPECT_TRUE(isOlder);
    EXPECT_EQ(a[0], kYes);
    EXPECT_EQ(a[1], kNo);
    // Loading alone must leave the stored bytes as they were.
    EXPECT_EQ(rslt->asBytes("Resp"), older);

    ScoreAndSaveRslt(sub(), *sbj, *rslt, a);
    const QByteArray stored = rslt->asBytes("Resp");
    // The same yes and no, now in pair code.
    EXPECT_EQ(stored.left(2), QByteArray("ba"));
    bool stillOlder = true;
    EXPECT_EQ(LoadItemAnswers(sub(), *rslt, &stillOlder), a);
    EXPECT_FALSE(stillOlder);
}

// Deleting the only complete row while an incomplete one remains clears the status; with
// another complete row left it stays "*".
TEST_P(WexlinRowsTest, DeletingRowsRewritesTheStatus) {
    // 40 answers make an incomplete row for either questionnaire; the two rows after it are
    // complete.
    ScoreAndSaveRslt(sub(), *sbj, *rslt, yes(40), true);
    ScoreAndSaveRslt(sub(), *sbj, *rslt, yes(items()), true);
    ScoreAndSaveRslt(sub(), *sbj, *rslt, yes(items()), true);
    EXPECT_EQ(status(noTest()), QChar('*'));
    // Deletes the row saved last, which leaves one complete and one incomplete row.
    DeleteRsltRow(sub(), *sbj, *rslt);
    EXPECT_EQ(status(noTest()), QChar('*'));
    // Moves to the remaining complete row, so that the incomplete one is what survives.
    rslt->last();
    DeleteRsltRow(sub(), *sbj, *rslt);
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(status(noTest()), QChar('0'));
}

// The defaults stay in force without the test's record of tblInit; with it, the record is read
// and the caption width follows its BtnSz.
TEST_P(WexlinRowsTest, DisplaySettingsComeFromTheTestsRecord) {
    using namespace UnitC0mm0n;
    BtnTxtWidth = kStartBtnTxtWidth;
    EXPECT_FALSE(LoadDspSettings(sub(), nullptr));
    EXPECT_EQ(DefDspSettings.BtnSz, 57);
    EXPECT_EQ(DefDspSettings.FntTxt.Size, 12);
    EXPECT_EQ(DefDspSettings.FntPrss.Style, int(fsBold));
    EXPECT_EQ(DefDspSettings.FntPrss.BkColor, text::clTeal);
    EXPECT_EQ(DefDspSettings.FntFree.Charset, 204);

    // These records stop short of the test's own number, so the table is there but the lookup
    // finds nothing and the defaults must stand.
    auto init = displayRecords(noTest() - 1);
    EXPECT_FALSE(LoadDspSettings(sub(), init.get()));
    EXPECT_EQ(CurDspSettings, DefDspSettings);

    init = displayRecords(31);
    EXPECT_TRUE(LoadDspSettings(sub(), init.get()));
    // BtnSz depends on the record number, 190 for test 19 and 200 for test 20, so reading the
    // wrong record would show.
    EXPECT_EQ(CurDspSettings.BtnSz, 10 * noTest());
    EXPECT_EQ(BtnTxtWidth, 10 * noTest());
    // BtnTxtWidth is global and outlives the test, so its starting value is put back for the tests
    // that follow.
    BtnTxtWidth = kStartBtnTxtWidth;
}

INSTANTIATE_TEST_SUITE_P(BothQuestionnaires, WexlinRowsTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             // The returned text becomes part of the test's name, which has to be
                             // unique and without blanks.
                             return i.param == 0 ? std::string("Hostility")
                                                 : std::string("SchoolAnxiety");
                         });
