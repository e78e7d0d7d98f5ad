/*
 * Drives the factor windows against a temporary installation and reads back what they stored.
 * SetUp opens the database and replaces message boxes with a handler that records each text and
 * icon and takes its reply from the answers queue. Subjects and rows are written directly through
 * tables, while a testing run goes through real key presses and clicks on the modal windows. Each
 * table helper opens its own table on the shared database, so no cursor carries over between
 * calls.
 */
#include "FactorWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QTest>

#include "FactorDefs.h"
#include "FactorEys.h"
#include "FactorRows.h"
#include "UnitExp.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitinstr.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Dates.h"

namespace factor {

void FactorWindowFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    base = dir.path();
    ASSERT_TRUE(testsupport::makeInstallation(base, QString::fromLatin1(kFolderWord)))
        << "the setup tool did not run";
    database = db::Database::openAlias(base);
    testsupport::setRunFlag(database, true);  // as the shell does before it starts a program
    // An empty queue replies Yes, so a test queues replies only where it needs something else or a
    // fixed order.
    ui::setMessageHandler([this](const ui::MessageRequest& r) {
        messages << r.text;
        icons << r.icon;
        return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
    });
    QDir::setCurrent(base);
}

void FactorWindowFixture::TearDown() {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed.
    ui::setMessageHandler({});
    QDir::setCurrent(QDir::tempPath());
}

void FactorWindowFixture::expectOutputsRefusedAsEmpty(FactorEys& window) {
    // Earlier messages would break the exact comparison below, which expects four entries, one per
    // action.
    messages.clear();
    icons.clear();
    for (QAction* a : {window.mnExpoFile, window.mnExpoPrinter, window.mnRExpoFile,
                       window.mnRExpoPrinter})
        a->trigger();
    EXPECT_EQ(messages, QStringList(4, QStringLiteral("Пустая запись")));
    EXPECT_EQ(icons, QList<ui::Icon>(4, ui::Icon::None));
}

int FactorWindowFixture::addSubject(const QString& fio, const QString& sex, const QDate& bday) {
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.append();
    sbj.setValue("FIO", fio);
    sbj.setValue("Sex", sex);
    sbj.setValue("BDay", bday);
    sbj.setValue("Test", UnitC0mm0n::NewTestStatus());
    sbj.post();
    return int(sbj.currentKey());
}

qint64 FactorWindowFixture::addRow(int noSbj, int answered, QDate date, int variant, quint8 code) {
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    db::Table rslt(database, variantDef(variant).rsltTable);
    sbj.open();
    rslt.open();
    // The subject must be current before the link is set and the row made, since the link takes
    // NoSubject from the current NoSbj.
    sbj.locate("NoSbj", noSbj);
    rslt.setMasterLink(&sbj, {"NoSbj"}, {"NoSubject"});
    InitRsltRow(true, rslt, variant, 0);
    const qint64 noT = rslt.asInt64("NoT");
    rslt.edit();
    rslt.setValue("Date", date);
    rslt.post();
    ItemAnswers a(variantDef(variant).items);
    // Items count from 1; with answered = 0 the loop sets nothing and the row is scored without
    // answers.
    for (int i = 1; i <= answered; ++i) a.set(i, code);
    ScoreAndSaveRslt(sbj, rslt, variant > 2 ? Build::Adult : Build::Children, variant, a);
    return noT;
}

int FactorWindowFixture::runTesting(FactorEys& window, const std::function<void(TFormExp&)>& keys,
                                    int choice) {
    // Stays -1 when the save dialog never opens, which no choice of 0 to 2 can be mistaken for.
    int proposal = -1;
    // The watcher must exist before the click on Panel7, because the modal windows it handles open
    // during that click.
    testsupport::ModalWatcher watcher([&](QWidget* w) {
        if (auto* screen = qobject_cast<TFormExp*>(w)) {
            keys(*screen);
        } else if (auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
            QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
            QTest::keyClick(dlg->EditPW, Qt::Key_Return);
            // Read before a choice is checked below, otherwise it would return the test's own
            // choice.
            proposal = dlg->RgSaveGroup->checkedId();
            // Replaces the whole queue, dropping replies the test had left in it.
            answers = {QMessageBox::Yes};  // the replace or discard confirmation
            if (choice == 2) {
                dlg->btnNotSave->click();
            } else {
                dlg->RgSaveGroup->button(choice)->setChecked(true);
                dlg->btnOk->click();
            }
        } else if (qobject_cast<UnitC0mm0n::TFormInstr*>(w)) {
            QTest::keyClick(w, Qt::Key_Space);
        }
    });
    window.Panel7->click();
    return proposal;
}

void FactorWindowFixture::waitOnTop(TFormExp& s) {
    // An instruction the screen has queued opens (and is answered) first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &s; }));
}

void FactorWindowFixture::answerAll(TFormExp& s) {
    waitOnTop(s);
    // The guard ends the loop after 400 passes, so a screen that stops advancing cannot hang the
    // test.
    for (int guard = 0; s.isVisible() && !s.btnExit->isVisible() && guard < 400; ++guard) {
        QTest::keyClick(&s, Qt::Key_Left);
        QTest::keyClick(&s, Qt::Key_Return);
    }
    s.btnExit->click();
}

std::function<void(TFormExp&)> FactorWindowFixture::answerSome(int n, int* openedOn) {
    // The pointer is captured, not its target, so the caller's variable must still exist when the
    // screen runs this function.
    return [n, openedOn](TFormExp& s) {
        waitOnTop(s);
        // Taken after the wait and before the first key, so it is the item the screen opened on.
        if (openedOn) *openedOn = s.currentItem();
        for (int i = 0; i < n; ++i) {
            QTest::keyClick(&s, Qt::Key_Right);
            QTest::keyClick(&s, Qt::Key_Return);
        }
        QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
    };
}

QVector<FactorWindowFixture::Row> FactorWindowFixture::rowsOf(int noSbj, int variant) {
    db::Table rslt(database, variantDef(variant).rsltTable);
    rslt.open();
    rslt.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
    rslt.setFiltered(true);
    QVector<Row> out;
    for (rslt.first(); !rslt.eof(); rslt.next())
        out.append({rslt.asInt64("NoT"), rslt.asDate("Date"), rslt.asInt("Age"), rslt.asInt("Summ"),
                    rslt.asBool("Cmplt"), rslt.asBytes("Resp"), rslt.asBytes("Scales")});
    return out;
}

QString FactorWindowFixture::status(int noSbj) {
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.locate("NoSbj", noSbj);
    return sbj.asString("Test");
}

void FactorWindowFixture::setIntComm(int noSbj, qint64 noT) {
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.locate("NoSbj", noSbj);
    sbj.edit();
    sbj.setValue("IntComm", noT);
    sbj.post();
}

int FactorWindowFixture::months(const QDate& birth, const QDate& at) {
    return text::ageMonthsByDays(int(birth.daysTo(at)));
}

}  // namespace factor
