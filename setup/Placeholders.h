#pragma once
// Placeholder rows for the test materials that an installation does not ship: numbered texts,
// each plainly marked as a placeholder.

#include <QString>

#include "db/Table.h"

namespace setup {

// Rows NoQ = 1..count of an item table, Field1 = "<noun> № n" and the placeholder note.
inline void fillNumberedItems(const db::DatabasePtr& database, const QString& table, int count,
                              const QString& noun) {
    db::Table t(database, table);
    t.open();
    for (int n = 1; n <= count; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        t.setValue(
            QStringLiteral("Field1"),
            QStringLiteral("%1 № %2\n(заполнитель: текст в поставку не входит)").arg(noun).arg(n));
        t.post();
    }
}

// Runs fill(sbj, rslt, k) for the first `subjects` demo subjects (k = 0, 1, ...), with the result
// table linked to the current one, so that each demo result lands in its subject's rows.
template <class Fill>
void fillDemoRows(const db::DatabasePtr& database, const QString& rsltTable, int subjects,
                  Fill fill) {
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    db::Table rslt(database, rsltTable);
    sbj.open();
    rslt.open();
    rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    sbj.first();
    for (int k = 0; k < subjects && !sbj.eof(); ++k, sbj.next()) fill(sbj, rslt, k);
}

}  // namespace setup
