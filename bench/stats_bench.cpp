// The windows of the test programs that look at the whole sample, as the user meets them: each
// from its main window's own menu command to the window settled (shown, painted, every pending
// event handled), widgets included, on generated installations of 10 000 and 100 000 subjects
// (one result row each, five for every tenth subject, answered at random through the program's
// own coding). Baselines through sqlite3 read the same rows and do the same counting, and check
// that they found what the window found; one that does not is reported as an error.
// The schema is read from OSTREL_SOURCE_DIR: set it to the source tree.
#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <map>

#include "WindowBench.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"

// The questionnaires
#include "tests/questionnaires/Dunvale/DunvaleScoring.h"
#include "tests/questionnaires/Dunvale/UnitEys.h"
#include "tests/questionnaires/Dunvale/UnitStat.h"
#include "tests/questionnaires/Gavrel/GavrelScoring.h"
#include "tests/questionnaires/Gavrel/UnitEys.h"
#include "tests/questionnaires/Gavrel/UnitStat.h"
#include "tests/questionnaires/Hestor/HestorScoring.h"
#include "tests/questionnaires/Hestor/HestorStats.h"
#include "tests/questionnaires/Hestor/UnitEys.h"
#include "tests/questionnaires/Orvath/OrvathScoring.h"
#include "tests/questionnaires/Orvath/UnitEys.h"
#include "tests/questionnaires/common/QuestStat.h"
#include "tests/questionnaires/common/QuestStatWindow.h"
// The interpersonal questionnaire
#include "tests/interpersonal/Brantis/BrantisCompat.h"
#include "tests/interpersonal/Brantis/BrantisScoring.h"
#include "tests/interpersonal/Brantis/UnitComp.h"
#include "tests/interpersonal/Brantis/UnitEys.h"
#include "tests/interpersonal/common/MeanSdNorms.h"
#include "tests/interpersonal/common/UnitStat.h"
// The hostility and school-anxiety questionnaires
#include "tests/clinical/Wexlin/UnitEys.h"
#include "tests/clinical/Wexlin/UnitGR.h"
#include "tests/clinical/Wexlin/WexlinScoring.h"
// The colour test
#include "tests/projective/Varnel/UnitEys.h"
#include "tests/projective/Varnel/UnitStat.h"
// The portrait test
#include "framework/core/ResultRows.h"
#include "framework/core/TestCatalog.h"
#include "tests/projective/Marvik/UnitC0rr.h"
#include "tests/projective/Marvik/UnitCz.h"
#include "tests/projective/Marvik/UnitDstr.h"
// The symptom battery
#include "tests/clinical/Sorbek/SorbekScoring.h"
#include "tests/clinical/Sorbek/UnitMain.h"
#include "tests/clinical/Sorbek/UnitNorm.h"
#include "tests/clinical/Sorbek/UnitStat.h"

namespace {

using bench::Installation;
using bench::ResultRowPlan;

// Installations by program and size, made on first use and removed before the application goes.
std::map<std::pair<QString, int>, std::unique_ptr<Installation>> made;

Installation& installation(const QString& program, int subjects,
                           const std::function<std::unique_ptr<Installation>(int)>& make) {
    auto& slot = made[{program, subjects}];
    if (!slot) slot = make(subjects);
    return *slot;
}

// The common row of a questionnaire: date, age, the answers, their count, complete, no scales.
QVariantList questRow(const QByteArray& resp, int summ, int items) {
    return {QDate(2020, 1, 1), 360, resp, summ, summ == items, QByteArray(66, '\0')};
}
const QStringList kQuestColumns = {QStringLiteral("Date"),  QStringLiteral("Age"),   QStringLiteral("Resp"),
                                   QStringLiteral("Summ"), QStringLiteral("Cmplt"), QStringLiteral("Scales")};

// A program's main window, started on subject 1 and its first row as the shell starts it.
template <class Main, class... Args>
std::unique_ptr<Main> startMain(Installation& s, int noTest, Args... args) {
    QDir::setCurrent(s.base());
    testsupport::setRunFlag(s.d, true);
    auto main = std::make_unique<Main>(args...);
    main->start(QStringLiteral("1|1|%1|").arg(noTest));
    main->show();
    bench::settle();
    return main;
}

template <class Window>
bool isA(QWidget* w) {
    return qobject_cast<Window*>(w) != nullptr;
}

// The figure each window benchmark found (its sample's size), by benchmark and card index size,
// for its baseline to check against.
std::map<std::pair<std::string, int>, qint64> windowFound;

// A window's baseline through sqlite3: the cards in number order, then the rows of `table` with
// `columns` (after NoSubject) in the table's order; with firstOnly only each subject's first row.
// `work` does the window's computation on a row and says whether it entered the sample; `finish`
// what follows the walk. Before it is timed, the sample must be the window's (windowFound of
// `window`); otherwise the baseline reports an error instead of a figure.
void sqlBaseline(benchmark::State& state, const char* window, Installation& s, const QString& table,
                 const QStringList& columns, bool firstOnly, const std::function<bool(sqlite3_stmt*)>& work,
                 const std::function<void()>& finish = {}) {
    sqlite3* h = bench::openRaw(s.d);
    sqlite3_stmt* cards = nullptr;
    sqlite3_prepare_v2(h, "SELECT NoSbj FROM tblSubjects ORDER BY NoSbj", -1, &cards, nullptr);
    sqlite3_stmt* rows = nullptr;
    const QString sql = QStringLiteral("SELECT NoSubject, \"%1\" FROM %2 ORDER BY \"NoT\"")
                            .arg(columns.join(QStringLiteral("\", \"")), table);
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &rows, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(h));
    const qint64 expected = windowFound[{window, int(state.range(0))}];
    bool checked = false;
    for (auto _ : state) {
        std::vector<int> at;  // by subject number: the card's place, -1 for none
        int n = 0;
        while (sqlite3_step(cards) == SQLITE_ROW) {
            const int no = sqlite3_column_int(cards, 0);
            if (size_t(no) >= at.size()) at.resize(size_t(no) + 1, -1);
            at[size_t(no)] = n++;
        }
        sqlite3_reset(cards);
        std::vector<bool> taken(size_t(n), false);
        qint64 counted = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const int no = sqlite3_column_int(rows, 0);
            const int c = no >= 0 && size_t(no) < at.size() ? at[size_t(no)] : -1;
            if (c < 0 || (firstOnly && taken[size_t(c)])) continue;
            taken[size_t(c)] = true;
            counted += work(rows) ? 1 : 0;
        }
        sqlite3_reset(rows);
        if (finish) finish();
        if (!checked && counted != expected) {
            const std::string why = QStringLiteral("the baseline's sample of %1 is not the window's %2")
                                        .arg(counted)
                                        .arg(expected)
                                        .toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        checked = true;
    }
    sqlite3_finalize(cards);
    sqlite3_finalize(rows);
    sqlite3_close(h);
}

