#pragma once
// Moves a matrices result row between the result table and the testing in memory.

#include <QByteArray>

#include "UnitC0mmRav.h"
#include "db/Table.h"

namespace matrices {

// The stored fields of the table's current row.
RowImage readRowImage(const db::Table& t);

// The row's testing into memory (answers, times, scores, conditions).
void readRsltRow(Testing& testing, const db::Table& t);
// The conditions of the current row; the defaults when the table has no row.
void loadConditions(Testing& testing, const db::Table& t);
// Stores the in-memory conditions into the current row; nothing on an empty table.
void writeConditions(Testing& testing, db::Table& t);
// Appends a fresh row for the subject (dated today); with clear also the answers in memory.
void newRsltRow(Testing& testing, db::Table& t, bool clear, int age, int noSubject);
// Scores and writes the answers, completion and scale slots; returns the completion.
bool completeRsltRow(Testing& testing, db::Table& t);

// Saves a finished testing for the subject current in sbj: into a new row dated today, or
// into the current row of rslt; marks the row for a network session that waits for it; writes
// '*' into the subject's status at the test's position when the testing is complete. One
// transaction: on a database error nothing is stored, the tables are back in browse state and
// the error is thrown. Returns whether the testing is complete.
bool saveTesting(Testing& testing, db::Table& sbj, db::Table& rslt, bool newRow);

// The installation's answer key of a test; empty when the key table holds none.
QByteArray readAnswerKey(const db::DatabasePtr& database, int noTest);

}  // namespace matrices
