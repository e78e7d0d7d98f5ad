#include "RsltRowIo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace matrices;

namespace {

class MatricesRows : public ::testing::Test {
protected:
    QTemporaryDir dir;
    db::DatabasePtr database;

    void SetUp() override {
        database = db::Database::openFolder(dir.path(), true);
        QFile schema(QStringLiteral(MATRICES_SCHEMA));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        database->executeScript(QString::fromUtf8(schema.readAll()));
    }

    // The subject's rows, as the main window shows them.
    std::unique_ptr<db::Table> rows(const Variant& v, int noSubject) {
        auto t = std::make_unique<db::Table>(database, v.resultTable());
        t->open();
        t->setFilter(QStringLiteral("NoSubject=%1").arg(noSubject));
        t->setFiltered(true);
        return t;
    }
};

}  // namespace

TEST_F(MatricesRows, SavedTestingReadsBackInEveryForm) {
    for (int variantNo = 1; variantNo <= 5; ++variantNo) {
        const Variant& v = quilmarVariant(variantNo);
        auto t = rows(v, 7);
        Testing testing(v);
        testing.cond.tmLmt[0] = 30;
        testing.packOptns();
        newRsltRow(testing, *t, true, 0, 7);
        testing.itemAnswers[0] = '4';
        testing.itemSeconds[1] = 12;
        EXPECT_FALSE(completeRsltRow(testing, *t)) << variantNo;

        auto again = rows(v, 7);
        ASSERT_EQ(again->recordCount(), 1) << v.resultTable().toStdString();
        EXPECT_EQ(again->asDate("Date"), QDate::currentDate());
        EXPECT_EQ(again->asInt("NoSubject"), 7);
        EXPECT_EQ(again->asBytes("Scales").size(), 66);
        EXPECT_EQ(again->asBytes("TmRspn").size(), 122);
        Testing back(v);
        readRsltRow(back, *again);
        EXPECT_EQ(back.itemAnswers, testing.itemAnswers);
        EXPECT_EQ(back.itemSeconds[1], 12);
        EXPECT_EQ(back.answeredCount, 1);
        EXPECT_EQ(back.cond.tmLmt[0], 30);
        EXPECT_EQ(back.optns, testing.optns);
    }
}

TEST_F(MatricesRows, TwoSetRowKeepsItsConditionsUntilSetTwo) {
    const Variant& v = quildenVariant();
    auto t = rows(v, 3);
    Testing testing(v);
    newRsltRow(testing, *t, true, 0, 3);
    testing.curSet = 1;
    testing.cond.tmLmt = {20, 25};
    testing.cond.sound = false;
    testing.packOptns();
    testing.itemAnswers[0] = '2';
    testing.scoreSet(1);
    completeRsltRow(testing, *t);
    EXPECT_EQ(t->asInt("Optns"), int(kDefaultOptns));  // not yet rewritten
    EXPECT_EQ(t->asInt("TmLmt"), (20 << 16) + 25);
    EXPECT_EQ(t->asInt("Summ"), 256);

    testing.curSet = 2;
    testing.packOptns();
    completeRsltRow(testing, *t);
    EXPECT_EQ(quint32(t->asInt64("Optns")), testing.optns);
}

TEST_F(MatricesRows, ConditionsOfAnEmptyTableAreTheDefaults) {
    const Variant& v = quilmarVariant(2);
    auto t = rows(v, 1);
    Testing testing(v);
    testing.cond.tmLmt[0] = 40;
    testing.optns = 1;
    writeConditions(testing, *t);  // no row: nothing is created
    EXPECT_EQ(t->recordCount(), 0);
    loadConditions(testing, *t);
    EXPECT_EQ(testing.optns, kDefaultOptns);
    EXPECT_EQ(testing.cond.tmLmt[0], 0);
}

TEST_F(MatricesRows, AnswerKeyComesFromTheInstallation) {
    EXPECT_TRUE(readAnswerKey(database, 12).isEmpty());
    db::Table keys(database, kKeyTable);
    keys.open();
    keys.append();
    keys.setValue("NoTest", 12);
    keys.setValue("AnswerKey", QString(60, '3'));
    keys.post();
    EXPECT_EQ(readAnswerKey(database, 12), QByteArray(60, '3'));
    EXPECT_TRUE(readAnswerKey(database, 11).isEmpty());
}
