#pragma once
// Placeholder content that several programs' fillers share: numbered statements and the demo
// results of the first demo subjects.

#include <QString>
#include <functional>

#include "db/Database.h"
#include "db/Table.h"

class QImage;

namespace setup {

// The bytes of a PNG file of the image, as picture tables keep them.
QByteArray pngBytes(const QImage& image);

// Items 1..count of an item table (NoQ, Field1), each a numbered placeholder statement.
void fillPlaceholderItems(db::Database& database, const QString& table, int count);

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

// Runs save(sbj, rslt, k) for the first `subjects` subjects of the card index (k = 0, 1, ...),
// with rslt the program's result table linked to the current subject.
void fillDemoRows(const db::DatabasePtr& database, const QString& rsltTable, int subjects,
                  const std::function<void(db::Table& sbj, db::Table& rslt, int k)>& save);

}  // namespace setup
