// The card-index export of 100 000 subjects with one result row each, beside a bare SELECT of
// the same columns through sqlite3 plus writing a file of the same size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "JandorScoring.h"
#include "JandorText.h"
#include "db/Table.h"
#include "framework/UnitTextFile.h"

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
    db::Transaction tx(*d);
    db::Table s(d, QStringLiteral("tblSubjects"));
    s.open();
    db::Table r(d, QStringLiteral("JandorRslt"));
    r.open();
    jandor::Answers a = jandor::blankAnswers();
    for (int i = 0; i < jandor::kItemCount; ++i) a[i] = i % 3 ? jandor::kTrue : jandor::kFalse;
    const QByteArray resp = jandor::EncodeResp(a);
    for (int i = 1; i <= kSubjects; ++i) {
        s.append();
        s.setValue(QStringLiteral("FIO"), QStringLiteral("Испытуемый %1").arg(i));
        s.setValue(QStringLiteral("Sex"), i % 2 ? QStringLiteral("м") : QStringLiteral("ж"));
        s.setValue(QStringLiteral("BDay"), QDate(1980, 3, 15));
        for (int g = 1; g <= 6; ++g) s.setValue(QStringLiteral("Group%1").arg(g), 1);
        s.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
        s.setValue(QStringLiteral("Note"), QStringLiteral("примечание"));
        s.post();
        r.append();
        r.setValue(QStringLiteral("NoSubject"), i);
        r.setValue(QStringLiteral("Date"), QDate(2005, 3, 15));
        r.setValue(QStringLiteral("Summ"), 480);
        r.setBytes(QStringLiteral("Resp"), resp);
        r.post();
    }
    tx.commit();
}

void BM_ExportCardIndex(benchmark::State& state) {
    auto d = db::Database::openFolder(folder(), false);
    db::Table sbj(d, QStringLiteral("tblSubjects"));
    sbj.open();
    db::Table rslt(d, QStringLiteral("JandorRslt"));
    rslt.open();
    for (auto _ : state) {
        UnitC0mm0n::TextFileWriter out(exportPath());
        out.open();
        jandor::WriteCardExport(UnitC0mm0n::ReadCardSample(sbj, jandor::exportCardFields(), rslt,
                                                           jandor::exportRowFields()),
                                out);
        if (!out.commit()) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_ExportCardIndex)->Unit(benchmark::kMillisecond);

void step(sqlite3* h, const char* sql, qint64& bytes) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) bytes += sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
}

void BM_Sql_SelectAndWrite(benchmark::State& state) {
    sqlite3* h = nullptr;
    sqlite3_open((folder() + QStringLiteral("/tables.sqlite")).toUtf8().constData(), &h);
    QFile exported(exportPath());
    const qint64 size = exported.exists() ? exported.size() : 100 * 1024 * 1024;
    const QByteArray data(size, 'x');
    for (auto _ : state) {
        qint64 bytes = 0;
        step(h,
             "SELECT NoSbj, FIO, Sex, BDay, Group1, Group2, Group3, Group4, Group5, Group6, Note, "
             "Test FROM tblSubjects ORDER BY NoSbj",
             bytes);
        step(h, "SELECT NoSubject, NoT, Date, Summ, Resp, Scales FROM JandorRslt ORDER BY NoT",
             bytes);
        benchmark::DoNotOptimize(bytes);
        QFile f(benchDir().path() + QStringLiteral("/raw.txt"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
        f.close();
    }
    sqlite3_close(h);
}
BENCHMARK(BM_Sql_SelectAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fill();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
