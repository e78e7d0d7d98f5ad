#include "FerlinRows.h"

#include <gtest/gtest.h>

#include "framework/UnitC0mm0n.h"
#include "framework/testsupport/RowsDatabase.h"

using namespace ferlin;

namespace {

// One subject with her result table, and the typical profiles: seven built in, then one user
// profile.
class FerlinRowsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        types->open();
        const char* const digits[] = {"0000", "1111", "2222", "0122", "2100", "1012", "2011",
                                      "0122"};
        for (const char* d : digits) {
            types->append();
            types->setValue("SName", QString::fromLatin1(d));
            types->setValue("Profile", QString::fromLatin1(d));
            types->post();
        }
    }

    QChar status() const { return rows.status(kNoTest); }

    // A row with the given scale 1..4 scores in its Scales blob and Summ.
    void addScoredRow(std::array<int, 4> scores, int summ)
    {
        NewRsltRow(true, *rslt, 0);
        std::array<qint16, 33> words{};
        for (int i = 0; i < 4; ++i) words[i + 1] = qint16(scores[i]);
        rslt->edit();
        rslt->setValue("Summ", summ);
        rslt->setBytes("Scales", UnitC0mm0n::WordsToBytes(words.data(), 33));
        rslt->post();
    }

    testsupport::RowsDatabase rows{QStringLiteral("ferlin.sql"), QStringLiteral("ferlinRslt.db"),
                                   QStringLiteral("ж")};
    db::DatabasePtr database = rows.database;
    db::Table* sbj = rows.sbj.get();
    db::Table* rslt = rows.rslt.get();
    std::unique_ptr<db::Table> types =
        std::make_unique<db::Table>(rows.database, QStringLiteral("ferlinTypes.db"));
};

}  // namespace

TEST_F(FerlinRowsFixture, SavingWritesTheRowAndMarksCompleteOnes)
{
    NewRsltRow(true, *rslt, 5);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(23, char(0xA9)));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(countAnswered(LoadItemAnswers(*rslt)), 0);

    Answers a = blankAnswers();
    std::fill(a.begin(), a.end() - 1, kRatherTrue);
    ScoreAndSaveRslt(*sbj, *rslt, a);
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("Summ"), 45);
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(status(), QLatin1Char('0'));

    a[45] = kFalse;
    const FerlinScores s = ScoreAndSaveRslt(*sbj, *rslt, a);
    EXPECT_TRUE(rslt->asBool("cmplt"));
    EXPECT_EQ(status(), QLatin1Char('*'));
    EXPECT_EQ(LoadItemAnswers(*rslt), a);
    EXPECT_EQ(rslt->asBytes("Scales"), scalesBlob(s));
    EXPECT_EQ(rslt->asBytes("Scales").mid(2, 2), QByteArray("\x07\x00", 2));
}

TEST_F(FerlinRowsFixture, DeletingAFullRowRecomputesTheStatus)
{
    Answers full;
    full.fill(kTrue);
    ScoreAndSaveRslt(*sbj, *rslt, full, true);
    ScoreAndSaveRslt(*sbj, *rslt, blankAnswers(), true);
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('*'));
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(FerlinRowsFixture, FailedSaveStoresNothing)
{
    rows.failUpdatesOf(QStringLiteral("tblSubjects"));
    Answers full;
    full.fill(kFalse);
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, full, true), db::Error);
    EXPECT_TRUE(rslt->isEmpty());
}

TEST_F(FerlinRowsFixture, NearestProfileIsTheFirstBestAndFlatProfilesScoreZero)
{
    EXPECT_DOUBLE_EQ(NearestStdProfile(*types, QStringLiteral("0122")), 1.0);
    EXPECT_EQ(types->asInt("Notp"), 4);
    EXPECT_EQ(types->asInt("Corr"), 100);
    types->first();
    EXPECT_EQ(types->asInt("Corr"), 0);  // "0000"
    types->last();
    EXPECT_EQ(types->asInt("Corr"), 100);

    NearestStdProfile(*types, QStringLiteral("1111"));
    EXPECT_EQ(types->asInt("Notp"), 1);  // every r is 0: the first row wins
    EXPECT_TRUE(isBuiltInProfile(*types));
}

// Means round halves to even: 3.5 gives 4 (medium) and 4.5 gives 4 as well.
TEST_F(FerlinRowsFixture, SampleProfileLeavesOutEmptyRowsAndSparesBuiltInProfiles)
{
    db::Table all(database, QStringLiteral("ferlinRslt"));
    all.open();
    EXPECT_FALSE(WriteSampleProfile(*types, UnitC0mm0n::SumSampleScales(*sbj, all, 4),
                                    QStringLiteral("0000")));
    EXPECT_EQ(types->recordCount(), 8);

    addScoredRow({3, 4, 7, 1}, 46);
    addScoredRow({4, 5, 8, 2}, 20);
    addScoredRow({9, 9, 9, 9}, 0);  // no answers: not part of the sample
    all.refresh();
    const UnitC0mm0n::SampleSums sample = UnitC0mm0n::SumSampleScales(*sbj, all, 4);
    EXPECT_EQ(sample.rows, 2);
    EXPECT_EQ(sampleProfileDigits(sample), QStringLiteral("1120"));  // means 3.5 4.5 7.5 1.5 give 4 4 8 2

    types->first();
    ASSERT_TRUE(WriteSampleProfile(*types, sample, QStringLiteral("0122")));
    EXPECT_EQ(types->recordCount(), 9);
    EXPECT_EQ(types->asString("Profile"), QStringLiteral("1120"));
    EXPECT_EQ(types->asString("SName"), QStringLiteral("Новый профиль №9"));
    types->first();
    EXPECT_EQ(types->asString("Profile"), QStringLiteral("0000"));

    types->setRecNo(8);  // a user profile is replaced
    ASSERT_TRUE(WriteSampleProfile(*types, sample, QStringLiteral("0122")));
    EXPECT_EQ(types->recordCount(), 9);
    EXPECT_EQ(types->asString("Profile"), QStringLiteral("1120"));
}

// The text of scale s at level L is row 3 s + L - 2 of the table: the total at the medium level
// is row 20.
TEST_F(FerlinRowsFixture, ScaleTextsAreAddressedByScaleAndLevel)
{
    db::Table texts(database, QStringLiteral("ferlinScale.db"));
    texts.open();
    for (int row = 1; row <= 20; ++row) {
        texts.append();
        texts.setValue("NoRow", row);
        texts.setValue("CONT", QStringLiteral("строка %1").arg(row));
        texts.post();
    }
    EXPECT_EQ(ScaleText(texts, 7, 1), QStringLiteral("строка 20"));
    EXPECT_EQ(ScaleText(texts, 1, 0), QStringLiteral("строка 1"));
    EXPECT_EQ(ScaleText(texts, 2, 2), QStringLiteral("строка 6"));
    EXPECT_EQ(ScaleText(texts, 7, 2), QString());  // row 21 is missing
}

TEST_F(FerlinRowsFixture, EditedDigitsAreStoredOnlyInUserProfiles)
{
    types->first();
    EXPECT_FALSE(StoreProfileDigits(*types, QStringLiteral("2222"), QStringLiteral("0122")));
    EXPECT_EQ(types->asString("Profile"), QStringLiteral("0000"));
    types->last();
    EXPECT_TRUE(StoreProfileDigits(*types, QStringLiteral("2100"), QStringLiteral("0122")));
    EXPECT_EQ(types->asString("Profile"), QStringLiteral("2100"));
    EXPECT_EQ(types->asInt("Corr"), -100);
}
