/*
 * Reads a sample of subjects with their result rows and writes it as lines of code page 1251 text.
 * SampleView opens second cursors on the caller's tables, walkSample goes through them in batches
 * and hands finished subjects to a visitor, and CardSample bundles such a walk with counts taken
 * beforehand. WriteCardExport puts the count into the header, sends the lines to a TextFileWriter
 * and compares the count again at the end. The writer must be opened first, and the named file
 * changes only on a successful commit().
 */
#include "framework/core/UnitTextFile.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Codepage.h"
#include "text/Dates.h"

namespace UnitC0mm0n {

namespace {

// A threshold, not a limit: the buffer is written out once it has reached 65536 bytes, so it may
// exceed that by part of a line.
constexpr int kBufferBytes = 1 << 16;

}  // namespace

QString ExportField(const QString& text) { return ExportField(text, QLatin1Char('~')); }

QString ExportField(const QString& text, QChar sep) {
    // An empty field becomes a blank, so two separators never stand directly side by side.
    if (text.isEmpty()) return QStringLiteral(" ");
    // Line ends are replaced as well as the separator, because either would break the record into
    // wrong fields or lines.
    const auto separator = [sep](QChar c) {
        return c == sep || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    // Most fields have nothing to replace: they are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), separator)) return text;
    QString out = text;
    for (QChar& c : out)
        if (separator(c)) c = u' ';
    return out;
}

QString ExportValue(const QVariant& value) {
    // Dates are taken out first because QVariant would turn them into ISO text.
    if (value.typeId() == QMetaType::QDate) return ExportField(text::dateToText(value.toDate()));
    return ExportField(value.toString());
}

TextFileWriter::TextFileWriter(const QString& path) : file_(path) {}

bool TextFileWriter::open() {
    // The file is written under another name and put in place by commit().
    file_.setDirectWriteFallback(false);
    return file_.open(QIODevice::WriteOnly);
}

void TextFileWriter::line(const QString& text) { line(text::toCp1251(text)); }

// Takes bytes that are already in the target code page; they are not converted again.
void TextFileWriter::line(const QByteArray& encoded) {
    buffer_ += encoded;
    buffer_ += "\r\n";
    ++lines_;
    if (buffer_.size() >= kBufferBytes) flushBuffer();
}

void TextFileWriter::flushBuffer() {
    // After one short write nothing more is sent to the file. The failure is remembered and comes
    // to light in commit(), so callers of line() get no sign of it.
    if (!failed_ && file_.write(buffer_) != buffer_.size()) failed_ = true;
    buffer_.resize(0);  // keeps the capacity: clear() would free it
}

bool TextFileWriter::commit() {
    flushBuffer();
    if (failed_) {
        file_.cancelWriting();
        // After cancelWriting() this commit discards the temporary file, so a text with a gap
        // never replaces the old one.
        file_.commit();
        return false;
    }
    return file_.commit();
}

void TextFileWriter::cancel() {
    buffer_.clear();
    file_.cancelWriting();
    file_.commit();  // drops the temporary file; the named one stays as it was
}

namespace {

// Second cursors with the same view as the window's tables, so those and their handlers stay put;
// with only, just the subjects listed.
struct SampleView {
    // Only the filter and, for subjects, the index are taken over. A master link on rslt is not,
    // so rows of the whole sample are visible and not just those of the current card.
    SampleView(const db::Table& sbj, const db::Table& rslt, const QVector<int>* only)
        : subjects(sbj.database(), sbj.tableName()), rows(rslt.database(), rslt.tableName()) {
        subjects.open();
        if (!sbj.indexName().isEmpty()) subjects.setIndexName(sbj.indexName());
        rows.open();
        // A long list would make a filter expression too deep for the engine: a large selection
        // is picked from the whole view instead.
        constexpr int kListedAtMost = 200;
        // A null pointer means no restriction, whereas an empty list is a restriction to nobody.
        const bool listed = only && only->size() <= kListedAtMost;
        const auto restrict = [&](db::Table& t, const db::Table& view, const QString& field) {
            // A filter text that is present but not switched on does not restrict the window's
            // table and is ignored here too.
            QString filter = view.filtered() ? view.filter() : QString();
            if (listed) {
                QStringList terms;
                for (int n : *only) terms << QStringLiteral("(%1=%2)").arg(field).arg(n);
                // An empty list still needs a term: an empty filter would switch filtering off and
                // let the whole table through.
                if (terms.isEmpty()) terms << QStringLiteral("(%1=-1)").arg(field);
                const QString list = terms.join(QStringLiteral(" or "));
                // The brackets keep the "or" list from escaping the view's own filter, as in
                // (StrComm=1) and ((NoSbj=3) or (NoSbj=5)).
                filter = filter.isEmpty() ? list : QStringLiteral("(%1) and (%2)").arg(filter, list);
            }
            t.setFilter(filter);
            t.setFiltered(!filter.isEmpty());
        };
        restrict(subjects, sbj, QStringLiteral("NoSbj"));
        restrict(rows, rslt, QStringLiteral("NoSubject"));
        // Filled only for more than 200 entries. An empty set therefore means that the filters
        // have done all the work, and takes() relies on that.
        if (only && !listed) picked = QSet<int>(only->cbegin(), only->cend());
    }
    bool takes(int noSbj) const { return picked.isEmpty() || picked.contains(noSbj); }

    db::Table subjects, rows;
    QSet<int> picked;
};

}  // namespace

namespace {

// Field j of a row as ExportValue writes it, in code page 1251, appended to line.
void appendExportBytes(const db::RowView& row, int j, QByteArray& line) {
    QByteArrayView raw;
    // Where the row can give its raw UTF-8 text, the bytes are converted directly without building
    // a QString.
    if (row.bytes(j, raw)) {
        if (raw.isEmpty()) {
            line += ' ';
            return;
        }
        // Blanking starts at the newly added bytes, since the separators already in the line must
        // stay.
        const qsizetype at = line.size();
        text::appendUtf8AsCp1251(raw, line);
        // No other character of the code page takes the bytes of these three.
        for (qsizetype k = at; k < line.size(); ++k)
            if (line[k] == '~' || line[k] == '\r' || line[k] == '\n') line[k] = ' ';
        return;
    }
    const QVariant v = row.value(j);
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        line += QByteArray::number(v.toLongLong());
        return;
    }
    // A valid date has no separator to blank; an invalid one is the blank of an empty text.
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        text::appendDateText(v.toDate(), line);
        return;
    }
    line += text::toCp1251(ExportValue(v));
}

// The streamed sample; with lines, each card as its export bytes (cardLine) instead of values.
void walkSample(const db::Table& sbj, const QStringList& cardFields, const db::Table& rslt,
                const QStringList& rowFields, const QVector<int>* only, bool lines,
                const std::function<bool(const SampleSubject&)>& visit) {
    SampleView view(sbj, rslt, only);
    QStringList sbjFields = cardFields;
    // The number goes into column 0 whether or not the caller asked for it, so the requested
    // fields start at column 1.
    sbjFields.prepend(QStringLiteral("NoSbj"));
    QStringList rsltFields = rowFields;
    rsltFields.prepend(QStringLiteral("NoSubject"));

    // One query for the rows of each batch of subjects: few enough queries to stay near a
    // single pass, small enough a batch to keep memory flat.
    constexpr int kBatch = 512;
    QVector<SampleSubject> batch;
    // Maps a subject's number to its position in batch. The map, batch and numbers describe the
    // same subjects and have to be cleared together.
    QHash<int, int> at;
    QVariantList numbers;
    bool going = true;
    // Fetches the rows for the waiting subjects, attaches them and only then calls the visitor, so
    // a visitor sees a subject complete.
    const auto flush = [&] {
        view.rows.forEachViewIn(rsltFields, QStringLiteral("NoSubject"), numbers, [&](const db::RowView& r) {
            const auto it = at.constFind(r.value(0).toInt());
            // Rows that match no waiting subject are passed over; returning true carries on with
            // the next row.
            if (it == at.constEnd()) return true;
            QVariantList row(rowFields.size());
            for (int j = 0; j < row.size(); ++j) row[j] = r.value(j + 1);
            batch[*it].rows.push_back(std::move(row));
            return true;
        });
        // Once the visitor has refused, the rest of the batch is dropped unvisited, and going also
        // ends the walk over the subjects.
        for (const SampleSubject& s : std::as_const(batch))
            if (going && !visit(s)) going = false;
        batch.clear();
        at.clear();
        numbers.clear();
    };
    view.subjects.forEachView(sbjFields, [&](const db::RowView& c) {
        const int n = c.value(0).toInt();
        if (!view.takes(n)) return true;
        at.insert(n, int(batch.size()));
        numbers << n;
        SampleSubject s;
        if (lines) {
            for (int j = 1; j < sbjFields.size(); ++j) {
                if (j > 1) s.cardLine += '~';
                appendExportBytes(c, j, s.cardLine);
                // Remembers where the first field ends, because the export later inserts the
                // number of rows there.
                if (j == 1) s.firstEnd = int(s.cardLine.size());
            }
        } else {
            s.card.reserve(cardFields.size());
            for (int j = 1; j < sbjFields.size(); ++j) s.card << c.value(j);
        }
        batch.push_back(std::move(s));
        if (batch.size() >= kBatch) flush();
        return going;
    });
    // The last batch is rarely full: of 1000 subjects 512 go out inside the walk and 488 here.
    if (going && !batch.isEmpty()) flush();
}

}  // namespace

