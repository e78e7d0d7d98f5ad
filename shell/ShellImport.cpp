#include "ShellImport.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <algorithm>

#include "ScaleExport.h"
#include "Similarity.h"
#include "TestNumbers.h"
#include "db/Engine.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"

namespace shell {

namespace {

// Source subject columns, in this order; a field the source lacks reads as null.
const QStringList kSubjectFields = {
    QStringLiteral("NoSbj"),  QStringLiteral("FIO"),    QStringLiteral("BDay"),
    QStringLiteral("Sex"),    QStringLiteral("Note"),   QStringLiteral("Group1"),
    QStringLiteral("Group2"), QStringLiteral("Group3"), QStringLiteral("Group4"),
    QStringLiteral("Group5"), QStringLiteral("Group6")};

QString valueTableOf(int attribute) {
    return QStringLiteral("ProGroup%1").arg(UnitC0mm0n::ProGroupOrder[attribute - 1]);
}

QVector<SourceValue> readValues(const db::DatabasePtr& database, int attribute) {
    QVector<SourceValue> out;
    db::Table t(database, valueTableOf(attribute));
    if (!t.exists()) return out;
    t.open();
    if (!t.hasField(QStringLiteral("NoPro")) || !t.hasField(QStringLiteral("Prof"))) return out;
    t.forEach({QStringLiteral("NoPro"), QStringLiteral("Prof")}, [&out](const QVariantList& r) {
        out.push_back({r[0].toInt(), r[1].toString()});
        return true;
    });
    return out;
}

// The fields a row of the test carries over, beside NoSubject.
QStringList copiedFields(int noTest) {
    QStringList f = {QStringLiteral("Age"), QStringLiteral("Date"), QStringLiteral("Summ"),
                     QStringLiteral("Cmplt"), QStringLiteral("Resp"), QStringLiteral("Scales")};
    if (noTest >= 27 && noTest <= 29)
        f << QStringLiteral("SclScrVal") << QStringLiteral("Slct") << QStringLiteral("rFltr")
          << QStringLiteral("Discr");
    // The timed tests, 23 and 25 included: their testing conditions belong to the row.
    if (noTest == 8 || (noTest >= 10 && noTest <= 13) || noTest == 23 || noTest == 25)
        f << QStringLiteral("Rslt") << QStringLiteral("Time") << QStringLiteral("TmLmt")
          << QStringLiteral("atrTm") << QStringLiteral("Optns") << QStringLiteral("TmRspn");
    return f;
}

bool openResults(const db::DatabasePtr& database, int noTest, db::Table& t) {
    const TestCatalog::Row& row = TestCatalog::row(noTest);
    if (!database->tableExists(row.resultTable)) return false;
    return UnitC0mm0n::OpenRsltTable(noTest, database, t, row.resultTable);
}

// Restricts a cursor to the rows of a filter.
void narrowCursor(db::Table& t, const QString& filter) {
    t.setFilter(filter);
    t.setFiltered(true);
}

}  // namespace

SourceCheck OpenImportSource(const db::DatabasePtr& own, const QString& chosenFile, ImportSource& src,
                             QString* problem) {
    // Decided before anything is opened: a second connection to the open database would,
    // when closed, take the shell's journal with it.
    if (own->isSameDatabaseAs(chosenFile)) return SourceCheck::SelfImport;
    const QFileInfo chosen(chosenFile);
    ImportSource s;
    s.dir = chosen.absolutePath();
    try {
        s.db = db::Database::openFolderReadOnly(s.dir);
        db::Table sbj(s.db, QStringLiteral("tblSubjects"));
        if (!sbj.exists()) return SourceCheck::Empty;
        sbj.open();
        if (sbj.isEmpty()) return SourceCheck::Empty;
        if (!sbj.hasField(kSubjectFields[cFIO]) || !sbj.hasField(kSubjectFields[cBDay]))
            return SourceCheck::NoNameFields;
        // The keys only: the subjects themselves are walked when they are shown or imported.
        sbj.forEachView({kSubjectFields[cNoSbj]}, [&s](const db::RowView& r) {
            s.subjectNos << r.value(0).toInt();
            return true;
        });
        for (int n = 1; n <= kTestCount; ++n) {
            db::Table t(s.db);
            if (openResults(s.db, n, t) && !t.isEmpty()) s.tests << n;
        }
        if (s.tests.isEmpty()) return SourceCheck::NoResultFiles;
        db::Table names(s.db, QStringLiteral("DPSName"));
        if (names.exists()) {
            names.open();
            if (!names.isEmpty()) {
                s.hasCaptions = true;
                names.first();
                for (int k = 1; k <= 6; ++k) {
                    const QString f = QStringLiteral("Fld%1").arg(k);
                    s.captions[k - 1] = names.hasField(f) ? names.asString(f) : QString();
                }
            }
        }
        for (int k = 1; k <= 6; ++k) s.values[k - 1] = readValues(s.db, k);
    } catch (const db::Error& e) {
        if (problem) *problem = e.message();
        return SourceCheck::Damaged;
    }
    src = std::move(s);
    return SourceCheck::Ok;
}

QVector<int> MatchSubjects(const db::DatabasePtr& own, const QVector<QVariantList>& subjects, QStringList* texts) {
    db::Table sbj(own, QStringLiteral("tblSubjects"));
    sbj.open();
    // One seek of the name index per source subject, in card-number order so that the
    // earliest of two same cards is found: the card index itself is never read whole.
    const QStringList fields = {QStringLiteral("FIO"), QStringLiteral("BDay")};
    db::LocateOptions noCase;
    noCase.caseInsensitive = true;
    QVector<int> out;
    out.reserve(subjects.size());
    for (const QVariantList& s : subjects) {
        const QDate bday = s[cBDay].toDate();
        const bool found = sbj.locate(fields, {s[cFIO].toString(), bday.isValid() ? QVariant(bday) : QVariant()},
                                      noCase);
        out << (found ? sbj.asInt(QStringLiteral("NoSbj")) : 0);
        if (texts)
            *texts << (found ? sbj.asString(QStringLiteral("FIO")) + QStringLiteral("  ") +
                                   text::dateToText(sbj.asDate(QStringLiteral("BDay")))
                             : QString());
    }
    return out;
}

namespace {

// The source subject fields the source has, and where each goes among the columns.
QStringList presentSubjectFields(const db::Table& sbj, QVector<int>& at) {
    QStringList present;
    at.clear();
    for (int i = 0; i < kSubjectFields.size(); ++i)
        if (sbj.hasField(kSubjectFields[i])) {
            present << kSubjectFields[i];
            at << i;
        }
    return present;
}

QVariantList subjectColumns(const QVariantList& r, const QVector<int>& at) {
    QVariantList full(kSourceSubjectColumns);
    for (int j = 0; j < at.size(); ++j) full[at[j]] = r[j];
    return full;
}

}  // namespace

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// One statement of the set-based copy, prepared on the shell's connection.
std::unique_ptr<db::Statement> statement(const db::DatabasePtr& own, const QString& sql) {
    return own->engine().prepare(sql, QStringLiteral("Ошибка импорта: "));
}

qint64 stepOne(db::Statement& q, const QVariantList& binds = {}) {
    q.bind(binds);
    const qint64 v = q.step() ? q.int64(0) : 0;
    q.reset();
    return v;
}

int run(db::Statement& q, const QVariantList& binds = {}) {
    q.bind(binds);
    while (q.step()) {
    }
    const int changed = q.changes();
    q.reset();
    return changed;
}


// Joins the source to the shell's connection for reading only, as it is opened alone: both
// must be files of the embedded engine. False when that cannot be (the work then goes through
// the table layer on each database).
bool attachSource(const db::DatabasePtr& own, const db::DatabasePtr& src) {
    if (own->isServer() || !src || src->isServer() || !own->handle() || own->inTransaction()) return false;
    try {
        run(*statement(own, QStringLiteral("ATTACH DATABASE ? AS imp_src")),
            {QString::fromLatin1(QUrl::fromLocalFile(src->filePath()).toEncoded()) + QStringLiteral("?mode=ro")});
    } catch (const db::Error&) {
        return false;
    }
    if (sqlite3_db_readonly(own->handle(), "imp_src") == 1) return true;
    try {
        run(*statement(own, QStringLiteral("DETACH DATABASE imp_src")));
    } catch (const db::Error&) {
    }
    return false;
}

void detachSource(const db::DatabasePtr& own) noexcept {
    try {
        run(*statement(own, QStringLiteral("DETACH DATABASE imp_src")));
    } catch (const db::Error&) {
        // Gone with the connection at the latest.
    }
}

QDate storedDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
}

