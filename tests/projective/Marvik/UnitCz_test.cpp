/*
 * Drives the portrait test's main window with simulated mouse and keyboard input and checks the
 * result in the stored rows, the subject's status mark and the window's own labels and tables. The
 * tests first add subjects and, where needed, earlier rows, then start the window with a parameter
 * whose first field is a row number or 0 and whose second is the subject number. Where dialogs are
 * expected, a ModalWatcher is set up before the click that starts the flow, since the dialogs open
 * and are answered before the checks after that click run. Its handler tells the dialogs apart by
 * type, and several tests also log their names to prove the order.
 */
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>

#include "MarvikTestSupport.h"
#include "UnitMsgD.h"
#include "UnitOptnCz.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/DatabaseFaults.h"

using namespace marvik_test;

namespace {

// Empty subclass that gives the tests below a GoogleTest suite name of their own on top of the
// shared fixture.
class MarvikWindow : public MarvikInstall {};

// Takes four cards in each series of the test screen, two by mouse and two by digit keys, and
// records them in expected.
void takeFourCardsPerSeries(TFormExpCz* screen, CzResponse& expected)
{
    // One click on pnlTest starts the run. Nothing is clicked between series, so the screen has to
    // move to the next one by itself after the fourth pick, which the lblSer check at the top of
    // the loop proves.
    QTest::mouseClick(screen->pnlTest, Qt::LeftButton);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(screen->lblSer->text(), QString::number(s));
        // The offsets grow by two modulo 8, so the four cards of a series always differ: series 1
        // gives 1, 3, 5, 7, series 2 gives 2, 4, 6, 8, and series 3 wraps round to 3, 5, 7, 1.
        const int cards[4] = {(s - 1) % 8 + 1, (s + 1) % 8 + 1, (s + 3) % 8 + 1, (s + 5) % 8 + 1};
        for (int i = 0; i < 4; ++i) {
            expected.PickCode(i + 1, s, cards[i]);
            if (i < 2) {
                // Each card gets its click or digit key twice for a single pick.
                QTest::mouseClick(screen->img[cards[i] - 1], Qt::LeftButton);
                QTest::mouseClick(screen->img[cards[i] - 1], Qt::LeftButton);
            } else {
                QTest::keyClick(screen, Qt::Key(Qt::Key_0 + cards[i]));
                QTest::keyClick(screen, Qt::Key(Qt::Key_0 + cards[i]));
            }
        }
        expected.PickCode(4, s, 0);
    }
}

// Counts the cells whose text is exactly a space and an X. Every cell must hold an item, because
// QTableWidget returns null for a cell without one and the text is read unchecked.
int crosses(QTableWidget* g)
{
    int n = 0;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            n += g->item(r, c)->text() == QStringLiteral(" X");
    return n;
}

}  // namespace

TEST_F(MarvikWindow, AFullTestingOnTheScreenIsStoredScoredAndMarkedForTheShellsSubject)
{
    // Added before the subject under test, so that a window taking the first card instead of the
    // one in the start parameter would show the wrong name.
    const int other = addSubject(QStringLiteral("Андреева"));
    const int subject = addSubject(QStringLiteral("Борисов"));
    TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));
    EXPECT_EQ(w.lblFIO->text(), QStringLiteral("Борисов"));

    // In each series two cards are taken by mouse and two by digit keys.
    CzResponse expected;
    QStringList seen;
    ModalWatcher handler([&](QWidget* dlg) {
        seen << dlg->objectName();
        if (auto* optn = qobject_cast<TFormOptnCz*>(dlg)) {
            QTest::mouseClick(optn->BitBtn1, Qt::LeftButton);
        } else if (auto* screen = qobject_cast<TFormExpCz*>(dlg)) {
            takeFourCardsPerSeries(screen, expected);
        } else {
            // Any dialog that is neither settings nor test screen is treated as the save dialog;
            // the comparison of the logged names catches a different one.
            save(dlg, 0);
        }
    });
    QTest::mouseClick(w.pnlStart, Qt::LeftButton);

    EXPECT_EQ(seen, (QStringList{"FormOptnCz", "FormExpCz", "Formslct"}));
    const QVector<Row> stored = rows(subject);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].resp, expected.ResponseString + "00");
    EXPECT_EQ(stored[0].summ, 24);
    EXPECT_TRUE(stored[0].cmplt);
    const ScaleWords words = StoredPortraitScales(expected.ResponseString);
    // The stored scales are compared as bytes with those computed from the picks recorded during
    // the run, not from the stored string.
    EXPECT_EQ(stored[0].scales, UnitC0mm0n::WordsToBytes(words.data(), int(words.size())));
    EXPECT_EQ(status(subject), QLatin1Char('*'));
    EXPECT_EQ(status(other), QLatin1Char('0'));
    EXPECT_TRUE(rows(other).isEmpty());
    // the window shows the stored testing
    EXPECT_EQ(w.lblCmpl->text(), QStringLiteral("Тест завершен.\r\n24 из 24"));
    // Two sympathetic and two antipathetic picks in each of six series give 12 crosses per table,
    // 24 together.
    EXPECT_EQ(crosses(w.StrGrid1), 12);
    EXPECT_EQ(crosses(w.StrGrid2), 12);
}

