/*
 * Runs the layer's SQL on a PostgreSQL server through libpq, behind the same Engine and Statement
 * interface as the embedded engine. A query goes through prepare() into a PgStatement, which
 * numbers its parameters, sends its values on the first step() and decodes the binary rows;
 * failures go through PgEngine::fail(), which frees the result and throws. Statements share the
 * engine's one connection and its epoch, a counter raised at each reconnect, by which they tell
 * that their prepared names and cursors died with the old session. Schema scripts take another
 * path: a scratch SQLite database parses each CREATE, the result is rewritten for the server, and
 * the declared types and index columns are recorded in ostrel_meta, where columns() and indexes()
 * read them back.
 */
#include "PgEngine.h"

#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QtEndian>
#include <cstring>

#include "Database.h"
#include "Filter.h"
#include "SqliteEngine.h"

namespace db {

namespace {

// Type numbers of the server's built-in types that the layer reads.
enum : Oid {
    kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
    kOid = 26, kJson = 114, kFloat4 = 700, kFloat8 = 701, kUnknown = 705, kBpchar = 1042,
    kVarchar = 1043,
};

constexpr int kFetchRows = 2000;  // rows a streamed walk takes from the server at a time

// The engine's text on one line (it indents its hints on lines of their own).
QString text(const char* s) { return QString::fromUtf8(s ? s : "").simplified(); }

// The stored-form value as the server sends it in binary.
QVariant decode(const PGresult* r, int row, int col) {
    // Works only on results asked for in binary, as PgStatement does by passing 1 as the last
    // argument of its libpq calls. A NULL becomes an invalid QVariant. Integers of every width and
    // booleans come out as qint64, so callers meet one integer type whatever the server chose.
    if (PQgetisnull(r, row, col)) return QVariant();
    const char* p = PQgetvalue(r, row, col);
    const int n = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
        case kInt8: return qint64(qFromBigEndian<qint64>(p));
        case kInt4: return qint64(qFromBigEndian<qint32>(p));
        case kInt2: return qint64(qFromBigEndian<qint16>(p));
        case kOid: return qint64(qFromBigEndian<quint32>(p));
        case kBool: return qint64(p[0] != 0);
        case kFloat8: {
            // The bytes are swapped as an integer first and then copied into the double, because a
            // double in the wrong byte order must not be handled as a number.
            const quint64 bits = qFromBigEndian<quint64>(p);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case kFloat4: {
            const quint32 bits = qFromBigEndian<quint32>(p);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return double(f);
        }
        case kBytea: return QByteArray(p, n);
        default: return QString::fromUtf8(p, n);  // text and its kin travel as UTF-8
    }
}

// "?" marks become "$n"; quoted names and literals are left alone.
QString numberParams(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        // A doubled quote needs no case of its own: in 'it''s' the second quote closes the literal
        // and the third opens it again, with nothing in between to be taken for a mark.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

// Sorts an SQLSTATE into the layer's error kinds, by its two-letter class where the whole class
// means one thing. An empty state, as when no result came back, gives Other; fail() then checks
// the connection itself.
ErrorKind kindOfState(const QByteArray& state) {
    if (state.isEmpty()) return ErrorKind::Other;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return ErrorKind::ConnectionLost;
    if (state.startsWith("28")) return ErrorKind::LoginRefused;
    if (state == "3D000") return ErrorKind::NoDatabase;
    // The full disk is tested before its class: 53100 also starts with "53" and would otherwise be
    // reported as DiskIo.
    if (state == "53100") return ErrorKind::DiskFull;
    if (state.startsWith("53")) return ErrorKind::DiskIo;
    if (state == "25006" || state == "42501") return ErrorKind::ReadOnly;
    // 55P03 is what a statement gets when the lock_timeout set in the constructor runs out; the
    // other two are a deadlock and a serialization failure, where the same work can succeed when
    // tried again.
    if (state == "55P03" || state == "40P01" || state == "40001") return ErrorKind::Busy;
    if (state == "XX001" || state == "XX002") return ErrorKind::Corrupt;
    return ErrorKind::Other;
}

// A failure to connect, told apart by the client library's text (it gives no code for it).
ErrorKind kindOfConnectFailure(PGconn* conn, const QString& message) {
    // The login tests come before the database test, since a message about a missing role also
    // holds "does not exist". What matches nothing here counts as an unreachable server. The words
    // are English, so a message in another language falls through to that last case.
    if (PQconnectionNeedsPassword(conn)) return ErrorKind::LoginRefused;
    const QString m = message.toLower();
    if (m.contains(QLatin1String("password")) || m.contains(QLatin1String("authentication")) ||
        m.contains(QLatin1String("pg_hba")) ||
        (m.contains(QLatin1String("role")) && m.contains(QLatin1String("does not exist"))))
        return ErrorKind::LoginRefused;
    if (m.contains(QLatin1String("database")) && m.contains(QLatin1String("does not exist")))
        return ErrorKind::NoDatabase;
    return ErrorKind::ServerUnreachable;
}

// Picks the server type for a column from its declared type. Booleans share BIGINT with integers
// because they are stored as 0/1, and dates fall to TEXT with the other types not named here. The
// distinction is lost on the server, so createTable() records the declared type in ostrel_meta.
// The groups must agree with sqlTypeOf(), or casts of parameters would not fit their columns.
QString pgType(const QString& declared, bool pk, int pkCount) {
    switch (typeFromDeclared(declared, pk, pkCount)) {
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Bool: return QStringLiteral("BIGINT");
        case FieldType::Float: return QStringLiteral("DOUBLE PRECISION");
        case FieldType::Blob: return QStringLiteral("BYTEA");
        default: return QStringLiteral("TEXT COLLATE \"C\"");  // code point order, as embedded
    }
}

// Statements of a script, split at ';' outside quotes and comments.
QStringList splitStatements(const QString& script) {
    QStringList out;
    QString cur;
    const int n = int(script.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        // A comment is dropped up to its line end. The loop's own ++i then steps over the newline,
        // so one is added by hand; without it the words before and after the comment could run
        // together.
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            while (i < n && script[i] != QLatin1Char('\n')) ++i;
            cur += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // A bracketed name closes with a different character than it opens with; quotes close
            // with their own. Everything up to the closing character is copied as it is, so a ';'
            // inside does not end the statement.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            cur += c;
            for (++i; i < n; ++i) {
                cur += script[i];
                if (script[i] == close) break;
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            // Blank pieces are skipped, so ";;" or a trailing ';' yields no empty statement. The
            // text after the last ';' is added below, which makes the final semicolon optional.
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

// Takes one pair of matching quotes, brackets or backticks off a name, so [Order Items] gives
// Order Items. A name without a matching pair is only trimmed.
QString unquote(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && ((name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"')) ||
                             (name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']')) ||
                             (name.front() == QLatin1Char('`') && name.back() == QLatin1Char('`'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// A scratch embedded database that reads a schema statement for us.
class Scratch {
public:
    // The layer's no-case collation is registered up front, because SQLite refuses a schema
    // statement that names a collation it does not know.
    Scratch() {
        sqlite3_open(":memory:", &h_);
        registerNoCase(h_);
    }
    ~Scratch() { sqlite3_close(h_); }
    void exec(const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before SQLite's buffer is freed and before the throw, after
            // which nobody would free it.
            const QString msg = QString::fromUtf8(err ? err : "?");
            sqlite3_free(err);
            throw Error(QStringLiteral("Ошибка в сценарии схемы: %1").arg(msg));
        }
    }
    QVector<QVariantList> rows(const QString& sql) {
        QVector<QVariantList> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL) row << QVariant();
                else if (sqlite3_column_type(st, i) == SQLITE_INTEGER) row << qint64(sqlite3_column_int64(st, i));
                else row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            out << row;
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* h_ = nullptr;
};

// One result, freed when it goes.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p = nullptr) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // Gives up ownership, for handing the result to PgEngine::fail(), which clears it itself;
    // without this the destructor would clear it a second time.
    PGresult* release() {
        PGresult* p = r;
        r = nullptr;
        return p;
    }
    bool ok() const {
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
    }
};

// A statement that sends nothing until its first step(). The first plain run goes out unprepared,
// and from the second on it uses a named prepared statement; a streamed one reads through a server
// cursor instead. It keeps a reference to the engine and uses it in its destructor, so it must be
// destroyed before the engine.
class PgStatement final : public Statement {
public:
    PgStatement(PgEngine& engine, const QString& sql, QString failure, bool streamed)
        : e_(engine), sql_(numberParams(sql).toUtf8()), failure_(std::move(failure)),
          streamed_(streamed) {}
    ~PgStatement() override {
        reset();
        // The name exists only in the session that prepared it. After a reconnect the epochs
        // differ and there is nothing to deallocate.
        if (preparedEpoch_ == e_.epoch() && !name_.isEmpty()) {
            PGconn* c = connectionOrNull();
            if (c) PQclear(PQexec(c, ("DEALLOCATE " + name_).constData()));
        }
    }

    void bind(const QVariantList& binds) override {
        // New values end the current run: the old result and cursor belong to the old values.
        reset();
        values_.clear();
        formats_.clear();
        for (const QVariant& v : binds) {
            if (!v.isValid() || v.isNull()) {
                // A missing value is kept as nullopt and sent as a null pointer, which libpq takes
                // for SQL NULL. An empty string stays distinct from it, as a pointer to zero
                // bytes.
                values_.push_back(std::nullopt);
                formats_.push_back(0);
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool: values_.push_back(QByteArray(v.toBool() ? "1" : "0")); break;
                case QMetaType::Double:
                case QMetaType::Float:
                    // Seventeen significant digits bring a double back bit for bit; 0.1 goes out
                    // as 0.10000000000000001. Fewer digits could make a stored number compare
                    // unequal to itself.
                    values_.push_back(QByteArray::number(v.toDouble(), 'g', 17));
                    break;
                case QMetaType::QByteArray: values_.push_back(v.toByteArray()); break;
                default: values_.push_back(v.toString().toUtf8());
            }
            // Byte arrays travel in binary, so zero bytes survive and their length counts; all
            // other values travel as text. The two lists must stay the same length, since
            // execute() passes them to libpq side by side.
            formats_.push_back(v.typeId() == QMetaType::QByteArray ? 1 : 0);
        }
    }

    bool step() override {
        // Queries and writes alike run here, so a statement that returns no rows must still be
        // stepped once to take effect.
        if (!executed_) execute();
        if (++row_ < rows_) return true;
        // The batch is used up, so the next one is fetched. With 4500 rows the batches are 2000,
        // 2000 and 500; a fourth fetch comes back empty, and fetch() closes the cursor. After a
        // fetch that found rows, row_ points at the first of them.
        if (cursorOpen_ && rows_ > 0) {
            fetch();
            row_ = 0;
            return rows_ > 0;
        }
        return false;
    }

    // Frees the result and closes the cursor but keeps the bound values and the prepared name, so
    // the next step() runs the same query again.
    void reset() override {
        PQclear(result_);
        result_ = nullptr;
        rows_ = 0;
        row_ = -1;
        executed_ = false;
        if (cursorOpen_) {
            // The flag is cleared first, so the cursor is given up even when it cannot be closed.
            // CLOSE is sent only in the session that declared the cursor. Its result is ignored,
            // as the destructor also comes this way and must not throw.
            cursorOpen_ = false;
            if (cursorEpoch_ == e_.epoch())
                if (PGconn* c = connectionOrNull())
                    PQclear(PQexec(c, ("CLOSE " + cursor_).constData()));
        }
    }

    qint64 int64(int i) const override { return value(i).toLongLong(); }
    QVariant value(int i) const override { return decode(result_, row_, i); }

    // Gives a view of the value without copying it. The view points into the current result, so it
    // is good only until the next batch, reset() or bind(). False means NULL or a column of
    // another type, and out is left untouched.
    bool rawBytes(int i, bool blob, QByteArrayView& out) const override {
        if (PQgetisnull(result_, row_, i)) return false;
        const Oid t = PQftype(result_, i);
        if (blob ? t != kBytea : (t != kText && t != kVarchar && t != kBpchar)) return false;
        out = QByteArrayView(PQgetvalue(result_, row_, i), PQgetlength(result_, row_, i));
        return true;
    }

    // Converts a value straight to the type of a field. It returns false, leaving out untouched,
    // when the server's column type does not fit the field; NULL fits every type and gives an
    // invalid QVariant.
    bool typedValue(int i, FieldType type, QVariant& out) const override {
        if (PQgetisnull(result_, row_, i)) {
            out = QVariant();
            return true;
        }
        const Oid t = PQftype(result_, i);
        switch (type) {
            case FieldType::Integer:
            case FieldType::AutoInc:
                if (t != kInt8 && t != kInt4 && t != kInt2) return false;
                out = decode(result_, row_, i);
                return true;
            case FieldType::Bool:
                if (t != kInt8 && t != kInt4 && t != kInt2) return false;
                out = decode(result_, row_, i).toLongLong() != 0;
                return true;
            case FieldType::Float:
                if (t != kFloat8 && t != kFloat4 && t != kInt8 && t != kInt4) return false;
                out = decode(result_, row_, i).toDouble();
                return true;
            case FieldType::String:
            case FieldType::Memo:
                if (t != kText && t != kVarchar && t != kBpchar) return false;
                out = decode(result_, row_, i);
                return true;
            case FieldType::Blob:
                if (t != kBytea) return false;
                out = decode(result_, row_, i);
                return true;
            case FieldType::Date: {
                // Only text of exactly ten bytes, the length of 2024-01-31, is tried as a date.
                // Longer text, or ten characters that form no valid date, is refused rather than
                // cut or guessed at.
                if (t != kText || PQgetlength(result_, row_, i) != 10) return false;
                const QDate d = QDate::fromString(decode(result_, row_, i).toString(), Qt::ISODate);
                if (!d.isValid()) return false;
                out = d;
                return true;
            }
            default: return false;
        }
    }

    // The count arrives as text, empty for commands that affect no rows, which atoi turns into 0.
    int changes() const override { return result_ ? atoi(PQcmdTuples(result_)) : 0; }

private:
    // For clean-up only: connection() throws when the session is lost, and neither reset() nor the
    // destructor may pass that on.
    PGconn* connectionOrNull() const {
        try {
            return e_.connection();
        } catch (const Error&) {
            return nullptr;
        }
    }

    void execute() {
        // The connection is asked for before the epoch is compared below. It may reconnect and
        // raise the epoch, and then the old prepared name must not be used.
        PGconn* c = e_.connection();
        const int n = int(values_.size());
        QVector<const char*> vals(n);
        QVector<int> lens(n);
        for (int i = 0; i < n; ++i) {
            // These pointers lead into values_, which must stay unchanged until the libpq call
            // returns.
            vals[i] = values_[i] ? values_[i]->constData() : nullptr;
            lens[i] = values_[i] ? int(values_[i]->size()) : 0;
        }
        PGresult* r = nullptr;
        if (streamed_) {
            // A cursor hands the rows out in batches; outside a transaction it is kept past
            // the statement's own (the server then holds the rows, not this process).
            cursor_ = "ostrel_c" + QByteArray::number(e_.nextId());
            const QByteArray sql = "DECLARE " + cursor_ + " NO SCROLL CURSOR " +
                                   (e_.inTransaction() ? "" : "WITH HOLD ") + "FOR " + sql_;
            r = PQexecParams(c, sql.constData(), n, nullptr, vals.constData(), lens.constData(),
                             formats_.constData(), 1);
            // fail() clears the result and always throws, so no code after it has to deal with a
            // failed result.
            if (PQresultStatus(r) != PGRES_COMMAND_OK) e_.fail(r, failure_);
            PQclear(r);
            cursorOpen_ = true;
            // The state is set before fetch(), because fetch() may find no rows and call reset(),
            // which closes the cursor only when it is marked open.
            cursorEpoch_ = e_.epoch();
            executed_ = true;
            fetch();
            return;
        }
        // The choice over three runs in one session: the first has uses_ at 0 and goes out by
        // PQexecParams, the second prepares a name and runs it, the third finds the name and only
        // runs it. After a reconnect the epochs differ while uses_ stays above 0, so the statement
        // is prepared again under a new name.
        if (preparedEpoch_ == e_.epoch() && !name_.isEmpty()) {
            r = PQexecPrepared(c, name_.constData(), n, vals.constData(), lens.constData(),
                               formats_.constData(), 1);
        } else if (uses_ > 0) {
            // Used again: worth preparing once for the server's parse and plan.
            name_ = "ostrel_s" + QByteArray::number(e_.nextId());
            // No parameter types are given, so the server infers them from the SQL. Where the
            // context does not settle a type, the query needs a cast such as typedParam() writes.
            Result prep(PQprepare(c, name_.constData(), sql_.constData(), 0, nullptr));
            if (!prep.ok()) {
                // A name that failed to prepare is forgotten, so that the destructor does not try
                // to deallocate it.
                name_.clear();
                e_.fail(prep.release(), failure_);
            }
            preparedEpoch_ = e_.epoch();
            r = PQexecPrepared(c, name_.constData(), n, vals.constData(), lens.constData(),
                               formats_.constData(), 1);
        } else {
            r = PQexecParams(c, sql_.constData(), n, nullptr, vals.constData(), lens.constData(),
                             formats_.constData(), 1);
        }
        ++uses_;
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) e_.fail(r, failure_);
        result_ = r;
        rows_ = PQntuples(r);
        row_ = -1;
        executed_ = true;
    }

    void fetch() {
        // The previous batch is freed first, so one batch at most is held in memory. Views given
        // out by rawBytes() end here.
        PQclear(result_);
        result_ = nullptr;
        rows_ = 0;
        PGconn* c = e_.connection();
        const QByteArray sql = "FETCH FORWARD " + QByteArray::number(kFetchRows) + " FROM " + cursor_;
        PGresult* r = PQexecParams(c, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 1);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            // After a failed fetch the cursor is not closed by command: inside a transaction the
            // error has already spoiled it, and the server would refuse a CLOSE.
            cursorOpen_ = false;
            e_.fail(r, failure_);
        }
        result_ = r;
        rows_ = PQntuples(r);
        row_ = -1;
        // An empty batch means the end. The cursor is closed at once instead of waiting for the
        // destructor, which frees the rows a WITH HOLD cursor keeps on the server.
        if (rows_ == 0) reset();
    }

    PgEngine& e_;
    QByteArray sql_;
    QString failure_;
    bool streamed_;
    // The bound values and, in formats_, how each is sent: 0 as text, 1 as binary.
    std::vector<std::optional<QByteArray>> values_;
    QVector<int> formats_;
    PGresult* result_ = nullptr;
    int rows_ = 0, row_ = -1;
    bool executed_ = false;
    int uses_ = 0;
    QByteArray name_;
    // The session in which name_ was prepared; -1 matches none. cursorEpoch_ does the same for the
    // cursor.
    int preparedEpoch_ = -1;
    QByteArray cursor_;
    bool cursorOpen_ = false;
    int cursorEpoch_ = -1;
};

}  // namespace

// Reads and checks the [server] group of an INI file, and throws an error naming the file when it
// cannot be used. Host, database and user are required; the port may be left out.
ServerSettings readServerSettings(const QString& file) {
    const QString where = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isReadable())
        throw Error(QStringLiteral("Файл настроек сервера базы данных %1 не читается.").arg(where));
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("server"));
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Файл настроек сервера базы данных %1 повреждён.").arg(where));
    // A password is refused in any letter case, before other settings are looked at. libpq finds
    // it by itself in the password file or the environment.
    for (const QString& key : ini.childKeys())
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral(
                            "В файле настроек сервера базы данных %1 записан пароль. Пароль не "
                            "хранится в этом файле: удалите его оттуда и укажите в файле паролей "
                            "сервера (~/.pgpass) или в переменной окружения PGPASSWORD.")
                            .arg(where));
    ServerSettings s;
    s.host = ini.value(QStringLiteral("host")).toString().trimmed();
    bool ok = true;
    const QString port = ini.value(QStringLiteral("port"), QStringLiteral("5432")).toString();
    // Text that is not a whole number clears ok, and the check below then rejects it together with
    // ports outside 1 to 65535.
    s.port = port.trimmed().toInt(&ok);
    s.database = ini.value(QStringLiteral("database")).toString().trimmed();
    s.user = ini.value(QStringLiteral("user")).toString().trimmed();
    s.file = file;
    if (s.host.isEmpty() || s.database.isEmpty() || s.user.isEmpty() || !ok || s.port <= 0 ||
        s.port > 65535)
        throw Error(QStringLiteral("В файле настроек сервера базы данных %1 должны быть указаны "
                                   "сервер (host), порт (port), база данных (database) и "
                                   "пользователь (user).")
                        .arg(where));
    return s;
}

void writeServerSettings(const QString& file, const ServerSettings& s) {
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("server"));
    ini.setValue(QStringLiteral("host"), s.host);
    ini.setValue(QStringLiteral("port"), s.port);
    ini.setValue(QStringLiteral("database"), s.database);
    ini.setValue(QStringLiteral("user"), s.user);
    ini.endGroup();
    // Forces the write now. QSettings otherwise writes later, and the status read below would not
    // yet show a failure.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Не удалось записать файл настроек %1.")
                        .arg(QDir::toNativeSeparators(file)));
}

