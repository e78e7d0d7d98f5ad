/*
 * Gives a cursor over one database table: a current row that can be moved, searched, edited and
 * written back. It holds a window of row keys in the active order rather than the whole table, and
 * a cache of stored rows by key. The filter and the master link become one SQL condition and the
 * order one ORDER BY text; key reads, counts, searches and walks are built from these. Moves shift
 * the position inside the window and read more keys when they run past it. An edit collects values
 * in a buffer until post writes them and places the key again. Listeners hear of a change by
 * signals sent once the cursor's state is settled.
 */
#include "Table.h"

#include <QDir>
#include <limits>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "Filter.h"

namespace db {

namespace {

// One column of the active order. orderClause fills the list; stretches and rowBefore read it to
// compare rows the way the ORDER BY does. The row key that ends the order as a tie-break is not
// listed here.
struct OrderCol {
    QString col;      // quoted
    QString collate;  // empty for the column's own
    bool desc = false;
    bool nullable = true;
    // Index into fields_, and so into a stored row: stretches takes the row's own value through
    // it.
    int field = -1;
};

}  // namespace

// Held through a pointer, so the const reading methods can still fill the caches and move the
// window. The window's edges here and the keys in keys_ describe one thing and have to change
// together, which is what setWindow is for.
struct Table::Impl {
    // A reference into this cache is good only until the next rowCache call, which may empty it;
    // code that reads further rows takes a copy first, as stretches does.
    QHash<qint64, QVariantList> rows;  // stored form, by key
    // The database generation the cached rows belong to. It starts at the largest value, not at
    // zero, so that a generation counted up from a small number does not match it by chance.
    quint64 rowsGeneration = ~quint64(0);
    // The window's index of each of its keys, built when a long window is searched.
    QHash<qint64, int> keyPos;
    // Has to be cleared whenever keys_ gains, loses or shifts a key, or indexInWindow would answer
    // with old positions.
    bool keyPosValid = false;
    // The translation of filterText_ with its bound values. When the flag below is false,
    // conditions() translates the text at its next use.
    SqlFragment filterSql;
    bool filterSqlValid = false;
    QList<QMetaObject::Connection> masterConnections;
    QVariantList lastLinkValues;  // the master's link values the detail rows were read for
    QString orderSql;  // cached: reading the index layout costs more than a keyed look-up
    QString reversedOrderSql;
    QString selectSql;  // the field list, cached for point queries
    QVector<OrderCol> order;
    std::unique_ptr<Statement> beforeStmt;  // "row a before row b" in the active order
    // The position currentRow last served, used to tell a walk (a step of one) from a jump. The
    // value -2 means none: it is two away from position 0, while -1 would make a landing on the
    // first row look like a step.
    int lastFetchPos = -2;
    // The window: the position of its first key in the order (-1 until counted), whether it
    // reaches the first and the last row of the order, and the count of the order's rows.
    qint64 start = 0;
    // Both true means the window is the whole set. Then its size is the exact count, and a key it
    // lacks is not in the set.
    bool atStart = true, atEnd = true;
    // Counted by a query only when the window does not hold everything, and adjusted by one for
    // each row posted or removed here.
    int total = 0;
    // Keys far from the window that a grid showed (positions from peekStart on).
    QVector<qint64> peek;
    // Unlike start this is a known position, since the run is read by offset.
    qint64 peekStart = 0;
    // Prepared point queries (a locate, a row read, a seek), reused: preparing costs more than
    // running.
    QHash<QString, std::shared_ptr<Statement>> statements;
    // Compared as text with quoted column names in stretches, post and appendRows, to tell whether
    // the row key is also one of the table's fields.
    QString key;  // the row key column, as SQL
    // The order used when neither an index nor a field list was chosen.
    QStringList primaryKey;  // the primary key's columns, in key order

    // Drops what was derived from the order. beforeStmt has the order written into its SQL and
    // would go on comparing by the old one. The statements in the cache can stay: they are found
    // by their full text, and another order gives another text.
    void orderChanged() {
        orderSql.clear();
        reversedOrderSql.clear();
        order.clear();
        beforeStmt.reset();
    }
    // A cached statement, reset when the caller's use of it ends (a statement left on a row
    // would hold its read snapshot and hide other programs' writes).
    std::shared_ptr<Statement> statement(Database& db, const QString& sql, const QString& failure) {
        auto it = statements.find(sql);
        if (it != statements.end()) return *it;
        // A plain bound: the 65th distinct text empties the whole cache. A caller in the middle of
        // using a statement holds a shared pointer to it, so its statement outlives the clearing.
        if (statements.size() >= 64) statements.clear();
        auto s = std::shared_ptr<Statement>(db.engine().prepare(sql, failure, false));
        statements.insert(sql, s);
        return s;
    }
    // The row cache, emptied when the database was written or it grew too big.
    QHash<qint64, QVariantList>& rowCache(const Database& db, int limit) {
        // The size is checked on entry only, so one read may carry the cache past the limit, and
        // the next call then empties it. For this reason rows just fetched are looked up in rows
        // directly and not through this function.
        if (rowsGeneration != db.generation() || rows.size() > limit) {
            rows.clear();
            rowsGeneration = db.generation();
        }
        return rows;
    }
};

namespace {

// Resets a cached statement when a point query is done with it.
struct ResetAfter {
    Statement& s;
    // Runs when a step throws as well. Callers declare it after the shared pointer to the
    // statement, so it is destroyed first, while the statement still exists.
    ~ResetAfter() { s.reset(); }
};

}  // namespace

// Derives the field type from the declared column type by looking for parts of the name, ignoring
// case, so a size such as VARCHAR(40) does not matter. The order of the tests decides where one
// name contains another.
FieldType typeFromDeclared(const QString& declared, bool pk, int pkCount) {
    const QString t = declared.toUpper();
    // Needs the exact word and a key of one column, which is when the embedded engine numbers rows
    // by itself. BIGINT as a single key, or INTEGER as one of two key columns, falls through to
    // Integer.
    if (pk && pkCount == 1 && t == QLatin1String("INTEGER")) return FieldType::AutoInc;
    if (t.contains(QLatin1String("BOOL"))) return FieldType::Bool;
    if (t.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUMERIC")) ||
        t.contains(QLatin1String("CURRENCY")))
        return FieldType::Float;
    // Has to come before the two tests below: DATETIME contains both DATE and TIME, and TIMESTAMP
    // contains TIME.
    if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (t.contains(QLatin1String("DATE"))) return FieldType::Date;
    if (t.contains(QLatin1String("TIME"))) return FieldType::Time;
    if (t.contains(QLatin1String("MEMO"))) return FieldType::Memo;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTES")) ||
        t.contains(QLatin1String("GRAPHIC")))
        return FieldType::Blob;
    // Names with none of the parts above, an empty declaration included, are read as text.
    return FieldType::String;
}

namespace {

bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

// The step by which the window and the grid's run grow, and the number of rows read ahead in a
// walk. Reads of up to twice this many keys bring the rows along with them.
constexpr int kFetchBlock = 64;
constexpr int kFirstKeys = 256;  // keys read by an open: more than a screen
// Rows held before rowCache starts over, and also the length at which a grid's run of keys stops
// growing and is read anew.
constexpr int kCacheLimit = 4096;
constexpr int kAround = 32;  // keys read on each side of the current row: a screen around it

// Rows around pos of a run of keys, read ahead in blocks.
std::pair<int, int> blockAround(int pos, int size, int block) {
    // A quarter of the block lies behind the position and the rest ahead. Position 100 of 1000
    // with a block of 64 gives 84 up to, not including, 148; position 5 gives 0 to 64. A block of
    // 1 gives the row alone.
    const int from = block > 1 ? std::max(0, pos - block / 4) : pos;
    return {from, std::min(size, from + block)};
}

// The current row's position in the order, when known without counting.
int knownPosition(qint64 start, int pos) { return start >= 0 && pos >= 0 ? int(start) + pos : 0; }

QString readFailure(const QString& table) {
    return QStringLiteral("Ошибка чтения таблицы %1: ").arg(table);
}

}  // namespace

// Touches no database: the name is resolved and the fields are read by open().
Table::Table(DatabasePtr db, const QString& tableName, QObject* parent)
    : QObject(parent), db_(std::move(db)), tableName_(tableName), impl_(std::make_unique<Impl>()) {}

// Disconnects from the master while impl_ still exists. QObject's own disconnecting comes later,
// in the base destructor, when the members are already gone.
Table::~Table() { clearMasterLink(); }

// The prepared statements belong to the old connection, so they are dropped while db_ still holds
// it, and only then is the new one put in its place.
void Table::setDatabase(DatabasePtr db) {
    close();
    impl_->orderChanged();
    impl_->statements.clear();
    db_ = std::move(db);
}

void Table::setTableName(const QString& name) {
    if (isOpen()) close();
    tableName_ = name;
}

bool Table::exists() const { return db_ && db_->tableExists(tableName_); }

// Reads the schema first, then the filter, then the keys, since each needs the one before: the
// filter is translated against the fields, and the keys are read under the filter and the order.
// An already open table is left as it is.
void Table::open() {
    if (isOpen()) return;
    if (!db_) throw Error(QStringLiteral("Таблица %1: база данных не открыта.").arg(tableName_));
    storedName_ = db_->resolveTableName(tableName_);
    if (storedName_.isEmpty()) {
        // Named without the old file suffix, with the database it is missing from and the way out.
        QString shown = tableName_;
        if (shown.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive)) shown.chop(3);
        throw Error(QStringLiteral("В базе данных %1 нет таблицы %2. База данных неполна или повреждена: "
                                   "восстановите её из резервной копии или установите комплекс заново.")
                        .arg(QDir::toNativeSeparators(db_->filePath()), shown));
    }
    fields_.clear();
    impl_->selectSql.clear();
    impl_->orderChanged();
    const QVector<ColumnInfo> raw = db_->engine().columns(storedName_);
    if (raw.isEmpty()) throw Error(QStringLiteral("Таблица %1 не читается: её поля не описаны.").arg(tableName_));
    // Counted before the fields are built, because the type of a key column depends on how many
    // key columns there are.
    int pkCount = 0;
    for (const ColumnInfo& r : raw) pkCount += r.pk > 0;
    for (const ColumnInfo& r : raw)
        fields_.push_back({r.name, typeFromDeclared(r.declared, r.pk > 0, pkCount), r.pk > 0});
    impl_->key = db_->engine().keyColumn(storedName_, raw);
    // Pairs of the column's place in the key and its name, sorted by place. Columns described as b
    // (2) and a (1) give the order a, b, whatever their order in the table.
    QVector<QPair<int, QString>> pk;
    for (const ColumnInfo& r : raw)
        if (r.pk > 0) pk.push_back({r.pk, r.name});
    std::sort(pk.begin(), pk.end());
    impl_->primaryKey.clear();
    for (const auto& p : pk) impl_->primaryKey << p.second;
    impl_->filterSqlValid = false;
    impl_->rows.clear();
    state_ = TableState::Browse;
    try {
        if (filtered_ && !filterText_.trimmed().isEmpty()) {
            impl_->filterSql = translateFilter(filterText_, fields_, &db_->engine());
            impl_->filterSqlValid = true;
        }
        reloadKeys(std::nullopt, 0);
    } catch (...) {
        // A filter that does not translate or a read that fails leaves the table inactive, so
        // open() can be tried again; no signal has been sent by then.
        state_ = TableState::Inactive;
        throw;
    }
    emit stateChanged();
    emitScroll();
}

