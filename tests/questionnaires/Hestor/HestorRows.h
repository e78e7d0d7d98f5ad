#pragma once
// Result rows of the professional-readiness questionnaire: making, reading and writing them
// together with the subject's test status, so that a failed write never leaves a half-written
// row behind.

#include "HestorScoring.h"
#include "db/Table.h"

namespace hestor {

// The 66-byte Scales blob: word 0 = 0, words 1..5 the sphere scores, the rest 0.
QByteArray scalesBlob(const HestorScores& s);

// Appends a new row to the subject's rows (or, with append = false, resets the current row):
// today's date, empty Resp, incomplete, the given age and a Scales blob of zeros; Summ is left
// unset. Throws db::Error; a failed post is cancelled.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row, a fresh buffer every time: 50 unrated items when the table is
// empty, and unrated items where Resp is short or damaged. Reading never writes.
Answers LoadItemAnswers(const db::Table& rslt);

// Writes Resp, Summ, cmplt and Scales of the current row in one post; returns whether all 50
// items are answered. Throws db::Error; the row is then left as it was.
bool WriteRsltRow(db::Table& rslt, const Answers& answers, const HestorScores& scores);

// Scores the answers and stores them in the current row, or with appendRow in a new row dated
// today; a complete row also marks the subject's status character. All in one transaction: on a
// database error (the Scales blob included) nothing is stored and the error is thrown.
HestorScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// The program's display settings: its defaults, overridden by record 22 of tblInit.DB when the
// table holds it (tblInit may be null). Fills UnitC0mm0n::DefDspSettings and CurDspSettings.
bool LoadDspSettings(db::Table* tblInit);

}  // namespace hestor
