/*
 * Runs the Engine interface on an embedded SQLite file. The file is opened through Qt's driver,
 * and the raw handle is then taken from it, so QSqlQuery and direct engine calls share one
 * connection and one transaction. Catalog queries and transaction control go through Qt; prepared
 * statements and scripts go straight to the engine. The constructor registers the collation and
 * folding function before the first query. Statements borrow the raw handle, so they must be
 * destroyed before the engine object. The methods at the end only build SQL fragments in this
 * engine's dialect.
 */
#include "SqliteEngine.h"

#include <sqlite3.h>

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "Database.h"
#include "Filter.h"

namespace db {

namespace {

// A statement stepped straight through the engine: reading a million keys through QSqlQuery
// costs several times the read itself.
class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* h, const QString& sql, QString failure) : h_(h), failure_(std::move(failure)) {
        const QByteArray utf8 = sql.toUtf8();
        // On failure the engine leaves st_ null, so there is nothing to finalize although the
        // destructor will not run.
        if (sqlite3_prepare_v2(h_, utf8.constData(), int(utf8.size()), &st_, nullptr) != SQLITE_OK)
            fail();
    }
    ~SqliteStatement() override { sqlite3_finalize(st_); }

    void bind(const QVariantList& binds) override {
        // A statement that has been stepped refuses new values until it is reset. Clearing then
        // makes parameters beyond a shorter list NULL instead of keeping their earlier values.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        for (int i = 0; i < binds.size(); ++i) bindOne(i + 1, binds[i]);
    }
    bool step() override {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail();
    }
    // Ends the read but keeps the bound values, so the next step starts again with them.
    void reset() override { sqlite3_reset(st_); }
    // Makes no type check: NULL reads as 0, so a caller that must tell the two apart needs value()
    // or typedValue().
    qint64 int64(int i) const override { return sqlite3_column_int64(st_, i); }
    // The value as Qt's driver gives it: integers as qint64, text as QString, blobs as bytes.
    QVariant value(int i) const override {
        switch (sqlite3_column_type(st_, i)) {
            case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st_, i));
            case SQLITE_FLOAT: return sqlite3_column_double(st_, i);
            case SQLITE_TEXT:
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                         sqlite3_column_bytes(st_, i));
            case SQLITE_BLOB: {
                const void* p = sqlite3_column_blob(st_, i);
                return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st_, i));
            }
            default: return QVariant();
        }
    }
    // The value in the form a field of the given type reads as (Table::fromStorage), taken
    // straight from the engine for the common stored forms: walks skip the stored QVariant.
    // False for the rest, which the caller converts through the stored form.
    bool rawBytes(int i, bool blob, QByteArrayView& out) const override {
        // The view points into the engine's memory and holds only until the statement is stepped,
        // reset or destroyed; bytes needed longer must be copied. NULL also returns false.
        if (sqlite3_column_type(st_, i) != (blob ? SQLITE_BLOB : SQLITE_TEXT)) return false;
        const void* p = blob ? sqlite3_column_blob(st_, i) : static_cast<const void*>(sqlite3_column_text(st_, i));
        out = QByteArrayView(static_cast<const char*>(p), sqlite3_column_bytes(st_, i));
        return true;
    }
    bool typedValue(int i, FieldType type, QVariant& out) const override {
        // Read before any text is fetched, because a conversion may change what the engine reports
        // as the type.
        const int t = sqlite3_column_type(st_, i);
        // NULL is a complete answer for every field type: true with an invalid QVariant, not a
        // request for the general way.
        if (t == SQLITE_NULL) {
            out = QVariant();
            return true;
        }
        switch (type) {
            case FieldType::Integer:
            case FieldType::AutoInc:
                // Text such as "12" in an integer field is left to the caller; the engine's own
                // conversion would quietly turn unreadable text into 0.
                if (t != SQLITE_INTEGER) return false;
                out = qint64(sqlite3_column_int64(st_, i));
                return true;
            case FieldType::Bool:
                if (t != SQLITE_INTEGER) return false;
                out = sqlite3_column_int64(st_, i) != 0;
                return true;
            case FieldType::Float:
                // A whole number may be stored as an integer even in a fractional field, so a
                // stored 2 is given as 2.0.
                if (t == SQLITE_INTEGER) out = double(sqlite3_column_int64(st_, i));
                else if (t == SQLITE_FLOAT) out = sqlite3_column_double(st_, i);
                else return false;
                return true;
            case FieldType::String:
            case FieldType::Memo:
                if (t != SQLITE_TEXT) return false;
                out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                        sqlite3_column_bytes(st_, i));
                return true;
            case FieldType::Blob: {
                if (t != SQLITE_BLOB) return false;
                const void* p = sqlite3_column_blob(st_, i);
                out = QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st_, i));
                return true;
            }
            case FieldType::Date: {
                // "yyyy-mm-dd" as stored; anything else goes the general way.
                if (t != SQLITE_TEXT || sqlite3_column_bytes(st_, i) != 10) return false;
                const auto* c = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
                if (c[4] != '-' || c[7] != '-') return false;
                int part[3] = {0, 0, 0};
                const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
                // Builds year, month and day from positions 0, 5 and 8. For a month "07" the part
                // goes 0, then 0 * 10 + 7 = 7. A sign or space in a digit's place ends the quick
                // way.
                for (int k = 0; k < 3; ++k)
                    for (int j = from[k]; j < from[k] + len[k]; ++j) {
                        if (c[j] < '0' || c[j] > '9') return false;
                        part[k] = part[k] * 10 + (c[j] - '0');
                    }
                const QDate d(part[0], part[1], part[2]);
                // Digits alone are not enough: a thirtieth of February gets this far and is
                // refused here, with out still untouched.
                if (!d.isValid()) return false;
                out = d;
                return true;
            }
            default: return false;
        }
    }
    // The engine counts per connection, for the latest finished INSERT, UPDATE or DELETE, so this
    // must be read before another statement changes rows.
    int changes() const override { return sqlite3_changes(h_); }

