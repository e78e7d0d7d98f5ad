#pragma once
// Result rows of the questionnaires: making, reading, writing and deleting a row together with
// its Scales blob and the subject's status character. A save or a delete is one transaction, so
// a failed write (of the row, the blob or the status) leaves nothing half-written behind.

#include "framework/core/QuestShape.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace quest {

// Appends a row to the subject's rows (or, with append = false, resets the current one): today's
// date, the given age, incomplete, no answers and a Scales of 66 zero bytes, in one post. Summ is
// left empty until the first save.
void NewRsltRow(bool append, db::Table& rslt, const RowShape& shape, int ageMonths);

// Resp of the current row, empty when the subject has none. Reads only.
QByteArray ReadResp(const db::Table& rslt);
// The same, but empty also for a row whose Summ is 0 (no answer to read).
QByteArray ReadAnsweredResp(const db::Table& rslt);

// Writes Resp, Summ, Cmplt, Scales and (when ageMonths >= 0) Age of the current row in one post;
// returns whether the row is complete. Throws db::Error with the row left as it was.
bool WriteRsltRow(db::Table& rslt, const RowShape& shape, const RowContent& content, int ageMonths);

// Stores a testing in the current row, or with appendRow (or when the subject has no row) in a
// new row dated today; a complete row also marks the subject's status character "*". One
// transaction: on a database error nothing is stored and the error is thrown. Returns whether
// the row is complete.
bool SaveRsltRow(db::Table& sbj, db::Table& rslt, const RowShape& shape, const RowContent& content,
                 bool appendRow = false);

// Deletes the current row. When it held every answer, or no row is left, the status becomes "*"
// if another row of the subject holds every answer, else "0"; deleting an incomplete row while
// others remain leaves the status alone. One transaction.
void DeleteRsltRow(db::Table& sbj, db::Table& rslt, const RowShape& shape);

// The 66 bytes of a Scales blob.
QByteArray scalesBytes(const ScalesWords& words);

// Character set of the default fonts.
inline constexpr int kCyrillic = 204;

// The defaults the yes/no test screens share: window and frame in clBtnFace, the item text in
// Arial 11, the pressed answer in Arial 9 bold white on teal, the released one in Arial 9 black,
// and the answer captions' width in force (BtnTxtWidth) as BtnSz.
UnitC0mm0n::TDspSettings AnswerScreenDefaults();

// A program's display settings: defaults into DefDspSettings and CurDspSettings, then record
// noTest of tblInit (when given and present) into CurDspSettings. Sets DspRowFound and returns
// it, so that the options window stores only into a record that exists.
bool LoadDspSettings(db::Table* tblInit, int noTest, const UnitC0mm0n::TDspSettings& defaults);

}  // namespace quest
