#pragma once
// What every program of the suite does first, the shell included: Qt's own texts (question
// buttons, the calendar, the edit fields' context menus) in Russian.

#include <QApplication>

class QCoreApplication;

namespace ui {

// The application of every program: a failure that reaches the event loop (the database server
// gone while the user scrolls the card index, say) is shown as a message and the program goes
// on, instead of ending it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs Qt's Russian translations on the application and makes Russian the default locale
// (month and day names). Returns false when the translation files are missing; the program then
// runs with Qt's English texts.
bool useRussianTexts(QCoreApplication& app);

}  // namespace ui
