/*
 * Runs the matrices windows as a user would, with clicks, keys and menu actions on a real
 * database, and checks the shown texts, the stored rows and the subject's status marks. A typical
 * test adds a subject and perhaps a row, starts a TFormR with the shell's parameter string, queues
 * steps in a ModalScript and calls Mm21Click, which comes back after the testing screen and the
 * save dialog have closed. The steps must therefore be queued before that call and in the order
 * the windows appear. Some tests build a TFormExp directly on a Testing, without the main window
 * or any saving. Starting a TFormR changes the current directory, so tests that start several set
 * it back in between.
 */
#include <QApplication>
#include <QDir>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QTableWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "MatricesWindowFixture.h"
#include "RavNorms.h"
#include "RsltRowIo.h"
#include "UnitExp.h"
#include "UnitMain.h"
#include "UnitOpt.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/DatabaseFaults.h"

using namespace matrices;

namespace {

// Waits until the screen has activated (the picture is shown); a demonstration of the first
// items is skipped with its "Тест" button.
void waitForScreen(TFormExp* s) {
    // A failed ASSERT in this helper leaves the helper alone, not the calling test, which carries
    // on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->DBImage1->isVisible(); }));
    if (s->demoRunning()) {
        ASSERT_EQ(s->ButtonExit->text(), "Тест");
        s->ButtonExit->click();
        // The click does not have to end the demonstration at once, so its end is waited for
        // before any answer is given.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s->demoRunning(); }));
    }
}

// Answers every remaining item with the key's piece by digit keys, then leaves by "Выход".
void answerAll(QWidget* w, const QByteArray& key) {
    auto* s = qobject_cast<TFormExp*>(w);
    ASSERT_NE(s, nullptr);
    waitForScreen(s);
    // The guard of 100 rounds is above the 60 items of the longest form used here; it stops a
    // screen that never advances from hanging the test inside a modal window.
    for (int guard = 0; !s->session().allAnswered() && guard < 100; ++guard) {
        // curItem counts through the whole form, not within a set, so one key serves both sets:
        // item 13, the first of set II, takes key index 12.
        QTest::keyClick(s, key.at(s->session().curItem() - 1));
        QTest::keyClick(s, Qt::Key_Right);  // on the last item this records without moving
    }
    EXPECT_TRUE(s->ButtonExit->isVisible());
    s->ButtonExit->click();
}

// Unlike rightRow, this sets no answer key and gives '1' to each item, so the row stands for
// answers given, not for right ones. The limit is in minutes, the item time in seconds.
RowImage partialRow(const Variant& v, int answered, int seconds, int tmLmt) {
    Testing t(v);
    t.cond.tmLmt[0] = tmLmt;
    // Packed after the limit is set and before newRow builds the row from the testing.
    t.packOptns();
    for (int k = 1; k <= answered; ++k) {
        t.itemAnswers[k - 1] = '1';
        t.itemSeconds[k] = qint16(seconds);
    }
    RowImage row = t.newRow(false);
    t.complete(row);
    return row;
}

}  // namespace

TEST_F(MatricesWindowTest, IntelligenceLineShowsThePercentileOfTheNearestNormSet) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();  // born in 2000: an adult on any testing date of the row
    addRow(v, n, rightRow(v, keyOf(v), 30));
    {
        TFormR w(Program::Quilmar);
        ASSERT_TRUE(w.start(param(0, n, 12)));
        EXPECT_EQ(w.Intell1->text(), "Интеллект: \r\nНормы отсутствуют");
        w.close();
    }
    NormRecord adults = NormRecord::cleared();
    // Two age groups in months: 96-143 is 8 to 11 years, 216+ is 18 and over. The subject was born
    // in 2000 and tested in 2024, so the second column applies.
    adults.NPoint = 2;
    adults.GrName[1] = QStringLiteral("96-143");
    adults.GrName[2] = QStringLiteral("216+");
    // Index 0 is a filler because rows count from 1. The row has 30 right answers: that misses the
    // 38 of row 4 and meets the 30 of row 5, which is expected to read as percentile 25.
    const int thresholds[] = {0, 55, 50, 44, 38, 30, 24, 20};
    for (int row = 1; row <= 7; ++row) adults.Pct[row][1] = adults.Pct[row][2] = thresholds[row];
    adults.Pct[5][1] = 29;  // the children's column would give another percentile
    db::Table norms(database, v.normTable);
    norms.open();
    norms.append();
    norms.setBytes(QStringLiteral("fld"), adults.encode());
    norms.post();

    QDir::setCurrent(base);  // the first program changed into its own folder
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    EXPECT_EQ(w.Intell1->text(), "Интеллект: 25\r\nЧуть ниже среднего ");
    w.close();

    // The advanced form evaluates each set apart, with its limit and progress.
    QDir::setCurrent(base);
    TFormR a(Program::Quilden);
    ASSERT_TRUE(a.start(param(0, n, 10)));
    // The subject has no row in this form's table, so set II reports no data and 0 of its 36
    // items.
    EXPECT_EQ(a.intell2->text(), "Интеллект: \r\nДанные отсутствуют\r\n\r\nОграничение - 0"
                                 "\r\nВып. заданий - 0 из 36");
    a.close();
}

