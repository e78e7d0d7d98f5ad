#include "ZerrowRows.h"

#include <gtest/gtest.h>

#include "framework/UnitC0mm0n.h"
#include "framework/testsupport/RowsDatabase.h"

using namespace zerrow;

namespace {

// The card index with one woman whose card reads "Ж", her result table, and the standard
// profiles: ten built in, then one user profile.
class ZerrowRowsFixture : public testing::Test {
protected:
    testsupport::RowsDatabase rows{QStringLiteral("zerrow.sql"), QStringLiteral("ZerrowRslt.db"),
                                   QStringLiteral("Ж")};
    db::DatabasePtr database = rows.database;
    db::Table* sbj = rows.sbj.get();
    db::Table* rslt = rows.rslt.get();

    void addProfiles(db::Table& types)
    {
        types.open();
        for (int n = 1; n <= kBuiltInProfiles + 1; ++n) {
            types.append();
            types.setValue("SName", QStringLiteral("П%1").arg(n));
            types.setValue("TSex", QStringLiteral("м"));
            for (int k = 1; k <= kScaleCount; ++k)
                types.setValue(QStringLiteral("Scl%1").arg(k), 5000 + 100 * ((n * k) % 7));
            types.post();
        }
    }

    QChar status() const { return rows.status(kNoTest); }

    static Answers answered(int count)
    {
        Answers a = blankAnswers();
        for (int i = 0; i < count; ++i) a[i] = i % 3 == 0 ? kTrue : kFalse;
        return a;
    }
};

}  // namespace

TEST_F(ZerrowRowsFixture, SavingMarksTheStatusOnlyWhenComplete)
{
    ScoreAndSaveRslt(*sbj, *rslt, answered(376), true);
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("Summ"), 376);
    EXPECT_FALSE(rslt->asBool("cmplt"));
    EXPECT_EQ(status(), QLatin1Char('0'));

    const ZerrowScores s = ScoreAndSaveRslt(*sbj, *rslt, answered(377));
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("Summ"), 377);
    EXPECT_TRUE(rslt->asBool("cmplt"));
    EXPECT_EQ(status(), QLatin1Char('*'));
    EXPECT_EQ(rslt->asBytes("Resp"), EncodeResp(answered(377)));
    EXPECT_EQ(rslt->asBytes("Scales"), scalesBlob(s));
    EXPECT_EQ(s.sexCode, 1);  // "Ж" is a woman too
}

TEST_F(ZerrowRowsFixture, NewRowIsBlankAndReadingAnOlderRowWritesNothing)
{
    NewRsltRow(true, *rslt, 12);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(189, 'i'));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(rslt->asInt("Age"), 12);
    EXPECT_EQ(LoadItemAnswers(*rslt), blankAnswers());

    QByteArray old(189, char(0x33));
    old[0] = char(0x21);
    rslt->edit();
    rslt->setBytes("Resp", old);
    rslt->post();
    bool older = false;
    const Answers a = LoadItemAnswers(*rslt, &older);
    EXPECT_TRUE(older);
    EXPECT_EQ(a[0], kFalse);
    EXPECT_EQ(a[1], kTrue);
    db::Table fresh(database, QStringLiteral("ZerrowRslt"));
    fresh.open();
    EXPECT_EQ(fresh.asBytes("Resp"), old);
}

TEST_F(ZerrowRowsFixture, DeletingRecomputesTheStatusFromFullRows)
{
    ScoreAndSaveRslt(*sbj, *rslt, answered(377), true);
    ScoreAndSaveRslt(*sbj, *rslt, answered(377), true);
    ScoreAndSaveRslt(*sbj, *rslt, answered(10), true);
    DeleteRsltRow(*sbj, *rslt);  // the incomplete one: status untouched
    EXPECT_EQ(status(), QLatin1Char('*'));
    rslt->first();
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('*'));
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('0'));
    EXPECT_TRUE(rslt->isEmpty());
}

TEST_F(ZerrowRowsFixture, FailedSaveLeavesNoRowAndNoMark)
{
    rows.failUpdatesOf(QStringLiteral("tblSubjects"));
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, answered(377), true), db::Error);
    EXPECT_TRUE(rslt->isEmpty());
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(ZerrowRowsFixture, NearestProfileWritesCorrAndPrefersTheFirstOfEqualOnes)
{
    db::Table types(database, QStringLiteral("zerrowTypes"));
    addProfiles(types);
    ZerrowScores s;
    for (int k = 1; k <= kScaleCount; ++k) s.tScore[k - 1] = 5000 + 100 * ((3 * k) % 7);
    // Profile 3 equals the result, and so does profile 10 (10 k = 3 k mod 7).
    const double r = NearestStdProfile(types, s);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_EQ(types.asString("SName"), QStringLiteral("П3"));
    EXPECT_EQ(types.asInt("Corr"), 100);
    types.first();
    EXPECT_NE(types.isNull("Corr"), true);
    EXPECT_TRUE(isBuiltInProfile(types));
    types.last();
    EXPECT_FALSE(isBuiltInProfile(types));
}