PgEngine::PgEngine(const ServerSettings& settings) : settings_(settings) {
    // Named byte arrays keep the text alive while the pointers in vals are in use. keys and vals
    // run in parallel, and both must end with nullptr.
    const QByteArray host = settings.host.toUtf8(), port = QByteArray::number(settings.port),
                     dbname = settings.database.toUtf8(), user = settings.user.toUtf8();
    // The lock wait matches the embedded engine's busy wait; dates and numbers in fixed forms.
    // No JIT: the layer's statements are short, and compiling one costs more than it saves
    // (the whole-index marking took 0.8 s longer with it).
    const char* keys[] = {"host", "port", "dbname", "user", "connect_timeout", "application_name",
                          "client_encoding", "options", nullptr};
    const char* vals[] = {host.constData(), port.constData(), dbname.constData(),
                          user.constData(), "10", "Ostrel", "UTF8",
                          "-c lock_timeout=10000 -c DateStyle=ISO -c jit=off", nullptr};
    // The last argument 0 makes libpq take dbname as a plain name and not as a connection string.
    // The session settings travel as connection options rather than as SET commands, so PQreset()
    // applies them again on each reconnect.
    conn_ = PQconnectdbParams(keys, vals, 0);
    // The server's notices ("already exists, skipping") are not for the people using the programs.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied and sorted while the connection object still exists. It must be
        // freed here, because the destructor does not run for an object whose constructor throws.
        const QString msg = text(PQerrorMessage(conn_));
        const ErrorKind kind = kindOfConnectFailure(conn_, msg);
        PQfinish(conn_);
        conn_ = nullptr;
        throw Error(kind, userMessage(kind, msg, location(), settings_.file));
    }
}