TEST_F(MarvikWindow, AnUnfinishedRowIsFinishedReplacedOrLeftAsTheOperatorChooses)
{
    // saveChoice is the item handed to the save dialog. The value -1 means that no testing is
    // expected at all, and the checks after the click use its sign for that.
    const struct {
        const char* button;
        int saveChoice;
        int rowsAfter;
        int storedSumm;  // of the row that was current
    } cases[] = {
        {"btn0", 1, 1, 24},  // "Завершить": goes on at series 3, replaces the row
        {"Btn1", 0, 2, 10},  // "Новый тест": a new testing, appended
        {"Btn2", -1, 1, 10}, // "Выйти": nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new subject on each pass keeps the row counts and the status mark apart from those of
        // the pass before.
        const int subject = addSubject(QStringLiteral("Васильев"));
        const qint64 noT = addRow(subject, 10);
        TFormCz& w = start(QStringLiteral("%1|%2|30|").arg(noT).arg(subject));
        // The command toggles the setting, so the next line makes sure that it is now off rather
        // than on.
        w.mnOptnShowBefore->trigger();  // no settings before the testing
        ASSERT_FALSE(w.settings.ShowOptionsBeforeTest);
        QString seriesShown, prompt;
        bool screenSeen = false;
        ModalWatcher handler([&](QWidget* dlg) {
            if (auto* choice = qobject_cast<TFormMsgD*>(dlg)) {
                EXPECT_EQ(choice->LblMsg->text(), QStringLiteral("Тестирование незавершено.\r\n"
                                                                 "Завершить или начать новый тест ?"));
                QTest::mouseClick(choice->findChild<QPushButton*>(QLatin1String(c.button)),
                                  Qt::LeftButton);
            } else if (auto* screen = qobject_cast<TFormExpCz*>(dlg)) {
                screenSeen = true;
                QTest::mouseClick(screen->pnlTest, Qt::LeftButton);
                // Read right after the run starts and before finishRun makes further picks, so
                // both texts show where the testing resumed.
                seriesShown = screen->lblSer->text();
                prompt = screen->lblInf0->text();
                finishRun(screen);
            } else {
                save(dlg, c.saveChoice);
            }
        });
        QTest::mouseClick(w.pnlStart, Qt::LeftButton);

        const QVector<Row> stored = rows(subject);
        ASSERT_EQ(stored.size(), c.rowsAfter);
        EXPECT_EQ(stored[0].summ, c.storedSumm);
        EXPECT_EQ(screenSeen, c.saveChoice >= 0);
        if (c.saveChoice == 1) {
            // series 3 holds two picks: the first unpleasant face comes next
            EXPECT_EQ(seriesShown, QStringLiteral("3"));
            EXPECT_TRUE(prompt.startsWith(QStringLiteral(" Выберите САМОЕ НЕПРИЯТНОЕ ЛИЦО")));
            // Nine characters belong to each series. The ten earlier picks fill series 1 and 2 and
            // half of series 3 (4 + 4 + 2), so the third group reading 412340000 shows that cards
            // 3 and 4 were added behind the two already there.
            EXPECT_EQ(stored[0].resp.left(27), QByteArray("412340000412340000412340000"));
            EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Результаты будут сохранены в записи от ")));
        }
        if (c.rowsAfter == 2) {
            EXPECT_EQ(stored[1].summ, 24);
        }
        EXPECT_EQ(status(subject), c.saveChoice >= 0 ? QLatin1Char('*') : QLatin1Char('0'));
        // Drops this pass's window before the next start; w must not be used after this.
        window.reset();
    }
}

