#pragma once
// The part of the common unit that works on windows: help and guide opening, and the stored
// fonts and colours applied to widgets.

#include <QColor>
#include <QFont>
#include <QString>

#include "framework/core/UnitC0mm0n.h"

class QWidget;

namespace UnitC0mm0n {

// ---- Help and guides ---------------------------------------------------------------------------

inline bool HelpOpened = false;

// Opens the help file HelpFileNames[index] of dir at the context's page (help/HelpLayout.h),
// after making dir current (it stays current; callers make ProgramDir current again). A missing
// page is reported as "Файл справки <name>/<page> не найден." and clears HelpOpened.
void ShowHelpTopic(int index, const QString& dir, int context);
// Context help of a window: F1 anywhere in window opens the topic at the context from
// ProgramDir (which is made current again afterwards).
void InstallContextHelp(QWidget* window, int index, int context);
// Closes the help windows of the program; HelpOpened := false.
void CloseHelpWindows();
// Opens BaseDir/name.pdf in the desktop's viewer; a missing file is reported by name.
void OpenGuidePdf(QWidget* owner, const QString& name);

// Fills the widget's background with a stored colour from now on.
void PaintBackground(QWidget* widget, TColor color);
// Name, size and style into a font (colour and background are not part of a QFont).
void ApplyFontSetting(const TFontSetting& rec, QFont& font);
// The same on a widget, whose text colour also takes rec.Color.
void ApplyFontSetting(const TFontSetting& rec, QWidget* widget);
// A stored colour as QColor (system colours from the palette).
QColor ToQColor(TColor color);

}  // namespace UnitC0mm0n