// Starts with an unfinished row and a complete one, then deletes down to an empty table. The
// status mark must follow the complete row, not the mere presence of rows.
TEST_F(MatricesWindowTest, DeletingARowAsksAndKeepsTheStatusInStep) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    RowImage complete = rightRow(v, keyOf(v), v.itemCount);
    addRow(v, n, partialRow(v, 20, 3, 0));
    addRow(v, n, complete);
    {
        db::Table s(database, QStringLiteral("tblSubjects"));
        s.open();
        ASSERT_TRUE(s.locate("NoSbj", n));
        s.edit();
        // 11 + 1 + 52 characters keep the field at 64, with the mark at index 11 for test number
        // 12.
        s.setValue("Test", QString(11, '0') + '*' + QString(52, '0'));
        s.post();
    }
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    // The complete row was added second, so the last record is the one whose deletion must clear
    // the mark.
    w.TblScore->last();
    ASSERT_TRUE(w.TblScore->asBool("Cmplt"));

    // Just this one No is queued; the later deletions fall back to the handler's Yes.
    answers = {QMessageBox::No};
    w.mnDelRslt->trigger();
    EXPECT_EQ(rowCount(v), 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Запись от " + w.DBEditDate->text() +
                               " удаляется из картатеки. Удалить?");

    w.mnDelRslt->trigger();  // yes: the only complete row goes, the mark with it
    EXPECT_EQ(rowCount(v), 1);
    EXPECT_EQ(status(n).at(11), QLatin1Char('0'));
    // The window has moved to the remaining row, the one with 20 answers.
    EXPECT_EQ(w.lblNoAnsw->text(), "Ограничение - 0\r\nВып. заданий - 20 из 60 ");

    w.mnDelRslt->trigger();
    EXPECT_EQ(rowCount(v), 0);
    // The deletion questions were recorded as well, so the list is emptied before the message for
    // an empty table is compared.
    messages.clear();
    w.mnDelRslt->trigger();
    EXPECT_EQ(messages, QStringList{"Пустое множество тестирований."});

    // The card index sorts from its menu and its pop-up menu alike.
    EXPECT_EQ(w.DBGridSbj->actions().size(), 4);
    EXPECT_EQ(w.DBGridSbj->actions().at(0)->text(), "Регистрационный номер");
    w.DBGridSbj->actions().at(1)->trigger();
    EXPECT_EQ(w.TblSbj->indexName(), "IndxFIO");
    w.close();
}

// Covers numbers that belong to the other program as well as ones neither accepts: 10 works with
// Quilden and 12 with Quilmar in the tests around this one, and here they are swapped.
TEST_F(MatricesWindowTest, TestNumberOfNoFormIsRefusedAndRunCleared) {
    const int n = addSubject();
    struct Case {
        Program program;
        int noTest;
    };
    for (const Case c : {Case{Program::Quilmar, 27}, {Program::Quilmar, 10}, {Program::Quilden, 12},
                         {Program::Quilmar, 1}}) {
        db::Table run(database, QStringLiteral("tblRun"));
        run.open();
        run.edit();
        // A refused start clears the flag, so it is raised again for each case; otherwise later
        // cases would pass without testing anything.
        run.setValue(QStringLiteral("Run"), true);
        run.post();
        messages.clear();
        TFormR w(c.program);
        EXPECT_FALSE(w.start(param(0, n, c.noTest))) << c.noTest;
        EXPECT_FALSE(runFlag()) << c.noTest;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::number(c.noTest)));
        // Each window may have changed the current directory, and the next case starts from the
        // base folder.
        QDir::setCurrent(base);
    }
}

