/*
 * Connects the scoring to the database: a stored Resp is decoded into answers, and answers are
 * scored into row content that the shared quest functions save. It also supplies the item window's
 * default fonts and colours.
 */
#include "DunvaleRows.h"

#include "framework/core/QuestRows.h"
#include "text/Colors.h"

namespace dunvale {

Answers LoadItemAnswers(const db::Table& rslt) { return DecodeResp(quest::ReadResp(rslt)); }

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow) {
    // rowContent derives Resp, the count and Scales from one set of answers, so the three stored
    // values agree with each other.
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    using quest::kCyrillic;
    using text::clBlack, text::clBtnFace, text::clGreen, text::clTeal, text::clWhite;
    const QString arial = QStringLiteral("Arial");
    TDspSettings d;
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    SetFontSetting(QStringLiteral("Impact"), 12, 0, kCyrillic, clTeal, clBtnFace, 0, d.FntType);
    SetFontSetting(arial, 10, 0, kCyrillic, clBlack, clBtnFace, 0, d.FntTxt);
    SetFontSetting(arial, 10, 0, kCyrillic, clWhite, clGreen, 0, d.FntCom);
    SetFontSetting(arial, 10, fsBold, kCyrillic, clBlack, clBtnFace, 0, d.FntPrss);
    SetFontSetting(arial, 10, 0, kCyrillic, clBlack, clBtnFace, 0, d.FntFree);
    return d;
}

bool LoadDspSettings(db::Table* tblInit) {
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

}  // namespace dunvale
