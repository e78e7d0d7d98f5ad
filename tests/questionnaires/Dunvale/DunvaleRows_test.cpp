#include "DunvaleRows.h"

#include <QtEndian>

#include "QuestRows.h"
#include "QuestTestDb.h"

using namespace dunvale;

namespace {

class DunvaleRowsTest : public quest::QuestTestDb {
  protected:
    void SetUp() override { openDatabase({QStringLiteral("dunvale.sql")}, "MyBrtblRslt.DB"); }
    qint16 word(int i) const {
        return qFromLittleEndian<qint16>(rslt->asBytes("Scales").constData() + 2 * i);
    }
};

// Every item answered with option 1, or all but the last.
Answers firstOptions(int items) {
    Answers a = freshAnswers();
    for (int n = 1; n <= items; ++n) setAnswerBits(a, n, optionBit(1));
    return a;
}

}  // namespace

TEST_F(DunvaleRowsTest, NewRowHoldsNoAnswers) {
    quest::NewRsltRow(true, *rslt, rowShape(), 0);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(47, char(255)));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(*rslt), freshAnswers());
}

TEST_F(DunvaleRowsTest, ACompleteTestingStoresTypeAndMarksStatusSeven) {
    const Answers a = firstOptions(kItemCount);
    const PoleScores s = ScoreDunvalePoles(a);
    const TypeResult t = ComputeDunvaleType(s);
    EXPECT_TRUE(ScoreAndSaveRslt(*sbj, *rslt, a));
    EXPECT_EQ(rslt->asInt("Summ"), 94);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    EXPECT_EQ(word(0), 0);
    for (int p = 0; p < kPoleCount; ++p) EXPECT_EQ(word(1 + p), s[p]);
    EXPECT_EQ(word(9), t.type + 1);
    EXPECT_EQ(word(12), t.auxiliary + 1);
    EXPECT_EQ(word(13), 0);
    EXPECT_EQ(status(kNoTest), QLatin1Char('*'));
    EXPECT_EQ(LoadItemAnswers(*rslt), a);
}

TEST_F(DunvaleRowsTest, NinetyThreeAnswersAreIncomplete) {
    EXPECT_FALSE(ScoreAndSaveRslt(*sbj, *rslt, firstOptions(93), true));
    EXPECT_EQ(rslt->asInt("Summ"), 93);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(status(kNoTest), QLatin1Char('0'));
}

TEST(DunvaleDisplay, DefaultsOfTheItemWindow) {
    const UnitC0mm0n::TDspSettings d = DefaultDspSettings();
    EXPECT_EQ(UnitC0mm0n::FontSettingToStr(d.FntType),
              QStringLiteral("Impact|12|\x01|8421376|-16777201|204|0|"));
    EXPECT_EQ(UnitC0mm0n::FontSettingToStr(d.FntCom),
              QStringLiteral("Arial|10|\x01|16777215|32768|204|0|"));
    EXPECT_EQ(d.BtnSz, 0);
}
