#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "Table.h"
#include "TableModel.h"

using namespace db;

namespace {

const char* kSchema = R"(
CREATE TABLE tblSubjects (NoSbj INTEGER PRIMARY KEY AUTOINCREMENT, FIO TEXT, Sex TEXT, BDay DATE,
  Test TEXT, StrComm TEXT, IntComm INTEGER, Note MEMO, NetAccept BOOLEAN);
CREATE INDEX IndxFIO ON tblSubjects (FIO COLLATE RU_NOCASE);
CREATE INDEX IndxBDay ON tblSubjects (BDay);
CREATE TABLE JandorRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Age SMALLINT,
  Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB);
CREATE INDEX JandorRslt__IndxNoS ON JandorRslt (NoSubject);
CREATE TABLE tblInit (No INTEGER PRIMARY KEY, BtnSz INTEGER);
)";

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = Database::openFolder(dir.path(), true);
        database->executeScript(QString::fromLatin1(kSchema));
        Table t(database, "TBLSUBJECTS.DB");
        t.open();
        struct Row { const char* fio; const char* sex; QDate bday; const char* strComm; };
        const Row rows[] = {
            {"Петров Иван", "м", QDate(1990, 5, 1), "1"},
            {"агафонова Анна", "ж", QDate(1985, 1, 31), "0"},
            {"Борисов Борис", "м", QDate(1990, 12, 31), "1"},
            {"Яковлева Яна", "ж", QDate(2001, 7, 7), "0"},
            {"Smith John", "м", QDate(1970, 3, 3), "0"},
        };
        for (const Row& r : rows) {
            t.append();
            t.setValue("FIO", QString::fromUtf8(r.fio));
            t.setValue("Sex", QString::fromUtf8(r.sex));
            t.setValue("BDay", r.bday);
            t.setValue("StrComm", QString::fromLatin1(r.strComm));
            t.setValue("Test", QString(64, QLatin1Char('0')));
            t.post();
        }
    }

    QStringList namesInOrder(Table& t) {
        QStringList out;
        for (t.first(); !t.eof(); t.next()) out << t.asString("FIO");
        return out;
    }

    QTemporaryDir dir;
    DatabasePtr database;
};

TEST_F(TableTest, CursorMovesAndCountsInPrimaryOrder) {
    Table t(database, "tblSubjects");
    t.open();
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.asInt("NoSbj"), 1);
    EXPECT_EQ(t.moveBy(3), 3);
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(t.moveBy(10), 1);  // only one row left to move over
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 5);
    EXPECT_EQ(t.moveBy(-10), -4);
    EXPECT_TRUE(t.bof());
    t.last();
    EXPECT_TRUE(t.eof());
    t.prior();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.recNo(), 4);
    t.setRecNo(2);
    EXPECT_EQ(t.asInt("NoSbj"), 2);
}