// A pending edit is dropped, not written. The filter, the chosen order and the master link stay
// and apply again at the next open().
void Table::close() {
    if (!isOpen()) return;
    state_ = TableState::Inactive;
    keys_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    buffer_.clear();
    modified_.clear();
    impl_->rows.clear();
    impl_->keyPos.clear();
    impl_->keyPosValid = false;
    impl_->peek.clear();
    impl_->start = 0;
    impl_->atStart = impl_->atEnd = true;
    impl_->total = 0;
    ++keysVersion_;
    emit stateChanged();
}

QStringList Table::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fields_) names << f.name;
    return names;
}

bool Table::hasField(const QString& name) const {
    for (const FieldDef& f : fields_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Ignores letter case and throws for an unknown name instead of returning -1, so callers index
// fields_ with the result without a check.
int Table::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    throw Error(QStringLiteral("Поле %1 не найдено в таблице %2.").arg(name, tableName_));
}

FieldType Table::fieldType(const QString& name) const { return fields_[fieldIndex(name)].type; }

void Table::ensureOpen() const {
    if (!isOpen()) throw Error(QStringLiteral("Таблица %1 не открыта.").arg(tableName_));
}

// Moving the cursor posts a pending edit, as the old table components did.
void Table::ensureBrowse(const char*) const {
    // If the write fails, post throws before it leaves the edit state: the move that asked for it
    // does not happen and the typed values are kept.
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        const_cast<Table*>(this)->post();
}

// A table is ordered by an index or by a list of fields, not both. orderClause looks at the field
// list first, so choosing an index has to empty it.
void Table::setIndexName(const QString& indexName) {
    impl_->orderChanged();
    indexName_ = indexName;
    orderFields_.clear();
    if (isOpen()) {
        // The edit is written before currentKey() is asked, since an insert has no key until then.
        // Another order moves rows but adds none, so the old count is kept (the last argument) and
        // the same row stays current.
        ensureBrowse("order");
        reloadKeys(currentKey(), 0, false);
        emitScroll();
    }
}

void Table::setIndexFields(const QStringList& fields) {
    impl_->orderChanged();
    orderFields_ = fields;
    // Emptied to keep the two kinds of order apart; the rest goes as in setIndexName.
    indexName_.clear();
    if (isOpen()) {
        ensureBrowse("order");
        reloadKeys(currentKey(), 0, false);
        emitScroll();
    }
}

void Table::setFilter(const QString& expression) {
    if (isOpen() && filtered_) {
        SqlFragment f = translateFilter(expression, fields_, &db_->engine());  // throws before anything changes
        filterText_ = expression;
        impl_->filterSql = f;
        impl_->filterSqlValid = true;
        // Posted with the new filter already in force, so a row that does not pass it leaves the
        // window here, and the row that took its place is the one kept below.
        ensureBrowse("filter");
        reloadKeys(currentKey(), 0);
        emitScroll();
        return;
    }
    if (isOpen()) translateFilter(expression, fields_, &db_->engine());  // validate now
    filterText_ = expression;
    impl_->filterSqlValid = false;
}

// The text is translated before filtered_ changes, so one that fails leaves the filter off. A
// closed table only notes the switch and translates when it opens.
void Table::setFiltered(bool on) {
    if (on == filtered_) return;
    if (isOpen() && on && !filterText_.trimmed().isEmpty()) {
        impl_->filterSql = translateFilter(filterText_, fields_, &db_->engine());
        impl_->filterSqlValid = true;
    }
    filtered_ = on;
    if (isOpen()) {
        ensureBrowse("filter");
        reloadKeys(currentKey(), 0);
        emitScroll();
    }
}

// The two lists pair up by position: the first master field selects on the first detail field.
// Lists of unequal length throw, and by then the earlier link is already gone. A null master
// leaves the table unlinked.
void Table::setMasterLink(Table* master, const QStringList& masterFields,
                          const QStringList& detailFields) {
    clearMasterLink();
    if (masterFields.size() != detailFields.size())
        throw Error(QStringLiteral("Неверная связь таблиц %1.").arg(tableName_));
    master_ = master;
    masterFields_ = masterFields;
    detailFields_ = detailFields;
    if (master_) {
        impl_->masterConnections << connect(master_, &Table::afterScroll, this,
                                            &Table::onMasterChanged);
        // A master may be destroyed before its detail. The pointer is cleared here so it does not
        // dangle; conditions() then finds no master and adds no link condition.
        impl_->masterConnections << connect(master_, &QObject::destroyed, this, [this] {
            master_ = nullptr;
            impl_->masterConnections.clear();
        });
    }
    // An open detail is read again at once, limited to the master's current row.
    if (isOpen()) onMasterChanged();
}

// Reads nothing: the keys already in the window stay until the next reload.
void Table::clearMasterLink() {
    for (const auto& c : impl_->masterConnections) disconnect(c);
    impl_->masterConnections.clear();
    master_ = nullptr;
    masterFields_.clear();
    detailFields_.clear();
}

// Runs at each scroll signal of the master. A pending edit of the detail is cancelled, not posted,
// because the master's row it was typed for may no longer be the current one.
void Table::onMasterChanged() {
    if (!isOpen()) return;
    if (state_ != TableState::Browse) cancel();
    // The master moved within the same row (a post, a refresh): keep the detail's current row.
    QVariantList linkValues;
    const bool masterHasRow = master_ && master_->isOpen() &&
                              master_->state() != TableState::Insert && !master_->isEmpty();
    if (masterHasRow)
        for (const QString& f : masterFields_) linkValues << master_->value(f);
    // Compares values, not positions: if the master goes from a row with link value 7 to another
    // with 7, the detail set is the same and its current row is kept. Going from 7 to 8 starts at
    // the first detail row.
    const bool sameMasterRow = masterHasRow && linkValues == impl_->lastLinkValues;
    impl_->lastLinkValues = linkValues;
    if (sameMasterRow) reloadKeys(currentKey(), pos_);
    else reloadKeys(std::nullopt, 0);
    emitScroll();
}

// Joins the filter and the master link into one condition, empty when neither applies. Values are
// appended to binds in the order of their question marks, so a caller has to add its own values
// before or after this call according to where its text stands.
QString Table::conditions(QVariantList& binds) const {
    QStringList parts;
    if (filtered_ && !filterText_.trimmed().isEmpty()) {
        if (!impl_->filterSqlValid) {
            impl_->filterSql = translateFilter(filterText_, fields_, &db_->engine());
            impl_->filterSqlValid = true;
        }
        // The brackets keep a filter with OR in one piece: without them, a OR b AND link would let
        // through rows that match a and belong to another master row.
        parts << QLatin1Char('(') + impl_->filterSql.sql + QLatin1Char(')');
        binds << impl_->filterSql.binds;
    }
    if (master_) {
        // A master row still being inserted is not in the table yet, so nothing can belong to it.
        const bool masterHasRow = master_->isOpen() && master_->state() != TableState::Insert &&
                                  !master_->isEmpty();
        // No row matches: written as a comparison, since the server takes no bare 0 for false.
        const QString none = QStringLiteral("1 = 0");
        if (!masterHasRow) {
            parts << none;
        } else {
            for (int i = 0; i < masterFields_.size(); ++i) {
                const int di = fieldIndex(detailFields_[i]);
                const QVariant v = master_->value(masterFields_[i]);
                // In SQL a comparison with null is not true for any row, so a null link value is
                // written outright as a condition that matches nothing.
                if (v.isNull()) {
                    parts << none;
                    continue;
                }
                // The value is converted by the detail field's type, because it is compared with
                // what that column stores.
                parts << quoteIdent(fields_[di].name) + QStringLiteral(" = ?");
                binds << toStorage(fields_[di].type, v);
            }
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString Table::whereClause(QVariantList& binds) const {
    const QString c = conditions(binds);
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c;
}

// Builds the ORDER BY text, its reverse and the column list in impl_->order together, and keeps
// them until orderChanged(). The field list wins over the index, and the primary key is used when
// both are empty. Methods that read impl_->order call this first to have it filled.
QString Table::orderClause() const {
    if (!impl_->orderSql.isEmpty()) return impl_->orderSql;
    Engine& engine = db_->engine();
    QVector<OrderCol> cols;
    // Primary key columns count as not nullable, which spares stretches the separate range of
    // nulls for them.
    auto nullable = [this](const QString& name) { return !fields_[fieldIndex(name)].primaryKey; };
    if (!orderFields_.isEmpty()) {
        for (const QString& f : orderFields_) {
            const QString name = fields_[fieldIndex(f)].name;
            cols.push_back({quoteIdent(name), {}, false, nullable(name), fieldIndex(name)});
        }
    } else if (!indexName_.isEmpty()) {
        // Index names are per table in the programs but global in the engines, so the schema
        // may write them as <table>__<index> (or <table>_<index>).
        const IndexInfo* found = nullptr;
        // Kept in a named list because found points into it until its columns are copied below.
        const QVector<IndexInfo> indexes = engine.indexes(storedName_);
        for (const IndexInfo& index : indexes)
            if (index.name.compare(indexName_, Qt::CaseInsensitive) == 0 ||
                index.name.endsWith(QStringLiteral("_") + indexName_, Qt::CaseInsensitive))
                found = &index;
        if (!found)
            throw Error(QStringLiteral("Индекс %1 таблицы %2 не найден.").arg(indexName_, tableName_));
        for (const IndexInfo::Column& c : found->columns)
            cols.push_back({quoteIdent(c.name), c.collation, c.desc, nullable(c.name), fieldIndex(c.name)});
    } else {
        for (const QString& name : impl_->primaryKey)
            cols.push_back({quoteIdent(name), {}, false, false, fieldIndex(name)});
    }
    QStringList sql, reversed;
    for (const OrderCol& c : cols) {
        const QString expr = engine.collated(c.col, c.collate);
        sql << engine.orderTerm(expr, c.desc, c.nullable);
        reversed << engine.orderTerm(expr, !c.desc, c.nullable);
    }
    // The row key ends the order so that no two rows are equal in it. Without it, rows with the
    // same name could change places between two reads, and neither a seek nor an offset would be
    // repeatable.
    sql << impl_->key;
    // Turned round like the other columns: name, key becomes name descending, key descending. A
    // backward read is then the exact mirror of a forward one.
    reversed << impl_->key + QStringLiteral(" DESC");
    impl_->order = cols;
    impl_->orderSql = QStringLiteral(" ORDER BY ") + sql.join(QStringLiteral(", "));
    impl_->reversedOrderSql = QStringLiteral(" ORDER BY ") + reversed.join(QStringLiteral(", "));
    return impl_->orderSql;
}

// The active order walked backwards, nulls and all.
QString Table::reversedOrderClause() const {
    orderClause();
    return impl_->reversedOrderSql;
}

// Columns come in the order of fields_. Reads that put the row key first can therefore take field
// i from result column i + 1.
QString Table::selectList() const {
    if (impl_->selectSql.isEmpty()) {
        QStringList cols;
        for (const FieldDef& f : fields_) cols << quoteIdent(f.name);
        impl_->selectSql = cols.join(QStringLiteral(", "));
    }
    return impl_->selectSql;
}

// Replaces the window and resets what depended on the old one. It neither sets bof_ and eof_ nor
// sends a signal; callers do that. A start of -1 means the position is not counted yet.
void Table::setWindow(QVector<qint64> keys, qint64 start, bool atStart, bool atEnd, int pos) const {
    keys_ = std::move(keys);
    impl_->atStart = atStart;
    impl_->atEnd = atEnd;
    // The keys at hand are the whole set, so their number replaces an older count.
    if (atStart && atEnd) impl_->total = int(keys_.size());
    // An end that is known gives the start without a query: with 1000 rows and 33 keys that reach
    // the last row, the start is 967. Otherwise the caller's value stands.
    impl_->start = atStart ? 0 : (atEnd ? std::max<qint64>(0, impl_->total - keys_.size()) : start);
    // Any position is accepted and brought into range, so a lost row given as -1 becomes the first
    // one; an empty window has the position -1.
    pos_ = keys_.isEmpty() ? -1 : std::clamp(pos, 0, int(keys_.size()) - 1);
    impl_->keyPosValid = false;
    impl_->keyPos.clear();
    impl_->lastFetchPos = -2;
}

// Reads the window anew and puts the cursor on keepKey if that row is still in the set, else near
// fallbackPos. recount is false when the caller knows the number of rows has not changed. Sends no
// signal, so callers emit the scroll afterwards.
void Table::reloadKeys(std::optional<qint64> keepKey, int fallbackPos, bool recount) {
    impl_->peek.clear();
    ++keysVersion_;
    if (master_) {
        // A detail set is small: read it whole, its rows with the keys.
        QVector<qint64> keys = readKeys({}, {}, false, 0, std::numeric_limits<int>::max(), true);
        int pos = keepKey ? int(keys.indexOf(*keepKey)) : -1;
        setWindow(std::move(keys), 0, true, true, pos < 0 ? fallbackPos : pos);
    } else {
        // A key of -1 is what currentKey() gives for no row. rowPasses also puts the row in the
        // cache, so the seeks around it do not read it again.
        const bool keep = keepKey && *keepKey >= 0 && rowPasses(*keepKey);
        // A position under 128 lies well inside the first 256 keys, so one plain read from the
        // start serves it without an offset.
        if (!keep && fallbackPos < kFirstKeys / 2) {
            // The first keys, and the count only when there are more of them.
            QVector<qint64> first = readKeys({}, {}, false, 0, kFirstKeys, false);
            // Fewer keys than asked for proves the end was reached, and no count is needed. A
            // table of exactly 256 rows is counted, and its end is noticed when the window next
            // tries to grow.
            const bool all = first.size() < kFirstKeys;
            if (all) impl_->total = int(first.size());
            else if (recount) impl_->total = countRows({}, {});
            setWindow(std::move(first), 0, true, all, fallbackPos);
        } else {
            if (recount) impl_->total = countRows({}, {});
            if (keep) windowAround(*keepKey);
            else windowAt(fallbackPos);
        }
    }
    // bof_ is true only on the first row of the whole order, not on the first key of a window that
    // starts further in.
    bof_ = keys_.isEmpty() || (pos_ == 0 && impl_->atStart);
    eof_ = keys_.isEmpty();
}

// The key has to be in the set; reloadKeys has checked that.
void Table::windowAround(qint64 key) const {
    const QVector<qint64> before = seek(key, false, kAround);
    const QVector<qint64> after = seek(key, true, kAround);
    QVector<qint64> keys;
    keys.reserve(before.size() + 1 + after.size());
    // seek gives the keys before the row nearest first, so they are put in reverse to stand in the
    // order.
    for (auto it = before.crbegin(); it != before.crend(); ++it) keys << *it;
    keys << key;
    keys << after;
    // Fewer keys than asked for on a side means that end of the order. With 10 rows before and 32
    // after, the window has 43 keys, the row is at position 10 and the start is known to be 0.
    setWindow(std::move(keys), -1, before.size() < kAround, after.size() < kAround, int(before.size()));
}

// Used when only a position is known. It trusts impl_->total, so the count has to be up to date
// before the call.
void Table::windowAt(qint64 position) const {
    const qint64 n = impl_->total;
    if (n <= 0) {
        setWindow({}, 0, true, true, -1);
        return;
    }
    position = std::clamp<qint64>(position, 0, n - 1);
    // Half a block goes before the position, held so that a full block still fits. Of 1000 rows,
    // position 500 reads 468 to 531 and stands at 32; position 990 reads 936 to 999 and stands at
    // 54.
    const qint64 from = std::clamp<qint64>(position - kFetchBlock / 2, 0, std::max<qint64>(0, n - kFetchBlock));
    QVector<qint64> keys = keysAt(from, kFetchBlock);
    // A short read means rows have gone since the count, so the window is taken to reach the end.
    const bool atEnd = from + keys.size() >= n || keys.size() < kFetchBlock;
    setWindow(std::move(keys), from, from == 0, atEnd, int(position - from));
}

QVector<qint64> Table::keysAt(qint64 from, int want) const {
    const qint64 n = impl_->total;
    // From whichever end is nearer: the engine steps over the rows before the offset.
    if (from + want / 2 <= n / 2) return readKeys({}, {}, false, from, want, want <= 2 * kFetchBlock);
    // Counted from the far end. Of 1000 rows, 64 from position 900 means skipping the last 36 and
    // reading 64 backwards, 963 down to 900. From position 960 nothing is skipped and only the 40
    // rows that exist are asked for.
    const qint64 offset = std::max<qint64>(0, n - from - want);
    QVector<qint64> keys = readKeys({}, {}, true, offset, int(n - from - offset), want <= 2 * kFetchBlock);
    std::reverse(keys.begin(), keys.end());
    return keys;
}

// The one place that reads runs of keys. tail is a further condition, and its values follow those
// of the filter and link, as its text does. With withRows the fields are read in the same pass and
// go to the cache, which saves a second query for rows about to be shown.
QVector<qint64> Table::readKeys(const QString& tail, const QVariantList& tailBinds, bool reversed,
                                qint64 offset, int want, bool withRows) const {
    QVector<qint64> keys;
    if (want <= 0) return keys;
    QVariantList binds;
    QString where = whereClause(binds);
    if (!tail.isEmpty()) {
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + tail;
        binds << tailBinds;
    }
    // A read of everything leaves out LIMIT and OFFSET altogether.
    const bool whole = want == std::numeric_limits<int>::max() && offset == 0;
    const QString sql = QStringLiteral("SELECT ") + impl_->key +
                        (withRows ? QStringLiteral(", ") + selectList() : QString()) +
                        QStringLiteral(" FROM ") + quoteIdent(storedName_) + where +
                        (reversed ? reversedOrderClause() : orderClause()) +
                        (whole ? QString() : QStringLiteral(" LIMIT ? OFFSET ?"));
    // Bound and not written into the text, so reads of different sizes share one prepared
    // statement.
    if (!whole) binds << qint64(want) << offset;
    auto statement = impl_->statement(*db_, sql, readFailure(tableName_));
    Statement& q = *statement;
    ResetAfter done{q};
    q.bind(binds);
    // Taken once before the loop: a further rowCache call inside it could empty the rows being
    // collected.
    QHash<qint64, QVariantList>* rows = withRows ? &impl_->rowCache(*db_, kCacheLimit) : nullptr;
    while (q.step()) {
        const qint64 key = q.int64(0);
        keys.push_back(key);
        if (rows) {
            QVariantList row;
            row.reserve(fields_.size());
            for (int i = 0; i < fields_.size(); ++i) row << q.value(i + 1);
            rows->insert(key, row);
        }
    }
    return keys;
}

int Table::countRows(const QString& extra, const QVariantList& extraBinds) const {
    QVariantList binds;
    QString where = whereClause(binds);
    if (!extra.isEmpty()) {
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + extra;
        binds << extraBinds;
    }
    auto count = impl_->statement(*db_, QStringLiteral("SELECT count(*) FROM ") + quoteIdent(storedName_) + where,
                                  readFailure(tableName_));
    ResetAfter done{*count};
    count->bind(binds);
    return count->step() ? int(count->int64(0)) : 0;
}

// Describes the rows beyond a row as separate conditions, nearest first, each one run of the
// order. For the order name, key and the row (Ann, 7), forward gives name = Ann and key > 7, then
// name > Ann. Backward gives name = Ann and key < 7, then name < Ann, then the null names. Read
// one after another they give the rows in walking order, without an offset.
QVector<SqlFragment> Table::stretches(qint64 key, bool forward) const {
    // Fills impl_->order, which is read directly below.
    orderClause();
    Engine& engine = db_->engine();
    // A copy, since the reference storedRow returns does not outlast the next emptying of the
    // cache.
    const QVariantList row = storedRow(key);
    const QVector<OrderCol>& order = impl_->order;
    // "Equal to the row's value" for each order column, under the column's order.
    QVector<SqlFragment> equal(order.size());
    QVector<QString> compared(order.size()), param(order.size());
    for (int i = 0; i < order.size(); ++i) {
        const OrderCol& c = order[i];
        const QVariant v = row.value(c.field);
        compared[i] = engine.collated(c.col, c.collate);
        param[i] = c.collate.isEmpty() ? QStringLiteral("?") : engine.noCaseParam();
        // An equals sign does not match null, so a null value needs its own form and binds
        // nothing.
        if (v.isNull()) {
            equal[i].sql = c.col + QStringLiteral(" IS NULL");
        } else {
            equal[i].sql = compared[i] + QStringLiteral(" = ") + param[i];
            equal[i].binds << v;
        }
    }
    // Joins the equalities of the first n columns with one more condition, values in the same
    // order. For the order a, b, c, a call with 1 gives the rows with the same a, then the given
    // test on b.
    auto withPrefix = [&](int n, const QString& sql, const QVariantList& binds) {
        SqlFragment f;
        QStringList parts;
        for (int j = 0; j < n; ++j) {
            parts << equal[j].sql;
            f.binds << equal[j].binds;
        }
        parts << sql;
        f.sql = parts.join(QStringLiteral(" AND "));
        f.binds << binds;
        return f;
    };
    QVector<SqlFragment> out;
    // The rows equal in every column come first: the key decides among them (unless the key
    // is the order's last column itself).
    if (order.isEmpty() || order.back().col != impl_->key)
        out << withPrefix(int(order.size()), impl_->key + (forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?")),
                          {key});
    // Then, column by column from the last, the rows that share the columns before it and lie
    // beyond the row's value in it. Nulls sort before every value, in both directions.
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        const OrderCol& c = order[i];
        const QVariant v = row.value(c.field);
        // Walking forward along a descending column leads to smaller values, as walking backward
        // along an ascending one does.
        const bool towardGreater = forward != c.desc;
        if (towardGreater) {
            // From a null, every row with a value lies further on, and a greater-than comparison
            // with null would find none of them.
            if (v.isNull()) out << withPrefix(i, c.col + QStringLiteral(" IS NOT NULL"), {});
            else out << withPrefix(i, compared[i] + QStringLiteral(" > ") + param[i], {v});
        } else if (!v.isNull()) {
            // Smaller values come first on the way down and the nulls last, so they are two
            // stretches in that order. From a null there is nothing further down, and the column
            // adds no stretch.
            out << withPrefix(i, compared[i] + QStringLiteral(" < ") + param[i], {v});
            if (c.nullable) out << withPrefix(i, c.col + QStringLiteral(" IS NULL"), {});
        }
    }
    return out;
}

// Returns up to want keys beyond the row from, itself not included, nearest first in both
// directions. Fewer than want means the end of the order was reached, and callers rely on that to
// set atStart and atEnd.
QVector<qint64> Table::seek(qint64 from, bool forward, int want) const {
    QVector<qint64> out;
    for (const SqlFragment& f : stretches(from, forward)) {
        if (out.size() >= want) break;
        // Each stretch is asked only for what is still missing: if the first gives 5 of 32, the
        // next is asked for 27.
        out << readKeys(f.sql, f.binds, !forward, 0, want - int(out.size()), want <= 2 * kFetchBlock);
    }
    return out;
}

// Counted from the rows after the row: their index ranges are open at the far end, so the
// engine counts index entries without comparing each one with a bound (a name order compares
// through its collation, which would cost far more than the count).
int Table::countBefore(qint64 key) const {
    int after = 0;
    for (const SqlFragment& f : stretches(key, true)) after += countRows(f.sql, f.binds);
    // The row itself is the one taken off: of 1000 rows with 400 after it, 599 come before. Held
    // at zero in case the total is older than the rows just counted.
    return std::max(0, impl_->total - 1 - after);
}

// The reference points into the cache. fetchRows leaves an entry even for a row that is gone, so
// the look-up below finds one.
const QVariantList& Table::storedRow(qint64 key) const {
    const QHash<qint64, QVariantList>& rows = impl_->rowCache(*db_, kCacheLimit);
    if (!rows.contains(key)) fetchRows({key}, 0, 1);
    return impl_->rows[key];
}

// Grows the window at one end and returns the number of keys added, 0 when that end is already the
// order's own. The current row stays the same, though its position changes when keys come in
// front. keysVersion_ is left alone, as no row changed its place in the order.
int Table::extendWindow(bool forward, int want) const {
    if (keys_.isEmpty() || (forward ? impl_->atEnd : impl_->atStart)) return 0;
    const QVector<qint64> got = seek(forward ? keys_.last() : keys_.first(), forward, want);
    if (forward) {
        keys_ << got;
        // A short answer shows the last row was reached, and the start then follows from the
        // total: 500 rows with 100 keys in the window start at 400.
        if (got.size() < want) {
            impl_->atEnd = true;
            if (impl_->start < 0) impl_->start = std::max<qint64>(0, impl_->total - keys_.size());
        }
    } else {
        QVector<qint64> keys;
        keys.reserve(got.size() + keys_.size());
        for (auto it = got.crbegin(); it != got.crend(); ++it) keys << *it;
        keys << keys_;
        keys_ = std::move(keys);
        // The keys added in front push the current row along by as many places.
        pos_ += int(got.size());
        if (impl_->start >= 0) impl_->start = std::max<qint64>(0, impl_->start - got.size());
        if (got.size() < want) {
            impl_->atStart = true;
            impl_->start = 0;
        }
        // Positions have shifted, so the last one served cannot tell a walk from a jump any more.
        impl_->lastFetchPos = -2;
    }
    if (impl_->atStart && impl_->atEnd) impl_->total = int(keys_.size());
    impl_->keyPosValid = false;
    return int(got.size());
}

// The start is counted only when someone needs a row number, for instance after a locate has
// landed far away, and then kept.
qint64 Table::windowStart() const {
    if (impl_->start < 0) impl_->start = keys_.isEmpty() ? 0 : countBefore(keys_.first());
    return impl_->start;
}

int Table::indexInWindow(qint64 key) const {
    // A short window is searched directly; building the table of positions pays only for a longer
    // one. Both ways give -1 for a key that is not there.
    if (keys_.size() <= kFetchBlock) return int(keys_.indexOf(key));
    if (!impl_->keyPosValid) {
        impl_->keyPos.clear();
        impl_->keyPos.reserve(keys_.size());
        for (int i = 0; i < keys_.size(); ++i) impl_->keyPos.insert(keys_[i], i);
        impl_->keyPosValid = true;
    }
    return impl_->keyPos.value(key, -1);
}

// Gives every key of the set. A partial window is widened to the whole of it, so on a large table
// the first call reads all keys and later ones cost nothing until the window is replaced.
const QVector<qint64>& Table::keys() const {
    if (!isOpen() || (impl_->atStart && impl_->atEnd)) return keys_;
    const quint64 version = keysVersion_;
    const int expected = impl_->total;
    // Remembered before the window is replaced, so the cursor can be put on the same row in the
    // full list.
    const qint64 current = currentKey();
    QVector<qint64> all = readKeys({}, {}, false, 0, std::numeric_limits<int>::max(), false);
    const int pos = int(all.indexOf(current));
    setWindow(std::move(all), 0, true, true, pos);
    // The same rows as counted: the grids showing them need no reset.
    if (keys_.size() != expected) const_cast<Table*>(this)->keysVersion_ = version + 1;
    return keys_;
}

// The keys from one row to the other in the active order, both included, whichever is given first.
// The same key twice gives a list of one; two rows outside the set give an empty list.
QVector<qint64> Table::keysBetween(qint64 a, qint64 b) const {
    ensureOpen();
    const bool showsA = rowPasses(a), showsB = rowPasses(b);
    if (!showsA && !showsB) return {};
    if (!showsA || (showsB && rowBefore(b, a))) std::swap(a, b);
    QVector<qint64> out{a};
    // Blocks too large for the row cache: only the keys are read.
    constexpr int kBlock = 4 * kFetchBlock;
    // Seeks on from the last key read, 256 at a time, so a range is reached without counting
    // positions or reading what lies before it.
    for (qint64 last = a; last != b;) {
        const QVector<qint64> got = seek(last, true, kBlock);
        for (qint64 k : got) {
            out << k;
            if (k == b) return out;
        }
        // A short block is the end of the order; without this test the loop would go on asking
        // when b is no longer met.
        if (got.size() < kBlock) break;
        last = got.back();
    }
    return out;
}

// Tells whether the row exists and satisfies the filter and the master link. It reads the fields
// as well and caches them, since callers usually go on to that row.
bool Table::rowPasses(qint64 key) const {
    // The key is bound first because its question mark stands before those of the conditions. The
    // conditions are joined on after arg() has run, so a percent sign in them is not taken for a
    // marker.
    QVariantList binds{key};
    const QString c = conditions(binds);
    auto s = impl_->statement(*db_,
                              QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?")
                                      .arg(impl_->key, selectList(), quoteIdent(storedName_)) +
                                  (c.isEmpty() ? QString() : QStringLiteral(" AND ") + c),
                              readFailure(tableName_));
    ResetAfter done{*s};
    s->bind(binds);
    if (!s->step()) return false;
    QVariantList row;
    row.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) row << s->value(i + 1);
    impl_->rowCache(*db_, kCacheLimit).insert(key, row);
    return true;
}

// Lets the engine compare the two rows, so the answer follows its own collation and null order.
// False also when the keys are equal or one of the rows is gone.
bool Table::rowBefore(qint64 a, qint64 b) const {
    if (!impl_->beforeStmt) {
        orderClause();
        // Lexicographic "less" over the order's columns, the row key last, NULLs first as in
        // ORDER BY; built from the inside out.
        Engine& engine = db_->engine();
        const QString ka = QStringLiteral("a.") + impl_->key, kb = QStringLiteral("b.") + impl_->key;
        // With equal columns the row key decides, so this is the innermost test. For the order
        // name the result reads: name less, or names the same and a.key < b.key. Each further
        // column wraps the expression once more.
        QString expr = ka + QStringLiteral(" < ") + kb;
        for (int i = int(impl_->order.size()) - 1; i >= 0; --i) {
            const OrderCol& c = impl_->order[i];
            const QString x = QStringLiteral("a.") + c.col, y = QStringLiteral("b.") + c.col;
            const QString cx = engine.collated(x, c.collate), cy = engine.collated(y, c.collate);
            const QString less =
                c.desc ? QStringLiteral("(%1 IS NOT NULL AND %2 IS NULL) OR %3 > %4").arg(x, y, cx, cy)
                       : QStringLiteral("(%1 IS NULL AND %2 IS NOT NULL) OR %3 < %4").arg(x, y, cx, cy);
            expr = QStringLiteral("(%1) OR (%2 AND (%3))").arg(less, engine.same(cx, cy), expr);
        }
        const QString t = quoteIdent(storedName_);
        impl_->beforeStmt = engine.prepare(
            QStringLiteral("SELECT 1 FROM %1 AS a, %1 AS b WHERE %2 = ? AND %3 = ? AND (%4)").arg(t, ka, kb, expr),
            readFailure(tableName_));
    }
    Statement& q = *impl_->beforeStmt;
    q.bind({a, b});
    const bool before = q.step();
    q.reset();
    return before;
}

// Puts a row just written where it now belongs and makes it current. oldPos is its place in the
// window before the write, or -1 if it was not there; inserted tells whether the set may have
// grown by it.
void Table::placeKey(qint64 key, int oldPos, bool inserted) {
    const bool conditional = (filtered_ && !filterText_.trimmed().isEmpty()) || master_ != nullptr;
    // Without a filter or link, every row is in the set, and the query is saved.
    const bool passes = !conditional || rowPasses(key);
    impl_->lastFetchPos = -2;
    // Most edits leave the row where it was: then the window stays as it is.
    if (oldPos >= 0 && passes &&
        (oldPos > 0 ? rowBefore(keys_[oldPos - 1], key) : impl_->atStart) &&
        (oldPos < keys_.size() - 1 ? rowBefore(key, keys_[oldPos + 1]) : impl_->atEnd)) {
        pos_ = oldPos;
        bof_ = pos_ == 0 && impl_->atStart;
        eof_ = false;
        return;
    }
    // From here on keys change places, so the version moves on and the grid's run, read under the
    // old places, is dropped.
    ++keysVersion_;
    impl_->peek.clear();
    impl_->keyPosValid = false;
    // A window of only this row says nothing of where it went.
    const bool wasAll = impl_->atStart && impl_->atEnd;
    if (oldPos >= 0) {
        keys_.remove(oldPos);
        // Taken off the count only when the row leaves the set; a row that merely moves is put
        // back further down.
        if (!passes) --impl_->total;
    } else if (inserted && passes) {
        ++impl_->total;
    }
    if (!passes) {
        // The row left the set: the row after it takes its place.
        if (oldPos >= 0) pos_ = oldPos;
        // When the last row left, the one before it becomes current. A new row outside the filter
        // has no old place, and the cursor stays where it stood.
        pos_ = keys_.isEmpty() ? -1 : std::clamp(pos_, 0, int(keys_.size()) - 1);
        bof_ = keys_.isEmpty() || (pos_ == 0 && impl_->atStart);
        eof_ = keys_.isEmpty();
        return;
    }
    const int n = int(keys_.size());
    int at = -1;
    if (n == 0) {
        if (wasAll) at = 0;
    } else if ((impl_->atEnd || rowBefore(key, keys_[n - 1])) && (impl_->atStart || rowBefore(keys_[0], key))) {
        // Inside the window: its place there, tried first where it was (an edit) or at the end
        // (an append), else found by halves.
        const int hint = oldPos >= 0 ? std::min(oldPos, n) : n;
        // Two comparisons settle the common case; at either end of the window only one is needed.
        if ((hint == 0 || rowBefore(keys_[hint - 1], key)) && (hint == n || rowBefore(key, keys_[hint]))) {
            at = hint;
        } else {
            // Finds the first key that does not come before the row. Each comparison is a query,
            // so halving matters: about 10 of them for 1000 keys.
            int lo = 0, hi = n;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (rowBefore(keys_[mid], key)) lo = mid + 1;
                else hi = mid;
            }
            at = lo;
        }
    }
    if (at >= 0) {
        keys_.insert(at, key);
        pos_ = at;
        if (impl_->atStart && impl_->atEnd) impl_->total = int(keys_.size());
    } else {
        // Elsewhere in the order: the window is the row alone, its place counted when asked.
        setWindow({key}, -1, false, false, 0);
    }
    bof_ = pos_ == 0 && impl_->atStart;
    eof_ = false;
}

// Reads the rows of keys[from] up to, not including, keys[to] in one query, leaving out those
// already cached. The engine may return them in any order, as each is stored under its own key.
void Table::fetchRows(const QVector<qint64>& keys, int from, int to) const {
    QHash<qint64, QVariantList>& rows = impl_->rowCache(*db_, kCacheLimit);
    QStringList marks;
    QVariantList binds;
    for (int i = from; i < to; ++i) {
        if (rows.contains(keys[i])) continue;
        marks << QStringLiteral("?");
        binds << keys[i];
    }
    if (marks.isEmpty()) return;
    auto s = impl_->statement(*db_,
                              QStringLiteral("SELECT ") + impl_->key + QStringLiteral(", ") + selectList() +
                                  QStringLiteral(" FROM ") + quoteIdent(storedName_) + QStringLiteral(" WHERE ") +
                                  impl_->key + QStringLiteral(" IN (") +
                                  marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                              readFailure(tableName_));
    Statement& q = *s;
    ResetAfter done{q};
    q.bind(binds);
    while (q.step()) {
        QVariantList row;
        row.reserve(fields_.size());
        for (int i = 0; i < fields_.size(); ++i) row << q.value(i + 1);
        rows.insert(q.int64(0), row);
    }
    // A row deleted by another program since the keys were read reads as empty.
    for (const QVariant& b : binds)
        if (!rows.contains(b.toLongLong())) rows.insert(b.toLongLong(), QVariantList(fields_.size()));
}

// The row as stored values: the edit buffer while editing or inserting, an empty list when there
// is no current row. The reference lasts only until the cache or the buffer changes.
const QVariantList& Table::currentRow() const {
    static const QVariantList empty;
    if (state_ == TableState::Edit || state_ == TableState::Insert) return buffer_;
    if (pos_ < 0 || pos_ >= keys_.size()) return empty;
    const qint64 key = keys_[pos_];
    if (!impl_->rowCache(*db_, kCacheLimit).contains(key)) {
        // A walk reads ahead in blocks; a jump (a locate, the master moving) reads its row only.
        const bool walking = std::abs(pos_ - impl_->lastFetchPos) == 1;
        // Stepping through a table thus costs one query for many rows, while a single look-up does
        // not read 63 rows that nobody asked for.
        const auto [from, to] = blockAround(pos_, int(keys_.size()), walking ? kFetchBlock : 1);
        fetchRows(keys_, from, to);
    }
    impl_->lastFetchPos = pos_;
    // Looked up past rowCache: the fetch may have filled the cache over its limit, and that call
    // would empty it again just before the read.
    auto it = impl_->rows.constFind(key);
    return it == impl_->rows.constEnd() ? empty : *it;
}

// Turns a stored value into the field's type. Null in any form becomes an invalid QVariant, any
// number but zero is true for a Bool, and dates and times are parsed from ISO text, giving a null
// date or time when the text does not parse.
QVariant Table::fromStorage(int field, const QVariant& stored) const {
    if (!stored.isValid() || stored.isNull()) return QVariant();
    switch (fields_[field].type) {
        case FieldType::Integer:
        case FieldType::AutoInc: return stored.toLongLong();
        case FieldType::Float: return stored.toDouble();
        case FieldType::Bool: return stored.toLongLong() != 0;
        case FieldType::Date: return QDate::fromString(stored.toString(), Qt::ISODate);
        case FieldType::Time: return QTime::fromString(stored.toString(), Qt::ISODateWithMs);
        case FieldType::DateTime: return QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
        case FieldType::Blob: return stored.toByteArray();
        case FieldType::String:
        case FieldType::Memo: return stored.toString();
    }
    return stored;
}

// Callers set bof_ and eof_ beforehand, because listeners run inside the signal and may read them.
void Table::setPos(int pos) {
    pos_ = pos;
    emitScroll();
}

void Table::emitScroll() { emit afterScroll(); }

void Table::enableControls() {
    // Held at zero, so one call too many does not upset the next pair.
    if (controlsDisabled_ > 0) --controlsDisabled_;
}

void Table::first() {
    ensureOpen();
    ensureBrowse("first");
    // Without the first row in the window, a window at the start is read; merely moving to index 0
    // would land in the middle of the order.
    if (!impl_->atStart) windowAt(0);
    pos_ = keys_.isEmpty() ? -1 : 0;
    impl_->lastFetchPos = -2;
    // Set even though there is a current row: after first() both the first row and the beginning
    // are true.
    bof_ = true;
    eof_ = keys_.isEmpty();
    emitScroll();
}

void Table::last() {
    ensureOpen();
    ensureBrowse("last");
    // windowAt reads this block from the end backwards, so the jump to the last row does not step
    // over the whole table.
    if (!impl_->atEnd) windowAt(impl_->total - 1);
    pos_ = keys_.isEmpty() ? -1 : int(keys_.size()) - 1;
    impl_->lastFetchPos = -2;
    eof_ = true;
    bof_ = keys_.isEmpty();
    emitScroll();
}

void Table::next() { moveBy(1); }
void Table::prior() { moveBy(-1); }

// Moves by up to distance rows and returns how many it really moved, with its sign. At the ends it
// stops on the first or last row.
int Table::moveBy(int distance) {
    ensureOpen();
    ensureBrowse("move");
    if (keys_.isEmpty()) {
        bof_ = eof_ = true;
        return 0;
    }
    // Past the window: it grows by the keys between, read from its end by a seek.
    if (distance > 0 && pos_ + qint64(distance) >= keys_.size())
        extendWindow(true, std::max(int(pos_ + qint64(distance) - keys_.size() + 1), kFetchBlock));
    else if (distance < 0 && pos_ + qint64(distance) < 0)
        extendWindow(false, std::max(int(-(pos_ + qint64(distance))), kFetchBlock));
    // Worked out after the window has grown, because growing in front changes pos_. The sum is
    // made in 64 bits, so a very large distance cannot overflow. At 250 of 256 keys, a move by 10
    // needs 5 more keys, reads 64 and lands on 260.
    const int target = int(std::clamp<qint64>(pos_ + qint64(distance), 0, keys_.size() - 1));
    const int moved = target - pos_;
    // An end is reported only when the move was cut short. From position 3, a move by -3 lands on
    // the first row with bof_ false; a move by -5 moves 3 and sets it.
    bof_ = distance < 0 && moved != distance;
    eof_ = distance > 0 && moved != distance;
    if (moved != 0) {
        pos_ = target;
        emitScroll();
    }
    return moved;
}

// Counted from 1 in the whole order, 0 when there is no row: a window starting at 400 with
// position 5 gives 406. The first call after a far locate may have to count.
int Table::recNo() const { return pos_ < 0 ? 0 : int(windowStart()) + pos_ + 1; }

void Table::setRecNo(int recNo) {
    ensureOpen();
    ensureBrowse("recno");
    if (keys_.isEmpty()) return;
    // Out-of-range numbers go to the nearest end: 0 gives the first row, and a number past the
    // count gives the last.
    const qint64 target = std::clamp<qint64>(recNo - 1, 0, std::max(0, impl_->total - 1));
    const qint64 start = windowStart();
    if (target >= start && target < start + keys_.size()) {
        pos_ = int(target - start);
    } else if (!impl_->peek.isEmpty() && target >= impl_->peekStart &&
               target < impl_->peekStart + impl_->peek.size()) {
        // A row the grid shows: its keys become the window.
        const qint64 peekStart = impl_->peekStart;
        // Worked out before the run is moved into the window, since its size is needed.
        const bool atEnd = peekStart + impl_->peek.size() >= impl_->total;
        setWindow(std::move(impl_->peek), peekStart, peekStart == 0, atEnd, int(target - peekStart));
        impl_->peek.clear();
    } else {
        windowAt(target);
    }
    bof_ = eof_ = false;
    emitScroll();
}

// The size of the filtered and linked set, not of the window. A row being inserted is not in it
// until it is posted.
int Table::recordCount() const { return isOpen() ? impl_->total : 0; }

void Table::refresh() {
    ensureOpen();
    ensureBrowse("refresh");
    // Emptied whatever the generation says, so that values written by another program are read
    // again.
    impl_->rows.clear();
    reloadKeys(currentKey(), knownPosition(impl_->start, pos_));
    emitScroll();
}

bool Table::locate(const QString& field, const QVariant& value, LocateOptions options) {
    return locate(QStringList{field}, QVariantList{value}, options);
}

namespace {

// The first string after every string that begins with prefix, in code point order; empty when
// there is none (the prefix ends in the last code point).
QString prefixEnd(const QString& prefix) {
    // Raises the last character by one: abc gives abd, and every text that begins with abc lies
    // below that.
    QString end = prefix;
    while (!end.isEmpty()) {
        const QChar last = end.back();
        // A character whose successor would be half of a surrogate pair, or that has no successor,
        // cannot be raised. It is dropped and the one before it is tried: ab followed by U+FFFF
        // gives ac.
        if (last.unicode() != 0xFFFF && !last.isSurrogate() && last.unicode() != 0xD7FF) {
            end.back() = QChar(char16_t(last.unicode() + 1));
            return end;
        }
        end.chop(1);
    }
    return end;
}

}  // namespace

// Goes to the first row, in the active order and within the filter and link, that matches all the
// fields. On false the cursor has not moved, though a pending edit has been posted.
bool Table::locate(const QStringList& fields, const QVariantList& values, LocateOptions options) {
    ensureOpen();
    ensureBrowse("locate");
    if (fields.size() != values.size() || keys_.isEmpty()) return false;
    QVariantList binds;
    QString where = whereClause(binds);
    QStringList conds;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields_[fieldIndex(fields[i])];
        const QString col = quoteIdent(f.name);
        // A search for null means rows without a value, which an equals sign would not find.
        if (values[i].isNull() || !values[i].isValid()) {
            conds << col + QStringLiteral(" IS NULL");
            continue;
        }
        if (isText(f.type)) {
            // Both kinds of search are ranges of the folding order, which the name indexes
            // keep: an index seek. Letter case, when it counts, narrows that range further.
            const QString v = values[i].toString();
            Engine& engine = db_->engine();
            const QString folded = engine.collated(col, QLatin1String(kNoCaseCollation));
            const QString param = engine.noCaseParam();
            if (options.partialKey) {
                conds << folded + QStringLiteral(" >= ") + param << folded + QStringLiteral(" < ") + param;
                // The range from the prefix up to the prefix followed by U+FFFF takes in the texts
                // that begin with it: for Ann that is Ann, ann and Anna.
                binds << v << v + QChar(0xFFFF);
                // A second range on the plain column drops those that differ in letter case.
                // prefixEnd may be empty, and then only the lower bound applies.
                if (!options.caseInsensitive) {
                    conds << col + QStringLiteral(" >= ?");
                    binds << v;
                    const QString end = prefixEnd(v);
                    if (!end.isEmpty()) {
                        conds << col + QStringLiteral(" < ?");
                        binds << end;
                    }
                }
            } else {
                // The folded comparison can use the name index and the exact one below decides: a
                // search for Ann reaches ann through the first and rejects it by the second.
                conds << folded + QStringLiteral(" = ") + param;
                binds << v;
                if (!options.caseInsensitive) {
                    conds << col + QStringLiteral(" = ?");
                    binds << v;
                }
            }
        } else {
            QVariant stored;
            try {
                stored = toStorage(f.type, values[i]);
            } catch (const Error&) {
                return false;  // a value of the wrong kind matches nothing
            }
            conds << col + QStringLiteral(" = ?");
            binds << stored;
        }
    }
    where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
             conds.join(QStringLiteral(" AND "));
    // The row comes with its key: the cursor lands on it without a second look-up.
    auto s = impl_->statement(*db_,
                              QStringLiteral("SELECT ") + impl_->key + QStringLiteral(", ") + selectList() +
                                  QStringLiteral(" FROM ") + quoteIdent(storedName_) + where + orderClause() +
                                  QStringLiteral(" LIMIT 1"),
                              QStringLiteral("Ошибка поиска в таблице %1: ").arg(tableName_));
    qint64 found = -1;
    QVariantList row;
    {
        // The block ends the use of the statement before setPos sends its signal: a listener may
        // start the same search, which would get the same cached statement.
        ResetAfter done{*s};
        s->bind(binds);
        if (!s->step()) return false;
        found = s->int64(0);
        row.reserve(fields_.size());
        for (int i = 0; i < fields_.size(); ++i) row << s->value(i + 1);
    }
    impl_->rowCache(*db_, kCacheLimit).insert(found, row);
    // The row passes: land on it, in the window or as a window of its own.
    int pos = indexInWindow(found);
    if (pos < 0) {
        setWindow({found}, -1, false, false, 0);
        pos = 0;
    }
    bof_ = eof_ = false;
    setPos(pos);
    return true;
}

// Like locate, but by row key. False when the row is not in the set, with the cursor left where it
// was.
bool Table::locateKey(qint64 key) {
    ensureOpen();
    ensureBrowse("locate");
    int pos = indexInWindow(key);
    if (pos < 0) {
        // Not in the window: the order's own index finds it; a whole window that lacks it
        // means it is not in the set.
        if ((impl_->atStart && impl_->atEnd) || !rowPasses(key)) return false;
        setWindow({key}, -1, false, false, 0);
        pos = 0;
    }
    bof_ = eof_ = false;
    setPos(pos);
    return true;
}

// Gives -1 for no row and for a row being inserted, which has no key yet. reloadKeys understands
// -1 as nothing to keep.
qint64 Table::currentKey() const {
    if (state_ == TableState::Insert) return -1;
    if (pos_ < 0 || pos_ >= keys_.size()) return -1;
    return keys_[pos_];
}

void Table::edit() {
    ensureOpen();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return;
    if (keys_.isEmpty()) throw Error(QStringLiteral("Таблица %1 пуста: нечего изменять.").arg(tableName_));
    buffer_ = currentRow();
    if (buffer_.size() != fields_.size()) buffer_ = QVariantList(fields_.size());
    // Post writes only the fields marked here, so another program's change to the other columns of
    // the same row is not overwritten.
    modified_ = QVector<bool>(fields_.size(), false);
    editKey_ = keys_[pos_];
    state_ = TableState::Edit;
    emit stateChanged();
}

// Only prepares an empty buffer. pos_ stays on the row that was current, which is how cancel()
// gets back to it.
void Table::append() {
    ensureOpen();
    ensureBrowse("append");
    buffer_ = QVariantList(fields_.size());
    modified_ = QVector<bool>(fields_.size(), false);
    editKey_ = -1;
    state_ = TableState::Insert;
    // A detail row belongs to the master's current row, as with the old linked tables.
    if (master_ && master_->isOpen() && !master_->isEmpty()) {
        for (int i = 0; i < masterFields_.size(); ++i) {
            const int di = fieldIndex(detailFields_[i]);
            // Marked as modified, so the link is written even if the caller sets nothing else;
            // without it the new row would not belong to the detail set.
            buffer_[di] = toStorage(fields_[di].type, master_->value(masterFields_[i]));
            modified_[di] = true;
        }
    }
    emit stateChanged();
}

// A new row takes its place by the active order when it is posted, so inserting and appending come
// to the same.
void Table::insert() { append(); }

// Writes the marked fields, then brings the window in line with the table. If the write throws,
// state and buffer are untouched and the edit can be corrected or cancelled.
void Table::post() {
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    QStringList cols, marks;
    QVariantList binds;
    bool keyGiven = false;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!modified_.value(i)) continue;
        const QString col = quoteIdent(fields_[i].name);
        // A null key of a new row asks the engine for the next number.
        if (col == impl_->key && buffer_[i].isNull() && state_ == TableState::Insert) continue;
        keyGiven = keyGiven || col == impl_->key;
        cols << col;
        binds << buffer_[i];
    }
    // An edit of fields that neither order nor select the rows cannot move its row.
    orderClause();
    // With a filter or link, any field might decide whether the row still belongs, so such an edit
    // is always checked by placeKey.
    bool mayMove = filtered_ || master_ != nullptr;
    for (const OrderCol& c : impl_->order) mayMove = mayMove || cols.contains(c.col);
    QString sql;
    if (state_ == TableState::Insert) {
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(storedName_));
        } else {
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdent(storedName_), cols.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        }
        // An engine that can return the new key from the insert adds its clause here. The embedded
        // one adds nothing, and its key is asked for after the write.
        sql += db_->engine().returningKey(impl_->key);
    } else {
        // Setting no field writes nothing and sends neither afterPost nor a scroll, only the
        // change of state.
        if (cols.isEmpty()) {  // nothing changed
            state_ = TableState::Browse;
            buffer_.clear();
            emit stateChanged();
            return;
        }
        QStringList sets;
        for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(quoteIdent(storedName_), sets.join(QStringLiteral(", ")), impl_->key);
        binds << editKey_;
    }
    const bool inserted = state_ == TableState::Insert;
    // Before the write, while the row still sits at its old place: when its position is known
    // or it may leave the set, have its neighbours in the window, so that a row that stays
    // keeps its position and one that leaves hands its place to the next.
    if (!inserted && mayMove && pos_ >= 0 && (impl_->start >= 0 || filtered_ || master_)) {
        // Each call does nothing when the window already reaches that end of the order. If a key
        // is added in front, pos_ moves along with it.
        if (pos_ == keys_.size() - 1) extendWindow(true, 1);
        if (pos_ == 0) extendWindow(false, 1);
    }
    qint64 key = editKey_;
    {
        auto s = impl_->statement(*db_, sql,
                                  QStringLiteral("Ошибка записи в таблицу %1: ").arg(tableName_));
        ResetAfter done{*s};
        s->bind(binds);
        const bool returned = s->step();
        // Asked straight after the insert, before another statement can add a row on the same
        // connection.
        if (inserted) key = returned ? s->int64(0) : db_->engine().lastInsertKey();
    }
    // Tells the engine that a key was supplied and not numbered by it; for the embedded one this
    // is empty.
    if (inserted && keyGiven) db_->engine().keyGiven(storedName_, impl_->key);
    lastPostedKey_ = key;
    db_->touch();
    // Has to precede placeKey and the signals: while the state is Edit or Insert, currentRow would
    // hand out the buffer instead of the stored row.
    state_ = TableState::Browse;
    buffer_.clear();
    modified_.clear();
    int oldPos = -1;
    if (!inserted) {
        // The current position is tried first. The search covers the case that the cursor is no
        // longer on the edited row, and -1 sends the row to placeKey as one not in the window.
        oldPos = pos_ >= 0 && pos_ < keys_.size() && keys_[pos_] == key ? pos_ : int(keys_.indexOf(key));
    }
    if (inserted || mayMove || oldPos < 0) {
        placeKey(key, oldPos, inserted);
    } else {
        pos_ = oldPos;
        impl_->lastFetchPos = -2;
    }
    emit stateChanged();
    emit afterPost();
    emitScroll();
}

