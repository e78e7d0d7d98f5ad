#include "CzRows.h"

#include <QDate>

#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"

namespace marvik {

namespace {

const QString kResp = QStringLiteral("Resp");
const QString kDate = QStringLiteral("Date");
const QString kCmplt = QStringLiteral("Cmplt");
const QString kSumm = QStringLiteral("Summ");
const QString kAge = QStringLiteral("Age");
const QString kScales = QStringLiteral("Scales");
const QString kMrk = QStringLiteral("Mrk");

QByteArray scalesBytes(const ScaleWords& w)
{
    return UnitC0mm0n::WordsToBytes(w.data(), int(w.size()));
}

}  // namespace

void AppendEmptyCzRow(bool append, db::Table& rslt, int age, int cardBehaviour, bool background)
{
    ScaleWords w{};
    w[0] = 16;
    if (append)
        rslt.append();
    else
        rslt.edit();
    rslt.setBytes(kResp, EmptyRespText(cardBehaviour, background));
    rslt.setValue(kDate, QDate::currentDate());
    rslt.setValue(kCmplt, false);
    rslt.setValue(kAge, age);
    rslt.setValue(kSumm, 0);
    if (append)
        rslt.setValue(kMrk, false);
    rslt.setBytes(kScales, scalesBytes(w));
    UnitC0mm0n::PostOrCancel(rslt);
    UnitC0mm0n::ScalesBuf = w;
}

bool ReadCzRow(const db::Table& rslt, CzResponse& response)
{
    if (!rslt.isOpen() || rslt.isEmpty())
        return false;
    response.loadResp(rslt.asBytes(kResp));
    response.PickCount = rslt.asInt(kSumm);
    UnitC0mm0n::BytesToWords(rslt.asBytes(kScales), UnitC0mm0n::ScalesBuf.data(),
                             UnitC0mm0n::kScalesWords);
    return rslt.asBool(kCmplt);
}

bool SaveCzRow(bool append, db::Table& rslt, int age, const CzResponse& response)
{
    const bool cmplt = response.complete();
    const ScaleWords w = StoredPortraitScales(response.ResponseString);
    if (append)
        rslt.append();
    else
        rslt.edit();
    rslt.setBytes(kResp, response.respText());
    if (append) {
        rslt.setValue(kDate, QDate::currentDate());
        rslt.setValue(kAge, age);
        rslt.setValue(kMrk, false);
    }
    rslt.setValue(kCmplt, cmplt);
    rslt.setValue(kSumm, response.PickCount);
    rslt.setBytes(kScales, scalesBytes(w));
    UnitC0mm0n::PostOrCancel(rslt);
    UnitC0mm0n::ScalesBuf = w;
    return cmplt;
}

bool GetCzRowMark(const db::Table& rslt)
{
    return rslt.asBool(kMrk);
}

void SetCzRowMark(bool value, db::Table& rslt)
{
    rslt.edit();
    rslt.setValue(kMrk, value);
    UnitC0mm0n::PostOrCancel(rslt);
}

QChar CzStatusFromRows(const db::Table& rslt)
{
    const int n = rslt.recordCount();
    for (int i = 0; i < n; ++i)
        if (rslt.valueAt(i, kCmplt).toBool())
            return QLatin1Char('*');
    return QLatin1Char('0');
}

bool SaveTestingWithStatus(db::Table& sbj, db::Table& rslt, bool append,
                           const CzResponse& response)
{
    bool cmplt = false;
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        cmplt = SaveCzRow(append, rslt, 0, response);
        // The status follows the rows: a replaced complete row may leave none complete.
        UnitC0mm0n::WriteTestStatus(sbj, kStatusPosition, CzStatusFromRows(rslt));
    });
    return cmplt;
}

void DeleteCzRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        const bool wasComplete = rslt.asBool(kCmplt);
        rslt.remove();
        if (wasComplete)
            UnitC0mm0n::WriteTestStatus(sbj, kStatusPosition, CzStatusFromRows(rslt));
    });
}

void CompleteRowsScope::begin(db::Table& rslt)
{
    UnitC0mm0n::RefreshOn = false;
    rslt_ = &rslt;
    filter_ = rslt.filter();
    filtered_ = rslt.filtered();
    rslt.setFilter(kCompleteRowsFilter);
    rslt.setFiltered(true);
}

void CompleteRowsScope::end()
{
    if (rslt_) {
        try {
            rslt_->setFilter(filter_);
            rslt_->setFiltered(filtered_);
        } catch (const db::Error&) {
            rslt_->setFiltered(false);
        }
        rslt_ = nullptr;
    }
    UnitC0mm0n::RefreshOn = true;
}

}  // namespace marvik
