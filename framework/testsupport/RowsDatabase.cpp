/*
 * Builds a throwaway database in a temporary folder, with a result table that follows the current
 * subject. The two free functions take the database or table they work on, so other fixtures link
 * and fill their tables in the same way. The constructor runs the schema scripts before it opens
 * the tables, and links them before it appends the subject.
 */
#include "framework/testsupport/RowsDatabase.h"

#include "framework/testsupport/TestInstallation.h"

namespace testsupport {

void OpenLinkedRows(const db::DatabasePtr& database, const QString& rsltTable,
                    std::unique_ptr<db::Table>& sbj, std::unique_ptr<db::Table>& rslt) {
    sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects.DB"));
    rslt = std::make_unique<db::Table>(database, rsltTable);
    sbj->open();
    rslt->open();
    rslt->setMasterLink(sbj.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
}

void AppendSubject(db::Table& sbj, const QString& sex, const QDate& bday) {
    sbj.append();
    sbj.setValue(QStringLiteral("FIO"), QStringLiteral("Испытуемый"));
    sbj.setValue(QStringLiteral("Sex"), sex);
    sbj.setValue(QStringLiteral("BDay"), bday);
    sbj.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
    sbj.post();
}

RowsDatabase::RowsDatabase(const QString& programSchema, const QString& rsltTable,
                           const QString& sex, const QDate& bday) {
    database = db::Database::openFolder(dir.path(), true);
    database->executeScript(schemaScript(QStringLiteral("shell.sql")));
    database->executeScript(schemaScript(programSchema));
    OpenLinkedRows(database, rsltTable, sbj, rslt);
    AppendSubject(*sbj, sex, bday);
}

QChar RowsDatabase::status(int noTest) const {
    // noTest counts from 1: test 1 reads index 0, and test 64 the last character that
    // AppendSubject wrote.
    return sbj->asString(QStringLiteral("Test")).at(noTest - 1);
}

void RowsDatabase::failUpdatesOf(const QString& table) {
    // The trigger is named after the table, so one database takes one call per table.
    database->executeScript(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON %1 "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                                .arg(table));
}

}  // namespace testsupport
