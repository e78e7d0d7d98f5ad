#pragma once
// The text outputs of a test program in a test: the export-scope dialog and the save dialog
// answered, and the written file read back line by line.

#include <QString>
#include <QStringList>

#include "ModalWatcher.h"

namespace testsupport {

// While it lives: the export-scope dialog takes scope (a negative scope closes it), the save
// dialog takes path.
struct OutputDialogs {
    OutputDialogs(int scope, const QString& path);
    ModalWatcher watcher;
};

// The lines of a file in code page 1251 ended by CR LF ("<missing>" when it cannot be read); a
// bare LF fails the test.
QStringList fileLines(const QString& path);

}  // namespace testsupport
