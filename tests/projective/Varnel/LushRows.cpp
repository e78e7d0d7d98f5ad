/*
 * Stores and deletes colour test rows and keeps the display settings in one record of tblInit.
 * Saving a row scores the choices first and then passes the row and the subject's status to
 * SaveScoredRow together. The settings half converts between ColourSettings and the stored record,
 * and a load must succeed before a store, because the store needs the record that was read.
 */
#include "LushRows.h"

#include <QDate>

#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"

namespace varnel {

namespace {
const QString kSumm = QStringLiteral("Summ");
const QString kNoT = QStringLiteral("NoT");
const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoSubject = QStringLiteral("NoSubject");

// 16 blanks (no choice made), Scales word 0 = 10.
UnitC0mm0n::EmptyRow emptyLushRow()
{
    UnitC0mm0n::EmptyRow row(QByteArray(16, ' '));
    row.scales = UnitC0mm0n::ScalesBytes(EmptyLushScales());
    return row;
}

}  // namespace

void NewLushRow(bool append, db::Table& rslt, int age)
{
    UnitC0mm0n::NewResultRow(append, rslt, age, emptyLushRow());
}

// Works on tables of its own, so the caller's tables keep their current records and need a refresh
// to show the result. The result object is filled before the save and therefore holds the new
// choices even when the save throws.
qint64 StoreLushEdit(const db::DatabasePtr& database, const LushEdit& edit, bool dateToday,
                     ColourResult& result)
{
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    db::Table rows(database, QStringLiteral("LushRslt"));
    sbj.open();
    rows.open();
    if (!sbj.locate(kNoSbj, edit.noSbj))
        throw db::Error(QStringLiteral("Испытуемый №%1 не найден в картотеке.").arg(edit.noSbj));
    // The link limits rows to the subject just located, so a noT that belongs to another subject
    // is not found and leads to a new row.
    rows.setMasterLink(&sbj, {kNoSbj}, {kNoSubject});

    // the row is gone (or never was): the typed choices go into a new one, not nowhere
    const bool newRow = edit.noT == 0 || !rows.locate(kNoT, edit.noT);
    result.Choice = edit.choices;
    const ScaleWords w = result.ScoreChoices();
    UnitC0mm0n::ScoredRow row;
    row.resp = result.respText();
    // The number of valid choices is set against itemCount: 2 of 2 makes the row complete, 1 of 2
    // leaves it incomplete.
    row.answered = result.summ();
    row.itemCount = 2;  // both choices valid
    row.scales = UnitC0mm0n::ScalesBytes(w);
    row.datedToday = dateToday;
    // A testing marks the status as every program does; the choice editor's save sets it from
    // the rows, so a stale mark is put right.
    UnitC0mm0n::SaveScoredRow(sbj, rows, kStatusPosition, row, newRow, emptyLushRow(),
                              dateToday ? UnitC0mm0n::StatusMark::ByTesting
                                        : UnitC0mm0n::StatusMark::FromRows);
    // Reached only after a successful save, so a failed one leaves the shared scale buffer as it
    // was.
    std::copy(w.begin(), w.end(), UnitC0mm0n::ScalesBuf.begin());
    return rows.asInt64(kNoT);
}

void DeleteLushRow(db::Table& sbj, db::Table& rslt)
{
    // A row is complete when both choices were made (Summ 2).
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, kStatusPosition,
                              [](const db::Table& t) { return t.asInt(kSumm) == 2; });
}

}  // namespace varnel

namespace varnel {

namespace {
constexpr int kRecord = 14;

// Record numbers count from 1, so record 14 is 13 steps from the first. With 13 records only 12
// steps are possible and the result is false.
bool moveToRecord(db::Table& t)
{
    if (!t.isOpen())
        return false;
    t.first();
    return !t.isEmpty() && t.moveBy(kRecord - 1) == kRecord - 1;
}

void setFont(UnitC0mm0n::TFontSetting& f, int size, int style, TColor a, TColor b, TColor c)
{
    UnitC0mm0n::SetFontSetting(QStringLiteral("Arial"), size, style, 204, a, b, int(c), f);
}
}  // namespace

bool LoadColourSettings(db::Table& tblInit, ColourSettings& settings,
                        UnitC0mm0n::TDspSettings& record)
{
    // The defaults are set before the search, so a false return still leaves usable settings;
    // record is then untouched.
    settings = DefaultColourSettings();
    if (!moveToRecord(tblInit))
        return false;
    UnitC0mm0n::ReadDspSettings(tblInit, record);
    LushFontValues v;
    v.clWnd = TColor(record.clWnd);
    v.clFrm = qint32(record.clFrm);
    v.txtSize = record.FntTxt.Size;
    const UnitC0mm0n::TFontSetting* fonts[3] = {&record.FntTxt, &record.FntPrss, &record.FntFree};
    // Three colours per font: i = 1 fills colours 3 to 5 from FntPrss. StoreColourSettings must
    // use the same triples.
    for (int i = 0; i < 3; ++i) {
        v.colours[3 * i] = TColor(fonts[i]->Color);
        v.colours[3 * i + 1] = TColor(fonts[i]->BkColor);
        v.colours[3 * i + 2] = TColor(fonts[i]->Spare);
    }
    settings = UnpackColourSettings(v);
    return true;
}

// record is a copy, so the caller's stays as read. Fields not set here, such as TxtSz, go back
// unchanged.
void StoreColourSettings(db::Table& tblInit, const ColourSettings& settings,
                         UnitC0mm0n::TDspSettings record)
{
    if (!moveToRecord(tblInit))
        return;
    const LushFontValues v = PackColourSettings(settings);
    record.clWnd = v.clWnd;
    record.clFrm = v.clFrm;
    const auto& c = v.colours;
    setFont(record.FntTxt, v.txtSize, 0, c[0], c[1], c[2]);
    setFont(record.FntPrss, 9, UnitC0mm0n::fsBold, c[3], c[4], c[5]);
    setFont(record.FntFree, 9, UnitC0mm0n::fsBold, c[6], c[7], c[8]);
    // These three fonts take no part in the settings and are written with fixed values, whatever
    // was read.
    setFont(record.FntSubTest, 9, 0, 0, 0, 0);
    setFont(record.FntCom, 9, 0, 0, 0, 0);
    setFont(record.FntType, 9, 0, 0, 0, 0);
    UnitC0mm0n::WriteDspSettings(tblInit, record);
}

}  // namespace varnel
