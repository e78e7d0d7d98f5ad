#include "GavrelRows.h"

#include "framework/core/QuestRows.h"
#include "framework/testsupport/QuestTestDb.h"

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

// The sample of the card index by each rule: subject 1 has rows scoring 1 and 3 "Да" in its
// first type (the second marked), subject 2 one row of 5 and an unanswered row after it, which
// never counts. Nothing is written by the walk.
TEST_F(GavrelRowsTest, SampleByEachRuleReadsOnly) {
    const auto addRow = [&](int yes, int summ) {
        Answers a;
        a.fill(kNo);
        for (int n = 1; n <= yes; ++n) a[n - 1] = kYes;
        quest::NewRsltRow(true, *rslt, rowShape(), 0);
        rslt->edit();
        rslt->setBytes("Resp", summ ? EncodeResp(a) : blankResp());
        rslt->setValue("Summ", summ);
        rslt->post();
        return rslt->asInt64("NoT");
    };
    addRow(1, 216);
    const qint64 marked = addRow(3, 216);
    sbj->edit();
    sbj->setValue("IntComm", marked);
    sbj->post();
    sbj->append();
    sbj->setValue("FIO", QStringLiteral("Второй"));
    sbj->setValue("Test", QString(64, QLatin1Char('0')));
    sbj->post();
    addRow(5, 216);
    addRow(0, 0);
    database->executeScript(
        QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON HolltblRslt BEGIN "
                       "SELECT RAISE(ABORT, 'written'); END;"));

    const std::array<int, kTypeCount> subject{3, 0, 0, 0, 0, 0};
    const struct {
        int rule;
        int count;
        qint64 sum;     // of the first type's scores
        int notAbove;   // rows not above 3
    } cases[] = {{0, 2, 1 + 5, 1}, {1, 1, 3, 1}, {2, 1, 3, 1}, {3, 3, 1 + 3 + 5, 2}};
    for (const auto& c : cases) {
        const SampleStatistics s = RunSampleStatistics(*sbj, *rslt, nullptr, c.rule, subject);
        EXPECT_EQ(s.count(), c.count) << c.rule;
        EXPECT_EQ(s.sum(1), c.sum) << c.rule;
        EXPECT_EQ(s.notAbove(1), c.notAbove) << c.rule;
    }
    // The last row of subject 2 holds no answer: the last rule leaves it out altogether.
    const QVector<int> second{sbj->asInt("NoSbj")};
    EXPECT_EQ(RunSampleStatistics(*sbj, *rslt, &second, 2, subject).count(), 0);
    EXPECT_EQ(RunSampleStatistics(*sbj, *rslt, &second, 0, subject).count(), 1);
}