QByteArray blobAt(sqlite3_stmt* st, int column) {
    return QByteArray::fromRawData(static_cast<const char*>(sqlite3_column_blob(st, column)),
                                   sqlite3_column_bytes(st, column));
}

// ---- Gavrel: the sample statistics ---------------------------------------------------------------

Installation& gavrelInstallation(int subjects) {
    return installation(QStringLiteral("Gavrel"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("HolltblRslt"), kQuestColumns};
        rows.row = [](int, int, QRandomGenerator& rng) {
            gavrel::Answers a = gavrel::blankAnswers();
            for (auto& x : a) x = rng.bounded(100) < 45 ? gavrel::kYes : gavrel::kNo;
            return questRow(gavrel::EncodeResp(a), gavrel::kItemCount, gavrel::kItemCount);
        };
        return bench::makeInstallation(
            QStringLiteral("Gavrel"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("gavrel.sql")}, n,
            {rows}, [](db::DatabasePtr& d) {
                testsupport::fillItems(d, QStringLiteral("hollQstn"), gavrel::kItemCount,
                                       QStringLiteral("Вопрос"), QStringLiteral("field1"));
            });
    });
}

void BM_GavrelStatistics(benchmark::State& state) {
    Installation& s = gavrelInstallation(int(state.range(0)));
    int n = 0;
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<gavrel::TFormEys>(s, gavrel::kNoTest);
        n = 0;
        return bench::timeWindow(
            *main, [&] { main->mnStatist->trigger(); }, isA<gavrel::TFormStat>,
            [&](QWidget*) { n = main->sampleStatistics().count(); }, seen);
    });
    state.counters["N"] = n;
    windowFound[{"Gavrel", int(state.range(0))}] = n;
}
BENCHMARK(BM_GavrelStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Each subject's first row decoded, scored and added to the six histograms.
void BM_Sql_GavrelStatistics(benchmark::State& state) {
    Installation& s = gavrelInstallation(int(state.range(0)));
    gavrel::SampleStatistics stats({});
    sqlBaseline(state, "Gavrel", s, QStringLiteral("HolltblRslt"), {QStringLiteral("Summ"), QStringLiteral("Resp")}, true,
                [&](sqlite3_stmt* r) {
                    if (sqlite3_column_int(r, 1) == 0) return false;
                    stats.add(gavrel::CalcGavrelTypes(gavrel::DecodeResp(blobAt(r, 2))));
                    return true;
                });
}
BENCHMARK(BM_Sql_GavrelStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Hestor and Orvath: the shared statistics window ----------------------------------------------

Installation& hestorInstallation(int subjects) {
    return installation(QStringLiteral("Hestor"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("hestorRslt"), kQuestColumns};
        rows.row = [](int, int, QRandomGenerator& rng) {
            hestor::Answers a = hestor::blankAnswers();
            for (auto& x : a)
                x = hestor::withGrade(hestor::withGrade(hestor::withGrade(hestor::kUnrated, 1, 1 + rng.bounded(3)), 2,
                                                        1 + rng.bounded(3)),
                                      3, 1 + rng.bounded(3));
            return questRow(hestor::EncodeResp(a), hestor::countAnswered(a), hestor::kItemCount);
        };
        return bench::makeInstallation(
            QStringLiteral("ZANDEL"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("hestor.sql")}, n,
            {rows}, [](db::DatabasePtr& d) {
                testsupport::fillItems(d, QStringLiteral("hestorQstn"), hestor::kItemCount,
                                       QStringLiteral("Занятие"), QStringLiteral("Field1"));
            });
    });
}

void BM_HestorStatistics(benchmark::State& state) {
    Installation& s = hestorInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<hestor::TFormEys>(s, hestor::kNoTest);
        return bench::timeWindow(
            *main, [&] { main->mnStatist->trigger(); }, isA<quest::TFormStat>,
            [&](QWidget*) {
                windowFound[{"Hestor", int(state.range(0))}] =
                    hestor::SampleOfCardIndex(*main->TblSbj, *main->tblRslt, hestor::HestorScores{}).stat().count();
            },
            seen);
    });
}
BENCHMARK(BM_HestorStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Every row decoded, scored and added to the five histograms when it has an answer.
void BM_Sql_HestorStatistics(benchmark::State& state) {
    Installation& s = hestorInstallation(int(state.range(0)));
    quest::HistStat stat(std::vector<int>(hestor::kSphereCount, 60), std::vector<int>(hestor::kSphereCount, 0));
    sqlBaseline(state, "Hestor", s, QStringLiteral("hestorRslt"), {QStringLiteral("Summ"), QStringLiteral("Resp")}, false,
                [&](sqlite3_stmt* r) {
                    if (sqlite3_column_int(r, 1) == 0) return false;
                    const hestor::Answers a = hestor::DecodeResp(blobAt(r, 2));
                    if (hestor::countAnswered(a) <= 0) return false;
                    const hestor::HestorScores x = hestor::CalcHestorSpheres(a);
                    stat.add(std::vector<int>(x.sphere.begin(), x.sphere.end()));
                    return true;
                });
}
BENCHMARK(BM_Sql_HestorStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

Installation& orvathInstallation(int subjects) {
    return installation(QStringLiteral("Orvath"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("OrvathtblRslt"), kQuestColumns};
        rows.row = [](int, int, QRandomGenerator& rng) {
            orvath::Answers a = orvath::blankAnswers();
            for (auto& x : a) x = quint8(1 + rng.bounded(3));
            return questRow(orvath::EncodeResp(a), orvath::countAnswered(a), orvath::kItemCount);
        };
        return bench::makeInstallation(
            QStringLiteral("Orvath"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("orvath.sql")}, n,
            {rows}, [](db::DatabasePtr& d) {
                testsupport::fillItems(d, QStringLiteral("OrvathQstn"), orvath::kItemCount,
                                       QStringLiteral("Утверждение"), QStringLiteral("Field1"));
            });
    });
}

void BM_OrvathStatistics(benchmark::State& state) {
    Installation& s = orvathInstallation(int(state.range(0)));
    int n = 0;
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<orvath::TFormEys>(s, orvath::kNoTest);
        return bench::timeWindow(
            *main, [&] { main->mnStatist->trigger(); }, isA<quest::TFormStat>,
            [&](QWidget*) { n = main->sampleStatistics().count(); }, seen);
    });
    state.counters["N"] = n;
    windowFound[{"Orvath", int(state.range(0))}] = n;
}
BENCHMARK(BM_OrvathStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Every row decoded, scored and added to the six histograms when it has an answer.
void BM_Sql_OrvathStatistics(benchmark::State& state) {
    Installation& s = orvathInstallation(int(state.range(0)));
    quest::HistStat stat(std::vector<int>(orvath::kScaleCount, 35), std::vector<int>(orvath::kScaleCount, 0));
    sqlBaseline(state, "Orvath", s, QStringLiteral("OrvathtblRslt"), {QStringLiteral("Summ"), QStringLiteral("Resp")}, false,
                [&](sqlite3_stmt* r) {
                    if (sqlite3_column_int(r, 1) == 0) return false;
                    const orvath::OrvathScores x = orvath::CalcOrvathScales(orvath::DecodeResp(blobAt(r, 2)));
                    if (x.answeredCount <= 0) return false;
                    stat.add(std::vector<int>(x.raw.begin(), x.raw.end()));
                    return true;
                });
}
BENCHMARK(BM_Sql_OrvathStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Dunvale: the pole statistics of the current result (no sample) -------------------------------

Installation& dunvaleInstallation(int subjects) {
    return installation(QStringLiteral("Dunvale"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("MyBrtblRslt"), kQuestColumns};
        rows.row = [](int, int, QRandomGenerator& rng) {
            dunvale::Answers a = dunvale::freshAnswers();
            for (int i = 1; i <= dunvale::kItemCount; ++i)
                dunvale::setAnswerBits(a, i, dunvale::optionBit(1 + int(rng.bounded(dunvale::optionCount(i)))));
            return questRow(dunvale::EncodeResp(a), dunvale::countAnswered(a), dunvale::kItemCount);
        };
        return bench::makeInstallation(
            QStringLiteral("Drevel"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("dunvale.sql")}, n,
            {rows});
    });
}

void BM_DunvalePoleStatistics(benchmark::State& state) {
    Installation& s = dunvaleInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<dunvale::TFormEys>(s, dunvale::kNoTest);
        return bench::timeWindow(*main, [&] { main->mnStatist->trigger(); }, isA<dunvale::TFormStat>, {}, seen);
    });
}
BENCHMARK(BM_DunvalePoleStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// ---- Brantis: compatibility in dyads and with the group ------------------------------------------

Installation& brantisInstallation(int subjects) {
    return installation(QStringLiteral("Brantis"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("BrantisRslt"), kQuestColumns};
        rows.row = [](int, int, QRandomGenerator& rng) {
            brantis::Answers a = brantis::blankAnswers();
            for (auto& x : a) x = quint8(1 + rng.bounded(brantis::kOptions));
            QVariantList r = questRow(brantis::EncodeResp(a), brantis::kItemCount, brantis::kItemCount);
            r[5] = brantis::ScalesOf(brantis::CalcRawScores(a));
            return r;
        };
        return bench::makeInstallation(
            QStringLiteral("Brantis"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("brantis.sql")}, n,
            {rows}, [](db::DatabasePtr& d) {
                testsupport::fillItems(d, QStringLiteral("BrantisQStns"), brantis::kItemCount,
                                       QStringLiteral("Утверждение"), QStringLiteral("Qstn"));
                db::Table norms(d, QStringLiteral("BrantisNorms"));
                norms.open();
                interpersonal::MeanSdNormSet set;
                set.name = QStringLiteral("Общие");
                const brantis::Norms b = brantis::BuiltInNorms();
                set.means = QVector<qint32>(b.mean.begin(), b.mean.end());
                set.sds = QVector<qint32>(b.sd.begin(), b.sd.end());
                interpersonal::WriteMeanSdNorm(norms, set, brantis::kScaleCount);
            });
    });
}

