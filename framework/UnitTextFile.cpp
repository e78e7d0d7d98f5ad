/*
 * Turns program data into text files and gathers the data to put in them. WriteTextFile drives the
 * export: AskSaveFileName settles the path, a TextFileWriter is opened on it, the caller's
 * producer adds lines, and the outcome decides between cancel() and commit(). The writer collects
 * encoded bytes in memory and passes them in blocks to a QSaveFile, so the named file changes only
 * at a successful commit. ReadCardSample is independent of that path: it reads cards and result
 * rows through cursors of its own and joins them in memory by subject number.
 */
#include "framework/UnitTextFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

namespace UnitC0mm0n {

namespace {

const QString kOpenError = QStringLiteral("Ошибка открытия файла");
const QString kWriteError =
    QStringLiteral("Ошибка записи в файл.\r\nВозможно, недостаточно свободного места на диске.");
// A threshold for flushing, not a limit: a line is always appended whole, so the buffer can grow
// past 65536 bytes before it is written.
constexpr int kBufferBytes = 1 << 16;

}  // namespace

QString ExportField(const QString& text) {
    // An empty field still occupies one character between its separators.
    if (text.isEmpty()) return QStringLiteral(" ");
    const auto separator = [](QChar c) {
        return c == QLatin1Char('~') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    // Most fields have nothing to replace: they are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), separator)) return text;
    QString out = text;
    // Each separator is replaced one for one, so the length stays the same: "a~b" followed by CR
    // LF becomes "a b" and two blanks.
    for (QChar& c : out)
        if (separator(c)) c = u' ';
    return out;
}

TextFileWriter::TextFileWriter(const QString& path) : file_(path) {}

bool TextFileWriter::open() {
    // The file is written under another name and put in place by commit().
    file_.setDirectWriteFallback(false);
    // Opened without QIODevice::Text, so the CR LF that line() appends is written as it stands; in
    // text mode Windows would expand the LF once more.
    return file_.open(QIODevice::WriteOnly);
}

void TextFileWriter::line(const QString& text) { line(text::toCp1251(text)); }

void TextFileWriter::line(const QByteArray& encoded) {
    buffer_ += encoded;
    buffer_ += "\r\n";
    ++lines_;
    if (buffer_.size() >= kBufferBytes) flushBuffer();
}

void TextFileWriter::flushBuffer() {
    // A short write counts as a failure. Once failed_ is set, later blocks are dropped unwritten
    // and the producer may go on calling line(); the error surfaces only in commit().
    if (!failed_ && file_.write(buffer_) != buffer_.size()) failed_ = true;
    buffer_.resize(0);  // keeps the capacity: clear() would free it
}

bool TextFileWriter::commit() {
    // The last partial block is still in memory here, and its write can fail too, so failed_ is
    // tested only after the flush.
    flushBuffer();
    if (failed_) {
        // After cancelWriting(), QSaveFile::commit() discards the temporary file instead of
        // renaming it over the target.
        file_.cancelWriting();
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

QString AskSaveFileName(QWidget* owner, const QString& filters, int filterIndex) {
    const QStringList parts = filters.split(QLatin1Char('|'));
    QStringList names, extensions;
    // The list is read in pairs, and a last piece without a partner is ignored. "Text|*.txt" gives
    // the dialog entry "Text (*.txt)" and the extension "txt" at the same index of both lists.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        names << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
        extensions << QString(parts[i + 1]).remove(QStringLiteral("*."));
    }
    QString chosen;
    // One round for each name tried. Only the answer No comes round again, with the refused name
    // selected in a new dialog.
    for (;;) {
        QFileDialog dlg(owner);
        dlg.setObjectName(QStringLiteral("SaveDlg1"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The overwrite question is the program's own; a Qt dialog is the same on every desktop.
        dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        dlg.setNameFilters(names);
        if (filterIndex >= 1 && filterIndex <= names.size())
            dlg.selectNameFilter(names[filterIndex - 1]);
        if (!chosen.isEmpty()) dlg.selectFile(chosen);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        chosen = dlg.selectedFiles().constFirst();
        // The extension is added before the existence test, so the overwrite question concerns the
        // name that will really be written. A filter not found in names gives -1, which max()
        // turns into the first filter.
        if (QFileInfo(chosen).suffix().isEmpty()) {
            const int index = std::max(0, int(names.indexOf(dlg.selectedNameFilter())));
            if (index < extensions.size()) chosen += QLatin1Char('.') + extensions[index];
        }
        if (!QFileInfo::exists(chosen)) return chosen;
        const ui::Button b = ui::showMessage(
            owner,
            QStringLiteral("Файл ") + chosen + QStringLiteral(" уже существует!\r\nПерезаписать ?"),
            ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Yes) return chosen;
        if (b != QMessageBox::No) return {};
    }
}

bool WriteTextFile(QWidget* owner, const QString& filters, int filterIndex,
                   const std::function<TextContent(TextFileWriter&)>& produce,
                   const QString& emptyMessage) {
    const QString path = AskSaveFileName(owner, filters, filterIndex);
    bool written = false;
    if (!path.isEmpty()) {
        // The writer is opened before produce runs, so a path that cannot be written is reported
        // without building the content first.
        TextFileWriter out(path);
        if (!out.open()) {
            ui::error(owner, kOpenError);
        } else if (produce(out) == TextContent::Nothing) {
            out.cancel();
            if (!emptyMessage.isEmpty()) ui::error(owner, emptyMessage);
        } else if (!out.commit()) {
            ui::error(owner, kWriteError);
        } else {
            written = true;
        }
    }
    // Reached after a cancelled dialog and after each reported error as well, because choosing a
    // file may have changed the current directory.
    SetCurrentDir(ProgramDir);
    return written;
}

// Works in two passes: the result rows are first grouped by subject number, then each card takes
// its group. Subjects without rows stay in the sample with an empty list.
QVector<SampleSubject> ReadCardSample(const db::Table& sbj, const QStringList& cardFields,
                                      const db::Table& rslt, const QStringList& rowFields,
                                      const QVector<int>* only) {
    // Second cursors with the same view, so the window's tables and their handlers stay put.
    db::Table subjects(sbj.database(), sbj.tableName());
    subjects.open();
    if (!sbj.indexName().isEmpty())
        subjects.setIndexName(sbj.indexName());
    db::Table rows(rslt.database(), rslt.tableName());
    rows.open();
    // A long list would make a filter expression too deep for the engine: a large selection is
    // picked from the whole view instead.
    constexpr int kListedAtMost = 200;
    // A selection of 200 goes into the filter; with 201 the view is read without the list and the
    // subjects are picked in memory.
    const bool listed = only && only->size() <= kListedAtMost;
    // Builds the filter of a cursor from the view's own filter, if that is switched on, and the
    // listed numbers. For subjects 4 and 9 under a view filter F the result is "(F) and ((NoSbj=4)
    // or (NoSbj=9))" in effect; the brackets keep the "or" from escaping the view's filter.
    const auto restrict = [&](db::Table& t, const db::Table& view, const QString& field) {
        QString filter = view.filtered() ? view.filter() : QString();
        if (listed) {
            QStringList terms;
            for (int n : *only) terms << QStringLiteral("(%1=%2)").arg(field).arg(n);
            // An empty selection still needs a term: with no filter at all it would read the whole
            // view.
            if (terms.isEmpty()) terms << QStringLiteral("(%1=-1)").arg(field);
            const QString list = terms.join(QStringLiteral(" or "));
            filter = filter.isEmpty() ? list : QStringLiteral("(%1) and (%2)").arg(filter, list);
        }
        t.setFilter(filter);
        t.setFiltered(!filter.isEmpty());
    };
    restrict(subjects, sbj, QStringLiteral("NoSbj"));
    restrict(rows, rslt, QStringLiteral("NoSubject"));

    QStringList sbjFields = cardFields;
    // The key goes in front of the requested fields, so both passes find it at index 0 and strip
    // it with mid(1).
    sbjFields.prepend(QStringLiteral("NoSbj"));
    QStringList rsltFields = rowFields;
    rsltFields.prepend(QStringLiteral("NoSubject"));

    // Streamed: only the sample itself is held, each row once.
    QHash<int, QVector<QVariantList>> bySubject;
    rows.forEach(rsltFields, [&bySubject](const QVariantList& r) {
        bySubject[r[0].toInt()].push_back(r.mid(1));
        return true;
    });
    // Stays empty when there is no selection or the filter has already applied it, so empty means
    // that every subject read is accepted. A selection picked here has more than 200 entries and
    // cannot be mistaken for that case.
    QSet<int> picked;
    if (only && !listed) picked = QSet<int>(only->cbegin(), only->cend());
    QVector<SampleSubject> out;
    subjects.forEach(sbjFields, [&](const QVariantList& c) {
        const int n = c[0].toInt();
        // take() moves the rows out of the hash, so they are not held twice.
        if (picked.isEmpty() || picked.contains(n)) out.push_back({c.mid(1), bySubject.take(n)});
        return true;
    });
    return out;
}

}  // namespace UnitC0mm0n
