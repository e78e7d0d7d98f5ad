// The answer distribution of 20 000 inventory results (480 items) as the window computes it
// on opening, and the nearest standard profile among 100 000 profiles.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "JandorProfiles.h"
#include "JandorScoring.h"
#include "db/Table.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/StdProfiles.h"
#include "Resident.h"

namespace {

constexpr int kSample = 20000;
constexpr int kProfiles = 100000;

db::DatabasePtr benchDatabase()
{
    static QTemporaryDir dir;
    static db::DatabasePtr d;
    if (d) return d;
    d = db::Database::openFolder(dir.path(), true);
    d->executeScript(QStringLiteral(R"(
CREATE TABLE tblSubjects (NoSbj INTEGER PRIMARY KEY AUTOINCREMENT, FIO TEXT, Sex TEXT,
  IntComm INTEGER);
CREATE TABLE JandorRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER,
  Resp BLOB, Summ SMALLINT, Scales BLOB);
CREATE INDEX JandorRslt_IndxNoS ON JandorRslt (NoSubject);
CREATE TABLE jandorTypes (NoTp INTEGER PRIMARY KEY AUTOINCREMENT, SName TEXT, TSex TEXT,
  Corr INTEGER, SDescr MEMO, SScore BLOB);
WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000)
INSERT INTO jandorTypes (SName, TSex, Corr, SScore)
  SELECT 'Профиль ' || x, CASE x % 3 WHEN 0 THEN 'м' WHEN 1 THEN 'ж' ELSE '-' END, 0,
         randomblob(36) FROM c;
)"));
    db::Transaction tx(*d);
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    db::Table rslt(d, QStringLiteral("JandorRslt"));
    sbj.open();
    rslt.open();
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < kSample; ++i) {
        sbj.append();
        sbj.setValue(QStringLiteral("FIO"), QStringLiteral("Испытуемый %1").arg(i));
        sbj.post();
        jandor::Answers a = jandor::blankAnswers();
        for (int k = 0; k < jandor::kItemCount; ++k) a[k] = quint8(1 + rng->bounded(2));
        rslt.append();
        rslt.setValue(QStringLiteral("NoSubject"), sbj.asInt(QStringLiteral("NoSbj")));
        rslt.setBytes(QStringLiteral("Resp"), jandor::EncodeResp(a));
        rslt.setValue(QStringLiteral("Summ"), jandor::kItemCount);
        rslt.setBytes(QStringLiteral("Scales"), QByteArray(66, '\x05'));
        rslt.post();
    }
    tx.commit();
    return d;
}

// Opening the window: the sample read in bulk, counted, its reference data at a level and the
// fit statistics.
void BM_AnswerDistribution20000(benchmark::State& state)
{
    auto d = benchDatabase();
    const UnitSpclScl::TSpclSclTest test = jandor::SpclSclTest();
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    sbj.open();
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, bench::peakGrowthMb([&] {
            const UnitSpclScl::TSample sample = UnitSpclScl::ReadSample(test, d, sbj);
            UnitSpclScl::TDistribution dist(test, sample);
            dist.countSample();
            dist.evalReference(50);
            benchmark::DoNotOptimize(dist.sampleStats());
        }));
    }
    // What opening the window adds to the resident memory at its highest (the sample included).
    state.counters["walk_MB"] = peak;
}
BENCHMARK(BM_AnswerDistribution20000)->Unit(benchmark::kMillisecond);

// What of the opening the baseline does too: the sample read, decoded and counted per item,
// without the reference data and fit statistics the window computes from the counts.
void BM_AnswerDistributionReadAndCount20000(benchmark::State& state)
{
    auto d = benchDatabase();
    const UnitSpclScl::TSpclSclTest test = jandor::SpclSclTest();
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    sbj.open();
    for (auto _ : state) {
        const UnitSpclScl::TSample sample = UnitSpclScl::ReadSample(test, d, sbj);
        UnitSpclScl::TDistribution dist(test, sample);
        dist.countSample();
        benchmark::DoNotOptimize(dist.count(1, 1));
    }
}
BENCHMARK(BM_AnswerDistributionReadAndCount20000)->Unit(benchmark::kMillisecond);

