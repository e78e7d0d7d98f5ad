/*
 * Asks for a save name in a dialog and writes a text file under it through a caller's callback.
 * WriteTextFile gets its path from AskSaveFileName, opens a TextFileWriter on it, hands that to
 * the callback, and then commits or cancels according to the callback's answer. An empty path
 * means the user gave up, and then no writer is created.
 */
#include "framework/windows/UnitTextFileWindows.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSplitter>
#include <algorithm>

#include "framework/core/UnitC0mm0n.h"
#include "ui/FileDialogs.h"
#include "ui/Progress.h"
#include "ui/Messages.h"

namespace UnitC0mm0n {

namespace {

const QString kOpenError = QStringLiteral("Ошибка открытия файла");
const QString kWriteError =
    QStringLiteral("Ошибка записи в файл.\r\nВозможно, недостаточно свободного места на диске.");

// The file-type names the programs give in English, as the dialog shows them; the others
// (a program's own word) stand as given.
QString shownTypeName(const QString& name) {
    // Looked up before the general " files" rule below, so "Word files" becomes "Документы" and
    // not "Файлы Word".
    static const QHash<QString, QString> russian = {
        {QStringLiteral("Text"), QStringLiteral("Текст")},
        {QStringLiteral("Text files"), QStringLiteral("Текстовые файлы")},
        {QStringLiteral("TextFiles"), QStringLiteral("Текстовые файлы")},
        {QStringLiteral("Word files"), QStringLiteral("Документы")},
        {QStringLiteral("All files"), QStringLiteral("Все файлы")},
        {QStringLiteral("All"), QStringLiteral("Все файлы")},
    };
    if (const auto it = russian.constFind(name); it != russian.constEnd()) return *it;
    // Six characters is the length of " files": "Excel files" gives "Файлы Excel".
    if (name.endsWith(QLatin1String(" files"))) return QStringLiteral("Файлы ") + name.chopped(6);
    return name;
}

}  // namespace

// Each pass of the loop builds a new dialog, and chosen carries the last name into it, so
// answering No reopens the dialog on the refused name.
QString AskSaveFileName(QWidget* owner, const QString& filters, int filterIndex,
                        const SaveNameRule& rule) {
    const QStringList parts = filters.split(QLatin1Char('|'));
    QStringList names, extensions;
    // Names and patterns alternate; a last name without a pattern is dropped. "Text|*.txt|All|*.*"
    // gives the extensions "txt" and "*", at the same indexes as the names.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        names << QStringLiteral("%1 (%2)").arg(shownTypeName(parts[i]), parts[i + 1]);
        extensions << QString(parts[i + 1]).remove(QStringLiteral("*."));
    }
    QString chosen = rule.proposed;
    for (;;) {
        QFileDialog dlg(owner);
        dlg.setObjectName(QStringLiteral("SaveDlg1"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The overwrite question is the program's own.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        ui::prepareFileDialog(dlg);
        dlg.setNameFilters(names);
        // Wide enough for the side bar's places and the list's column titles to show whole.
        dlg.resize(std::max(dlg.width(), 800), std::max(dlg.height(), 440));
        // The splitter belongs to Qt's own dialog; when none is found the sizes stay as they are.
        // At a width of 800 it is divided into 170 and 630.
        if (auto* split = dlg.findChild<QSplitter*>(QStringLiteral("splitter")))
            split->setSizes({170, dlg.width() - 170});
        // An index outside 1..names.size() leaves the dialog's own choice of filter.
        if (filterIndex >= 1 && filterIndex <= names.size())
            dlg.selectNameFilter(names[filterIndex - 1]);
        if (!chosen.isEmpty()) dlg.selectFile(chosen);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        chosen = dlg.selectedFiles().constFirst();
        if (!rule.forcedExtension.isEmpty()) {
            const QString ending = QLatin1Char('.') + rule.forcedExtension;
            // The comparison is case-sensitive: with "txt" forced, "a.TXT" becomes "a.TXT.txt".
            if (!chosen.endsWith(ending)) chosen += ending;
        } else if (QFileInfo(chosen).suffix().isEmpty()) {
            // A filter not found in names gives -1, which is raised to 0, the first filter.
            const int index = std::max(0, int(names.indexOf(dlg.selectedNameFilter())));
            // "All (*.*)" names no extension to add.
            if (index < extensions.size() && extensions[index] != QLatin1String("*"))
                chosen += QLatin1Char('.') + extensions[index];
        }
        // Tested after the extension is added, so the question is about the name that will really
        // be written.
        if (!QFileInfo::exists(chosen)) return chosen;
        const ui::Button b =
            ui::showMessage(owner, rule.overwriteQuestion.arg(chosen), ui::Icon::Warning,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Yes) return chosen;
        // Cancel, like any answer other than Yes and No, gives up the whole save.
        if (b != QMessageBox::No) return {};
    }
}

bool WriteTextFile(QWidget* owner, const QString& filters, int filterIndex,
                   const std::function<TextContent(TextFileWriter&)>& produce,
                   const QString& emptyMessage, const SaveNameRule& rule) {
    const QString path = AskSaveFileName(owner, filters, filterIndex, rule);
    bool written = false;
    if (!path.isEmpty()) {
        TextFileWriter out(path);
        if (!out.open()) {
            ui::error(owner, kOpenError);
        } else {
            // Shown only when the writing takes more than a second (a large card-index export).
            ui::Progress progress(owner, QStringLiteral("Запись файла..."), 0);
            // No real count is -1, so the first step sets the maximum; later steps set it again
            // only when the count changes.
            int total = -1;
            out.setSteps([&](int done, int count) {
                if (count != total) progress.setMaximum(total = count);
                return progress.advance(done);
            });
            // The step callback holds progress and total by reference, so produce has to do its
            // writing before it returns.
            const TextContent content = produce(out);
            progress.close();
            if (content == TextContent::Cancelled) {
                // Stopped by the user: nothing is left half written, an existing file keeps
                // its bytes.
                out.cancel();
            } else if (content == TextContent::Nothing) {
                out.cancel();
                if (!emptyMessage.isEmpty()) ui::error(owner, emptyMessage);
            } else if (!out.commit()) {
                ui::error(owner, kWriteError);
            } else {
                written = true;
            }
        }
    }
    // Reached on every path, also after a refused dialog or a failed write.
    SetCurrentDir(ProgramDir);
    return written;
}

}  // namespace UnitC0mm0n
