#pragma once
// Result rows of the inventory: making, reading, writing and deleting them together with the
// subject's test status, so that a failed write never leaves a half-written row behind.

#include "JandorScoring.h"
#include "db/Table.h"

namespace jandor {

// The 66-byte Scales blob of a scored row: word 0 = 0, words 1..18 the raw scores.
QByteArray scalesBlob(const JandorScores& s);

// Appends a new row to the subject's rows (or, with append = false, resets the current row):
// today's date, no answers, incomplete, zero scales and the subject's age at testing.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row, 480 unanswered when there is none. Reading never writes: a row
// of the older one-byte-per-pair form is rewritten in pair code when it is next saved.
Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm = nullptr);

// Writes Resp, Summ, cmplt, Age and Scales of the current row in one post; returns whether all
// 480 items are answered. Throws db::Error; the row is then left as it was.
bool WriteRsltRow(db::Table& rslt, const Answers& answers, const JandorScores& scores,
                  int ageMonths);

// Scores the answers with the subject's sex and stores them in the current row, or with
// appendRow in a new row dated today; a complete row also marks the subject's status. All in one
// transaction: on a database error nothing is stored and the error is thrown. Returns the
// scores.
JandorScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// Deletes the current row by the shared rule (UnitC0mm0n::DeleteRsltRow): when it was complete, or
// no row is left, the status becomes "*" if another complete row remains, else "0". One
// transaction.
void DeleteRsltRow(db::Table& sbj, db::Table& rslt);


}  // namespace jandor