// Nothing has been written and pos_ was not moved by edit or append, so dropping the buffer is
// enough to return to the stored row.
void Table::cancel() {
    if (state_ != TableState::Edit && state_ != TableState::Insert) return;
    state_ = TableState::Browse;
    buffer_.clear();
    modified_.clear();
    emit stateChanged();
    emitScroll();
}

// Deletes the current row. During an insert there is no stored row yet, so only the insert is
// given up; an edit is cancelled first.
void Table::remove() {
    ensureOpen();
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    if (state_ == TableState::Edit) cancel();
    if (keys_.isEmpty()) throw Error(QStringLiteral("Таблица %1 пуста: нечего удалять.").arg(tableName_));
    // The row after it takes its place (the one before it at the end): have it in the window.
    if (pos_ == keys_.size() - 1) extendWindow(true, 1);
    // The row is the only key in the window and nothing follows it in the order, so the one before
    // it is fetched to step back to.
    if (pos_ == keys_.size() - 1 && pos_ == 0) extendWindow(false, 1);
    {
        auto s = impl_->statement(*db_,
                                  QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteIdent(storedName_), impl_->key),
                                  QStringLiteral("Ошибка удаления из таблицы %1: ").arg(tableName_));
        ResetAfter done{*s};
        s->bind({keys_[pos_]});
        s->step();
    }
    db_->touch();
    keys_.remove(pos_);
    --impl_->total;
    impl_->keyPosValid = false;
    impl_->peek.clear();
    impl_->lastFetchPos = -2;
    ++keysVersion_;
    // The key that moved up into this index becomes current. After the last of 5 rows is removed
    // from position 4, the cursor stands on position 3.
    pos_ = keys_.isEmpty() ? -1 : std::clamp(pos_, 0, int(keys_.size()) - 1);
    bof_ = keys_.isEmpty() || (pos_ == 0 && impl_->atStart);
    eof_ = keys_.isEmpty();
    emit afterDelete();
    emitScroll();
}

