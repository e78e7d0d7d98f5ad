/*
 * These tests pin down how a Table cursor and the Database under it behave: movement, ordering,
 * search, filters, writes, master and detail links, transactions and bulk operations. The
 * TableTest fixture builds a fresh folder database with five known subjects, so expected subject
 * numbers and record numbers can be written out as literals. KeyUpkeepTest adds larger data sets
 * and compares a cursor that has been moved and written through with a second Table that reads the
 * same order from scratch. Both fixtures are parameterised by engine and instantiated at the end,
 * while DatabaseTest opens its own folder and runs once. SetUp has to succeed before a test body
 * can rely on the numbers 1 to 5.
 */
#include <QDir>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "Table.h"
#include "TableModel.h"
#include "testsupport/TestServer.h"

using namespace db;
using db::test::EngineKind;

namespace {

// The tests depend on several details here. FIO is indexed under a collation that ignores Russian
// letter case, so IndxFIO gives the name order. The index on JandorRslt carries the table name as
// a prefix, yet the tests ask for it as plain IndxNoS. The column NoT is quoted because it reads
// as the SQL operator NOT, and a filter has to bracket it for the same reason.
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

// Every case runs on the embedded engine and on the database server.
class TableTest : public ::testing::TestWithParam<EngineKind> {
protected:
    // The assertions and the skip return from SetUp at once, and GoogleTest then leaves out the
    // test body but still calls TearDown. The rows are posted in the order of the array into an
    // empty table with an automatic key, so Петров is subject 1 and Smith is subject 5. Changing
    // the order or number of these rows changes expected values throughout the tests.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (GetParam() == EngineKind::Server) {
            if (!test::testServer()) {
                // A missing server normally skips the case; where the environment declares the
                // server required, the same condition becomes a failure, so a run cannot pass by
                // leaving out half of its cases.
                if (test::serverRequired()) FAIL() << "the test database server is not running";
                GTEST_SKIP() << "no test database server";
            }
            // The server database is made for the folder before the folder is opened, because the
            // same openFolder call below serves both engines. The name is kept so that TearDown
            // can drop the database; it stays empty for the embedded engine.
            serverDb = test::createServerDatabase(dir.path());
        }
        database = Database::openFolder(dir.path(), true);
        database->executeScript(QString::fromLatin1(kSchema));
        // The table is asked for in capitals and with a file suffix although the schema says
        // tblSubjects, so each run of the setup also depends on table names being resolved without
        // regard to case or suffix.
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

    // Walks from the first row to the end and collects the names, so the result shows the active
    // order and filter. The cursor is left at the end; a caller that needs a certain row has to
    // move there again.
    QStringList namesInOrder(Table& t) {
        QStringList out;
        for (t.first(); !t.eof(); t.next()) out << t.asString("FIO");
        return out;
    }

    // The subject numbers that pass a filter, in the active order; the filter is off after.
    static QList<int> subjectsUnder(Table& t, const char* filter) {
        t.setFilter(QString::fromUtf8(filter));
        t.setFiltered(true);
        QList<int> got;
        for (t.first(); !t.eof(); t.next()) got << t.asInt("NoSbj");
        // Only the switch is turned off here. The filter text stays in the table, and a later
        // setFiltered(true) would apply it again until setFilter replaces it.
        t.setFiltered(false);
        return got;
    }

    // The connection is released first, since a server database should have no user left when it
    // is dropped. The name is empty on the embedded engine and also when SetUp stopped before
    // creating a database, and then there is nothing to drop.
    void TearDown() override {
        database.reset();
        if (!serverDb.isEmpty()) test::dropServerDatabase(serverDb);
    }

    QTemporaryDir dir;
    QString serverDb;
    DatabasePtr database;
};

// A missing table names the database it is missing from and what to do, without the old file
// suffix it was asked by.
TEST_P(TableTest, AMissingTableNamesTheDatabaseAndTheWayOut) {
    Table t(database, "tblMissing.DB");
    try {
        t.open();
        FAIL() << "a missing table opened";
    } catch (const Error& e) {
        // The whole message is compared, not a part of it. The table name appears as it was asked
        // for but without ".DB", and the path is converted to the separators of the platform,
        // because that is how the message shows it to the user.
        EXPECT_EQ(e.message(), QStringLiteral("В базе данных %1 нет таблицы tblMissing. База данных неполна или "
                                              "повреждена: восстановите её из резервной копии или установите "
                                              "комплекс заново.")
                                   .arg(QDir::toNativeSeparators(database->filePath())));
    }
    EXPECT_FALSE(t.isOpen());
}