// "Совместимость c группой...": every member against all the others, and the group's means.
void BM_BrantisGroupCompatibility(benchmark::State& state) {
    Installation& s = brantisInstallation(int(state.range(0)));
    QString group;
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<brantis::TFormEys>(s, brantis::kNoTest);
        return bench::timeWindow(
            *main, [&] { main->mnGroup->trigger(); }, isA<brantis::TFormGrp>,
            [&](QWidget* w) {
                auto* g = static_cast<brantis::TFormGrp*>(w);
                group = g->strGrid1->item(0, 0) ? g->strGrid1->item(0, 0)->text() : QString();
                windowFound[{"BrantisGroup", int(state.range(0))}] = g->members().size();
            },
            seen);
    });
    state.SetLabel(group.toStdString());
}
BENCHMARK(BM_BrantisGroupCompatibility)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Each subject's first row's scores, then every member's means with all the others and the
// group's, worked out as the window does (from the counts of each pair of scores of an area).
void BM_Sql_BrantisGroupCompatibility(benchmark::State& state) {
    Installation& s = brantisInstallation(int(state.range(0)));
    QVector<brantis::CompMember> members;
    sqlBaseline(
        state, "BrantisGroup", s, QStringLiteral("BrantisRslt"), {QStringLiteral("NoT"), QStringLiteral("Scales")}, true,
        [&](sqlite3_stmt* r) {
            brantis::CompMember m;
            m.noSbj = sqlite3_column_int(r, 0);
            m.noT = sqlite3_column_int64(r, 1);
            m.raw = brantis::RawOfScales(blobAt(r, 2));
            members << m;
            return true;
        },
        [&] {
            const brantis::GroupGrid g = brantis::CalcGroup(members);
            benchmark::DoNotOptimize(g.group[0].size());
            members.clear();
        });
}
BENCHMARK(BM_Sql_BrantisGroupCompatibility)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// "Совместимость в диадах...": the main window's subject against every other member.
void BM_BrantisDyads(benchmark::State& state) {
    Installation& s = brantisInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<brantis::TFormEys>(s, brantis::kNoTest);
        return bench::timeWindow(
            *main, [&] { main->mnDiad->trigger(); }, isA<brantis::TFormComp>,
            [&](QWidget* w) {
                windowFound[{"BrantisDyads", int(state.range(0))}] = static_cast<brantis::TFormComp*>(w)->members().size();
            },
            seen);
    });
}
BENCHMARK(BM_BrantisDyads)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Each subject's first row's scores, then the first member against every other one.
void BM_Sql_BrantisDyads(benchmark::State& state) {
    Installation& s = brantisInstallation(int(state.range(0)));
    QVector<brantis::CompMember> members;
    sqlBaseline(
        state, "BrantisDyads", s, QStringLiteral("BrantisRslt"), {QStringLiteral("NoT"), QStringLiteral("Scales")}, true,
        [&](sqlite3_stmt* r) {
            brantis::CompMember m;
            m.noT = sqlite3_column_int64(r, 1);
            m.raw = brantis::RawOfScales(blobAt(r, 2));
            members << m;
            return true;
        },
        [&] {
            const brantis::DyadGrid g = brantis::CalcDyads(members, 0);
            benchmark::DoNotOptimize(g.compared);
            members.clear();
        });
}
BENCHMARK(BM_Sql_BrantisDyads)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The mean-and-SD norm editor of the main window's "Нормы": from "Создать по выборке" (every
// complete testing of the card index) to the editor settled; opening the editor is not timed.
void BM_BrantisNormsFromSample(benchmark::State& state) {
    Installation& s = brantisInstallation(int(state.range(0)));
    QString means;
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<brantis::TFormEys>(s, brantis::kNoTest);
        double ms = -1;
        bench::timeWindow(
            *main, [&] { main->mnNorms->trigger(); }, isA<interpersonal::TFormStat>,
            [&](QWidget* w) {
                auto* editor = static_cast<interpersonal::TFormStat*>(w);
                QElapsedTimer clock;
                clock.start();
                editor->btnSample->click();
                bench::settle();
                ms = clock.nsecsElapsed() / 1e6;
                means = editor->StrGrid->item(1, 1) ? editor->StrGrid->item(1, 1)->text() : QString();
                windowFound[{"BrantisNorms", int(state.range(0))}] =
                    qRound64(QString(means).replace(u',', u'.').toDouble() * 100);
                // The new set is left unsaved: the question on closing is answered "No".
                ui::setMessageHandler([](const ui::MessageRequest&) { return ui::Button(QMessageBox::No); });
            },
            seen);
        ui::setMessageHandler([](const ui::MessageRequest&) { return ui::Button(QMessageBox::Yes); });
        return ms;
    });
    state.SetLabel(means.toStdString());
}
BENCHMARK(BM_BrantisNormsFromSample)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Every complete row's raw scores summed per scale, then the means and deviations; it checks
// the mean of the first scale in hundredths, as the editor shows it.
void BM_Sql_BrantisNormsFromSample(benchmark::State& state) {
    Installation& s = brantisInstallation(int(state.range(0)));
    std::array<qint64, brantis::kScaleCount> sum{}, sumSq{};
    qint64 n = 0;
    windowFound[{"BrantisNormsMean", int(state.range(0))}] = 0;
    sqlBaseline(
        state, "BrantisNormsMean", s, QStringLiteral("BrantisRslt"), {QStringLiteral("Cmplt"), QStringLiteral("Scales")},
        false,
        [&](sqlite3_stmt* r) {
            if (!sqlite3_column_int(r, 1)) return false;
            if (const auto raw = brantis::RawOfScales(blobAt(r, 2)))
                for (int k = 0; k < brantis::kScaleCount; ++k) {
                    sum[size_t(k)] += (*raw)[size_t(k)];
                    sumSq[size_t(k)] += qint64((*raw)[size_t(k)]) * (*raw)[size_t(k)];
                }
            ++n;
            return false;  // the check is the mean, below
        },
        [&] {
            const qint64 mean = n ? qRound64(100.0 * double(sum[0]) / double(n)) : 0;
            if (mean != windowFound[{"BrantisNorms", int(state.range(0))}])
                state.SkipWithError("the baseline's mean is not the editor's");
            sum = {};
            sumSq = {};
            n = 0;
        });
}
BENCHMARK(BM_Sql_BrantisNormsFromSample)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Wexlin: the group results of the hostility inventory -----------------------------------------