// The same rows through sqlite3: the subjects, their rows' answers decoded and counted per item
// and option; it checks that it read the rows the window's sample holds.
void BM_Sql_AnswerDistribution20000(benchmark::State& state)
{
    auto d = benchDatabase();
    const UnitSpclScl::TSpclSclTest test = jandor::SpclSclTest();
    qint64 sampleRows = 0;
    {
        db::Table sbj(d, QStringLiteral("tblSubjects"));
        sbj.open();
        sampleRows = UnitSpclScl::ReadSample(test, d, sbj).rowNoT.size();
    }
    sqlite3* h = nullptr;
    sqlite3_open(d->filePath().toUtf8().constData(), &h);
    sqlite3_stmt* subjects = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(h, "SELECT NoSbj, FIO, IntComm FROM tblSubjects ORDER BY NoSbj", -1, &subjects, nullptr);
    sqlite3_prepare_v2(h, "SELECT \"NoT\", NoSubject, Resp FROM JandorRslt ORDER BY \"NoT\"", -1, &rows, nullptr);
    std::vector<int> counts(size_t(test.ItemCount) * 256);
    for (auto _ : state) {
        qint64 n = 0;
        while (sqlite3_step(subjects) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(subjects, 1));
        sqlite3_reset(subjects);
        std::fill(counts.begin(), counts.end(), 0);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const QByteArray resp(static_cast<const char*>(sqlite3_column_blob(rows, 2)), sqlite3_column_bytes(rows, 2));
            const std::vector<quint8> codes = test.LoadItemAnswers(resp);
            for (int i = 0; i < test.ItemCount && i < int(codes.size()); ++i) ++counts[size_t(i) * 256 + codes[i]];
            ++n;
        }
        sqlite3_reset(rows);
        benchmark::DoNotOptimize(counts.data());
        if (n != sampleRows) {
            state.SkipWithError("the baseline read other rows than the sample holds");
            break;
        }
    }
    sqlite3_finalize(subjects);
    sqlite3_finalize(rows);
    sqlite3_close(h);
}
BENCHMARK(BM_Sql_AnswerDistribution20000)->Unit(benchmark::kMillisecond);

// The mean-distance bars at the largest sample the window compares pair by pair.
void BM_MeanDistances2000(benchmark::State& state)
{
    auto d = benchDatabase();
    const UnitSpclScl::TSpclSclTest test = jandor::SpclSclTest();
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.setFilter(QStringLiteral("NoSbj<=2000"));
    sbj.setFiltered(true);
    const UnitSpclScl::TSample sample = UnitSpclScl::ReadSample(test, d, sbj);
    UnitSpclScl::TDistribution dist(test, sample);
    dist.countSample();
    std::vector<double> bars;
    for (auto _ : state) benchmark::DoNotOptimize(dist.meanDistances(true, bars));
}
BENCHMARK(BM_MeanDistances2000)->Unit(benchmark::kMillisecond);

// The nearest standard profile among 100 000 profiles (after a first search has read them once).
void BM_NearestProfile100000(benchmark::State& state)
{
    auto d = benchDatabase();
    db::Table profiles(d, QStringLiteral("jandorTypes"));
    profiles.open();
    const UnitSpro::TStdProfileStore store = jandor::ProfileStore();
    QVector<int> subject;
    for (int i = 0; i < jandor::kScaleCount; ++i) subject << 4000 + 300 * i;
    UnitSpro::NearestStdProfile(profiles, store, subject, QStringLiteral("м"), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            UnitSpro::NearestStdProfile(profiles, store, subject, QStringLiteral("м"), false));
}
BENCHMARK(BM_NearestProfile100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
