#pragma once
// Window tests of the portrait test: an installation made by the real setup tool for every test
// (operator password "12"), subjects and rows added through the program's own row code.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CzRows.h"
#include "UnitCz.h"
#include "UnitExpSz.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

namespace marvik_test {

using namespace marvik;

using testsupport::ModalWatcher;

class MarvikInstall : public testing::Test {
protected:
    static QString folderWord() { return TestCatalog::row(kStatusPosition).folderWord; }

    void SetUp() override
    {
        base = dir.filePath(QStringLiteral("inst"));
        ASSERT_TRUE(testsupport::makeInstallation(base, folderWord()))
            << "the setup tool did not make an installation";
        inst = db::Database::openFolder(QDir(base).filePath(QStringLiteral("DBNetKvari0")));
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            defaults << r.defaultButton;
            return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
        });
        QDir::setCurrent(base);
    }

    void TearDown() override
    {
        window.reset();
        ui::setMessageHandler({});
        QDir::setCurrent(QDir::tempPath());
    }

    int addSubject(const QString& fio, const QDate& bday = QDate(1980, 3, 15))
    {
        db::Table sbj(inst, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.append();
        sbj.setValue(QStringLiteral("FIO"), fio);
        sbj.setValue(QStringLiteral("Sex"), QStringLiteral("ж"));
        sbj.setValue(QStringLiteral("BDay"), bday);
        sbj.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
        for (int k = 1; k <= 6; ++k)
            sbj.setValue(QStringLiteral("Group%1").arg(k), 1);
        sbj.post();
        return sbj.asInt(QStringLiteral("NoSbj"));
    }

    // A stored row of the subject with the first `picks` foreground picks (cards 1..4 of each
    // series in turn); returns its NoT.
    qint64 addRow(int noSbj, int picks, int cardBehaviour = 0, bool background = false)
    {
        CzResponse r;
        r.CardBehaviour = cardBehaviour;
        r.BackgroundOn = background;
        for (int n = 0; n < picks; ++n) {
            const int s = n / 4 + 1, p = n % 4 + 1;
            r.PickCode(p, s, p);
            r.PickCode(p, s, 0);
        }
        r.RecountPicks();
        return storeResponse(noSbj, r);
    }

    // Stores a response as a new row of the subject with its status; returns its NoT.
    qint64 storeResponse(int noSbj, const CzResponse& r)
    {
        db::Table sbj(inst, QStringLiteral("tblSubjects"));
        db::Table rslt(inst, QStringLiteral("czRslt"));
        sbj.open();
        rslt.open();
        rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        sbj.locate(QStringLiteral("NoSbj"), noSbj);
        SaveTestingWithStatus(sbj, rslt, true, r);
        qint64 noT = 0;
        for (const QVariantList& row : db::collectRows(rslt, {QStringLiteral("NoT")}))
            noT = std::max(noT, row.value(0).toLongLong());
        return noT;
    }

    struct Row {
        qint64 noT = 0;
        QByteArray resp;
        int summ = 0;
        bool cmplt = false;
        QByteArray scales;
    };
    QVector<Row> rows(int noSbj)
    {
        db::Table t(inst, QStringLiteral("czRslt"));
        t.open();
        t.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
        t.setFiltered(true);
        QVector<Row> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back({t.asInt64("NoT"), t.asBytes("Resp"), t.asInt("Summ"),
                           t.asBool("Cmplt"), t.asBytes("Scales")});
        return out;
    }
    QChar status(int noSbj)
    {
        db::Table t(inst, QStringLiteral("tblSubjects"));
        t.open();
        t.locate(QStringLiteral("NoSbj"), noSbj);
        return t.asString(QStringLiteral("Test")).at(kStatusPosition - 1);
    }

    TFormCz& start(const QString& param)
    {
        QDir::setCurrent(base);  // the shell starts every program in its own folder
        window = std::make_unique<TFormCz>();
        EXPECT_TRUE(window->start(param));
        window->show();
        return *window;
    }

    // Answers the saving dialog with the operator password and the given choice.
    static void save(QWidget* w, int choice)
    {
        auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w);
        ASSERT_NE(dlg, nullptr);
        QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
        QTest::keyClick(dlg->EditPW, Qt::Key_Return);
        dlg->RgSaveGroup->button(choice)->setChecked(true);
        dlg->btnOk->click();
    }

    // Takes the next pick on the screen with two presses of a digit key on the first card the
    // series still offers.
    static bool keyNextPick(TFormExpCz* screen)
    {
        for (int k = 1; k <= 8; ++k)
            if (screen->run().code(k) == 0 && screen->img[k - 1]->isVisible()) {
                QTest::keyClick(screen, Qt::Key(Qt::Key_0 + k));
                QTest::keyClick(screen, Qt::Key(Qt::Key_0 + k));
                return true;
            }
        return false;
    }
    // Picks until the screen closes.
    static void finishRun(TFormExpCz* screen)
    {
        for (int n = 0; n < 60 && screen->isVisible(); ++n)
            if (!keyNextPick(screen))
                break;
    }

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr inst;
    QStringList messages;
    QList<ui::Button> defaults;  // the button Enter presses, in step with `messages`
    QList<ui::Button> answers;
    std::unique_ptr<TFormCz> window;
};

}  // namespace marvik_test