TEST_F(MatricesWindowTest, StartsOnTheFormOfItsTestNumber) {
    const int n = addSubject();
    addRow(quilmarVariant(4), n, partialRow(quilmarVariant(4), 20, 3, 0));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(1, n, 23)));
    EXPECT_EQ(w.windowTitle(),
              "Тест Равена: Цветные Прогрессивные Матрицы (Параллельная Форма)");
    EXPECT_EQ(w.TblScore->tableName(), "RavColPRslt.db");
    EXPECT_EQ(w.testing().variant().seriesCount(), 3);
    EXPECT_EQ(UnitC0mm0n::ParamNoTest, 23);
    EXPECT_EQ(w.lblNoAnsw->text(), "Ограничение - 0\r\nВып. заданий - 20 из 36 ");
    // One grid line for each of the 20 answered items, not for all 36 of the form.
    EXPECT_EQ(w.StrGrid->rowCount(), 20);
    // This caption comes from the DPSName row that SetUp stored.
    EXPECT_EQ(w.lblPro[0]->text(), "Образование");
    w.close();
    // An accepted start has to leave the flag cleared too, once the window is closed.
    EXPECT_FALSE(runFlag());
}

TEST_F(MatricesWindowTest, WholeTestingIsScoredSavedAndMarked) {
    const int n = addSubject();
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 11)));
    ModalScript script;
    const QByteArray key = keyOf(quilmarVariant(2));
    // The testing screen comes first, the save dialog after it. The lambda borrows key, which
    // outlives the Mm21Click call that runs it.
    script.then([&](QWidget* s) { answerAll(s, key); });
    script.then([](QWidget* d) { answerSaveDialog(d, 0); });
    w.Mm21Click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.instructions(), 1);  // shown before the first item by default
    ASSERT_EQ(rowCount(quilmarVariant(2)), 1);
    EXPECT_TRUE(w.TblScore->asBool("Cmplt"));
    // Rslt holds the right answers and Summ the answers given; they agree here because all 36
    // answers follow the key.
    EXPECT_EQ(w.TblScore->asInt("Rslt"), 36);
    EXPECT_EQ(w.TblScore->asInt("Summ"), 36);
    EXPECT_EQ(w.TblScore->asDate("Date"), QDate::currentDate());
    // Test number 11 has its mark at index 10.
    EXPECT_EQ(status(n).at(10), QLatin1Char('*'));
    EXPECT_EQ(w.lblNoAnsw->text(), "Ограничение - 0\r\nТест завершен");

    // All items answered: nothing more starts.
    messages.clear();
    w.Mm21Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "Все задания выполнены. \r\nДля повторного исследования создайте сначала новую "
              "запись, щелкнув по кнопке [+]Тестирование завершено.");
    w.close();
}

