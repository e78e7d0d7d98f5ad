#pragma once
// Test fixture of an inventory's main window: the installation of WindowTest, the program
// started as the shell starts it and a testing run from "СТАРТ" through its test screen and the
// results-saving dialog.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "db/Table.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/WindowTest.h"
#include "ui/Messages.h"

namespace testsupport {

template <class Window, class Screen>
class InventoryWindowTest : public WindowTest<Window> {
  protected:
    // The program's folder and the password file; the caller makes `database` and fills it.
    void makeInstallation(const QString& folder, int noTest) {
        noTest_ = noTest;
        this->makeBase(folder);
    }

    // The program started on subject (and row noT) as the shell starts it.
    Window& start(int subject, qint64 noT = 0) {
        window = std::make_unique<Window>();
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|%3|").arg(noT).arg(subject).arg(noTest_)));
        window->show();
        return *window;
    }

    // Runs a testing from "СТАРТ": the screen gets `screenKeys`, then the save dialog the
    // password and the choice (0 new, 1 replace, 2 discard); other windows go to `other` when
    // it takes them. Returns the proposal the dialog made.
    int runTesting(const std::function<void(Screen&)>& screenKeys, int choice,
                   const std::function<bool(QWidget*)>& other = {}) {
        int proposal = -1;
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* screen = qobject_cast<Screen*>(w)) {
                screenKeys(*screen);
            } else if (auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
                QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
                QTest::keyClick(dlg->EditPW, Qt::Key_Return);
                proposal = dlg->RgSaveGroup->checkedId();
                if (choice == 2) {
                    answers = {QMessageBox::Yes};
                    dlg->btnNotSave->click();
                } else {
                    dlg->RgSaveGroup->button(choice)->setChecked(true);
                    answers = {QMessageBox::Yes};  // the replace confirmation
                    dlg->btnOk->click();
                }
            } else if (!other || !other(w)) {
                QTest::keyClick(w, Qt::Key_Space);  // the instruction
            }
        });
        window->pnlStart->click();
        return proposal;
    }

    using WindowTest<Window>::base;
    using WindowTest<Window>::database;
    using WindowTest<Window>::window;
    using WindowTest<Window>::messages;
    using WindowTest<Window>::answers;

  private:
    int noTest_ = 0;
};

}  // namespace testsupport
