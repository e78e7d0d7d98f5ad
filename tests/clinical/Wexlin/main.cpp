// The hostility inventory and the school anxiety questionnaire, started by the shell with the
// start parameter as its only argument and the shell's folder as the current folder; the test
// number in it chooses the questionnaire for the whole run.

#include <QApplication>

#include "UnitEys.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ui::useRussianTexts(app);
    app.setApplicationName(QStringLiteral("Wexlin"));
    const QString param = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const std::optional<int> sub = wexlin::SubTestToServe(param);
    if (!sub) return 1;
    wexlin::TFormEys window(*sub);
    if (!window.start(param)) return 1;
    window.show();
    return app.exec();
}
