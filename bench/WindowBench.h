#pragma once
// What the window benchmarks share: generated installations (the program's folder, the password
// file, the alias database with the project's schema, a card index of generated subjects and
// result rows written straight through sqlite3), a raw sqlite3 connection for the baselines, and
// the timing of a window from a main window's menu command to the window settled.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <memory>

#include "Resident.h"
#include "db/Database.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

namespace bench {

inline int foldedOrder(void*, int la, const void* a, int lb, const void* b) {
    const int c = QString::compare(QString::fromRawData(static_cast<const QChar*>(a), la / 2),
                                   QString::fromRawData(static_cast<const QChar*>(b), lb / 2),
                                   Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A connection to the installation's database with the collation the schema names.
inline sqlite3* openRaw(const db::DatabasePtr& d) {
    sqlite3* h = nullptr;
    sqlite3_open(d->filePath().toUtf8().constData(), &h);
    sqlite3_create_collation(h, "RU_NOCASE", SQLITE_UTF16, nullptr, foldedOrder);
    return h;
}

struct Installation {
    QTemporaryDir dir;
    db::DatabasePtr d;
    int subjects = 0;
    qint64 rows = 0;
    QString base() const { return dir.path(); }
};

// Binds a value as the table layer stores it: integers and flags as integers, bytes as blobs,
// dates as ISO text, the rest as text.
inline void bindValue(sqlite3_stmt* st, int at, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(st, at, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, at, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (v.isNull()) {
            sqlite3_bind_null(st, at);
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}

// The rows of one result table: its columns, how many rows subject i has, and row t of
// subject i (values in the order of the columns, NoSubject left out: it is bound first).
struct ResultRowPlan {
    QString table;
    QStringList columns;
    std::function<int(int subject)> rowsOf = [](int i) { return i % 10 == 0 ? 5 : 1; };
    std::function<QVariantList(int subject, int t, QRandomGenerator& rng)> row;
};

// An installation under a new folder: the program's folder, the password "12", the schema
// scripts, what content adds (items, texts), `subjects` cards (odd men, even women) and the
// result rows of each plan, all in one transaction each.
inline std::unique_ptr<Installation> makeInstallation(const QString& folder, const QStringList& scripts,
                                                      int subjects, const QList<ResultRowPlan>& plans,
                                                      const std::function<void(db::DatabasePtr&)>& content = {}) {
    auto s = std::make_unique<Installation>();
    s->subjects = subjects;
    QDir(s->base()).mkpath(folder);
    testsupport::writePassword(s->base(), "12");
    s->d = testsupport::makeAliasDatabase(s->base(), scripts);
    if (content) content(s->d);
    sqlite3* h = openRaw(s->d);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* sbj = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO tblSubjects (NoSbj, FIO, Sex, BDay, Test) VALUES (?,?,?,?,?)", -1, &sbj,
                       nullptr);
    const QByteArray status(64, '0');
    for (int i = 1; i <= subjects; ++i) {
        const QByteArray fio = QStringLiteral("Испытуемый %1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(sbj, 1, i);
        sqlite3_bind_text(sbj, 2, fio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(sbj, 3, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
        sqlite3_bind_text(sbj, 4, "1990-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(sbj, 5, status.constData(), 64, SQLITE_STATIC);
        sqlite3_step(sbj);
        sqlite3_reset(sbj);
    }
    sqlite3_finalize(sbj);
    QRandomGenerator rng(44);
    for (const ResultRowPlan& plan : plans) {
        QStringList marks(plan.columns.size() + 1, QStringLiteral("?"));
        const QString sql = QStringLiteral("INSERT INTO %1 (NoSubject, %2) VALUES (%3)")
                                .arg(plan.table, plan.columns.join(QStringLiteral(", ")), marks.join(u','));
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &row, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(h));
        for (int i = 1; i <= subjects; ++i)
            for (int t = 0; t < plan.rowsOf(i); ++t) {
                const QVariantList v = plan.row(i, t, rng);
                sqlite3_bind_int(row, 1, i);
                for (int j = 0; j < v.size(); ++j) bindValue(row, j + 2, v[j]);
                if (sqlite3_step(row) != SQLITE_DONE) qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(h));
                sqlite3_reset(row);
                ++s->rows;
            }
        sqlite3_finalize(row);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return s;
}

// Lets the windows paint and handle what is pending until nothing is left for a while.
inline void settle() {
    int idle = 0;
    while (idle < 5) {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        idle = t.nsecsElapsed() < 1000000 ? idle + 1 : 0;
        QThread::msleep(2);
    }
}

// Triggers a command and times it until the window `is` recognises is active, shown and settled;
// `look` then reads what the benchmark reports from it, and the window is closed. A command that
// opens its window without a loop of its own (or refuses with a message) is timed to its return.
// Returns the milliseconds; `seen` tells whether the window came.
inline double timeWindow(QWidget& owner, const std::function<void()>& trigger,
                         const std::function<bool(QWidget*)>& is, const std::function<void(QWidget*)>& look,
                         bool* seen) {
    QElapsedTimer clock;
    double ms = -1;
    *seen = false;
    bool done = false;
    std::function<void()> poll = [&] {
        if (done) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !is(w) || !w->isVisible()) {
            QTimer::singleShot(1, &owner, poll);
            return;
        }
        settle();
        ms = clock.nsecsElapsed() / 1e6;
        *seen = true;
        done = true;
        if (look) look(w);
        w->close();
    };
    QTimer::singleShot(0, &owner, poll);
    clock.start();
    trigger();
    if (!*seen) {
        // No window of its own loop: the command returned; whatever it left settles now.
        settle();
        QWidget* w = QApplication::activeModalWidget();
        if (w && is(w)) {
            ms = clock.nsecsElapsed() / 1e6;
            *seen = true;
            done = true;
            if (look) look(w);
            w->close();
            settle();
        }
    }
    done = true;
    if (ms < 0) ms = clock.nsecsElapsed() / 1e6;
    return ms;
}

// Runs one timing per iteration of the benchmark `name`, reporting window_MB (what it adds to the resident memory at its
// highest) and an error when the window never came.
inline void runWindowBenchmark(benchmark::State& state, const char* name, const std::function<double(bool*)>& once) {
    // The peak over the repetitions: a later one finds the memory the first one freed still
    // held by the process, and would report less than the window needs.
    static std::map<std::string, double> peaks;
    double& peak = peaks[std::string(name) + "/" + std::to_string(state.range(0))];
    for (auto _ : state) {
        double ms = 0;
        bool seen = false;
        peak = std::max(peak, peakGrowthMb([&] { ms = once(&seen); }));
        if (!seen) {
            state.SkipWithError("the window did not open");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["window_MB"] = peak;
}

// The main of a window benchmark: the application (offscreen unless a platform is named), every
// message answered as a user would confirm it, never waited for; `cleanUp` removes what the
// benchmarks made before the application goes.
inline int windowBenchMain(int argc, char** argv, const std::function<void()>& cleanUp) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ui::setMessageHandler([](const ui::MessageRequest&) { return ui::Button(QMessageBox::Yes); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}

}  // namespace bench