// The walk with the matching done by the engine: one statement over the attached source, each
// subject's card found by the same seek of the name index as MatchSubjects makes.
void walkAttached(const db::DatabasePtr& own, const ImportSource& src, const SourceSubjectVisit& visit) {
    db::Table sbj(src.db, QStringLiteral("tblSubjects"));
    sbj.open();
    QStringList columns;
    for (const QString& f : kSubjectFields)
        columns << (sbj.hasField(f) ? QStringLiteral("s.") + quoted(f) : QStringLiteral("NULL"));
    const QString ownSubjects = quoted(own->resolveTableName(QStringLiteral("tblSubjects")));
    auto q = own->engine().prepare(
        QStringLiteral("SELECT %1, c.\"NoSbj\", c.\"FIO\", c.\"BDay\" FROM imp_src.%2 s LEFT JOIN main.%3 c ON c.\"NoSbj\" = "
                       "(SELECT c2.\"NoSbj\" FROM main.%3 c2 WHERE c2.\"FIO\" COLLATE RU_NOCASE = coalesce(s.\"FIO\", '') "
                       "AND c2.\"BDay\" IS %4 ORDER BY c2.\"NoSbj\" LIMIT 1) ORDER BY s.\"NoSbj\"")
            .arg(columns.join(QStringLiteral(", ")), quoted(src.db->resolveTableName(QStringLiteral("tblSubjects"))),
                 ownSubjects, sbj.hasField(kSubjectFields[cBDay]) ? QStringLiteral("s.\"BDay\"") : QStringLiteral("NULL")),
        QStringLiteral("Ошибка чтения таблицы %1: ").arg(QStringLiteral("tblSubjects")), true);
    q->bind({});
    const int n = int(kSubjectFields.size());
    QVariantList subject(kSourceSubjectColumns);
    int index = 0;
    try {
        while (q->step()) {
            for (int k = 0; k < n; ++k) subject[k] = q->value(k);
            subject[cBDay] = subject[cBDay].isNull() ? QVariant() : QVariant(storedDate(subject[cBDay]));
            const int card = int(q->int64(n));
            const QString text = card ? q->value(n + 1).toString() + QStringLiteral("  ") +
                                            text::dateToText(storedDate(q->value(n + 2)))
                                      : QString();
            if (!visit(index++, subject, card, text)) break;
        }
    } catch (...) {
        q->reset();
        throw;
    }
    q->reset();
}

}  // namespace