// The profile from a sample: rows without answers stay out, nothing is written without rows,
// and a built-in profile makes a new one instead of being overwritten.
TEST_F(ZerrowRowsFixture, SampleProfileNeverOverwritesABuiltInProfile)
{
    db::Table types(database, QStringLiteral("zerrowTypes"));
    addProfiles(types);
    db::Table all(database, QStringLiteral("ZerrowRslt"));
    all.open();
    const ZerrowScores current;

    EXPECT_EQ(UnitC0mm0n::SumSampleScales(*sbj, all, kScaleCount).rows, 0);
    EXPECT_FALSE(WriteSampleProfile(types, UnitC0mm0n::SumSampleScales(*sbj, all, 13), current));
    EXPECT_EQ(types.recordCount(), kBuiltInProfiles + 1);

    // Eight rows whose scale "2" scores add up to 363, and one empty row.
    for (int i = 0; i < 8; ++i) {
        NewRsltRow(true, *rslt, 0);
        std::array<qint16, 33> words{};
        words[5] = qint16(i < 3 ? 46 : 45);
        rslt->edit();
        rslt->setValue("Summ", 377);
        rslt->setBytes("Scales", UnitC0mm0n::WordsToBytes(words.data(), 33));
        rslt->post();
    }
    NewRsltRow(true, *rslt, 0);
    all.refresh();
    const UnitC0mm0n::SampleSums sample = UnitC0mm0n::SumSampleScales(*sbj, all, kScaleCount);
    EXPECT_EQ(sample.rows, 8);
    EXPECT_EQ(sample.sums[4], 363);

    types.first();
    const auto builtIn = profileValues(types);
    ASSERT_TRUE(WriteSampleProfile(types, sample, current));
    EXPECT_EQ(types.recordCount(), kBuiltInProfiles + 2);
    EXPECT_EQ(types.recNo(), kBuiltInProfiles + 2);
    EXPECT_EQ(types.asString("TSex"), QStringLiteral("м"));
    EXPECT_TRUE(types.asString("SName").startsWith(QStringLiteral("Новый профиль №")));
    EXPECT_EQ(profileValues(types)[4], 11062);  // a mean exactly on a half of T
    types.first();
    EXPECT_EQ(profileValues(types), builtIn);

    types.last();  // a user profile is replaced in place
    ASSERT_TRUE(WriteSampleProfile(types, sample, current));
    EXPECT_EQ(types.recordCount(), kBuiltInProfiles + 2);
}

// Only the subjects the card index shows under its filter enter the sample.
TEST_F(ZerrowRowsFixture, SampleFollowsTheCardIndexFilter)
{
    ScoreAndSaveRslt(*sbj, *rslt, answered(377), true);
    const int first = sbj->asInt("NoSbj");
    sbj->append();
    sbj->setValue("FIO", "Второй");
    sbj->setValue("Sex", "м");
    sbj->setValue("Test", QString(64, QLatin1Char('0')));
    sbj->post();
    ScoreAndSaveRslt(*sbj, *rslt, answered(377), true);
    ScoreAndSaveRslt(*sbj, *rslt, answered(100), true);
    db::Table all(database, QStringLiteral("ZerrowRslt"));
    all.open();
    EXPECT_EQ(UnitC0mm0n::SumSampleScales(*sbj, all, kScaleCount).rows, 3);
    sbj->setFilter(QStringLiteral("NoSbj=%1").arg(first));
    sbj->setFiltered(true);
    EXPECT_EQ(UnitC0mm0n::SumSampleScales(*sbj, all, kScaleCount).rows, 1);
}

TEST_F(ZerrowRowsFixture, ScaleTextsAreReadInTableOrder)
{
    db::Table texts(database, QStringLiteral("ZerrowScale.DB"));
    texts.open();
    for (int row : {3, 1, 2}) {
        texts.append();
        texts.setValue("NoRow", row);
        texts.setValue("cont", QStringLiteral("абзац %1").arg(row));
        texts.post();
    }
    texts.first();
    EXPECT_EQ(LoadScaleTexts(texts),
              (QStringList{QStringLiteral("абзац 1"), QStringLiteral("абзац 2"),
                           QStringLiteral("абзац 3")}));
}

TEST_F(ZerrowRowsFixture, EditedValuesAreStoredOnlyInUserProfiles)
{
    db::Table types(database, QStringLiteral("zerrowTypes"));
    addProfiles(types);
    std::array<int, kScaleCount> values{};
    for (int k = 0; k < kScaleCount; ++k) values[k] = 4000 + 100 * k;
    ZerrowScores current;
    current.tScore = values;
    types.setRecNo(kBuiltInProfiles);
    const auto builtIn = profileValues(types);
    EXPECT_FALSE(StoreProfileValues(types, values, current));
    EXPECT_EQ(profileValues(types), builtIn);
    types.setRecNo(kBuiltInProfiles + 1);
    EXPECT_TRUE(StoreProfileValues(types, values, current));
    EXPECT_EQ(profileValues(types), values);
    EXPECT_EQ(types.asInt("Corr"), 100);
}
