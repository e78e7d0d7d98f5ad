#include "ScaleExport.h"

#include <QFile>
#include <QSaveFile>
#include <QHash>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include "ResultValues.h"
#include "ResultsInfo.h"
#include "db/Engine.h"
#include "db/Filter.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Codepage.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace shell {

namespace {

const QString kBlank12 = QString(12, QLatin1Char(' '));

// The rows of one test in subject order, decoded once: values of all rows in one flat array.
struct TestRows {
    struct Row {
        int noSubject = 0;
        QDate date;
        bool complete = false;
        int answered = 0;
        int divisor = 1;
        int first = 0;  // index of the row's first value in values
    };
    QVector<Row> rows;
    QVector<int> values;
    int n = 0;
    bool packed = false;
};

// One test's result table, opened once for every batch of the export, with its two reads of a
// batch's rows prepared once: a range of subject numbers (a batch in number order, one seek of
// the subject index and a walk along it) and a list of them (a batch in any other order). No
// table when the database lacks it.
struct TestSource {
    int noTest = 0;
    std::unique_ptr<db::Table> table;
    std::unique_ptr<db::Statement> range, listed;
    QVariantList filterBinds;  // the test's own rows of a shared table
    bool blob = false;
    db::FieldType blobType = db::FieldType::Blob;
};

TestSource openTestSource(const db::DatabasePtr& database, int noTest) {
    TestSource s;
    s.noTest = noTest;
    auto t = std::make_unique<db::Table>(database);
    if (!UnitC0mm0n::OpenRsltTable(noTest, database, *t, TestCatalog::row(noTest).resultTable))
        return s;  // a table that is not there adds no blocks
    QStringList fields = valueFields(noTest);
    s.blob = t->hasField(valueRuleOf(noTest).blobField);
    if (!s.blob) fields.removeLast();
    else s.blobType = t->fieldType(fields.last());
    const QVector<db::FieldDef> defs = t->fields();
    const auto column = [&defs](const QString& name) {
        for (const db::FieldDef& f : defs)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return db::quoteIdent(f.name);
        return db::quoteIdent(name);
    };
    QStringList cols;
    for (const QString& f : fields) cols << column(f);
    db::Engine& engine = database->engine();
    QString where = QStringLiteral(" WHERE ");
    if (t->filtered() && !t->filter().isEmpty()) {
        const db::SqlFragment f = db::translateFilter(t->filter(), defs, &engine);
        where += QLatin1Char('(') + f.sql + QStringLiteral(") AND ");
        s.filterBinds = f.binds;
    }
    const QString noSubject = column(QStringLiteral("NoSubject"));
    const QString select = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                           db::quoteIdent(database->resolveTableName(t->tableName())) + where;
    const QString order = QStringLiteral(" ORDER BY %1, %2").arg(noSubject, column(QStringLiteral("NoT")));
    const QString failure = QStringLiteral("Ошибка чтения таблицы %1: ").arg(t->tableName());
    s.range = engine.prepare(select + noSubject + QStringLiteral(" BETWEEN ? AND ?") + order, failure);
    s.listed = engine.prepare(select + engine.inJsonList(noSubject, t->fieldType(QStringLiteral("NoSubject"))) + order,
                              failure);
    s.table = std::move(t);
    return s;
}

// The subjects of a batch, in the order they are written.
struct Batch {
    QVector<int> numbers;
    bool ascending = true;
};

// The rows of a batch of subjects, streamed into the compact rows: the table's values are
// never held as variants.
void readTestRows(const TestSource& source, const Batch& batch, TestRows& out) {
    const int noTest = source.noTest;
    out.rows.resize(0);
    out.values.resize(0);
    out.n = TestCatalog::row(noTest).scaleCount;
    out.packed = valueRuleOf(noTest).kind == ValueKind::PackedPairs;
    if (!source.table || batch.numbers.isEmpty()) return;
    // A range holds the rows of the subjects between that the card index's filter leaves out:
    // taken only while they cannot outnumber the batch's own much.
    const int first = batch.numbers.first(), last = batch.numbers.last();
    const bool byRange = batch.ascending && qint64(last) - first < 4 * qint64(batch.numbers.size());
    db::Statement& q = byRange ? *source.range : *source.listed;
    QVariantList binds = source.filterBinds;
    if (byRange) {
        binds << first << last;
    } else {
        QByteArray list = "[";
        char digits[24];
        for (int n : batch.numbers) {
            if (list.size() > 1) list += ',';
            list.append(digits, writeNumber(digits, n) - digits);
        }
        list += ']';
        binds << QString::fromLatin1(list);
    }
    q.bind(binds);
    QVariant date;
    QByteArrayView bytes;
    QByteArray values;
    while (q.step()) {
        TestRows::Row row;
        row.noSubject = int(q.int64(0));
        if (!q.typedValue(1, db::FieldType::Date, date)) date = q.value(1).toString();
        row.date = date.toDate();
        row.complete = q.int64(2) != 0;
        row.answered = answeredCount(noTest, int(q.int64(3)));
        row.first = out.values.size();
        // The values' bytes where the engine holds them: decoded, not copied.
        if (!source.blob) values = QByteArray();
        else if (q.rawBytes(4, source.blobType == db::FieldType::Blob, bytes))
            values = QByteArray::fromRawData(bytes.data(), bytes.size());
        else
            values = q.value(4).toByteArray();
        row.divisor = appendRowValues(noTest, values, out.values);
        out.rows.push_back(row);
    }
    q.reset();
}

// The rows of one subject: [begin, end) in rows.
std::pair<int, int> rowsOf(const TestRows& t, int noSubject) {
    auto lo = std::lower_bound(t.rows.begin(), t.rows.end(), noSubject,
                               [](const TestRows::Row& r, int s) { return r.noSubject < s; });
    auto hi = lo;
    while (hi != t.rows.end() && hi->noSubject == noSubject) ++hi;
    return {int(lo - t.rows.begin()), int(hi - t.rows.begin())};
}

QString fixedWidth(QString s, int width) {
    if (s.size() > width) s.truncate(width);
    return s.leftJustified(width, QLatin1Char(' '));
}

// The same for a text already in the code page, one byte per character.
void appendFixedWidth(QByteArray& out, QByteArrayView s, int width) {
    s = s.first(std::min<qsizetype>(s.size(), width));
    out.append(s);
    out.append(width - s.size(), ' ');
}

// Text field j in code page 1251 with one byte per character of the string it reads as
// (what the line's widths count); false for a text with a character beyond 16 bits, which is
// two characters of the string.
bool textBytes(const db::RowView& row, int j, QByteArray& out) {
    out.resize(0);
    QByteArrayView raw;
    if (row.bytes(j, raw)) {
        for (char c : raw)
            if (uchar(c) >= 0xF0) return false;
        text::appendUtf8AsCp1251(raw, out);
        return true;
    }
    const QString s = row.value(j).toString();
    for (QChar c : s)
        if (c.isSurrogate()) return false;
    out = text::toCp1251(s);
    return true;
}

// Lines into the file through a buffer; the first failure is kept.
class LineSink {
public:
    explicit LineSink(QIODevice& f) : f_(f) {}
    void line(const QString& s) { bytes(text::toCp1251(s)); }
    // A line already in code page 1251.
    void bytes(const QByteArray& b) {
        char* p = begin(b.size());
        std::memcpy(p, b.constData(), size_t(b.size()));
        end(p + b.size());
    }
    // Room for a line of at most size bytes, written in place up to the pointer given to end():
    // the value lines go straight into the buffer, without a line of their own.
    char* begin(qsizetype size) {
        const qsizetype at = buf_.size();
        if (buf_.capacity() < at + size + 2) buf_.reserve(std::max<qsizetype>(2 * (at + size + 2), kFlush + 4096));
        buf_.resize(at + size + 2);
        return buf_.data() + at;
    }
    void end(char* p) {
        *p++ = '\r';
        *p++ = '\n';
        buf_.resize(p - buf_.constData());
        if (buf_.size() >= kFlush) flush();
    }
    bool flush() {
        if (!failed_ && !buf_.isEmpty() && f_.write(buf_) != buf_.size()) failed_ = true;
        buf_.resize(0);  // keeps the capacity: clear() would free it
        return !failed_;
    }

private:
    static constexpr qsizetype kFlush = 1 << 20;
    QIODevice& f_;
    QByteArray buf_;
    bool failed_ = false;
};

}  // namespace

