// The card index at full size: 100 000 subjects and 500 000 result rows. Each table-layer
// operation is measured beside the same query run through sqlite3 directly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "db/Table.h"

namespace {

constexpr int kSubjects = 100000;
constexpr int kResults = 500000;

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
    return h;
}

QString benchFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        auto d = db::Database::openFolder(dir.path(), true);
        d->executeScript(R"(
CREATE TABLE tblSubjects (NoSbj INTEGER PRIMARY KEY AUTOINCREMENT, FIO TEXT, Sex TEXT, BDay DATE,
  Test TEXT, StrComm TEXT, IntComm INTEGER, Note TEXT);
CREATE INDEX IndxFIO ON tblSubjects (FIO COLLATE RU_NOCASE);
CREATE TABLE JandorRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Age SMALLINT,
  Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB);
CREATE INDEX IndxNoS ON JandorRslt (NoSubject);
)");
        sqlite3* h = openRaw(dir.path());
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO tblSubjects (FIO, Sex, BDay, Test, StrComm) VALUES (?,?,?,?,?)",
                           -1, &st, nullptr);
        const QStringList family = {"Иванов", "петров", "Сидоров", "Кузнецов", "смирнов", "Попов",
                                    "Васильев", "Соколов", "Михайлов", "Новиков", "Фёдоров", "Морозов"};
        auto* rng = QRandomGenerator::global();
        for (int i = 0; i < kSubjects; ++i) {
            const QByteArray fio = (family[rng->bounded(int(family.size()))] + " " +
                                    QString::number(rng->bounded(1000000)))
                                       .toUtf8();
            sqlite3_bind_text(st, 1, fio.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, "1990-01-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, QByteArray(64, '0').constData(), 64, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, i % 3 ? "0" : "1", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h, "INSERT INTO JandorRslt (NoSubject, Summ, Scales) VALUES (?,?,?)", -1,
                           &st, nullptr);
        const QByteArray scales(66, '\x01');
        for (int i = 0; i < kResults; ++i) {
            sqlite3_bind_int(st, 1, 1 + rng->bounded(kSubjects));
            sqlite3_bind_int(st, 2, 480);
            sqlite3_bind_blob(st, 3, scales.constData(), 66, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    return dir.path();
}

db::DatabasePtr benchDb() {
    static db::DatabasePtr d = db::Database::openFolder(benchFolder());
    return d;
}

void runSql(sqlite3* h, const char* sql, int rowsToRead = -1) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW && (rowsToRead < 0 || n < rowsToRead)) {
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        ++n;
    }
    sqlite3_finalize(st);
}

sqlite3* rawHandle() {
    static sqlite3* h = openRaw(benchFolder());
    return h;
}

void BM_OpenSubjectsByName(benchmark::State& state) {
    auto d = benchDb();
    for (auto _ : state) {
        db::Table t(d, "tblSubjects");
        t.setIndexName("IndxFIO");
        t.open();
        for (int i = 0; i < 30 && !t.eof(); ++i) {
            benchmark::DoNotOptimize(t.asString("FIO"));
            t.next();
        }
    }
}
BENCHMARK(BM_OpenSubjectsByName)->Unit(benchmark::kMillisecond);

void BM_Sql_OpenSubjectsByName(benchmark::State& state) {
    for (auto _ : state) {
        runSql(rawHandle(), "SELECT rowid FROM tblSubjects ORDER BY FIO COLLATE RU_NOCASE, rowid");
        runSql(rawHandle(), "SELECT rowid, * FROM tblSubjects ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 64");
    }
}
BENCHMARK(BM_Sql_OpenSubjectsByName)->Unit(benchmark::kMillisecond);

void BM_LocateByNumber(benchmark::State& state) {
    db::Table t(benchDb(), "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    int n = 1;
    for (auto _ : state) {
        n = n * 7919 % kSubjects + 1;
        benchmark::DoNotOptimize(t.locate("NoSbj", n));
    }
}
BENCHMARK(BM_LocateByNumber)->Unit(benchmark::kMicrosecond);

void BM_Sql_LocateByNumber(benchmark::State& state) {
    int n = 1;
    for (auto _ : state) {
        n = n * 7919 % kSubjects + 1;
        const QByteArray sql = "SELECT rowid FROM tblSubjects WHERE NoSbj = " + QByteArray::number(n);
        runSql(rawHandle(), sql.constData());
    }
}
BENCHMARK(BM_Sql_LocateByNumber)->Unit(benchmark::kMicrosecond);

void BM_LocateByNamePrefix(benchmark::State& state) {
    db::Table t(benchDb(), "tblSubjects");
    t.setIndexName("IndxFIO");
    t.open();
    for (auto _ : state) benchmark::DoNotOptimize(t.locate("FIO", "МОРОЗОВ 5", {true, true}));
}
BENCHMARK(BM_LocateByNamePrefix)->Unit(benchmark::kMillisecond);

void BM_Sql_LocateByNamePrefix(benchmark::State& state) {
    for (auto _ : state)
        runSql(rawHandle(),
               "SELECT rowid FROM tblSubjects WHERE lower(FIO) LIKE 'морозов 5%' "
               "ORDER BY FIO COLLATE RU_NOCASE, rowid LIMIT 1");
}
BENCHMARK(BM_Sql_LocateByNamePrefix)->Unit(benchmark::kMillisecond);

void BM_FilterAllSubjects(benchmark::State& state) {
    db::Table t(benchDb(), "tblSubjects");
    t.open();
    for (auto _ : state) {
        t.setFilter("(StrComm=1)");
        t.setFiltered(true);
        benchmark::DoNotOptimize(t.recordCount());
        t.setFiltered(false);
    }
}
BENCHMARK(BM_FilterAllSubjects)->Unit(benchmark::kMillisecond);

void BM_Sql_FilterAllSubjects(benchmark::State& state) {
    for (auto _ : state) {
        runSql(rawHandle(), "SELECT rowid FROM tblSubjects WHERE StrComm = '1' ORDER BY NoSbj");
        runSql(rawHandle(), "SELECT rowid FROM tblSubjects ORDER BY NoSbj");
    }
}
BENCHMARK(BM_Sql_FilterAllSubjects)->Unit(benchmark::kMillisecond);

void BM_WalkResultsThroughMasterLink(benchmark::State& state) {
    db::Table s(benchDb(), "tblSubjects");
    db::Table r(benchDb(), "JandorRslt");
    r.setIndexName("IndxNoS");
    s.open();
    r.open();
    r.setMasterLink(&s, {"NoSbj"}, {"NoSubject"});
    int n = 1;
    for (auto _ : state) {
        n = n * 7919 % kSubjects + 1;
        s.locate("NoSbj", n);
        for (r.first(); !r.eof(); r.next()) benchmark::DoNotOptimize(r.asBytes("Scales"));
    }
}
BENCHMARK(BM_WalkResultsThroughMasterLink)->Unit(benchmark::kMicrosecond);

void BM_Sql_WalkResults(benchmark::State& state) {
    int n = 1;
    for (auto _ : state) {
        n = n * 7919 % kSubjects + 1;
        const QByteArray locate = "SELECT rowid FROM tblSubjects WHERE NoSbj = " + QByteArray::number(n);
        runSql(rawHandle(), locate.constData());
        const QByteArray sql = "SELECT * FROM JandorRslt WHERE NoSubject = " + QByteArray::number(n) +
                               " ORDER BY NoSubject, rowid";
        runSql(rawHandle(), sql.constData());
    }
}
BENCHMARK(BM_Sql_WalkResults)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
