#pragma once
// Result rows and scale texts of the self-regulation questionnaire in the database: making,
// reading, writing and deleting rows together with the subject's test status (one transaction
// each).

#include "FerlinScoring.h"
#include "db/Table.h"

namespace ferlin {

// Posts a pending edit of the table, then appends a new row (or, with append = false, resets
// the current one): today's date, 23 × 0xA9, incomplete, zero scales and the given age.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row; all unanswered when there is none. Reading never writes.
Answers LoadItemAnswers(const db::Table& rslt);

// Scores the answers and stores Resp, Summ, cmplt, Age and Scales in the current row, or with
// appendRow in a new row dated today; a complete row marks status character 18 "*". One
// transaction: on a database error nothing is stored and db::Error is thrown.
FerlinScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// Deletes the current row. When it held all 46 answers, status character 18 becomes "*" if
// another row of the subject holds all 46, else "0". One transaction.
void DeleteRsltRow(db::Table& sbj, db::Table& rslt);

// The text of a scale at a level from ferlinScale.db (field CONT); empty when the row is
// missing.
QString ScaleText(const db::Table& scaleTable, int scale, int level);


}  // namespace ferlin
