/*
 * Checks how answers pass between EysTblRslt rows and memory: a new row reads as blank, and a row
 * in the older form is recognised, left alone on reading and recoded on saving. A separate test,
 * without a database, covers the display defaults.
 */
#include "TormicRows.h"

#include <QtEndian>

#include "framework/core/QuestRows.h"
#include "framework/testsupport/QuestTestDb.h"

using namespace tormic;

namespace {

class TormicRowsTest : public quest::QuestTestDb {
  protected:
    void SetUp() override { openDatabase({QStringLiteral("tormic.sql")}, "EystblRslt.DB"); }
};

}  // namespace

TEST_F(TormicRowsTest, NewRowHoldsNoAnswers) {
    quest::NewRsltRow(true, *rslt, rowShape(), 0);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(100, 'p'));
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
}

// Reading never writes; the save stores the older row in pair code with its scales.
TEST_F(TormicRowsTest, AnOlderRowIsRewrittenOnlyWhenSaved) {
    quest::NewRsltRow(true, *rslt, rowShape(), 0);
    // A byte holds two items, so 100 bytes cover all 200.
    QByteArray older(100, char(0x33));  // every item "Не могу выбрать"
    rslt->edit();
    rslt->setBytes("Resp", older);
    // Summ must not be 0 here, or the row would read as unanswered.
    rslt->setValue("Summ", 200);
    rslt->post();
    bool wasOlder = false;
    const Answers a = LoadItemAnswers(*rslt, &wasOlder);
    EXPECT_TRUE(wasOlder);
    EXPECT_EQ(CalcEysFactors(a).answeredCount, 200);
    rslt->refresh();
    EXPECT_EQ(rslt->asBytes("Resp"), older);

    EXPECT_TRUE(ScoreAndSaveRslt(*sbj, *rslt, a));
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(100, 'k'));
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    const QByteArray blob = rslt->asBytes("Scales");
    // Words are 16 bits wide, hence the factor 2. Word 10 is the lie scale, 20 items at 1 point;
    // word 12 is the second factor, three scales of 20.
    EXPECT_EQ(qFromLittleEndian<qint16>(blob.constData() + 2 * 10), 20);
    EXPECT_EQ(qFromLittleEndian<qint16>(blob.constData() + 2 * 12), 60);
    EXPECT_EQ(status(kNoTest), QLatin1Char('*'));
}

TEST(TormicDisplay, DefaultsOfTheTestScreen) {
    // BtnSz follows this global, so the test sets it first.
    UnitC0mm0n::BtnTxtWidth = kStartBtnTxtWidth;
    const UnitC0mm0n::TDspSettings d = DefaultDspSettings();
    EXPECT_EQ(d.BtnSz, 97);
    EXPECT_EQ(UnitC0mm0n::FontSettingToStr(d.FntTxt),
              QStringLiteral("Arial|11|\x01|0|-16777201|204|0|"));
    EXPECT_TRUE(d.FntSubTest.Name.isEmpty());
}