private:
    [[noreturn]] void fail() {
        // The text is copied before the reset, since a later call on the connection may replace
        // it. After a failed prepare st_ is null, which the reset accepts.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h_));
        sqlite3_reset(st_);
        throw Error(failure_ + msg);
    }
    // Parameters are numbered from 1. An empty string or byte array is not a null variant and is
    // stored as an empty value, not as NULL.
    void bindOne(int i, const QVariant& v) {
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(st_, i);
            return;
        }
        switch (v.typeId()) {
            case QMetaType::Bool: sqlite3_bind_int64(st_, i, v.toBool() ? 1 : 0); break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
            case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
            case QMetaType::Long: case QMetaType::ULong:
                sqlite3_bind_int64(st_, i, v.toLongLong());
                break;
            case QMetaType::Double: case QMetaType::Float: sqlite3_bind_double(st_, i, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes the engine copy the bytes at once; b is gone before the
                // statement is stepped.
                sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Types without a case of their own are stored as their text; a QDate becomes the
            // "yyyy-mm-dd" that typedValue reads back. The length is in bytes, so three UTF-16
            // units give 6.
            default: {
                // As UTF-16, the form the name collation compares in: a search then converts
                // only the index's side of each comparison, not the bound text as well.
                const QString t = v.toString();
                sqlite3_bind_text16(st_, i, t.utf16(), int(t.size() * sizeof(char16_t)),
                                    SQLITE_TRANSIENT);
            }
        }
    }

    // Borrowed from the engine object and never closed here; st_ is owned.
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    // Put directly before the engine's text, so it must bring its own separator.
    QString failure_;
};