PgEngine::~PgEngine() {
    if (conn_) PQfinish(conn_);
}

QString serverLocation(const ServerSettings& settings) {
    return QStringLiteral("%1:%2/%3").arg(settings.host).arg(settings.port).arg(settings.database);
}

QString PgEngine::location() const { return serverLocation(settings_); }

// Each command that may start a new session gets its connection here. PQstatus() sends nothing and
// only reports what libpq has already noticed, so a broken link usually shows after some command
// has failed.
PGconn* PgEngine::connection() {
    if (PQstatus(conn_) == CONNECTION_OK) return conn_;
    // The server rolled back what the lost session had begun: say so until the caller ends
    // its transaction, then start a new session.
    if (inTransaction_)
        throw Error(ErrorKind::ConnectionLost,
                    userMessage(ErrorKind::ConnectionLost, text(PQerrorMessage(conn_)), location()));
    PQreset(conn_);
    // Raised even when the reset fails, since the old session is gone either way, and its prepared
    // statements and cursors with it.
    ++epoch_;
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString msg = text(PQerrorMessage(conn_));
        const ErrorKind kind = kindOfConnectFailure(conn_, msg);
        throw Error(kind, userMessage(kind, msg, location(), settings_.file));
    }
    return conn_;
}

// Takes ownership of the result, which may be null, and always throws. State and text are copied
// out before PQclear(), as both lie in the result's memory.
void PgEngine::fail(PGresult* result, const QString& failure) {
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    QString msg = result ? text(PQresultErrorMessage(result)) : QString();
    if (msg.isEmpty()) msg = text(PQerrorMessage(conn_));
    PQclear(result);
    ErrorKind kind = kindOfState(state);
    // A broken connection outranks the state: when the link drops there is often no SQLSTATE, and
    // the error would otherwise pass as Other.
    if (PQstatus(conn_) != CONNECTION_OK) kind = ErrorKind::ConnectionLost;
    if (kind == ErrorKind::Other) throw Error(ErrorKind::Other, failure + msg);
    throw Error(kind, userMessage(kind, failure + msg, location()));
}