// moveBy returns the rows really passed, with a sign, and not the distance asked for. From row 4
// of 5 a move by 10 passes one row, stops on row 5 and sets eof; from there a move by -10 passes
// four and sets bof. The flags mean that an end was reached, so the cursor still stands on a real
// row. last() sets eof at once, and prior() clears it.
TEST_P(TableTest, CursorMovesAndCountsInPrimaryOrder) {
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

TEST_P(TableTest, CaseInsensitiveIndexOrdersCyrillicIgnoringCase) {
    Table t(database, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    // The Latin name comes before the Cyrillic ones, and агафонова comes before Борисов although
    // it starts with a small letter. A plain byte order would put the small "а" after the capital
    // "Я" and so move that row to the end.
    EXPECT_EQ(namesInOrder(t), (QStringList{"Smith John", "агафонова Анна", "Борисов Борис",
                                            "Петров Иван", "Яковлева Яна"}));
    EXPECT_THROW(t.setIndexName("NoSuchIndex"), Error);
}

TEST_P(TableTest, LocateExactPrefixAndCaseInsensitive) {
    Table t(database, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    struct Case { QString field; QVariant value; LocateOptions opt; bool found; int noSbj; };
    // The two flags of LocateOptions are, in order, ignoring letter case and accepting a prefix.
    // With neither set the whole value has to match exactly: "петров иван" fails with no flags and
    // finds subject 1 with the first flag. The value "4" shows that a number field may be searched
    // with text.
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
        // The row is remembered because a failed search must leave the cursor where it was. Each
        // case starts from the first row, so a case does not depend on where the one before it
        // stopped.
        const int before = t.recNo();
        EXPECT_EQ(t.locate(c.field, c.value, c.opt), c.found) << c.value.toString().toStdString();
        if (c.found) EXPECT_EQ(t.asInt("NoSbj"), c.noSbj) << c.value.toString().toStdString();
        else EXPECT_EQ(t.recNo(), before);
    }
    // The record number follows the active order.
    ASSERT_TRUE(t.locate("NoSbj", 1));
    // By number subject 1 is the first row, but by name it follows Smith, агафонова and Борисов,
    // so its record number is 4.
    EXPECT_EQ(t.recNo(), 4);
}

TEST_P(TableTest, FilterSelectsRowsAndRejectsBadExpressions) {
    Table t(database, "tblSubjects");
    t.open();
    struct Case { const char* filter; QList<int> subjects; };
    // Field names are matched without regard to case, a literal may stand on either side of a
    // comparison, and dates are written as day, month, year in quotes. StrComm is a text field
    // that accepts an unquoted 1. In the fifth case "not" binds tighter than "and", and the
    // NetAccept values nobody has set read as False, which leaves the two women, 2 and 4.
    const Case cases[] = {
        {"(NoSbj=5) or (noSbj=2)", {2, 5}},
        {"(StrComm=1)", {1, 3}},
        {"(BDay>='01.01.1990') and ('31.12.1990'>=BDay)", {1, 3}},
        {"Sex='м'", {1, 3, 5}},
        {"not (Sex='м') and NetAccept=False", {2, 4}},
        {"(StrComm=1) and ((noSbj=3) or (noSbj=8))", {3}},
    };
    for (const Case& c : cases) EXPECT_EQ(subjectsUnder(t, c.filter), c.subjects) << c.filter;
    EXPECT_EQ(t.recordCount(), 5);
    // The refused texts are, in turn, a comparison without its right side, an unclosed bracket, an
    // unknown field, a second statement after a semicolon, an unclosed string, a comparison with
    // no field in it, and a date that is not in the calendar. The error has to come from setFilter
    // itself, and the table is looked up afterwards to show that the appended statement was not
    // run.
    for (const char* bad : {"NoSbj=", "(NoSbj=1", "Nope=1", "NoSbj=1; DROP TABLE tblSubjects",
                            "FIO='abc", "1=1", "BDay>='32.13.1990'"}) {
        t.setFiltered(true);
        EXPECT_THROW(t.setFilter(QString::fromUtf8(bad)), Error) << bad;
        t.setFiltered(false);
    }
    EXPECT_TRUE(database->tableExists("tblSubjects"));
}

// Every nesting the filter takes runs on the engine; one level more is refused by the filter
// with its own message, never by the engine's parser.
TEST_P(TableTest, FilterNestingStopsBelowWhatTheEngineTakes) {
    Table t(database, "tblSubjects");
    t.open();
    using Shape = std::function<QString(const QString& inner, int level)>;
    // Each shape wraps an accepted filter in one more level. QString::arg fills the lowest
    // numbered marker first, so the inner text goes to %1 and the level number to %2 wherever they
    // stand in the string. This works because the filter texts hold no percent sign of their own.
    // At level 0 the first shape gives "(Sex='м' and (NoSbj=1 or NoSbj=0))".
    const std::pair<const char*, Shape> shapes[] = {
        {"and inside or", [](const QString& in, int i) {
             return QStringLiteral("(Sex='м' and (%1 or NoSbj=%2))").arg(in).arg(i);
         }},
        {"or inside and", [](const QString& in, int i) {
             return QStringLiteral("(NoSbj=%2 or (StrComm=1 and %1))").arg(in).arg(i);
         }},
        {"negations", [](const QString& in, int) { return QStringLiteral("not (") + in + QStringLiteral(")"); }},
        {"negated groups", [](const QString& in, int i) {
             return QStringLiteral("(NoSbj>%2 and not (%1 or Sex='ж'))").arg(in).arg(i);
         }},
        {"alternating negations", [](const QString& in, int i) {
             return QStringLiteral("not (NoSbj=%2 or not (%1))").arg(in).arg(i);
         }},
        {"four operators a level", [](const QString& in, int i) {
             return QStringLiteral("(NoSbj=%2 and (Sex='м' or (StrComm='1' and (NoSbj<%2 or %1))))").arg(in).arg(i);
         }},
    };
    for (const auto& [name, wrap] : shapes) {
        SCOPED_TRACE(name);
        QString filter = QStringLiteral("NoSbj=1");
        int levels = 0;
        t.setFilter(filter);
        t.setFiltered(true);
        // The filter grows by one level per pass until setFilter refuses it. Going to the first
        // row and asking for the count makes the engine run the text that was accepted. An Error
        // from any of the three calls lands in the same catch, so an engine failure is told from
        // the filter's own refusal by the message. The bound of 200 ends the loop if no refusal
        // comes, and the check after the loop then fails.
        for (; levels < 200; ++levels) {
            const QString deeper = wrap(filter, levels);
            try {
                t.setFilter(deeper);
                t.first();
                (void)t.recordCount();
            } catch (const Error& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("слишком глубоко")))
                    << "after " << levels << " levels: " << e.what();
                break;
            }
            filter = deeper;
        }
        EXPECT_GE(levels, 4);  // ordinary filters stay well inside
        EXPECT_LT(levels, 200);
        t.setFiltered(false);
    }
}

