#pragma once
// Result rows of the adjustment inventory in OrvathtblRslt: making, reading and writing them
// together with the subject's test status (one transaction, see QuestRows.h), the norms by the
// card's sex, and the program's display settings.

#include "OrvathScoring.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace orvath {

// Appends a new row to the subject's rows (or, with append = false, resets the current row):
// today's date, 100 × "p" (no answers), incomplete, the given age and a Scales blob of zeros.
// Throws db::Error; a failed post is cancelled.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row, a fresh buffer every time: 200 unanswered items when the table is
// empty or the row's Summ is 0, and unanswered items where Resp is short or damaged. Reading
// never writes: a row of the older one-byte-per-pair form is rewritten in pair code when it is
// next saved.
Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm = nullptr);

// Scores the answers and stores them in the current row, or with appendRow in a new row dated
// today; a complete row also marks the subject's status character. All in one transaction: on a
// database error (the Scales blob included) nothing is stored and the error is thrown.
OrvathScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// Norm grades and levels of the scores by the current subject's sex (UnitC0mm0n::SexCode, the
// rule the report's sex line follows too).
ScaleLevels SubjectLevels(const db::Table& sbj, const OrvathScores& scores);

// The program's display settings: its defaults, overridden by record 6 of tblInit.DB when the
// table holds it (tblInit may be null; BtnTxtWidth then follows its BtnSz). Fills
// UnitC0mm0n::DefDspSettings and CurDspSettings.
inline constexpr int kStartBtnTxtWidth = 99;
UnitC0mm0n::TDspSettings DefaultDspSettings();
bool LoadDspSettings(db::Table* tblInit);

}  // namespace orvath