void ForEachCardSample(const db::Table& sbj, const QStringList& cardFields, const db::Table& rslt,
                       const QStringList& rowFields, const QVector<int>* only,
                       const std::function<bool(const SampleSubject&)>& visit) {
    walkSample(sbj, cardFields, rslt, rowFields, only, false, visit);
}

QVector<SampleSubject> ReadCardSample(const db::Table& sbj, const QStringList& cardFields,
                                      const db::Table& rslt, const QStringList& rowFields,
                                      const QVector<int>* only) {
    QVector<SampleSubject> out;
    // Holds the whole sample in memory, unlike the visitor form, which keeps one batch at a time.
    ForEachCardSample(sbj, cardFields, rslt, rowFields, only, [&out](const SampleSubject& s) {
        out.push_back(s);
        return true;
    });
    return out;
}

namespace {

// Subjects of the sample with rows; all, when given, gets every subject of the sample.
int countSample(const db::Table& sbj, const db::Table& rslt, const QVector<int>* only,
                int* all) {
    SampleView view(sbj, rslt, only);
    // Counted by the engine, unless a large selection has to be picked subject by subject.
    if (view.picked.isEmpty() && sbj.database() == rslt.database()) {
        if (all) *all = view.subjects.recordCount();
        return view.subjects.countWithDetail(QStringLiteral("NoSbj"), view.rows, QStringLiteral("NoSubject"));
    }
    QVariantList numbers;
    // Otherwise the subject numbers are gathered first and the rows table is asked which of them
    // occur, so a subject with several rows counts once.
    view.subjects.forEach({QStringLiteral("NoSbj")}, [&](const QVariantList& c) {
        if (view.takes(c[0].toInt())) numbers << c[0];
        return true;
    });
    if (all) *all = int(numbers.size());
    return int(view.rows.valuesPresent(QStringLiteral("NoSubject"), numbers).size());
}

}  // namespace