// Reads through the buffer during an edit, so values just set are seen at once. With no current
// row the result is null, but an unknown field name still throws.
QVariant Table::value(const QString& field) const {
    const int i = fieldIndex(field);
    const QVariantList& row = currentRow();
    if (i >= row.size()) return QVariant();
    return fromStorage(i, row[i]);
}

bool Table::isNull(const QString& field) const { return value(field).isNull(); }
// Null reads as 0 here, as 0.0 in asFloat and as false in asBool; isNull tells the difference.
int Table::asInt(const QString& field) const { return int(value(field).toLongLong()); }
qint64 Table::asInt64(const QString& field) const { return value(field).toLongLong(); }
double Table::asFloat(const QString& field) const { return value(field).toDouble(); }
bool Table::asBool(const QString& field) const { return value(field).toBool(); }

// Text for display: 5 March 2024 becomes 05.03.2024, and null an empty string. Bytes become one
// character each, which setValue turns back into the same bytes.
QString Table::asString(const QString& field) const {
    const QVariant v = value(field);
    if (v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray());
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default: return v.toString();
    }
}

QDate Table::asDate(const QString& field) const { return value(field).toDate(); }

// Text is converted with one byte per character. Leaving it to QVariant would give UTF-8, with two
// or more bytes for characters beyond ASCII.
QByteArray Table::asBytes(const QString& field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    if (v.typeId() == QMetaType::QString) return v.toString().toLatin1();
    return v.toByteArray();
}

