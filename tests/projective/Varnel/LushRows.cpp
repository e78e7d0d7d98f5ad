#include "LushRows.h"

#include <QDate>

#include "framework/UnitC0mm0n.h"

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

void postOrCancel(db::Table& t)
{
    try {
        t.post();
    } catch (const db::Error&) {
        t.cancel();
        throw;
    }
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
    postOrCancel(rslt);
}

bool ScoreAndSaveLush(db::Table& rslt, ColourResult& result)
{
    const ScaleWords w = result.ScoreChoices();
    rslt.edit();
    rslt.setBytes(kResp, result.respText());
    rslt.setValue(kCmplt, result.complete());
    rslt.setValue(kSumm, result.summ());
    rslt.setBytes(kScales, scalesBytes(w));
    postOrCancel(rslt);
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
        postOrCancel(rows);
    }
    const qint64 noT = rows.asInt64(kNoT);
    UnitC0mm0n::WriteTestStatus(sbj, kStatusPosition, LushStatusFromRows(rows));
    tx.commit();
    return noT;
}

void DeleteLushRow(db::Table& sbj, db::Table& rslt)
{
    db::Transaction tx(*rslt.database());
    try {
        rslt.remove();
        UnitC0mm0n::WriteTestStatus(sbj, kStatusPosition, LushStatusFromRows(rslt));
        tx.commit();
    } catch (const db::Error&) {
        if (sbj.state() != db::TableState::Browse)
            sbj.cancel();
        throw;
    }
}

}  // namespace varnel
