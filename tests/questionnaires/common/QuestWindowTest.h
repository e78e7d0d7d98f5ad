#pragma once
// Test fixture of the questionnaires' main windows: an installation with the operator password
// "12", the program's items and subjects 1..4 (odd men, even women, born 15.03.1980), a message
// handler that records every message and answers from a queue, and the helpers that run a
// testing through the test screen and the save dialog, answer the output dialogs and read rows
// back.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "QuestMainWindow.h"
#include "QuestScreen.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "framework/UnitExport.h"
#include "framework/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

namespace quest {

// The lines of a text file the programs write (code page 1251, CR LF).
inline QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    QStringList lines = text::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Answers the export-scope dialog with `scope` and each save dialog with path.
struct OutputDialogs {
    OutputDialogs(int scope, const QString& path)
        : watcher([scope, path](QWidget* w) {
              if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(w)) {
                  e->RGroupButtons->button(scope)->setChecked(true);
                  e->btnExpo->click();
              } else if (qobject_cast<QFileDialog*>(w)) {
                  testsupport::answerFileDialog(w, path);
              }
          }) {}
    testsupport::ModalWatcher watcher;
};

// Window: the program's main window class.
template <class Window>
class QuestWindowTest : public testing::Test {
  protected:
    struct Program {
        QString folder;        // "Tormic"
        QStringList scripts;   // the program's schema scripts besides shell.sql, framework.sql
        QString itemTable;     // "EysQstn"
        int items = 0;
        QString rsltTable;     // "EysTblRslt"
        int noTest = 0;
    };

