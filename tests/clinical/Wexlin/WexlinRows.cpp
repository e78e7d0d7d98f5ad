/*
 * Adapts the shared questionnaire row functions to the two sub-tests: sub selects the row shape,
 * the answer decoding and the settings record, and the quest functions do the table work.
 */
#include "WexlinRows.h"

#include "framework/core/QuestRows.h"
#include "db/Table.h"

namespace wexlin {

void NewRsltRow(int sub, bool append, db::Table& rslt, int ageMonths) {
    quest::NewRsltRow(append, rslt, rowShape(sub), ageMonths);
}

Answers LoadItemAnswers(int sub, const db::Table& rslt, bool* olderForm) {
    return DecodeResp(sub, quest::ReadResp(rslt), olderForm);
}

// Saves first, so a thrown error leaves no scores to return. The result is computed from the
// answers passed in, not read back from the row.
Scores ScoreAndSaveRslt(int sub, db::Table& sbj, db::Table& rslt, const Answers& answers,
                        bool appendRow) {
    quest::SaveRsltRow(sbj, rslt, rowShape(sub), rowContent(sub, answers), appendRow);
    return CalcRawScores(sub, answers);
}

void DeleteRsltRow(int sub, db::Table& sbj, db::Table& rslt) {
    quest::DeleteRsltRow(sbj, rslt, rowShape(sub));
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    // The questionnaires' look, the item text in Arial 12 and the answers in Arial 10.
    UnitC0mm0n::TDspSettings d = quest::AnswerScreenDefaults();
    d.FntTxt.Size = 12;
    d.FntPrss.Size = 10;
    d.FntFree.Size = 10;
    d.Scr = 0;
    return d;
}

bool LoadDspSettings(int sub, db::Table* tblInit) {
    const bool found = quest::LoadDspSettings(tblInit, subTest(sub).noTest, DefaultDspSettings());
    // Has to follow the load, which fills CurDspSettings. Without a record the global caption
    // width keeps its earlier value.
    if (found) UnitC0mm0n::BtnTxtWidth = UnitC0mm0n::CurDspSettings.BtnSz;
    return found;
}

}  // namespace wexlin
