#include "HestorRows.h"

#include <gtest/gtest.h>

#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RsltRowsFixture.h"
#include "text/Colors.h"

using namespace hestor;

namespace {

const QString kTable = QStringLiteral("hestorRslt");

class HestorRowsTest : public testsupport::RsltRowsFixture {
  protected:
    void SetUp() override { openRows(QStringLiteral("hestor.sql"), kTable); }

    // A row of the current subject dated 15.03.2005 holding the given Resp.
    void addRow(const QByteArray& resp) {
        NewRsltRow(true, *rslt, 0);
        rslt->edit();
        rslt->setValue("Date", QDate(2005, 3, 15));
        rslt->setBytes("Resp", resp);
        rslt->setValue("Summ", countAnswered(DecodeResp(resp)));
        rslt->post();
    }

    // The first `answered` items rated best on all three, the rest not rated.
    static Answers best(int answered) {
        Answers a = blankAnswers();
        std::fill(a.begin(), a.begin() + answered, quint8(0x80 | 0x15));
        return a;
    }
};

}  // namespace

TEST_F(HestorRowsTest, NewRowIsEmptyDatedTodayAndBelongsToTheSubject) {
    NewRsltRow(true, *rslt, 123);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoSubject"), sbj->asInt("NoSbj"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_TRUE(rslt->asBytes("Resp").isEmpty());
    EXPECT_TRUE(rslt->isNull("Summ"));
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 123);
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
}

// Saving 50 or 49 answered items: the row always, the status character only when complete.
TEST_F(HestorRowsTest, SaveWritesTheRowAndMarksACompleteOne) {
    struct Case {
        int answered;
        bool complete;
        QChar status;
        std::vector<int> spheres;
    };
    const Case cases[] = {
        {50, true, '*', {60, 60, 60, 60, 60}},
        {49, false, '0', {60, 60, 60, 60, 54}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        addSubject(QStringLiteral("м"));
        addRow(QByteArray());
        ScoreAndSaveRslt(*sbj, *rslt, best(c.answered));
        EXPECT_EQ(rslt->asBytes("Resp"), EncodeResp(best(c.answered)));
        EXPECT_EQ(rslt->asInt("Summ"), c.answered);
        EXPECT_EQ(rslt->asBool("cmplt"), c.complete);
        std::vector<int> expected(33, 0);
        std::copy(c.spheres.begin(), c.spheres.end(), expected.begin() + 1);
        EXPECT_EQ(scalesWords(), expected);
        EXPECT_EQ(rslt->asDate("Date"), QDate(2005, 3, 15));
        EXPECT_EQ(sbj->asString("Test"), QString(21, '0') + c.status + QString(42, '0'));
        EXPECT_EQ(LoadItemAnswers(*rslt), best(c.answered));
    }
}

TEST_F(HestorRowsTest, SaveInANewRowDatesItTodayWithTheAge) {
    ScoreAndSaveRslt(*sbj, *rslt, best(50), true);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asInt("Age"),
              UnitC0mm0n::CalcAgeMonths(QDate(1980, 3, 15), QDate::currentDate()));
    EXPECT_TRUE(rslt->asBool("cmplt"));
    EXPECT_EQ(status(kNoTest), QLatin1Char('*'));
}

// A database error anywhere in the save, the Scales blob included, stores nothing at all.
TEST_F(HestorRowsTest, FailedSaveStoresNothing) {
    expectFailedSavesStoreNothing(kNoTest, QByteArray(), [&](bool appendRow) {
        ScoreAndSaveRslt(*sbj, *rslt, best(50), appendRow);
    });
}

// Each read starts from a fresh buffer: a short row after a full one shows nothing of the first.
TEST_F(HestorRowsTest, ReadingAShortRowAfterAFullOne) {
    addRow(EncodeResp(best(50)));
    addRow(EncodeResp(best(50)).left(10));
    rslt->first();
    EXPECT_EQ(LoadItemAnswers(*rslt), best(50));
    rslt->next();
    EXPECT_EQ(LoadItemAnswers(*rslt), best(10));
}

// The defaults stay in force without record 22 of tblInit; with it, the record is read.
TEST_F(HestorRowsTest, DisplaySettingsComeFromRecord22) {
    using namespace UnitC0mm0n;
    EXPECT_FALSE(LoadDspSettings(nullptr));
    EXPECT_EQ(DefDspSettings.TxtSz, 166);
    EXPECT_EQ(DefDspSettings.BtnSz, 62);
    EXPECT_EQ(DefDspSettings.FntType.Color, text::clTeal);
    EXPECT_EQ(DefDspSettings.FntPrss.BkColor, text::clWhite);

    auto init = displayRecords(kNoTest - 1);
    EXPECT_FALSE(LoadDspSettings(init.get()));
    EXPECT_FALSE(DspRowFound);
    EXPECT_EQ(CurDspSettings, DefDspSettings);

    init = displayRecords(31);
    EXPECT_TRUE(LoadDspSettings(init.get()));
    EXPECT_TRUE(DspRowFound);
    EXPECT_EQ(CurDspSettings.BtnSz, 10 * kNoTest);
}