int CountSampleWithRows(const db::Table& sbj, const db::Table& rslt, const QVector<int>* only) {
    return countSample(sbj, rslt, only, nullptr);
}

CardSample OpenCardSample(const db::Table& sbj, const QStringList& cardFields,
                          const db::Table& rslt, const QStringList& rowFields,
                          const QVector<int>* only) {
    CardSample s;
    s.withRows = countSample(sbj, rslt, only, &s.subjects);
    // The list is copied because the walk runs later, when the caller's pointer may no longer be
    // valid.
    const std::optional<QVector<int>> picked = only ? std::optional(*only) : std::nullopt;
    // The tables are held by reference, so both must outlive the CardSample. They are read again
    // on each walk, and may differ by then from what was counted.
    s.walk = [&sbj, &rslt, cardFields, rowFields, picked](const SampleVisit& visit) {
        ForEachCardSample(sbj, cardFields, rslt, rowFields, picked ? &*picked : nullptr, visit);
    };
    // Without card fields there would be no first field to mark, so the byte form is not offered.
    if (!cardFields.isEmpty())
        s.walkLines = [&sbj, &rslt, cardFields, rowFields, picked](const SampleVisit& visit) {
            walkSample(sbj, cardFields, rslt, rowFields, picked ? &*picked : nullptr, true, visit);
        };
    return s;
}

