#include "LushRows.h"

#include <QDate>

#include "framework/core/UnitC0mm0n.h"

namespace varnel {

namespace {
const QString kResp = QStringLiteral("Resp");
const QString kSumm = QStringLiteral("Summ");
const QString kCmplt = QStringLiteral("Cmplt");
const QString kScales = QStringLiteral("Scales");
const QString kDate = QStringLiteral("Date");
const QString kNoT = QStringLiteral("NoT");
const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoSubject = QStringLiteral("NoSubject");

QByteArray scalesBytes(const ScaleWords& w)
{
    return UnitC0mm0n::WordsToBytes(w.data(), int(w.size()));
}
}  // namespace

void NewLushRow(bool append, db::Table& rslt, int age)
{
    if (append)
        rslt.append();
    else
        rslt.edit();
    rslt.setBytes(kResp, QByteArray(16, ' '));
    rslt.setValue(kDate, QDate::currentDate());
    rslt.setValue(kCmplt, false);
    rslt.setValue(QStringLiteral("Age"), age);
    rslt.setBytes(kScales, scalesBytes(EmptyLushScales()));
    UnitC0mm0n::PostOrCancel(rslt);
}

bool ScoreAndSaveLush(db::Table& rslt, ColourResult& result)
{
    const ScaleWords w = result.ScoreChoices();
    rslt.edit();
    rslt.setBytes(kResp, result.respText());
    rslt.setValue(kCmplt, result.complete());
    rslt.setValue(kSumm, result.summ());
    rslt.setBytes(kScales, scalesBytes(w));
    UnitC0mm0n::PostOrCancel(rslt);
    std::copy(w.begin(), w.end(), UnitC0mm0n::ScalesBuf.begin());
    return result.complete();
}

QChar LushStatusFromRows(const db::Table& rslt)
{
    QVector<int> summs;
    const int n = rslt.recordCount();
    for (int i = 0; i < n; ++i)
        summs << rslt.valueAt(i, kSumm).toInt();
    return QLatin1Char(StatusFromRows(summs));
}

qint64 StoreLushEdit(const db::DatabasePtr& database, const LushEdit& edit, bool dateToday,
                     ColourResult& result)
{
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    db::Table rows(database, QStringLiteral("LushRslt"));
    sbj.open();
    rows.open();
    if (!sbj.locate(kNoSbj, edit.noSbj))
        throw db::Error(QStringLiteral("Испытуемый №%1 не найден в картотеке.").arg(edit.noSbj));
    rows.setMasterLink(&sbj, {kNoSbj}, {kNoSubject});

    db::Transaction tx(*database);
    if (edit.noT == 0 || !rows.locate(kNoT, edit.noT)) {
        // the row is gone (or never was): the typed choices go into a new one, not nowhere
        NewLushRow(true, rows, 0);
    }
    result.Choice = edit.choices;
    ScoreAndSaveLush(rows, result);
    if (dateToday) {
        rows.edit();
        rows.setValue(kDate, QDate::currentDate());
        UnitC0mm0n::PostOrCancel(rows);
    }
    const qint64 noT = rows.asInt64(kNoT);
    UnitC0mm0n::WriteTestStatus(sbj, kStatusPosition, LushStatusFromRows(rows));
    tx.commit();
    return noT;
}

void DeleteLushRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        rslt.remove();
        UnitC0mm0n::WriteTestStatus(sbj, kStatusPosition, LushStatusFromRows(rslt));
    });
}

}  // namespace varnel

namespace varnel {

namespace {
constexpr int kRecord = 14;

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
    settings = DefaultColourSettings();
    if (!moveToRecord(tblInit))
        return false;
    UnitC0mm0n::ReadDspSettings(tblInit, record);
    LushFontValues v;
    v.clWnd = TColor(record.clWnd);
    v.clFrm = qint32(record.clFrm);
    v.txtSize = record.FntTxt.Size;
    const UnitC0mm0n::TFontSetting* fonts[3] = {&record.FntTxt, &record.FntPrss, &record.FntFree};
    for (int i = 0; i < 3; ++i) {
        v.colours[3 * i] = TColor(fonts[i]->Color);
        v.colours[3 * i + 1] = TColor(fonts[i]->BkColor);
        v.colours[3 * i + 2] = TColor(fonts[i]->Spare);
    }
    settings = UnpackColourSettings(v);
    return true;
}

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
    setFont(record.FntSubTest, 9, 0, 0, 0, 0);
    setFont(record.FntCom, 9, 0, 0, 0, 0);
    setFont(record.FntType, 9, 0, 0, 0, 0);
    UnitC0mm0n::WriteDspSettings(tblInit, record);
}

}  // namespace varnel
