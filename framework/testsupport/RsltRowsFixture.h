#pragma once
// A fixture for the tests of a program's result rows: a database with the subject card index
// and the program's tables, one subject (a woman born 15.03.1980 whose status string is 64 "0"),
// the result table linked to the current subject, and database faults put in a write's way.

#include <gtest/gtest.h>

#include <QChar>
#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "db/Table.h"

namespace testsupport {

class RsltRowsFixture : public ::testing::Test {
  protected:
    // Call from SetUp: applies shell.sql and the program's schema, opens both tables.
    void openRows(const QString& schema, const QString& rsltTable);
    void addSubject(const QString& sex, const QDate& birthDay = QDate(1980, 3, 15));

    // Character pos (1-based) of the current subject's status string.
    QChar status(int pos) const;
    void setStatus(int pos, QChar c);

    // Every later update of the table (of the one field, when given) or insert into it fails as
    // on a full disk.
    void failUpdatesOf(const QString& table, const QString& field = {});
    void failInsertsInto(const QString& table);
    // Removes the faults put in place so far.
    void liftFaults();

    // Creates tblInit (when missing) and appends display records up to record `count`, each
    // with the default fonts and BtnSz = 10 × its record number; returns the table, open.
    std::unique_ptr<db::Table> displayRecords(int count);

    // The words of the current row's Scales blob.
    std::vector<int> scalesWords() const;

    // A complete testing saved by save(appendRow) with each database fault in its way (the
    // status, the Scales blob, the row, a new row, the status after a new row), each time for a
    // new subject with one empty row holding emptyResp (none when a new row is asked for): the
    // save must throw db::Error and leave the rows, their blobs and status character noTest as
    // they were.
    void expectFailedSavesStoreNothing(int noTest, const QByteArray& emptyResp,
                                       const std::function<void(bool appendRow)>& save);

    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> sbj, rslt;

  private:
    void addFault(const QString& name, const QString& when);
    QStringList faults_;
};

}  // namespace testsupport
