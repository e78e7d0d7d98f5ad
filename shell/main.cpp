// The shell: opens the installation in its own folder and shows the main window.

#include <QApplication>
#include <QFont>

#include "UnitTest.h"
#include "ui/Messages.h"
#include "ui/Startup.h"

int main(int argc, char* argv[]) {
    ui::Application app(argc, argv);
    ui::useRussianTexts(app);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    // The installation is the folder of the shell itself, wherever it was started from.
    const QString root = QCoreApplication::applicationDirPath();
    std::unique_ptr<shell::TFormTest> window;
    try {
        window = std::make_unique<shell::TFormTest>(root);
    } catch (const db::Error& e) {
        ui::showMessage(nullptr, e.message(), ui::Icon::Error);
        return 1;
    }
    window->show();
    return app.exec();
}