void PgEngine::run(const QString& sql, const QString& failure) {
    // PQexec() accepts several commands in one string, which ensureCatalog() relies on, but takes
    // no parameters; values have to be quoted by the caller or go through prepare().
    PGresult* r = PQexec(connection(), sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) fail(r, failure);
    PQclear(r);
}

std::unique_ptr<Statement> PgEngine::prepare(const QString& sql, const QString& failure,
                                             bool streamed) {
    return std::make_unique<PgStatement>(*this, sql, failure, streamed);
}

namespace {

QStringList strings(Engine& e, const QString& sql, const QVariantList& binds, int column = 0) {
    auto s = e.prepare(sql, QStringLiteral("Ошибка чтения каталога базы данных: "), false);
    s->bind(binds);
    QStringList out;
    while (s->step()) out << s->value(column).toString();
    return out;
}

}  // namespace

QStringList PgEngine::tableNames() {
    // Limited to the current schema, which keeps out the server's system tables and those of other
    // schemas.
    return strings(*this,
                   QStringLiteral("SELECT tablename::text FROM pg_tables WHERE schemaname = "
                                  "current_schema() ORDER BY 1"),
                   {});
}

// Reads the columns as they were declared, not as the server holds them, since there integers and
// booleans are both BIGINT. A table with no entry in ostrel_meta gives an empty list, which
// createIndex() treats as not found. The added "rowid" column is not listed.
QVector<ColumnInfo> PgEngine::columns(const QString& table) {
    auto s = prepare(QStringLiteral("SELECT name, declared, pk FROM ostrel_meta.columns "
                                    "WHERE tbl = ? ORDER BY pos"),
                     QStringLiteral("Таблица %1 не читается: ").arg(table), false);
    s->bind({table});
    QVector<ColumnInfo> out;
    while (s->step()) out.push_back({s->value(0).toString(), s->value(1).toString(), int(s->int64(2))});
    return out;
}

