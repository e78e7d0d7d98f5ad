#pragma once
// What the table layer needs of a database engine: prepared statements stepped row by row, the
// catalog (columns and named orders of a table), transactions, and the few places where the SQL
// of the engines differs. One implementation stands on the embedded engine, one on the server.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "db/ErrorText.h"

namespace db {

enum class FieldType { Integer, Float, Bool, String, Memo, Date, Time, DateTime, Blob, AutoInc };

// The field type of a declared column type; a single INTEGER primary key is the auto-increment.
FieldType typeFromDeclared(const QString& declared, bool primaryKey, int primaryKeyCount);

// A column as the schema declared it; pk is its 1-based place in the primary key, 0 if none.
struct ColumnInfo {
    QString name;
    QString declared;
    int pk = 0;
};

// A named order of the schema.
struct IndexInfo {
    struct Column {
        QString name;
        QString collation;  // empty for the column's own
        bool desc = false;
    };
    QString name;
    QVector<Column> columns;
};

// The collation of names: letter case ignored, Cyrillic included.
inline constexpr const char* kNoCaseCollation = "RU_NOCASE";

class Statement {
public:
    virtual ~Statement() = default;
    // Values are given in the stored form (integers, doubles, text, bytes; null as an invalid
    // QVariant). Binding resets a statement that was stepped.
    virtual void bind(const QVariantList& binds) = 0;
    virtual bool step() = 0;   // true while there is a row; Error on a failure
    virtual void reset() = 0;  // ends the use of the rows (a reader holds no snapshot after it)
    virtual qint64 int64(int column) const = 0;
    // The value as stored: integers as qint64, reals as double, text as QString, bytes.
    virtual QVariant value(int column) const = 0;
    // The value in the form a field of the given type reads as, when it can be had without
    // going through the stored form; false otherwise.
    virtual bool typedValue(int column, FieldType type, QVariant& out) const = 0;
    // The stored bytes of a text (UTF-8) value, or of a blob value with blob, without a copy:
    // valid until the next step. False for a null or a value stored in another form.
    virtual bool rawBytes(int column, bool blob, QByteArrayView& out) const = 0;
    virtual int changes() const = 0;  // rows changed by the last write
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual bool isServer() const = 0;
    // Where the data lives, for messages: the file, or the server and database.
    virtual QString location() const = 0;

    // failure prefixes the engine's text in the Error thrown. A streamed statement hands out
    // its rows in batches so that a walk over the whole table keeps memory bounded.
    virtual std::unique_ptr<Statement> prepare(const QString& sql, const QString& failure,
                                               bool streamed = false) = 0;
    virtual QStringList tableNames() = 0;
    virtual QVector<ColumnInfo> columns(const QString& table) = 0;
    virtual QVector<IndexInfo> indexes(const QString& table) = 0;
    // The row key of a table as an SQL expression: a whole number, unique and stable, known
    // after an insert.
    virtual QString keyColumn(const QString& table, const QVector<ColumnInfo>& columns) = 0;
    // The key of the row the last insert made, for an engine whose insert does not return it.
    virtual qint64 lastInsertKey() = 0;
    // Appended to an INSERT so that stepping it gives the new key; empty when the engine
    // tells it through lastInsertKey().
    virtual QString returningKey(const QString& keyColumn) const = 0;
    // After an insert that gave the key column a value of its own: later inserts must not
    // hand out that value again.
    virtual void keyGiven(const QString& table, const QString& keyColumn) = 0;

    // Statements separated by ';', in the embedded engine's dialect (the schema scripts).
    virtual void executeScript(const QString& script) = 0;
    virtual void begin() = 0;
    // Error when the commit fails (the work is then undone). A commit whose answer was lost is
    // looked up on the server before anything is said: stored, it returns; not stored, the
    // Error says so; not to be found out, the Error is of kind CommitUnknown and carries the
    // transaction's number for commitOutcome.
    virtual void commit() = 0;
    // What became of the transaction of that number, asked of the server now.
    virtual CommitOutcome commitOutcome(const QByteArray& transaction) {
        return transaction.isEmpty() ? CommitOutcome::None : CommitOutcome::Unknown;
    }
    virtual void rollback() noexcept = 0;
    // A named point inside the open transaction: the work after it undone alone (the
    // transaction goes on, also after a failed statement), or kept.
    virtual void savepoint(const QString& name) = 0;
    virtual void rollbackTo(const QString& name) = 0;
    virtual void release(const QString& name) = 0;

    // The dialect.
    // expr compared under a collation of the schema (kNoCaseCollation or the column's own).
    virtual QString collated(const QString& expr, const QString& collation) const = 0;
    // A bound text compared with collated(expr, kNoCaseCollation).
    virtual QString noCaseParam() const = 0;
    // An ORDER BY term; nullable columns sort their nulls first in ascending order.
    virtual QString orderTerm(const QString& expr, bool desc, bool nullable) const = 0;
    // "a and b are the same value", nulls included (negated: they differ).
    virtual QString same(const QString& a, const QString& b, bool negated = false) const = 0;
    // expr IN the values of one bound JSON array (of the stored form of type).
    virtual QString inJsonList(const QString& expr, FieldType type) const = 0;
    // A bound value of a field of type where the statement alone does not tell its type.
    virtual QString typedParam(FieldType type) const = 0;
    // expr kept off its index (the embedded engine's planner would otherwise pick it).
    virtual QString unindexed(const QString& expr) const = 0;
};

}  // namespace db