Installation& wexlinInstallation(int subjects) {
    return installation(QStringLiteral("Wexlin"), subjects, [](int n) {
        const wexlin::SubTestDef& def = wexlin::subTest(0);
        ResultRowPlan rows{def.resultTable, kQuestColumns};
        rows.row = [&def](int, int, QRandomGenerator& rng) {
            wexlin::Answers a = wexlin::blankAnswers();
            for (int i = 0; i < def.itemCount; ++i) a[size_t(i)] = rng.bounded(2) ? wexlin::kYes : wexlin::kNo;
            return questRow(wexlin::EncodeResp(a), def.itemCount, def.itemCount);
        };
        return bench::makeInstallation(
            QStringLiteral("Wexlin"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("wexlin.sql")}, n,
            {rows});
    });
}

void BM_WexlinGroupResults(benchmark::State& state) {
    Installation& s = wexlinInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<wexlin::TFormEys>(s, wexlin::subTest(0).noTest, 0);
        return bench::timeWindow(
            *main, [&] { main->mnGroup->trigger(); }, isA<wexlin::TFormGR>,
            [&](QWidget* w) { windowFound[{"Wexlin", int(state.range(0))}] = static_cast<wexlin::TFormGR*>(w)->group().size(); },
            seen);
    });
}
BENCHMARK(BM_WexlinGroupResults)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Every row decoded and scored, the subjects with rows counted and the group's sums taken.
void BM_Sql_WexlinGroupResults(benchmark::State& state) {
    Installation& s = wexlinInstallation(int(state.range(0)));
    std::vector<char> seen;
    std::array<qint64, wexlin::kScaleCount> sums{};
    qint64 subjects = 0;
    windowFound[{"WexlinSubjects", int(state.range(0))}] = 0;
    sqlBaseline(
        state, "WexlinSubjects", s, wexlin::subTest(0).resultTable, {QStringLiteral("Resp")}, false,
        [&](sqlite3_stmt* r) {
            const int no = sqlite3_column_int(r, 0);
            if (size_t(no) >= seen.size()) seen.resize(size_t(no) + 1, 0);
            if (!seen[size_t(no)]) ++subjects;
            seen[size_t(no)] = 1;
            const wexlin::Scores x = wexlin::CalcRawScores(0, wexlin::DecodeResp(0, blobAt(r, 1)));
            for (int k = 0; k < wexlin::kScaleCount; ++k) sums[size_t(k)] += x.raw[size_t(k)];
            return false;  // the check is the subjects, below
        },
        [&] {
            if (subjects != windowFound[{"Wexlin", int(state.range(0))}])
                state.SkipWithError("the baseline's subjects are not the window's");
            seen.clear();
            subjects = 0;
        });
}
BENCHMARK(BM_Sql_WexlinGroupResults)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Varnel: the group statistics of the colour choices -------------------------------------------

