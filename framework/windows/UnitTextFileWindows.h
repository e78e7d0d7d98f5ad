#pragma once
// The window part of the text files a program writes: the save dialog with the program's
// filters, the overwrite question and the one-time error messages around the writer.

#include <QString>
#include <functional>

#include "framework/core/UnitTextFile.h"

class QWidget;

namespace UnitC0mm0n {

// What a program's save dialog does besides the common rule.
struct SaveNameRule {
    QString proposed;         // the name the dialog shows first
    QString forcedExtension;  // set: every name not ending exactly in "." + it gets it appended
    // The overwrite question; %1 is the name.
    QString overwriteQuestion = QStringLiteral("Файл %1 уже существует!\r\nПерезаписать ?");
};

// The save dialog (object name "SaveDlg1") with filters given as "Name|*.ext|Name|*.ext" and
// the 1-based filter index preselected. A name without an extension gets the extension of the
// chosen filter ("*.*" gives none). An existing file raises the overwrite question (Yes, No,
// Cancel): No asks for another name. Empty when the user gave up. File-type names given in
// English ("Text", "All files", "<Name> files", ...) are shown in Russian.
QString AskSaveFileName(QWidget* owner, const QString& filters, int filterIndex,
                        const SaveNameRule& rule = {});

// Asks for the file name, then lets produce write the lines. When produce reports Nothing, the
// file is left untouched and emptyMessage (when not empty) is shown as an error. A file that
// cannot be created shows "Ошибка открытия файла", a failed write "Ошибка записи в файл.\r\n
// Возможно, недостаточно свободного места на диске.". ProgramDir is current again afterwards.
// True when a file was written.
bool WriteTextFile(QWidget* owner, const QString& filters, int filterIndex,
                   const std::function<TextContent(TextFileWriter&)>& produce,
                   const QString& emptyMessage = {}, const SaveNameRule& rule = {});

}  // namespace UnitC0mm0n