// A spent limit must close the row for good although 59 items are unanswered, and a later attempt
// must not be granted new time.
TEST_F(MatricesWindowTest, LimitThatRunsOutEndsTheTestingForGood) {
    const int n = addSubject();
    const Variant& v = quilmarVariant(1);
    // One minute allowed, 58 s used on the one answered item.
    addRow(v, n, partialRow(v, 1, 58, 1));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(1, n, 12)));
    EXPECT_FALSE(w.TblScore->asBool("Cmplt"));
    ModalScript script;
    script.then([&](QWidget* s) {
        auto* screen = qobject_cast<TFormExp*>(s);
        waitForScreen(screen);
        EXPECT_EQ(screen->session().curItem(), 2);
        // Lingering on an item records no answer: the clock ends the testing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isVisible(); }, 10000));
    });
    // Choice 1 replaces the row that was continued, which is why the count stays at 1.
    script.then([](QWidget* d) { answerSaveDialog(d, 1); });
    w.Mm21Click();
    EXPECT_TRUE(script.done());
    // The question to continue was answered by the handler's default Yes.
    EXPECT_TRUE(messages.contains("Тестирование незавершено. Подолжить ?"));
    EXPECT_TRUE(messages.contains("Ваше время истекло. Спасибо"));
    EXPECT_EQ(rowCount(v), 1);
    EXPECT_TRUE(w.TblScore->asBool("Cmplt"));
    // The 58 stored seconds plus the 2 that were left; the lingering counts as time even though it
    // gave no answer.
    EXPECT_EQ(w.TblScore->asInt("Time"), 60);
    EXPECT_EQ(w.TblScore->asInt("Summ"), 1);
    EXPECT_EQ(status(n).at(11), QLatin1Char('*'));

    messages.clear();
    ModalScript again;  // should a screen open with fresh time, leave it and discard
    again.then([](QWidget* s) { QTest::keyClick(s, Qt::Key_Escape); });
    again.then([](QWidget* d) { answerSaveDialog(d, 2); });
    w.Mm21Click();
    // The queued steps are a safety net, and neither may have been used.
    EXPECT_EQ(again.handled(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Лимит времени исчерпан. Тестирование завершено.");
    w.close();
}

TEST_F(MatricesWindowTest, UnfinishedTestingContinuesOnlyOnYes) {
    const int n = addSubject();
    const Variant& v = quilmarVariant(2);
    addRow(v, n, partialRow(v, 20, 2, 0));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(1, n, 11)));
    for (ui::Button b : {QMessageBox::No, QMessageBox::Cancel}) {
        // Queued anew in each round, since the handler takes the answer out when it uses it.
        answers = {b};
        ModalScript script;
        w.Mm21Click();
        EXPECT_EQ(script.handled(), 0);  // no screen, no saving
    }
    // Yes: the screen opens on the same answers; leaving at once and discarding keeps the row.
    answers = {QMessageBox::Yes};
    ModalScript script;
    script.then([](QWidget* s) {
        auto* screen = qobject_cast<TFormExp*>(s);
        waitForScreen(screen);
        // Items 1 to 20 are answered, so the screen opens on the first one that is not.
        EXPECT_EQ(screen->session().curItem(), 21);
        EXPECT_EQ(screen->session().screenAnswered(), 20);
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    script.then([](QWidget* d) { answerSaveDialog(d, 2); });
    w.Mm21Click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(rowCount(v), 1);
    // Summ counts answers whether right or wrong: the 20 answers are all '1', which the key mostly
    // does not have.
    EXPECT_EQ(w.TblScore->asInt("Summ"), 20);
    // Discarding must also bring the testing in memory back to the stored row, not just leave the
    // table alone.
    EXPECT_EQ(w.testing().answeredCount, 20);
    w.close();
}

TEST_F(MatricesWindowTest, ScreenChoosesByClickAndIgnoresGaps) {
    Testing t(quilmarVariant(1));
    // No ModalScript runs here to close an instruction window, so it is switched off.
    t.cond.showInstr = false;
    db::Table figs(database, quilmarVariant(1).figTable());
    figs.open();
    // Declared before the screen so that it is destroyed after it; the screen is a local object
    // and must not be left for its owner to delete.
    QWidget owner;
    TFormExp screen(&owner, t, figs, 0);
    screen.show();
    waitForScreen(&screen);
    const PieceLayout l = pieceLayout(quilmarVariant(1), 1);
    QTest::mouseClick(screen.DBImage1, Qt::LeftButton, {}, l.origin + QPoint(120, 10));  // gap
    // '0' stands for no choice: a click between pieces must not pick the nearest one.
    EXPECT_EQ(screen.session().selection(), '0');
    QTest::mouseClick(screen.DBImage1, Qt::LeftButton, {}, l.origin + QPoint(150, 110));
    EXPECT_EQ(screen.session().selection(), '5');
    // This pixel, 12 to the right of the mark's top left corner, lies on the circle itself, so its
    // colour tells whether the mark is drawn.
    EXPECT_EQ(screen.DBImage1->canvas().pixelColor(l.markTopLeft(5) + QPoint(12, 0)),
              QColor(Qt::blue));
    QTest::keyClick(&screen, '3');
    // The earlier circle is drawn over in white.
    EXPECT_EQ(screen.DBImage1->canvas().pixelColor(l.markTopLeft(5) + QPoint(12, 0)),
              QColor(Qt::white));
    screen.btnNext->click();
    // Moving on puts the selection among the answers; item 1 is at index 0.
    EXPECT_EQ(t.itemAnswers.at(0), '3');
    EXPECT_EQ(screen.SText1->text().trimmed(), "A2");
    // With items still unanswered the exit button stays hidden, and Escape below is the way out.
    EXPECT_FALSE(screen.ButtonExit->isVisible());
    screen.btnPrior->click();
    EXPECT_EQ(screen.session().selection(), '3');  // the navigator presets the recorded answer
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(MatricesWindowTest, TimerShowsTimeLeftOnlyWhenVisible) {
    Testing t(quilmarVariant(1));
    t.cond.showInstr = false;
    t.cond.tmLmt[0] = 30;
    t.cond.timerVisible[0] = true;
    db::Table figs(database, quilmarVariant(1).figTable());
    figs.open();
    QWidget owner;
    // The last argument is the time already used: 30 minutes are 1800 seconds, less 100 leaves
    // 1700, shown as 28:20.
    TFormExp screen(&owner, t, figs, 100);
    screen.show();
    waitForScreen(&screen);
    EXPECT_TRUE(screen.SText0->isVisible());
    EXPECT_EQ(screen.SText0->text(), " 00:28:20 ");
    screen.endByExit();
}

// Goes through the conditions dialog three ways: refused without a row, free on an empty row, and
// with limit and timer locked once answers exist.
TEST_F(MatricesWindowTest, ConditionsNeedARowAndKeepTheLimitOfABegunTesting) {
    const int n = addSubject();
    const Variant& v = quilmarVariant(1);
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    w.mnSetUpClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "Невозможно устанавить новые условия тестирования.\r\nДобавьте сначала новую "
              "запись, щелкнув по кнопке [+].");
    EXPECT_EQ(rowCount(v), 0);

    w.mnNewTestClick();
    ASSERT_EQ(rowCount(v), 1);
    {
        ModalScript script;
        script.then([](QWidget* d) {
            auto* o = qobject_cast<TformOptn*>(d);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->LblCode->text(), "Code 5831F4");
            EXPECT_TRUE(o->RgTime[0]->isEnabled());
            EXPECT_FALSE(o->BtnApply->isEnabled());
            // Button 3 stands for the typed limit, so the text in the field is what apply() has to
            // check; a text that is no number must be refused and reported.
            o->EditMin[0]->setText(QStringLiteral("x"));
            o->RgTimeGroup[0]->button(3)->setChecked(true);
            EXPECT_FALSE(o->apply());
            o->EditMin[0]->setText(QStringLiteral("25"));
            o->CbTimer[0]->setChecked(true);
            EXPECT_TRUE(o->apply());
            o->BtnOk->click();
        });
        w.mnSetUpClick();
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(messages.contains("Ошибка ввода.\n\rЗначение должно быть целое >= 0"));
    EXPECT_EQ(w.TblScore->asInt("TmLmt"), 25);
    // The timer box sets the lowest bit and the other options keep their defaults; the limit
    // itself goes to TmLmt.
    EXPECT_EQ(quint32(w.TblScore->asInt64("Optns")), kDefaultOptns | 1u);
    // The main window is never shown in this test, so isVisible() would be false; isVisibleTo asks
    // whether the icon would appear with it.
    EXPECT_TRUE(w.ImgTmr->isVisibleTo(&w));

    // With answers the limit can no longer change.
    w.testing().answeredCount = 3;
    {
        ModalScript script;
        script.then([](QWidget* d) {
            auto* o = qobject_cast<TformOptn*>(d);
            EXPECT_FALSE(o->RgTime[0]->isEnabled());
            EXPECT_FALSE(o->CbTimer[0]->isEnabled());
            EXPECT_TRUE(o->CbSound->isEnabled());
            EXPECT_EQ(o->EditMin[0]->text(), "25");
            o->BtnOk->click();
        });
        w.mnSetUpClick();
        EXPECT_TRUE(script.done());
    }
    w.close();
}

// A time limit put in by an on-screen keyboard (through the accessibility interface, without key
// presses) chooses the typed limit and is stored, as typing it does.
TEST_F(MatricesWindowTest, TimeLimitPutInThroughAccessibilityIsStored) {
    const int n = addSubject();
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    w.mnNewTestClick();
    {
        // The block ends the script, and its timer with it, once the dialog is closed.
        ModalScript script;
        script.then([](QWidget* d) {
            auto* o = qobject_cast<TformOptn*>(d);
            ASSERT_NE(o, nullptr);
            // Makes sure the typed limit is not the choice beforehand, so finding it chosen below
            // is the work of the text put in.
            ASSERT_NE(o->RgTimeGroup[0]->checkedId(), 3);
            ASSERT_TRUE(testsupport::putTextAccessibly(o->EditMin[0], QStringLiteral("25")));
            EXPECT_EQ(o->RgTimeGroup[0]->checkedId(), 3);
            EXPECT_TRUE(o->BtnApply->isEnabled());
            o->BtnApply->click();
            o->BtnOk->click();
        });
        w.mnSetUpClick();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(w.TblScore->asInt("TmLmt"), 25);
    w.close();
}

TEST_F(MatricesWindowTest, SetButtonsLeaveNoRowBehindAndStoreTheSetInARow) {
    const int n = addSubject();
    const Variant& v = quildenVariant();
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, n, 10)));
    w.Exper2->click();
    // Choosing a set without a row changes the testing in memory and must not create a row as a
    // side effect.
    EXPECT_EQ(rowCount(v), 0);
    EXPECT_EQ(w.testing().curSet, 2);

    w.mnNewTestClick();
    ASSERT_EQ(rowCount(v), 1);
    EXPECT_TRUE(w.Exper1->isChecked());
    w.Exper2->click();
    // The top byte of Optns holds the current set counted from 0, so set II is stored as 1.
    EXPECT_EQ(quint32(w.TblScore->asInt64("Optns")) >> 24, 1u);
    w.close();
}