// What the projective programs find in an installation: the display records, the attribute
// captions and their first values.
void projectiveContent(db::DatabasePtr& d) {
    db::Table init(d, QStringLiteral("tblInit"));
    init.open();
    for (int n = 1; n <= 31; ++n) {
        init.append();
        init.setValue(QStringLiteral("NoFnt"), n);
        init.post();
    }
    db::Table names(d, QStringLiteral("DPSName"));
    names.open();
    names.append();
    for (int k = 1; k <= 6; ++k) names.setValue(QStringLiteral("Fld%1").arg(k), QStringLiteral("Признак %1").arg(k));
    names.post();
    for (int k = 1; k <= 6; ++k) {
        db::Table values(d, QStringLiteral("ProGroup%1").arg(k));
        values.open();
        values.append();
        values.setValue(QStringLiteral("NoPro"), 1);
        values.setValue(QStringLiteral("Prof"), QStringLiteral("не указано"));
        values.post();
    }
}

Installation& varnelInstallation(int subjects) {
    return installation(QStringLiteral("Varnel"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("LushRslt"), kQuestColumns};
        rows.row = [](int, int, QRandomGenerator& rng) {
            // Two choices of the eight colours, each an order of the digits 0..7.
            QByteArray resp;
            for (int choice = 0; choice < 2; ++choice) {
                QByteArray order("01234567");
                for (int i = 7; i > 0; --i) std::swap(order[i], order[int(rng.bounded(i + 1))]);
                resp += order;
            }
            return questRow(resp, 16, 16);
        };
        return bench::makeInstallation(
            QString::fromLatin1(varnel::kFolderWord),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("projective.sql")}, n,
            {rows}, projectiveContent);
    });
}

