#include "OrvathRows.h"

#include "framework/ResultRows.h"
#include "text/Colors.h"

namespace orvath {

QByteArray scalesBlob(const OrvathScores& s) { return UnitC0mm0n::ScalesBlobOf(s.raw); }

namespace {

UnitC0mm0n::ScoredRow scoredRow(const Answers& answers, const OrvathScores& scores) {
    return {EncodeResp(answers), scores.answeredCount, kItemCount, scalesBlob(scores)};
}

}  // namespace

void NewRsltRow(bool append, db::Table& rslt, int ageMonths) {
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, blankResp());
}

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm) {
    if (rslt.isEmpty()) {
        if (olderForm) *olderForm = false;
        return blankAnswers();
    }
    return DecodeResp(rslt.asBytes(QStringLiteral("Resp")), olderForm);
}

bool WriteRsltRow(db::Table& rslt, const Answers& answers, const OrvathScores& scores) {
    return UnitC0mm0n::WriteResultRow(rslt, scoredRow(answers, scores));
}

OrvathScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow) {
    const OrvathScores scores = CalcOrvathScales(answers);
    UnitC0mm0n::SaveScoredRow(sbj, rslt, kNoTest, scoredRow(answers, scores), appendRow, blankResp());
    return scores;
}

ScaleLevels SubjectLevels(const db::Table& sbj, const OrvathScores& scores) {
    return CalcScaleLevels(scores, UnitC0mm0n::SexCode(sbj.asString(QStringLiteral("Sex"))));
}

bool LoadDspSettings(db::Table* tblInit) {
    using namespace UnitC0mm0n;
    using text::clBtnFace, text::clTeal, text::clWhite;
    constexpr int kCyrillic = 204;
    const QString arial = QStringLiteral("Arial");
    TDspSettings& d = DefDspSettings;
    d = TDspSettings{};
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    d.BtnSz = 99;
    SetFontSetting(arial, 11, 0, kCyrillic, 0, clBtnFace, 0, d.FntTxt);
    SetFontSetting(arial, 9, fsBold, kCyrillic, clWhite, clTeal, 0, d.FntPrss);
    SetFontSetting(arial, 9, 0, kCyrillic, 0, d.clFrm, 0, d.FntFree);
    BtnTxtWidth = 99;
    CurDspSettings = d;
    DspRowFound = tblInit && LoadDspRecord(*tblInit, kNoTest, d, CurDspSettings);
    return DspRowFound;
}

}  // namespace orvath