// A left click on either set's result panel, on its ground or on a score in it, adds a new
// empty row and goes back to set I.
TEST_F(MatricesWindowTest, ClickOnASetPanelStartsANewTesting) {
    const int n = addSubject();
    const Variant& v = quildenVariant();
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, n, 10)));
    w.show();
    int rows = 0;
    for (QWidget* target : {static_cast<QWidget*>(w.PanelSet1), static_cast<QWidget*>(w.SCR2),
                            static_cast<QWidget*>(w.PanelSet2)}) {
        w.Exper2->click();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
        // The macro evaluates its arguments once, so the expected count runs 1, 2, 3 with the
        // three targets.
        EXPECT_EQ(rowCount(v), ++rows) << target->objectName().toStdString();
        EXPECT_TRUE(w.Exper1->isChecked());
    }
    w.close();
}

// Takes both sets in two runs that share one row, and follows the packed scores and the completion
// mark from the first to the second.
TEST_F(MatricesWindowTest, SecondSetStartsWithoutAQuestionWhenTheFirstIsDone) {
    const int n = addSubject();
    const Variant& v = quildenVariant();
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, n, 10)));
    const QByteArray key = keyOf(v);
    {
        ModalScript script;
        script.then([&](QWidget* s) { answerAll(s, key); });
        script.then([](QWidget* d) { answerSaveDialog(d, 0); });
        w.Mm21Click();
        EXPECT_TRUE(script.done());
    }
    ASSERT_EQ(rowCount(v), 1);
    EXPECT_EQ(w.TblScore->asInt("Summ"), 12 * 256);
    // One finished set does not complete the testing, so the status mark has to wait as well.
    EXPECT_FALSE(w.TblScore->asBool("Cmplt"));
    EXPECT_EQ(status(n).at(9), QLatin1Char('0'));

    messages.clear();
    w.Exper2->click();
    {
        ModalScript script;
        script.then([&](QWidget* s) {
            auto* screen = qobject_cast<TFormExp*>(s);
            waitForScreen(screen);
            // Items are numbered through the form, but the label starts again with each set: item
            // 13 is shown as 1.
            EXPECT_EQ(screen->session().curItem(), 13);
            EXPECT_EQ(screen->SText1->text().trimmed(), "1");
            answerAll(s, key);
        });
        script.then([](QWidget* d) { answerSaveDialog(d, 1); });
            w.Mm21Click();
        EXPECT_TRUE(script.done());
    }
    // Twelve answers exist, yet the chosen set has none, so the question about continuing must not
    // appear.
    EXPECT_TRUE(messages.filter("незавершено").isEmpty());
    EXPECT_EQ(rowCount(v), 1);
    // 3072 + 36 = 3108: the second save adds its own byte and keeps the score of set I.
    EXPECT_EQ(w.TblScore->asInt("Summ"), 12 * 256 + 36);
    EXPECT_EQ(w.TblScore->asInt("Rslt"), 12 * 256 + 36);
    EXPECT_TRUE(w.TblScore->asBool("Cmplt"));
    EXPECT_EQ(status(n).at(9), QLatin1Char('*'));
    w.close();
}