// The new row is subject 6 because the setup used 1 to 5. cancel() drops only the change since the
// last edit(), so the posted name comes back. A second Table reads the note to show that it
// reached the database and not just the cursor. Removing row 3 of six leaves five rows with the
// cursor on subject 4, and setValue is refused there because neither edit nor append has been
// called.
TEST_P(TableTest, AppendEditCancelAndDelete) {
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

TEST_P(TableTest, BlobsKeepEveryByte) {
    Table r(database, "JandorRslt");
    r.open();
    QByteArray bytes;
    // The loop covers the 256 possible byte values, the zero byte among them, so a field that
    // stopped at a zero or converted the text would not compare equal.
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    r.append();
    r.setValue("NoSubject", 1);
    r.setBytes("Scales", bytes);
    // A string put into a blob field is stored with one byte for each character. fromLatin1 turns
    // the byte ff into the character U+00FF, and reading the field back must give that single
    // byte, not its two-byte UTF-8 form.
    r.setValue("Resp", QString::fromLatin1("\x01\x7f\xff"));
    r.post();
    Table again(database, "JandorRslt");
    again.open();
    EXPECT_EQ(again.asBytes("Scales"), bytes);
    EXPECT_EQ(again.asBytes("Resp"), QByteArray("\x01\x7f\xff"));
}

TEST_P(TableTest, DetailFollowsMasterAndTakesItsKey) {
    Table m(database, "tblSubjects");
    Table d(database, "JandorRslt");
    d.setIndexName("IndxNoS");
    m.open();
    d.open();
    d.setMasterLink(&m, {"NoSbj"}, {"NoSubject"});
    // NoSubject is not set here on purpose: the link fills it from the master's current row, so
    // the master has to be placed before the append. The loop leaves two rows for subject 1, both
    // with Summ 10, and one row for subject 3 with Summ 30.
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
    // Both rows of subject 1 hold the same Summ, so the key is what tells them apart. The detail
    // stands on its second row before the master is posted, and a reread that went back to the
    // first row would change this key.
    const qint64 lastKey = d.currentKey();
    m.edit();
    m.setValue("Note", QString("x"));
    m.post();
    EXPECT_EQ(d.currentKey(), lastKey);
    EXPECT_EQ(d.asInt("Summ"), lastSumm);
    // The master ends on the same subject it started from, but it left that row on the way. The
    // detail was therefore reread for another master row and then again for this one, and it
    // starts at its first row.
    m.next();
    m.prior();
    EXPECT_EQ(d.recNo(), 1);
    // A master without a row holds its detail empty.
    m.setFilter("NoSbj=0");
    m.setFiltered(true);
    ASSERT_TRUE(m.isEmpty());
    EXPECT_EQ(d.recordCount(), 0);
    EXPECT_TRUE(d.eof());
    d.refresh();
    EXPECT_TRUE(d.isEmpty());
}

TEST_P(TableTest, TransactionRollsBackEverything) {
    Table r(database, "JandorRslt");
    r.open();
    try {
        // The Transaction is destroyed without commit() when the Error leaves the block, and that
        // rolls the row back. The cursor has posted the row itself and may still hold its key, so
        // refresh() is needed before the count can show what the table really contains.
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
        // The same steps with a commit keep the row. The final count of 1 also confirms that
        // nothing of the first transaction came back with it.
        Transaction tx(*database);
        r.append();
        r.setValue("NoSubject", 2);
        r.post();
        tx.commit();
    }
    r.refresh();
    EXPECT_EQ(r.recordCount(), 1);
}

TEST_P(TableTest, SecondConnectionSeesWritesAfterRefresh) {
    // The second Database is a connection of its own to the same folder, opened while the first is
    // in use. Its table is opened before the write, so the new text has to arrive through
    // refresh(), which rereads the row the cursor stands on. The setup stored 64 zeros in Test, so
    // an old value cannot be mistaken for the 16 stars.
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

TEST_P(TableTest, ScrollSignalsAndGridModel) {
    Table t(database, "tblSubjects");
    t.open();
    QSignalSpy spy(&t, &Table::afterScroll);
    t.next();
    t.next();
    EXPECT_EQ(spy.count(), 2);
    // The model is attached when the cursor is already on the third row, and currentRow() counts
    // from zero, hence 2. Cell (1, 2) is the birth date of subject 2, shown as day, month, year.
    // The filter set later leaves the two women, and the model's row count follows without the
    // test telling the model anything.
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
    try {
        Database::openAlias(dir.path());
        // ADD_FAILURE records the failure and lets the test go on, so the second half still runs;
        // FAIL would return from the function here.
        ADD_FAILURE() << "a missing alias opened";
    } catch (const Error& e) {
        // Says which files would make the folder a database, the server's settings file included.
        EXPECT_TRUE(e.message().contains(QStringLiteral("tables.sqlite"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("server.ini"))) << e.what();
    }
    auto d = Database::openFolder(dir.path() + "/DBNetKvari0", true);
    d->executeScript("CREATE TABLE tblRun (Run BOOLEAN);");
    // The same argument that failed above now succeeds, because a database has been created in the
    // subfolder in between. The alias is thus looked up below the folder given. The table made
    // through the first connection is then visible through this one, whatever the case or suffix
    // of the name asked for.
    auto alias = Database::openAlias(dir.path());
    EXPECT_EQ(alias->resolveTableName("TBLRUN.db"), "tblRun");
    EXPECT_FALSE(alias->tableExists("tblRunX"));
    Table t(alias, "nosuch.db");
    EXPECT_THROW(t.open(), Error);
}

}  // namespace

// Names that differ only in letter case, 'ё' among them, and prefixes shared by several rows:
// the search must give the first one of the active order, whichever order that is.
TEST_P(TableTest, NameSearchGivesFirstMatchOfTheActiveOrder) {
    Table w(database, "tblSubjects");
    w.open();
    for (const char* fio : {"Ёлкин Олег", "ёлкина Ольга", "ЕЛОВ Ефим", "Борисова Вера"}) {
        w.append();
        w.setValue("FIO", QString::fromUtf8(fio));
        w.post();
    }
    struct Case { const char* index; const char* text; LocateOptions opt; const char* found; };
    // An exact search needs the whole name, so "Ёлкин" finds nothing without the prefix flag. With
    // case ignored "ЁЛК" fits two rows, and Ёлкин Олег wins because the space after "Ёлкин" sorts
    // before the "а" of "ёлкина". With case respected "ёлк" has to pass over that row. "ел" gives
    // ЕЛОВ, as "е" and "ё" are different letters, and an empty prefix fits any name and so gives
    // the first row of the order.
    const Case cases[] = {
        {"IndxFIO", "Бор", {false, true}, "Борисов Борис"},
        {"", "Бор", {false, true}, "Борисов Борис"},
        {"IndxFIO", "ЁЛК", {true, true}, "Ёлкин Олег"},
        {"IndxFIO", "ёлкина", {true, true}, "ёлкина Ольга"},
        {"IndxFIO", "ёлк", {false, true}, "ёлкина Ольга"},
        {"IndxFIO", "Ёлк", {false, true}, "Ёлкин Олег"},
        {"IndxFIO", "ел", {true, true}, "ЕЛОВ Ефим"},
        {"IndxFIO", "ЁЛКИН ОЛЕГ", {true, false}, "Ёлкин Олег"},
        {"IndxFIO", "Ёлкин", {false, false}, nullptr},
        {"IndxFIO", "ёлкин олег", {false, false}, nullptr},
        {"IndxFIO", "Ж", {true, true}, nullptr},
        {"IndxFIO", "", {true, true}, "Smith John"},
    };
    for (const Case& c : cases) {
        Table t(database, "tblSubjects");
        t.setIndexName(QString::fromLatin1(c.index));
        t.open();
        // The cursor is put on the last row first, so a search that began at the current row and
        // not at the start of the order would miss its match.
        t.last();
        const bool found = t.locate("FIO", QString::fromUtf8(c.text), c.opt);
        EXPECT_EQ(found, c.found != nullptr) << c.text << " " << c.index;
        if (found) {
            EXPECT_EQ(t.asString("FIO"), QString::fromUtf8(c.found)) << c.text;
        }
    }
}

// After every single-row write the cursor's keys must equal a fresh read of the table, in
// every kind of order, under a filter and under a master link.
class KeyUpkeepTest : public TableTest {
protected:
    // Builds the reference for the comparisons: a new Table with the same index name, filter and
    // switch, opened from scratch. It shares the Database of t and therefore sees writes of a
    // transaction still open. The master link and an order given by setIndexFields are not carried
    // over, so a table that uses either cannot be checked with this.
    static QVector<qint64> freshKeys(Table& t) {
        Table fresh(t.database(), t.tableName());
        fresh.setIndexName(t.indexName());
        fresh.setFilter(t.filter());
        fresh.setFiltered(t.filtered());
        fresh.open();
        return fresh.keys();
    }
    struct Order { const char* index; const char* filter; };
    // The subjects in the order of index (empty: by number), under filter.
    std::unique_ptr<Table> openOrdered(const Order& o) {
        auto t = std::make_unique<Table>(database, "tblSubjects");
        t->setIndexName(QString::fromLatin1(o.index));
        t->setFilter(QString::fromUtf8(o.filter));
        t->setFiltered(true);
        t->open();
        return t;
    }
    // count more subjects in one transaction: names repeated, some names and birth dates null,
    // every third one a woman.
    void addSubjects(int count) {
        Transaction tx(*database);
        Table w(database, "tblSubjects");
        w.open();
        for (int i = 0; i < count; ++i) {
            w.append();
            if (i % 50 != 7) w.setValue("FIO", QStringLiteral("Фамилия %1").arg(i % 37, 3, 10, QLatin1Char('0')));
            if (i % 7 != 3) w.setValue("BDay", QDate(1960, 1, 1).addDays(i % 90));
            w.setValue("Sex", i % 3 ? QStringLiteral("м") : QStringLiteral("ж"));
            w.post();
        }
        tx.commit();
    }
};

TEST_P(KeyUpkeepTest, PostAppendAndDeleteKeepTheOrderedKeys) {
    const Order orders[] = {{"", ""}, {"IndxFIO", ""}, {"IndxBDay", ""}, {"IndxFIO", "Sex='м'"}};
    // The orders run one after another on the same database, so a later order starts with the rows
    // the earlier ones left behind. That is why the expectations below come from fresh reads and
    // not from fixed numbers.
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.index) + " " + o.filter);
        const std::unique_ptr<Table> table = openOrdered(o);
        Table& t = *table;
        // Appends that land at the start, in the middle and at the end of the order.
        struct New { const char* fio; const char* sex; QDate bday; };
        const New rows[] = {{"Аарон Яков", "м", QDate(1950, 1, 1)},
                            {"Миронов Пётр", "м", QDate(1989, 6, 6)},
                            {"ЯЯЯ Последний", "м", QDate(2020, 1, 1)},
                            {"Жукова Ада", "ж", QDate(1995, 2, 2)}};
        for (const New& r : rows) {
            t.append();
            t.setValue("FIO", QString::fromUtf8(r.fio));
            t.setValue("Sex", QString::fromUtf8(r.sex));
            t.setValue("BDay", r.bday);
            t.post();
            EXPECT_EQ(t.keys(), freshKeys(t)) << r.fio;
            // The cursor is on the new row when it passes the filter.
            if (QString::fromUtf8(r.sex) == QStringLiteral("м") || !*o.filter) {
                EXPECT_EQ(t.asString("FIO"), QString::fromUtf8(r.fio));
            }
        }
        // Edits that move a row to the start, keep it in place, move it to the end, and take
        // it out of the filter.
        const struct { int recNo; const char* fio; QDate bday; const char* sex; } edits[] = {
            {0, "Ааа Первый", QDate(1900, 1, 1), "м"},
            {2, nullptr, QDate(), nullptr},
            {1, "Яяяя Конец", QDate(2100, 1, 1), "м"},
            {2, nullptr, QDate(), "ж"},
        };
        for (const auto& e : edits) {
            t.setRecNo(e.recNo ? e.recNo : (t.recordCount() + 1) / 2);
            const qint64 key = t.currentKey();
            t.edit();
            if (e.fio) t.setValue("FIO", QString::fromUtf8(e.fio));
            if (e.bday.isValid()) t.setValue("BDay", e.bday);
            if (e.sex) t.setValue("Sex", QString::fromUtf8(e.sex));
            t.setValue("Note", QStringLiteral("изменено"));
            t.post();
            EXPECT_EQ(t.keys(), freshKeys(t));
            // The row stays visible when there is no filter, when the sex is not touched or when
            // it stays "м". The current key has to be compared before locateKey is called, because
            // locateKey moves the cursor when it finds the row.
            const bool stays = !*o.filter || !e.sex || QString::fromUtf8(e.sex) == QStringLiteral("м");
            if (stays) {
                EXPECT_EQ(t.currentKey(), key);
            }
            EXPECT_EQ(t.locateKey(key), stays);
        }
        // Deletes at the start, in the middle and at the end.
        for (int which : {0, 1, 2}) {
            if (which == 0) t.first();
            else if (which == 1) t.setRecNo(t.recordCount() / 2 + 1);
            else t.last();
            const int recNo = t.recNo();
            t.remove();
            EXPECT_EQ(t.keys(), freshKeys(t));
            // After a delete the next row moves up under the same record number, except at the
            // end, where the cursor steps back. With nine rows, deleting the first leaves the
            // cursor on 1 of 8, deleting row 5 leaves it on 5 of 7, and deleting the last, row 7,
            // leaves it on 6 of 6.
            EXPECT_EQ(t.recNo(), std::min(recNo, t.recordCount()));
        }
        // Positions found after the incremental changes are those of the fresh order.
        const QVector<qint64> keys = t.keys();
        // Looking up each key by itself and asking for its record number checks the way from key
        // to position, which an error in the incremental changes could spoil even while the list
        // of keys is right.
        for (int i = 0; i < keys.size(); ++i) {
            ASSERT_TRUE(t.locateKey(keys[i]));
            EXPECT_EQ(t.recNo(), i + 1);
        }
    }
}

