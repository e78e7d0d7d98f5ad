/*
 * Checks that saving, continuing, deleting and marking battery rows keeps the result table and the
 * subject's status in step, against a test database. The fixture opens ptsdRslt filtered to one
 * subject and one instrument, so recordCount() counts just those testings. Each test builds its
 * answers with testing(n), which scores them through SorbekScoring, and hands them to
 * SaveBatteryRow. The steps within a test build on the rows left by the steps before them.
 */
#include <gtest/gtest.h>

#include "SorbekRows.h"
#include "SorbekScoring.h"
#include "db/Table.h"
#include "framework/testsupport/RowsDatabase.h"

using namespace sorbek;

namespace {

constexpr int kNoTest = 28;

class SorbekRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rows.rslt->clearMasterLink();
        noSbj = rows.sbj->asInt(QStringLiteral("NoSbj"));
        // The filter needs noSbj, so the subject number is read first; with it unset the filter
        // would be built for subject 0.
        rows.rslt->setFilter(ptsd::rsltFilterOnOpen(ptsd::kDes, noSbj));
        rows.rslt->setFiltered(true);
    }

    // Gives the first items code 6, worth 5 points each, and leaves the others at 0, which means
    // not answered. The slots come from the real scoring, so the stored totals can be predicted:
    // 28 items give 140 points.
    BatteryRowData testing(int answered) {
        BatteryRowData d;
        d.noExp = ptsd::kDes;
        d.noSbj = noSbj;
        d.birth = rows.sbj->asDate(QStringLiteral("BDay"));
        d.items = 28;
        AnswerCodes a{};
        for (int k = 1; k <= answered; ++k) a[k] = 6;
        const BatteryResult r = ComputeBatteryScales(BuildScaleKeys(ptsd::kDes), a);
        for (int k = 1; k <= 28; ++k) d.record.answerCodes[k] = a[k];
        d.record.answeredItems = answered;
        d.record.scaleSlots = r.scaleSlots;
        d.history = QStringLiteral("История");
        return d;
    }

    testsupport::RowsDatabase rows{QStringLiteral("ptsd.sql"), QStringLiteral("ptsdRslt"),
                                   QStringLiteral("ж")};
    int noSbj = 0;
};

}  // namespace

TEST_F(SorbekRowsTest, SaveNewContinueAndDelete) {
    // A first testing left unfinished: a new row, no status.
    EXPECT_FALSE(SaveBatteryRow(*rows.sbj, *rows.rslt, kNoTest, false, testing(5)));
    ASSERT_EQ(rows.rslt->recordCount(), 1);
    const qint64 first = rows.rslt->currentKey();
    EXPECT_EQ(rows.rslt->asInt(QStringLiteral("NoExp")), ptsd::kDes);
    EXPECT_EQ(rows.rslt->asInt(QStringLiteral("Summ")), 5);
    EXPECT_EQ(rows.rslt->asDate(QStringLiteral("Date")), QDate::currentDate());
    EXPECT_EQ(rows.rslt->asString(QStringLiteral("Discr")), QStringLiteral("История"));
    EXPECT_EQ(rows.status(kNoTest), QLatin1Char('0'));

    // Continued into the same row and finished: the row keeps its number, the status is set.
    EXPECT_TRUE(SaveBatteryRow(*rows.sbj, *rows.rslt, kNoTest, false, testing(28)));
    ASSERT_EQ(rows.rslt->recordCount(), 1);
    EXPECT_EQ(rows.rslt->currentKey(), first);
    EXPECT_TRUE(rows.rslt->asBool(QStringLiteral("Cmplt")));
    const ptsd::SclScrRecord stored = LoadRsltValues(*rows.rslt);
    EXPECT_EQ(stored.answeredItems, 28);
    // 28 items × 5 points = 140, held × 100.
    EXPECT_EQ(stored.scaleSlots[0].value100(), 14000);
    EXPECT_EQ(rows.status(kNoTest), QLatin1Char('*'));
    const QDate bday = rows.sbj->asDate(QStringLiteral("BDay"));
    EXPECT_EQ(rows.rslt->asInt(QStringLiteral("Age")), ptsd::ageYears(QDate::currentDate(), bday));

    // A second, incomplete testing; deleting it keeps the mark of the complete one.
    SaveBatteryRow(*rows.sbj, *rows.rslt, kNoTest, true, testing(3));
    ASSERT_EQ(rows.rslt->recordCount(), 2);
    DeleteBatteryRow(*rows.sbj, *rows.rslt, kNoTest);
    EXPECT_EQ(rows.rslt->recordCount(), 1);
    EXPECT_EQ(rows.status(kNoTest), QLatin1Char('*'));
    // Deleting the only complete row clears it.
    DeleteBatteryRow(*rows.sbj, *rows.rslt, kNoTest);
    EXPECT_EQ(rows.rslt->recordCount(), 0);
    EXPECT_EQ(rows.status(kNoTest), QLatin1Char('0'));
}

TEST_F(SorbekRowsTest, FailedWriteStoresNothing) {
    // The trigger makes the database itself refuse the insert, so the failure comes in the middle
    // of SaveBatteryRow and not from its arguments.
    rows.database->executeScript(QStringLiteral(
        "CREATE TRIGGER fail_blob BEFORE INSERT ON ptsdRslt "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_THROW(SaveBatteryRow(*rows.sbj, *rows.rslt, kNoTest, true, testing(28)), db::Error);
    EXPECT_EQ(rows.rslt->recordCount(), 0);
    EXPECT_EQ(rows.status(kNoTest), QLatin1Char('0'));
    // Beyond the missing row, the table must be back in Browse, with no edit left pending.
    EXPECT_EQ(rows.rslt->state(), db::TableState::Browse);
}

TEST_F(SorbekRowsTest, MarkAndHistory) {
    SaveBatteryRow(*rows.sbj, *rows.rslt, kNoTest, true, testing(1));
    ToggleRowMark(*rows.rslt);
    EXPECT_TRUE(rows.rslt->asBool(QStringLiteral("Slct")));
    ToggleRowMark(*rows.rslt);
    EXPECT_FALSE(rows.rslt->asBool(QStringLiteral("Slct")));
    StoreHistory(*rows.rslt, QStringLiteral("новый текст"));
    EXPECT_EQ(rows.rslt->asString(QStringLiteral("Discr")), QStringLiteral("новый текст"));
}