QVector<IndexInfo> PgEngine::indexes(const QString& table) {
    auto s = prepare(QStringLiteral("SELECT idx, col, coll, descending FROM ostrel_meta.indexes "
                                    "WHERE tbl = ? ORDER BY idx, pos"),
                     QStringLiteral("Таблица %1 не читается: ").arg(table), false);
    s->bind({table});
    QVector<IndexInfo> out;
    while (s->step()) {
        const QString name = s->value(0).toString();
        // Starts a new index whenever the name changes. This works because the rows are ordered by
        // index and position; in another order one index would be split into several.
        if (out.isEmpty() || out.back().name != name) out.push_back({name, {}});
        out.back().columns.push_back({s->value(1).toString(), s->value(2).toString(), s->int64(3) != 0});
    }
    return out;
}

// Gives the quoted name of the column that identifies a row: the primary key if it is a single
// auto-increment column, otherwise the "rowid" that createTable() adds. A key over two columns,
// for instance, gives "rowid".
QString PgEngine::keyColumn(const QString&, const QVector<ColumnInfo>& cols) {
    int pks = 0;
    for (const ColumnInfo& c : cols) pks += c.pk > 0;
    for (const ColumnInfo& c : cols)
        if (c.pk > 0 && pks == 1 && typeFromDeclared(c.declared, true, 1) == FieldType::AutoInc)
            return quoteIdent(c.name);
    return QStringLiteral("\"rowid\"");
}

QString PgEngine::returningKey(const QString& keyColumn) const {
    return QStringLiteral(" RETURNING ") + keyColumn;
}

// Needed after a row is stored with a key of its own, because the identity sequence does not
// notice that. With a highest key of 50 and a sequence at 40 it is set to 50, and the next row
// gets 51; with a highest key of 30 nothing changes. An empty table has no maximum, so the
// sequence stays as it is.
void PgEngine::keyGiven(const QString& table, const QString& keyColumn) {
    // The key's sequence moves past the given value (never back: numbers of deleted rows are
    // not handed out again).
    auto s = prepare(QStringLiteral("SELECT setval(x.seq, x.m) FROM (SELECT pg_get_serial_sequence(?, ?) "
                                    "AS seq, (SELECT max(%1) FROM %2) AS m) x WHERE x.m IS NOT NULL "
                                    "AND x.m > COALESCE(pg_sequence_last_value(x.seq::regclass), 0)")
                         .arg(keyColumn, quoteIdent(table)),
                     QStringLiteral("Ошибка записи в таблицу %1: ").arg(table), false);
    // pg_get_serial_sequence() parses its first argument as an identifier but takes the second
    // literally. So the table is passed quoted, while the column loses its quotes and has doubled
    // ones made single.
    QString column = keyColumn;
    if (column.startsWith(QLatin1Char('"'))) column = column.mid(1, column.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    s->bind({quoteIdent(table), column});
    while (s->step()) {
    }
}

void PgEngine::begin() {
    run(QStringLiteral("BEGIN"), QStringLiteral("Не удалось начать транзакцию: "));
    // Set only once BEGIN has succeeded. From here on connection() refuses to reconnect silently,
    // as that would drop the work done so far.
    inTransaction_ = true;
}

// Commits and, if the connection breaks on the way, finds out what became of the work. A normal
// return means it was stored. Otherwise it throws: ConnectionLost when the server undid it,
// CommitUnknown when that could not be learned.
void PgEngine::commit() {
    PGconn* c = connection();
    // The transaction's number, when it wrote anything: should the answer to COMMIT be lost,
    // the server is asked by it whether the work was stored.
    QByteArray xid;
    {
        PGresult* x = PQexec(c, "SELECT txid_current_if_assigned()");
        if (PQresultStatus(x) == PGRES_TUPLES_OK) {
            // NULL means the transaction has written nothing. The number then stays empty, and a
            // lost answer to COMMIT leaves nothing to ask about.
            if (!PQgetisnull(x, 0, 0)) xid = QByteArray(PQgetvalue(x, 0, 0));
        } else if (PQstatus(c) != CONNECTION_OK) {
            // Lost before COMMIT was sent: the server undoes the work.
            inTransaction_ = false;
            fail(x, QStringLiteral("Не удалось сохранить изменения: "));
        }
        // Otherwise the transaction failed earlier: COMMIT below ends it in a rollback.
        PQclear(x);
    }
    // Cleared before COMMIT is sent, since the transaction is over whatever the answer.
    // commitOutcome() also depends on it: it will not reconnect while a transaction counts as
    // open.
    inTransaction_ = false;
    PGresult* r = PQexec(c, "COMMIT");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        // With the connection intact the server has given a definite refusal, and without a number
        // nothing was written, so both are plain failures.
        if (PQstatus(c) == CONNECTION_OK || xid.isEmpty())
            fail(r, QStringLiteral("Не удалось сохранить изменения: "));
        // The connection broke with COMMIT sent: the server may have stored the work or not.
        const QString msg = QStringLiteral("Не удалось сохранить изменения: ") + text(PQerrorMessage(c));
        PQclear(r);
        switch (commitOutcome(xid)) {
            case CommitOutcome::Committed: return;
            case CommitOutcome::Aborted:
                throw Error(ErrorKind::ConnectionLost, userMessage(ErrorKind::ConnectionLost, msg, location()));
            default: {
                Error unknown(ErrorKind::CommitUnknown, userMessage(ErrorKind::CommitUnknown, msg, location()));
                // The number goes with the error, so that the caller can ask commitOutcome() again
                // later.
                unknown.pendingTransaction = xid;
                throw unknown;
            }
        }
    }
    // A transaction a failed statement spoiled ends in a rollback, not in an error.
    const bool rolledBack = qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0;
    // Cleared only after the command tag was compared, because PQcmdStatus() points into the
    // result.
    PQclear(r);
    if (rolledBack) throw Error(QStringLiteral("Транзакция отменена: изменения не сохранены."));
}

