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

// The import: a field installation of n subjects with five rows each of one test (one date
// each, every other row complete), imported into an installation that already holds every other
// one of them (the name in other letter case) with the rows of their first two dates, as an
// earlier import of the same field installation would have left it. So the import matches half
// the subjects to their cards, numbers new cards for the other half, leaves out the rows already
// there and marks the test on the cards that get a complete row.
constexpr int kImportTest = 17;
constexpr int kImportRowsPerSubject = 5;
constexpr int kPresentRowsPerCard = 2;

void fillImportSubjects(sqlite3* h, int subjects, bool ownSide) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO tblSubjects (FIO, Sex, BDay, Note, Test) VALUES (?,?,?,?,?)", -1, &st, nullptr);
    const QByteArray status(64, '0');
    for (int i = 0; i < subjects; ++i) {
        if (ownSide && i % 2) continue;
        const QByteArray fio = (ownSide ? QStringLiteral("ИСПЫТУЕМЫЙ %1") : QStringLiteral("Испытуемый %1")).arg(i).toUtf8();
        sqlite3_bind_text(st, 1, fio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, i % 2 ? "м" : "ж", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "1990-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "полевое обследование", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, status.constData(), 64, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// Rows of the import's test: subject i's k-th row dated k days after 1 January 2020. The own
// side's card of subject i (i even) is card i / 2 + 1 and holds the rows of its first dates.
void fillImportRows(const db::DatabasePtr& d, sqlite3* h, int subjects, bool ownSide) {
    const QString table = d->resolveTableName(TestCatalog::row(kImportTest).resultTable);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       QStringLiteral("INSERT INTO \"%1\" (NoSubject, Date, Cmplt, Summ, Resp, Scales) VALUES (?,?,?,?,?,?)")
                           .arg(table).toUtf8().constData(),
                       -1, &st, nullptr);
    const QByteArray blob(66, '\x02');
    const QByteArray resp(100, 'a');
    for (int k = 0; k < kImportRowsPerSubject; ++k) {
        if (ownSide && k >= kPresentRowsPerCard) break;
        const QByteArray date = QDate(2020, 1, 1).addDays(k).toString(Qt::ISODate).toLatin1();
        for (int i = 0; i < subjects; ++i) {
            if (ownSide && i % 2) continue;
            sqlite3_bind_int(st, 1, ownSide ? i / 2 + 1 : i + 1);
            sqlite3_bind_text(st, 2, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, (i + k) % 2);
            sqlite3_bind_int(st, 4, 100);
            sqlite3_bind_blob(st, 5, resp.constData(), int(resp.size()), SQLITE_STATIC);
            sqlite3_bind_blob(st, 6, blob.constData(), int(blob.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
}

std::pair<db::DatabasePtr, db::DatabasePtr> importInstallations(const QTemporaryDir& dir, int subjects) {
    db::DatabasePtr own = makeInstallation(dir.filePath(QStringLiteral("own")));
    db::DatabasePtr src = makeInstallation(dir.filePath(QStringLiteral("field")));
    for (const auto& [d, ownSide] : {std::pair{src, false}, std::pair{own, true}}) {
        sqlite3* h = openRawDb(d);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        fillImportSubjects(h, subjects, ownSide);
        fillImportRows(d, h, subjects, ownSide);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    return {own, src};
}

// What both sides must find: the subjects matched, the rows the cards already hold and the rows
// copied.
struct ImportFound {
    int matched = 0, present = 0, rows = 0, marked = 0;
};

// Every subject gets a complete row it did not have: the cards matched their fourth, the new
// cards their first.
ImportFound expectedImport(int subjects) {
    const int matched = (subjects + 1) / 2;
    return {matched, matched * kPresentRowsPerCard, subjects * kImportRowsPerSubject - matched * kPresentRowsPerCard,
            subjects};
}

// Cards whose status marks the import's test.
int markedCards(sqlite3* h) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, QStringLiteral("SELECT count(*) FROM tblSubjects WHERE substr(Test, %1, 1) = '*'")
                              .arg(kImportTest).toUtf8().constData(), -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

QString foundText(const ImportFound& f) {
    return QStringLiteral("matched %1, present %2, rows %3, marked %4").arg(f.matched).arg(f.present).arg(f.rows).arg(f.marked);
}

// The import as the dialog runs it: the source opened and its subjects streamed past and
// matched, the rows already present counted, then every subject imported.
void BM_Import(benchmark::State& state) {
    const int subjects = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto [own, src] = importInstallations(dir, subjects);
        state.ResumeTiming();

        ImportFound found;
        ImportRun::Stored last;
        bool setBased = false;
        QString failure;
        peak = std::max(peak, bench::peakGrowthMb([&] {
            ImportSource source;
            const SourceCheck check = OpenImportSource(own, src->filePath(), source);
            if (check != SourceCheck::Ok) {
                failure = QStringLiteral("source not opened: %1").arg(int(check));
                return;
            }
            QVector<int> targets(source.subjectCount(), 0);
            WalkSourceSubjects(own, source, [&](int s, const QVariantList&, int card, const QString&) {
                targets[s] = card;
                found.matched += card != 0;
                return true;
            });
            std::array<AttributeMap, 6> maps{};
            ImportRun run(own, source, maps, source.tests);
            setBased = run.setBased();
            QVector<std::pair<int, int>> all;
            for (int s = 0; s < targets.size(); ++s) all.push_back({s, targets[s]});
            found.present = run.presentRows(all).second;
            for (int s = 0; s < targets.size(); ++s) run.importSubject(s, targets[s]);
            run.finish();
            found.rows = run.counts.rows;
        }));
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        state.PauseTiming();
        sqlite3* h = openRawDb(own);
        found.marked = markedCards(h);
        sqlite3_close(h);
        const ImportFound want = expectedImport(subjects);
        if (!setBased || found.matched != want.matched || found.present != want.present || found.rows != want.rows ||
            found.marked != want.marked) {
            state.SkipWithError((QStringLiteral("the import found ") + foundText(found) + (setBased ? QString() : QStringLiteral(", not set-based")))
                                    .toUtf8().constData());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["import_MB"] = peak;
}

// The same work through sqlite3, set-based in one transaction: the source attached, the subjects
// matched by the name collation and birth date, new cards numbered in the source's order, the
// rows copied less those the cards already hold, the test marked on the cards that got a
// complete row; the present rows counted first as the import's question counts them.
void BM_Sql_Import(benchmark::State& state) {
    const int subjects = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto [own, src] = importInstallations(dir, subjects);
        const QString table = own->resolveTableName(TestCatalog::row(kImportTest).resultTable);
        const QString srcFile = src->filePath();
        own.reset();
        src.reset();
        state.ResumeTiming();

        ImportFound found;
        QString failure;
        peak = std::max(peak, bench::peakGrowthMb([&] {
            sqlite3* o = nullptr;
            sqlite3_open((dir.filePath(QStringLiteral("own")) + QStringLiteral("/DBNetKvari0/tables.sqlite")).toUtf8().constData(), &o);
            sqlite3_create_collation(o, "RU_NOCASE", SQLITE_UTF16, nullptr, foldedOrder);
            sqlite3_exec(o, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            const QByteArray attach = "ATTACH 'file:" + srcFile.toUtf8() + "?mode=ro' AS src";
            const auto exec = [&](const QString& sql) {
                char* err = nullptr;
                if (sqlite3_exec(o, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK && failure.isEmpty())
                    failure = QString::fromUtf8(err) + QStringLiteral(": ") + sql;
                sqlite3_free(err);
            };
            const auto one = [&](const QString& sql) {
                sqlite3_stmt* st = nullptr;
                qint64 v = -1;
                if (sqlite3_prepare_v2(o, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                    v = sqlite3_column_int64(st, 0);
                else if (failure.isEmpty())
                    failure = QString::fromUtf8(sqlite3_errmsg(o)) + QStringLiteral(": ") + sql;
                sqlite3_finalize(st);
                return v;
            };
            exec(QString::fromUtf8(attach));
            exec(QStringLiteral("BEGIN"));
            exec(QStringLiteral("CREATE TEMP TABLE m AS SELECT s.NoSbj AS src_no, (SELECT c.NoSbj FROM main.tblSubjects c "
                                "WHERE c.FIO = s.FIO COLLATE RU_NOCASE AND c.BDay IS s.BDay ORDER BY c.NoSbj LIMIT 1) AS card "
                                "FROM src.tblSubjects s ORDER BY s.NoSbj"));
            found.matched = int(one(QStringLiteral("SELECT count(*) FROM temp.m WHERE card IS NOT NULL")));
            const QString same = QStringLiteral("coalesce(%1.Date, '') = coalesce(r.Date, '') AND "
                                                "coalesce(CAST(%1.Resp AS BLOB), X'') = coalesce(CAST(r.Resp AS BLOB), X'')");
            const QString skipped = QStringLiteral("(SELECT count(*) FROM src.\"%1\" r2 WHERE r2.NoSubject = r.NoSubject AND "
                                                   "r2.\"NoT\" <= r.\"NoT\" AND %2) <= (SELECT count(*) FROM main.\"%1\" x WHERE "
                                                   "x.NoSubject = m.card AND %3)")
                                        .arg(table, same.arg(QStringLiteral("r2")), same.arg(QStringLiteral("x")));
            found.present = int(one(QStringLiteral("SELECT count(*) FROM temp.m JOIN src.\"%1\" r ON r.NoSubject = m.src_no "
                                                   "WHERE m.card IS NOT NULL AND %2").arg(table, skipped)));
            exec(QStringLiteral("INSERT INTO main.tblSubjects (FIO, BDay, Sex, Note, Atr, Test, WPlace, NetAccept, PssWrd) "
                                "SELECT coalesce(s.FIO, ''), s.BDay, coalesce(s.Sex, ''), coalesce(s.Note, ''), 0, '%1', 0, 0, '' "
                                "FROM temp.m JOIN src.tblSubjects s ON s.NoSbj = m.src_no WHERE m.card IS NULL ORDER BY m.src_no")
                     .arg(QString(64, QLatin1Char('0'))));
            const qint64 made = sqlite3_changes(o);
            const qint64 first = sqlite3_last_insert_rowid(o) - made + 1;
            exec(QStringLiteral("UPDATE temp.m SET card = %1 + r.rn - 1 FROM (SELECT src_no AS n, row_number() OVER "
                                "(ORDER BY src_no) AS rn FROM temp.m WHERE card IS NULL) AS r WHERE m.src_no = r.n").arg(first));
            const qint64 before = one(QStringLiteral("SELECT coalesce(max(\"NoT\"), 0) FROM main.\"%1\"").arg(table));
            exec(QStringLiteral("INSERT INTO main.\"%1\" (NoSubject, Age, Date, Summ, Cmplt, Resp, Scales) "
                                "SELECT m.card, r.Age, r.Date, r.Summ, r.Cmplt, r.Resp, r.Scales FROM temp.m JOIN src.\"%1\" r "
                                "ON r.NoSubject = m.src_no WHERE m.card > %2 OR NOT %3 ORDER BY m.src_no, r.\"NoT\"")
                     .arg(table).arg(first - 1).arg(skipped));
            found.rows = sqlite3_changes(o);
            exec(QStringLiteral("UPDATE main.tblSubjects SET Test = substr(Test, 1, %1) || '*' || substr(Test, %2) WHERE NoSbj IN "
                                "(SELECT NoSubject FROM main.\"%3\" WHERE \"NoT\" > %4 AND Cmplt)")
                     .arg(kImportTest - 1).arg(kImportTest + 1).arg(table).arg(before));
            exec(QStringLiteral("COMMIT"));
            exec(QStringLiteral("DROP TABLE temp.m"));
            exec(QStringLiteral("DETACH src"));
            found.marked = markedCards(o);
            sqlite3_close(o);
        }));
        const ImportFound want = expectedImport(subjects);
        if (!failure.isEmpty() || found.matched != want.matched || found.present != want.present || found.rows != want.rows ||
            found.marked != want.marked) {
            state.SkipWithError((failure.isEmpty() ? QStringLiteral("the baseline found ") + foundText(found) +
                                                         QStringLiteral(", the import ") + foundText(want)
                                                   : failure)
                                    .toUtf8().constData());
            break;
        }
    }
    state.counters["import_MB"] = peak;
}

// A field installation of 1 000 subjects matched against the card index of 100 000: every
// other one is a card already there (the name in other letter case), the rest are new.
constexpr int kMatchSubjects = 1000;

QVector<QVariantList> matchSource() {
    QVector<QVariantList> source;
    for (int i = 0; i < kMatchSubjects; ++i) {
        QVariantList subject(kSourceSubjectColumns);
        subject[cFIO] = i % 2 ? QStringLiteral("Новый %1").arg(i)
                              : QStringLiteral("ИСПЫТУЕМЫЙ %1").arg(i * 97 % kExportSubjects);
        subject[cBDay] = QDate(1990, 1, 1);
        source.push_back(subject);
    }
    return source;
}

void BM_MatchSubjects(benchmark::State& state) {
    ExportSetup& s = exportSetup();
    const QVector<QVariantList> source = matchSource();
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
    const QVector<QVariantList> source = matchSource();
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
        for (const QVariantList& subject : source) {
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
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Sql_Import)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);
BENCHMARK(BM_MatchSubjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sql_MatchSubjects)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