// A save the database refuses keeps the testing in memory; once the fault is gone "Повторить"
// stores the row whole, the status mark with it.
TEST_F(MatricesWindowTest, FailedSaveKeepsTheTestingAndTheNextTryLandsWhole) {
    const Variant& v = quilmarVariant(2);
    // Counts one subject's rows, because the row saved in the first round stays in the table
    // during the second.
    auto rowsOf = [&](int noSbj) {
        db::Table t(database, v.resultTable());
        t.open();
        t.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
        t.setFiltered(true);
        return t.recordCount();
    };
    struct Case {
        testsupport::SaveFault::Kind fault;
        const char* says;
    };
    for (const Case c : {Case{testsupport::SaveFault::DiskFull,
                              "На диске с базой данных не осталось места."},
                         Case{testsupport::SaveFault::Lock, "База данных занята другой программой"}}) {
        SCOPED_TRACE(c.says);
        const int n = addSubject();
        QDir::setCurrent(base);
        TFormR w(Program::Quilmar);
        ASSERT_TRUE(w.start(param(0, n, 11)));
        // Created after the window whose database it is given, and so destroyed before it.
        testsupport::SaveFault fault(c.fault, base, database, v.resultTable(), w.database);
        // Starts at -1 so that the 0 expected later proves the count was really taken during a
        // failure.
        int rowsWhileFailing = -1;
        fault.answerFailures([&] { rowsWhileFailing = rowsOf(n); });
        const QStringList& failures = fault.failures;
        ModalScript script;
        const QByteArray key = keyOf(v);
        script.then([&](QWidget* s) { answerAll(s, key); });
        script.then([](QWidget* d) { answerSaveDialog(d, 0); });
        w.Mm21Click();
        // Two refusals are expected before the try that succeeds, so a repeated attempt against a
        // lasting fault is covered too.
        ASSERT_EQ(failures.size(), 2);
        EXPECT_TRUE(failures[0].contains(QString::fromUtf8(c.says))) << failures[0].toStdString();
        EXPECT_EQ(rowsWhileFailing, 0);
        EXPECT_EQ(rowsOf(n), 1);
        EXPECT_TRUE(w.TblScore->asBool("Cmplt"));
        EXPECT_EQ(w.TblScore->asInt("Summ"), 36);
        EXPECT_EQ(w.TblScore->asInt("Rslt"), 36);
        EXPECT_EQ(status(n).at(10), QLatin1Char('*'));
        EXPECT_EQ(w.lblNoAnsw->text(), "Ограничение - 0\r\nТест завершен");
        w.close();
    }
}

