#pragma once
// Result rows of the character-type questionnaire and its display settings: what a save stores
// of a testing (the choices in Resp, the answered pages, the scale values in Scales), the save
// itself with the subject's status character in one transaction, reading a row's choices, and
// the test screen's default look with record 15 of tblInit.

#include "framework/core/QuestShape.h"
#include "SaxtelDiagnosis.h"
#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace saxtel {

// Status position 15; a row is complete with 50 answered pages; a new row's Resp is 150 "a".
quest::RowShape RowShape();

// What a save stores: Resp, the answered pages, and Scales with word 0 = 0, words 1..30 the
// corrected types and the scales 12..30 of the diagnosis, words 31 and 32 = 0.
quest::RowContent RowContentOf(const Answers& answers, const Result& result);

// Scores and diagnoses the testing (sex: the subject's) and stores it in the current row, or
// with appendRow (or when the subject has no row) in a new row dated today; a complete row
// marks status character 15 "*". One transaction; a database error leaves nothing stored and
// is thrown. Returns whether the row is complete.
bool SaveTesting(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow);

// The choices of the current row (none when the subject has no row). Reads only.
Answers ReadAnswers(const db::Table& rslt);

// BtnTxtWidth of a program that has read no settings yet.
inline constexpr int kStartBtnTxtWidth = 33;

// The test screen's defaults: window clBtnFace, marker frame blue; ticked statements Arial 10
// bold navy, free ones Arial 10; the pass lines white bold on green and on maroon; the topic
// title Arial 14 bold teal.
UnitC0mm0n::TDspSettings DefaultDspSettings();

// Defaults into DefDspSettings and CurDspSettings, then record 15 of tblInit (when given and
// present) into CurDspSettings; sets DspRowFound and returns it.
bool LoadDspSettings(db::Table* tblInit);

}  // namespace saxtel