// Asks the server what became of a transaction, reconnecting if need be. It can hold up the
// calling thread for two seconds of waiting plus the time the connection attempts take.
CommitOutcome PgEngine::commitOutcome(const QByteArray& transaction) {
    if (transaction.isEmpty()) return CommitOutcome::None;
    // Never while a transaction is open on this connection: its session would be lost.
    if (inTransaction_) return CommitOutcome::Unknown;
    // A server that restarts answers again within moments: a few tries, a second apart.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) QThread::sleep(1);
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQreset(conn_);
            ++epoch_;
            // The catalog tables may have been created in the transaction that was lost, so
            // ensureCatalog() has to check again.
            catalogReady_ = false;
            if (PQstatus(conn_) != CONNECTION_OK) continue;
        }
        const char* values[] = {transaction.constData()};
        PGresult* r = PQexecParams(conn_, "SELECT txid_status($1::bigint)", 1, nullptr, values, nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            PQclear(r);
            continue;
        }
        // NULL means the server no longer keeps the fate of so old a transaction. Like "in
        // progress" it matches neither answer below, so the loop goes on and may end in Unknown.
        const QByteArray status = PQgetisnull(r, 0, 0) ? QByteArray() : QByteArray(PQgetvalue(r, 0, 0));
        PQclear(r);
        if (status == "committed") return CommitOutcome::Committed;
        // The lost session's transaction is ended, one way or the other, once the server knows
        // the session is gone ("in progress" until then: asked again).
        if (status == "aborted") return CommitOutcome::Aborted;
    }
    return CommitOutcome::Unknown;
}

void PgEngine::rollback() noexcept {
    const bool was = inTransaction_;
    // This is what lets connection() start a new session after a loss; until the flag is cleared
    // it throws ConnectionLost each time.
    inTransaction_ = false;
    catalogReady_ = false;  // a catalog made inside the transaction is gone with it
    // Uses conn_ directly, because connection() can throw and this function must not. On a lost
    // connection there is nothing to send: the server has already rolled the session back.
    if (!was || PQstatus(conn_) != CONNECTION_OK) return;
    PQclear(PQexec(conn_, "ROLLBACK"));
}

// The name goes into the SQL unquoted, here and in rollbackTo() and release(), so it must be a
// plain identifier.
void PgEngine::savepoint(const QString& name) {
    run(QStringLiteral("SAVEPOINT ") + name, QStringLiteral("Ошибка базы данных: "));
}

void PgEngine::rollbackTo(const QString& name) {
    run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, QStringLiteral("Ошибка базы данных: "));
    // ROLLBACK TO undoes the work but leaves the savepoint in place. Releasing it as well removes
    // it, so the nesting is as it was before savepoint().
    run(QStringLiteral("RELEASE SAVEPOINT ") + name, QStringLiteral("Ошибка базы данных: "));
}

void PgEngine::release(const QString& name) {
    run(QStringLiteral("RELEASE SAVEPOINT ") + name, QStringLiteral("Ошибка базы данных: "));
}

