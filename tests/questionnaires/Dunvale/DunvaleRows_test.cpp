/*
 * Checks against a test database that answers and scores reach the right columns and words of a
 * result row and read back unchanged. The row tests work on the fixture's sbj and rslt tables
 * after SetUp has called openDatabase. Further tests pin the item window's defaults and the answer
 * distribution, which must agree with the scoring's keys and Resp format.
 */
#include "DunvaleRows.h"

#include "DunvaleDistribution.h"
#include "framework/core/SpclSclCalc.h"

#include <QtEndian>

#include "framework/core/QuestRows.h"
#include "framework/testsupport/QuestTestDb.h"

using namespace dunvale;

namespace {

class DunvaleRowsTest : public quest::QuestTestDb {
  protected:
    void SetUp() override { openDatabase({QStringLiteral("dunvale.sql")}, "MyBrtblRslt.DB"); }
    // Reads 16-bit word i of Scales at byte offset 2 * i. The column holds 66 bytes, so i must
    // stay within 0..32.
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
    // Each of the 47 characters holds two items, and 255 is two halves of 15, the mark for
    // unanswered.
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(47, char(255)));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(*rslt), freshAnswers());
}

TEST_F(DunvaleRowsTest, ACompleteTestingStoresTypeAndMarksStatusSeven) {
    const Answers a = firstOptions(kItemCount);
    // The expected values come from the scoring functions, so this test pins where results are
    // stored, not how they are computed. Option 1 throughout gives ESTJ, type 12, so word 9 holds
    // 13; the auxiliary S has pole index 2, so word 12 holds 3.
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
    // One unanswered item is enough to keep Cmplt false and the status character at '0', although
    // the row itself is stored.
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

// The answer distribution keys each option to its pole and reads one option per item.
TEST(DunvaleDistribution, OptionKeysAndAnswers) {
    const UnitSpclScl::TSpclSclTest t = DunvaleSpclSclTest();
    // The counts add up to 191: 94 items with two options plus five third options make 193, less
    // the two options without a key (item 46 option 1, item 64 option 2).
    EXPECT_EQ(t.keyedCounts(), (std::vector<int>{19, 22, 27, 26, 23, 23, 26, 25}));
    EXPECT_EQ(t.OptionScale(46, 1), 0);  // no key
    // Scales are pole indexes plus 1, which leaves 0 free for an option without a key.
    EXPECT_EQ(t.OptionScale(73, 2), S + 1);
    Answers a = freshAnswers();
    setAnswerBits(a, 5, optionBit(2));
    setAnswerBits(a, 16, 3);  // options 2 and 3 stored together: the first of them
    const std::vector<quint8> codes = t.LoadItemAnswers(EncodeResp(a));
    ASSERT_EQ(int(codes.size()), kItemCount);
    EXPECT_EQ(codes[4], 2);
    EXPECT_EQ(codes[15], 2);
    EXPECT_EQ(codes[0], 0);
}

TEST_F(DunvaleRowsTest, TheDistributionsItemPanelTexts) {
    db::Table q(database, QStringLiteral("mybrQuest0"));
    q.open();
    for (int n : {1, 29}) {
        q.append();
        q.setValue("NoQ", n);
        q.setValue("Field1", QStringLiteral("Что Вы выберете?"));
        q.setValue("Field2", QStringLiteral("первое,"));
        // These 131 characters exceed what the panel shows; the expected answer is cut to 128.
        q.setValue("Field3", QString(130, QLatin1Char('x')) + QLatin1Char('?'));
        q.post();
    }
    q.first();
    auto t = DistributionPanelTexts(q, 1, 1);
    EXPECT_EQ(t.item, QStringLiteral("Что Вы выберете?"));
    EXPECT_EQ(t.answer, QStringLiteral("первое"));
    EXPECT_EQ(DistributionPanelTexts(q, 1, 2).answer, QString(128, QLatin1Char('x')));
    EXPECT_TRUE(DistributionPanelTexts(q, 1, 0).answer.isEmpty());
    q.next();
    t = DistributionPanelTexts(q, 29, 1);
    // Item 29 opens the second part, where a fixed phrase replaces the question text even though
    // Field1 is filled.
    EXPECT_EQ(t.item, QStringLiteral("Мне нравится больше слово"));
}