// A double click on a result row marks it as the subject's row, a second one takes the mark
// away; a bar of a series chart shows the series' description, the same bar again hides it.
TEST_F(MatricesWindowTest, MarkingARowAndSeriesDescriptions) {
    const Variant& v = quilmarVariant(2);
    const int n = addSubject();
    // 14 right answers at 5 seconds each reach into the second series, which begins at item 13: it
    // gets items 13 and 14, hence the 2 points and 10 seconds expected below.
    addRow(v, n, rightRow(v, keyOf(v), 14));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 11)));
    w.show();
    // Reopens the table at each call, so it reads the stored mark and not a copy held by the
    // window.
    auto intComm = [&] {
        db::Table s(database, QStringLiteral("tblSubjects"));
        s.open();
        s.locate(QStringLiteral("NoSbj"), n);
        return s.asInt(QStringLiteral("IntComm"));
    };
    const int noT = w.TblScore->asInt(QStringLiteral("NoT"));
    const QPoint cell = w.DBGridDate->visualRect(w.DBGridDate->model()->index(0, 0)).center();
    // Mouse events of an item view go to its viewport, and visualRect gives the cell in viewport
    // coordinates.
    QTest::mouseDClick(w.DBGridDate->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(intComm(), noT);
    QTest::mouseDClick(w.DBGridDate->viewport(), Qt::LeftButton, {}, cell);
    // 0 means that no row is marked.
    EXPECT_EQ(intComm(), 0);

    w.Chart1ClickSeries(2);
    EXPECT_TRUE(w.pnlDescr->isVisible());
    EXPECT_EQ(w.lblDescr->text(), "     Серия Ab");
    EXPECT_TRUE(w.MemoDescr->toPlainText().startsWith("Серия АВ."));
    EXPECT_TRUE(w.MemoDescr->toPlainText().endsWith("Балл: 2,   Время: 0мин 10сек"))
        << w.MemoDescr->toPlainText().toStdString();
    w.Chart1ClickSeries(2);
    EXPECT_FALSE(w.pnlDescr->isVisible());
    w.close();
}