void WalkSourceSubjects(const db::DatabasePtr& own, const ImportSource& src, const SourceSubjectVisit& visit) {
    if (attachSource(own, src.db)) {
        try {
            walkAttached(own, src, visit);
        } catch (...) {
            detachSource(own);
            throw;
        }
        detachSource(own);
        return;
    }
    db::Table sbj(src.db, QStringLiteral("tblSubjects"));
    sbj.open();
    QVector<int> at;
    const QStringList present = presentSubjectFields(sbj, at);
    // Matched a batch at a time: the walk's statement stays open on the source meanwhile.
    constexpr int kBatch = 512;
    QVector<QVariantList> batch;
    int index = 0;
    bool going = true;
    const auto deliver = [&] {
        QStringList texts;
        const QVector<int> cards = MatchSubjects(own, batch, &texts);
        for (int k = 0; k < batch.size() && going; ++k) going = visit(index++, batch[k], cards[k], texts[k]);
        batch.clear();
    };
    sbj.forEach(present, [&](const QVariantList& r) {
        batch.push_back(subjectColumns(r, at));
        if (batch.size() >= kBatch) deliver();
        return going;
    });
    if (going && !batch.isEmpty()) deliver();
}

QVector<SourceValue> ShellAttributeValues(const db::DatabasePtr& own, int t) {
    try {
        return readValues(own, t);
    } catch (const db::Error&) {
        return {};
    }
}

void ProposeValues(const QVector<SourceValue>& source, const QVector<SourceValue>& shell,
                   QVector<int>& noPro, QVector<int>& score) {
    noPro.clear();
    score.clear();
    for (const SourceValue& v : source) {
        int best = 0, bestNo = 0;
        for (const SourceValue& w : shell) {
            const int sc = SimilarityScore(v.prof, w.prof);
            if (sc > best) {
                best = sc;
                bestNo = w.noPro;
            }
        }
        noPro << bestNo;
        score << (bestNo ? best : 100);
    }
}

QStringList WriteNewAttributeValues(const db::DatabasePtr& own, const ImportSource& src,
                                    std::array<AttributeMap, 6>& maps) {
    QStringList failed;
    for (int i = 1; i <= 6; ++i) {
        AttributeMap& m = maps[i - 1];
        if (m.target == 0 || !m.accepted) continue;
        const QVector<SourceValue>& values = src.values[i - 1];
        db::Table t(own, valueTableOf(m.target));
        try {
            t.open();
        } catch (const db::Error&) {
            for (int r = 0; r < m.values.size(); ++r)
                if (m.values[r] == 0 && r < values.size()) failed << values[r].prof;
            continue;
        }
        for (int r = 0; r < m.values.size() && r < values.size(); ++r) {
            if (m.values[r] != 0) continue;
            try {
                t.append();
                t.setValue(QStringLiteral("Prof"), values[r].prof);
                t.post();
                m.values[r] = t.asInt(QStringLiteral("NoPro"));
            } catch (const db::Error&) {
                if (t.state() != db::TableState::Browse) t.cancel();
                failed << values[r].prof;
            }
        }
    }
    return failed;
}

std::pair<int, int> SourceRows::rowsOf(int noSubject) const {
    auto lo = std::lower_bound(rows.begin(), rows.end(), noSubject,
                               [](const QVariantList& r, int s) { return r[0].toInt() < s; });
    auto hi = lo;
    while (hi != rows.end() && (*hi)[0].toInt() == noSubject) ++hi;
    return {int(lo - rows.begin()), int(hi - rows.begin())};
}

namespace {

// The highest card number, 0 for an empty card index: the engine answers it from the key's
// index in one seek, where the cursor's keys would be every key read.
qint64 highestCard(const db::DatabasePtr& own) {
    const QString table = own->resolveTableName(QStringLiteral("tblSubjects"));
    auto q = own->engine().prepare(QStringLiteral("SELECT max(\"NoSbj\") FROM \"%1\"").arg(table),
                                   QStringLiteral("Ошибка чтения таблицы %1: ").arg(table));
    const qint64 highest = q->step() ? q->int64(0) : 0;
    q->reset();
    return highest;
}

}  // namespace

namespace {

// Subjects per commit: a commit waits for the disk, so one per subject would make the import
// mostly waiting; a batch keeps what a failure or a power cut can take back small.
constexpr int kBatchSubjects = 256;
// The same for the set-based copy, whose statements cost little per subject.
constexpr int kCopyBatchSubjects = 1000;

}  // namespace

