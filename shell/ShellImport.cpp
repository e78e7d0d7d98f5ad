#include "ShellImport.h"

#include <QFileInfo>
#include <algorithm>

#include "ScaleExport.h"
#include "Similarity.h"
#include "TestNumbers.h"
#include "db/Engine.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"

namespace shell {

namespace {

// Source subject columns, in this order; a field the source lacks reads as null.
const QStringList kSubjectFields = {
    QStringLiteral("NoSbj"),  QStringLiteral("FIO"),    QStringLiteral("BDay"),
    QStringLiteral("Sex"),    QStringLiteral("Note"),   QStringLiteral("Group1"),
    QStringLiteral("Group2"), QStringLiteral("Group3"), QStringLiteral("Group4"),
    QStringLiteral("Group5"), QStringLiteral("Group6")};
enum { cNoSbj, cFIO, cBDay, cSex, cNote, cGroup1 };

QString valueTableOf(int attribute) {
    return QStringLiteral("ProGroup%1").arg(UnitC0mm0n::ProGroupOrder[attribute - 1]);
}

QVector<SourceValue> readValues(const db::DatabasePtr& database, int attribute) {
    QVector<SourceValue> out;
    db::Table t(database, valueTableOf(attribute));
    if (!t.exists()) return out;
    t.open();
    if (!t.hasField(QStringLiteral("NoPro")) || !t.hasField(QStringLiteral("Prof"))) return out;
    for (const QVariantList& r : readWholeTable(t, {QStringLiteral("NoPro"), QStringLiteral("Prof")}))
        out.push_back({r[0].toInt(), r[1].toString()});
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
        QStringList present;
        QVector<int> at;
        for (int i = 0; i < kSubjectFields.size(); ++i)
            if (sbj.hasField(kSubjectFields[i])) {
                present << kSubjectFields[i];
                at << i;
            }
        for (const QVariantList& r : readWholeTable(sbj, present)) {
            QVariantList full(kSubjectFields.size());
            for (int j = 0; j < at.size(); ++j) full[at[j]] = r[j];
            s.subjects.push_back(full);
        }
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

QVector<int> MatchSubjects(const db::DatabasePtr& own, const ImportSource& src) {
    db::Table sbj(own, QStringLiteral("tblSubjects"));
    sbj.open();
    // One seek of the name index per source subject, in card-number order so that the
    // earliest of two same cards is found: the card index itself is never read whole.
    const QStringList fields = {QStringLiteral("FIO"), QStringLiteral("BDay")};
    db::LocateOptions noCase;
    noCase.caseInsensitive = true;
    QVector<int> out;
    out.reserve(src.subjects.size());
    for (const QVariantList& s : src.subjects) {
        const QDate bday = s[cBDay].toDate();
        const bool found = sbj.locate(fields, {s[cFIO].toString(), bday.isValid() ? QVariant(bday) : QVariant()},
                                      noCase);
        out << (found ? sbj.asInt(QStringLiteral("NoSbj")) : 0);
    }
    return out;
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

ImportRun::ImportRun(const db::DatabasePtr& own, const ImportSource& src,
                     const std::array<AttributeMap, 6>& maps, const QVector<int>& tests)
    : own_(own), src_(src), maps_(maps) {
    sbj_ = std::make_unique<db::Table>(own, QStringLiteral("tblSubjects"));
    sbj_->open();
    // The cursors are kept narrowed to the subject at hand, so that each write re-reads only
    // that subject's keys, never the whole card index or result table.
    maxNoSbj_ = highestCard(own);
    narrowCursor(*sbj_, QStringLiteral("NoSbj>%1").arg(maxNoSbj_));
    for (int n : tests) {
        SourceRows sr;
        sr.noTest = n;
        db::Table from(src.db);
        auto to = std::make_unique<db::Table>(own);
        if (openResults(src.db, n, from) && openResults(own, n, *to)) {
            for (const QString& f : copiedFields(n))
                if (from.hasField(f) && to->hasField(f)) sr.fields << f;
            from.setIndexFields({QStringLiteral("NoSubject"), QStringLiteral("NoT")});
            sr.rows = readWholeTable(from, QStringList{QStringLiteral("NoSubject")} + sr.fields);
            // The shell's rows of the card at hand only, through the subject index.
            to->setMasterLink(sbj_.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        } else {
            to.reset();
        }
        rows_.push_back(std::move(sr));
        rslt_.push_back(std::move(to));
    }
}

ImportRun::~ImportRun() {
    try {
        commitBatch();
    } catch (const db::Error&) {
        // Reported only through finish().
    }
}

namespace {

// Subjects per commit: a commit waits for the disk, so one per subject would make the import
// mostly waiting; a batch keeps what a failure or a power cut can take back small.
constexpr int kBatchSubjects = 256;

}  // namespace

void ImportRun::importSubject(int s, int target) {
    if (!batch_) {
        batch_.emplace(*own_);
        committed_ = counts;
        committedMax_ = maxNoSbj_;
    }
    const ImportCounts before = counts;
    const qint64 maxBefore = maxNoSbj_;
    try {
        db::Savepoint subject(*own_);
        const int card = importRows(s, target);
        subject.release();
        pending_.push_back({s, target, card});
    } catch (const db::Error&) {
        counts = before;  // counted only once the subject is stored
        maxNoSbj_ = maxBefore;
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
        }
        throw;
    }
    if (int(pending_.size()) >= kBatchSubjects) commitBatch();
}

void ImportRun::finish() { commitBatch(); }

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

std::pair<int, int> ImportRun::presentRows(int s, int target) {
    const int noSbj = src_.subjects[s][cNoSbj].toInt();
    int rows = 0, present = 0;
    const bool card = target != 0 && narrowToCard(target);
    for (int i = 0; i < rows_.size(); ++i) {
        const auto [b, e] = rows_[i].rowsOf(noSbj);
        if (b == e || !rslt_[i]) continue;
        rows += e - b;
        if (!card) continue;
        QStringList keys = cardRowKeys(i);
        for (int r = b; r < e; ++r)
            if (keys.removeOne(sourceRowKey(i, r))) ++present;
    }
    return {rows, present};
}

int ImportRun::importRows(int s, int target) {
    const QVariantList& from = src_.subjects[s];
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
