/*
 * These tests run the row functions against a database with one subject and check both the result
 * row and the subject's status character. They cover a partial and a complete save, deletion with
 * and without another full row left, a save that fails midway, and the lookup of scale texts.
 */
#include "FerlinRows.h"

#include <gtest/gtest.h>

#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RowsDatabase.h"

using namespace ferlin;

namespace {

// One subject with her result table.
class FerlinRowsFixture : public testing::Test {
protected:
    QChar status() const { return rows.status(kNoTest); }

    // The pointers below are taken from this member, so it has to stay declared before them.
    testsupport::RowsDatabase rows{QStringLiteral("ferlin.sql"), QStringLiteral("ferlinRslt.db"),
                                   QStringLiteral("ж")};
    db::DatabasePtr database = rows.database;
    db::Table* sbj = rows.sbj.get();
    db::Table* rslt = rows.rslt.get();
};

}  // namespace

TEST_F(FerlinRowsFixture, SavingWritesTheRowAndMarksCompleteOnes)
{
    NewRsltRow(true, *rslt, 5);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(23, char(0xA9)));
    EXPECT_EQ(rslt->asBytes("Scales"), QByteArray(66, '\0'));
    EXPECT_EQ(countAnswered(LoadItemAnswers(*rslt)), 0);

    Answers a = blankAnswers();
    // Item 46 stays unanswered, so Summ is 45 and the status must not change yet.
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
    // Bytes 2 and 3 are word 1, the score of scale 1, low byte first. Its seven true-keyed items
    // earn 7 and its two false-keyed ones nothing.
    EXPECT_EQ(rslt->asBytes("Scales").mid(2, 2), QByteArray("\x07\x00", 2));
}

TEST_F(FerlinRowsFixture, DeletingAFullRowRecomputesTheStatus)
{
    Answers full;
    full.fill(kTrue);
    ScoreAndSaveRslt(*sbj, *rslt, full, true);
    // The appended blank row becomes the current one, so the first delete removes it and the full
    // row keeps the status at "*". The second delete removes the full row itself.
    ScoreAndSaveRslt(*sbj, *rslt, blankAnswers(), true);
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('*'));
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(FerlinRowsFixture, FailedSaveStoresNothing)
{
    // Complete answers are needed here, as it is the status change in the subject's table that
    // fails. The result row must then be gone too.
    rows.failUpdatesOf(QStringLiteral("tblSubjects"));
    Answers full;
    full.fill(kFalse);
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, full, true), db::Error);
    EXPECT_TRUE(rslt->isEmpty());
}

// The text of scale s at level L is row 3 s + L - 2 of the table: the total at the medium level
// is row 20.
TEST_F(FerlinRowsFixture, ScaleTextsAreAddressedByScaleAndLevel)
{
    db::Table texts(database, QStringLiteral("ferlinScale.db"));
    texts.open();
    // Stopping at 20 leaves out the row of the total at the high level, 3 * 7 + 2 - 2 = 21.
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
