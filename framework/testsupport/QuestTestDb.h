#pragma once
// Test fixture of the questionnaires' result rows: a database with the card index and one
// result table linked to it, and one subject born 15.03.1980 whose status string is 64 "0".

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "db/Table.h"
#include "framework/testsupport/RowsDatabase.h"
#include "framework/testsupport/TestInstallation.h"

namespace quest {

class QuestTestDb : public testing::Test {
  protected:
    // Builds the database from shell.sql and the extra scripts (a script name ends in ".sql",
    // anything else is SQL text) and opens the result table.
    void openDatabase(const QStringList& scripts, const QString& rsltTable) {
        ASSERT_TRUE(dir.isValid());
        database = testsupport::makeAliasDatabase(dir.path(), {QStringLiteral("shell.sql")});
        for (const QString& s : scripts)
            database->executeScript(
                s.endsWith(QStringLiteral(".sql")) ? testsupport::schemaScript(s) : s);
        testsupport::OpenLinkedRows(database, rsltTable, sbj, rslt);
        testsupport::AppendSubject(*sbj, QStringLiteral("ж"));
    }

    QChar status(int pos) const { return sbj->asString("Test").at(pos - 1); }

    // Every later update of the table's column fails as on a full disk.
    void failUpdatesOf(const QString& table, const QString& column) {
        database->executeScript(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE UPDATE OF %2 ON "
                                               "%1 BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                                    .arg(table, column));
    }

    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> sbj, rslt;
};

}  // namespace quest
