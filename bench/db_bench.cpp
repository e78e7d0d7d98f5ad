// The card index of a large testing centre, on the project's own schema: 100 000 and 1 000 000
// subjects with five result rows each. Every table-layer operation (BM_X/size) runs beside the
// same work done through sqlite3 directly (BM_Sql_X/size), finding the same rows, so the two
// figures of one run compare. The same operations run on a database server too
// (BM_X/server/100000), on the test server that scripts/pg_cluster.sh starts.
//
// The databases are generated once into bench_data/ beside the executable (the server's into the
// server) and reused.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <functional>
#include <optional>

#include "db/Table.h"
#include "db/testsupport/TestServer.h"
#include "Resident.h"

namespace {

constexpr int kRowsPerSubject = 5;
constexpr int kRespBytes = 283;  // two answers per byte

int ruNoCase(void*, int la, const void* a, int lb, const void* b) {
    const QString sa = QString::fromRawData(static_cast<const QChar*>(a), la / 2);
    const QString sb = QString::fromRawData(static_cast<const QChar*>(b), lb / 2);
    const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A plain sqlite3 connection with the same folding order the table layer registers.
sqlite3* openRaw(const QString& folder) {
    sqlite3* h = nullptr;
    sqlite3_open((folder + "/tables.sqlite").toUtf8().constData(), &h);
    sqlite3_create_collation(h, "RU_NOCASE", SQLITE_UTF16, nullptr, ruNoCase);
    // The same journal settings as the table layer's connection.
    sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return h;
}

QString readSchema(const char* name) {
    QFile f(QStringLiteral(OSTREL_SOURCE_DIR "/schema/") + QLatin1String(name));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

const QStringList& families() {
    static const QStringList f = {"Иванов", "петров", "Сидоров", "Кузнецов", "смирнов", "Попов",
                                  "Васильев", "Соколов", "Михайлов", "Новиков", "Фёдоров", "Морозов",
                                  "ёлкин", "Ёжиков", "Жуков", "Smith"};
    return f;
}

// Subject i's name: a family, a number and a first name, deterministic.
QString nameOf(int i) {
    const quint32 h = quint32(i) * 2654435761u;
    return families()[h % families().size()] + QStringLiteral(" %1 Анна").arg(h % 1000003);
}

QDate dateOf(int subject, int row) { return QDate(2020, 1, 1).addDays((subject * 7 + row * 13) % 400); }

void generate(const QString& folder, int subjects) {
    QDir(folder).removeRecursively();
    auto d = db::Database::openFolder(folder, true);
    d->executeScript(readSchema("shell.sql"));
    d->executeScript(readSchema("jandor.sql"));
    sqlite3* h = openRaw(folder);
    sqlite3_exec(h, "PRAGMA journal_mode=WAL; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO tblSubjects (FIO, Sex, BDay, Test, StrComm, IntComm) "
                          "VALUES (?,?,?,?,?,0)", -1, &st, nullptr);
    const QByteArray test(64, '0');
    for (int i = 1; i <= subjects; ++i) {
        const QByteArray fio = nameOf(i).toUtf8();
        sqlite3_bind_text(st, 1, fio.constData(), int(fio.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
        const QByteArray bday = QDate(1950, 1, 1).addDays(i % 20000).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, 3, bday.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, test.constData(), int(test.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 5, i % 3 ? "0" : "1", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "INSERT INTO JandorRslt (NoSubject, Age, Date, Resp, Summ, Cmplt, Scales) "
                          "VALUES (?,?,?,?,?,1,?)", -1, &st, nullptr);
    QByteArray resp(kRespBytes, '\0');
    for (int k = 0; k < resp.size(); ++k) resp[k] = char(k % 253 + 1);
    const QByteArray scales(66, '\x01');
    // Rows of one subject are written at different times, as in a real card index.
    for (int row = 0; row < kRowsPerSubject; ++row) {
        for (int i = 1; i <= subjects; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, 240 + i % 300);
            const QByteArray date = dateOf(i, row).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(st, 3, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(st, 4, resp.constData(), int(resp.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 5, 480);
            sqlite3_bind_blob(st, 6, scales.constData(), int(scales.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QFile done(folder + "/complete");
    done.open(QIODevice::WriteOnly);
}

QString folderFor(int subjects) {
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_data/subjects_%1").arg(subjects);
    if (!QFileInfo::exists(folder + "/complete")) generate(folder, subjects);
    return folder;
}

// Closed by main before the application object goes.
QMap<int, db::DatabasePtr> openDatabases;
QMap<int, sqlite3*> openHandles;

db::DatabasePtr benchDb(int subjects) {
    if (!openDatabases.contains(subjects))
        openDatabases.insert(subjects, db::Database::openFolder(folderFor(subjects)));
    return openDatabases.value(subjects);
}

sqlite3* rawHandle(int subjects) {
    if (!openHandles.contains(subjects)) openHandles.insert(subjects, openRaw(folderFor(subjects)));
    return openHandles.value(subjects);
}

// ---- The same card index on the database server ------------------------------------------------

constexpr int kServerSubjects = 100000;

QString serverDatabaseName() { return QStringLiteral("ostrel_bench_%1").arg(kServerSubjects); }

// A connection of our own to one database of the server, for what the table layer does not do:
// making the database and loading its rows in bulk.
class PgConnection {
public:
    PgConnection(const db::ServerSettings& s, const QString& database) {
        const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port),
                         dbname = database.toUtf8(), user = s.user.toUtf8();
        const char* keys[] = {"host", "port", "dbname", "user", "client_encoding", nullptr};
        const char* vals[] = {host.constData(), port.constData(), dbname.constData(),
                              user.constData(), "UTF8", nullptr};
        c_ = PQconnectdbParams(keys, vals, 0);
    }
    ~PgConnection() { PQfinish(c_); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool ok() const { return PQstatus(c_) == CONNECTION_OK; }
    QString error() const { return QString::fromUtf8(PQerrorMessage(c_)).trimmed(); }
    PGconn* handle() const { return c_; }

    void run(const QByteArray& sql) {
        PGresult* r = PQexec(c_, sql.constData());
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        if (!good) throw db::Error(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql.left(80)), error()));
    }
    // The first value of a query, or -1 when it fails.
    qint64 number(const QByteArray& sql) {
        PGresult* r = PQexec(c_, sql.constData());
        const qint64 n = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                             ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong()
                             : -1;
        PQclear(r);
        return n;
    }

    // COPY in the text form: lines are gathered and sent a megabyte at a time.
    void copyIn(const QByteArray& sql, const std::function<void(QByteArray&)>& writeLines) {
        PGresult* r = PQexec(c_, sql.constData());
        const bool started = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!started) throw db::Error(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), error()));
        buffer_.clear();
        writeLines(buffer_);
        flush(0);
        PQputCopyEnd(c_, nullptr);
        r = PQgetResult(c_);
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        while ((r = PQgetResult(c_))) PQclear(r);
        if (!good) throw db::Error(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), error()));
    }
    // Sends the gathered lines once there are more than atLeast bytes of them.
    void flush(qsizetype atLeast = 1 << 20) {
        if (buffer_.size() <= atLeast) return;
        if (PQputCopyData(c_, buffer_.constData(), int(buffer_.size())) != 1)
            throw db::Error(QStringLiteral("COPY: %1").arg(error()));
        buffer_.clear();
    }

private:
    PGconn* c_ = nullptr;
    QByteArray buffer_;
};

// The rows the embedded generator writes, with the same keys (its row numbers count from 1 in
// the order of writing), loaded by COPY in one transaction.
void loadServerRows(PgConnection& c, int subjects) {
    c.run("BEGIN");
    c.copyIn("COPY \"tblSubjects\" (\"NoSbj\", \"FIO\", \"Sex\", \"BDay\", \"Test\", \"StrComm\", \"IntComm\") "
             "FROM STDIN",
             [&](QByteArray& out) {
                 const QByteArray test(64, '0');
                 for (int i = 1; i <= subjects; ++i) {
                     out += QByteArray::number(i) + '\t' + nameOf(i).toUtf8() + '\t' +
                            (i % 2 ? "м" : "ж") + '\t' +
                            QDate(1950, 1, 1).addDays(i % 20000).toString(Qt::ISODate).toUtf8() + '\t' +
                            test + '\t' + (i % 3 ? "0" : "1") + "\t0\n";
                     c.flush();
                 }
             });
    QByteArray resp(kRespBytes, '\0');
    for (int k = 0; k < resp.size(); ++k) resp[k] = char(k % 253 + 1);
    // bytea in its hex form, the backslash doubled for COPY.
    const QByteArray respText = "\\\\x" + resp.toHex();
    const QByteArray scalesText = "\\\\x" + QByteArray(66, '\x01').toHex();
    c.copyIn("COPY \"JandorRslt\" (\"NoT\", \"NoSubject\", \"Age\", \"Date\", \"Resp\", \"Summ\", \"Cmplt\", "
             "\"Scales\") FROM STDIN",
             [&](QByteArray& out) {
                 qint64 key = 0;
                 for (int row = 0; row < kRowsPerSubject; ++row) {
                     for (int i = 1; i <= subjects; ++i) {
                         out += QByteArray::number(++key) + '\t' + QByteArray::number(i) + '\t' +
                                QByteArray::number(240 + i % 300) + '\t' +
                                dateOf(i, row).toString(Qt::ISODate).toUtf8() + '\t' + respText +
                                "\t480\t1\t" + scalesText + '\n';
                         c.flush();
                     }
                 }
             });
    // Later inserts get numbers past the loaded ones, as after the embedded generator.
    c.run("SELECT setval(pg_get_serial_sequence('\"tblSubjects\"', 'NoSbj'), max(\"NoSbj\")) FROM \"tblSubjects\"");
    c.run("SELECT setval(pg_get_serial_sequence('\"JandorRslt\"', 'NoT'), max(\"NoT\")) FROM \"JandorRslt\"");
    c.run("COMMIT");
    // The planner's statistics and the visibility map, which a freshly loaded table lacks.
    c.run("VACUUM ANALYZE");
}

// Opens the server's card index, generating it when the server lacks it or it has other rows.
db::DatabasePtr openServerCardIndex(const db::ServerSettings& server) {
    db::ServerSettings s = server;
    s.database = serverDatabaseName();
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_data/server_%1").arg(kServerSubjects);
    QDir().mkpath(folder);
    // Written on every run: the test server may listen on another port this time.
    db::writeServerSettings(QDir(folder).filePath(QString::fromLatin1(db::kServerSettingsFile)), s);
    {
        PgConnection c(s, s.database);
        if (c.ok() && c.number("SELECT count(*) FROM \"tblSubjects\"") == kServerSubjects &&
            c.number("SELECT count(*) FROM \"JandorRslt\"") == qint64(kServerSubjects) * kRowsPerSubject)
            return db::Database::openFolder(folder);
    }
    PgConnection admin(s, server.database);
    if (!admin.ok()) throw db::Error(admin.error());
    const QByteArray name = s.database.toUtf8();
    admin.run("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
    admin.run("CREATE DATABASE \"" + name + "\" TEMPLATE template0 ENCODING 'UTF8'");
    auto d = db::Database::openFolder(folder);
    d->executeScript(readSchema("shell.sql"));
    d->executeScript(readSchema("jandor.sql"));
    PgConnection c(s, s.database);
    if (!c.ok()) throw db::Error(c.error());
    loadServerRows(c, kServerSubjects);
    return d;
}

// Closed by main before the application object goes.
db::DatabasePtr serverDatabase;
db::ServerSettings serverSettings;  // of the card index's database

// The server's card index; null, with the reason, when there is no test server or it fails.
db::DatabasePtr serverDb(QString& why) {
    static bool tried = false;
    static QString failure;
    if (!tried) {
        tried = true;
        if (const std::optional<db::ServerSettings> s = db::test::testServer()) {
            try {
                serverDatabase = openServerCardIndex(*s);
                serverSettings = *s;
                serverSettings.database = serverDatabaseName();
            } catch (const db::Error& e) {
                failure = QStringLiteral("the test server's card index: ") + e.message();
            }
        } else {
            failure = QStringLiteral("no test server: start one with scripts/pg_cluster.sh start <dir> "
                                     "and source <dir>/env");
        }
    }
    why = failure;
    return serverDatabase;
}

// A prepared statement of the baseline: bound, stepped through and reset.
class Raw {
public:
    Raw(sqlite3* h, const char* sql) { sqlite3_prepare_v2(h, sql, -1, &st_, nullptr); }
    ~Raw() { sqlite3_finalize(st_); }
    Raw& bind(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); return *this; }
    Raw& bind(int i, const QByteArray& text) {
        sqlite3_bind_text(st_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Raw& bind16(int i, const QString& text) {
        sqlite3_bind_text16(st_, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        return *this;
    }
    // The first column of the first row as a number (-1 when there is no row).
    qint64 first() {
        const qint64 v = sqlite3_step(st_) == SQLITE_ROW ? sqlite3_column_int64(st_, 0) : -1;
        sqlite3_reset(st_);
        return v;
    }
    // The first column of the first row as text.
    QString text() {
        QString v;
        if (sqlite3_step(st_) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, 0)));
        sqlite3_reset(st_);
        return v;
    }
    // Steps through the rows reading every column of each; returns the number of rows.
    int run(int limit = -1) {
        int n = 0;
        while ((limit < 0 || n < limit) && sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st_); ++c) {
                if (sqlite3_column_type(st_, c) == SQLITE_BLOB || sqlite3_column_type(st_, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_blob(st_, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(st_, c));
            }
            ++n;
        }
        sqlite3_reset(st_);
        return n;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

int subjectsOf(const benchmark::State& state) { return int(state.range(0)); }

// A search after an open: the steady cost of a search, measured after a first one
// (BM_FirstKeystroke times the first one, cold).
void warmUp(db::Table& t) { benchmark::DoNotOptimize(t.recordCount() > 0 && t.locate("NoSbj", 1)); }
int nextSubject(int& n, int subjects) { return n = int((qint64(n) * 7919 + 13) % subjects) + 1; }

void sizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(1000000); }

// A baseline that found other rows than the table layer does not count.
void expectSame(benchmark::State& state, qint64 baseline, qint64 layer, const char* what) {
    if (baseline != layer)
        state.SkipWithError(QStringLiteral("%1: the baseline found %2, the table layer %3")
                                .arg(QLatin1String(what)).arg(baseline).arg(layer).toUtf8().constData());
}

// A table-layer operation, given the card index it works on; its size is the first argument.
using Operation = void (*)(benchmark::State&, const db::DatabasePtr&);
// The arguments of a registration, given the sizes of card index it runs at.
using Shape = void (*)(benchmark::internal::Benchmark*, const std::vector<int64_t>& subjects);

void bySize(benchmark::internal::Benchmark* b, const std::vector<int64_t>& subjects) {
    for (int64_t n : subjects) b->Arg(n);
}

// Registers an operation on the embedded card indexes (BM_X/size) and on the server's
// (BM_X/server/size), the one body for both.
bool onBothEngines(const char* name, Operation op, Shape shape, benchmark::TimeUnit unit,
                   int64_t iterations = 0) {
    benchmark::internal::Benchmark* embedded = benchmark::RegisterBenchmark(
        name, [op](benchmark::State& state) { op(state, benchDb(subjectsOf(state))); });
    benchmark::internal::Benchmark* server = benchmark::RegisterBenchmark(
        (std::string(name) + "/server").c_str(), [op](benchmark::State& state) {
            QString why;
            const db::DatabasePtr d = serverDb(why);
            if (!d) {
                state.SkipWithError(why.toUtf8().constData());
                return;
            }
            op(state, d);
        });
    shape(embedded, {100000, 1000000});
    shape(server, {kServerSubjects});
    for (benchmark::internal::Benchmark* b : {embedded, server}) {
        b->Unit(unit);
        if (iterations > 0) b->Iterations(iterations);
    }
    return true;
}

#define BENCHMARK_ON_BOTH_ENGINES(op, ...) \
    [[maybe_unused]] const bool op##Registered = onBothEngines(#op, op, __VA_ARGS__)

// ---- Locate by number, reading the row ------------------------------------------------------

void BM_LocateByNumber(benchmark::State& state, const db::DatabasePtr& d) {
    const int subjects = subjectsOf(state);
    db::Table t(d, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    warmUp(t);
    int n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.locate("NoSbj", nextSubject(n, subjects)));
        benchmark::DoNotOptimize(t.asString("FIO"));
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_LocateByNumber, bySize, benchmark::kMicrosecond);

// The key the table layer's cursor lands on after a locate in name order.
qint64 layerLocate(int subjects, const QString& field, const QVariant& value, db::LocateOptions o = {}) {
    db::Table t(benchDb(subjects), "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    return t.locate(field, value, o) ? t.currentKey() : -1;
}

void BM_Sql_LocateByNumber(benchmark::State& state) {
    const int subjects = subjectsOf(state);
    Raw q(rawHandle(subjects), "SELECT rowid, * FROM tblSubjects WHERE NoSbj = ?");
    expectSame(state, q.bind(1, subjects / 3).first(), layerLocate(subjects, "NoSbj", subjects / 3), "locate");
    int n = 1;
    for (auto _ : state) q.bind(1, nextSubject(n, subjects)).run();
}
BENCHMARK(BM_Sql_LocateByNumber)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// ---- Name search as the card index does it: a prefix, letter case counting --------------------

struct NameCase {
    const char* text;
    bool caseInsensitive;
};
// 0: a hit, 1: no match, 2: a hit ignoring case ('ё' folded too).
const NameCase kNames[] = {{"Морозов 5", false}, {"Морозов Ж", false}, {"ЁЛКИН 7", true}};

void BM_NameSearch(benchmark::State& state, const db::DatabasePtr& d) {
    const NameCase& c = kNames[state.range(1)];
    db::Table t(d, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    warmUp(t);
    db::LocateOptions o;
    o.partialKey = true;
    o.caseInsensitive = c.caseInsensitive;
    for (auto _ : state) benchmark::DoNotOptimize(t.locate("FIO", QString::fromUtf8(c.text), o));
}
void byName(benchmark::internal::Benchmark* b, const std::vector<int64_t>& subjects) {
    b->ArgsProduct({subjects, {0, 1, 2}});
}
BENCHMARK_ON_BOTH_ENGINES(BM_NameSearch, byName, benchmark::kMicrosecond);

// The same range of the folding order that the index keeps; case, when it counts, narrows it
// by code point range. The end of a prefix is its last character plus one. The found row is read
// whole, as the card index shows it (and as locate by number reads it).
void BM_Sql_NameSearch(benchmark::State& state) {
    const NameCase& c = kNames[state.range(1)];
    const QString text = QString::fromUtf8(c.text);
    QString end = text;
    end.back() = QChar(end.back().unicode() + 1);
    sqlite3* h = rawHandle(subjectsOf(state));
    Raw ci(h, "SELECT rowid, * FROM tblSubjects WHERE FIO COLLATE RU_NOCASE >= ?1 AND "
              "FIO COLLATE RU_NOCASE < ?2 ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 1");
    Raw cs(h, "SELECT rowid, * FROM tblSubjects WHERE FIO COLLATE RU_NOCASE >= ?1 AND "
              "FIO COLLATE RU_NOCASE < ?2 AND FIO >= ?1 AND FIO < ?3 "
              "ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 1");
    Raw& q = c.caseInsensitive ? ci : cs;
    db::LocateOptions o;
    o.partialKey = true;
    o.caseInsensitive = c.caseInsensitive;
    q.bind16(1, text).bind16(2, text + QChar(0xFFFF));
    if (!c.caseInsensitive) q.bind16(3, end);
    expectSame(state, q.first(), layerLocate(subjectsOf(state), "FIO", text, o), "name search");
    // Each keystroke binds its text.
    for (auto _ : state) {
        q.bind16(1, text).bind16(2, text + QChar(0xFFFF));
        if (!c.caseInsensitive) q.bind16(3, end);
        q.run();
    }
}
BENCHMARK(BM_Sql_NameSearch)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// ---- The first keystroke after an open, cold ---------------------------------------------------

// A new cursor each time: the open (the count and the first keys) and the first name search.
void BM_FirstKeystroke(benchmark::State& state, const db::DatabasePtr& d) {
    db::LocateOptions o;
    o.partialKey = true;
    for (auto _ : state) {
        db::Table t(d, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        benchmark::DoNotOptimize(t.locate("FIO", QString::fromUtf8(kNames[0].text), o));
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_FirstKeystroke, bySize, benchmark::kMillisecond);

// The count, the first screen and the search, through statements prepared once.
void BM_Sql_FirstKeystroke(benchmark::State& state) {
    sqlite3* h = rawHandle(subjectsOf(state));
    Raw count(h, "SELECT count(*) FROM tblSubjects");
    Raw screen(h, "SELECT rowid, * FROM tblSubjects ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 30");
    Raw search(h, "SELECT rowid, * FROM tblSubjects WHERE FIO COLLATE RU_NOCASE >= ?1 AND "
                  "FIO COLLATE RU_NOCASE < ?2 AND FIO >= ?1 AND FIO < ?3 "
                  "ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 1");
    const QString text = QString::fromUtf8(kNames[0].text);
    QString end = text;
    end.back() = QChar(end.back().unicode() + 1);
    db::LocateOptions o;
    o.partialKey = true;
    expectSame(state, search.bind16(1, text).bind16(2, text + QChar(0xFFFF)).bind16(3, end).first(),
               layerLocate(subjectsOf(state), "FIO", text, o), "first keystroke");
    for (auto _ : state) {
        count.run();
        screen.run();
        search.bind16(1, text).bind16(2, text + QChar(0xFFFF)).bind16(3, end).run();
    }
}
BENCHMARK(BM_Sql_FirstKeystroke)->Apply(sizes)->Unit(benchmark::kMillisecond);

// ---- The record number of a row found: what the grid's scroll bar needs -------------------------

// Subjects spread over the name order, in turn.
int spreadSubject(int& k, int subjects) { return int((qint64(++k) * 104729) % subjects) + 1; }

void BM_RecordNumberAfterLocate(benchmark::State& state, const db::DatabasePtr& d) {
    const int subjects = subjectsOf(state);
    db::Table t(d, "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    int k = 0;
    for (auto _ : state) {
        t.locate("NoSbj", spreadSubject(k, subjects));
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_RecordNumberAfterLocate, bySize, benchmark::kMillisecond);

// The row, then the rows before it in name order: all of them less those after it (a greater
// name, or the same name and a greater key); counting the rows before it directly would compare
// every name on the way with the bound, which costs some times more.
void BM_Sql_RecordNumber(benchmark::State& state) {
    const int subjects = subjectsOf(state);
    sqlite3* h = rawHandle(subjects);
    Raw row(h, "SELECT FIO, rowid, * FROM tblSubjects WHERE NoSbj = ?");
    Raw all(h, "SELECT count(*) FROM tblSubjects");
    Raw greater(h, "SELECT count(*) FROM tblSubjects WHERE FIO COLLATE RU_NOCASE > ?");
    Raw same(h, "SELECT count(*) FROM tblSubjects WHERE FIO COLLATE RU_NOCASE = ? AND rowid > ?");
    const qint64 total = all.first();
    const auto recNo = [&](int n) {
        const QString fio = row.bind(1, n).text();
        return total - greater.bind16(1, fio).first() - same.bind16(1, fio).bind(2, n).first();
    };
    {
        db::Table t(benchDb(subjects), "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        t.locate("NoSbj", subjects / 3);
        expectSame(state, recNo(subjects / 3), t.recNo(), "record number");
    }
    int k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(recNo(spreadSubject(k, subjects)));
}
BENCHMARK(BM_Sql_RecordNumber)->Apply(sizes)->Unit(benchmark::kMillisecond);

// ---- Switching the card index's order ---------------------------------------------------------

// From a row in the middle: the other order and the screen of rows around the row, read through
// the cursor. Where the row stands in the order (the grid's scroll bar) is one count more:
// BM_RecordNumberAfterLocate.
void BM_SwitchOrder(benchmark::State& state, const db::DatabasePtr& d) {
    db::Table t(d, "tblSubjects");
    t.open();
    t.locate("NoSbj", subjectsOf(state) / 2);
    bool byName = false;
    for (auto _ : state) {
        byName = !byName;
        t.setIndexName(byName ? QStringLiteral("IndxFIO") : QString());
        t.moveBy(-15);
        for (int i = 0; i < 30; ++i, t.next()) benchmark::DoNotOptimize(t.asString("FIO"));
        t.moveBy(-15);
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_SwitchOrder, bySize, benchmark::kMillisecond);

// The count and the first screen of the other order.
void BM_Sql_SwitchOrder(benchmark::State& state) {
    sqlite3* h = rawHandle(subjectsOf(state));
    Raw count(h, "SELECT count(*) FROM tblSubjects");
    Raw byName(h, "SELECT rowid, * FROM tblSubjects ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 30");
    Raw byNumber(h, "SELECT rowid, * FROM tblSubjects ORDER BY NoSbj, rowid LIMIT 30");
    expectSame(state, count.first(), subjectsOf(state), "count");
    bool name = false;
    for (auto _ : state) {
        name = !name;
        count.run();
        (name ? byName : byNumber).run();
    }
}
BENCHMARK(BM_Sql_SwitchOrder)->Apply(sizes)->Unit(benchmark::kMillisecond);

// ---- A post that moves its row in name order, and what follows it -----------------------------

// Names changed by a benchmark, put back after it so that the card index stays as generated.
void restoreNames(const db::DatabasePtr& d, const QSet<int>& subjects) {
    db::Table t(d, "tblSubjects");
    t.open();
    for (int n : subjects) {
        if (!t.locate("NoSbj", n)) continue;
        t.edit();
        t.setValue("FIO", nameOf(n));
        t.post();
    }
}

// Another subject's name: the row moves far in name order.
QString movedName(int n, int k) { return nameOf(n + 7 * k + 1); }

// Locates by number after a post moved a row: the cursor never reads the order whole for them.
void BM_LocateAfterMovingPost(benchmark::State& state, const db::DatabasePtr& d) {
    const int subjects = subjectsOf(state);
    {
        db::Table t(d, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        t.setRecNo(10);
        t.edit();
        t.setValue("FIO", QStringLiteral("Яяя"));
        t.post();
        const qint64 moved = t.currentKey();
        int n = 1;
        for (auto _ : state) {
            benchmark::DoNotOptimize(t.locate("NoSbj", nextSubject(n, subjects)));
            benchmark::DoNotOptimize(t.asString("FIO"));
        }
        restoreNames(d, {int(moved)});
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_LocateAfterMovingPost, bySize, benchmark::kMicrosecond);

// ---- Appending a subject ------------------------------------------------------------------------

// Subjects past the generated ones go again after a benchmark that appends them.
void removeAppended(const db::DatabasePtr& d, int subjects) {
    db::Table t(d, "tblSubjects");
    t.setFilter(QStringLiteral("NoSbj>%1").arg(subjects));
    t.setFiltered(true);
    t.open();
    db::Transaction tx(*d);
    while (!t.isEmpty()) t.remove();
    tx.commit();
}

void BM_AppendAndPost(benchmark::State& state, const db::DatabasePtr& d) {
    const int subjects = subjectsOf(state);
    {
        db::Table t(d, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        warmUp(t);
        int k = 0;
        for (auto _ : state) {
            t.append();
            t.setValue("FIO", nameOf(subjects + ++k));
            t.setValue("Sex", QStringLiteral("м"));
            t.setValue("BDay", QDate(1990, 1, 1));
            t.post();
        }
    }
    removeAppended(d, subjects);
}
BENCHMARK_ON_BOTH_ENGINES(BM_AppendAndPost, bySize, benchmark::kMicrosecond);

void BM_Sql_AppendAndPost(benchmark::State& state) {
    const int subjects = subjectsOf(state);
    sqlite3* h = rawHandle(subjects);
    Raw insert(h, "INSERT INTO tblSubjects (FIO, Sex, BDay) VALUES (?, ?, ?)");
    int k = 0;
    qint64 added = 0;
    for (auto _ : state) {
        insert.bind(1, nameOf(subjects + ++k).toUtf8()).bind(2, QByteArray("м")).bind(3, QByteArray("1990-01-01")).run();
        added += sqlite3_changes(h);
    }
    // One row per append, as the table layer's post adds.
    expectSame(state, added, k, "rows added");
    removeAppended(benchDb(subjects), subjects);
}
BENCHMARK(BM_Sql_AppendAndPost)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// ---- Editing one card and posting it ----------------------------------------------------------

// 0: a note, the row stays in place; 1: the name, another subject's, the row moves far in name
// order.
const char* const kEditedField[] = {"Note", "FIO"};
// A note never written before, in this run or an earlier one: the engine skips the write of a
// row that does not change, which would time no write at all.
QString editedValue(int field, int n, int k) {
    static const qint64 run = QDateTime::currentMSecsSinceEpoch();
    static qint64 serial = 0;
    return field ? movedName(n, k) : QStringLiteral("заметка %1.%2.%3").arg(run).arg(++serial).arg(k);
}

void BM_EditAndPost(benchmark::State& state, const db::DatabasePtr& d) {
    const int subjects = subjectsOf(state);
    const int field = int(state.range(1));
    QSet<int> touched;
    {
        db::Table t(d, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        warmUp(t);
        int n = 1, k = 0;
        for (auto _ : state) {
            t.locate("NoSbj", nextSubject(n, subjects));
            t.edit();
            t.setValue(kEditedField[field], editedValue(field, n, ++k));
            t.post();
            touched.insert(n);
        }
    }
    if (field) restoreNames(d, touched);
}
void byField(benchmark::internal::Benchmark* b, const std::vector<int64_t>& subjects) {
    b->ArgsProduct({subjects, {0, 1}});
}
BENCHMARK_ON_BOTH_ENGINES(BM_EditAndPost, byField, benchmark::kMicrosecond);

void BM_Sql_EditAndPost(benchmark::State& state) {
    const int subjects = subjectsOf(state);
    const int field = int(state.range(1));
    sqlite3* h = rawHandle(subjects);
    Raw read(h, "SELECT rowid, * FROM tblSubjects WHERE NoSbj = ?");
    Raw write(h, field ? "UPDATE tblSubjects SET FIO = ? WHERE rowid = ?"
                       : "UPDATE tblSubjects SET Note = ? WHERE rowid = ?");
    expectSame(state, read.bind(1, subjects / 3).first(), layerLocate(subjects, "NoSbj", subjects / 3), "locate");
    QSet<int> touched;
    int n = 1, k = 0;
    qint64 changed = 0;
    for (auto _ : state) {
        read.bind(1, nextSubject(n, subjects)).run();
        write.bind(1, editedValue(field, n, ++k).toUtf8()).bind(2, n).run();
        changed += sqlite3_changes(h);
        touched.insert(n);
    }
    expectSame(state, changed, k, "rows changed");
    if (field) restoreNames(benchDb(subjects), touched);
}
BENCHMARK(BM_Sql_EditAndPost)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// ---- Opening the card index in name order: the first screen ------------------------------------

void BM_OpenByName(benchmark::State& state, const db::DatabasePtr& d) {
    for (auto _ : state) {
        db::Table t(d, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        benchmark::DoNotOptimize(t.recordCount());
        for (int i = 0; i < 30; ++i) benchmark::DoNotOptimize(t.valueAt(i, "FIO"));
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_OpenByName, bySize, benchmark::kMillisecond);

void BM_Sql_OpenByName(benchmark::State& state) {
    sqlite3* h = rawHandle(subjectsOf(state));
    Raw count(h, "SELECT count(*) FROM tblSubjects");
    Raw screen(h, "SELECT rowid, * FROM tblSubjects ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 30");
    {
        db::Table t(benchDb(subjectsOf(state)), "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        expectSame(state, count.first(), t.recordCount(), "count");
        expectSame(state, screen.first(), t.currentKey(), "first row");
    }
    for (auto _ : state) {
        count.run();
        screen.run();
    }
}
BENCHMARK(BM_Sql_OpenByName)->Apply(sizes)->Unit(benchmark::kMillisecond);


// ---- One subject's result rows through the master link ----------------------------------------

void BM_WalkResultsThroughMasterLink(benchmark::State& state, const db::DatabasePtr& d) {
    const int subjects = subjectsOf(state);
    db::Table s(d, "tblSubjects");
    db::Table r(d, "JandorRslt");
    s.open();
    r.setIndexName("IndxNoS");
    r.setMasterLink(&s, {"NoSbj"}, {"NoSubject"});
    r.open();
    warmUp(s);
    int n = 1;
    for (auto _ : state) {
        s.locate("NoSbj", nextSubject(n, subjects));
        for (r.first(); !r.eof(); r.next()) benchmark::DoNotOptimize(r.asBytes("Scales"));
    }
}
BENCHMARK_ON_BOTH_ENGINES(BM_WalkResultsThroughMasterLink, bySize, benchmark::kMicrosecond);

void BM_Sql_WalkResults(benchmark::State& state) {
    const int subjects = subjectsOf(state);
    sqlite3* h = rawHandle(subjects);
    Raw subject(h, "SELECT rowid, * FROM tblSubjects WHERE NoSbj = ?");
    Raw rows(h, "SELECT rowid, * FROM JandorRslt WHERE NoSubject = ? ORDER BY NoSubject, rowid");
    {
        db::Table s(benchDb(subjects), "tblSubjects");
        db::Table r(benchDb(subjects), "JandorRslt");
        s.open();
        r.setIndexName("IndxNoS");
        r.setMasterLink(&s, {"NoSbj"}, {"NoSubject"});
        r.open();
        s.locate("NoSbj", subjects / 3);
        expectSame(state, rows.bind(1, subjects / 3).run(), r.recordCount(), "rows of a subject");
    }
    int n = 1;
    for (auto _ : state) {
        subject.bind(1, nextSubject(n, subjects)).run();
        rows.bind(1, n).run();
    }
}
BENCHMARK(BM_Sql_WalkResults)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The bare round trip of one prepared statement to the server, the floor under every statement
// the table layer sends there.
[[maybe_unused]] const bool roundTripRegistered = [] {
    benchmark::RegisterBenchmark("BM_Pq_RoundTrip/server", [](benchmark::State& state) {
        QString why;
        if (!serverDb(why)) {
            state.SkipWithError(why.toUtf8().constData());
            return;
        }
        PgConnection c(serverSettings, serverSettings.database);
        PQclear(PQprepare(c.handle(), "one", "SELECT 1", 0, nullptr));
        for (auto _ : state) PQclear(PQexecPrepared(c.handle(), "one", 0, nullptr, nullptr, nullptr, 1));
    })->Arg(kServerSubjects)->Unit(benchmark::kMicrosecond);
    return true;
}();

// ---- Every result row's Resp: a whole-table walk ----------------------------------------------

void BM_ReadEveryResp(benchmark::State& state, const db::DatabasePtr& d) {
    db::Table r(d, "JandorRslt");
    r.open();
    // One pass untimed, as for the baseline: the file is in the system's cache for both. Its
    // peak is the walk's memory (later passes reuse what the first one freed).
    const double peak = bench::peakGrowthMb([&] { r.forEach({"Resp"}, [](const QVariantList&) { return true; }); });
    qint64 rows = 0;
    for (auto _ : state) {
        r.forEach({"Resp"}, [&](const QVariantList& row) {
            benchmark::DoNotOptimize(row[0]);
            ++rows;
            return true;
        });
    }
    state.counters["rows"] = double(rows) / double(state.iterations());
    // What the walk adds to the resident memory at its highest.
    state.counters["walk_MB"] = peak;
}
BENCHMARK_ON_BOTH_ENGINES(BM_ReadEveryResp, bySize, benchmark::kMillisecond, 1);

void BM_Sql_ReadEveryResp(benchmark::State& state) {
    Raw q(rawHandle(subjectsOf(state)), "SELECT Resp FROM JandorRslt ORDER BY \"NoT\", rowid");
    db::Table r(benchDb(subjectsOf(state)), "JandorRslt");
    r.open();
    expectSame(state, q.run(), r.recordCount(), "rows");
    for (auto _ : state) q.run();
}
BENCHMARK(BM_Sql_ReadEveryResp)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- "Пометить все с данной датой" -------------------------------------------------------------

// Two dates in turn, so that every run changes the marks.
QDate markDate(int k) { return dateOf(1, k % 2); }

void BM_MarkAllWithDate(benchmark::State& state, const db::DatabasePtr& d) {
    db::Table s(d, "tblSubjects");
    s.open();
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.setFromDetail("IntComm", "NoSbj", "JandorRslt", "NoSubject", "NoT",
                                                 "Date", markDate(++k), 0));
}
BENCHMARK_ON_BOTH_ENGINES(BM_MarkAllWithDate, bySize, benchmark::kMillisecond);

void BM_Sql_MarkAllWithDate(benchmark::State& state) {
    sqlite3* h = rawHandle(subjectsOf(state));
    Raw q(h, "UPDATE tblSubjects SET IntComm = COALESCE((SELECT \"NoT\" FROM JandorRslt WHERE "
             "NoSubject = tblSubjects.NoSbj AND +Date = ?1 ORDER BY rowid LIMIT 1), 0) "
             "WHERE EXISTS (SELECT 1 FROM JandorRslt WHERE NoSubject = tblSubjects.NoSbj)");
    // The subjects the marking visits: those with rows, on both sides.
    {
        Raw withRows(h, "SELECT count(*) FROM tblSubjects WHERE EXISTS "
                        "(SELECT 1 FROM JandorRslt WHERE NoSubject = tblSubjects.NoSbj)");
        db::Table s(benchDb(subjectsOf(state)), "tblSubjects");
        s.open();
        db::Table r(benchDb(subjectsOf(state)), "JandorRslt");
        r.open();
        expectSame(state, withRows.first(), s.countWithDetail("NoSbj", r, "NoSubject"), "subjects with rows");
    }
    int k = 0;
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        q.bind(1, markDate(++k).toString(Qt::ISODate).toUtf8()).run();
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_Sql_MarkAllWithDate)->Apply(sizes)->Unit(benchmark::kMillisecond);

// ---- A Shift range of the card index and the selection filter ----------------------------------

void BM_RangeSelection(benchmark::State& state, const db::DatabasePtr& d) {
    db::Table s(d, "tblSubjects");
    s.open();
    for (auto _ : state) benchmark::DoNotOptimize(s.valuesBetween("NoSbj", 1000, 6000));
}
BENCHMARK_ON_BOTH_ENGINES(BM_RangeSelection, bySize, benchmark::kMicrosecond);

void BM_Sql_RangeSelection(benchmark::State& state) {
    Raw q(rawHandle(subjectsOf(state)),
          "SELECT DISTINCT NoSbj FROM tblSubjects WHERE NoSbj BETWEEN 1000 AND 6000 ORDER BY NoSbj");
    {
        db::Table s(benchDb(subjectsOf(state)), "tblSubjects");
        s.open();
        expectSame(state, q.run(), s.valuesBetween("NoSbj", 1000, 6000).size(), "numbers");
    }
    for (auto _ : state) q.run();
}
BENCHMARK(BM_Sql_RangeSelection)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    openDatabases.clear();
    serverDatabase.reset();
    for (sqlite3* h : std::as_const(openHandles)) sqlite3_close(h);
    openHandles.clear();
    return 0;
}
