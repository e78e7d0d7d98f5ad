#pragma once
// Test fixture of a questionnaire's main window: a small installation (the program's folder,
// the operator password "12", the schemas, subjects 1..n: odd men, even women, born
// 15.03.1980), a message handler that records every message and answers from `answers` (Yes
// when none is queued), rows of the result table, and a testing run from "СТАРТ" through the
// program's test window and the results-saving dialog.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <type_traits>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/OutputFiles.h"
#include "framework/testsupport/TestInstallation.h"
#include "framework/testsupport/WindowTest.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

namespace quest {

template <class Window>
class QuestWindowTest : public testsupport::WindowTest<Window> {
  protected:
    // The installation of the program in folder, with schema (after shell.sql and
    // framework.sql), its result table of test noTest and `subjects` subjects. The program's
    // own content (items, texts) is the caller's, in the transaction it gets.
    void makeInstallation(const QString& folder, const QString& schema, const QString& rsltTable,
                          int noTest, int subjects,
                          const std::function<void(db::DatabasePtr&)>& content) {
        this->makeBase(folder);
        rsltTable_ = rsltTable;
        noTest_ = noTest;
        database = testsupport::makeAliasDatabase(
            base, {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), schema});
        db::Transaction tx(*database);
        content(database);
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        for (int n = 1; n <= subjects; ++n)
            this->addSubject(sbj, n, QStringLiteral("Испытуемый %1").arg(n),
                             n % 2 ? QStringLiteral("м") : QStringLiteral("ж"));
        tx.commit();
    }

    // A row of subject noSbj holding resp, with `summ` answers of `items` and the stored Age.
    qint64 addRow(int noSbj, const QByteArray& resp, int summ, int items, int age = 7,
                  QDate date = QDate(2005, 3, 15)) {
        db::Table rslt(database, rsltTable_);
        rslt.open();
        rslt.append();
        rslt.setValue("NoSubject", noSbj);
        rslt.setValue("Date", date);
        rslt.setValue("Age", age);
        rslt.setBytes("Resp", resp);
        rslt.setValue("Summ", summ);
        rslt.setValue("Cmplt", summ == items);
        rslt.setBytes("Scales", QByteArray(66, '\0'));
        rslt.post();
        return rslt.currentKey();
    }
    QVariant rowField(qint64 noT, const char* field) {
        db::Table rslt(database, rsltTable_);
        rslt.open();
        rslt.locate("NoT", noT);
        return rslt.value(QString::fromLatin1(field));
    }
    int rowCount(int noSbj) { return int(rowsOf(noSbj).size()); }

