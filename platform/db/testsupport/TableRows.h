#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "db/Table.h"

namespace db {

// The given fields of every row of the table's active order and filter, collected: for tests
// that compare a small fixture's rows whole. The programs walk their tables with forEach.
inline QVector<QVariantList> collectRows(const Table& table, const QStringList& fields) {
    QVector<QVariantList> out;
    table.forEach(fields, [&out](const QVariantList& row) {
        out.push_back(row);
        return true;
    });
    return out;
}

}  // namespace db
