#pragma once
// The table component: an ordered cursor over one table of a Database.
//
// Rows are read lazily: the cursor keeps the ordered row keys of the active order and filter
// and fetches a row only when it becomes current, so a card index of 100 000 subjects opens at
// once. Record numbers are 1-based positions in the active order, filter included.

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "Database.h"

namespace db {

struct FieldDef {
    QString name;      // as stored
    FieldType type = FieldType::String;
    bool primaryKey = false;
};

struct SqlFragment;

enum class TableState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // prefix match of text fields
};

class Table;

// One row of a streamed walk, read where the engine holds it: valid only during the visit, so
// that a walk which turns its rows into bytes (an export line) makes no value of its own per
// field.
class RowView {
public:
    // The value of the walk's field j, as forEach gives it.
    QVariant value(int j) const;
    // The stored bytes of text field j (UTF-8) or blob field j, without a copy; false when the
    // value is null, the field of another type or the value stored in another form (value(j)
    // then reads it).
    bool bytes(int j, QByteArrayView& out) const;

private:
    friend class Table;
    RowView(const Table& table, const Statement& statement, const QVector<int>& fields)
        : table_(table), statement_(statement), fields_(fields) {}
    const Table& table_;
    const Statement& statement_;
    const QVector<int>& fields_;
};

class Table : public QObject {
    Q_OBJECT
public:
    explicit Table(DatabasePtr db = {}, const QString& tableName = {}, QObject* parent = nullptr);
    ~Table() override;

    void setDatabase(DatabasePtr db);
    DatabasePtr database() const { return db_; }
    // Changing the name of an open table closes it first.
    void setTableName(const QString& name);
    QString tableName() const { return tableName_; }

    bool exists() const;
    void open();   // Error when the table does not exist
    void close();  // pending edits are cancelled
    bool isOpen() const { return state_ != TableState::Inactive; }
    TableState state() const { return state_; }

    QVector<FieldDef> fields() const { return fields_; }
    QStringList fieldNames() const;
    bool hasField(const QString& name) const;  // letter case ignored
    FieldType fieldType(const QString& name) const;

    // Active order: empty = primary key (or the table's row order). An index name of the schema,
    // or a field list ("FIO;NoSbj") for orders the schema has no name for.
    void setIndexName(const QString& indexName);
    QString indexName() const { return indexName_; }
    void setIndexFields(const QStringList& fields);
    QStringList indexFields() const { return orderFields_; }

    // Filter in the old engine's expression syntax; applied while filtered() is true.
    // An expression that does not parse, or names an unknown field, throws Error.
    void setFilter(const QString& expression);
    QString filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Master-detail link: this table shows the rows whose detailFields equal the master's
    // masterFields in its current row; refreshed whenever the master scrolls or changes.
    void setMasterLink(Table* master, const QStringList& masterFields,
                       const QStringList& detailFields);
    void clearMasterLink();
    Table* master() const { return master_; }

    // Cursor.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // returns how far it moved (signed)
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    int recNo() const;          // 1-based; 0 when empty
    void setRecNo(int recNo);   // clamps into range
    int recordCount() const;  // the count of the active order and filter
    bool isEmpty() const { return recordCount() == 0; }
    // Re-reads the keys (after another program or table wrote); stays on the same row if it
    // still passes, else on the nearest position.
    void refresh();

