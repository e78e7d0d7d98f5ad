#pragma once
// Result rows of the portrait test in czRslt: making, reading and storing them together with the
// subject's status character, each store in one transaction so that a failure leaves no
// half-written row and no status that disagrees with the rows.

#include "CzTypes.h"
#include "UnitC0mmCz.h"
#include "db/Table.h"

namespace marvik {

// The rows of finished testings, the sample of the group windows.
inline const QString kCompleteRowsFilter = QStringLiteral("(Cmplt=true) and not (summ=0)");

// While a group window is open, the main window's result table shows finished testings only
// and its row-change handlers rest; end() puts back the filter it had.
class CompleteRowsScope {
public:
    void begin(db::Table& rslt);  // throws db::Error
    void end();

private:
    db::Table* rslt_ = nullptr;
    QString filter_;
    bool filtered_ = false;
};

// A row without picks carrying the card behaviour and background flag in force; Scales word 0
// is 16. Appends, or with append = false replaces the current row.
void AppendEmptyCzRow(bool append, db::Table& rslt, int age, int cardBehaviour, bool background);

// Loads the current row into the response (and its Scales into UnitC0mm0n::ScalesBuf); returns
// its Cmplt. An empty table changes nothing and gives false.
bool ReadCzRow(const db::Table& rslt, CzResponse& response);

bool GetCzRowMark(const db::Table& rslt);
void SetCzRowMark(bool value, db::Table& rslt);

// Saves a testing as a new row (append) or over the current row, with the subject's status set
// from the rows (UnitC0mm0n::StatusMark::FromRows), in one transaction. Returns the Cmplt written;
// throws db::Error with nothing stored.
bool SaveTestingWithStatus(db::Table& sbj, db::Table& rslt, bool append,
                           const CzResponse& response);

// Deletes the current row by the shared rule (UnitC0mm0n::DeleteRsltRow): when it was complete, or
// no row is left, the status becomes "*" if another complete row remains, else "0". One
// transaction.
void DeleteCzRow(db::Table& sbj, db::Table& rslt);

// The rows of the standard-type table (czTypes) in its order; none when it is not open.
QVector<TypeRow> ReadTypeRows(const db::Table& types);

}  // namespace marvik
