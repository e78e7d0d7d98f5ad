// The standard and coloured progressive matrices (five forms), started by the shell with the
// start parameter as its only argument and the shell's folder as the current folder.

#include <QApplication>

#include "UnitMain.h"
#include "ui/Startup.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ui::useRussianTexts(app);
    matrices::TFormR window(matrices::Program::Quilmar);
    if (!window.start(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString())) return 1;
    window.show();
    return app.exec();
}