    // Moves to the first row in the active order whose fields match; true when found.
    // On failure the cursor stays where it was.
    bool locate(const QStringList& fields, const QVariantList& values,
                LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});

    // Editing.
    void edit();
    void append();  // a new row; its values are null until set
    void insert();  // same as append: the row's place follows from the active order
    void post();    // Error leaves the state as it was so the caller can cancel
    void cancel();
    void remove();  // deletes the current row
    // The key of the current row (its rowid); after post of a new row, the new key.
    qint64 currentKey() const;
    bool locateKey(qint64 key);

    // Field access on the current row (the edit buffer while editing).
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const;
    int asInt(const QString& field) const;          // null reads as 0
    qint64 asInt64(const QString& field) const;
    double asFloat(const QString& field) const;
    bool asBool(const QString& field) const;        // null reads as false
    QString asString(const QString& field) const;   // null reads as empty
    QDate asDate(const QString& field) const;       // null reads as an invalid date
    QByteArray asBytes(const QString& field) const; // blobs and coded fields, byte for byte
    void setValue(const QString& field, const QVariant& value);
    void setNull(const QString& field);
    void setBytes(const QString& field, const QByteArray& bytes);

    // Random access for grids: the value of a field in the row at 0-based position pos of the
    // active order, without moving the cursor.
    QVariant valueAt(int pos, const QString& field) const;

    // Whether record-change handlers should run; a walk over the table may turn them off.
    void disableControls() { ++controlsDisabled_; }
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // Changes whenever the ordered set of rows changes or is read again (grids reset on a change).
    quint64 keysVersion() const { return keysVersion_; }
    // The row keys of the active order and filter, in order: every key is read (prefer forEach).
    const QVector<qint64>& keys() const;
    // The keys of the rows between rows a and b of the active order and filter, both included,
    // in order, whichever of the two comes first. A row that is not among them stands after
    // every row that is; neither: empty. Read by index seeks from the first of the two, so the
    // cost follows the range, not the table.
    QVector<qint64> keysBetween(qint64 a, qint64 b) const;
    // Whether the row of key is among those of the active filter and master link (one seek).
    bool shows(qint64 key) const { return rowPasses(key); }
    // Whether row a comes before row b in the active order (one seek of each).
    bool comesBefore(qint64 a, qint64 b) const { return rowBefore(a, b); }
    // Walks the given fields of every row of the active order and filter in one query (sample
    // walks: statistics, exports), without moving the cursor: visit gets each row's values in
    // turn and may return false to stop. Memory stays bounded whatever the size of the table.
    void forEach(const QStringList& fields,
                 const std::function<bool(const QVariantList& row)>& visit) const;
    // The same walk over only the rows whose field holds one of values (a batch of subjects'
    // rows, say): one query, the values bound as one JSON array, the active order kept.
    void forEachIn(const QStringList& fields, const QString& field, const QVariantList& values,
                   const std::function<bool(const QVariantList& row)>& visit) const;
    // The two walks with each row read in place (RowView), for walks that turn every row into
    // bytes.
    void forEachView(const QStringList& fields, const std::function<bool(const RowView& row)>& visit) const;
    void forEachViewIn(const QStringList& fields, const QString& field, const QVariantList& values,
                       const std::function<bool(const RowView& row)>& visit) const;

    // Appends rows, each the values of fields (taken as setValue takes them; an invalid QVariant
    // leaves its column to the default, as a field never set), through one INSERT per set of
    // columns prepared once, in one transaction. Returns the new rows' keys in turn; the cursor
    // keeps its row.
    QVector<qint64> appendRows(const QStringList& fields, const QVector<QVariantList>& rows);

    // Bulk work in one set-based statement each (never a post per row).
    //
    // The values of field, ascending and without repeats, of the rows of the active filter and
    // master link whose field lies between from and to (both included).
    QVariantList valuesBetween(const QString& field, const QVariant& from, const QVariant& to) const;
    // Those of values that some row of the active filter and master link has in field, in the
    // order given.
    QVariantList valuesPresent(const QString& field, const QVariantList& values) const;
    // How many rows of the active filter and master link have a row in detail (within its own
    // filter and master link) whose detailLink equals their keyField. Both tables of one
    // database.
    int countWithDetail(const QString& keyField, const Table& detail, const QString& detailLink) const;
    // Every row of the active filter that has rows in detailTable (detailLink equal to its
    // keyField) gets in field the detailValue of its first such row (in the detail table's row
    // order) whose detailCond equals condValue, or `otherwise` when none has. One transaction;
    // the cursor keeps its row. Returns the number of rows changed.
    int setFromDetail(const QString& field, const QString& keyField, const QString& detailTable,
                      const QString& detailLink, const QString& detailValue,
                      const QString& detailCond, const QVariant& condValue,
                      const QVariant& otherwise);
    // Every row of the active filter gets in field `match` when the character at the 1-based
    // position pos of textField is ch, else `otherwise` (also for a text too short or null).
    // One statement; the cursor keeps its row. Returns the number of rows changed.
    int setByCharAt(const QString& field, const QString& textField, int pos, QChar ch,
                    const QVariant& match, const QVariant& otherwise);

signals:
    void afterScroll();    // the current row changed (or the row set changed)
    void afterPost();      // a row was written
    void afterDelete();    // a row was deleted
    void stateChanged();   // open/close/edit/insert/browse

