// The answer-distribution window as the user meets it: from the main window's command
// "Распределение ответов..." to the window settled (shown, painted, every pending
// event handled), widgets included, on generated installations of 10 000 and 100 000 subjects
// (one Jandor row each, five for every tenth subject). The baseline does the same work without
// the window: the subjects and their rows read through sqlite3, each subject's first testing
// decoded and counted per item and option, the reference items at the window's level and every
// subject's fit from the counts; it checks that it found the window's sample size and fit total.
// The installation is laid out as the window tests lay it out (the program's folder, the
// password file, the alias database with the schema read from OSTREL_SOURCE_DIR, set it to the
// source tree). The comparison of every pair of subjects (the mean distances) then runs in the
// background and is not waited for: the window is usable meanwhile.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <map>

#include "JandorProfiles.h"
#include "JandorScoring.h"
#include "JandorTestSupport.h"
#include "UnitEys.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"
#include "Resident.h"
#include "WindowBench.h"
#include "db/Table.h"
#include "framework/windows/UnitSpclScl.h"

namespace {

struct Installation {
    QTemporaryDir dir;
    db::DatabasePtr d;
    int subjects = 0;
    qint64 rows = 0;
};

using bench::openRaw;
using bench::settle;

// The installations made, by size; removed before the application object goes.
std::map<int, std::unique_ptr<Installation>> made;

// subjects cards, each with one Jandor row answered at random (a few items left out), every
// tenth with five.
Installation& installation(int subjects)
{
    auto& slot = made[subjects];
    if (slot) return *slot;
    slot = std::make_unique<Installation>();
    Installation& s = *slot;
    s.subjects = subjects;
    const QString base = s.dir.path();
    QDir(base).mkpath(QStringLiteral("Jandor"));
    testsupport::writePassword(base, "12");
    s.d = jandor::makeJandorDatabase(base);
    sqlite3* h = openRaw(s.d);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* sbj = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO tblSubjects (FIO, Sex, BDay, Test) VALUES (?,?,?,?)", -1, &sbj, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO JandorRslt (NoSubject, Date, Resp, Summ, Cmplt, Scales) VALUES (?,?,?,?,?,?)",
                       -1, &row, nullptr);
    QRandomGenerator rng(44);
    const QByteArray scales(66, '\x05');
    const QByteArray status(64, '0');
    for (int i = 1; i <= subjects; ++i) {
        const QByteArray fio = QStringLiteral("Испытуемый %1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(sbj, 1, fio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(sbj, 2, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
        sqlite3_bind_text(sbj, 3, "1990-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(sbj, 4, status.constData(), 64, SQLITE_STATIC);
        sqlite3_step(sbj);
        sqlite3_reset(sbj);
        for (int t = 0; t < (i % 10 == 0 ? 5 : 1); ++t) {
            jandor::Answers a = jandor::blankAnswers();
            // Items answered mostly alike across the sample, so that some are reference items.
            for (int k = 0; k < jandor::kItemCount; ++k)
                a[k] = quint8(rng.bounded(100) < (k % 5 == 0 ? 3 : 40 + k % 50) ? 2 : 1);
            for (int k = 0; k < 4; ++k) a[rng.bounded(jandor::kItemCount)] = 3;
            const QByteArray resp = jandor::EncodeResp(a);
            sqlite3_bind_int(row, 1, i);
            sqlite3_bind_text(row, 2, "2020-01-01", -1, SQLITE_STATIC);
            sqlite3_bind_blob(row, 3, resp.constData(), int(resp.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(row, 4, jandor::kItemCount);
            sqlite3_bind_int(row, 5, 1);
            sqlite3_bind_blob(row, 6, scales.constData(), int(scales.size()), SQLITE_STATIC);
            sqlite3_step(row);
            sqlite3_reset(row);
            ++s.rows;
        }
    }
    sqlite3_finalize(sbj);
    sqlite3_finalize(row);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return s;
}

struct WindowFigures {
    int n = 0;
    qint64 fitTotal = 0;
};

// The window as the user meets it: the menu command of the program's main window (started on
// the first subject as the shell starts it) to the window settled; then it is closed.
WindowFigures openFromMainWindow(Installation& s, double* ms)
{
    QDir::setCurrent(s.dir.path());
    jandor::TFormEys main;
    main.start(QStringLiteral("0|1|17|"));
    main.show();
    settle();
    WindowFigures f;
    bool seen = false;
    *ms = bench::timeWindow(
        main, [&] { main.mnSpScl->trigger(); },
        [](QWidget* w) { return qobject_cast<UnitSpclScl::TFormSpclScl*>(w) != nullptr; },
        [&](QWidget* w) {
            auto* d = static_cast<UnitSpclScl::TFormSpclScl*>(w);
            f.n = d->distribution().sampleSize();
            f.fitTotal = d->distribution().fitTotal();
        },
        &seen);
    if (!seen) qFatal("the window did not open");
    return f;
}

// From the main window's menu command "Распределение ответов..." to the window settled.
void BM_AnswerDistributionFromMainWindow(benchmark::State& state)
{
    Installation& s = installation(int(state.range(0)));
    double peak = 0;
    WindowFigures f;
    for (auto _ : state) {
        double ms = 0;
        peak = std::max(peak, bench::peakGrowthMb([&] { f = openFromMainWindow(s, &ms); }));
        state.SetIterationTime(ms / 1000);
    }
    state.counters["window_MB"] = peak;
    state.counters["N"] = f.n;
}
BENCHMARK(BM_AnswerDistributionFromMainWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseManualTime();

// The same sample, counts and fits through sqlite3: the cards in number order, the rows in the
// table's order (each subject's first testing is the first of its rows met), the first testing
// of each decoded and counted, the reference items at level 0 and each subject's fit over the
// key's filled slots.
void BM_Sql_AnswerDistribution(benchmark::State& state)
{
    Installation& s = installation(int(state.range(0)));
    const UnitSpclScl::TSpclSclTest test = jandor::SpclSclTest();
    WindowFigures expected;
    {
        db::Table sbj(s.d, QStringLiteral("tblSubjects"));
        sbj.open();
        const UnitSpclScl::TSample sample = UnitSpclScl::ReadSample(test, s.d, sbj);
        UnitSpclScl::TDistribution dist(test, sample);
        dist.countSample();
        dist.evalReference(0);
        expected = {dist.sampleSize(), dist.fitTotal()};
    }
    sqlite3* h = openRaw(s.d);
    sqlite3_stmt* cards = nullptr;
    sqlite3_prepare_v2(h, "SELECT NoSbj, FIO, IntComm FROM tblSubjects ORDER BY NoSbj", -1, &cards, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(h, "SELECT NoSubject, Resp FROM JandorRslt ORDER BY \"NoT\"", -1, &rows, nullptr);
    const int items = test.ItemCount, k = test.OptCount;
    std::vector<std::pair<int, int>> keyed;
    for (int sc = 1; sc <= test.SclCount; ++sc)
        for (int slot = 1; slot <= test.KeySlots; ++slot)
            if (const int p = test.keyItemAt(sc, slot); p >= 1 && p <= items) keyed.push_back({sc, p});
    for (auto _ : state) {
        std::vector<QString> names;
        std::vector<int> at;  // by subject number: its place among the cards
        while (sqlite3_step(cards) == SQLITE_ROW) {
            const int no = sqlite3_column_int(cards, 0);
            if (size_t(no) >= at.size()) at.resize(size_t(no) + 1, -1);
            at[size_t(no)] = int(names.size());
            names.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cards, 1))));
        }
        sqlite3_reset(cards);
        std::vector<int> counts(size_t(items) * k, 0);
        std::vector<quint8> firsts(names.size() * size_t(items), 0);
        std::vector<bool> taken(names.size(), false);
        int n = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const int no = sqlite3_column_int(rows, 0);
            const int c = no >= 0 && size_t(no) < at.size() ? at[size_t(no)] : -1;
            if (c < 0 || taken[size_t(c)]) continue;
            taken[size_t(c)] = true;
            const QByteArray resp = QByteArray::fromRawData(static_cast<const char*>(sqlite3_column_blob(rows, 1)),
                                                            sqlite3_column_bytes(rows, 1));
            const std::vector<quint8> codes = test.LoadItemAnswers(resp);
            bool any = false;
            for (int i = 0; i < items; ++i)
                if (codes[size_t(i)] >= 1 && codes[size_t(i)] <= k) {
                    ++counts[size_t(i) * k + codes[size_t(i)] - 1];
                    any = true;
                }
            n += any;
            std::copy_n(codes.begin(), items, firsts.begin() + ptrdiff_t(c) * items);
        }
        sqlite3_reset(rows);
        // Level 0: every answered option qualifies; each item counts once in a fit.
        qint64 total = 0;
        std::vector<int> seen(size_t(items), -1);
        for (size_t b = 0; b < names.size(); ++b) {
            if (!taken[b]) continue;
            const quint8* a = firsts.data() + b * size_t(items);
            for (const auto& [sc, p] : keyed) {
                const int o = a[p - 1];
                if (o < 1 || o > k || seen[size_t(p - 1)] == int(b)) continue;
                seen[size_t(p - 1)] = int(b);
                total += counts[size_t(p - 1) * k + o - 1];
            }
        }
        benchmark::DoNotOptimize(names.data());
        if (n != expected.n || total != expected.fitTotal) {
            state.SkipWithError("the baseline found another sample than the window");
            break;
        }
    }
    sqlite3_finalize(cards);
    sqlite3_finalize(rows);
    sqlite3_close(h);
}
BENCHMARK(BM_Sql_AnswerDistribution)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::windowBenchMain(argc, argv, [] { made.clear(); });
}
