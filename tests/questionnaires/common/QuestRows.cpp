/*
 * Creates, rewrites and deletes result rows while keeping the subject's status character in step,
 * and sets up the display settings of the answer screen. SaveRsltRow runs in one transaction: it
 * appends a blank row if needed, has WriteRsltRow fill the current one, then marks the status if
 * every item is answered. DeleteRsltRow checks the remaining rows before it changes the status.
 * Both act on the current records, so the caller must position the tables first.
 */
#include "QuestRows.h"

#include "db/Table.h"
#include "text/Colors.h"

namespace quest {

static_assert(kScalesWords == UnitC0mm0n::kScalesWords);

namespace {

const QString kResp = QStringLiteral("Resp");
const QString kSumm = QStringLiteral("Summ");
const QString kCmplt = QStringLiteral("Cmplt");
const QString kAge = QStringLiteral("Age");
const QString kDate = QStringLiteral("Date");
const QString kScales = QStringLiteral("Scales");

// Completeness is judged by the stored count, not by Cmplt; a null count reads as 0.
bool holdsEveryAnswer(const QVariant& summ, const RowShape& shape) {
    return summ.toInt() == shape.items;
}

}  // namespace

QByteArray scalesBytes(const ScalesWords& words) {
    return UnitC0mm0n::WordsToBytes(words.data(), int(words.size()));
}

void NewRsltRow(bool append, db::Table& rslt, const RowShape& shape, int ageMonths) {
    // A table already in an edit or insert state stays in it, and its pending changes are posted
    // with these.
    if (append)
        rslt.append();
    else if (rslt.state() == db::TableState::Browse)
        rslt.edit();
    rslt.setValue(kDate, QDate::currentDate());
    rslt.setValue(kAge, qMax(ageMonths, 0));
    rslt.setValue(kCmplt, false);
    rslt.setBytes(kResp, shape.blankResp);
    rslt.setBytes(kScales, scalesBytes(ScalesWords{}));
    UnitC0mm0n::PostOrCancel(rslt);
}

QByteArray ReadResp(const db::Table& rslt) {
    return rslt.isEmpty() ? QByteArray() : rslt.asBytes(kResp);
}

QByteArray ReadAnsweredResp(const db::Table& rslt) {
    return rslt.isEmpty() || rslt.asInt(kSumm) == 0 ? QByteArray() : rslt.asBytes(kResp);
}

// Age on the date of the row, not today; -1 tells WriteRsltRow to keep the stored Age.
int rowAgeMonths(const db::Table& sbj, const db::Table& rslt) {
    if (sbj.isEmpty() || rslt.isEmpty()) return -1;
    return UnitC0mm0n::CalcAgeMonths(sbj.asDate(QStringLiteral("BDay")), rslt.asDate(kDate));
}

bool WriteRsltRow(db::Table& rslt, const RowShape& shape, const RowContent& content,
                  int ageMonths) {
    // With 200 items, 150 answers give false and 200 give true.
    const bool complete = content.answered == shape.items;
    if (rslt.state() == db::TableState::Browse) rslt.edit();
    rslt.setBytes(kResp, content.resp);
    rslt.setValue(kSumm, content.answered);
    rslt.setValue(kCmplt, complete);
    if (ageMonths >= 0) rslt.setValue(kAge, ageMonths);
    rslt.setBytes(kScales, scalesBytes(content.scales));
    UnitC0mm0n::PostOrCancel(rslt);
    return complete;
}

bool SaveRsltRow(db::Table& sbj, db::Table& rslt, const RowShape& shape, const RowContent& content,
                 bool appendRow) {
    bool complete = false;
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        if (appendRow || rslt.isEmpty()) {
            const QDate bday = sbj.asDate(QStringLiteral("BDay"));
            NewRsltRow(true, rslt, shape, UnitC0mm0n::CalcAgeMonths(bday, QDate::currentDate()));
        }
        complete = WriteRsltRow(rslt, shape, content, rowAgeMonths(sbj, rslt));
        // An incomplete save leaves the status alone, so a '*' earned by an earlier row survives.
        if (complete) UnitC0mm0n::WriteTestStatus(sbj, shape.noTest, QLatin1Char('*'));
    });
    return complete;
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt, const RowShape& shape) {
    if (rslt.isEmpty()) return;
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        // Must be read before remove(), which takes the row away.
        const bool wasComplete = holdsEveryAnswer(rslt.value(kSumm), shape);
        rslt.remove();
        if (!wasComplete) return;
        bool another = false;
        // Scans every record in rslt, so the table must be limited to this subject. Of two
        // complete rows, deleting the first writes '*', deleting the second '0'.
        for (int pos = 0; pos < rslt.recordCount() && !another; ++pos)
            another = holdsEveryAnswer(rslt.valueAt(pos, kSumm), shape);
        UnitC0mm0n::WriteTestStatus(sbj, shape.noTest, QLatin1Char(another ? '*' : '0'));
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
    // Reads d.clFrm, which must therefore be set first.
    SetFontSetting(arial, 9, 0, kCyrillic, clBlack, d.clFrm, 0, d.FntFree);
    return d;
}

bool LoadDspSettings(db::Table* tblInit, int noTest, const UnitC0mm0n::TDspSettings& defaults) {
    using namespace UnitC0mm0n;
    DefDspSettings = defaults;
    CurDspSettings = defaults;
    // A null tblInit skips the load, leaving the defaults assigned above in force.
    DspRowFound = tblInit && LoadDspRecord(*tblInit, noTest, defaults, CurDspSettings);
    return DspRowFound;
}

}  // namespace quest
