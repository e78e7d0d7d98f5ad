/*
 * Saves, reads, deletes and samples result rows in a test database and checks what ends up in two
 * tables, the subjects' and the results'. Saving a complete answer set sets the subject's status
 * to '*', while an incomplete one leaves it as it was. The tests share the fixture's cursors, so
 * the order of calls matters: a save or delete acts on the current subject and the current result
 * row.
 */
#include "ZerrowRows.h"

#include <gtest/gtest.h>

#include "framework/core/StdProfiles.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RowsDatabase.h"

using namespace zerrow;

namespace {

// The card index with one woman whose card reads "Ж" and her result table.
class ZerrowRowsFixture : public testing::Test {
protected:
    // Must stay the first member: the three below are initialised from it in declaration order,
    // and the two table pointers are borrowed from the tables it owns.
    testsupport::RowsDatabase rows{QStringLiteral("zerrow.sql"), QStringLiteral("ZerrowRslt.db"),
                                   QStringLiteral("Ж")};
    db::DatabasePtr database = rows.database;
    db::Table* sbj = rows.sbj.get();
    db::Table* rslt = rows.rslt.get();

    QChar status() const { return rows.status(kNoTest); }

    static Answers answered(int count)
    {
        // Starting from blank answers leaves the items after count unanswered, so 376 gives a set
        // that lacks just the last item.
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

    // Without the final true the current row is rewritten, so the record count stays at 1.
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

    // Not the form that EncodeResp writes now: the reader must recognise it, and the first byte
    // holds two different answers to prove their order within a pair.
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
    // A second table object reads what is stored, not what the first one may hold in its record.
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
    // One of two complete rows goes, so the mark must survive until the last one is deleted.
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('*'));
    DeleteRsltRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('0'));
    EXPECT_TRUE(rslt->isEmpty());
}

TEST_F(ZerrowRowsFixture, FailedSaveLeavesNoRowAndNoMark)
{
    // The row is written to one table and the mark to another, so a failure on the second must
    // undo the first.
    rows.failUpdatesOf(QStringLiteral("tblSubjects"));
    EXPECT_THROW(ScoreAndSaveRslt(*sbj, *rslt, answered(377), true), db::Error);
    EXPECT_TRUE(rslt->isEmpty());
    EXPECT_EQ(status(), QLatin1Char('0'));
}

// Only the subjects the card index shows under its filter enter the sample.
TEST_F(ZerrowRowsFixture, SampleFollowsTheCardIndexFilter)
{
    ScoreAndSaveRslt(*sbj, *rslt, answered(377), true);
    // Read before the append, which moves the cursor to the new subject and directs the next two
    // saves to that card.
    const int first = sbj->asInt("NoSbj");
    sbj->append();
    sbj->setValue("FIO", "Второй");
    sbj->setValue("Sex", "м");
    sbj->setValue("Test", QString(64, QLatin1Char('0')));
    sbj->post();
    ScoreAndSaveRslt(*sbj, *rslt, answered(377), true);
    ScoreAndSaveRslt(*sbj, *rslt, answered(100), true);
    const QString table = QStringLiteral("ZerrowRslt");
    // One row of the first subject and two of the second; the row with 100 answers counts too.
    EXPECT_EQ(UnitSpro::SampleScalesMean(database, *sbj, table, kScaleCount).n, 3);
    sbj->setFilter(QStringLiteral("NoSbj=%1").arg(first));
    sbj->setFiltered(true);
    EXPECT_EQ(UnitSpro::SampleScalesMean(database, *sbj, table, kScaleCount).n, 1);
}

TEST_F(ZerrowRowsFixture, ScaleTextsAreReadInTableOrder)
{
    db::Table texts(database, QStringLiteral("ZerrowScale.DB"));
    texts.open();
    // Appended out of order, so that insertion order cannot pass for table order.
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
