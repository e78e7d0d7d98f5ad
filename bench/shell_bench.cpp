// The shell's bulk walks at full size: the scale export of 100 000 subjects with rows of every
// test whose result table the schema holds, beside a bare sqlite3 SELECT of the same columns;
// the import of 10 000 subjects with 50 000 result rows from another installation; and the
// matching of a field installation's subjects against the card index of 100 000. Run from
// the source tree, or with OSTREL_SOURCE_DIR set to it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ResultValues.h"
#include "ScaleExport.h"
#include "ShellImport.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "Resident.h"

using namespace shell;

namespace {

constexpr int kExportSubjects = 100000;
constexpr int kImportSubjects = 10000;
constexpr int kImportRows = 50000;

// A fresh installation database with the project's schema, read from OSTREL_SOURCE_DIR (the
// source tree; the current folder when unset).
db::DatabasePtr makeInstallation(const QString& root) {
    auto d = db::Database::openFolder(root + QStringLiteral("/DBNetKvari0"), true);
    const QString source = qEnvironmentVariable("OSTREL_SOURCE_DIR", QStringLiteral("."));
    QDir schema(source + QStringLiteral("/schema"));
    if (!schema.exists()) qFatal("schema folder not found: set OSTREL_SOURCE_DIR to the source tree");
    for (const QString& f : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(schema.filePath(f));
        file.open(QIODevice::ReadOnly);
        d->executeScript(QString::fromUtf8(file.readAll()));
    }
    return d;
}

// The folding order that the table layer registers for the card index's name indexes.
int foldedOrder(void*, int la, const void* a, int lb, const void* b) {
    const int c = QString::compare(QString::fromRawData(static_cast<const QChar*>(a), la / 2),
                                   QString::fromRawData(static_cast<const QChar*>(b), lb / 2), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

sqlite3* openRawDb(const db::DatabasePtr& d) {
    sqlite3* h = nullptr;
    sqlite3_open(d->filePath().toUtf8().constData(), &h);
    sqlite3_create_collation(h, "RU_NOCASE", SQLITE_UTF16, nullptr, foldedOrder);
    return h;
}

void fillSubjects(sqlite3* h, int subjects) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO tblSubjects (FIO, Sex, BDay, Test) VALUES (?,?,?,?)", -1, &st, nullptr);
    const QByteArray status(64, '0');
    for (int i = 0; i < subjects; ++i) {
        const QByteArray fio = QStringLiteral("Испытуемый %1").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, fio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "1990-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, status.constData(), 64, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// rows result rows of test n spread evenly over subjects 1..subjects.
void fillRows(const db::DatabasePtr& d, sqlite3* h, int n, int rows, int subjects) {
    const QString table = d->resolveTableName(TestCatalog::row(n).resultTable);
    const int noExp = TestCatalog::row(n).noExp;
    const QString sql = noExp
        ? QStringLiteral("INSERT INTO \"%1\" (NoSubject, Date, Cmplt, Summ, SclScrVal, NoExp) VALUES (?,?,?,?,?,?)")
        : QStringLiteral("INSERT INTO \"%1\" (NoSubject, Date, Cmplt, Summ, Scales) VALUES (?,?,?,?,?)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.arg(table).toUtf8().constData(), -1, &st, nullptr);
    const QByteArray blob(noExp ? 148 : 66, noExp ? '\x03' : '\x02');
    for (int r = 0; r < rows; ++r) {
        sqlite3_bind_int(st, 1, 1 + r % subjects);
        sqlite3_bind_text(st, 2, "2020-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, r % 2);
        sqlite3_bind_int(st, 4, 100);
        sqlite3_bind_blob(st, 5, blob.constData(), blob.size(), SQLITE_STATIC);
        if (noExp) sqlite3_bind_int(st, 6, noExp);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

struct ExportSetup {
    QTemporaryDir dir;
    db::DatabasePtr d;
    QVector<int> all;  // every test
};

// 100 000 subjects with one row of every test whose result table the schema holds.
ExportSetup& exportSetup() {
    static ExportSetup s;
    if (!s.d) {
        s.d = makeInstallation(s.dir.path());
        sqlite3* h = openRawDb(s.d);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        fillSubjects(h, kExportSubjects);
        for (int n = 1; n <= 31; ++n) {
            s.all << n;
            if (s.d->tableExists(TestCatalog::row(n).resultTable)) fillRows(s.d, h, n, kExportSubjects, kExportSubjects);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    return s;
}

void BM_ScaleExport(benchmark::State& state) {
    ExportSetup& s = exportSetup();
    db::Table sbj(s.d, QStringLiteral("tblSubjects"));
    sbj.open();
    ScaleExportRequest r;
    r.tests = s.all;
    const QString path = s.dir.filePath(QStringLiteral("scales.txt"));
    double peak = 0;
    for (auto _ : state) {
        QString error;
        peak = std::max(peak, bench::peakGrowthMb([&] {
            if (!WriteScaleExport(s.d, sbj, r, path, &error)) state.SkipWithError(error.toUtf8().constData());
        }));
    }
    state.counters["bytes"] = QFileInfo(path).size();
    // What the export adds to the resident memory at its highest.
    state.counters["walk_MB"] = peak;
}

// The same columns through sqlite3: the subjects, then every test's rows in subject order, and a
// file of the export's size written. It checks that it read the rows the export walks.
void BM_ScaleExportBareSelect(benchmark::State& state) {
    ExportSetup& s = exportSetup();
    sqlite3* h = openRawDb(s.d);
    QStringList sqls = {QStringLiteral("SELECT NoSbj, FIO, BDay, Test FROM tblSubjects ORDER BY NoSbj")};
    qint64 layerRows = 0;
    {
        db::Table sbj(s.d, QStringLiteral("tblSubjects"));
        sbj.open();
        layerRows += sbj.recordCount();
    }
    for (int n : s.all) {
        const QString table = s.d->resolveTableName(TestCatalog::row(n).resultTable);
        if (table.isEmpty()) continue;
        const int noExp = TestCatalog::row(n).noExp;
        sqls << QStringLiteral("SELECT NoSubject, Date, Cmplt, Summ, %1 FROM \"%2\"%3 ORDER BY NoSubject, \"NoT\"")
                    .arg(noExp ? QStringLiteral("SclScrVal") : QStringLiteral("Scales"), table,
                         noExp ? QStringLiteral(" WHERE NoExp = %1").arg(noExp) : QString());
        db::Table rslt(s.d);
        UnitC0mm0n::OpenRsltTable(n, s.d, rslt, TestCatalog::row(n).resultTable);
        layerRows += rslt.recordCount();
    }
    const QString exported = s.dir.filePath(QStringLiteral("scales.txt"));
    const QByteArray data(QFileInfo::exists(exported) ? QFileInfo(exported).size() : 64 << 20, 'x');
    for (auto _ : state) {
        qint64 sum = 0, rows = 0;
        for (const QString& q : sqls) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, q.toUtf8().constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < sqlite3_column_count(st); ++c) sum += sqlite3_column_bytes(st, c);
            }
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(sum);
        QFile f(s.dir.filePath(QStringLiteral("raw.txt")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
        f.close();
        if (rows != layerRows) {
            state.SkipWithError(QStringLiteral("the baseline read %1 rows, the table layer counts %2")
                                    .arg(rows).arg(layerRows).toUtf8().constData());
            break;
        }
    }
    sqlite3_close(h);
}

// The reads alone, through the table layer's streamed walk: what of the export is not formatting.
void BM_ScaleExportReadsOnly(benchmark::State& state) {
    ExportSetup& s = exportSetup();
    const auto count = [](const db::Table& t, const QStringList& fields) {
        qint64 n = 0;
        t.forEach(fields, [&n](const QVariantList&) {
            ++n;
            return true;
        });
        return n;
    };
    for (auto _ : state) {
        qint64 n = 0;
        db::Table sbj(s.d, QStringLiteral("tblSubjects"));
        sbj.open();
        n += count(sbj, {QStringLiteral("NoSbj"), QStringLiteral("FIO"), QStringLiteral("BDay"), QStringLiteral("Test")});
        for (int t : s.all) {
            db::Table rslt(s.d);
            if (!UnitC0mm0n::OpenRsltTable(t, s.d, rslt, TestCatalog::row(t).resultTable)) continue;
            rslt.setIndexFields({QStringLiteral("NoSubject"), QStringLiteral("NoT")});
            n += count(rslt, valueFields(t));
        }
        benchmark::DoNotOptimize(n);
    }
}

// An empty installation and another one with 10 000 subjects and 50 000 rows of one test.
std::pair<db::DatabasePtr, db::DatabasePtr> importInstallations(const QTemporaryDir& dir) {
    db::DatabasePtr own = makeInstallation(dir.filePath(QStringLiteral("own")));
    db::DatabasePtr src = makeInstallation(dir.filePath(QStringLiteral("field")));
    sqlite3* h = openRawDb(src);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    fillSubjects(h, kImportSubjects);
    fillRows(src, h, 17, kImportRows, kImportSubjects);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return {own, src};
}

// 10 000 subjects, all new, with 50 000 rows of one test into an empty installation.
void BM_Import(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto [own, src] = importInstallations(dir);
        state.ResumeTiming();

        ImportSource source;
        const SourceCheck check = OpenImportSource(own, src->filePath(), source);
        if (check != SourceCheck::Ok) {
            state.SkipWithError(QByteArray("source not opened: " + QByteArray::number(int(check))).constData());
            break;
        }
        const QVector<int> targets = MatchSubjects(own, source);
        std::array<AttributeMap, 6> maps{};
        ImportRun run(own, source, maps, source.tests);
        for (int i = 0; i < source.subjects.size(); ++i) run.importSubject(i, targets[i]);
        run.finish();
        if (run.counts.rows != kImportRows) state.SkipWithError("rows missing");
    }
}

// The same rows copied through sqlite3 with two set-based statements: the floor under the import
// (which matches each subject, maps its attributes and checks its rows one by one).
void BM_Sql_Import(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto [own, src] = importInstallations(dir);
        const QString table = own->resolveTableName(TestCatalog::row(17).resultTable);
        own.reset();
        state.ResumeTiming();

        sqlite3* o = nullptr;
        sqlite3_open((dir.filePath(QStringLiteral("own")) + QStringLiteral("/DBNetKvari0/tables.sqlite")).toUtf8().constData(), &o);
        sqlite3_create_collation(o, "RU_NOCASE", SQLITE_UTF16, nullptr, foldedOrder);
        const QByteArray attach = "ATTACH '" + src->filePath().toUtf8() + "' AS src";
        sqlite3_exec(o, attach.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(o, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(o, "INSERT INTO tblSubjects (NoSbj, FIO, Sex, BDay, Test) "
                        "SELECT NoSbj, FIO, Sex, BDay, Test FROM src.tblSubjects ORDER BY NoSbj",
                     nullptr, nullptr, nullptr);
        const QByteArray rows = QStringLiteral("INSERT INTO main.\"%1\" (NoSubject, Date, Cmplt, Summ, Scales) "
                                               "SELECT NoSubject, Date, Cmplt, Summ, Scales FROM src.\"%1\" "
                                               "ORDER BY \"NoT\"").arg(table).toUtf8();
        sqlite3_exec(o, rows.constData(), nullptr, nullptr, nullptr);
        const int copied = sqlite3_total_changes(o);
        sqlite3_exec(o, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(o);
        if (copied != kImportSubjects + kImportRows) {
            state.SkipWithError(QStringLiteral("the baseline copied %1 rows").arg(copied).toUtf8().constData());
            break;
        }
    }
}

// A field installation of 1 000 subjects matched against the card index of 100 000: every
// other one is a card already there (the name in other letter case), the rest are new.
constexpr int kMatchSubjects = 1000;

ImportSource matchSource() {
    ImportSource source;
    for (int i = 0; i < kMatchSubjects; ++i) {
        QVariantList subject(11);
        subject[1] = i % 2 ? QStringLiteral("Новый %1").arg(i)
                           : QStringLiteral("ИСПЫТУЕМЫЙ %1").arg(i * 97 % kExportSubjects);
        subject[2] = QDate(1990, 1, 1);
        source.subjects.push_back(subject);
    }
    return source;
}

void BM_MatchSubjects(benchmark::State& state) {
    ExportSetup& s = exportSetup();
    const ImportSource source = matchSource();
    for (auto _ : state) {
        const QVector<int> cards = MatchSubjects(s.d, source);
        const auto found = std::count_if(cards.begin(), cards.end(), [](int c) { return c != 0; });
        if (found != kMatchSubjects / 2) {
            state.SkipWithError(QStringLiteral("matched %1 subjects").arg(found).toUtf8().constData());
            break;
        }
    }
}

// The same look-ups through sqlite3: one prepared seek of the name index per subject.
void BM_Sql_MatchSubjects(benchmark::State& state) {
    ExportSetup& s = exportSetup();
    const ImportSource source = matchSource();
    sqlite3* h = openRawDb(s.d);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT NoSbj FROM tblSubjects WHERE FIO = ? COLLATE RU_NOCASE AND BDay = ? "
                              "ORDER BY NoSbj LIMIT 1", -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        sqlite3_close(h);
        return;
    }
    for (auto _ : state) {
        int found = 0;
        for (const QVariantList& subject : source.subjects) {
            const QString fio = subject[1].toString();
            sqlite3_bind_text16(st, 1, fio.utf16(), int(fio.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, "1990-01-01", -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) ++found;
            sqlite3_reset(st);
        }
        if (found != kMatchSubjects / 2) {
            state.SkipWithError(QStringLiteral("the baseline matched %1 subjects").arg(found).toUtf8().constData());
            break;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}

}  // namespace

BENCHMARK(BM_ScaleExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScaleExportBareSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScaleExportReadsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Sql_Import)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatchSubjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sql_MatchSubjects)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
