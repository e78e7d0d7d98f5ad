#pragma once
// Result rows of the two questionnaires in BssDrcRslt and PhllRslt: making, reading, saving and
// deleting them together with the subject's status character (one transaction each, see
// QuestRows.h), and the program's display settings in tblInit records 19 and 20.

#include "WexlinScoring.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace wexlin {

// Appends a new row to the subject's rows (or, with append = false, resets the current one):
// today's date, 38 × "i" (no answers), incomplete, the given age and a Scales blob of zeros.
// Throws db::Error; a failed post is cancelled.
void NewRsltRow(int sub, bool append, db::Table& rslt, int ageMonths);

// Answers of the current row, a fresh buffer every time: all unanswered when the table is empty,
// and unanswered where Resp is short or damaged. Reading never writes: a row of the older form
// is stored in pair code when it is next saved.
Answers LoadItemAnswers(int sub, const db::Table& rslt, bool* olderForm = nullptr);

// Scores the answers and stores them in the current row, or with appendRow (or when the subject
// has no row) in a new row dated today; a complete row also marks status character 19 or 20
// "*". One transaction: on a database error (the Scales blob included) nothing is stored and the
// error is thrown. Returns the scores stored.
Scores ScoreAndSaveRslt(int sub, db::Table& sbj, db::Table& rslt, const Answers& answers,
                        bool appendRow = false);

// Deletes the current row; when it was complete the status character becomes "*" if another
// complete row remains, else "0". One transaction.
void DeleteRsltRow(int sub, db::Table& sbj, db::Table& rslt);

// The program's display settings: its defaults, overridden by record 19 or 20 of tblInit when
// the table holds it (tblInit may be null). Fills UnitC0mm0n::DefDspSettings and
// CurDspSettings; BtnTxtWidth follows BtnSz of a record found. Returns whether it was found.
inline constexpr int kStartBtnTxtWidth = 57;
UnitC0mm0n::TDspSettings DefaultDspSettings();
bool LoadDspSettings(int sub, db::Table* tblInit);

}  // namespace wexlin
