#include "Startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "Messages.h"

namespace ui {

bool Application::notify(QObject* receiver, QEvent* event) {
    // While one failure is being shown, the ones the message box's own events bring (a grid
    // repainting over the same lost connection) are not shown again.
    static bool showing = false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (!showing) {
            showing = true;
            error(activeWindow(), QString::fromUtf8(e.what()));
            showing = false;
        }
    } catch (...) {
        if (!showing) {
            showing = true;
            error(activeWindow(), QStringLiteral("Внутренняя ошибка программы: действие не выполнено."));
            showing = false;
        }
    }
    return false;
}

bool useRussianTexts(QCoreApplication& app) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // "qt" pulls in the per-module files (qtbase holds the dialogs and widgets).
    auto* translator = new QTranslator(&app);
    if (!translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace ui
