#pragma once
// Result rows of the ten-scale questionnaire in EysTblRslt: reading a row's answers and
// storing a scored testing with the subject's status (one transaction, see QuestRows.h).

#include "TormicScoring.h"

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

}  // namespace tormic