// The value is converted to its stored form here, so one of the wrong kind throws now and not at
// post. The field is marked only after that, and it counts as modified even if the value is the
// same.
void Table::setValue(const QString& field, const QVariant& value) {
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw Error(QStringLiteral("Таблица %1 не в режиме редактирования.").arg(tableName_));
    const int i = fieldIndex(field);
    buffer_[i] = storedValue(i, value);
    modified_[i] = true;
}

QVariant Table::storedValue(int i, const QVariant& value) const {
    // Code fields are bytes: a text given for a blob keeps one byte per character.
    if (fields_[i].type == FieldType::Blob && value.typeId() == QMetaType::QString)
        return toStorage(fields_[i].type, value.toString().toLatin1());
    return toStorage(fields_[i].type, value);
}

// Adds many rows in one transaction and returns their keys in the order given. An invalid
// QVariant, or a row shorter than the field list, leaves that column out of the insert, so it gets
// the column's default and not a null.
QVector<qint64> Table::appendRows(const QStringList& fields, const QVector<QVariantList>& rows) {
    ensureOpen();
    ensureBrowse("append");
    QVector<int> idx;
    for (const QString& f : fields) idx << fieldIndex(f);
    // The columns given in a row are noted as bits of one 64-bit number.
    if (idx.size() > 64) throw Error(QStringLiteral("Слишком много полей для записи в таблицу %1.").arg(tableName_));
    const QString failure = QStringLiteral("Ошибка записи в таблицу %1: ").arg(tableName_);
    QHash<quint64, std::shared_ptr<Statement>> byColumns;
    QVector<qint64> keys;
    keys.reserve(rows.size());
    bool keyGiven = false;
    Transaction tx(*db_);
    QVariantList binds;
    for (const QVariantList& row : rows) {
        // One bit per field: of three fields with the second left out, bits 0 and 2 are set,
        // giving 5. Rows with the same number share a statement, so a uniform list prepares just
        // one.
        quint64 given = 0;
        binds.clear();
        for (int j = 0; j < idx.size(); ++j) {
            const QVariant v = row.value(j);
            if (!v.isValid()) continue;
            given |= quint64(1) << j;
            binds << storedValue(idx[j], v);
        }
        std::shared_ptr<Statement>& s = byColumns[given];
        if (!s) {
            QStringList cols, marks;
            for (int j = 0; j < idx.size(); ++j)
                if (given & (quint64(1) << j)) {
                    cols << quoteIdent(fields_[idx[j]].name);
                    marks << QStringLiteral("?");
                }
            keyGiven = keyGiven || cols.contains(impl_->key);
            QString sql = cols.isEmpty()
                              ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(storedName_))
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoteIdent(storedName_), cols.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
            // byColumns holds the statement too, so it stays usable even if the shared cache is
            // cleared while the rows are written.
            s = impl_->statement(*db_, sql + db_->engine().returningKey(impl_->key), failure);
        }
        // Reset after each row, so the same statement can be bound again for the next.
        ResetAfter done{*s};
        s->bind(binds);
        keys << (s->step() ? s->int64(0) : db_->engine().lastInsertKey());
    }
    if (keyGiven) db_->engine().keyGiven(storedName_, impl_->key);
    tx.commit();
    if (rows.isEmpty()) return keys;
    db_->touch();
    // One reload for the whole batch instead of placing each row; the current row stays current if
    // it is still in the set.
    reloadKeys(currentKey(), knownPosition(impl_->start, pos_));
    emitScroll();
    return keys;
}