// Lengths arrive in bytes, so 6 means three UTF-16 units. Indexes are stored in this order:
// changing the comparison would make searches in existing indexes miss rows until they are
// rebuilt.
int ruNoCaseCompare(void*, int lenA, const void* a, int lenB, const void* b) {
    const QString sa = QString::fromRawData(static_cast<const QChar*>(a), lenA / 2);
    const QString sb = QString::fromRawData(static_cast<const QChar*>(b), lenB / 2);
    const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// NULL stays NULL. The text is fetched before its size, because the fetch may convert the value to
// UTF-16 and the size must be that of the converted form.
void ruFoldFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const void* text = sqlite3_value_text16(argv[0]);
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded =
        QString::fromRawData(static_cast<const QChar*>(text), bytes / 2).toCaseFolded();
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// The variant holds the pointer itself, so its data is a pointer to a pointer. The type name is
// checked before the cast; null means a driver of another kind. Qt keeps ownership of the handle.
sqlite3* handleOf(QSqlDatabase& conn) {
    const QVariant v = conn.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

}  // namespace

void registerNoCase(sqlite3* h) {
    // The file stores only the collation's name, so each connection must register it before using
    // a column or index that names it. SQLITE_UTF16 makes the text arrive in the form the
    // comparison casts to.
    sqlite3_create_collation(h, kNoCaseCollation, SQLITE_UTF16, nullptr, ruNoCaseCompare);
    sqlite3_create_function(h, "ru_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                            ruFoldFunction, nullptr, nullptr);
}

SqliteEngine::SqliteEngine(const QString& file, const QString& connectionName, bool readOnly)
    : connName_(connectionName) {
    conn_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
    conn_.setDatabaseName(file);
    // The timeout is in milliseconds: a locked file is waited for up to ten seconds before an
    // operation fails.
    conn_.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                                     : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    // A constructor that throws runs no destructor: the connection is closed here, or it would
    // hold the file (and keep the next opening waiting on its locks).
    const auto fail = [this](const QString& message) {
        conn_.close();
        // Our copy of the connection must be dropped before removeDatabase, which expects no one
        // to be using it.
        conn_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName_);
        throw Error(message);
    };
    // The engine reads little on opening, so success here does not yet show that the file is a
    // database.
    if (!conn_.open())
        fail(QStringLiteral("Не удалось открыть базу данных %1: %2")
                 .arg(QDir::toNativeSeparators(file), conn_.lastError().text()));
    handle_ = handleOf(conn_);
    if (!handle_) fail(QStringLiteral("Драйвер базы данных не поддерживается."));
    registerNoCase(handle_);
    if (readOnly) {
        // Reading the catalogue reads the file's header: a file that is no database says so
        // here, rather than later as a table that seems to be missing.
        QSqlQuery q(conn_);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QString engineText = q.lastError().databaseText();
            // The query is released first because fail closes and removes the connection, while q
            // itself would be destroyed only as the exception leaves the block.
            q = QSqlQuery();
            fail(QStringLiteral("Не удалось открыть базу данных %1: %2")
                     .arg(QDir::toNativeSeparators(file), engineText));
        }
        return;
    }
    {
        QSqlQuery q(conn_);
        // WAL lets the shell read while a test program writes; the busy timeout waits out the
        // rest. Switching reads the file's header first: a file that is no database says so
        // here, rather than later as a table that seems to be missing.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
            const QString engineText = q.lastError().databaseText();
            // Only damage stops the opening. After another failure, such as a lock that outlasts
            // the timeout, work goes on in the journal mode the file already has.
            if (errorKindOf(engineText) == ErrorKind::Corrupt) {
                q = QSqlQuery();
                fail(QStringLiteral("Не удалось открыть базу данных %1: %2")
                         .arg(QDir::toNativeSeparators(file), engineText));
            }
        }
        // The log is synced at every commit: a row the program reported as stored survives a
        // power cut, not only a crash of the program.
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
}

SqliteEngine::~SqliteEngine() {
    conn_.close();
    conn_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
}

QString SqliteEngine::location() const { return QDir::toNativeSeparators(conn_.databaseName()); }

QString SqliteEngine::file() const { return conn_.databaseName(); }

// The unnamed flag asks for streaming; it changes nothing here, as rows are stepped one at a time
// anyway.
std::unique_ptr<Statement> SqliteEngine::prepare(const QString& sql, const QString& failure, bool) {
    return std::make_unique<SqliteStatement>(handle_, sql, failure);
}

QStringList SqliteEngine::tableNames() {
    QStringList names;
    QSqlQuery q(conn_);
    // A catalog that cannot be read (a damaged file) is a failure, never an empty database.
    if (!q.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
        throw Error(QStringLiteral("Не удалось прочитать список таблиц базы данных %1: %2")
                        .arg(location(), q.lastError().databaseText()));
    while (q.next()) names << q.value(0).toString();
    return names;
}

// Takes the name, the declared type and the place in the primary key, counted from 1 with 0 for
// none. An unknown table gives no rows, so the result is empty rather than an Error.
QVector<ColumnInfo> SqliteEngine::columns(const QString& table) {
    QSqlQuery q(conn_);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table))))
        throw Error(QStringLiteral("Таблица %1 не читается: %2").arg(table, q.lastError().text()));
    QVector<ColumnInfo> out;
    while (q.next()) out.push_back({q.value(1).toString(), q.value(2).toString(), q.value(5).toInt()});
    return out;
}

QVector<IndexInfo> SqliteEngine::indexes(const QString& table) {
    QVector<IndexInfo> out;
    QSqlQuery q(conn_);
    q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdent(table)));
    while (q.next()) out.push_back({q.value(1).toString(), {}});
    // A second pass, because q is used again for each index and running it inside the first loop
    // would end the list being read.
    for (IndexInfo& index : out) {
        q.exec(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdent(index.name)));
        while (q.next()) {
            if (q.value(5).toInt() == 0) continue;  // not a key column
            const QString col = q.value(2).toString();
            // An indexed expression has no column name and is left out.
            if (col.isEmpty()) continue;
            QString coll = q.value(4).toString();
            // BINARY is the default order and is reported as empty, which collated() takes as no
            // COLLATE at all.
            if (coll.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0) coll.clear();
            index.columns.push_back({col, coll, q.value(3).toInt() == 1});
        }
    }
    return out;
}