ImportRun::ImportRun(const db::DatabasePtr& own, const ImportSource& src,
                     const std::array<AttributeMap, 6>& maps, const QVector<int>& tests)
    : own_(own), src_(src), maps_(maps), tests_(tests) {
    attach();
    if (attached_) return;
    sbj_ = std::make_unique<db::Table>(own, QStringLiteral("tblSubjects"));
    sbj_->open();
    srcSbj_ = std::make_unique<db::Table>(src.db, QStringLiteral("tblSubjects"));
    srcSbj_->open();
    // The cursors are kept narrowed to the subject at hand, so that each write re-reads only
    // that subject's keys, never the whole card index or result table.
    maxNoSbj_ = highestCard(own);
    narrowCursor(*sbj_, QStringLiteral("NoSbj>%1").arg(maxNoSbj_));
    for (int n : tests) {
        SourceRows sr;
        sr.noTest = n;
        auto from = std::make_unique<db::Table>(src.db);
        auto to = std::make_unique<db::Table>(own);
        if (openResults(src.db, n, *from) && openResults(own, n, *to)) {
            for (const QString& f : copiedFields(n))
                if (from->hasField(f) && to->hasField(f)) sr.fields << f;
            from->setIndexFields({QStringLiteral("NoSubject"), QStringLiteral("NoT")});
            // The shell's rows of the card at hand only, through the subject index.
            to->setMasterLink(sbj_.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        } else {
            to.reset();
            from.reset();
        }
        rows_.push_back(std::move(sr));
        rslt_.push_back(std::move(to));
        from_.push_back(std::move(from));
    }
}

ImportRun::~ImportRun() {
    try {
        flush();
    } catch (const db::Error&) {
        // Reported only through finish().
    }
    try {
        commitBatch();
    } catch (const db::Error&) {
    }
    detach();
}

// ---- the set-based copy -------------------------------------------------------------------------

void ImportRun::attach() {
    // Both sides files of the embedded engine: the source joins the shell's connection, opened
    // for reading only as it is opened alone.
    if (!attachSource(own_, src_.db)) return;  // the batches go subject by subject instead
    attached_ = true;
    try {
        for (const char* sql :
             {"CREATE TEMP TABLE IF NOT EXISTS imp_batch (ord INTEGER PRIMARY KEY, seq INTEGER, "
              "src_no INTEGER, target INTEGER, card INTEGER)",
              "CREATE TEMP TABLE IF NOT EXISTS imp_val (attr INTEGER, src_no_pro INTEGER, no_pro INTEGER, "
              "PRIMARY KEY (attr, src_no_pro))",
              "DELETE FROM temp.imp_batch", "DELETE FROM temp.imp_val"})
            run(*statement(own_, QString::fromLatin1(sql)));
        // The accepted value maps: a source value's NoPro to the shell's.
        auto val = statement(own_, QStringLiteral("INSERT OR IGNORE INTO temp.imp_val VALUES (?, ?, ?)"));
        for (int i = 1; i <= 6; ++i) {
            const AttributeMap& m = maps_[i - 1];
            if (m.target == 0) continue;
            const QVector<SourceValue>& values = src_.values[i - 1];
            for (int r = 0; r < values.size() && r < m.values.size(); ++r)
                if (m.values[r] != 0) run(*val, {i, values[r].noPro, m.values[r]});
        }
        db::Table sbj(src_.db, QStringLiteral("tblSubjects"));
        sbj.open();
        for (const QString& f : kSubjectFields) srcSubjectFields_ << (sbj.hasField(f) ? f : QString());
        // The result tables of both sides, the three instruments of the shared one together.
        for (int n : std::as_const(tests_)) {
            const TestCatalog::Row& row = TestCatalog::row(n);
            const QString ownTable = own_->resolveTableName(row.resultTable);
            const QString srcTable = src_.db->resolveTableName(row.resultTable);
            if (ownTable.isEmpty() || srcTable.isEmpty()) continue;
            db::Table from(src_.db), to(own_);
            if (!openResults(src_.db, n, from) || !openResults(own_, n, to)) continue;
            auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const TableJob& j) { return j.ownTable == ownTable; });
            if (job == jobs_.end()) {
                TableJob j{ownTable, srcTable, {}, {}, {}};
                for (const QString& f : copiedFields(n))
                    if (from.hasField(f) && to.hasField(f)) j.fields << f;
                jobs_.push_back(j);
                job = jobs_.end() - 1;
            }
            job->tests << n;
            job->noExps << row.noExp;
        }
    } catch (const db::Error&) {
        detach();
        jobs_.clear();
        srcSubjectFields_.clear();
    }
}

void ImportRun::detach() noexcept {
    if (!attached_) return;
    attached_ = false;
    try {
        run(*statement(own_, QStringLiteral("DROP TABLE IF EXISTS temp.imp_batch")));
        run(*statement(own_, QStringLiteral("DROP TABLE IF EXISTS temp.imp_val")));
    } catch (const db::Error&) {
    }
    detachSource(own_);
}

void ImportRun::fillBatchTable(const std::vector<Pending>& batch) {
    run(*statement(own_, QStringLiteral("DELETE FROM temp.imp_batch")));
    auto add = statement(own_, QStringLiteral("INSERT INTO temp.imp_batch (seq, src_no, target, card) VALUES (?, ?, ?, ?)"));
    for (const Pending& p : batch) run(*add, {p.source, src_.subjectNos.value(p.source), p.target, p.target});
}

namespace {

// Two rows of a test are one testing when their dates and answers agree (no date or no answers
// on both sides included): the condition over rows a and b of such a table.
QString sameTesting(const QStringList& fields, const QString& a, const QString& b) {
    QStringList terms;
    if (fields.contains(QStringLiteral("Date")))
        terms << QStringLiteral("coalesce(%1.\"Date\", '') = coalesce(%2.\"Date\", '')").arg(a, b);
    for (const char* f : {"Resp", "SclScrVal"})
        if (fields.contains(QLatin1String(f))) {
            terms << QStringLiteral("coalesce(CAST(%1.\"%3\" AS BLOB), X'') = coalesce(CAST(%2.\"%3\" AS BLOB), X'')")
                         .arg(a, b, QLatin1String(f));
            break;
        }
    return terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
}

}  // namespace

