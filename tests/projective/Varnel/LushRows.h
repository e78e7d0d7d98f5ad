#pragma once
// Result rows of the colour test in LushRslt: a new row, storing two choices with their indices,
// and the subject's status character, which always follows the rows. Choices are stored into
// the row they were typed for, found by its NoT, whichever subject and row are current now.

#include "ColourSettings.h"
#include "UnitC0mmLush.h"
#include "db/Table.h"

namespace varnel {

// A new row (append) or the current one reset: 16 blanks, today, incomplete, word 0 = 10.
void NewLushRow(bool append, db::Table& rslt, int age);

// Choices typed or tested for one row of one subject.
struct LushEdit {
    int noSbj = 0;
    qint64 noT = 0;  // 0: the subject had no row; a new one is made
    std::array<ColourChoice, 2> choices{BlankChoice(), BlankChoice()};
};

// Stores the choices into row noT of subject noSbj (a new row when noT is 0 or the row is gone),
// in one transaction with the subject's status. A testing (dateToday) dates the row today and
// marks the status as every program does; an editor's save sets the status from the rows. Returns the NoT written; result holds the indices. Throws db::Error with nothing
// stored.
qint64 StoreLushEdit(const db::DatabasePtr& database, const LushEdit& edit, bool dateToday,
                     ColourResult& result);

// Deletes the current row by the shared rule (UnitC0mm0n::DeleteRsltRow): when it was complete, or
// no row is left, the status becomes "*" if another complete row remains, else "0". One
// transaction.
void DeleteLushRow(db::Table& sbj, db::Table& rslt);

}  // namespace varnel

namespace UnitC0mm0n {
struct TDspSettings;
}

namespace varnel {

// Reads record 14 of tblInit.DB into the settings (defaults when the table or the record is
// missing) and keeps the record as read; returns whether the record was found.
bool LoadColourSettings(db::Table& tblInit, ColourSettings& settings,
                        UnitC0mm0n::TDspSettings& record);
// Writes the settings into record 14, the other fields as they were read. Only for a found
// record; throws db::Error.
void StoreColourSettings(db::Table& tblInit, const ColourSettings& settings,
                         UnitC0mm0n::TDspSettings record);

}  // namespace varnel
