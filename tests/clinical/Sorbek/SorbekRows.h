#pragma once
// The battery's result rows in ptsdRslt: saving a testing with the subject's status, deleting a
// row with the status rewritten, the history text and the sample mark of a row. The result
// table is the main window's, filtered on the subject's rows of the running instrument.

#include <QDate>
#include <QString>

#include "PtsdDefs.h"

namespace db {
class Table;
}

namespace sorbek {

// One finished testing on its way into the database.
struct BatteryRowData {
    int noExp = ptsd::kScl90;
    int noSbj = 0;
    QDate birth;
    int items = 0;
    ptsd::SclScrRecord record;  // answers, answered count and scale slots
    QString history;            // Discr
};

// Stores the testing in the current row of rslt, or with newRow (or when the subject has no row
// yet) in a new row dated today, and marks status character noTest "*" when every item is
// answered. Cmplt, Summ, Age (whole years today; none when the birth date gives none), Discr
// and the 148-byte SclScrVal go in with one post, the status with them in one transaction: on a
// database error nothing is stored and the error goes on. Returns whether the row is complete.
bool SaveBatteryRow(db::Table& sbj, db::Table& rslt, int noTest, bool newRow,
                    const BatteryRowData& data);

// Deletes the current row; when no complete row of the subject and instrument remains the
// status character becomes "0", otherwise "*". One transaction.
void DeleteBatteryRow(db::Table& sbj, db::Table& rslt, int noTest);

// The record of the current row (a shorter or missing blob reads as far as it goes); an empty
// record when the table is empty.
ptsd::SclScrRecord LoadRsltValues(const db::Table& rslt);

// Discr of the current row := text (edit, post); nothing on an empty table. db::Error passes on
// with the edit cancelled.
void StoreHistory(db::Table& rslt, const QString& text);

// Slct of the current row toggled (edit, post); nothing on an empty table.
void ToggleRowMark(db::Table& rslt);

}  // namespace sorbek
