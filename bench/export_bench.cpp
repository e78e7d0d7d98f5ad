// The card-index export of 100 000 subjects with one result row each, beside a bare SELECT of
// the same columns through sqlite3 plus writing a file of the same size the way the export
// writes its file (under another name, synced to the disk, then put in place).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "JandorScoring.h"
#include "JandorText.h"
#include "db/Table.h"
#include "framework/core/UnitTextFile.h"
#include "Resident.h"

namespace {

constexpr int kSubjects = 100000;

QTemporaryDir& benchDir() {
    static QTemporaryDir dir;
    return dir;
}

QString folder() { return benchDir().path() + QStringLiteral("/db"); }
QString exportPath() { return benchDir().path() + QStringLiteral("/e.jandor"); }

void fill() {
    auto d = db::Database::openFolder(folder(), true);
    d->executeScript(QStringLiteral(R"(
CREATE TABLE tblSubjects (NoSbj INTEGER PRIMARY KEY AUTOINCREMENT, FIO TEXT, Sex TEXT, BDay DATE,
  Group1 INTEGER, Group2 INTEGER, Group3 INTEGER, Group4 INTEGER, Group5 INTEGER, Group6 INTEGER,
  Test TEXT, StrComm TEXT, IntComm INTEGER, Note TEXT);
CREATE TABLE JandorRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Age SMALLINT,
  Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB);
CREATE INDEX IndxNoS ON JandorRslt (NoSubject);
)"));
    // Filled through sqlite3 directly: a hundred thousand posts would only time the filling.
    sqlite3* h = nullptr;
    sqlite3_open((folder() + QStringLiteral("/tables.sqlite")).toUtf8().constData(), &h);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO tblSubjects (FIO, Sex, BDay, Group1, Group2, Group3, Group4, "
                       "Group5, Group6, Test, Note) VALUES (?, ?, '1980-03-15', 1, 1, 1, 1, 1, 1, ?, "
                       "'примечание')",
                       -1, &st, nullptr);
    const QByteArray test(64, '0');
    for (int i = 1; i <= kSubjects; ++i) {
        const QByteArray fio = QStringLiteral("Испытуемый %1").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, fio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, test.constData(), 64, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    jandor::Answers a = jandor::blankAnswers();
    for (int i = 0; i < jandor::kItemCount; ++i) a[i] = i % 3 ? jandor::kTrue : jandor::kFalse;
    const QByteArray resp = jandor::EncodeResp(a);
    const QByteArray scales(66, '\0');
    sqlite3_prepare_v2(h,
                       "INSERT INTO JandorRslt (NoSubject, Date, Resp, Summ, Scales) VALUES (?, "
                       "'2005-03-15', ?, 480, ?)",
                       -1, &st, nullptr);
    for (int i = 1; i <= kSubjects; ++i) {
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_blob(st, 2, resp.constData(), int(resp.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 3, scales.constData(), int(scales.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The export's file; false when it could not be written.
bool exportOnce(const db::Table& sbj, const db::Table& rslt) {
    UnitC0mm0n::TextFileWriter out(exportPath());
    out.open();
    jandor::WriteCardExport(
        UnitC0mm0n::OpenCardSample(sbj, jandor::exportCardFields(), rslt, jandor::exportRowFields()), out);
    return out.commit();
}

// The size of the export's file, known before either side is timed, so that the baseline
// writes as much in any run order.
qint64 exportSize = 0;

void BM_ExportCardIndex(benchmark::State& state) {
    auto d = db::Database::openFolder(folder(), false);
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    sbj.open();
    db::Table rslt(d, QStringLiteral("JandorRslt"));
    rslt.open();
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, bench::peakGrowthMb([&] {
            if (!exportOnce(sbj, rslt)) state.SkipWithError("write failed");
        }));
    }
    // What the export adds to the resident memory at its highest.
    state.counters["walk_MB"] = peak;
}
BENCHMARK(BM_ExportCardIndex)->Unit(benchmark::kMillisecond);

// Steps through a query's rows; returns how many there were.
int step(sqlite3* h, const char* sql, qint64& bytes) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    const int columns = sqlite3_column_count(st);
    int rows = 0;
    for (; sqlite3_step(st) == SQLITE_ROW; ++rows)
        for (int c = 0; c < columns; ++c) bytes += sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
    return rows;
}

void BM_Sql_SelectAndWrite(benchmark::State& state) {
    sqlite3* h = nullptr;
    sqlite3_open((folder() + QStringLiteral("/tables.sqlite")).toUtf8().constData(), &h);
    const QByteArray data(exportSize, 'x');
    // The table layer's sample: its subjects, and the rows of those that have any.
    auto d = db::Database::openFolder(folder(), false);
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    sbj.open();
    db::Table rslt(d, QStringLiteral("JandorRslt"));
    rslt.open();
    const int layerRows = sbj.recordCount() + rslt.recordCount();
    for (auto _ : state) {
        qint64 bytes = 0;
        const int rows =
            step(h,
                 "SELECT NoSbj, FIO, Sex, BDay, Group1, Group2, Group3, Group4, Group5, Group6, Note, "
                 "Test FROM tblSubjects ORDER BY NoSbj",
                 bytes) +
            step(h, "SELECT NoSubject, \"NoT\", Date, Summ, Resp, Scales FROM JandorRslt ORDER BY \"NoT\"", bytes);
        if (rows != layerRows) {
            state.SkipWithError("the baseline read other rows than the export walks");
            break;
        }
        benchmark::DoNotOptimize(bytes);
        QSaveFile f(benchDir().path() + QStringLiteral("/raw.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        if (!f.commit()) state.SkipWithError("write failed");
    }
    sqlite3_close(h);
}
BENCHMARK(BM_Sql_SelectAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fill();
    {
        auto d = db::Database::openFolder(folder(), false);
        db::Table sbj(d, QStringLiteral("tblSubjects"));
        sbj.open();
        db::Table rslt(d, QStringLiteral("JandorRslt"));
        rslt.open();
        if (!exportOnce(sbj, rslt)) qFatal("the export could not be written");
        exportSize = QFileInfo(exportPath()).size();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