void BM_VarnelGroupStatistics(benchmark::State& state) {
    Installation& s = varnelInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<varnel::TFormEys>(s, 14);
        return bench::timeWindow(*main, [&] { main->mnGroup->trigger(); }, isA<varnel::TFormStat>, {}, seen);
    });
}
BENCHMARK(BM_VarnelGroupStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// ---- Marvik: the homogeneous groups and the needs statistics --------------------------------------

Installation& marvikInstallation(int subjects) {
    return installation(QStringLiteral("Marvik"), subjects, [](int n) {
        ResultRowPlan rows{QStringLiteral("czRslt"),
                     {QStringLiteral("Date"), QStringLiteral("Age"), QStringLiteral("Resp"), QStringLiteral("Summ"),
                      QStringLiteral("Cmplt"), QStringLiteral("Scales"), QStringLiteral("Mrk")}};
        rows.row = [](int, int t, QRandomGenerator& rng) {
            // a complete testing: each series' portraits in a random order, the picks' codes
            // following it; every third one with the background plan
            marvik::CzResponse r;
            r.BackgroundOn = t % 3 == 2;
            const int picks = r.BackgroundOn ? 8 : 4;
            for (int s = 1; s <= 6; ++s) {
                int order[8] = {1, 2, 3, 4, 5, 6, 7, 8};
                for (int i = 7; i > 0; --i) std::swap(order[i], order[int(rng.bounded(i + 1))]);
                for (int p = 0; p < picks; ++p) r.PickCode(p + 1, s, order[p]);
                r.PickCode(picks, s, 0);
            }
            r.RecountPicks();
            return QVariantList{QDate(2020, 1, 1), 360, r.respText(), r.PickCount, true,
                                UnitC0mm0n::ScalesBytes(marvik::StoredPortraitScales(r.ResponseString)), false};
        };
        return bench::makeInstallation(TestCatalog::row(marvik::kStatusPosition).folderWord,
                                       {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"),
                                        QStringLiteral("projective.sql")},
                                       n, {rows}, projectiveContent);
    });
}

// "Однородные группы ...": every subject with a complete testing listed and ticked; the matrix
// cells in sight and the window settled (the ticked set's homogeneity goes on on its thread).
void BM_MarvikHomogeneousGroups(benchmark::State& state) {
    Installation& s = marvikInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<marvik::TFormCz>(s, marvik::kStatusPosition);
        return bench::timeWindow(
            *main, [&] { main->mnGRMatrix->trigger(); }, isA<marvik::TFormC0rr>,
            [&](QWidget* w) {
                windowFound[{"MarvikGroups", int(state.range(0))}] = static_cast<marvik::TFormC0rr*>(w)->listed();
            },
            seen);
    });
}
BENCHMARK(BM_MarvikHomogeneousGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// "Статистика потребностей ...": every complete testing counted by its elements.
void BM_MarvikNeedsStatistics(benchmark::State& state) {
    Installation& s = marvikInstallation(int(state.range(0)));
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<marvik::TFormCz>(s, marvik::kStatusPosition);
        return bench::timeWindow(
            *main, [&] { main->mnGRDistr->trigger(); }, isA<marvik::TFormDstr>,
            [&](QWidget* w) {
                windowFound[{"MarvikNeeds", int(state.range(0))}] =
                    static_cast<marvik::TFormDstr*>(w)->statistics().results();
            },
            seen);
    });
}
BENCHMARK(BM_MarvikNeedsStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The subjects with a complete testing, each read and decoded as the window keeps it.
void BM_Sql_MarvikHomogeneousGroups(benchmark::State& state) {
    Installation& s = marvikInstallation(int(state.range(0)));
    std::vector<char> listed;
    qint64 subjects = 0;
    windowFound[{"MarvikSubjects", int(state.range(0))}] = 0;
    sqlBaseline(
        state, "MarvikSubjects", s, QStringLiteral("czRslt"),
        {QStringLiteral("Cmplt"), QStringLiteral("Summ"), QStringLiteral("Resp"), QStringLiteral("Scales")}, false,
        [&](sqlite3_stmt* r) {
            if (!sqlite3_column_int(r, 1) || sqlite3_column_int(r, 2) == 0) return false;
            marvik::CzResponse x;
            x.loadResp(blobAt(r, 3));
            benchmark::DoNotOptimize(x.ResponseString.data());
            const int no = sqlite3_column_int(r, 0);
            if (size_t(no) >= listed.size()) listed.resize(size_t(no) + 1, 0);
            if (!listed[size_t(no)]) ++subjects;
            listed[size_t(no)] = 1;
            return false;  // the check is the subjects, below
        },
        [&] {
            if (subjects != windowFound[{"MarvikGroups", int(state.range(0))}])
                state.SkipWithError("the baseline's subjects are not the window's");
            listed.clear();
            subjects = 0;
        });
}
BENCHMARK(BM_Sql_MarvikHomogeneousGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Sorbek: the comparative statistics and the norms from the sample -----------------------------

// The symptom checklist (its 90 items answered 0..4 at random through the battery's own scoring),
// every tenth subject with five testings; the options records the main window reads.
Installation& sorbekInstallation(int subjects) {
    return installation(QStringLiteral("Sorbek"), subjects, [](int n) {
        const sorbek::BatteryKeys keys = sorbek::BuildScaleKeys(ptsd::kScl90);
        ResultRowPlan rows{QStringLiteral("ptsdRslt"),
                     {QStringLiteral("NoExp"), QStringLiteral("Date"), QStringLiteral("Cmplt"), QStringLiteral("Summ"),
                      QStringLiteral("Age"), QStringLiteral("Slct"), QStringLiteral("SclScrVal")}};
        rows.row = [keys](int, int t, QRandomGenerator& rng) {
            sorbek::AnswerCodes a{};
            for (int k = 1; k <= 90; ++k) a[size_t(k)] = quint8(1 + rng.bounded(5));
            ptsd::SclScrRecord rec;
            rec.answerCodes = a;
            rec.answeredItems = 90;
            rec.scaleSlots = sorbek::ComputeBatteryScales(keys, a).scaleSlots;
            return QVariantList{ptsd::kScl90, QDate(2020, 1, 1).addDays(t), true, 90, 30, t % 2 == 0,
                                rec.toBytes()};
        };
        return bench::makeInstallation(
            QStringLiteral("SORBEK"),
            {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("ptsd.sql")}, n, {rows},
            [](db::DatabasePtr& d) {
                db::Table optn(d, QStringLiteral("ptsdOptn"));
                optn.open();
                for (int e = 0; e < ptsd::kInstrumentCount; ++e) {
                    optn.append();
                    optn.setValue("NoRec", e + 1);
                    optn.setBytes("SclScrVal", ptsd::OptnRecord{}.toBytes());
                    optn.post();
                }
            });
    });
}

// The battery's main window keeps its menu commands to itself: they are found by their text.
QAction* menuCommand(QWidget& main, const QString& text) {
    for (QAction* a : main.findChildren<QAction*>())
        if (a->text() == text) return a;
    qFatal("no command %s", qPrintable(text));
}

// Answers the record selection with rule 0 (each subject's first testing) and says whether w is
// the window awaited.
template <class Window>
bool pastRuleDialog(QWidget* w) {
    if (auto* rule = qobject_cast<sorbek::TFormSlctRec*>(w)) {
        if (rule->isVisible()) {
            rule->rules->button(0)->setChecked(true);
            rule->btnOk->click();
        }
        return false;
    }
    return isA<Window>(w);
}

void BM_SorbekComparativeStatistics(benchmark::State& state) {
    Installation& s = sorbekInstallation(int(state.range(0)));
    int n = 0;
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<sorbek::TForm13>(s, 27);
        QAction* command = menuCommand(*main, QStringLiteral("Сравнительная статистика..."));
        return bench::timeWindow(
            *main, [&] { command->trigger(); }, pastRuleDialog<sorbek::TFormStat>,
            [&](QWidget* w) { n = static_cast<sorbek::TFormStat*>(w)->sampleRows(); }, seen);
    });
    state.counters["N"] = n;
    windowFound[{"SorbekStat", int(state.range(0))}] = n;
}
BENCHMARK(BM_SorbekComparativeStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Each subject's first testing of the instrument read, its names kept for the lists, the scale
// slots added to the means.
void BM_Sql_SorbekComparativeStatistics(benchmark::State& state) {
    Installation& s = sorbekInstallation(int(state.range(0)));
    std::vector<double> sums(20, 0.0);
    sqlBaseline(state, "SorbekStat", s, QStringLiteral("ptsdRslt"),
                {QStringLiteral("NoExp"), QStringLiteral("Date"), QStringLiteral("SclScrVal")}, true,
                [&](sqlite3_stmt* r) {
                    if (sqlite3_column_int(r, 1) != ptsd::kScl90) return false;
                    const ptsd::SclScrRecord rec = ptsd::SclScrRecord::fromBytes(blobAt(r, 3));
                    for (size_t k = 0; k < sums.size() && k < rec.scaleSlots.size(); ++k)
                        sums[k] += rec.scaleSlots[k].value100() / 100.0;
                    benchmark::DoNotOptimize(sqlite3_column_text(r, 2));
                    return true;
                });
}
BENCHMARK(BM_Sql_SorbekComparativeStatistics)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The norm editor opened from the main window's "Редактор норм...", then its "from the sample"
// button to the editor settled with the new set's figures.
void BM_SorbekNormsFromSample(benchmark::State& state) {
    Installation& s = sorbekInstallation(int(state.range(0)));
    int n = 0;
    bench::runWindowBenchmark(state, __func__, [&](bool* seen) {
        auto main = startMain<sorbek::TForm13>(s, 27);
        QAction* command = menuCommand(*main, QStringLiteral("Редактор норм..."));
        double ms = -1;
        std::function<void()> inEditor = [&] {
            auto* editor = qobject_cast<sorbek::TFormNorm*>(QApplication::activeModalWidget());
            if (!editor || !editor->isVisible()) {
                QTimer::singleShot(1, main.get(), inEditor);
                return;
            }
            bench::settle();
            ms = bench::timeWindow(
                *editor, [&] { editor->BtnCreat->click(); }, pastRuleDialog<sorbek::TFormNorm>,
                [&](QWidget*) {
                    // The editor shows at most 2000 as the sample size: the count is taken apart.
                    db::Table results(s.d, QStringLiteral("ptsdRslt.DB"));
                    results.setFilter(QStringLiteral("NoExp=%1").arg(ptsd::kScl90));
                    results.setFiltered(true);
                    results.open();
                    n = sorbek::SampleNorms(sorbek::BuildScaleKeys(ptsd::kScl90), *main->subjects(), results, 0)
                            .rows();
                },
                seen);
        };
        // The built set is left unsaved: closing the editor answers "No" to going back to save it.
        ui::setMessageHandler([](const ui::MessageRequest&) { return ui::Button(QMessageBox::No); });
        QTimer::singleShot(0, main.get(), inEditor);
        command->trigger();
        ui::setMessageHandler([](const ui::MessageRequest&) { return ui::Button(QMessageBox::Yes); });
        return ms;
    });
    state.counters["N"] = n;
    windowFound[{"SorbekNorms", int(state.range(0))}] = n;
}
BENCHMARK(BM_SorbekNormsFromSample)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Each subject's first complete testing: its age and scale values added to sums and squares.
void BM_Sql_SorbekNormsFromSample(benchmark::State& state) {
    Installation& s = sorbekInstallation(int(state.range(0)));
    std::vector<double> sums(20, 0.0), squares(20, 0.0);
    double ages = 0;
    sqlBaseline(state, "SorbekNorms", s, QStringLiteral("ptsdRslt"),
                {QStringLiteral("NoExp"), QStringLiteral("Cmplt"), QStringLiteral("Age"), QStringLiteral("SclScrVal")},
                true, [&](sqlite3_stmt* r) {
                    if (sqlite3_column_int(r, 1) != ptsd::kScl90 || !sqlite3_column_int(r, 2)) return false;
                    ages += sqlite3_column_int(r, 3);
                    const ptsd::SclScrRecord rec = ptsd::SclScrRecord::fromBytes(blobAt(r, 4));
                    for (size_t k = 0; k < sums.size() && k < rec.scaleSlots.size(); ++k) {
                        const double x = rec.scaleSlots[k].value100() / 100.0;
                        sums[k] += x;
                        squares[k] += x * x;
                    }
                    return true;
                });
}
BENCHMARK(BM_Sql_SorbekNormsFromSample)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::windowBenchMain(argc, argv, [] { made.clear(); });
}