QVector<int> ImportRun::copyBatch(const std::vector<Pending>& batch) {
    fillBatchTable(batch);
    const QString subjects = quoted(own_->resolveTableName(QStringLiteral("tblSubjects")));
    // A card asked for that is not there refuses its subject, as a failed write would.
    {
        auto q = statement(own_, QStringLiteral("SELECT b.target FROM temp.imp_batch b WHERE b.target <> 0 AND NOT EXISTS "
                                                "(SELECT 1 FROM main.%1 c WHERE c.\"NoSbj\" = b.target) ORDER BY b.ord LIMIT 1")
                                     .arg(subjects));
        if (const qint64 missing = stepOne(*q))
            throw db::Error(QStringLiteral("Карточка испытуемого № %1 не найдена в картотеке.").arg(missing));
    }
    // The attribute value each shell attribute gets from the source card: a later source
    // attribute mapped to the same one wins where it has a value.
    QStringList groupFields, groupValues;
    for (int t = 1; t <= 6; ++t) {
        QStringList picks;
        for (int i = 6; i >= 1; --i) {
            const QString field = srcSubjectFields_.value(cGroup1 + i - 1);
            if (maps_[i - 1].target != t || field.isEmpty()) continue;
            picks << QStringLiteral("(SELECT v.no_pro FROM temp.imp_val v WHERE v.attr = %1 AND v.src_no_pro = s.%2)")
                         .arg(i)
                         .arg(quoted(field));
        }
        if (picks.isEmpty()) continue;
        groupFields << quoted(QStringLiteral("Group%1").arg(t));
        groupValues << (picks.size() == 1 ? picks[0] : QStringLiteral("coalesce(") + picks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    const auto sourceText = [this](int column) {
        const QString f = srcSubjectFields_.value(column);
        return f.isEmpty() ? QStringLiteral("''") : QStringLiteral("coalesce(s.%1, '')").arg(quoted(f));
    };
    const QString bday = srcSubjectFields_.value(cBDay).isEmpty() ? QStringLiteral("NULL")
                                                                  : QStringLiteral("s.") + quoted(srcSubjectFields_[cBDay]);
    // New cards in the batch's order: the engine numbers them one after the other past the
    // highest number it has given, the first from the last.
    {
        QString sql = QStringLiteral("INSERT INTO main.%1 (\"FIO\", \"BDay\", \"Sex\", \"Note\", \"Atr\", \"Test\", \"WPlace\", "
                                     "\"NetAccept\", \"PssWrd\"")
                          .arg(subjects);
        for (const QString& g : std::as_const(groupFields)) sql += QStringLiteral(", ") + g;
        sql += QStringLiteral(") SELECT %1, %2, %3, %4, 0, ?, 0, 0, ''").arg(sourceText(cFIO), bday, sourceText(cSex), sourceText(cNote));
        for (const QString& g : std::as_const(groupValues)) sql += QStringLiteral(", ") + g;
        sql += QStringLiteral(" FROM temp.imp_batch b LEFT JOIN imp_src.%1 s ON s.\"NoSbj\" = b.src_no "
                              "WHERE b.target = 0 ORDER BY b.ord")
                   .arg(quoted(src_.db->resolveTableName(QStringLiteral("tblSubjects"))));
        auto q = statement(own_, sql);
        const int made = run(*q, {UnitC0mm0n::NewTestStatus()});
        if (made > 0) {
            const qint64 first = own_->engine().lastInsertKey() - made + 1;
            run(*statement(own_, QStringLiteral("UPDATE temp.imp_batch SET card = ? + r.rn - 1 FROM (SELECT ord AS o, "
                                                "row_number() OVER (ORDER BY ord) AS rn FROM temp.imp_batch WHERE target = 0) "
                                                "AS r WHERE imp_batch.ord = r.o")),
                {first});
        }
    }
    // Cards already there take the mapped values the source card has.
    if (!groupFields.isEmpty()) {
        QStringList sets;
        for (int k = 0; k < groupFields.size(); ++k)
            sets << QStringLiteral("%1 = coalesce(%2, %3.%1)").arg(groupFields[k], groupValues[k], subjects);
        run(*statement(own_, QStringLiteral("UPDATE main.%1 SET %2 FROM temp.imp_batch b JOIN imp_src.%3 s ON s.\"NoSbj\" = b.src_no "
                                            "WHERE b.target <> 0 AND %1.\"NoSbj\" = b.target")
                                 .arg(subjects, sets.join(QStringLiteral(", ")),
                                      quoted(src_.db->resolveTableName(QStringLiteral("tblSubjects"))))));
    }
    // Each table's rows in the batch's order, each subject's in the source's; on a card that
    // already holds a testing, the source's rows of it up to as many as the card holds stay out.
    int rows = 0;
    for (const TableJob& j : std::as_const(jobs_)) {
        const QString own = quoted(j.ownTable), src = quoted(j.srcTable);
        const bool shared = j.noExps.value(0) != 0;
        QStringList columns{QStringLiteral("\"NoSubject\"")}, values{QStringLiteral("b.card")};
        for (const QString& f : j.fields) {
            columns << quoted(f);
            values << QStringLiteral("r.") + quoted(f);
        }
        QString where = QStringLiteral("1");
        if (shared) {
            QStringList e;
            for (int x : j.noExps) e << QString::number(x);
            columns << QStringLiteral("\"NoExp\"");
            values << QStringLiteral("r.\"NoExp\"");
            where = QStringLiteral("r.\"NoExp\" IN (%1)").arg(e.join(QLatin1Char(',')));
        }
        if (skipPresent) {
            const QString sameExp = shared ? QStringLiteral(" AND x.\"NoExp\" = r.\"NoExp\"") : QString();
            const QString sameExp2 = shared ? QStringLiteral(" AND r2.\"NoExp\" = r.\"NoExp\"") : QString();
            where += QStringLiteral(" AND (b.target = 0 OR (SELECT count(*) FROM imp_src.%1 r2 WHERE r2.\"NoSubject\" = r.\"NoSubject\"%2 "
                                    "AND r2.\"NoT\" <= r.\"NoT\" AND %3) > (SELECT count(*) FROM main.%4 x WHERE "
                                    "x.\"NoSubject\" = b.card%5 AND %6))")
                         .arg(src, sameExp2, sameTesting(j.fields, QStringLiteral("r2"), QStringLiteral("r")), own, sameExp,
                              sameTesting(j.fields, QStringLiteral("x"), QStringLiteral("r")));
        }
        const qint64 before = stepOne(*statement(own_, QStringLiteral("SELECT coalesce(max(\"NoT\"), 0) FROM main.%1").arg(own)));
        rows += run(*statement(own_, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM temp.imp_batch b JOIN imp_src.%4 r "
                                                    "ON r.\"NoSubject\" = b.src_no WHERE %5 ORDER BY b.ord%6, r.\"NoT\"")
                                         .arg(own, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), src,
                                              where, shared ? QStringLiteral(", r.\"NoExp\"") : QString())));
        // A complete row brought marks its test on the card, as a test program's save does.
        if (!j.fields.contains(QStringLiteral("Cmplt"))) continue;
        for (int k = 0; k < j.tests.size(); ++k) {
            const int n = j.tests[k];
            if (n < 1 || n > 64) continue;
            const QString padded = QStringLiteral("substr(coalesce(\"Test\", '') || '%1', 1, 64)").arg(QString(64, QLatin1Char('0')));
            run(*statement(own_, QStringLiteral("UPDATE main.%1 SET \"Test\" = substr(%2, 1, %3) || '*' || substr(%2, %4) "
                                                "WHERE \"NoSbj\" IN (SELECT \"NoSubject\" FROM main.%5 WHERE \"NoT\" > ? "
                                                "AND \"Cmplt\"%6)")
                                     .arg(subjects, padded)
                                     .arg(n - 1)
                                     .arg(n + 1)
                                     .arg(own, shared ? QStringLiteral(" AND \"NoExp\" = %1").arg(j.noExps[k]) : QString())),
                {before});
        }
    }
    QVector<int> cards;
    auto q = statement(own_, QStringLiteral("SELECT card FROM temp.imp_batch ORDER BY ord"));
    q->bind({});
    while (q->step()) cards << int(q->int64(0));
    q->reset();
    counts.rows += rows;
    return cards;
}

