#pragma once
// What every program of the suite does first, the shell included: Qt's own texts (question
// buttons, the calendar, the edit fields' context menus) in Russian.

class QCoreApplication;

namespace ui {

// Installs Qt's Russian translations on the application and makes Russian the default locale
// (month and day names). Returns false when the translation files are missing; the program then
// runs with Qt's English texts.
bool useRussianTexts(QCoreApplication& app);

}  // namespace ui
