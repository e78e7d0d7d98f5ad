/*
 * Binds the shared questionnaire row routines to this test: its answer coding, row shape and
 * scored content go in, and the quest functions do the reading, saving and settings lookup.
 */
#include "TormicRows.h"

#include "framework/core/QuestRows.h"

namespace tormic {

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm) {
    return DecodeResp(quest::ReadAnsweredResp(rslt), olderForm);
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow) {
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

UnitC0mm0n::TDspSettings DefaultDspSettings() { return quest::AnswerScreenDefaults(); }

bool LoadDspSettings(db::Table* tblInit) {
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

}  // namespace tormic
