#pragma once
// Result rows of the vocational questionnaire in HolltblRslt: reading a row's answers and
// storing a scored testing with the subject's status (one transaction, see QuestRows.h).

#include "GavrelScoring.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace gavrel {

// Answers of the current row; all unanswered when the subject has no row or the row's Summ is
// 0. Reads only: a row in the older form is rewritten when it is next saved.
Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm = nullptr);

// Stores the answers in the current row (or a new one with appendRow); a complete row marks
// status character 9. Returns whether the row is complete; throws db::Error with nothing stored.
bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                      bool appendRow = false);

// The sample statistics of the card index as filtered (only: just those subjects, when given)
// against the subject's scores: the rows each subject gives by the sample rule (first, marked
// without falling back to the first, last, all). Reads only, streamed subject by subject.
SampleStatistics RunSampleStatistics(const db::Table& sbj, const db::Table& rslt,
                                     const QVector<int>* only, int rule,
                                     const std::array<int, kTypeCount>& subject);

// The test screen's defaults; BtnSz is the answer captions' width in force (BtnTxtWidth, 33
// at program start). Record 9 of tblInit when it exists overrides them.
inline constexpr int kStartBtnTxtWidth = 33;
UnitC0mm0n::TDspSettings DefaultDspSettings();
bool LoadDspSettings(db::Table* tblInit);

}  // namespace gavrel
