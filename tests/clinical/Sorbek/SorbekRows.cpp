/*
 * Writes, deletes, reads and edits the battery's result rows. Saving and deleting are handed to
 * the shared UnitC0mm0n routines, with callbacks filling the fields particular to this table. The
 * other functions work on the table's current row, so the caller must position it first.
 */
#include "SorbekRows.h"

#include "db/Table.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"

namespace sorbek {

bool SaveBatteryRow(db::Table& sbj, db::Table& rslt, int noTest, bool newRow,
                    const BatteryRowData& data) {
    // The battery's layout has no Resp and no Scales: the answers and scales are in SclScrVal.
    UnitC0mm0n::EmptyRow empty;
    empty.scales.reset();
    // Both callbacks capture by reference, so they may run only while this call and its data are
    // alive.
    empty.fields = [&](db::Table& t) {
        t.setValue(QStringLiteral("NoExp"), data.noExp);
        t.setValue(QStringLiteral("NoSubject"), data.noSbj);
        t.setValue(QStringLiteral("Slct"), false);
    };
    UnitC0mm0n::ScoredRow row;
    row.answered = data.record.answeredItems;
    row.itemCount = data.items;
    row.fields = [&](db::Table& t) {
        // Age here counts whole years.
        const int age = ptsd::ageYears(QDate::currentDate(), data.birth);
        // A negative age means none could be computed. Writing null also clears an age left in the
        // row by an earlier save.
        if (age >= 0)
            t.setValue(QStringLiteral("Age"), age);
        else
            t.setNull(QStringLiteral("Age"));
        t.setValue(QStringLiteral("Discr"), data.history);
        t.setBytes(QStringLiteral("SclScrVal"), data.record.toBytes());
    };
    return UnitC0mm0n::SaveScoredRow(sbj, rslt, noTest, row, newRow, empty);
}

void DeleteBatteryRow(db::Table& sbj, db::Table& rslt, int noTest) {
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, noTest);
}

ptsd::SclScrRecord LoadRsltValues(const db::Table& rslt) {
    if (!rslt.isOpen() || rslt.isEmpty()) return {};
    return ptsd::SclScrRecord::fromBytes(rslt.asBytes(QStringLiteral("SclScrVal")));
}

void StoreHistory(db::Table& rslt, const QString& text) {
    if (!rslt.isOpen() || rslt.isEmpty()) return;
    // A row already in edit or insert state is not opened again; its pending changes are posted
    // together with the text.
    if (rslt.state() == db::TableState::Browse) rslt.edit();
    rslt.setValue(QStringLiteral("Discr"), text);
    UnitC0mm0n::PostOrCancel(rslt);
}

void ToggleRowMark(db::Table& rslt) {
    if (!rslt.isOpen() || rslt.isEmpty()) return;
    // The old mark is read first, so calling this twice restores it.
    const bool marked = rslt.asBool(QStringLiteral("Slct"));
    rslt.edit();
    rslt.setValue(QStringLiteral("Slct"), !marked);
    UnitC0mm0n::PostOrCancel(rslt);
}

}  // namespace sorbek
