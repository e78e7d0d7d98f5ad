#pragma once
// A temporary database for the tests of a program's result rows: the card index and the
// program's tables from the real schema scripts, its result table under a master link on the
// subject table, and one subject.

#include <QChar>
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "db/Table.h"

namespace testsupport {

// Opens the card index and rsltTable of database, the rows linked to the current subject.
void OpenLinkedRows(const db::DatabasePtr& database, const QString& rsltTable,
                    std::unique_ptr<db::Table>& sbj, std::unique_ptr<db::Table>& rslt);
// Appends the subject "Испытуемый" of the given sex born on bday, status string 64 "0".
void AppendSubject(db::Table& sbj, const QString& sex, const QDate& bday = QDate(1980, 3, 15));

struct RowsDatabase {
    // shell.sql and programSchema; rsltTable linked to the subjects; a subject of the given sex
    // born on bday whose status string is 64 "0". Throws db::Error when it cannot be made.
    RowsDatabase(const QString& programSchema, const QString& rsltTable, const QString& sex,
                 const QDate& bday = QDate(1980, 3, 15));

    // Character noTest of the current subject's status string.
    QChar status(int noTest) const;
    // Makes every update of the table fail, as a full disk would.
    void failUpdatesOf(const QString& table);

    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> sbj, rslt;
};

}  // namespace testsupport