    // Subject 3 with a complete row (completeResp, `items` answers) and an unanswered one
    // (emptyResp) after it, status "*": deleting the unanswered row leaves the status, deleting
    // the complete one writes "0"; the question ends with deleteSuffix.
    void expectDeletionKeepsStatus(const QByteArray& completeResp, int items,
                                   const QString& deleteSuffix,
                                   const QByteArray& emptyResp = QByteArray()) {
        addRow(3, completeResp, items, items);
        addRow(3, emptyResp, 0, items);
        {
            db::Table sbj(database, QStringLiteral("tblSubjects"));
            sbj.open();
            sbj.locate("NoSbj", 3);
            UnitC0mm0n::WriteTestStatus(sbj, noTest_, u'*');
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

    // The messages "Тестирование" gives on a finished row: exactly one, which is returned.
    QString retestMessage() {
        messages.clear();
        window->MnTTest->trigger();
        EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        return messages.value(0);
    }

    // On the current row, which has no answers, the result text and the report refuse alike
    // with one plain "Пустая запись" each.
    void expectEmptyRowRefusedByTextAndReport() {
        messages.clear();
        icons.clear();
        window->mnSendtoF->trigger();
        window->mnSendtoPrnt->trigger();
        EXPECT_EQ(messages, QStringList(2, QStringLiteral("Пустая запись")));
        EXPECT_EQ(icons, QList<ui::Icon>(2, ui::Icon::None));
    }

    // Every command of every menu is enabled, but the undo of a filter, which waits for one.
    void expectEveryMenuCommandEnabled() {
        for (QAction* m : window->menuBar()->actions()) {
            ASSERT_TRUE(m->menu()) << m->text().toStdString();
            for (QAction* a : m->menu()->actions()) {
                if (a->isSeparator() || a == window->mnUndoFltR) continue;
                EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
            }
        }
    }

    // The answer distribution the menu opens, with its charts, item panel and matrices, fits a
    // 1280 x 1024 screen with every caption whole ("Матрица близости" included).
    void expectAnswerDistributionFitsTheScreen() {
        bool seen = false;
        {
            testsupport::ModalWatcher watcher([&](QWidget* w) {
                if (auto* d = qobject_cast<UnitSpclScl::TFormSpclScl*>(w)) {
                    seen = true;
                    testsupport::expectFitsTheScreenWithCaptionsWhole(d);
                    d->close();
                }
            });
            window->mnSpScl->trigger();
        }
        EXPECT_TRUE(seen);
    }

    // Makes every Scales write fail until the save reports the failure; the flag returned says
    // whether row noT (of subject noSbj) was then as before (Resp, Summ, status). The answer to
    // the failure is a retry, which goes through.
    std::shared_ptr<bool> failScalesUntilRetry(qint64 noT, int noSbj) {
        database->executeScript(
            QStringLiteral("CREATE TRIGGER no_scales BEFORE UPDATE OF Scales ON %1 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                .arg(rsltTable_));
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

    // The subject's rows by NoT, in the table's order.
    QVector<qint64> rowsOf(int noSbj) {
        db::Table rslt(database, rsltTable_);
        rslt.open();
        QVector<qint64> keys;
        for (const QVariantList& r :
             db::collectRows(rslt, {QStringLiteral("NoT"), QStringLiteral("NoSubject")}))
            if (r[1].toInt() == noSbj) keys << r[0].toLongLong();
        return keys;
    }
    QChar status(int noSbj) {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", noSbj);
        return sbj.asString("Test").at(noTest_ - 1);
    }

    // Makes the window start() starts, for a window that takes arguments.
    std::function<std::unique_ptr<Window>()> newWindow;

    // The program started as the shell starts it, from the shell's folder with Run set.
    Window& start(int subject, qint64 noT = 0) {
        window.reset();
        testsupport::setRunFlag(database, true);
        QDir::setCurrent(base);
        if (newWindow) {
            window = newWindow();
        } else if constexpr (std::is_default_constructible_v<Window>) {
            window = std::make_unique<Window>();
        }
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|%3|").arg(noT).arg(subject).arg(noTest_)));
        window->show();
        return *window;
    }

    // Runs a testing from "СТАРТ": the program's test window (Screen) gets `keys`, the
    // instruction a key, the save dialog the password and the choice (0 new row, 1 replace,
    // 2 discard), its confirmation Yes.
    template <class Screen>
    void runTesting(const std::function<void(Screen&)>& keys, int choice = 0) {
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            if (auto* screen = qobject_cast<Screen*>(w)) {
                // The instruction, opened from the screen's first turn of the event loop,
                // was answered before the screen came to the watcher.
                QCoreApplication::processEvents();
                keys(*screen);
            } else if (qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
                answers.prepend(QMessageBox::Yes);
                testsupport::answerSaveDialog(w, choice);
            } else {
                QTest::keyClick(w, Qt::Key_Space);
            }
        });
        window->pnlStart->click();
    }

    using testsupport::WindowTest<Window>::base;
    using testsupport::WindowTest<Window>::database;
    using testsupport::WindowTest<Window>::window;
    using testsupport::WindowTest<Window>::messages;
    using testsupport::WindowTest<Window>::icons;
    using testsupport::WindowTest<Window>::answers;
    using testsupport::WindowTest<Window>::onMessage;

  private:
    QString rsltTable_;
    int noTest_ = 0;
};

}  // namespace quest
