#include "GavrelRows.h"

#include "QuestRows.h"
#include "QuestTestDb.h"

using namespace gavrel;

namespace {

class GavrelRowsTest : public quest::QuestTestDb {
  protected:
    void SetUp() override { openDatabase({QStringLiteral("gavrel.sql")}, "HolltblRslt.DB"); }

    // A row of the current subject as an older installation left it.
    void addOlderRow(const QByteArray& resp, int summ) {
        quest::NewRsltRow(true, *rslt, rowShape(), 0);
        rslt->edit();
        rslt->setValue("Date", QDate(2005, 3, 15));
        rslt->setBytes("Resp", resp);
        rslt->setValue("Summ", summ);
        rslt->post();
    }
};

}  // namespace

TEST_F(GavrelRowsTest, NewRowHoldsNoAnswers) {
    quest::NewRsltRow(true, *rslt, rowShape(), 0);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(108, 'i'));
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 0);
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
}

// Reading an older row changes nothing stored (neither Resp nor Age); the save that follows
// stores it in pair code.
TEST_F(GavrelRowsTest, AnOlderRowIsRewrittenOnlyWhenSaved) {
    QByteArray older(108, char(0x33));
    older[0] = char(0x21);
    addOlderRow(older, 2);
    bool wasOlder = false;
    Answers a = LoadItemAnswers(*rslt, &wasOlder);
    EXPECT_TRUE(wasOlder);
    EXPECT_EQ(a[0], kNo);
    EXPECT_EQ(a[1], kYes);
    rslt->refresh();
    EXPECT_EQ(rslt->asBytes("Resp"), older);
    EXPECT_EQ(rslt->asInt("Age"), 0);

    a[2] = kYes;
    EXPECT_FALSE(ScoreAndSaveRslt(*sbj, *rslt, a));
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("dc") + QByteArray(106, 'i'));
    EXPECT_EQ(rslt->asInt("Summ"), 3);
    EXPECT_EQ(rslt->asInt("Age"), 300);
    EXPECT_EQ(LoadItemAnswers(*rslt, &wasOlder), a);
    EXPECT_FALSE(wasOlder);
    EXPECT_EQ(status(kNoTest), QLatin1Char('0'));
}

TEST_F(GavrelRowsTest, ARowWithoutAnsweredItemsReadsAsUnanswered) {
    addOlderRow(QByteArray(108, 'a'), 0);
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
}

TEST_F(GavrelRowsTest, ACompleteTestingMarksStatusNine) {
    Answers a;
    a.fill(kYes);
    EXPECT_TRUE(ScoreAndSaveRslt(*sbj, *rslt, a, true));
    EXPECT_EQ(rslt->asInt("Summ"), 216);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    EXPECT_EQ(status(kNoTest), QLatin1Char('*'));
}

TEST(GavrelDisplay, DefaultsOfTheTestScreen) {
    UnitC0mm0n::BtnTxtWidth = kStartBtnTxtWidth;
    const UnitC0mm0n::TDspSettings d = DefaultDspSettings();
    EXPECT_EQ(d.BtnSz, 33);
    EXPECT_EQ(UnitC0mm0n::FontSettingToStr(d.FntPrss),
              QStringLiteral("Arial|9|\x03|16777215|8421376|204|0|"));
    EXPECT_EQ(UnitC0mm0n::FontSettingToStr(d.FntSubTest),
              QStringLiteral("Arial|18|\x03|8421376|-16777201|204|0|"));
    EXPECT_EQ(d.TxtSz, 0);
}
