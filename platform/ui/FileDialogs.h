#pragma once
// The file dialogs of every program: Qt's own dialog (the same on every desktop), its type names,
// sizes and dates in the interface's language and locale whatever the system's, opened in the
// folder the user last chose, or the documents folder before any choice.

#include <QString>

class QFileDialog;
class QWidget;

namespace ui {

// Sets up a dialog made by the caller (mode, filters and file stay the caller's; a file selected
// afterwards by its full path opens its own folder): Qt's own dialog, Russian type names, sizes
// and dates, and the starting folder (startFolder). A file chosen in it makes its folder the next
// dialogs' starting folder.
void prepareFileDialog(QFileDialog& dialog);

// An open dialog: the chosen file, empty when the user gave up.
QString askOpenFileName(QWidget* owner, const QString& caption, const QString& filter);

// Where a dialog starts: the folder of the last file chosen in one, else the user's documents
// folder (the home folder when there is none).
QString startFolder();
// Makes the folder of file the next dialogs' starting folder.
void rememberFolder(const QString& file);

// The text the dialog's list shows in a column for a file or folder (0 name, 1 size, 2 type,
// 3 date): the sizes and dates are written as the interface's locale writes them and a folder's
// type is "Папка".
QString fileColumnText(const QString& path, int column);

}  // namespace ui
