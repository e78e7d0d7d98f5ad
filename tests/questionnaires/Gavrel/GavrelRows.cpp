#include "GavrelRows.h"

#include "QuestRows.h"
#include "text/Colors.h"

namespace gavrel {

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm) {
    return DecodeResp(quest::ReadAnsweredResp(rslt), olderForm);
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow) {
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    using quest::kCyrillic, text::clBlack, text::clTeal;
    const QString arial = QStringLiteral("Arial");
    TDspSettings d = quest::AnswerScreenDefaults();
    SetFontSetting(arial, 18, fsBold, kCyrillic, clTeal, d.clWnd, 0, d.FntSubTest);
    SetFontSetting(arial, 10, fsBold, kCyrillic, clBlack, d.clWnd, 0, d.FntCom);
    SetFontSetting(arial, 14, fsBold, kCyrillic, clTeal, d.clWnd, 0, d.FntType);
    return d;
}

bool LoadDspSettings(db::Table* tblInit) {
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

}  // namespace gavrel