void Table::setNull(const QString& field) { setValue(field, QVariant()); }

void Table::setBytes(const QString& field, const QByteArray& bytes) { setValue(field, bytes); }

// The value at a position of the whole order, counted from 0, without moving the cursor; for a
// grid that shows rows away from the current one. Positions outside the set give null.
QVariant Table::valueAt(int pos, const QString& field) const {
    if (!isOpen() || pos < 0 || pos >= impl_->total) return QVariant();
    // The row being edited shows its buffer, so the grid displays what is typed before it is
    // posted.
    if (state_ != TableState::Browse && pos == recNo() - 1) return value(field);
    const int i = fieldIndex(field);
    // The window, grown when the row lies just past it; else the grid's own run of keys.
    qint64 at = pos - windowStart();
    // A grid scrolling just past the window extends it by a block; only a position more than 64
    // rows off starts a run of its own.
    if (at >= keys_.size() && at < keys_.size() + kFetchBlock)
        extendWindow(true, kFetchBlock);
    else if (at < 0 && at >= -kFetchBlock)
        at += extendWindow(false, kFetchBlock);
    // The list that holds the position, either the window or the grid's run; the rows around it
    // are read ahead from the same list.
    const QVector<qint64>* run = &keys_;
    if (at < 0 || at >= keys_.size()) {
        QVector<qint64>& peek = impl_->peek;
        qint64 p = pos - impl_->peekStart;
        // The run follows a scrolling grid by seeks from its end, which cost the same at any
        // depth. Once it holds 4096 keys it is no longer grown, and a position outside it starts a
        // new one.
        if (!peek.isEmpty() && p >= peek.size() && p < peek.size() + kFetchBlock && peek.size() < kCacheLimit) {
            peek << seek(peek.last(), true, kFetchBlock);
        } else if (!peek.isEmpty() && p < 0 && p >= -kFetchBlock && peek.size() < kCacheLimit) {
            // Nearest first again, so the keys are reversed before they go in front, and the run's
            // start moves back by as many.
            const QVector<qint64> got = seek(peek.first(), false, kFetchBlock);
            QVector<qint64> keys;
            for (auto it = got.crbegin(); it != got.crend(); ++it) keys << *it;
            peek = keys << peek;
            impl_->peekStart -= got.size();
        } else if (peek.isEmpty() || p < 0 || p >= peek.size()) {
            // A far jump starts a new run with 16 rows before the position: of 1000 rows, position
            // 500 reads 484 to 547.
            impl_->peekStart = std::clamp<qint64>(pos - kFetchBlock / 4, 0, std::max(0, impl_->total - kFetchBlock));
            peek = keysAt(impl_->peekStart, kFetchBlock);
        }
        at = pos - impl_->peekStart;
        if (at < 0 || at >= peek.size()) return QVariant();
        run = &peek;
    }
    const qint64 key = (*run)[int(at)];
    if (!impl_->rowCache(*db_, kCacheLimit).contains(key)) {
        const auto [from, to] = blockAround(int(at), int(run->size()), kFetchBlock);
        fetchRows(*run, from, to);
    }
    auto it = impl_->rows.constFind(key);
    if (it == impl_->rows.constEnd() || i >= it->size()) return QVariant();
    return fromStorage(i, (*it)[i]);
}

