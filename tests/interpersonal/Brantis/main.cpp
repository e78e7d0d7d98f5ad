// The interpersonal relations questionnaire, started by the shell with the start parameter as
// its only argument and the shell's folder as the current folder.

#include <QApplication>

#include "UnitEys.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ui::useRussianTexts(app);
    brantis::TFormEys window;
    if (!window.start(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString())) return 1;
    window.show();
    return app.exec();
}
