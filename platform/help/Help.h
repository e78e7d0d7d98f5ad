#pragma once
// Help files and PDF guides are opened with the desktop's own viewer (QDesktopServices), so
// tests can catch the opening with QDesktopServices::setUrlHandler("file", ...).

#include <QString>

#include "HelpLayout.h"

class QWidget;

namespace help {

// Opens the page of the help context in the help file helpFile ("KvarHelp.chm") of folder dir
// in the desktop's viewer (HelpLayout.h); the folder's letter case need not match. When the
// page is missing, "Файл справки <Name>/<page> не найден." is shown; when no viewer opens it, a
// message says so and where the page is. Returns whether a viewer opened it. The current folder
// is not changed.
bool openHelpFile(QWidget* parent, const QString& dir, const QString& helpFile, int context);

// The page that openHelpFile opens, or empty when it is missing.
QString topicPage(const QString& dir, const QString& helpFile, int context);

// Closes the program's help windows: an external viewer is not ours to close, so this does
// nothing; callers keep the call where the program closed its help.
void closeHelpWindows();

// The guide baseDir/name.pdf ("Marvik/CzHB"), its folders' letter case matched as on the system
// the installations come from; empty when there is no such file.
QString guidePath(const QString& baseDir, const QString& name);

// A test program's guide baseDir/name.pdf (guidePath). A missing file: "Файл <name>.pdf не найден"
// (information icon). When no viewer opens
// it, a message says that no PDF reader is installed and where the guide is (no installer is run).
void openGuidePdf(QWidget* owner, const QString& baseDir, const QString& name);

// The shell's manual rootDir/name.pdf: a missing file gives "Файл <name>.pdf не найден", a file
// no viewer opens the shell's message about the missing PDF reader (information icon both).
// Returns whether a viewer opened it.
bool openManualPdf(QWidget* owner, const QString& rootDir, const QString& name);

}  // namespace help