TEST_F(TableTest, CaseInsensitiveIndexOrdersCyrillicIgnoringCase) {
    Table t(database, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    EXPECT_EQ(namesInOrder(t), (QStringList{"Smith John", "агафонова Анна", "Борисов Борис",
                                            "Петров Иван", "Яковлева Яна"}));
    EXPECT_THROW(t.setIndexName("NoSuchIndex"), Error);
}

TEST_F(TableTest, LocateExactPrefixAndCaseInsensitive) {
    Table t(database, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    struct Case { QString field; QVariant value; LocateOptions opt; bool found; int noSbj; };
    const Case cases[] = {
        {"NoSbj", 3, {}, true, 3},
        {"NoSbj", "4", {}, true, 4},
        {"NoSbj", 99, {}, false, 0},
        {"FIO", "Петров Иван", {}, true, 1},
        {"FIO", "петров иван", {}, false, 0},
        {"FIO", "петров иван", {true, false}, true, 1},
        {"FIO", "Бор", {false, true}, true, 3},
        {"FIO", "бор", {false, true}, false, 0},
        {"FIO", "АГА", {true, true}, true, 2},
        {"FIO", "яко", {true, true}, true, 4},
    };
    for (const Case& c : cases) {
        t.first();
        const int before = t.recNo();
        EXPECT_EQ(t.locate(c.field, c.value, c.opt), c.found) << c.value.toString().toStdString();
        if (c.found) EXPECT_EQ(t.asInt("NoSbj"), c.noSbj) << c.value.toString().toStdString();
        else EXPECT_EQ(t.recNo(), before);
    }
    // The record number follows the active order.
    ASSERT_TRUE(t.locate("NoSbj", 1));
    EXPECT_EQ(t.recNo(), 4);
}

TEST_F(TableTest, FilterSelectsRowsAndRejectsBadExpressions) {
    Table t(database, "tblSubjects");
    t.open();
    struct Case { const char* filter; QList<int> subjects; };
    const Case cases[] = {
        {"(NoSbj=5) or (noSbj=2)", {2, 5}},
        {"(StrComm=1)", {1, 3}},
        {"(BDay>='01.01.1990') and ('31.12.1990'>=BDay)", {1, 3}},
        {"Sex='м'", {1, 3, 5}},
        {"not (Sex='м') and NetAccept=False", {2, 4}},
        {"(StrComm=1) and ((noSbj=3) or (noSbj=8))", {3}},
    };
    for (const Case& c : cases) {
        t.setFilter(QString::fromUtf8(c.filter));
        t.setFiltered(true);
        QList<int> got;
        for (t.first(); !t.eof(); t.next()) got << t.asInt("NoSbj");
        EXPECT_EQ(got, c.subjects) << c.filter;
        t.setFiltered(false);
    }
    EXPECT_EQ(t.recordCount(), 5);
    for (const char* bad : {"NoSbj=", "(NoSbj=1", "Nope=1", "NoSbj=1; DROP TABLE tblSubjects",
                            "FIO='abc", "1=1", "BDay>='32.13.1990'"}) {
        t.setFiltered(true);
        EXPECT_THROW(t.setFilter(QString::fromUtf8(bad)), Error) << bad;
        t.setFiltered(false);
    }
    EXPECT_TRUE(database->tableExists("tblSubjects"));
}

TEST_F(TableTest, AppendEditCancelAndDelete) {
    Table t(database, "tblSubjects");
    t.open();
    t.append();
    t.setValue("FIO", QString("Новый испытуемый"));
    t.post();
    EXPECT_EQ(t.asInt("NoSbj"), 6);  // the key is known after post
    EXPECT_EQ(t.recNo(), 6);
    t.edit();
    t.setValue("FIO", QString("Изменённый"));
    t.cancel();
    EXPECT_EQ(t.asString("FIO"), "Новый испытуемый");
    t.edit();
    t.setValue("Note", QString("заметка"));
    t.post();
    Table other(database, "tblSubjects");
    other.open();
    ASSERT_TRUE(other.locate("NoSbj", 6));
    EXPECT_EQ(other.asString("Note"), "заметка");
    EXPECT_EQ(other.asInt("IntComm"), 0);  // null reads as 0
    t.setRecNo(3);
    t.remove();
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.asInt("NoSbj"), 4);  // the next row takes the deleted row's place
    EXPECT_THROW(t.setValue("FIO", "x"), Error);  // not in edit mode
}

TEST_F(TableTest, BlobsKeepEveryByte) {
    Table r(database, "JandorRslt");
    r.open();
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    r.append();
    r.setValue("NoSubject", 1);
    r.setBytes("Scales", bytes);
    r.setValue("Resp", QString::fromLatin1("\x01\x7f\xff"));
    r.post();
    Table again(database, "JandorRslt");
    again.open();
    EXPECT_EQ(again.asBytes("Scales"), bytes);
    EXPECT_EQ(again.asBytes("Resp"), QByteArray("\x01\x7f\xff"));
}

TEST_F(TableTest, DetailFollowsMasterAndTakesItsKey) {
    Table m(database, "tblSubjects");
    Table d(database, "JandorRslt");
    d.setIndexName("IndxNoS");
    m.open();
    d.open();
    d.setMasterLink(&m, {"NoSbj"}, {"NoSubject"});
    for (int s : {1, 1, 3}) {
        m.locate("NoSbj", s);
        d.append();
        d.setValue("Summ", s * 10);
        d.post();
        EXPECT_EQ(d.asInt("NoSubject"), s);
    }
    m.locate("NoSbj", 1);
    EXPECT_EQ(d.recordCount(), 2);
    m.locate("NoSbj", 2);
    EXPECT_EQ(d.recordCount(), 0);
    EXPECT_TRUE(d.eof());
    m.locate("NoSbj", 3);
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.asInt("Summ"), 30);
    // Posting the master's own row keeps the detail on its row; moving the master does not.
    m.locate("NoSbj", 1);
    d.last();
    const int lastSumm = d.asInt("Summ");
    const qint64 lastKey = d.currentKey();
    m.edit();
    m.setValue("Note", QString("x"));
    m.post();
    EXPECT_EQ(d.currentKey(), lastKey);
    EXPECT_EQ(d.asInt("Summ"), lastSumm);
    m.next();
    m.prior();
    EXPECT_EQ(d.recNo(), 1);
}

TEST_F(TableTest, TransactionRollsBackEverything) {
    Table r(database, "JandorRslt");
    r.open();
    try {
        Transaction tx(*database);
        r.append();
        r.setValue("NoSubject", 1);
        r.post();
        throw Error("boom");
    } catch (const Error&) {
    }
    r.refresh();
    EXPECT_EQ(r.recordCount(), 0);
    {
        Transaction tx(*database);
        r.append();
        r.setValue("NoSubject", 2);
        r.post();
        tx.commit();
    }
    r.refresh();
    EXPECT_EQ(r.recordCount(), 1);
}

TEST_F(TableTest, SecondConnectionSeesWritesAfterRefresh) {
    auto second = Database::openFolder(dir.path());
    Table a(database, "tblSubjects");
    Table b(second, "tblSubjects");
    a.open();
    b.open();
    a.locate("NoSbj", 2);
    a.edit();
    a.setValue("Test", QString(16, '*'));
    a.post();
    b.locate("NoSbj", 2);
    b.refresh();
    EXPECT_EQ(b.asString("Test"), QString(16, '*'));
}

TEST_F(TableTest, ScrollSignalsAndGridModel) {
    Table t(database, "tblSubjects");
    t.open();
    QSignalSpy spy(&t, &Table::afterScroll);
    t.next();
    t.next();
    EXPECT_EQ(spy.count(), 2);
    TableModel model(&t);
    model.setColumns({{"NoSbj", "№"}, {"FIO", "Ф.И.О."}, {"BDay", "Дата рождения"}});
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "31.01.1985");
    EXPECT_EQ(model.currentRow(), 2);
    t.setFilter("Sex='ж'");
    t.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(DatabaseTest, MissingAliasAndNamesIgnoringCase) {
    QTemporaryDir dir;
    EXPECT_THROW(Database::openAlias(dir.path()), Error);
    auto d = Database::openFolder(dir.path() + "/DBNetKvari0", true);
    d->executeScript("CREATE TABLE tblRun (Run BOOLEAN);");
    auto alias = Database::openAlias(dir.path());
    EXPECT_EQ(alias->resolveTableName("TBLRUN.db"), "tblRun");
    EXPECT_FALSE(alias->tableExists("tblRunX"));
    Table t(alias, "nosuch.db");
    EXPECT_THROW(t.open(), Error);
}

}  // namespace