TEST_F(MarvikWindow, AScreenLeftBeforeTheRealRunAsksNoPasswordAndKeepsTheRow)
{
    const int subject = addSubject(QStringLiteral("Григорьева"));
    const qint64 noT = addRow(subject, 10);
    TFormCz& w = start(QStringLiteral("%1|%2|30|").arg(noT).arg(subject));
    // Copied before the run, so that it can be compared with the window's response once the screen
    // has been left.
    const QByteArray before = w.response.ResponseString;
    w.mnOptnShowBefore->trigger();
    QStringList seen;
    ModalWatcher handler([&](QWidget* dlg) {
        seen << dlg->objectName();
        if (auto* choice = qobject_cast<TFormMsgD*>(dlg)) {
            QTest::mouseClick(choice->btn0, Qt::LeftButton);
        } else if (auto* screen = qobject_cast<TFormExpCz*>(dlg)) {
            // a training run takes picks of its own, which never reach the record
            QTest::mouseClick(screen->pnlTr, Qt::LeftButton);
            keyNextPick(screen);
            keyNextPick(screen);
            // Two training picks raise the counter of series 1 to 2 while PickCount stays 0.
            EXPECT_EQ(screen->run().response().PickCount, 0);
            EXPECT_EQ(screen->run().response().counter(1), 2);
            QTest::keyClick(screen, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(w.pnlStart, Qt::LeftButton);
    // No third name: leaving with Escape goes back to the window without a save dialog.
    EXPECT_EQ(seen, (QStringList{"FormMsgD", "FormExpCz"}));
    EXPECT_EQ(w.response.ResponseString, before);
    EXPECT_EQ(w.response.PickCount, 10);
    ASSERT_EQ(rows(subject).size(), 1);
    EXPECT_EQ(rows(subject)[0].summ, 10);
}

TEST_F(MarvikWindow, NoTestingStartsForASubjectTheCardIndexDoesNotHold)
{
    addSubject(QStringLiteral("Андреева"));
    TFormCz& w = start(QStringLiteral("0|999|30|"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("999")));
    bool modal = false;
    ModalWatcher handler([&](QWidget* dlg) {
        modal = true;
        // Closes an unexpected dialog, so that a failure shows up in the flag instead of leaving
        // the test waiting in a modal loop.
        dlg->close();
    });
    QTest::mouseClick(w.pnlStart, Qt::LeftButton);
    QCoreApplication::processEvents();  // whatever the click left queued has run
    EXPECT_FALSE(modal);
    EXPECT_EQ(messages.size(), 2);
    // The whole result table is checked, not the rows of one subject, so a row stored under any
    // number would be noticed.
    db::Table rslt(inst, QStringLiteral("czRslt"));
    rslt.open();
    EXPECT_TRUE(rslt.isEmpty());
}

TEST_F(MarvikWindow, DeletingTheOnlyCompleteRowTurnsTheStatusBack)
{
    const int subject = addSubject(QStringLiteral("Дмитриев"));
    addRow(subject, 12);
    const qint64 complete = addRow(subject, 24);
    ASSERT_EQ(status(subject), QLatin1Char('*'));
    TFormCz& w = start(QStringLiteral("%1|%2|30|").arg(complete).arg(subject));
    ASSERT_EQ(w.tblRslt->asInt64("NoT"), complete);

    // The single No serves the first deletion; the later ones find no queued answer and go
    // through.
    answers = {QMessageBox::No};
    w.mnRDelRec->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Данная запись удаляется из картатеки. Удалить?")});
    EXPECT_EQ(rows(subject).size(), 2);

    w.mnRDelRec->trigger();
    ASSERT_EQ(rows(subject).size(), 1);
    EXPECT_EQ(rows(subject)[0].summ, 12);
    // The row left has 12 of 24 picks, so no complete testing remains and the mark goes from *
    // back to 0.
    EXPECT_EQ(status(subject), QLatin1Char('0'));
    EXPECT_EQ(w.lblCmpl->text(), QStringLiteral("Тест незавершен.\r\n12 из 24"));

    w.mnRDelRec->trigger();
    ASSERT_TRUE(rows(subject).isEmpty());
    EXPECT_EQ(w.lblCmpl->text(), QStringLiteral("Тестирование\r\nне проводилось"));
    // Cleared so that the comparison below also proves that no deletion question is asked when
    // there is no row.
    messages.clear();
    w.mnRDelRec->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Нет данных")});
}

TEST_F(MarvikWindow, AnEmptyRecordCarriesTheSettingsAndIsFilledWithoutAQuestion)
{
    const int subject = addSubject(QStringLiteral("Егорова"));
    TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));
    {
        // The inner block destroys this watcher before the one for the testing is created. A
        // failed ASSERT in the lambda leaves only the lambda, not the test.
        ModalWatcher settingsHandler([&](QWidget* dlg) {
            auto* optn = qobject_cast<TFormOptnCz*>(dlg);
            ASSERT_NE(optn, nullptr);
            QTest::mouseClick(optn->CBox[2], Qt::LeftButton);
            QTest::mouseClick(optn->CheckBox1, Qt::LeftButton);
            dlg->close();  // the close box keeps what was edited
        });
        w.pupMn0NewRec->trigger();
    }
    ASSERT_EQ(rows(subject).size(), 1);
    // Six series of nine zeros make 54 characters. The two behind them hold the settings: 2 from
    // CBox[2] and 1 from CheckBox1.
    EXPECT_EQ(rows(subject)[0].resp, QByteArray(54, '0') + "21");

    w.mnOptnShowBefore->trigger();
    QStringList seen;
    ModalWatcher handler([&](QWidget* dlg) {
        seen << dlg->objectName();
        if (auto* screen = qobject_cast<TFormExpCz*>(dlg)) {
            QTest::mouseClick(screen->pnlTest, Qt::LeftButton);
            finishRun(screen);
        } else {
            save(dlg, 1);
        }
    });
    QTest::mouseClick(w.pnlStart, Qt::LeftButton);
    // FormMsgD is missing from the list because a row without picks is not treated as an
    // unfinished testing.
    EXPECT_EQ(seen, (QStringList{"FormExpCz", "Formslct"}));
    const QVector<Row> stored = rows(subject);
    ASSERT_EQ(stored.size(), 1);
    // With the background plan each of the six series takes all eight cards, so a complete testing
    // has 48 picks instead of 24.
    EXPECT_EQ(stored[0].summ, 48);
    EXPECT_TRUE(stored[0].cmplt);
    EXPECT_EQ(stored[0].resp.right(1), QByteArray("1"));  // with the background plan
}

TEST_F(MarvikWindow, TheCardIndexFindsByNameAndClosingHandsControlBackToTheShell)
{
    addSubject(QStringLiteral("Андреева"));
    const int second = addSubject(QStringLiteral("Борисов"));
    addSubject(QStringLiteral("Борисова"));
    // Set before the start, so that the cleared flag at the end can only come from the program.
    testsupport::setRunFlag(inst, true);
    TFormCz& w = start(QStringLiteral("0|1|30|"));
    // typed key by key (the test library's key names cover ASCII only)
    for (const QChar ch : QStringLiteral("Бор"))
        QTest::sendKeyEvent(QTest::Click, w.EditFind, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    // Both Борисов and Борисова begin with the typed letters; the first of them becomes current.
    EXPECT_EQ(w.TblSbj->asInt("NoSbj"), second);
    EXPECT_EQ(w.lblFIO->text(), QStringLiteral("Борисов"));
    w.close();
    EXPECT_FALSE(testsupport::runFlag(inst));
}

// A save the database refuses keeps the picks; once the lock is gone "Повторить" stores the
// row whole, the status mark with it.
TEST_F(MarvikWindow, SaveAgainstAHeldLockIsKeptAndTheNextTryLandsWhole)
{
    const int subject = addSubject(QStringLiteral("Борисов"));
    TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));
    // Created after start because it needs the window's open database, and before the click so
    // that the first save already meets the lock.
    testsupport::SaveFault fault(testsupport::SaveFault::Lock, base, inst, QStringLiteral("czRslt"),
                                 w.database);
    // The -1 would remain if no failure were ever answered, which keeps that case apart from a
    // real count of 0 rows.
    int rowsWhileFailing = -1;
    fault.answerFailures([&] { rowsWhileFailing = rows(subject).size(); });
    CzResponse expected;
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* optn = qobject_cast<TFormOptnCz*>(dlg))
            QTest::mouseClick(optn->BitBtn1, Qt::LeftButton);
        else if (auto* screen = qobject_cast<TFormExpCz*>(dlg))
            takeFourCardsPerSeries(screen, expected);
        else
            save(dlg, 0);
    });
    QTest::mouseClick(w.pnlStart, Qt::LeftButton);
    // Has to be an ASSERT, since the next line reads the first element. Two refused saves come
    // before the one that succeeds.
    ASSERT_EQ(fault.failures.size(), 2);
    EXPECT_TRUE(fault.failures[0].contains(QStringLiteral("База данных занята")));
    // Counted while the save was failing: a refused save leaves no partial row behind.
    EXPECT_EQ(rowsWhileFailing, 0);
    const QVector<Row> stored = rows(subject);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].resp, expected.ResponseString + "00");
    EXPECT_TRUE(stored[0].cmplt);
    EXPECT_EQ(status(subject), QLatin1Char('*'));
    EXPECT_EQ(w.lblCmpl->text(), QStringLiteral("Тест завершен.\r\n24 из 24"));
}
