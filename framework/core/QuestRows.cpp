/*
 * Adapts the questionnaire types RowShape and RowContent to the general result-row functions of
 * UnitC0mm0n, and sets up the display settings of the answer screen. Writing and saving both pass
 * through scoredRow, which joins the fixed shape of a test with the answers of one testing. The
 * display part works on shared settings, which LoadDspSettings replaces at each call.
 */
#include "framework/core/QuestRows.h"

#include "db/Table.h"
#include "framework/core/ResultRows.h"
#include "text/Colors.h"

namespace quest {

// scalesBytes hands its array straight on, so the two sizes must agree; a mismatch stops the
// build.
static_assert(kScalesWords == UnitC0mm0n::kScalesWords);

namespace {

const QString kResp = QStringLiteral("Resp");
const QString kSumm = QStringLiteral("Summ");

}  // namespace

QByteArray scalesBytes(const ScalesWords& words) { return UnitC0mm0n::ScalesBytes(words); }

namespace {

// The values are matched by position, so their order must follow the fields of ScoredRow.
UnitC0mm0n::ScoredRow scoredRow(const RowShape& shape, const RowContent& content, int ageMonths) {
    return {content.resp, content.answered, shape.items, scalesBytes(content.scales), ageMonths};
}

}  // namespace

void NewRsltRow(bool append, db::Table& rslt, const RowShape& shape, int ageMonths) {
    UnitC0mm0n::NewResultRow(append, rslt, ageMonths, shape.blankResp);
}

QByteArray ReadResp(const db::Table& rslt) {
    return rslt.isEmpty() ? QByteArray() : rslt.asBytes(kResp);
}

// A row with Summ 0 counts as unanswered and gives the same empty result as an empty table, where
// ReadResp would return its stored bytes.
QByteArray ReadAnsweredResp(const db::Table& rslt) {
    return rslt.isEmpty() || rslt.asInt(kSumm) == 0 ? QByteArray() : rslt.asBytes(kResp);
}

bool WriteRsltRow(db::Table& rslt, const RowShape& shape, const RowContent& content,
                  int ageMonths) {
    return UnitC0mm0n::WriteResultRow(rslt, scoredRow(shape, content, ageMonths));
}

bool SaveRsltRow(db::Table& sbj, db::Table& rslt, const RowShape& shape, const RowContent& content,
                 bool appendRow) {
    // The caller gives no age here, so -1 goes in where WriteRsltRow passes its own.
    return UnitC0mm0n::SaveScoredRow(sbj, rslt, shape.noTest, scoredRow(shape, content, -1),
                                     appendRow, shape.blankResp);
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt, const RowShape& shape) {
    // The test passed along holds for a fully answered row: with 40 items, Summ 40 gives true and
    // 39 false.
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, shape.noTest, [&](const db::Table& t) {
        return t.asInt(kSumm) == shape.items;
    });
}

UnitC0mm0n::TDspSettings AnswerScreenDefaults() {
    using namespace UnitC0mm0n;
    using text::clBlack, text::clBtnFace, text::clTeal, text::clWhite;
    const QString arial = QStringLiteral("Arial");
    TDspSettings d;
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    d.BtnSz = BtnTxtWidth;
    SetFontSetting(arial, 11, 0, kCyrillic, clBlack, clBtnFace, 0, d.FntTxt);
    SetFontSetting(arial, 9, fsBold, kCyrillic, clWhite, clTeal, 0, d.FntPrss);
    // Uses d.clFrm as the background, so the frame colour must be set before this call.
    SetFontSetting(arial, 9, 0, kCyrillic, clBlack, d.clFrm, 0, d.FntFree);
    return d;
}

// tblInit may be null: the record is then not looked for and the defaults stay, unless unstored
// settings replace them. False therefore means no record was found, not that the defaults are in
// force.
bool LoadDspSettings(db::Table* tblInit, int noTest, const UnitC0mm0n::TDspSettings& defaults) {
    using namespace UnitC0mm0n;
    DefDspSettings = defaults;
    CurDspSettings = defaults;
    DspRowFound = tblInit && LoadDspRecord(*tblInit, noTest, defaults, CurDspSettings);
    // What the options window accepted without a record to store it in stays in force.
    if (!DspRowFound && UnstoredDspSettings) CurDspSettings = *UnstoredDspSettings;
    return DspRowFound;
}

}  // namespace quest
