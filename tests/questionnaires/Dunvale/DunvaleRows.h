#pragma once
// Result rows of the type indicator in MyBrtblRslt: reading a row's answers and storing a
// scored testing with the subject's status (one transaction, see QuestRows.h).

#include "DunvaleScoring.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace dunvale {

// Answers of the current row, none chosen when the subject has no row. Reads only.
Answers LoadItemAnswers(const db::Table& rslt);

// Scores the answers and stores them in the current row (or a new one with appendRow); a
// complete row marks status character 7. Returns whether the row is complete; throws db::Error
// with nothing stored.
bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                      bool appendRow = false);

// The item window's defaults (record 7 of tblInit when it exists overrides them).
UnitC0mm0n::TDspSettings DefaultDspSettings();
bool LoadDspSettings(db::Table* tblInit);

}  // namespace dunvale
