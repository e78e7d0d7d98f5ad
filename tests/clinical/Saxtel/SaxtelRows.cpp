/*
 * Connects the scoring to the shared questionnaire code in quest, which does the actual reading
 * and writing of rows. A save runs from the answers through ScoreAndDiagnose to RowContentOf and
 * then into SaveRsltRow, so the stored scales are computed afresh from the choices each time.
 */
#include "SaxtelRows.h"

#include "framework/core/QuestRows.h"
#include "db/Table.h"
#include "text/Colors.h"

namespace saxtel {

quest::RowShape RowShape() { return {kNoTest, kPages, BlankResp()}; }

quest::RowContent RowContentOf(const Answers& answers, const Result& result) {
    quest::RowContent c;
    c.resp = EncodeResp(answers);
    c.answered = AnsweredPages(answers);
    const std::array<int, kScales> values = ScalesValues(result);
    // ScalesValues counts from 0 and the stored words from 1, hence the shift; word 0 is not
    // written here.
    for (int i = 1; i <= kScales; ++i) c.scales[i] = qint16(values[i - 1]);
    return c;
}

bool SaveTesting(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow) {
    // Without a subject the sex is empty, and the correction that applies to "м" is left out.
    const QString sex = sbj.isEmpty() ? QString() : sbj.asString(QStringLiteral("Sex"));
    const Result result = ScoreAndDiagnose(answers, sex);
    return quest::SaveRsltRow(sbj, rslt, RowShape(), RowContentOf(answers, result), appendRow);
}

Answers ReadAnswers(const db::Table& rslt) { return DecodeResp(quest::ReadResp(rslt)); }

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    using text::clBlack, text::clBtnFace;
    const QString arial = QStringLiteral("Arial");
    TDspSettings d;
    d.clWnd = clBtnFace;
    d.clFrm = 0xFF0000;
    // This reads the global at the time of the call, so the default width follows its current
    // value.
    d.BtnSz = BtnTxtWidth;
    SetFontSetting(arial, 11, 0, quest::kCyrillic, clBtnFace, clBtnFace, 0, d.FntTxt);
    SetFontSetting(arial, 10, fsBold, quest::kCyrillic, 0x800000, clBtnFace, 0, d.FntPrss);
    SetFontSetting(arial, 10, 0, quest::kCyrillic, clBlack, clBtnFace, 0, d.FntFree);
    SetFontSetting(arial, 12, fsBold, quest::kCyrillic, 0xFFFFFF, 0x008000, 0, d.FntSubTest);
    SetFontSetting(arial, 12, fsBold, quest::kCyrillic, 0xFFFFFF, 0x000080, 0, d.FntCom);
    SetFontSetting(arial, 14, fsBold, quest::kCyrillic, 0x808000, clBtnFace, 0, d.FntType);
    return d;
}

bool LoadDspSettings(db::Table* tblInit) {
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

}  // namespace saxtel
