// Window tests need an application object before the first widget, and run in the locale the
// programs set at start (Russian texts and numbers with a decimal comma), as users see them.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::useRussianTexts(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