// ---- batches ------------------------------------------------------------------------------------

void ImportRun::importSubject(int s, int target) {
    // A card asked for twice goes in a batch of its own the second time, so that the rows the
    // first brought count as present.
    if (target != 0 && std::any_of(queue_.begin(), queue_.end(), [target](const Pending& p) { return p.target == target; }))
        flush();
    queue_.push_back({s, target, 0});
    if (int(queue_.size()) >= (attached_ ? kCopyBatchSubjects : kBatchSubjects)) flush();
}

void ImportRun::finish() {
    flush();
    commitBatch();
}

void ImportRun::cancel() {
    queue_.clear();
}

void ImportRun::flush() {
    if (queue_.empty()) return;
    std::vector<Pending> batch = std::move(queue_);
    queue_.clear();
    if (!attached_) {
        flushStreamed(std::move(batch));
        return;
    }
    const auto store = [this](const std::vector<Pending>& part) {
        const ImportCounts before = counts;
        try {
            db::Transaction tx(*own_);
            const QVector<int> cards = copyBatch(part);
            tx.commit();
            own_->touch();
            for (size_t k = 0; k < part.size(); ++k) {
                stored.push_back({part[k].source, cards.value(int(k))});
                ++counts.subjects;
                if (counts.firstNoSbj == 0) counts.firstNoSbj = cards.value(int(k));
            }
        } catch (const db::Error&) {
            counts = before;
            own_->touch();
            throw;
        }
    };
    try {
        store(batch);
    } catch (const db::Error&) {
        // Some subject of the batch was refused: the subjects go in one by one up to it.
        for (const Pending& p : batch) {
            try {
                store({p});
            } catch (const db::Error&) {
                failed_ = p.source;
                lost_ = 0;
                throw;
            }
        }
    }
}

std::pair<int, int> ImportRun::presentRows(const QVector<std::pair<int, int>>& subjects) {
    int rows = 0, present = 0;
    const int step = attached_ ? kCopyBatchSubjects : kBatchSubjects;
    for (int from = 0; from < subjects.size(); from += step) {
        std::vector<Pending> part;
        for (int k = from; k < std::min<int>(from + step, int(subjects.size())); ++k)
            part.push_back({subjects[k].first, subjects[k].second, subjects[k].second});
        if (attached_) {
            fillBatchTable(part);
            for (const TableJob& j : std::as_const(jobs_)) {
                const bool shared = j.noExps.value(0) != 0;
                QStringList e;
                for (int x : j.noExps) e << QString::number(x);
                const QString exp = shared ? QStringLiteral(" AND r.\"NoExp\" IN (%1)").arg(e.join(QLatin1Char(','))) : QString();
                const QString from = QStringLiteral(" FROM temp.imp_batch b JOIN imp_src.%1 r ON r.\"NoSubject\" = b.src_no WHERE 1%2")
                                         .arg(quoted(j.srcTable), exp);
                rows += int(stepOne(*statement(own_, QStringLiteral("SELECT count(*)") + from)));
                const QString sameExp = shared ? QStringLiteral(" AND x.\"NoExp\" = r.\"NoExp\"") : QString();
                const QString sameExp2 = shared ? QStringLiteral(" AND r2.\"NoExp\" = r.\"NoExp\"") : QString();
                present += int(stepOne(*statement(
                    own_, QStringLiteral("SELECT count(*)") + from +
                              QStringLiteral(" AND b.target <> 0 AND (SELECT count(*) FROM imp_src.%1 r2 WHERE r2.\"NoSubject\" = "
                                             "r.\"NoSubject\"%2 AND r2.\"NoT\" <= r.\"NoT\" AND %3) <= (SELECT count(*) FROM main.%4 x "
                                             "WHERE x.\"NoSubject\" = b.card%5 AND %6)")
                                  .arg(quoted(j.srcTable), sameExp2, sameTesting(j.fields, QStringLiteral("r2"), QStringLiteral("r")),
                                       quoted(j.ownTable), sameExp, sameTesting(j.fields, QStringLiteral("x"), QStringLiteral("r"))))));
            }
            continue;
        }
        loadBatch(part);
        for (const Pending& p : part) {
            const int noSbj = src_.subjectNos.value(p.source);
            const bool card = p.target != 0 && narrowToCard(p.target);
            for (int i = 0; i < rows_.size(); ++i) {
                const auto [b, e] = rows_[i].rowsOf(noSbj);
                if (b == e || !rslt_[i]) continue;
                rows += e - b;
                if (!card) continue;
                QStringList keys = cardRowKeys(i);
                for (int r = b; r < e; ++r)
                    if (keys.removeOne(sourceRowKey(i, r))) ++present;
            }
        }
    }
    return {rows, present};
}

