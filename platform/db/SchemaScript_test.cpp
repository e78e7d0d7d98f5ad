/*
 * Checks the short forms of a schema script at two levels. The plain tests call expandSchemaScript
 * and compare its text character for character, or expect an Error. The fixture test runs one
 * script holding both long and short forms through a database in a temporary folder, then compares
 * what the engine reports for each pair of tables. structureOf makes that comparison possible by
 * replacing the table's name, so tables that differ only in name give equal lists.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <QTemporaryDir>

#include "Database.h"
#include "SchemaScript.h"

using namespace db;

namespace {

// What the embedded engine made of a table: its columns and, per index, the index's columns,
// with the table's own name replaced by T so two tables can be compared.
QStringList structureOf(sqlite3* h, const QString& table) {
    // Column lines come first in declared order, then the index lines by index name; the lists are
    // compared in order, so a moved column counts as a difference.
    QStringList out;
    // Adds one line per result row, cells joined by '|'. The Age column of FullRslt gives "column
    // 2|Age|SMALLINT|0||0": position, name, type, not-null flag, no default, not in the primary
    // key.
    auto rows = [&](const QString& sql, const QString& prefix) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sql.toStdString();
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << prefix + cells.join(QLatin1Char('|')).replace(table, QStringLiteral("T"));
        }
        sqlite3_finalize(st);
    };
    // Quoted because a name such as Short+Rslt is not a plain identifier.
    rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), QStringLiteral("column "));
    QStringList indexes;
    sqlite3_stmt* st = nullptr;
    // The order by name is the same for every result table, since only the suffixes differ:
    // _IndxNoS, _indxAge, _indxDate, capitals sorting first.
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY name", -1,
                       &st, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // index_xinfo gives a row for the key column and one for the rowid stored with it, so each of
    // these indexes adds two lines. The prefix needs its own replacement: FullRslt_indxAge becomes
    // T_indxAge.
    for (const QString& index : indexes)
        rows(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(index), QString(index).replace(table, QStringLiteral("T")) + u' ');
    return out;
}

// The members are destroyed in reverse order, so the database pointer goes before the folder it
// was opened in is removed.
class SchemaScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = Database::openFolder(dir.path(), true);
    }
    QTemporaryDir dir;
    DatabasePtr database;
};

// The short form makes exactly the table and indexes that were written out in full before it.
TEST_F(SchemaScriptTest, AResultTableHasTheCommonFieldsItsOwnAndTheThreeIndexes) {
    // The first two tables are the long forms to compare with. The short forms carry ';' and '('
    // inside comments, a quoted name and lower-case keywords, none of which may change the
    // outcome.
    database->executeScript(QStringLiteral(R"(
CREATE TABLE FullRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER, Age SMALLINT, Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB,
  TmLmt INTEGER, Optns INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX FullRslt_IndxNoS ON FullRslt (NoSubject);
CREATE INDEX FullRslt_indxDate ON FullRslt (Date);
CREATE INDEX FullRslt_indxAge ON FullRslt (Age);
CREATE TABLE PlainRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER, Age SMALLINT, Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB
);
CREATE INDEX PlainRslt_IndxNoS ON PlainRslt (NoSubject);
CREATE INDEX PlainRslt_indxDate ON PlainRslt (Date);
CREATE INDEX PlainRslt_indxAge ON PlainRslt (Age);

-- two timed forms (a comment; with a semicolon; and a parenthesis ( in it)
CREATE RESULT TABLE ShortRslt, "Short+Rslt" (
  TmLmt INTEGER,  -- minutes; ( not a column
  Optns INTEGER NOT NULL DEFAULT 0
);
create result table ShortPlainRslt;
)"));
    sqlite3* h = database->handle();
    ASSERT_NE(h, nullptr);
    const QStringList full = structureOf(h, QStringLiteral("FullRslt"));
    // Two empty lists would also be equal, so the size is checked first: eight common columns and
    // two own ones, plus three indexes of two lines each, make 16.
    ASSERT_GE(full.size(), 10 + 3 * 2);
    EXPECT_EQ(structureOf(h, QStringLiteral("ShortRslt")), full);
    EXPECT_EQ(structureOf(h, QStringLiteral("Short+Rslt")), full);
    EXPECT_EQ(structureOf(h, QStringLiteral("ShortPlainRslt")), structureOf(h, QStringLiteral("PlainRslt")));
}

// Needs no database: the output is compared as text, spacing included. A comma inside a quoted
// name does not make a list, and a last statement without ';' gets none.
TEST(SchemaScript, ShortFormsAreWrittenOutAndEverythingElsePassesUnchanged) {
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        // Ordinary statements, comments and spacing stay byte for byte.
        {"-- a; comment\nCREATE TABLE A (x INTEGER); CREATE INDEX A_x ON A (x);\n",
         "-- a; comment\nCREATE TABLE A (x INTEGER); CREATE INDEX A_x ON A (x);\n"},
        {"CREATE TABLE \"A, B\" (x TEXT DEFAULT 'a;b')", "CREATE TABLE \"A, B\" (x TEXT DEFAULT 'a;b')"},
        // Several tables of one shape, quoted names kept as written.
        {"-- pictures\nCREATE TABLE AFig, \"B+Fig\" (nofig INTEGER PRIMARY KEY, Figure BLOB);",
         "-- pictures\nCREATE TABLE AFig (nofig INTEGER PRIMARY KEY, Figure BLOB);\n"
         "CREATE TABLE \"B+Fig\" (nofig INTEGER PRIMARY KEY, Figure BLOB);"},
        // A result table's indexes carry its name, quoted where the name is.
        {"CREATE RESULT TABLE \"B+Rslt\" (\n  Mrk BOOLEAN\n);",
         "CREATE TABLE \"B+Rslt\" (\n  \"NoT\" INTEGER PRIMARY KEY AUTOINCREMENT,\n  NoSubject INTEGER,\n"
         "  Age SMALLINT,\n  Date DATE,\n  Resp BLOB,\n  Summ SMALLINT,\n  Cmplt BOOLEAN,\n  Scales BLOB,\n"
         "  Mrk BOOLEAN\n);\n"
         "CREATE INDEX \"B+Rslt_IndxNoS\" ON \"B+Rslt\" (NoSubject);\n"
         "CREATE INDEX \"B+Rslt_indxDate\" ON \"B+Rslt\" (Date);\n"
         "CREATE INDEX \"B+Rslt_indxAge\" ON \"B+Rslt\" (Age);"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandSchemaScript(QString::fromUtf8(c.script)).toStdString(), std::string(c.expected)) << c.script;
}

// The cases fail at different points of the expansion: no name found, a depth that never returns
// to 0, no opening parenthesis, an empty column list, and text left over after the name.
TEST(SchemaScript, AShortFormItCannotReadIsRefusedInRussian) {
    for (const char* script : {
             "CREATE RESULT TABLE (x INTEGER);",  // no name
             "CREATE RESULT TABLE A (x INTEGER;",  // the parenthesis never closes
             "CREATE TABLE A, B;",                 // several tables and no columns
             "CREATE TABLE A, B ();",
             "CREATE RESULT TABLE A x INTEGER;",   // columns without parentheses
         }) {
        try {
            expandSchemaScript(QString::fromUtf8(script));
            // Not fatal, so the remaining scripts are still tried.
            ADD_FAILURE() << "accepted: " << script;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Неверный оператор схемы"))) << script;
        }
    }
}

}  // namespace