// Serves a sample already in memory. walkLines stays unset, which sends the export down the path
// that formats values.
CardSample CardSampleOf(const QVector<SampleSubject>& subjects) {
    CardSample s;
    for (const SampleSubject& x : subjects) s.withRows += x.rows.isEmpty() ? 0 : 1;
    s.subjects = int(subjects.size());
    s.walk = [subjects](const SampleVisit& visit) {
        for (const SampleSubject& x : subjects)
            if (!visit(x)) return;
    };
    return s;
}

TextContent WriteCardExport(const CardSample& sample, TextFileWriter& out, const QString& header,
                            const std::function<void(const SampleSubject&)>& writeSubject,
                            bool everySubject) {
    // The choice made here must match the skip inside the walk: with 5 subjects of which 3 have
    // rows, the header says 3 unless every subject is wanted.
    const int count = everySubject ? sample.subjects : sample.withRows;
    if (count == 0) return TextContent::Nothing;
    out.line(header + QLatin1Char(' ') + QString::number(count));
    int written = 0;
    bool cancelled = false;
    // Every so many subjects: a step lets the window answer, which costs more than a subject.
    constexpr int kStepEvery = 128;
    sample.walk([&](const SampleSubject& s) {
        if (s.rows.isEmpty() && !everySubject) return true;
        writeSubject(s);
        ++written;
        // For 300 subjects this reports at 128, 256 and 300, so the progress always reaches its
        // end even when the count is no multiple of 128.
        if ((written % kStepEvery == 0 || written == count) && !out.step(written, count)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    // The writer is neither committed nor cancelled in this function; that is left to the caller,
    // whatever the result.
    if (cancelled) return TextContent::Cancelled;
    // The header already carries the earlier count. If the tables changed in between, it would
    // contradict the lines below it, so the export ends with an error.
    if (written != count)
        throw db::Error(db::ErrorKind::Other,
                        QStringLiteral("Картотека изменилась во время экспорта. Повторите экспорт."));
    return TextContent::Written;
}

QStringList ExportCardFields() {
    return {QStringLiteral("NoSbj"),  QStringLiteral("FIO"),    QStringLiteral("Sex"),
            QStringLiteral("BDay"),   QStringLiteral("Group1"), QStringLiteral("Group2"),
            QStringLiteral("Group3"), QStringLiteral("Group4"), QStringLiteral("Group5"),
            QStringLiteral("Group6"), QStringLiteral("Note"),   QStringLiteral("Test")};
}

// The order matters: ExportRowStart takes positions 0 to 2 and ScaleValuesRowLine reads Scales
// from position 4.
QStringList ExportRowFields() {
    return {QStringLiteral("NoT"), QStringLiteral("Date"), QStringLiteral("Summ"),
            QStringLiteral("Resp"), QStringLiteral("Scales")};
}

namespace {

// A number needs no separator check.
QByteArray exportBytes(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QByteArray::number(v.toLongLong());
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        QByteArray date;
        text::appendDateText(v.toDate(), date);
        return date;
    }
    return ExportValue(v).toLatin1();
}

}  // namespace

QByteArray ExportRowStart(const QVariantList& r) {
    // value() gives an invalid QVariant for a position the list lacks, which comes out as a blank
    // field.
    return exportBytes(r.value(0)) + '~' + exportBytes(r.value(1)) + '~' + exportBytes(r.value(2));
}

QByteArray ScaleValuesRowLine(const QVariantList& row, int scales) {
    // Starts at zero, so scales that a short blob does not reach are written as 1.
    std::array<qint16, kScalesWords> words{};
    BytesToWords(row.value(4).toByteArray(), words.data(), int(words.size()));
    QByteArray line = ExportRowStart(row) + '~';
    // Word 0 is left out and each value goes out raised by one: with scales 3, words 1 to 3 are
    // written and a stored 4 becomes 5. The sum is an int, so even 32767 does not overflow.
    for (int i = 1; i <= scales && i < kScalesWords; ++i)
        line += QByteArray::number(words[i] + 1) + '~';
    return line + kScaleRowMark;
}

TextContent WriteCardExport(const CardSample& sample, const QString& headerWord,
                            const std::function<QByteArray(const QVariantList& row)>& rowLine,
                            TextFileWriter& out) {
    const QString sep = QStringLiteral("~");
    // A copy, so that exchanging the walk leaves the caller's sample alone.
    CardSample lines = sample;
    if (sample.walkLines) lines.walk = sample.walkLines;
    QByteArray bytes;  // kept between subjects
    return WriteCardExport(lines, out, headerWord, [&](const SampleSubject& s) {
        if (sample.walkLines) {
            const QByteArrayView card(s.cardLine);
            bytes.resize(0);
            // Splits the card after its first field to slip in the number of rows: 12~A~B with 3
            // rows becomes 12~3~A~B.
            bytes.append(card.first(s.firstEnd));
            bytes += '~';
            bytes += QByteArray::number(s.rows.size());
            bytes.append(card.sliced(s.firstEnd));
            out.line(bytes);
        } else {
            // Builds the same layout from values; here the conversion to the code page happens in
            // line().
            QString line = ExportValue(s.card.value(0)) + sep + QString::number(s.rows.size());
            for (int i = 1; i < s.card.size(); ++i) line += sep + ExportValue(s.card[i]);
            out.line(line);
        }
        for (const QVariantList& r : s.rows) out.line(rowLine(r));
    });
}

QStringList RsltTextHeader(const QString& program, const RsltTextSubject& subject) {
    QStringList lines;
    lines << QStringLiteral(" ") + program + QStringLiteral(" RegNo ") +
                 QString::number(subject.noSbj) + QStringLiteral("    TestNo") +
                 QString::number(subject.rowPosition);
    lines << QStringLiteral(" ФИО: ") + subject.fio << QStringLiteral(" Пол: ") + subject.sex
          << QStringLiteral(" Дата рождения: ") + subject.bday
          << QStringLiteral(" Дата теста: ") + subject.testDate;
    // The captions decide the number of lines; a caption without a value gets an empty text, as
    // value() does not fail beyond the end.
    for (int k = 0; k < subject.attrCaptions.size(); ++k)
        lines << QStringLiteral(" ") + subject.attrCaptions[k] + QStringLiteral(": ") +
                     subject.attrValues.value(k);
    // The empty last entry leaves a blank line between the header and whatever follows.
    lines << QStringLiteral(" Комментарий: ") + subject.note << QString();
    return lines;
}

}  // namespace UnitC0mm0n