// ---- the subject-by-subject path ---------------------------------------------------------------

void ImportRun::loadBatch(const std::vector<Pending>& batch) {
    QVariantList nos;
    for (const Pending& p : batch) nos << src_.subjectNos.value(p.source);
    batchSubjects_.clear();
    QVector<int> at;
    const QStringList present = presentSubjectFields(*srcSbj_, at);
    srcSbj_->forEachIn(present, kSubjectFields[cNoSbj], nos, [&](const QVariantList& r) {
        const QVariantList full = subjectColumns(r, at);
        batchSubjects_.insert(full[cNoSbj].toInt(), full);
        return true;
    });
    for (int i = 0; i < rows_.size(); ++i) {
        rows_[i].rows.clear();
        if (!from_[i]) continue;
        from_[i]->forEachIn(QStringList{QStringLiteral("NoSubject")} + rows_[i].fields, QStringLiteral("NoSubject"), nos,
                            [&](const QVariantList& r) {
                                rows_[i].rows.push_back(r);
                                return true;
                            });
    }
}

const QVariantList& ImportRun::subjectOf(int s) const {
    static const QVariantList none(kSourceSubjectColumns);
    auto it = batchSubjects_.constFind(src_.subjectNos.value(s));
    return it == batchSubjects_.constEnd() ? none : *it;
}

void ImportRun::flushStreamed(std::vector<Pending> batch) {
    loadBatch(batch);
    for (const Pending& p : batch) {
        if (!batch_) {
            batch_.emplace(*own_);
            committed_ = counts;
            committedMax_ = maxNoSbj_;
        }
        const ImportCounts before = counts;
        const qint64 maxBefore = maxNoSbj_;
        try {
            db::Savepoint subject(*own_);
            const int card = importRows(p.source, p.target);
            subject.release();
            pending_.push_back({p.source, p.target, card});
        } catch (const db::Error&) {
            counts = before;  // counted only once the subject is stored
            maxNoSbj_ = maxBefore;
            failed_ = p.source;
            lost_ = 0;
            const int waiting = int(pending_.size());
            try {
                // A full disk ends the embedded engine's whole transaction, a lost connection the
                // server's: the subjects before this one then go in again.
                if (own_->transactionFailed())
                    redoBatch();
                else
                    refreshCursors();
                commitBatch();
            } catch (const db::Error&) {
                dropBatch();  // not stored either; counts say so
                lost_ = waiting;
            }
            throw;
        }
    }
    commitBatch();
}

void ImportRun::commitBatch() {
    if (!batch_) return;
    try {
        batch_->commit();
    } catch (const db::Error&) {
        dropBatch();
        throw;
    }
    batch_.reset();
    for (const Pending& p : pending_) stored.push_back({p.source, p.card});
    pending_.clear();
}

void ImportRun::redoBatch() {
    const std::vector<Pending> again = std::move(pending_);
    dropBatch();
    batch_.emplace(*own_);
    for (const Pending& p : again) pending_.push_back({p.source, p.target, importRows(p.source, p.target)});
}

void ImportRun::dropBatch() {
    batch_.reset();
    pending_.clear();
    counts = committed_;
    maxNoSbj_ = committedMax_;
    try {
        refreshCursors();
    } catch (const db::Error&) {
        // Read again before the next write.
    }
}

void ImportRun::refreshCursors() {
    // Work was undone: the cursors drop what they had and read the tables anew.
    for (db::Table* t : {sbj_.get()}) {
        if (!t) continue;
        if (t->state() == db::TableState::Edit || t->state() == db::TableState::Insert) t->cancel();
        t->refresh();
    }
    for (auto& t : rslt_) {
        if (!t) continue;
        if (t->state() == db::TableState::Edit || t->state() == db::TableState::Insert) t->cancel();
        t->refresh();
    }
}

namespace {

// A row's date and answers as one text: rows of one test that agree in both are one testing.
QString rowKey(const QVariant& date, const QVariant& answers) {
    return date.toDate().toString(Qt::ISODate) + QLatin1Char('|') +
           QString::fromLatin1(answers.toByteArray().toHex());
}

QString answersField(const QStringList& fields) {
    for (const char* f : {"Resp", "SclScrVal"})
        if (fields.contains(QLatin1String(f))) return QString::fromLatin1(f);
    return {};
}

}  // namespace

bool ImportRun::narrowToCard(int target) {
    narrowCursor(*sbj_, QStringLiteral("NoSbj=%1").arg(target));
    return !sbj_->isEmpty();
}

QStringList ImportRun::cardRowKeys(int i) {
    QStringList keys;
    db::Table& rslt = *rslt_[i];
    const QString answers = answersField(rows_[i].fields);
    const bool hasDate = rows_[i].fields.contains(QStringLiteral("Date"));
    for (rslt.first(); !rslt.eof(); rslt.next())
        keys << rowKey(hasDate ? rslt.value(QStringLiteral("Date")) : QVariant(),
                       answers.isEmpty() ? QVariant() : QVariant(rslt.asBytes(answers)));
    return keys;
}

