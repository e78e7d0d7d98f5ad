#pragma once
// Result rows of the ten-scale questionnaire in EysTblRslt: reading a row's answers and
// storing a scored testing with the subject's status (one transaction, see QuestRows.h).

#include "TormicScoring.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace tormic {

// Answers of the current row; all unanswered when the subject has no row or the row's Summ is
// 0. Reads only: a row in the older form is rewritten when it is next saved.
Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm = nullptr);

// Stores the answers in the current row (or a new one with appendRow); a complete row marks
// status character 5. Returns whether the row is complete; throws db::Error with nothing stored.
bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                      bool appendRow = false);

// The test screen's defaults; BtnSz is the answer captions' width in force (BtnTxtWidth, 97
// at program start). Record 5 of tblInit when it exists overrides them.
inline constexpr int kStartBtnTxtWidth = 97;
UnitC0mm0n::TDspSettings DefaultDspSettings();
bool LoadDspSettings(db::Table* tblInit);

}  // namespace tormic
