// OstrelSetup <folder> [--demo]: creates a new installation's database and shipped content.

#include <QGuiApplication>
#include <QTextStream>

#include "Installer.h"

int main(int argc, char* argv[]) {
    // Fillers may draw placeholder pictures; the tool itself never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const setup::Outcome outcome = setup::runCommandLine(args);
    QTextStream stream(outcome.code == setup::ExitOk ? stdout : stderr);
    stream << outcome.message << Qt::endl;
    return outcome.code;
}