TEST_P(KeyUpkeepTest, DetailRowsUnderAMasterLinkStayInPlace) {
    Table m(database, "tblSubjects");
    m.open();
    Table d(database, "JandorRslt");
    d.setIndexName("IndxNoS");
    // The link is set before the detail is opened, while another test sets it on an open detail;
    // both orders have to work.
    d.setMasterLink(&m, {"NoSbj"}, {"NoSubject"});
    d.open();
    m.locate("NoSbj", 2);
    for (int i = 0; i < 3; ++i) {
        d.append();
        d.setValue("Summ", i);
        d.post();
    }
    m.locate("NoSbj", 3);
    d.append();
    d.post();
    m.locate("NoSbj", 2);
    ASSERT_EQ(d.recordCount(), 3);
    // A row moved to another subject leaves this subject's rows.
    d.setRecNo(2);
    const qint64 moved = d.currentKey();
    d.edit();
    // Writing the linked field by hand overrides the value the link gave at append. The row then
    // no longer belongs to the master's current subject, so the post takes it out of the cursor,
    // and the third row moves up to record number 2.
    d.setValue("NoSubject", 3);
    d.post();
    EXPECT_EQ(d.recordCount(), 2);
    EXPECT_FALSE(d.keys().contains(moved));
    EXPECT_EQ(d.recNo(), 2);
    d.first();
    d.remove();
    EXPECT_EQ(d.recordCount(), 1);
    m.locate("NoSbj", 3);
    // Subject 3 shows the row appended for it and the one moved from subject 2, so the move
    // changed the table and did not merely hide the row.
    EXPECT_EQ(d.recordCount(), 2);
    EXPECT_TRUE(d.keys().contains(moved));
}

