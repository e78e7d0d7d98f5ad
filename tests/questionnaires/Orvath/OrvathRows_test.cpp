#include "OrvathRows.h"

#include <gtest/gtest.h>

#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RsltRowsFixture.h"
#include "text/Colors.h"

using namespace orvath;

namespace {

const QString kTable = QStringLiteral("OrvathtblRslt");

class OrvathRowsTest : public testsupport::RsltRowsFixture {
  protected:
    void SetUp() override { openRows(QStringLiteral("orvath.sql"), kTable); }

    // A row of the current subject dated 15.03.2005 holding the given Resp (and a Summ that is
    // not 0, so that the row's answers are read).
    void addRow(const QByteArray& resp, int summ = 1) {
        NewRsltRow(true, *rslt, 0);
        rslt->edit();
        rslt->setValue("Date", QDate(2005, 3, 15));
        rslt->setBytes("Resp", resp);
        rslt->setValue("Summ", summ);
        rslt->post();
    }

    // The first `answered` items answered "Да", the rest not.
    static Answers yes(int answered) {
        Answers a = blankAnswers();
        std::fill(a.begin(), a.begin() + answered, kYes);
        return a;
    }
};

}  // namespace

TEST_F(OrvathRowsTest, NewRowHoldsNoAnswers) {
    NewRsltRow(true, *rslt, 40);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("NoSubject"), sbj->asInt("NoSbj"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(100, 'p'));
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(rslt->asInt("Age"), 40);
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
}

// Saving 200 or 199 answered items: the row always, the status character only when complete.
TEST_F(OrvathRowsTest, SaveWritesTheRowAndMarksACompleteOne) {
    struct Case {
        int answered;
        bool complete;
        QChar status;
        QByteArray resp;
        std::vector<int> raw;
    };
    const Case cases[] = {
        {200, true, '*', QByteArray(100, 'a'), {31, 35, 21, 35, 27, 4}},
        {199, false, '0', QByteArray(99, 'a') + 'd', {31, 35, 20, 35, 27, 4}},  // item 200: Суб
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        addSubject(QStringLiteral("м"));
        addRow(blankResp());
        const OrvathScores s = ScoreAndSaveRslt(*sbj, *rslt, yes(c.answered));
        EXPECT_EQ(s.answeredCount, c.answered);
        EXPECT_EQ(rslt->asBytes("Resp"), c.resp);
        EXPECT_EQ(rslt->asInt("Summ"), c.answered);
        EXPECT_EQ(rslt->asBool("cmplt"), c.complete);
        std::vector<int> expected(33, 0);
        std::copy(c.raw.begin(), c.raw.end(), expected.begin() + 1);
        EXPECT_EQ(scalesWords(), expected);
        EXPECT_EQ(sbj->asString("Test"), QString(5, '0') + c.status + QString(58, '0'));
        EXPECT_EQ(LoadItemAnswers(*rslt), yes(c.answered));
    }
}

// A database error anywhere in the save, the Scales blob included, stores nothing at all.
TEST_F(OrvathRowsTest, FailedSaveStoresNothing) {
    expectFailedSavesStoreNothing(kNoTest, blankResp(), [&](bool appendRow) {
        ScoreAndSaveRslt(*sbj, *rslt, yes(200), appendRow);
    });
}

TEST_F(OrvathRowsTest, ReadingAnOlderRowWritesNothingAndSavingRewritesItInPairCode) {
    const QByteArray older = QByteArray("\x12") + QByteArray(99, '\x11');
    addRow(older);
    bool isOlder = false;
    const Answers a = LoadItemAnswers(*rslt, &isOlder);
    EXPECT_TRUE(isOlder);
    EXPECT_EQ(a[0], kYes);
    EXPECT_EQ(a[1], kNo);
    EXPECT_EQ(rslt->asBytes("Resp"), older);

    ScoreAndSaveRslt(*sbj, *rslt, a);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray("b") + QByteArray(99, 'a'));
    bool stillOlder = true;
    EXPECT_EQ(LoadItemAnswers(*rslt, &stillOlder), a);
    EXPECT_FALSE(stillOlder);
}

// Each read starts from a fresh buffer: a short or damaged row after a full one shows nothing of
// the first.
TEST_F(OrvathRowsTest, ReadingShortAndDamagedRowsAfterAFullOne) {
    addRow(QByteArray(100, 'a'));
    addRow("ab");
    addRow(QByteArray(100, '\x60'));
    addRow(QByteArray(100, 'a'), 0);  // Summ 0: nothing to read, whatever Resp holds
    rslt->first();
    EXPECT_EQ(LoadItemAnswers(*rslt), yes(200));
    rslt->next();
    Answers shortRow = yes(3);
    shortRow[3] = kNo;
    EXPECT_EQ(LoadItemAnswers(*rslt), shortRow);
    rslt->next();
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
    rslt->next();
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());
}

// The norms take the card's sex by one rule: "ж" in either letter case is a woman.
TEST_F(OrvathRowsTest, LevelsBySexOfTheCard) {
    OrvathScores s;
    s.raw = {12, 20, 0, 0, 0, 11};
    struct Case {
        const char* sex;
        int semGrade, zdoGrade, muzhGrade;
    };
    const Case cases[] = {
        {"м", 6, 10, 2}, {"М", 6, 10, 2}, {"ж", 5, 10, 6}, {"Ж", 5, 10, 6}, {"", 6, 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        addSubject(QString::fromUtf8(c.sex));
        const ScaleLevels l = SubjectLevels(*sbj, s);
        EXPECT_EQ(l.grade[0], c.semGrade);
        EXPECT_EQ(l.grade[1], c.zdoGrade);
        EXPECT_EQ(l.grade[5], c.muzhGrade);
        EXPECT_EQ(l.level[1], 2);
    }
}

// The defaults stay in force without record 6 of tblInit; with it, the record is read and the
// caption width follows its BtnSz.
TEST_F(OrvathRowsTest, DisplaySettingsComeFromRecord6) {
    using namespace UnitC0mm0n;
    BtnTxtWidth = 0;
    EXPECT_FALSE(LoadDspSettings(nullptr));
    EXPECT_EQ(DefDspSettings.BtnSz, 99);
    EXPECT_EQ(BtnTxtWidth, 99);
    EXPECT_EQ(DefDspSettings.FntPrss.Style, int(fsBold));
    EXPECT_EQ(DefDspSettings.FntPrss.BkColor, text::clTeal);

    auto init = displayRecords(kNoTest - 1);
    EXPECT_FALSE(LoadDspSettings(init.get()));
    EXPECT_EQ(CurDspSettings, DefDspSettings);

    init = displayRecords(31);
    EXPECT_TRUE(LoadDspSettings(init.get()));
    EXPECT_TRUE(DspRowFound);
    EXPECT_EQ(CurDspSettings.BtnSz, 10 * kNoTest);
    EXPECT_EQ(BtnTxtWidth, 10 * kNoTest);
}
