/*
 * Turns a portrait testing into a row of the result table and back, and keeps the shared
 * UnitC0mm0n::ScalesBuf in step with the row last made, read or saved. Empty and scored rows are
 * built here as plain values and handed to the UnitC0mm0n helpers for storing. CompleteRowsScope
 * narrows the same table to finished testings between begin() and end() and holds RefreshOn off
 * for that time.
 */
#include "CzRows.h"

#include <QDate>

#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"

namespace marvik {

namespace {

const QString kResp = QStringLiteral("Resp");
const QString kCmplt = QStringLiteral("Cmplt");
const QString kSumm = QStringLiteral("Summ");
const QString kScales = QStringLiteral("Scales");
const QString kMrk = QStringLiteral("Mrk");

ScaleWords emptyScales()
{
    ScaleWords w{};
    w[0] = 16;
    return w;
}

// A row without picks: the response's settings in Resp, Summ 0, Scales word 0 = 16, unmarked.
UnitC0mm0n::EmptyRow emptyCzRow(QByteArray resp, bool append)
{
    UnitC0mm0n::EmptyRow row(std::move(resp));
    row.scales = UnitC0mm0n::ScalesBytes(emptyScales());
    row.summ = 0;
    // Only an appended row is given a cleared Mrk; for a replaced row the callback stays unset, so
    // this function asks for no change of its mark.
    if (append)
        row.fields = [](db::Table& t) { t.setValue(kMrk, false); };
    return row;
}

UnitC0mm0n::ScoredRow scoredCzRow(const CzResponse& response)
{
    UnitC0mm0n::ScoredRow row;
    row.resp = response.respText();
    row.answered = response.PickCount;
    row.itemCount = CompletePickCount(response.BackgroundOn);
    // Complete with exactly the plan's picks: more is a damaged response, not a finished one.
    row.complete = IsCompleteCount(response.PickCount, response.BackgroundOn);
    // The scales are computed from the response string at each save, not taken from ScalesBuf,
    // which may still hold those of another row.
    row.scales = UnitC0mm0n::ScalesBytes(StoredPortraitScales(response.ResponseString));
    return row;
}

}  // namespace

void AppendEmptyCzRow(bool append, db::Table& rslt, int age, int cardBehaviour, bool background)
{
    UnitC0mm0n::NewResultRow(append, rslt, age,
                             emptyCzRow(EmptyRespText(cardBehaviour, background), append));
    UnitC0mm0n::ScalesBuf = emptyScales();
}

bool ReadCzRow(const db::Table& rslt, CzResponse& response)
{
    if (!rslt.isOpen() || rslt.isEmpty())
        return false;
    response.loadResp(rslt.asBytes(kResp));
    // The pick count is taken as stored in Summ; the codes in Resp are not counted again here.
    response.PickCount = rslt.asInt(kSumm);
    UnitC0mm0n::BytesToWords(rslt.asBytes(kScales), UnitC0mm0n::ScalesBuf.data(),
                             UnitC0mm0n::kScalesWords);
    return rslt.asBool(kCmplt);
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

bool SaveTestingWithStatus(db::Table& sbj, db::Table& rslt, bool append,
                           const CzResponse& response)
{
    // A complete testing marks the status; an incomplete one leaves it as it was.
    const bool cmplt = UnitC0mm0n::SaveScoredRow(sbj, rslt, kStatusPosition, scoredCzRow(response),
                                                 append, emptyCzRow(response.respText(), true));
    // Reached only when the save did not throw, so a failed save leaves the buffer as it was.
    UnitC0mm0n::ScalesBuf = StoredPortraitScales(response.ResponseString);
    return cmplt;
}

void DeleteCzRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, kStatusPosition);
}

// Each begin() needs its end() before the next one: a second begin() would save the finished-rows
// filter as the one to put back. The table must outlive the scope, which keeps only a pointer to
// it.
void CompleteRowsScope::begin(db::Table& rslt)
{
    UnitC0mm0n::RefreshOn = false;
    rslt_ = &rslt;
    // The old filter is saved before the first change, so end() can still restore it if setFilter
    // throws here.
    filter_ = rslt.filter();
    filtered_ = rslt.filtered();
    rslt.setFilter(kCompleteRowsFilter);
    rslt.setFiltered(true);
}

// If the old filter cannot be restored, the table is left unfiltered rather than limited to
// finished rows. Without a begin() the pointer is null and only RefreshOn changes.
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

QVector<TypeRow> ReadTypeRows(const db::Table& types)
{
    QVector<TypeRow> rows;
    if (!types.isOpen())
        return rows;
    types.forEach({QStringLiteral("NoRow"), QStringLiteral("nmType"), QStringLiteral("DiscrType"),
                   QStringLiteral("AtrFP"), QStringLiteral("ProType1"), QStringLiteral("ProType2"),
                   QStringLiteral("n0tp")},
                  [&](const QVariantList& r) {
                      // The values follow the field list above by position, so a field inserted
                      // there shifts the indexes used here.
                      rows.push_back({r[0].toLongLong(), r[1].toString(), r[2].toString(),
                                      r[3].toInt(), r[4].toString().toLatin1(),
                                      r[5].toString().toLatin1(), r[6].toInt()});
                      return true;
                  });
    return rows;
}

}  // namespace marvik
