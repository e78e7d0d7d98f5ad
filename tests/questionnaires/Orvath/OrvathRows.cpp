/*
 * Binds the general result-row and display-settings routines to this questionnaire by passing its
 * row shape, answer coding and test number.
 */
#include "OrvathRows.h"

#include "framework/core/QuestRows.h"
#include "db/Table.h"

namespace orvath {

void NewRsltRow(bool append, db::Table& rslt, int ageMonths) {
    quest::NewRsltRow(append, rslt, rowShape(), ageMonths);
}

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm) {
    return DecodeResp(quest::ReadAnsweredResp(rslt), olderForm);
}

OrvathScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow) {
    // Saving comes first: if it throws, no scores are returned for a row that was not stored.
    quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
    return CalcOrvathScales(answers);
}

ScaleLevels SubjectLevels(const db::Table& sbj, const OrvathScores& scores) {
    // Without a subject the sex is empty, which is graded by the men's norms.
    const QString sex = sbj.isEmpty() ? QString() : sbj.asString(QStringLiteral("Sex"));
    return CalcScaleLevels(scores, UnitC0mm0n::SexCode(sex));
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    UnitC0mm0n::TDspSettings d = quest::AnswerScreenDefaults();
    d.BtnSz = kStartBtnTxtWidth;
    return d;
}

bool LoadDspSettings(db::Table* tblInit) {
    const bool found = quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
    // Must follow the load, which fills CurDspSettings; earlier it would copy the previous width.
    UnitC0mm0n::BtnTxtWidth = UnitC0mm0n::CurDspSettings.BtnSz;
    return found;
}

}  // namespace orvath