QVariant RowView::value(int j) const {
    const int f = fields_[j];
    QVariant v;
    // The statement may be able to give the typed value directly; if it reports that it cannot,
    // the stored value is converted as for any other row.
    if (!statement_.typedValue(j, table_.fields_[f].type, v)) v = table_.fromStorage(f, statement_.value(j));
    return v;
}

// Gives the bytes of a text or blob field without making a value of them; false for other types.
// The view owns nothing, so a visitor has to copy what it wants to keep beyond the row.
bool RowView::bytes(int j, QByteArrayView& out) const {
    const FieldType t = table_.fields_[fields_[j]].type;
    if (t != FieldType::String && t != FieldType::Memo && t != FieldType::Blob) return false;
    return statement_.rawBytes(j, t == FieldType::Blob, out);
}

namespace {

// A walk of value lists over the walk of rows in place; the list is kept between rows.
std::function<bool(const RowView&)> asLists(QVariantList& row,
                                            const std::function<bool(const QVariantList& row)>& visit) {
    // Both captures are references, so the list and the visitor have to outlive the returned
    // function; the two callers use it only within their own call. The visitor sees the same list
    // refilled for each row.
    return [&row, &visit](const RowView& v) {
        for (int j = 0; j < row.size(); ++j) row[j] = v.value(j);
        return visit(row);
    };
}

}  // namespace