QString ImportRun::sourceRowKey(int i, int row) const {
    const SourceRows& sr = rows_[i];
    const QVariantList& r = sr.rows[row];
    const int date = int(sr.fields.indexOf(QStringLiteral("Date")));
    const int answers = int(sr.fields.indexOf(answersField(sr.fields)));
    return rowKey(date >= 0 ? r[date + 1] : QVariant(), answers >= 0 ? r[answers + 1] : QVariant());
}

int ImportRun::importRows(int s, int target) {
    const QVariantList& from = subjectOf(s);
    db::Table& sbj = *sbj_;
    const bool newCard = target == 0;
    if (!newCard && !narrowToCard(target))
        throw db::Error(QStringLiteral("Карточка испытуемого № %1 не найдена в картотеке.").arg(target));

    // Attribute values through the accepted value maps.
    QStringList groupFields;
    QVariantList groupValues;
    for (int i = 1; i <= 6; ++i) {
        const AttributeMap& m = maps_[i - 1];
        const QVariant v = from[cGroup1 + i - 1];
        if (m.target == 0 || v.isNull()) continue;
        const QVector<SourceValue>& values = src_.values[i - 1];
        int r = -1;
        for (int j = 0; j < values.size() && r < 0; ++j)
            if (values[j].noPro == v.toInt()) r = j;
        if (r < 0 || r >= m.values.size() || m.values[r] == 0) continue;
        const QString field = QStringLiteral("Group%1").arg(m.target);
        const qsizetype at = groupFields.indexOf(field);  // a later map to the same one wins
        if (at >= 0) {
            groupValues[at] = m.values[r];
        } else {
            groupFields << field;
            groupValues << m.values[r];
        }
    }

    // The rows each test brings, and whether one of them is complete.
    struct TestRows {
        int entry = 0;
        QStringList fields;
        QVector<QVariantList> rows;
        bool complete = false;
    };
    QVector<TestRows> tests;
    for (int i = 0; i < rows_.size(); ++i) {
        const SourceRows& sr = rows_[i];
        const auto [b, e] = sr.rowsOf(from[cNoSbj].toInt());
        if (b == e || !rslt_[i]) continue;
        const int noExp = TestCatalog::row(sr.noTest).noExp;
        TestRows t{i, QStringList{QStringLiteral("NoSubject")} + sr.fields, {}, false};
        if (noExp) t.fields << QStringLiteral("NoExp");
        const int cmplt = int(sr.fields.indexOf(QStringLiteral("Cmplt")));
        // The card's rows of the test that an earlier import brought (a new card has none).
        QStringList present = skipPresent && !newCard ? cardRowKeys(i) : QStringList();
        for (int r = b; r < e; ++r) {
            if (!present.isEmpty() && present.removeOne(sourceRowKey(i, r))) continue;
            const QVariantList& row = sr.rows[r];
            QVariantList values{QVariant()};  // NoSubject, once the card is known
            for (int f = 0; f < sr.fields.size(); ++f) values << (row[f + 1].isNull() ? QVariant() : row[f + 1]);
            if (noExp) values << noExp;
            t.complete = t.complete || (cmplt >= 0 && values[cmplt + 1].toBool());
            t.rows.push_back(values);
        }
        tests.push_back(std::move(t));
    }

    if (newCard) {
        // Keys only grow, so the new card is the one row above the highest number known; the
        // attribute values and the marks of the tests completed go in with it.
        narrowCursor(sbj, QStringLiteral("NoSbj>%1").arg(maxNoSbj_));
        QString status = UnitC0mm0n::NewTestStatus();
        QVector<int> outside;  // tests past the status line: refused below as a written mark is
        for (const TestRows& t : std::as_const(tests)) {
            const int n = rows_[t.entry].noTest;
            if (!t.complete) continue;
            if (n >= 1 && n <= status.size()) status[n - 1] = QLatin1Char('*');
            else outside << n;
        }
        // The work-place link belongs to the other installation's computers.
        const QStringList fields = QStringList{QStringLiteral("FIO"), QStringLiteral("BDay"), QStringLiteral("Sex"),
                                               QStringLiteral("Note"), QStringLiteral("Atr"), QStringLiteral("Test"),
                                               QStringLiteral("WPlace"), QStringLiteral("NetAccept"),
                                               QStringLiteral("PssWrd")} + groupFields;
        QVariantList card{from[cFIO].toString(), from[cBDay],
                          from[cSex].toString(), from[cNote].toString(), 0, status, 0, false, QString()};
        target = int(sbj.appendRows(fields, {card + groupValues}).value(0));
        maxNoSbj_ = std::max(maxNoSbj_, qint64(target));
        for (int n : outside) UnitC0mm0n::WriteTestStatus(sbj, n, QLatin1Char('*'));
    } else if (!groupFields.isEmpty()) {
        sbj.edit();
        for (int k = 0; k < groupFields.size(); ++k) sbj.setValue(groupFields[k], groupValues[k]);
        sbj.post();
    }

    int rowCount = 0;
    for (TestRows& t : tests) {
        for (QVariantList& row : t.rows) row[0] = target;
        rslt_[t.entry]->appendRows(t.fields, t.rows);
        rowCount += int(t.rows.size());
        if (!newCard && t.complete) UnitC0mm0n::WriteTestStatus(sbj, rows_[t.entry].noTest, QLatin1Char('*'));
    }
    ++counts.subjects;
    counts.rows += rowCount;
    if (counts.firstNoSbj == 0) counts.firstNoSbj = target;
    return target;
}

QString ImportedSuffix(int subjects) {
    // 1, 21, 101 испытуемого; 3, 11, 111 испытуемых.
    return (subjects % 10 == 1 && subjects % 100 != 11) ? QStringLiteral("ого") : QStringLiteral("ых");
}

}  // namespace shell