bool WriteScaleExport(const db::DatabasePtr& database, const db::Table& sbj,
                      const ScaleExportRequest& request, const QString& path, QString* error,
                      const std::function<bool(int)>& progress) {
    QVector<int> tests = request.tests;
    std::sort(tests.begin(), tests.end());
    tests.erase(std::unique(tests.begin(), tests.end()), tests.end());
    const bool blocks = request.mode != ExportSubjectsOnly;

    std::vector<TestSource> sources;
    try {
        if (blocks)
            for (int n : tests) sources.push_back(openTestSource(database, n));
    } catch (const db::Error& e) {
        if (error) *error = e.message();
        return false;
    }

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Не удалось создать файл %1: %2. Выберите другую папку или имя файла.")
                         .arg(path, f.errorString());
        return false;
    }
    LineSink out(f);
    // What repeats: each test's two header lines, the date texts, the decimal point.
    QVector<QPair<QByteArray, QByteArray>> headers;
    for (int n : tests)
        headers.push_back({text::toCp1251(TestCatalog::row(n).displayName),
                           text::toCp1251(QStringLiteral("\tдата") + kBlank12 + QLatin1Char('\t') +
                                          TestCatalog::scaleAbbreviations(n).join(QLatin1Char('\t')))});
    QHash<qint64, QByteArray> dates;
    auto dateBytes = [&dates](const QDate& d) -> const QByteArray& {
        auto it = dates.constFind(d.toJulianDay());
        if (it == dates.constEnd()) it = dates.insert(d.toJulianDay(), text::dateToText(d).toLatin1());
        return *it;
    };
    const QByteArray pointBytes = text::toCp1251(QString(text::decimalSeparator()));
    const char point = pointBytes.isEmpty() ? ',' : pointBytes[0];
    out.line(QStringLiteral("КВАРИОН   ") + text::dateToText(request.today));
    out.line(QString());
    int written = 0;
    bool cancelled = false;
    // The subjects a batch at a time, each test's rows of the batch read by one query: memory
    // follows the batch, not the card index.
    constexpr int kBatch = 512;
    // Each subject's number and line, made as it streams past.
    QVector<QPair<int, QByteArray>> batch;
    Batch numbers;
    QVector<TestRows> rows(tests.size());
    QByteArray fio, status;
    const auto subjectLine = [&](const db::RowView& s) {
        const int noSbj = s.value(0).toInt();
        if (!textBytes(s, 1, fio) || !textBytes(s, 3, status))
            return text::toCp1251(fixedWidth(QString::number(noSbj), 6) + QLatin1Char('\t') +
                                  fixedWidth(s.value(1).toString(), 32) + QStringLiteral("\t\t") +
                                  text::dateToText(s.value(2).toDate()) + QStringLiteral("\t\t") +
                                  s.value(3).toString().left(31));
        QByteArray l;
        l.reserve(96);
        appendFixedWidth(l, QByteArray::number(noSbj), 6);
        l += '\t';
        appendFixedWidth(l, fio, 32);
        l += "\t\t";
        text::appendDateText(s.value(2).toDate(), l);
        l += "\t\t";
        l.append(QByteArrayView(status).first(std::min<qsizetype>(status.size(), 31)));
        return l;
    };
    const auto writeSubject = [&](const QPair<int, QByteArray>& s) {
        const int noSbj = s.first;
        out.bytes(s.second);
        if (blocks) {
            for (int i = 0; i < tests.size(); ++i) {
                const TestRows& t = rows[i];
                const auto [b, e] = rowsOf(t, noSbj);
                if (b == e) continue;
                const int noTest = tests[i];
                out.bytes(headers[i].first);
                out.bytes(headers[i].second);
                if (request.mode == ExportAllRows) {
                    for (int r = b; r < e; ++r) {
                        const TestRows::Row& row = t.rows[r];
                        const QByteArray& date = dateBytes(row.date);
                        char* p = out.begin(40 + date.size() + qsizetype(t.n) * (kMaxValueText + 1));
                        *p++ = row.complete ? '+' : '-';
                        p = writeNumber(p, row.answered);
                        *p++ = '\t';
                        std::memcpy(p, date.constData(), size_t(date.size()));
                        p += date.size();
                        std::memcpy(p, "            \t", 13);
                        p += 13;
                        const int* v = t.values.constData() + row.first;
                        for (int k = 0; k < t.n; ++k) {
                            if (k) *p++ = '\t';
                            p = writeValueText(p, v[k], row.divisor, t.packed, point);
                        }
                        out.end(p);
                    }
                } else if (valueRuleOf(noTest).kind != ValueKind::PackedPairs) {
                    const int count = e - b;
                    QStringList means;
                    for (int k = 0; k < t.n; ++k) {
                        double sum = 0;
                        for (int r = b; r < e; ++r) {
                            const TestRows::Row& row = t.rows[r];
                            sum += double(t.values[row.first + k]) / row.divisor;
                        }
                        means << oneDecimal(sum / count);
                    }
                    out.line(QString::number(count) + QLatin1Char('\t') +
                             text::dateToText(t.rows[e - 1].date) + kBlank12 + QLatin1Char('\t') +
                             means.join(QLatin1Char('\t')));
                }
            }
            out.line(QString());
        }
        ++written;
        if (progress && (written % 512 == 0) && !progress(written)) cancelled = true;
    };
    const auto writeBatch = [&] {
        if (blocks)
            for (int i = 0; i < tests.size(); ++i) readTestRows(sources[i], numbers, rows[i]);
        for (const auto& s : std::as_const(batch))
            if (!cancelled) writeSubject(s);
        batch.clear();
        numbers = Batch();
    };
    try {
        sbj.forEachView({QStringLiteral("NoSbj"), QStringLiteral("FIO"), QStringLiteral("BDay"), QStringLiteral("Test")},
                        [&](const db::RowView& s) {
                            batch.push_back({s.value(0).toInt(), subjectLine(s)});
                            const int no = batch.back().first;
                            numbers.ascending = numbers.ascending && (numbers.numbers.isEmpty() || numbers.numbers.last() < no);
                            numbers.numbers << no;
                            if (batch.size() >= kBatch) writeBatch();
                            return !cancelled;
                        });
        if (!batch.isEmpty() && !cancelled) writeBatch();
    } catch (const db::Error& e) {
        // A half-written file is no export.
        f.cancelWriting();
        if (error) *error = e.message();
        return false;
    }
    if (cancelled) {
        f.cancelWriting();
        if (error) error->clear();
        return false;
    }
    out.line(QString());
    out.line(QStringLiteral("Всего испытуемых - %1").arg(written));
    const bool ok = out.flush() && f.commit();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Не удалось записать файл %1: %2. Проверьте место на диске и права на запись.")
                         .arg(path, f.errorString());
        return false;
    }
    if (progress) progress(written);
    return true;
}

}  // namespace shell