// Case-insensitive comparison is done by lowering the text with ICU's rules and comparing the
// result by code point. Both sides of a comparison need this form, and createIndex() builds its
// terms with it, as the server uses such an index only for the same expression. For other
// collations the expression comes back unchanged, since text columns already have the "C" order.
QString PgEngine::collated(const QString& expr, const QString& collation) const {
    if (collation.compare(QLatin1String(kNoCaseCollation), Qt::CaseInsensitive) == 0 ||
        collation.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(lower((%1) COLLATE \"und-x-icu\") COLLATE \"C\")").arg(expr);
    return expr;
}

QString PgEngine::noCaseParam() const {
    // The cast gives the parameter a type, which the server cannot infer from a bare mark under
    // COLLATE.
    return collated(QStringLiteral("CAST(? AS text)"), QLatin1String(kNoCaseCollation));
}

QString PgEngine::orderTerm(const QString& expr, bool desc, bool nullable) const {
    // Nulls first in ascending order, as the embedded engine sorts them.
    if (desc) return expr + (nullable ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC"));
    return nullable ? expr + QStringLiteral(" NULLS FIRST") : expr;
}

// Equality that treats NULL as a value: two NULLs are the same, and NULL differs from everything
// else. A plain = would give NULL in both cases, and the row would drop out.
QString PgEngine::same(const QString& a, const QString& b, bool negated) const {
    return a + (negated ? QStringLiteral(" IS DISTINCT FROM ") : QStringLiteral(" IS NOT DISTINCT FROM ")) + b;
}

namespace {

QString sqlTypeOf(FieldType type) {
    switch (type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Bool: return QStringLiteral("bigint");
        case FieldType::Float: return QStringLiteral("double precision");
        case FieldType::Blob: return QStringLiteral("bytea");
        default: return QStringLiteral("text");
    }
}

}  // namespace

// Binds a whole list as one JSON text, so the SQL stays the same for three values or three
// thousand and can stay prepared. The elements come out as text and are cast to the field's type,
// without which a bigint column could not be compared with them. An empty array matches no row.
QString PgEngine::inJsonList(const QString& expr, FieldType type) const {
    return QStringLiteral("%1 IN (SELECT CAST(value AS %2) FROM json_array_elements_text(CAST(? AS json)))")
        .arg(expr, sqlTypeOf(type));
}

QString PgEngine::typedParam(FieldType type) const {
    return QStringLiteral("CAST(? AS %1)").arg(sqlTypeOf(type));
}

// Creates the tables that hold what the server's own catalog does not keep, the types as declared
// and the collation names. The flag saves the round trip on later calls; rollback() clears it.
void PgEngine::ensureCatalog() {
    if (catalogReady_) return;
    run(QStringLiteral(
            "CREATE SCHEMA IF NOT EXISTS ostrel_meta;"
            "CREATE TABLE IF NOT EXISTS ostrel_meta.columns (tbl text COLLATE \"C\", pos integer, "
            "name text, declared text, pk integer, PRIMARY KEY (tbl, pos));"
            "CREATE TABLE IF NOT EXISTS ostrel_meta.indexes (tbl text COLLATE \"C\", idx text COLLATE \"C\", "
            "pos integer, col text, coll text, descending integer, PRIMARY KEY (idx, pos))"),
        QStringLiteral("Не удалось создать каталог базы данных: "));
    catalogReady_ = true;
}

void PgEngine::executeScript(const QString& script) {
    const QStringList statements = splitStatements(script);
    // A script with only comments or blanks returns before the catalog is created. No transaction
    // is opened here: without one from the caller, the statements before a failing one stay done.
    if (statements.isEmpty()) return;
    ensureCatalog();
    for (const QString& s : statements) runSchemaStatement(s);
}

// Sends each statement to its handler by its opening words, which works because splitStatements()
// has removed leading comments and blanks. Only CREATE TABLE, CREATE INDEX and DROP of either are
// known; anything else is refused with an error rather than passed on to the server.
void PgEngine::runSchemaStatement(const QString& statement) {
    static const QRegularExpression createTableRe(QStringLiteral("^CREATE\\s+TABLE\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndexRe(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropRe(
        QStringLiteral("^DROP\\s+(TABLE|INDEX)\\s+(IF\\s+EXISTS\\s+)?(\"[^\"]+\"|\\[[^\\]]+\\]|\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (createTableRe.match(statement).hasMatch()) return createTable(statement);
    if (createIndexRe.match(statement).hasMatch()) return createIndex(statement);
    const auto drop = dropRe.match(statement);
    if (drop.hasMatch()) {
        const bool table = drop.captured(1).compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0;
        const QString name = unquote(drop.captured(3));
        run(QStringLiteral("DROP %1 IF EXISTS %2").arg(table ? QStringLiteral("TABLE") : QStringLiteral("INDEX"), quoteIdent(name)),
            QStringLiteral("Ошибка базы данных: "));
        auto del = prepare(table ? QStringLiteral("DELETE FROM ostrel_meta.columns WHERE tbl = ?")
                                 : QStringLiteral("DELETE FROM ostrel_meta.indexes WHERE idx = ?"),
                           QStringLiteral("Ошибка базы данных: "), false);
        del->bind({name});
        del->step();
        if (table) {
            // The server drops a table's indexes along with it, so their entries must go too, or
            // indexes() would go on listing them if a table of that name were made again.
            auto idx = prepare(QStringLiteral("DELETE FROM ostrel_meta.indexes WHERE tbl = ?"),
                               QStringLiteral("Ошибка базы данных: "), false);
            idx->bind({name});
            idx->step();
        }
        return;
    }
    throw Error(QStringLiteral("Сервер базы данных не выполняет этот оператор схемы: %1")
                    .arg(statement.left(200)));
}

void PgEngine::createTable(const QString& statement) {
    Scratch scratch;
    scratch.exec(statement);
    const auto tables = scratch.rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    if (tables.size() != 1) throw Error(QStringLiteral("Неверный оператор схемы: %1").arg(statement.left(200)));
    const QString table = tables[0][0].toString();
    // Each row of table_info holds position, name, declared type, not-null flag, default and place
    // in the primary key, counted from 1 with 0 for none.
    const auto info = scratch.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    QVector<ColumnInfo> cols;
    int pkCount = 0;
    for (const QVariantList& r : info) {
        // The server's own row columns take these names; a column of ours gets them in capitals
        // (the programs find fields ignoring letter case).
        static const QStringList systemNames = {QStringLiteral("xmin"), QStringLiteral("xmax"), QStringLiteral("cmin"),
                                                QStringLiteral("cmax"), QStringLiteral("ctid"), QStringLiteral("tableoid")};
        QString name = r[1].toString();
        if (systemNames.contains(name)) name = name.toUpper();
        cols.push_back({name, r[2].toString(), int(r[5].toLongLong())});
        pkCount += r[5].toLongLong() > 0;
    }
    const QString key = keyColumn(table, cols);
    QStringList defs, pk;
    QVector<QPair<int, QString>> pkOrder;
    for (int i = 0; i < info.size(); ++i) {
        const QVariantList& r = info[i];
        const ColumnInfo& c = cols[i];
        // The auto-increment key becomes an identity column, complete in itself, so the not-null
        // and default handling below is skipped. BY DEFAULT still lets a row bring its own key,
        // after which keyGiven() moves the sequence.
        if (quoteIdent(c.name) == key) {
            defs << quoteIdent(c.name) + QStringLiteral(" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            continue;
        }
        QString d = quoteIdent(c.name) + QLatin1Char(' ') + pgType(c.declared, c.pk > 0, pkCount);
        if (r[3].toLongLong() != 0) d += QStringLiteral(" NOT NULL");
        if (!r[4].isNull()) {
            QString dflt = r[4].toString();
            // Booleans are BIGINT columns here, and the server would reject TRUE as the default of
            // a number.
            if (dflt.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) dflt = QStringLiteral("1");
            if (dflt.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) dflt = QStringLiteral("0");
            d += QStringLiteral(" DEFAULT ") + dflt;
        }
        defs << d;
        if (c.pk > 0) pkOrder.push_back({c.pk, quoteIdent(c.name)});
    }
    if (key == QLatin1String("\"rowid\"")) {
        // The embedded engine's hidden row number, made a column of its own.
        defs << QStringLiteral("\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY ") +
                    (pkOrder.isEmpty() ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"));
        // Sorting by place in the key restores the declared order. For columns a, b with PRIMARY
        // KEY (b, a) the list holds (2, a) and (1, b), and sorting gives b, a.
        std::sort(pkOrder.begin(), pkOrder.end());
        for (const auto& p : pkOrder) pk << p.second;
        if (!pk.isEmpty()) defs << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QStringLiteral(", ")));
    }
    run(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), defs.join(QStringLiteral(", "))),
        QStringLiteral("Ошибка создания таблицы %1: ").arg(table));
    // Unique constraints of the table come as indexes of the embedded engine.
    int n = 0;
    for (const QVariantList& idx : scratch.rows(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdent(table)))) {
        // The fourth column tells where an index came from, with "u" for a UNIQUE constraint. The
        // index behind the primary key is passed over, since the key is already in the table
        // definition.
        if (idx[3].toString() != QLatin1String("u")) continue;
        QStringList ucols;
        for (const QVariantList& c : scratch.rows(QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(idx[1].toString()))))
            ucols << quoteIdent(c[2].toString());
        // Named after the table with a running number, as Orders__u1 and Orders__u2 for a table
        // Orders. They get no entry in ostrel_meta.indexes, so indexes() does not report them.
        run(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                .arg(quoteIdent(table + QStringLiteral("__u") + QString::number(++n)), quoteIdent(table),
                     ucols.join(QStringLiteral(", "))),
            QStringLiteral("Ошибка создания таблицы %1: ").arg(table));
    }
    auto add = prepare(QStringLiteral("INSERT INTO ostrel_meta.columns (tbl, pos, name, declared, pk) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       QStringLiteral("Ошибка создания таблицы %1: ").arg(table), false);
    for (int i = 0; i < cols.size(); ++i) {
        add->bind({table, i, cols[i].name, cols[i].declared, cols[i].pk});
        add->step();
    }
}

// Works like createTable(), but SQLite needs the table to exist before it can parse the index. The
// table is therefore rebuilt empty in the scratch database from the recorded columns, the
// statement is run there, and the outcome is read back.
void PgEngine::createIndex(const QString& statement) {
    static const QRegularExpression onRe(QStringLiteral("\\bON\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[^\\s(]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = onRe.match(statement);
    if (!m.hasMatch()) throw Error(QStringLiteral("Неверный оператор схемы: %1").arg(statement.left(200)));
    QString table;
    const QString given = unquote(m.captured(1));
    for (const QString& t : tableNames())
        if (t.compare(given, Qt::CaseInsensitive) == 0) table = t;
    const QVector<ColumnInfo> cols = columns(table);
    if (table.isEmpty() || cols.isEmpty())
        throw Error(QStringLiteral("Таблица %1 не найдена.").arg(given));
    Scratch scratch;
    QStringList defs;
    // Only names and types are repeated. Without a primary key or constraints SQLite makes no
    // indexes of its own, so the check below can expect exactly one.
    for (const ColumnInfo& c : cols) defs << quoteIdent(c.name) + QLatin1Char(' ') + c.declared;
    scratch.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), defs.join(QStringLiteral(", "))));
    scratch.exec(statement);
    const auto idx = scratch.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"));
    if (idx.size() != 1) throw Error(QStringLiteral("Неверный оператор схемы: %1").arg(statement.left(200)));
    const QString name = idx[0][0].toString();
    bool unique = false;
    for (const QVariantList& r : scratch.rows(QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdent(table))))
        if (r[1].toString() == name) unique = r[2].toLongLong() != 0;
    QStringList terms;
    QVector<IndexInfo::Column> keyCols;
    for (const QVariantList& r : scratch.rows(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdent(name)))) {
        // index_xinfo also lists the row number that SQLite appends to an index; it is marked as
        // not part of the key and is skipped.
        if (r[5].toLongLong() == 0) continue;
        // A key column without a name is an expression, which is not translated.
        if (r[2].isNull())
            throw Error(QStringLiteral("Сервер базы данных не строит индекс по выражению: %1").arg(statement.left(200)));
        QString coll = r[4].toString();
        // BINARY is SQLite's default and is recorded as an empty collation; collated() leaves such
        // a column as it is.
        if (coll.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0) coll.clear();
        const QString col = r[2].toString();
        // Columns outside the primary key count as nullable even if declared NOT NULL, because
        // ostrel_meta does not record that.
        bool nullable = true;
        for (const ColumnInfo& c : cols)
            if (c.name == col) nullable = c.pk == 0;
        keyCols.push_back({col, coll, r[3].toLongLong() != 0});
        terms << orderTerm(collated(quoteIdent(col), coll), keyCols.back().desc, nullable);
    }
    // The row key ends every order, as the table layer sorts; so the index gives the order whole.
    if (!unique) terms << keyColumn(table, cols);
    run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
            .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(name), quoteIdent(table),
                 terms.join(QStringLiteral(", "))),
        QStringLiteral("Ошибка создания индекса %1: ").arg(name));
    auto add = prepare(QStringLiteral("INSERT INTO ostrel_meta.indexes (tbl, idx, pos, col, coll, descending) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       QStringLiteral("Ошибка создания индекса %1: ").arg(name), false);
    // Records only the columns the script named, not the row key added above, so indexes() gives
    // back the index as declared.
    for (int i = 0; i < keyCols.size(); ++i) {
        add->bind({table, name, i, keyCols[i].name, keyCols[i].collation, keyCols[i].desc ? 1 : 0});
        add->step();
    }
}

}  // namespace db
