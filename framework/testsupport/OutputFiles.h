#pragma once
// The text outputs of a test program's main window in a test: the export-scope dialog and the
// save dialog answered, and the written file read back as lines.

#include <QString>
#include <QStringList>
#include <functional>

#include "ModalWatcher.h"

namespace testsupport {

// Answers the export-scope dialog with scope (-1 closes it) and each save dialog with path,
// while it lives.
struct OutputDialogs {
    OutputDialogs(int scope, const QString& path);
    ModalWatcher watcher;
};

// The lines of a file written in code page 1251 with CR LF line ends ("<missing>" when it cannot
// be read); a bare LF fails the test.
QStringList fileLines(const QString& path);

// Answers the results-saving dialog: the operator password, then choice 0 (new row) or 1
// (replace the current row) with "Ok", or 2 with "Не сохранять".
void answerSaveDialog(QWidget* dialog, int choice, const QString& password = QStringLiteral("12"));

// Runs `open` (a command that shows a printed report in its preview), prints the previewed
// report to the PDF file `pdf`, closes the preview and gives the PDF's text ("" when no
// preview came).
QString previewedReportText(const std::function<void()>& open, const QString& pdf);

}  // namespace testsupport
