#pragma once
// What every program's main-window fixture needs: a temporary installation folder with the
// program's folder and the operator password "12", a message handler that records every message
// (and hands it to `onMessage`) and answers from `answers` (Yes when none is queued), subjects of
// the card index, and the window, closed before the folder goes.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "db/Table.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

namespace testsupport {

template <class Window>
class WindowTest : public testing::Test {
  protected:
    // The installation folder `base` with the program's folder and the password file; the
    // current folder is base, as when the shell starts a program.
    void makeBase(const QString& folder) {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        QDir(base).mkpath(folder);
        ASSERT_TRUE(writePassword(base, "12"));
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            icons << r.icon;
            defaults << r.defaultButton;
            if (onMessage) onMessage(r.text);
            return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
        });
        QDir::setCurrent(base);
    }
    void TearDown() override {
        window.reset();
        ui::setMessageHandler({});
        QDir::setCurrent(QDir::tempPath());
    }

    // Subject n of the card index, born 15.03.1980, no test taken yet.
    static void addSubject(db::Table& sbj, int n, const QString& fio, const QString& sex) {
        sbj.append();
        sbj.setValue("NoSbj", n);
        sbj.setValue("FIO", fio);
        sbj.setValue("Sex", sex);
        sbj.setValue("BDay", QDate(1980, 3, 15));
        sbj.setValue("Test", QString(64, QLatin1Char('0')));
        sbj.post();
    }

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr database;
    std::unique_ptr<Window> window;
    QStringList messages;
    QList<ui::Icon> icons;  // each message's icon, in step with `messages`
    QList<ui::Button> defaults;  // the button Enter presses, in step with `messages`
    QList<ui::Button> answers;
    std::function<void(const QString&)> onMessage;
};

}  // namespace testsupport