// Ordinary tables have a rowid whatever their columns, and an INTEGER PRIMARY KEY is another name
// for it, so it matches what lastInsertKey returns.
QString SqliteEngine::keyColumn(const QString&, const QVector<ColumnInfo>&) {
    return QStringLiteral("rowid");
}

// Belongs to the connection, not to a table: it must be read before the next insert.
qint64 SqliteEngine::lastInsertKey() { return sqlite3_last_insert_rowid(handle_); }

// Statements run in turn up to the first failure. Those already run stay in force unless the
// caller has a transaction open to roll back.
void SqliteEngine::executeScript(const QString& script) {
    char* err = nullptr;
    const QByteArray utf8 = script.toUtf8();
    if (sqlite3_exec(handle_, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "?");
        // The engine allocated the message, so it is freed with the engine's own function, after
        // the copy is made.
        sqlite3_free(err);
        throw Error(QStringLiteral("Ошибка базы данных: %1").arg(msg));
    }
}

void SqliteEngine::begin() {
    QSqlQuery q(conn_);
    // IMMEDIATE takes the write lock now, so two programs never deadlock on an upgrade.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw Error(QStringLiteral("Не удалось начать транзакцию: %1").arg(q.lastError().text()));
}

void SqliteEngine::commit() {
    QSqlQuery q(conn_);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QString msg = q.lastError().text();
        // A COMMIT refused because the file is busy leaves the transaction open, and the next
        // begin would then fail. The message is saved first, since this call replaces the query's
        // last error.
        q.exec(QStringLiteral("ROLLBACK"));
        throw Error(QStringLiteral("Не удалось сохранить изменения: %1").arg(msg));
    }
}

// The result is ignored, as nothing may be thrown from here; without an open transaction the
// statement merely fails.
void SqliteEngine::rollback() noexcept {
    QSqlQuery q(conn_);
    q.exec(QStringLiteral("ROLLBACK"));
}

// The name goes in unquoted, so it must be a plain identifier.
void SqliteEngine::savepoint(const QString& name) { exec(QStringLiteral("SAVEPOINT ") + name); }

void SqliteEngine::rollbackTo(const QString& name) {
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    // Rolling back to a savepoint undoes the work but leaves the savepoint itself in place;
    // releasing it lets the enclosing level continue as if it had never been set.
    exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void SqliteEngine::release(const QString& name) { exec(QStringLiteral("RELEASE SAVEPOINT ") + name); }

void SqliteEngine::exec(const QString& sql) {
    QSqlQuery q(conn_);
    if (!q.exec(sql)) throw Error(QStringLiteral("Ошибка базы данных: %1").arg(q.lastError().text()));
}

QString SqliteEngine::collated(const QString& expr, const QString& collation) const {
    if (collation.isEmpty()) return expr;
    return expr + QStringLiteral(" COLLATE ") + collation;
}

QString SqliteEngine::noCaseParam() const { return QStringLiteral("?"); }

// Whether the column is nullable does not matter: the engine sorts NULL below every value, first
// when ascending and last when descending.
QString SqliteEngine::orderTerm(const QString& expr, bool desc, bool) const {
    return desc ? expr + QStringLiteral(" DESC") : expr;
}

// IS gives true for two NULLs and false for NULL against a value, where = would give NULL and drop
// the row.
QString SqliteEngine::same(const QString& a, const QString& b, bool negated) const {
    return a + (negated ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS ")) + b;
}

// The whole list is one parameter holding a JSON array such as [3,5], so the SQL stays the same
// for any length; an empty array matches nothing.
QString SqliteEngine::inJsonList(const QString& expr, FieldType) const {
    return expr + QStringLiteral(" IN (SELECT value FROM json_each(?))");
}

// No cast is needed, because a parameter takes the type of the value bound to it.
QString SqliteEngine::typedParam(FieldType) const { return QStringLiteral("?"); }

// The unary plus keeps the value but makes the term an expression instead of a column, so the
// planner does not use the column's index for it.
QString SqliteEngine::unindexed(const QString& expr) const { return QLatin1Char('+') + expr; }

}  // namespace db