// IntComm is null in rows 1, 3 and 5: a filter reads a null number as 0 whatever the
// comparison, its side, or the NOTs around it (the engine may seek an index for some of them).
TEST_P(TableTest, FilterReadsANullNumberAsZero) {
    Table t(database, "tblSubjects");
    t.open();
    for (const auto& [no, value] : {std::pair{2, 7}, std::pair{4, -3}}) {
        ASSERT_TRUE(t.locate("NoSbj", no));
        t.edit();
        t.setValue("IntComm", value);
        t.post();
    }
    struct Case { const char* filter; QList<int> subjects; };
    // With subject 2 at 7 and subject 4 at -3, the three nulls count as 0. In plain SQL a
    // comparison with null is neither true nor false, and NOT does not change that, so "not
    // IntComm>0" would give only subject 4; here it has to give 1, 3, 4 and 5. The last case has
    // no nullable field and serves as a control.
    const Case cases[] = {
        {"IntComm=7", {2}},
        {"IntComm=0", {1, 3, 5}},
        {"IntComm>0", {2}},
        {"IntComm>-5", {1, 2, 3, 4, 5}},
        {"IntComm<0", {4}},
        {"IntComm<=0", {1, 3, 4, 5}},
        {"IntComm>=1", {2}},
        {"IntComm<>7", {1, 3, 4, 5}},
        {"0<IntComm", {2}},
        {"-1>IntComm", {4}},
        {"not IntComm>0", {1, 3, 4, 5}},
        {"not (IntComm=7 or IntComm=-3)", {1, 3, 5}},
        {"not not IntComm>0", {2}},
        {"(IntComm=7) or (IntComm=-3)", {2, 4}},
        {"(IntComm=7) or (IntComm=0)", {1, 2, 3, 5}},
        {"(NoSbj>2) and (IntComm<1)", {3, 4, 5}},
        {"NoSbj>=4", {4, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(subjectsUnder(t, c.filter), c.subjects) << c.filter;
}

// A walk that reads its rows in place gets the stored bytes of text (UTF-8) and blob fields,
// nothing for a null or a field of another type, and the same values as the walk of lists.
TEST_P(TableTest, RowsReadInPlaceGiveStoredBytes) {
    Table r(database, "JandorRslt");
    r.open();
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    for (int subject : {1, 3, 3}) {
        r.append();
        r.setValue("NoSubject", subject);
        // Only the row of subject 1 gets a blob. The two rows of subject 3 keep a null, which the
        // walk below has to tell from stored bytes.
        if (subject == 1) r.setBytes("Scales", bytes);
        r.post();
    }
    Table s(database, "tblSubjects");
    s.open();
    s.setFilter("NoSbj<>2");
    s.setFiltered(true);
    QStringList names;
    QVector<QByteArray> scales;
    int nulls = 0, typed = 0;
    s.forEachView({"FIO", "NoSbj", "BDay", "StrComm"}, [&](const RowView& row) {
        QByteArrayView b;
        EXPECT_TRUE(row.bytes(0, b));
        // The view points at bytes it does not own, so they are copied into a QString while the
        // callback runs. Keeping the view itself beyond the row would leave it pointing at memory
        // that may have been reused. Returning true asks for the next row.
        names << QString::fromUtf8(b);
        EXPECT_EQ(row.value(0).toString(), names.back());
        typed += row.bytes(1, b) || row.bytes(2, b) ? 0 : 1;  // a number and a date: no bytes
        EXPECT_EQ(row.value(2).typeId(), QMetaType::QDate);
        return true;
    });
    EXPECT_EQ(names, (QStringList{"Петров Иван", "Борисов Борис", "Яковлева Яна", "Smith John"}));
    EXPECT_EQ(typed, 4);
    r.forEachViewIn({"Scales", "NoSubject"}, "NoSubject", {1, 3}, [&](const RowView& row) {
        QByteArrayView b;
        if (row.bytes(0, b)) scales << b.toByteArray();
        else nulls += row.value(0).isNull() ? 1 : 0;
        return true;
    });
    EXPECT_EQ(scales, QVector<QByteArray>{bytes});
    EXPECT_EQ(nulls, 2);

    // The subjects under the filter that have rows under the rows' own filter, in one count.
    EXPECT_EQ(s.countWithDetail("NoSbj", r, "NoSubject"), 2);
    r.setFilter("NoSubject>1");
    r.setFiltered(true);
    EXPECT_EQ(s.countWithDetail("NoSbj", r, "NoSubject"), 1);
    s.setFilter("NoSbj<3");
    EXPECT_EQ(s.countWithDetail("NoSbj", r, "NoSubject"), 0);
}

// Rows appended in bulk get their keys in turn, an invalid value leaves the column to its
// default, and the cursor keeps its row. Inside a transaction a savepoint undoes the work
// since it alone, a failed statement's included, and the transaction still commits the rest.
TEST_P(TableTest, AppendedRowsAndSavepoints) {
    Table r(database, "JandorRslt");
    r.open();
    Table s(database, "tblSubjects");
    s.open();
    s.locate("NoSbj", 3);
    // The keys come back in the order of the rows given, here 6 and 7. The invalid QVariant in the
    // second row leaves BDay out, and it is then read as null. Unlike append() and post(), this
    // does not move the cursor, which stays on subject 3 while the count rises to 7.
    const QVector<qint64> keys = s.appendRows({"FIO", "BDay", "Note"},
                                              {{QString("Первый"), QDate(2000, 1, 2), QString("примечание")},
                                               {QString("Второй"), QVariant(), QVariant()}});
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[1], keys[0] + 1);
    EXPECT_EQ(s.asInt("NoSbj"), 3);
    EXPECT_EQ(s.recordCount(), 7);
    ASSERT_TRUE(s.locate("NoSbj", keys[0]));
    EXPECT_EQ(s.asString("FIO"), "Первый");
    EXPECT_EQ(s.asDate("BDay"), QDate(2000, 1, 2));
    ASSERT_TRUE(s.locate("NoSbj", keys[1]));
    EXPECT_TRUE(s.isNull("BDay"));
    // The braces are needed: with round brackets the statement would declare a pointer named
    // database instead of constructing a Savepoint, and nothing could be thrown.
    EXPECT_THROW(Savepoint{*database}, Error);  // only inside a transaction

    {
        Transaction tx(*database);
        r.appendRows({"NoSubject"}, {{1}});
        try {
            // The savepoint lives inside the try block, so it is destroyed before the handler
            // runs. Since release() was not reached, its destructor undoes the two rows with
            // subject 2, although that appendRows call had succeeded. The row with subject 1 was
            // written before the savepoint and stays in the transaction.
            Savepoint sp(*database);
            r.appendRows({"NoSubject"}, {{2}, {2}});
            r.appendRows({"NoSuchField"}, {{2}});
            sp.release();
        } catch (const Error&) {
        }
        try {
            Savepoint sp(*database);
            r.appendRows({"NoSubject"}, {{3}});
            // A statement the engine refuses.
            r.appendRows({"NoT"}, {{r.asInt("NoT")}});
            sp.release();
        } catch (const Error&) {
        }
        {
            Savepoint sp(*database);
            r.appendRows({"NoSubject"}, {{4}});
            sp.release();
        }
        tx.commit();
    }
    r.refresh();
    QList<int> subjects;
    r.forEach({"NoSubject"}, [&](const QVariantList& row) {
        subjects << row[0].toInt();
        return true;
    });
    // Only 1, written outside a savepoint, and 4, whose savepoint was released, are left. The 2s
    // and the 3 went back with their savepoints, and neither error ended the transaction.
    EXPECT_EQ(subjects, (QList<int>{1, 4}));
}

TEST_P(TableTest, BulkOperationsWorkOnSetsUnderTheFilter) {
    Table r(database, "JandorRslt");
    r.open();
    // Subject 1: two rows of the date (the first one counts), subject 2: a row of another date,
    // subject 3: a row of the date, subject 4: none.
    const struct { int subject; QDate date; } rows[] = {{1, QDate(2024, 1, 1)}, {1, QDate(2024, 5, 5)},
                                                       {1, QDate(2024, 5, 5)}, {2, QDate(2024, 1, 1)},
                                                       {3, QDate(2024, 5, 5)}};
    for (const auto& row : rows) {
        r.append();
        r.setValue("NoSubject", row.subject);
        r.setValue("Date", row.date);
        r.post();
    }
    Table s(database, "tblSubjects");
    s.setIndexName("IndxFIO");
    s.open();
    {
        Table w(database, "tblSubjects");
        w.open();
        // The walk posts while it moves. This works because the order is by number and the edit
        // does not touch the number, so no row changes its place under the cursor.
        for (w.first(); !w.eof(); w.next()) {
            w.edit();
            w.setValue("IntComm", 77);
            w.post();
        }
    }
    s.setFilter("NoSbj<>3");
    s.setFiltered(true);
    s.locate("NoSbj", 2);
    // A subject with detail rows gets the NoT of its first row of the date, or the 0 given last
    // when none has that date. The rows got NoT 1 to 5 in order, so subject 1 receives 2, the
    // lower of 2 and 3, and subject 2 receives 0. Subjects 4 and 5 have no detail rows and keep
    // 77, as does subject 3 outside the filter. The result counts the two subjects written.
    EXPECT_EQ(s.setFromDetail("IntComm", "NoSbj", "JandorRslt", "NoSubject", "NoT", "Date",
                              QDate(2024, 5, 5), 0),
              2);
    EXPECT_EQ(s.asInt("NoSbj"), 2);  // the cursor keeps its row
    s.setFiltered(false);
    QMap<int, int> marks;
    s.forEach({"NoSbj", "IntComm"}, [&](const QVariantList& row) {
        marks.insert(row[0].toInt(), row[1].toInt());
        return true;
    });
    EXPECT_EQ(marks, (QMap<int, int>{{1, 2}, {2, 0}, {3, 77}, {4, 77}, {5, 77}}));

    // A range and a selection, each in one statement, under the filter.
    s.setFilter("NoSbj<>3");
    s.setFiltered(true);
    // Both ends belong to the range, and 3 is missing only because of the filter. The next call
    // asks for numbers that no subject has and gets an empty list.
    EXPECT_EQ(s.valuesBetween("NoSbj", 2, 5), (QVariantList{qint64(2), qint64(4), qint64(5)}));
    EXPECT_EQ(s.valuesBetween("NoSbj", 7, 9), QVariantList());
    QVariantList many;
    for (int i = 6000; i > 0; --i) many << i;
    // The answer keeps the order of the list asked for, which runs downwards, and not that of the
    // index. The 6000 values make sure that a long list is handled like a short one.
    EXPECT_EQ(s.valuesPresent("NoSbj", many), (QVariantList{5, 4, 2, 1}));

    // A mark from one character of a text field: "1" where it is "0", "0" elsewhere, also for a
    // text too short or null; subject 3 lies outside the filter and keeps its mark.
    {
        Table w(database, "tblSubjects");
        w.open();
        const char* tests[] = {"00*0", "0000", "0000", "00", nullptr};
        int i = 0;
        // The texts are matched to the subjects by position, which requires the order by number
        // and exactly five rows. StrComm is set to "x" first, a value the call below never writes,
        // so an untouched row can be recognised.
        for (w.first(); !w.eof(); w.next(), ++i) {
            w.edit();
            if (tests[i]) w.setValue("Test", QString::fromLatin1(tests[i]));
            else w.setNull("Test");
            w.setValue("StrComm", "x");
            w.post();
        }
    }
    s.locate("NoSbj", 4);
    // The position counts from one: in "00*0" the third character is the star, so subject 1 gets
    // "0", while "0000" gives subject 2 a "1". The short text and the null give "0" as well. The
    // result is the number of rows whose value changed, which is why the same call repeated
    // returns 0.
    EXPECT_EQ(s.setByCharAt("StrComm", "Test", 3, QLatin1Char('0'), "1", "0"), 4);
    EXPECT_EQ(s.asInt("NoSbj"), 4);
    EXPECT_EQ(s.setByCharAt("StrComm", "Test", 3, QLatin1Char('0'), "1", "0"), 0);  // nothing changes
    s.setFiltered(false);
    QMap<int, QString> strComm;
    s.forEach({"NoSbj", "StrComm"}, [&](const QVariantList& row) {
        strComm.insert(row[0].toInt(), row[1].toString());
        return true;
    });
    EXPECT_EQ(strComm, (QMap<int, QString>{{1, "0"}, {2, "1"}, {3, "x"}, {4, "0"}, {5, "0"}}));
    s.setFiltered(true);

    // A walk can stop early.
    int visited = 0;
    // The callback returns false on the second row, as 2 < 2 does not hold, and the walk ends
    // there with two of the four rows read.
    s.forEach({"FIO"}, [&](const QVariantList&) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);

    // A walk over some values of a field keeps the filter and the order (the name order here).
    QVariantList some;
    for (int i = 6000; i > 0; --i) some << i;
    QStringList names;
    // The values are passed in falling order, but the rows must come in the order of the table.
    // The list covers all the numbers, so the result has to equal the plain walk below it.
    s.forEachIn({"FIO", "NoSbj"}, "NoSbj", some, [&](const QVariantList& row) {
        names << row[0].toString();
        return true;
    });
    QStringList expected;
    s.forEach({"FIO"}, [&](const QVariantList& row) {
        expected << row[0].toString();
        return true;
    });
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 4);  // subject 3 lies outside the filter
    names.clear();
    // Of the three values 3 is hidden by the filter and 77 does not exist, so one row is left. An
    // empty list, tried next, means no rows and not a walk without a restriction.
    s.forEachIn({"FIO"}, "NoSbj", {2, 3, 77}, [&](const QVariantList& row) {
        names << row[0].toString();
        return true;
    });
    EXPECT_EQ(names.size(), 1);
    s.forEachIn({"FIO"}, "NoSbj", {}, [&](const QVariantList&) {
        ADD_FAILURE() << "no value, no row";
        return true;
    });
}

TEST_P(TableTest, FilterOfALongSelectionAndOfAKeywordField) {
    Table s(database, "tblSubjects");
    s.open();
    QString chain;
    // The chain joins 1499 comparisons, from 1500 down to 2, with "or" on one level. It is long
    // but not deep, so the limit on nesting must not refuse it. Number 1 is left out, so of the
    // men 1, 3 and 5 only 3 and 5 remain.
    for (int i = 1500; i >= 2; --i)
        chain += (chain.isEmpty() ? QString("(noSbj=") : QString(" or (noSbj=")) + QString::number(i) + ")";
    s.setFilter("(Sex='м') and (" + chain + ")");
    s.setFiltered(true);
    EXPECT_EQ(s.keys(), (QVector<qint64>{3, 5}));
    // A hundred pairs of brackets around a single comparison are accepted too: brackets that group
    // nothing do not use up the nesting allowed.
    s.setFilter(QString(100, '(') + "NoSbj=4" + QString(100, ')'));
    EXPECT_EQ(s.keys(), (QVector<qint64>{4}));

    Table r(database, "JandorRslt");
    r.open();
    for (int i = 0; i < 3; ++i) {
        r.append();
        r.post();
    }
    // The square brackets mark a field name. Without them NoT would read as the operator "not",
    // since words are matched regardless of case. The three rows have the keys 1 to 3, so two
    // pass.
    r.setFilter("[NoT]>=2");
    r.setFiltered(true);
    EXPECT_EQ(r.recordCount(), 2);
}

// An open reads the first keys and the count; every way of reaching past them reads the rest,
// and gives what a whole read gives.
TEST_P(KeyUpkeepTest, KeysPastTheFirstScreenAreReadWhenReached) {
    {
        Transaction tx(*database);
        Table w(database, "tblSubjects");
        w.open();
        for (int i = 0; i < 700; ++i) {
            w.append();
            w.setValue("FIO", QStringLiteral("Фамилия %1").arg(i % 97, 3, 10, QLatin1Char('0')));
            w.post();
        }
        tx.commit();
    }
    const QVector<qint64> whole = [&] {
        Table t(database, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        return freshKeys(t);
    }();
    ASSERT_EQ(whole.size(), 705);
    // Each entry goes past the first keys in another way: by moving, by reading a cell, by
    // searching or by writing. The name "Фамилия 096" lies far down: four names come before it,
    // the names 000 to 020 occur eight times and 021 to 095 seven times, so 4 + 168 + 525 = 697
    // rows precede the first match.
    const std::function<void(Table&)> reaches[] = {
        [](Table& t) { t.last(); },
        [](Table& t) { t.moveBy(500); },
        [](Table& t) { t.setRecNo(600); },
        [](Table& t) { for (t.first(); !t.eof(); t.next()) {} },
        [](Table& t) { EXPECT_TRUE(t.valueAt(650, "FIO").isValid()); },
        [](Table& t) { EXPECT_TRUE(t.locate("FIO", QStringLiteral("Фамилия 096"))); },
        [](Table& t) { t.edit(); t.setValue("FIO", QStringLiteral("Яяя")); t.post(); },
        [](Table& t) { t.append(); t.setValue("FIO", QStringLiteral("Новиков")); t.post(); },
        [](Table& t) { t.remove(); },
    };
    for (size_t i = 0; i < std::size(reaches); ++i) {
        SCOPED_TRACE(i);
        Table t(database, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        EXPECT_EQ(t.recordCount(), freshKeys(t).size());
        EXPECT_FALSE(t.asString("FIO").isEmpty());
        reaches[i](t);
        // The key is taken before keys() is called, as that call reads the rest of the order and
        // must not move the cursor. The reference is read anew for each entry, because the last
        // three change the table and later entries start from the changed rows.
        const qint64 current = t.currentKey();
        const QVector<qint64> now = freshKeys(t);
        EXPECT_EQ(t.keys(), now);
        EXPECT_EQ(t.recordCount(), now.size());
        EXPECT_EQ(t.currentKey(), current);
        EXPECT_EQ(t.recNo(), now.indexOf(current) + 1);
    }
}

// The rows between two rows, read by seeks, are the stretch of the whole order between them,
// whichever is named first, across blocks, with repeated and null names, under a filter; a row
// the filter hides stands after every shown one. The cursor stays where it was.
TEST_P(KeyUpkeepTest, KeysBetweenTwoRowsAreTheStretchOfTheOrder) {
    addSubjects(700);
    const Order orders[] = {{"", ""}, {"IndxFIO", ""}, {"IndxFIO", "Sex='м'"}};
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.index) + " " + o.filter);
        const std::unique_ptr<Table> table = openOrdered(o);
        Table& t = *table;
        t.setRecNo(10);
        const qint64 current = t.currentKey();
        const QVector<qint64> whole = freshKeys(t);
        // The cases use positions up to 390, so the shortest order has to be longer than that. Of
        // the 705 subjects 469 are men: three from the setup and 466 of the 700 added.
        ASSERT_GT(whole.size(), 400);
        const auto stretch = [&](int from, int to) { return whole.mid(from, to - from + 1); };
        const int last = int(whole.size()) - 1;
        struct Case { int a, b; QVector<qint64> expected; };
        const Case cases[] = {
            {7, 7, stretch(7, 7)},
            {3, 4, stretch(3, 4)},
            {2, 390, stretch(2, 390)},
            {390, 2, stretch(2, 390)},
            {last - 1, last, stretch(last - 1, last)},
            {0, last, whole},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
            EXPECT_EQ(t.keysBetween(whole[c.a], whole[c.b]), c.expected);
        }
        if (*o.filter) {
            // Subjects 2 and 4 are women: hidden by the filter, so a range to one of them runs
            // to the last shown row, and one between the two is empty.
            EXPECT_EQ(t.keysBetween(whole[300], 2), stretch(300, last));
            EXPECT_EQ(t.keysBetween(2, whole[300]), stretch(300, last));
            EXPECT_TRUE(t.keysBetween(2, 4).isEmpty());
        }
        // A key that belongs to no row is treated like a hidden one: it stands after the last row,
        // so the range runs to the end of the order.
        EXPECT_EQ(t.keysBetween(whole[5], 100000), stretch(5, last));  // no such row
        EXPECT_EQ(t.currentKey(), current);
    }
}

