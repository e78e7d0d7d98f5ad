#pragma once
// Help files and PDF guides are opened with the desktop's own viewer (QDesktopServices), so
// tests can catch the opening with QDesktopServices::setUrlHandler("file", ...).

#include <QString>

class QWidget;

namespace help {

// Opens dir/fileName (e.g. "jandor.chm") in the desktop's viewer. An external viewer cannot be
// told the help context, so the file opens at its start. When the folder or the file is missing
// the message "Файл справки <fileName> не найден." is shown; returns whether a viewer opened it.
// The current folder is not changed.
bool openHelpFile(QWidget* parent, const QString& dir, const QString& fileName, int context);

// Closes the program's help windows: an external viewer is not ours to close, so this does
// nothing; callers keep the call where the program closed its help.
void closeHelpWindows();

// A test program's guide baseDir/name.pdf. A missing file: nothing happens. When no viewer opens
// it, a message says that no PDF reader is installed and where the guide is (no installer is run).
void openGuidePdf(QWidget* owner, const QString& baseDir, const QString& name);

// The shell's manual rootDir/name.pdf: a missing file gives "Файл <name>.pdf не найден", a file
// no viewer opens the shell's message about the missing PDF reader (information icon both).
// Returns whether a viewer opened it.
bool openManualPdf(QWidget* owner, const QString& rootDir, const QString& name);

}  // namespace help
