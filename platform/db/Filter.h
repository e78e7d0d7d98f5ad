#pragma once
// Translation of the old engine's filter expressions into a WHERE clause with bound values.

#include <QString>
#include <QVariantList>
#include <QVector>

#include "Table.h"

namespace db {

struct SqlFragment {
    QString sql;  // field names quoted, every literal a '?'
    QVariantList binds;
};

// Throws Error on a malformed expression or a field the table does not have. The SQL is written
// for engine (the embedded engine's when none is given).
SqlFragment translateFilter(const QString& expression, const QVector<FieldDef>& fields,
                            const Engine* engine = nullptr);

// The value as stored for a field of the given type (dates ISO text, booleans 0/1, ...).
QVariant toStorage(FieldType type, const QVariant& value);

QString quoteIdent(const QString& name);

}  // namespace db
