/*
 * Turns answers and scores into result-row fields and hands them to the shared UnitC0mm0n row
 * functions, which do the table work. Saving scores the answers first, then packs the encoded
 * answers, answered count, item count and sphere blob into one record, so the stored fields come
 * from the same answers. Reading goes back through DecodeResp.
 */
#include "HestorRows.h"

#include "framework/core/ResultRows.h"
#include "text/Colors.h"

namespace hestor {

QByteArray scalesBlob(const HestorScores& s) { return UnitC0mm0n::ScalesBlobOf(s.sphere); }

namespace {

UnitC0mm0n::ScoredRow scoredRow(const Answers& answers, const HestorScores& scores) {
    return {EncodeResp(answers), scores.answeredCount, kItemCount, scalesBlob(scores)};
}

}  // namespace

void NewRsltRow(bool append, db::Table& rslt, int ageMonths) {
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, QByteArray());
}

Answers LoadItemAnswers(const db::Table& rslt) {
    // An empty table has no current row to take Resp from.
    if (rslt.isEmpty()) return blankAnswers();
    return DecodeResp(rslt.asBytes(QStringLiteral("Resp")));
}

bool WriteRsltRow(db::Table& rslt, const Answers& answers, const HestorScores& scores) {
    return UnitC0mm0n::WriteResultRow(rslt, scoredRow(answers, scores));
}

HestorScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow) {
    const HestorScores scores = CalcHestorSpheres(answers);
    UnitC0mm0n::SaveScoredRow(sbj, rslt, kNoTest, scoredRow(answers, scores), appendRow, QByteArray());
    return scores;
}

bool LoadDspSettings(db::Table* tblInit) {
    using namespace UnitC0mm0n;
    using text::clBtnFace, text::clTeal, text::clWhite;
    constexpr int kCyrillic = 204;
    const QString arial = QStringLiteral("Arial");
    TDspSettings& d = DefDspSettings;
    // Starts from a fresh struct so that nothing from an earlier call survives in fields not set
    // below.
    d = TDspSettings{};
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    d.TxtSz = 166;  // height of the rating block
    d.BtnSz = 62;   // height of the item text
    SetFontSetting(arial, 12, fsBold, kCyrillic, 0, clBtnFace, 0, d.FntTxt);
    SetFontSetting(arial, 9, 0, kCyrillic, 0, clWhite, 0, d.FntPrss);
    SetFontSetting(arial, 10, fsBold, kCyrillic, 0, clBtnFace, 0, d.FntSubTest);
    SetFontSetting(arial, 12, fsBold, kCyrillic, clTeal, clBtnFace, 0, d.FntType);
    // Must precede the load: with a null tblInit the load is skipped, and the current settings are
    // then these defaults.
    CurDspSettings = d;
    DspRowFound = tblInit && LoadDspRecord(*tblInit, kNoTest, d, CurDspSettings);
    return DspRowFound;
}

}  // namespace hestor
