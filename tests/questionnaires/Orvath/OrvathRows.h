#pragma once
// Result rows of the adjustment inventory: making, reading and writing them together with the
// subject's test status, so that a failed write never leaves a half-written row behind.

#include "OrvathScoring.h"
#include "db/Table.h"

namespace orvath {

// The 66-byte Scales blob: word 0 = 0, words 1..6 the raw scores, the rest 0.
QByteArray scalesBlob(const OrvathScores& s);

// Appends a new row to the subject's rows (or, with append = false, resets the current row):
// today's date, 100 × "p" (no answers), incomplete, the given age and a Scales blob of zeros.
// Throws db::Error; a failed post is cancelled.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row, a fresh buffer every time: 200 unanswered items when the table is
// empty, and unanswered items where Resp is short or damaged. Reading never writes: a row of the
// older one-byte-per-pair form is rewritten in pair code when it is next saved.
Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm = nullptr);

// Writes Resp, Summ, cmplt and Scales of the current row in one post; returns whether all 200
// items are answered. Throws db::Error; the row is then left as it was.
bool WriteRsltRow(db::Table& rslt, const Answers& answers, const OrvathScores& scores);

// Scores the answers and stores them in the current row, or with appendRow in a new row dated
// today; a complete row also marks the subject's status character. All in one transaction: on a
// database error (the Scales blob included) nothing is stored and the error is thrown.
OrvathScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// Norm grades and levels of the scores by the current subject's sex (letter case ignored).
ScaleLevels SubjectLevels(const db::Table& sbj, const OrvathScores& scores);

// The program's display settings: its defaults, overridden by record 6 of tblInit.DB when the
// table holds it (tblInit may be null; BtnTxtWidth then follows its BtnSz). Fills
// UnitC0mm0n::DefDspSettings and CurDspSettings.
bool LoadDspSettings(db::Table* tblInit);

}  // namespace orvath