private:
    struct Impl;
    // Reads the row set again: the window around keepKey when it still passes, else the window
    // at position fallbackPos; recount when the set of rows may have changed.
    void reloadKeys(std::optional<qint64> keepKey, int fallbackPos = 0, bool recount = true);
    // Field fi := value (an expression with valueBinds) in every row of the active filter and
    // master link that meets where (a condition followed by " AND ", or empty) and whose value
    // changes; one transaction. Returns the number of rows changed.
    int updateChanged(int fi, const QString& value, const QVariantList& valueBinds,
                      const QString& where);
    void ensureOpen() const;
    void ensureBrowse(const char* what) const;
    const QVariantList& currentRow() const;
    void emitScroll();
    void onMasterChanged();
    int fieldIndex(const QString& name) const;  // throws for an unknown field
    QString whereClause(QVariantList& binds) const;
    QString orderClause() const;
    QString selectList() const;
    QVariant fromStorage(int field, const QVariant& stored) const;
    QVariant storedValue(int field, const QVariant& value) const;  // as setValue stores it
    void setPos(int pos);
    QString conditions(QVariantList& binds) const;  // filter and master link, AND-joined
    // The rows of fields under the filter and master link (and extra, with its binds), in the
    // active order; visit gets each row where the statement holds it.
    void walk(const QStringList& fields, const QString& extra, const QVariantList& extraBinds,
              const std::function<bool(const RowView& row)>& visit) const;
    // extra and its binds for the rows whose field holds one of values.
    QString inValues(const QString& field, const QVariantList& values, QVariantList& binds) const;
    friend class RowView;
    QString jsonList(int field, const QVariantList& values) const;

    // The cursor holds a window of the active order: consecutive keys around the current row,
    // read by index seeks from a row's place. Where the window starts in the order is counted
    // only when a record number needs it; nothing but keys() reads every key.
    //
    // Up to want keys next to the row `from` (after it when forward, else before it, nearest
    // first); a row read with its key lands in the row cache.
    QVector<qint64> seek(qint64 from, bool forward, int want) const;
    // Up to want keys from position from of the order on.
    QVector<qint64> keysAt(qint64 from, int want) const;
    // Keys of the rows that also meet tail, in the order (or reversed), from offset on.
    QVector<qint64> readKeys(const QString& tail, const QVariantList& tailBinds, bool reversed,
                             qint64 offset, int want, bool withRows) const;
    int countRows(const QString& extra, const QVariantList& extraBinds) const;
    int countBefore(qint64 key) const;
    // The order's columns and the key compared with those of a row: the stretches of rows that
    // lie after it (or before it), nearest first, each one index range.
    QVector<SqlFragment> stretches(qint64 key, bool forward) const;
    QString reversedOrderClause() const;
    const QVariantList& storedRow(qint64 key) const;
    // The window grown by up to want keys at one end; returns how many it got.
    int extendWindow(bool forward, int want) const;
    void setWindow(QVector<qint64> keys, qint64 start, bool atStart, bool atEnd, int pos) const;
    void windowAround(qint64 key) const;
    void windowAt(qint64 position) const;
    qint64 windowStart() const;  // counts it when unknown
    int indexInWindow(qint64 key) const;
    // Incremental upkeep of the window after one row was written.
    void placeKey(qint64 key, int oldPos, bool inserted);
    bool rowPasses(qint64 key) const;
    bool rowBefore(qint64 a, qint64 b) const;  // a comes before b in the active order
    void fetchRows(const QVector<qint64>& keys, int from, int to) const;
    // DISTINCT values of a field under the filter and master link and condition ("%1" stands
    // for the column), ascending.
    QVariantList distinctValues(int field, const QString& condition, const QVariantList& binds) const;

    DatabasePtr db_;
    QString tableName_;       // as given
    QString storedName_;      // as stored in the database
    TableState state_ = TableState::Inactive;
    QVector<FieldDef> fields_;
    QString indexName_;
    QStringList orderFields_;
    QString filterText_;
    bool filtered_ = false;
    Table* master_ = nullptr;
    QStringList masterFields_, detailFields_;
    mutable QVector<qint64> keys_;  // the window
    mutable int pos_ = -1;          // the current row's index in the window
    bool bof_ = true, eof_ = true;
    int controlsDisabled_ = 0;
    quint64 keysVersion_ = 0;
    QVariantList buffer_;       // edit buffer, stored form
    QVector<bool> modified_;    // which buffer fields were set
    qint64 editKey_ = -1;
    qint64 lastPostedKey_ = -1;
    std::unique_ptr<Impl> impl_;
};

}  // namespace db