// A fresh testing under the default conditions demonstrates the first item with the form's
// own reward picture beside the matrix; answers wait until "Тест" ends the demonstration, and
// the testing then begins at item 1. A chosen picture that cannot be read is reported and the
// demonstration runs without a puzzle.
TEST_F(MatricesWindowTest, DemonstrationBeforeAFreshTesting) {
    // The unusual size of 40 by 30 and the plain colour let the checks below recognise this very
    // picture.
    QImage own(40, 30, QImage::Format_RGB32);
    own.fill(QColor(10, 20, 200));
    ASSERT_TRUE(own.save(QDir(base).filePath(QStringLiteral("Ulbrek/duck.bmp"))));
    UnitC0mm0n::ProgramDir = QDir(base).filePath(QStringLiteral("Ulbrek"));
    Testing t(quilmarVariant(2));
    t.setAnswerKey(keyOf(quilmarVariant(2)));
    t.cond.showInstr = false;
    // The checks below rely on the default of one demonstrated item.
    ASSERT_EQ(t.cond.animItems, 1);
    db::Table figs(database, quilmarVariant(2).figTable());
    figs.open();
    {
        QWidget owner;
        TFormExp screen(&owner, t, figs, 0);
        screen.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.demoRunning(); }));
        EXPECT_EQ(screen.ButtonExit->text(), "Тест");
        EXPECT_TRUE(screen.ButtonExit->isVisible());
        EXPECT_FALSE(screen.DBNvgtr->isEnabled());
        EXPECT_EQ(screen.puzzle().size(), QSize(40, 30));
        // The puzzle stands beside the hole, its gap (quadrant 3 for item 1) white.
        const QPoint at = screen.puzzlePosition();
        EXPECT_EQ(screen.DBImage1->canvas().pixelColor(at + QPoint(2, 2)), QColor(10, 20, 200));
        EXPECT_EQ(screen.DBImage1->canvas().pixelColor(at + QPoint(30, 25)), QColor(Qt::white));
        QTest::keyClick(&screen, Qt::Key_2);
        // The key is ignored, not kept for later: the selection is still empty while the
        // demonstration runs.
        EXPECT_EQ(screen.session().selection(), '0');
        screen.ButtonExit->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.demoRunning(); }));
        EXPECT_FALSE(screen.ButtonExit->isVisible());
        EXPECT_EQ(screen.session().curItem(), 1);
        QTest::keyClick(&screen, Qt::Key_2);
        // The same key now counts, which shows that the end of the demonstration released the
        // input.
        EXPECT_EQ(screen.session().selection(), '2');
        QTest::keyClick(&screen, Qt::Key_Escape);
    }
    // The demonstration belongs to a fresh testing, so whatever the first screen left is cleared.
    t.clearAnswers();
    t.cond.puzzleFile = QDir(base).filePath(QStringLiteral("none.jpg"));
    {
        QWidget owner;
        TFormExp screen(&owner, t, figs, 0);
        screen.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.demoRunning(); }));
        // A picture that fails to load leaves the puzzle null, and the demonstration is already
        // running without it.
        EXPECT_TRUE(screen.puzzle().isNull());
        EXPECT_TRUE(messages.contains("Не может загрузить \"Puzzle\""));
        QTest::keyClick(&screen, Qt::Key_Escape);
    }
}

// The age is shown from the dates and never written by showing; a testing dated before the
// birth shows the date message instead of a made-up age.
TEST_F(MatricesWindowTest, ShowingARowWritesNoAgeAndATestingBeforeTheBirthHasNone) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();  // born 15.03.2000; the row is dated 20.05.2024
    addRow(v, n, rightRow(v, keyOf(v), 30));
    {
        db::Table t(database, v.resultTable());
        t.open();
        t.first();
        t.edit();
        // addRow stored a real age; overwriting it with 0 makes any write by the window show up in
        // storedAge().
        t.setValue(QStringLiteral("Age"), 0);  // stale: a read leaves it
        t.post();
    }
    const auto storedAge = [&] {
        db::Table t(database, v.resultTable());
        t.open();
        t.first();
        return t.asInt(QStringLiteral("Age"));
    };
    {
        TFormR w(Program::Quilmar);
        ASSERT_TRUE(w.start(param(0, n, 12)));
        // The label shows the age worked out from the two dates, although the stored field says 0.
        EXPECT_EQ(w.lblAge->text(), AgeText(UnitC0mm0n::CalcAgeMonths(QDate(2000, 3, 15), QDate(2024, 5, 20))));
        w.close();
    }
    EXPECT_EQ(storedAge(), 0);

    db::Table s(database, QStringLiteral("tblSubjects"));
    s.open();
    ASSERT_TRUE(s.locate(QStringLiteral("NoSbj"), n));
    s.edit();
    // One month after the testing date, so no valid age exists.
    s.setValue(QStringLiteral("BDay"), QDate(2024, 6, 20));
    s.post();
    messages.clear();
    QDir::setCurrent(base);
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    EXPECT_TRUE(w.lblAge->text().isEmpty()) << w.lblAge->text().toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Дата теста либо дня рождения некорректны")));
    w.close();
    // The failed calculation must not reach the row either.
    EXPECT_EQ(storedAge(), 0);
}