    void makeInstallation(const Program& p) {
        program = p;
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        QDir(base).mkpath(p.folder);
        ASSERT_TRUE(testsupport::writePassword(base, "12"));
        database = testsupport::makeAliasDatabase(
            base, QStringList{QStringLiteral("shell.sql"), QStringLiteral("framework.sql")} +
                      p.scripts);
        db::Transaction tx(*database);
        db::Table items(database, p.itemTable);
        items.open();
        for (int n = 1; n <= p.items; ++n) {
            items.append();
            items.setValue("NoQ", n);
            items.setValue("field1", QStringLiteral("Вопрос %1").arg(n));
            items.post();
        }
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        for (int n = 1; n <= 4; ++n) {
            sbj.append();
            sbj.setValue("NoSbj", n);
            sbj.setValue("FIO", QStringLiteral("Испытуемый %1").arg(n));
            sbj.setValue("Sex", n % 2 ? QStringLiteral("м") : QStringLiteral("ж"));
            sbj.setValue("BDay", QDate(1980, 3, 15));
            sbj.setValue("Test", QString(64, QLatin1Char('0')));
            sbj.post();
        }
        tx.commit();
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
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

    // A row of subject noSbj dated `date` holding resp, the answered count and the stored Age.
    qint64 addRow(int noSbj, const QByteArray& resp, int summ, int age = 7,
                  QDate date = QDate(2005, 3, 15)) {
        db::Table rslt(database, program.rsltTable);
        rslt.open();
        rslt.append();
        rslt.setValue("NoSubject", noSbj);
        rslt.setValue("Date", date);
        rslt.setValue("Age", age);
        rslt.setBytes("Resp", resp);
        rslt.setValue("Summ", summ);
        rslt.setValue("Cmplt", summ == program.items);
        rslt.setBytes("Scales", QByteArray(66, '\0'));
        rslt.post();
        return rslt.currentKey();
    }
    QVariant rowField(qint64 noT, const char* field) {
        db::Table rslt(database, program.rsltTable);
        rslt.open();
        rslt.locate("NoT", noT);
        return rslt.value(QString::fromLatin1(field));
    }
    int rowCount(int noSbj) {
        db::Table rslt(database, program.rsltTable);
        rslt.open();
        rslt.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
        rslt.setFiltered(true);
        return rslt.recordCount();
    }
    QChar status(int noSbj) {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", noSbj);
        return sbj.asString("Test").at(program.noTest - 1);
    }

    // The program as the shell starts it for the subject (and row noT), shown.
    Window& start(int subject, qint64 noT = 0) {
        window = std::make_unique<Window>();
        EXPECT_TRUE(window->start(
            QStringLiteral("%1|%2|%3|").arg(noT).arg(subject).arg(program.noTest)));
        window->show();
        return *window;
    }

    // Runs a testing from "СТАРТ": the screen gets `screenKeys`, then the save dialog the
    // password and the choice (0 new row, 1 replace).
    void runTesting(const std::function<void(QuestScreen&)>& screenKeys, int choice = 0) {
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            if (auto* screen = qobject_cast<QuestScreen*>(w)) {
                screenKeys(*screen);
            } else if (auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
                QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
                QTest::keyClick(dlg->EditPW, Qt::Key_Return);
                dlg->RgSaveGroup->button(choice)->setChecked(true);
                answers.prepend(QMessageBox::Yes);  // the replace confirmation
                dlg->btnOk->click();
            } else {
                QTest::keyClick(w, Qt::Key_Space);  // the instruction
            }
        });
        window->pnlStart->click();
    }

    // Subject 3 with a complete row (completeResp) and an empty one after it, status "*":
    // deleting the empty row leaves the status, deleting the complete one writes "0"; the
    // question ends with deleteSuffix.
    void expectDeletionKeepsStatus(const QByteArray& completeResp, const QString& deleteSuffix) {
        addRow(3, completeResp, program.items);
        addRow(3, QByteArray(), 0);
        {
            db::Table sbj(database, QStringLiteral("tblSubjects"));
            sbj.open();
            sbj.locate("NoSbj", 3);
            UnitC0mm0n::WriteTestStatus(sbj, program.noTest, u'*');
        }
        start(3);
        window->tblRslt->last();
        window->MnDelRslt->trigger();
        EXPECT_EQ(rowCount(3), 1);
        EXPECT_EQ(status(3), QLatin1Char('*'));
        window->tblRslt->first();
        window->MnDelRslt->trigger();
        EXPECT_EQ(rowCount(3), 0);
        EXPECT_EQ(status(3), QLatin1Char('0'));
        EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("Запись от ")));
        EXPECT_TRUE(messages.value(0).endsWith(deleteSuffix));
    }

    // Makes every Scales write fail until the save reports the failure; the flag returned says
    // whether row noT (of subject noSbj) was then as before (Resp, Summ, status). The answer to
    // the failure is a retry, which goes through.
    std::shared_ptr<bool> failScalesUntilRetry(qint64 noT, int noSbj) {
        database->executeScript(
            QStringLiteral("CREATE TRIGGER no_scales BEFORE UPDATE OF Scales ON %1 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                .arg(program.rsltTable));
        auto untouched = std::make_shared<bool>(false);
        const QByteArray resp = rowField(noT, "Resp").toByteArray();
        const int summ = rowField(noT, "Summ").toInt();
        const QChar mark = status(noSbj);
        onMessage = [=, this](const QString& text) {
            if (!text.startsWith(QStringLiteral("Результаты тестирования не сохранены"))) return;
            *untouched = rowField(noT, "Resp").toByteArray() == resp &&
                         rowField(noT, "Summ").toInt() == summ && status(noSbj) == mark;
            database->executeScript(QStringLiteral("DROP TRIGGER no_scales;"));
            answers.prepend(QMessageBox::Retry);
        };
        return untouched;
    }

    // At the window's smallest size every caption stands whole.
    void expectCaptionsWhole() {
        window->resize(200, 150);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        testsupport::pumpEvents();
        for (QLabel* l : window->template findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
            EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
        }
        EXPECT_GE(window->pnlStart->width(), window->pnlStart->minimumSizeHint().width());
    }

    std::unique_ptr<Window> window;
    Program program;
    QTemporaryDir dir;
    QString base;
    db::DatabasePtr database;
    QStringList messages;
    QList<ui::Button> answers;
    std::function<void(const QString&)> onMessage;
};

}  // namespace quest