// Visits the rows of the set in the active order until the visitor returns false. The cursor is
// not moved and a pending edit is not posted, so its values are not seen.
void Table::forEach(const QStringList& fields,
                    const std::function<bool(const QVariantList& row)>& visit) const {
    QVariantList row(fields.size());
    forEachView(fields, asLists(row, visit));
}

void Table::forEachIn(const QStringList& fields, const QString& field, const QVariantList& values,
                      const std::function<bool(const QVariantList& row)>& visit) const {
    QVariantList row(fields.size());
    forEachViewIn(fields, field, values, asLists(row, visit));
}

void Table::forEachView(const QStringList& fields, const std::function<bool(const RowView& row)>& visit) const {
    walk(fields, QString(), {}, visit);
}

void Table::forEachViewIn(const QStringList& fields, const QString& field, const QVariantList& values,
                          const std::function<bool(const RowView& row)>& visit) const {
    ensureOpen();
    // No values match no rows, so the query is spared.
    if (values.isEmpty()) return;
    QVariantList binds;
    const QString extra = inValues(field, values, binds);
    walk(fields, extra, binds, visit);
}

// Returns the condition and appends its single value to binds, in step with the one marker in the
// text.
QString Table::inValues(const QString& field, const QVariantList& values, QVariantList& binds) const {
    const int i = fieldIndex(field);
    binds << jsonList(i, values);
    return db_->engine().inJsonList(quoteIdent(fields_[i].name), fields_[i].type);
}

void Table::walk(const QStringList& fields, const QString& extra, const QVariantList& extraBinds,
                 const std::function<bool(const RowView& row)>& visit) const {
    ensureOpen();
    QVector<int> idx;
    QStringList cols;
    for (const QString& f : fields) {
        idx << fieldIndex(f);
        cols << quoteIdent(fields_[idx.back()].name);
    }
    QVariantList binds;
    QString where = whereClause(binds);
    if (!extra.isEmpty()) {
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + extra;
        binds << extraBinds;
    }
    // A statement of its own, not one from the cache: the visitor may read this table in the
    // meantime, and a shared statement would be reset under the walk. It is asked for as streamed,
    // since the walk takes the rows one by one.
    auto s = db_->engine().prepare(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM ") + quoteIdent(storedName_) + where + orderClause(),
                                   readFailure(tableName_), true);
    Statement& q = *s;
    q.bind(binds);
    const RowView row(*this, q, idx);
    while (q.step())
        if (!visit(row)) break;
    q.reset();
}

// Converts each value to the field's stored form first, so the list is compared with what the
// column holds. The integers 3 and 7 become [3,7].
QString Table::jsonList(int field, const QVariantList& values) const {
    QJsonArray list;
    for (const QVariant& v : values) list.append(QJsonValue::fromVariant(toStorage(fields_[field].type, v)));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The condition carries the marker %1 where the column belongs. Its values follow those of the
// filter and link, as its text does. The result is sorted by the column as the engine stores it.
QVariantList Table::distinctValues(int field, const QString& condition, const QVariantList& binds) const {
    const QString col = quoteIdent(fields_[field].name);
    QVariantList all;
    const QString c = conditions(all);
    all << binds;
    auto q = db_->engine().prepare(
        QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE ").arg(col, quoteIdent(storedName_)) +
            (c.isEmpty() ? QString() : c + QStringLiteral(" AND ")) + condition.arg(col) +
            QStringLiteral(" ORDER BY %1").arg(col),
        readFailure(tableName_));
    q->bind(all);
    QVariantList out;
    while (q->step()) out << fromStorage(field, q->value(0));
    return out;
}

// Both ends are included, as BETWEEN has it.
QVariantList Table::valuesBetween(const QString& field, const QVariant& from, const QVariant& to) const {
    ensureOpen();
    const int i = fieldIndex(field);
    return distinctValues(i, QStringLiteral("%1 BETWEEN ? AND ?"),
                          {toStorage(fields_[i].type, from), toStorage(fields_[i].type, to)});
}

// Returns those of the given values that occur in the column within the set, in the order given
// and with repeats kept. The marker %1 is passed on as the expression, and distinctValues puts the
// column in its place.
QVariantList Table::valuesPresent(const QString& field, const QVariantList& values) const {
    ensureOpen();
    if (values.isEmpty()) return {};
    const int i = fieldIndex(field);
    // The values travel as one JSON array: a selection of any size is one bound value.
    const QVariantList found =
        distinctValues(i, db_->engine().inJsonList(QStringLiteral("%1"), fields_[i].type), {jsonList(i, values)});
    // Looked up by text, both sides read back the same way: a selection of any size stays one
    // pass (a list search per value would grow with the square of it).
    QSet<QString> present;
    present.reserve(found.size());
    for (const QVariant& f : found) present.insert(f.toString());
    QVariantList out;
    // Taken to storage and back before the comparison, so a value given in another form, such as a
    // number as text, is written the same way as the one found.
    for (const QVariant& v : values)
        if (present.contains(fromStorage(i, toStorage(fields_[i].type, v)).toString())) out << v;
    return out;
}

// Counts the rows of this table that have at least one matching detail row. EXISTS counts a row
// once however many details it has, where a join would count it once for each.
int Table::countWithDetail(const QString& keyField, const Table& detail, const QString& detailLink) const {
    ensureOpen();
    detail.ensureOpen();
    const QString t = quoteIdent(storedName_), d = quoteIdent(detail.storedName_);
    QVariantList binds;
    const QString c = conditions(binds);
    // The detail's own filter and link apply as well. Its values are added second because the
    // subquery stands after this table's conditions in the text.
    const QString dc = detail.conditions(binds);
    auto q = db_->engine().prepare(
        QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(t) + (c.isEmpty() ? QString() : c + QStringLiteral(" AND ")) +
            QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE ").arg(d) + (dc.isEmpty() ? QString() : dc + QStringLiteral(" AND ")) +
            QStringLiteral("%1.%2 = %3.%4)").arg(d, quoteIdent(detail.fields_[detail.fieldIndex(detailLink)].name), t,
                                                  quoteIdent(fields_[fieldIndex(keyField)].name)),
        readFailure(tableName_));
    q->bind(binds);
    const int n = q->step() ? int(q->int64(0)) : 0;
    q->reset();
    return n;
}

// Sets field in each row that has detail rows: to detailValue of the first detail row, by key,
// where detailCond equals condValue, else to otherwise. Rows without any detail are not touched.
int Table::setFromDetail(const QString& field, const QString& keyField, const QString& detailTable,
                         const QString& detailLink, const QString& detailValue,
                         const QString& detailCond, const QVariant& condValue,
                         const QVariant& otherwise) {
    ensureOpen();
    ensureBrowse("update");
    // A second table object, opened only for its stored name, field types and row key.
    Table detail(db_, detailTable);
    detail.open();
    const int fi = fieldIndex(field);
    const QString t = quoteIdent(storedName_), d = quoteIdent(detail.storedName_);
    // Written with the table's name, because inside the subquery a bare column name could mean
    // either table.
    const QString key = t + QLatin1Char('.') + quoteIdent(fields_[fieldIndex(keyField)].name);
    const int li = detail.fieldIndex(detailLink), vi = detail.fieldIndex(detailValue),
              ci = detail.fieldIndex(detailCond);
    const QString link = d + QLatin1Char('.') + quoteIdent(detail.fields_[li].name);
    // Kept off the condition's index: an index on the condition's column (the date) would make
    // the engine scan every row of that date for each subject instead of using the link's.
    Engine& engine = db_->engine();
    // COALESCE covers two cases: no detail row fits the condition, or the one found holds null.
    // Both give otherwise.
    const QString value =
        QStringLiteral("COALESCE((SELECT %1.%2 FROM %1 WHERE %3 = %4 AND %5 = ? ORDER BY %6 LIMIT 1), %7)")
            .arg(d, quoteIdent(detail.fields_[vi].name), link, key,
                 engine.unindexed(d + QLatin1Char('.') + quoteIdent(detail.fields_[ci].name)),
                 d + QLatin1Char('.') + detail.impl_->key, engine.typedParam(fields_[fi].type));
    // The values follow the order of the markers in the expression. The condition ends in AND
    // because updateChanged puts its own comparison after it.
    return updateChanged(fi, value,
                         {toStorage(detail.fields_[ci].type, condValue),
                          toStorage(fields_[fi].type, otherwise)},
                         QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = %3) AND ").arg(d, link, key));
}

// Updates only the rows whose value would really change, so the number returned counts true
// changes. where is put into the text as it is and has to end in AND or be empty; it cannot carry
// bound values.
int Table::updateChanged(int fi, const QString& value, const QVariantList& valueBinds,
                         const QString& where) {
    QVariantList binds = valueBinds;
    const QString c = conditions(binds);
    // The expression stands twice in the statement, in SET and in the comparison at the end, with
    // the conditions between. Its values are therefore bound before and after those of the filter
    // and link.
    binds << valueBinds;
    const QString col = quoteIdent(fields_[fi].name);
    Transaction tx(*db_);
    auto q = db_->engine().prepare(
        QStringLiteral("UPDATE %1 SET %2 = %3 WHERE ").arg(quoteIdent(storedName_), col, value) +
            (c.isEmpty() ? QString() : c + QStringLiteral(" AND ")) + where + db_->engine().same(col, value, true),
        QStringLiteral("Ошибка записи в таблицу %1: ").arg(tableName_));
    q->bind(binds);
    q->step();
    const int changed = q->changes();
    // Destroys the statement, not just resets it, so nothing is left open on the connection when
    // the transaction commits.
    q.reset();
    tx.commit();
    db_->touch();
    // The new values may move rows in the order or out of the filter, so the window is read again;
    // with no change it is still right.
    if (changed > 0) reloadKeys(currentKey(), knownPosition(impl_->start, pos_));
    emitScroll();
    return changed;
}

// Sets field by one character of a text field: match where the character at pos is ch, otherwise
// elsewhere. Positions count from 1: for the text ABN, position 2 and B give match. A null or too
// short text yields an empty string there and gets otherwise.
int Table::setByCharAt(const QString& field, const QString& textField, int pos, QChar ch,
                       const QVariant& match, const QVariant& otherwise) {
    ensureOpen();
    ensureBrowse("update");
    const int fi = fieldIndex(field);
    const QString typed = db_->engine().typedParam(fields_[fi].type);
    // Both branches use the same marker text, but each takes a value of its own; hence four values
    // in the order position, character, match, otherwise.
    const QString value =
        QStringLiteral("(CASE WHEN substr(COALESCE(%1, ''), CAST(? AS INTEGER), 1) = ? THEN %2 ELSE %2 END)")
            .arg(quoteIdent(fields_[fieldIndex(textField)].name), typed);
    return updateChanged(fi, value,
                         {pos, QString(ch), toStorage(fields_[fi].type, match),
                          toStorage(fields_[fi].type, otherwise)},
                         QString());
}

}  // namespace db
