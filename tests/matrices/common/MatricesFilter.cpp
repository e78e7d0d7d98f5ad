/*
 * Decides which subjects and result rows pass the filter held in the shared FltState, and records
 * the outcome as marks. MarkMatricesFilter() walks the result table through a cursor of its own,
 * gathers the subjects with rows and those with a row inside the ranges, and marks the subjects
 * from these two sets. It returns the filter text for the result rows. Other forms can put their
 * ranges straight into that text; the advanced form has to test unpacked values with
 * RowMeetsRanges() and store a mark in the row.
 */
#include "MatricesFilter.h"

#include <QHash>
#include <QSet>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include <optional>

#include "framework/windows/UnitFilter0.h"

namespace matrices {

using UnitC0mm0n::FltState;
using UnitC0mm0n::InFilterRange;

namespace {

// The part of a packed field the filter's series choose: set I, set II or their sum; with no
// set chosen the range counts as met (nullopt).
std::optional<int> seriesPart(int one, int two) {
    switch (FltState.FltSeries) {
    case 1: return one;
    case 2: return two;
    case 3: return one + two;
    default: return std::nullopt;
    }
}

}  // namespace

bool RowMeetsRanges(const SampleRow& r, bool advanced) {
    // A range that is switched off is skipped, so a row fails only on a range in use, and with
    // none in use it passes.
    if (FltState.AgeOn && !InFilterRange(r.age, FltState.AgeFrom, FltState.AgeTo)) return false;
    if (FltState.ScrOn) {
        const std::optional<int> s = advanced ? seriesPart(SampleScore(r, true, 1), SampleScore(r, true, 2))
                                              : std::optional<int>(r.rslt);
        if (s && !InFilterRange(*s, FltState.ScrFrom, FltState.ScrTo)) return false;
    }
    if (FltState.LmtOn) {
        const std::optional<int> l = advanced ? seriesPart(SampleLimit(r, true, 1), SampleLimit(r, true, 2))
                                              : std::optional<int>(r.tmLmt);
        if (l && !InFilterRange(*l, FltState.LmtFrom, FltState.LmtTo)) return false;
    }
    return true;
}

QString MarkMatricesFilter(db::Table& sbj, db::Table& rslt, bool advanced) {
    const bool rangesOn = FltState.AgeOn || FltState.ScrOn || FltState.LmtOn;
    const bool onlyTested = FltState.CBoxOn[0], notTested = FltState.CBoxOn[7];
    // A second cursor on the result table: the walks and the filter below leave the caller's
    // position and filter untouched.
    db::Table rows(rslt.database(), rslt.tableName());
    rows.open();
    const QString sbjTable = sbj.tableName();

    if (!advanced) {
        QStringList parts;
        if (FltState.AgeOn) parts << UnitC0mm0n::FilterAgeText(FltState.AgeFrom, FltState.AgeTo);
        if (FltState.ScrOn)
            parts << UnitC0mm0n::FilterRangeText(QStringLiteral("Rslt"), FltState.ScrFrom, FltState.ScrTo);
        if (FltState.LmtOn)
            parts << UnitC0mm0n::FilterRangeText(QStringLiteral("TmLmt"), FltState.LmtFrom,
                                                 FltState.LmtTo);
        const QString rowText = parts.join(QStringLiteral(" and "));
        QSet<int> withRows, meeting;
        // This walk must precede setFilter(), since it has to see subjects whose rows all lie
        // outside the ranges; otherwise they would count as untested.
        rows.forEach({QStringLiteral("NoSubject")}, [&](const QVariantList& r) {
            withRows.insert(r[0].toInt());
            return true;
        });
        if (!rowText.isEmpty()) {
            rows.setFilter(rowText);
            rows.setFiltered(true);
            rows.forEach({QStringLiteral("NoSubject")}, [&](const QVariantList& r) {
                meeting.insert(r[0].toInt());
                return true;
            });
        } else {
            // With no range on, having a row at all is enough.
            meeting = withRows;
        }
        // "НЕ тест-испытуемые": no result row at all; otherwise a row meeting the ranges.
        UnitC0mm0n::MarkSubjects(sbj.database(), sbjTable, [&](int noSbj, const QString&) {
            return notTested ? !withRows.contains(noSbj) : meeting.contains(noSbj);
        });
        return rowText;
    }

    // The advanced form packs both sets into one field: each row is judged here, streamed, and
    // the rows whose mark changes are marked after the walk.
    QSet<int> withRows, meeting;
    QVector<QPair<qint64, bool>> marks;
    rows.forEach({QStringLiteral("NoT"), QStringLiteral("NoSubject"), QStringLiteral("Age"),
                  QStringLiteral("Rslt"), QStringLiteral("TmLmt"), QStringLiteral("AtrTm")},
                 [&](const QVariantList& r) {
                     const SampleRow row{r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt(), false};
                     withRows.insert(row.noSubject);
                     // Without ranges only the set of tested subjects is needed, and the row marks
                     // stay as they are.
                     if (!rangesOn) return true;
                     const bool meets = RowMeetsRanges(row, true);
                     if (meets) meeting.insert(row.noSubject);
                     // A null mark counts as changed, so a row never judged before gets an
                     // explicit true or false. A row already marked correctly is not written
                     // again.
                     if (r[5].isNull() || r[5].toBool() != meets) marks.append({r[0].toLongLong(), meets});
                     return true;
                 });
    for (const auto& [key, meets] : marks) {
        rows.locateKey(key);
        rows.edit();
        rows.setValue(QStringLiteral("AtrTm"), meets);
        UnitC0mm0n::PostOrCancel(rows);
    }
    UnitC0mm0n::MarkSubjects(sbj.database(), sbjTable, [&](int noSbj, const QString&) {
        // The untested choice wins over the other criteria, as a subject without rows could not
        // meet a range.
        if (notTested) return !withRows.contains(noSbj);
        bool pass = !onlyTested || withRows.contains(noSbj);
        if (pass && rangesOn) pass = meeting.contains(noSbj);
        return pass;
    });
    // The marks do the selecting here; an empty text leaves the result rows unfiltered.
    return rangesOn ? QStringLiteral("atrTM=true") : QString();
}

}  // namespace matrices