// A card index of more rows than the cursor reads at once: after every kind of move and
// write, in orders with repeated and null values, under a filter or not, the cursor's row,
// record number, count, neighbours and the grid's rows are those of a fresh read of the order.
TEST_P(KeyUpkeepTest, WindowedCursorAgreesWithTheWholeOrder) {
    addSubjects(1200);
    // The order's keys as a fresh table reads them whole.
    const auto wholeOrder = [](Table& t) {
        Table fresh(t.database(), t.tableName());
        if (!t.indexFields().isEmpty()) fresh.setIndexFields(t.indexFields());
        else fresh.setIndexName(t.indexName());
        fresh.setFilter(t.filter());
        fresh.setFiltered(t.filtered());
        fresh.open();
        return fresh.keys();
    };
    const auto expectInPlace = [&](Table& t, const char* step) {
        SCOPED_TRACE(step);
        const QVector<qint64> whole = wholeOrder(t);
        ASSERT_EQ(t.recordCount(), whole.size());
        const int at = int(whole.indexOf(t.currentKey()));
        ASSERT_GE(at, 0);
        EXPECT_EQ(t.recNo(), at + 1);
        // The positions checked are the two ends, one halfway to the cursor, one a little after it
        // and one near the middle. For a cursor at 400 of 1205 rows they are 0, 200, 445, 605 and
        // 1204. valueAt reads them without moving the cursor, and the check below leaves out a
        // position past the end.
        for (int p : {0, at / 2, at + 45, int(whole.size()) / 2 + 3, int(whole.size()) - 1})
            if (p < whole.size()) {
                EXPECT_EQ(t.valueAt(p, "NoSbj").toLongLong(), whole[p]) << p;
            }
        // Each step to a neighbour is followed by the step back, so the cursor ends where it
        // began. The last comparison confirms this, and the next entry in the list of steps can
        // start from that row.
        if (at + 1 < whole.size()) {
            t.next();
            EXPECT_EQ(t.currentKey(), whole[at + 1]);
            t.prior();
        }
        if (at > 0) {
            t.prior();
            EXPECT_EQ(t.currentKey(), whole[at - 1]);
            t.next();
        }
        EXPECT_EQ(t.currentKey(), whole[at]);
    };
    // A null pointer or an invalid date leaves its field unchanged. The note is always written, so
    // even a call with nothing else to change posts a row.
    const auto editCurrent = [](Table& t, const char* fio, QDate bday, const char* sex) {
        t.edit();
        if (fio) t.setValue("FIO", QString::fromUtf8(fio));
        if (bday.isValid()) t.setValue("BDay", bday);
        if (sex) t.setValue("Sex", QString::fromUtf8(sex));
        t.setValue("Note", QStringLiteral("изменено"));
        t.post();
    };
    struct Step {
        const char* what;
        std::function<void(Table&)> act;
    };
    // The steps form one sequence, and each starts from the row and the data the previous ones
    // left. Numbers searched for have to exist under the filter for men as well: the added
    // subjects whose number divides by 3 are women, and 601, 302, 778 and 902 do not divide by 3.
    // A new step has to fit in with both the position and the rows removed before it.
    const Step steps[] = {
        {"open", [](Table&) {}},
        {"locate a number", [](Table& t) { ASSERT_TRUE(t.locate("NoSbj", 601)); }},
        {"move forward past the window", [](Table& t) {
             // The distance may not be available in every order, since the men are fewer and a row
             // can lie near the end. A shorter move is accepted only if it stopped at the end; by
             // number it goes from row 601 to row 901.
             const int moved = t.moveBy(300);
             EXPECT_TRUE(moved == 300 || t.eof()) << moved;
         }},
        {"move back past the window", [](Table& t) {
             const int moved = t.moveBy(-500);
             EXPECT_TRUE(moved == -500 || t.bof()) << moved;
         }},
        {"a record number far away", [](Table& t) { t.setRecNo(t.recordCount() * 2 / 3); }},
        {"last", [](Table& t) { t.last(); }},
        {"first", [](Table& t) { t.first(); }},
        {"locate a name ignoring case",
         [](Table& t) { ASSERT_TRUE(t.locate("FIO", QStringLiteral("фамилия 020"), {true, true})); }},
        {"a post that moves the row to the end",
         [&](Table& t) { editCurrent(t, "Яяя Последний", QDate(2030, 1, 1), nullptr); }},
        {"locate after the row moved", [](Table& t) { ASSERT_TRUE(t.locate("NoSbj", 302)); }},
        {"a post that moves the row to the start",
         [&](Table& t) { editCurrent(t, "Ааа Первый", QDate(1900, 1, 1), nullptr); }},
        {"a record number, then a post that moves the row a little",
         [&](Table& t) {
             t.setRecNo(t.recordCount() / 2);
             // The new name sorts directly after the many rows named "Фамилия 018", about the
             // middle of the 37 repeated names. In the name order the row therefore moves only a
             // short way from the middle, where the old and the new place may be close together.
             editCurrent(t, "Фамилия 018 Б", QDate(1960, 2, 1), nullptr);
         }},
        {"a post that does not move the row", [&](Table& t) { editCurrent(t, nullptr, QDate(), nullptr); }},
        {"a null name and date", [](Table& t) {
             t.setRecNo(100);
             t.edit();
             t.setNull("FIO");
             t.setNull("BDay");
             t.post();
         }},
        {"append", [](Table& t) {
             t.append();
             t.setValue("FIO", QStringLiteral("Миронов Пётр"));
             t.setValue("BDay", QDate(1960, 1, 20));
             t.setValue("Sex", QStringLiteral("м"));
             t.post();
             EXPECT_EQ(t.asString("FIO"), QStringLiteral("Миронов Пётр"));
         }},
        {"remove in the middle", [](Table& t) {
             t.setRecNo(500);
             const int recNo = t.recNo();
             t.remove();
             EXPECT_EQ(t.recNo(), recNo);
         }},
        {"remove after a locate", [](Table& t) {
             ASSERT_TRUE(t.locate("NoSbj", 778));
             t.remove();
         }},
        {"remove the last", [](Table& t) {
             t.last();
             t.remove();
         }},
        {"a post that leaves the filter", [&](Table& t) {
             t.setRecNo(400);
             // Under a filter for men the current row disappears with this post. The check that
             // follows requires the current key to be one of the shown rows, so the cursor has to
             // move on to another row. In the orders without a filter the row simply stays.
             editCurrent(t, nullptr, QDate(), "ж");
         }},
        {"a post that leaves the filter after a locate", [&](Table& t) {
             ASSERT_TRUE(t.locate("NoSbj", 902));
             editCurrent(t, nullptr, QDate(), "ж");
         }},
        {"the order switched", [](Table& t) {
             const qint64 key = t.currentKey();
             // An order by name changes to the two fields, and any other order changes to the name
             // index, so the order is different afterwards in every case. The row has to stay
             // current although its record number may change.
             if (t.indexName() == QLatin1String("IndxFIO")) t.setIndexFields({"BDay", "FIO"});
             else t.setIndexName("IndxFIO");
             EXPECT_EQ(t.currentKey(), key);
         }},
        {"refresh", [](Table& t) { t.refresh(); }},
    };
    struct Order {
        const char* index;
        QStringList fields;
        const char* filter;
    };
    const Order orders[] = {{"", {}, ""},
                            {"IndxFIO", {}, ""},
                            {"IndxBDay", {}, ""},
                            {"", {"BDay", "FIO"}, ""},
                            {"IndxFIO", {}, "Sex='м'"},
                            {"", {"BDay", "FIO"}, "Sex='м'"}};
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.index) + " " + o.fields.join(';').toStdString() + " " + o.filter);
        // Every order starts from the same rows.
        Transaction tx(*database);
        Table t(database, "tblSubjects");
        if (!o.fields.isEmpty()) t.setIndexFields(o.fields);
        else t.setIndexName(QString::fromLatin1(o.index));
        t.setFilter(QString::fromUtf8(o.filter));
        t.setFiltered(true);
        t.open();
        for (const Step& step : steps) {
            step.act(t);
            expectInPlace(t, step.what);
            // A fatal assertion inside a lambda only leaves that lambda. Without this check the
            // remaining steps would run from a wrong position and bury the first failure under
            // others.
            if (HasFatalFailure()) return;
        }
    }
}

namespace {
// Gives the cases readable names that end in the engine and not in a number. GoogleTest needs
// these endings to be unique within a suite and made of letters, digits and underscores.
std::string engineSuffix(const ::testing::TestParamInfo<EngineKind>& info) {
    return test::engineName(info.param);
}
}  // namespace

// Parameterised cases run only for the suites instantiated by name. KeyUpkeepTest derives from
// TableTest but is a suite of its own, so it needs the second instantiation and does not repeat
// the cases of its base.
INSTANTIATE_TEST_SUITE_P(Engines, TableTest, ::testing::Values(EngineKind::Embedded, EngineKind::Server),
                         engineSuffix);
INSTANTIATE_TEST_SUITE_P(Engines, KeyUpkeepTest, ::testing::Values(EngineKind::Embedded, EngineKind::Server),
                         engineSuffix);
