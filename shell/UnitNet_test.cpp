// The network windows driven in-process: the work places window and the assignment table.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <QTest>

#include "ShellFixture.h"
#include "UnitInfo.h"
#include "UnitMon.h"
#include "UnitWP.h"
#include "WpExchange.h"
#include "WpResultForms.h"
#include "WpSession.h"
#include "WpStandIn.h"
#include "db/Table.h"

using namespace shell;

namespace {

// Adds short lookups by subject and work place number to the shared fixture. The tests step the
// windows by calling their tick methods directly, so they need not wait for real timers.
class NetWindowTest : public ShellFixture {
protected:
    // Names count from 1 while the list counts from 0: sbj[0] is "Испытуемый 1". The list holds
    // the numbers returned by addSubject, which the lookups take as keys.
    QVector<int> subjects(int n) {
        QVector<int> list;
        for (int i = 1; i <= n; ++i) list.append(addSubject(QStringLiteral("Испытуемый %1").arg(i)));
        return list;
    }
    // Reads the number of the work place a subject is linked to. toInt() turns an empty field into
    // 0, so 0 stands for "not linked".
    int atrOf(int noSbj) {
        return fieldOf(QStringLiteral("tblSubjects"), QStringLiteral("NoSbj"), noSbj, QStringLiteral("Atr")).toInt();
    }
    QVariant wpRow(int noWp, const QString& field) {
        return fieldOf(QStringLiteral("TblPathWp"), QStringLiteral("NoWP"), noWp, field);
    }
    // Loads one step at a time until the window reports the end, so checks after it see the
    // complete list.
    void load(TFormWP& w) {
        w.show();
        while (!w.loaded()) w.loadStep();
    }
};

// Follows one window through loading, linking, adding and deleting; each part builds on the rows
// left by the one before, so their order matters.
TEST_F(NetWindowTest, WorkPlacesLoadAddDeleteAndLink) {
    const QString wp1 = addWorkPlace(1);
    const QString wp2 = addWorkPlace(2);
    addWorkPlace(3);
    // Work place 3 has become unreachable: it is loaded inactive and stored so.
    QDir(root + QStringLiteral("/wp3")).removeRecursively();
    const QVector<int> sbj = subjects(10);
    TFormWP w(db, sbj, root);
    load(w);
    EXPECT_EQ(w.activeCount(), 2);
    // The flag is read from the database, which shows that the inactive state was stored and not
    // just displayed.
    EXPECT_FALSE(wpRow(3, QStringLiteral("atrWp")).toBool());
    EXPECT_EQ(w.ListBoxWP->item(2)->checkState(), Qt::Unchecked);

    // Block linking of 10 subjects to the 2 active work places.
    w.autoLink(1);
    // Ten subjects over two active places make blocks of 10 / 2 = 5: the first five go to place 1,
    // the next five to place 2, and the inactive place 3 gets none.
    QVector<int> atr;
    for (int no : sbj) atr.append(atrOf(no));
    EXPECT_EQ(atr, (QVector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    // Row 5 is the sixth subject, the first of the second block.
    EXPECT_EQ(w.linkList->item(5, 1)->text(), QStringLiteral("Компьютер 2"));

    // The same folder twice is refused; a new one takes the lowest free row.
    messages.clear();
    // The messages were cleared just before, so the count of one proves that this call alone
    // produced the refusal.
    w.addWorkPlace(wp1 + QStringLiteral("/Velmore"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" уже существует."))) << messages[0].toStdString();
    const QString wp5 = root + QStringLiteral("/wp5");
    CreateWpTables(WpDataPath(wp5));
    // Creates an empty file at the path handed to addWorkPlace below; the stored PathWp is the
    // folder that holds it.
    QFile(wp5 + QStringLiteral("/Velmore")).open(QIODevice::WriteOnly);
    w.addWorkPlace(wp5 + QStringLiteral("/Velmore"));
    // Places 1 to 3 still have their rows, the inactive one included, so the lowest free number is
    // 4. The active count rises from 2 to 3.
    EXPECT_EQ(wpRow(4, QStringLiteral("PathWp")).toString(), wp5);
    EXPECT_EQ(w.activeCount(), 3);

    // Deleting work place 1 unlinks its subjects and frees its row.
    w.ListBoxWP->setCurrentRow(0);
    w.selectSlot(0);
    // The reply to the question that deleteWorkPlace asks.
    answers = {QMessageBox::Yes};
    w.deleteWorkPlace();
    // The first subject was linked to place 1 and loses its link; the last one was linked to place
    // 2 and keeps it.
    EXPECT_EQ(atrOf(sbj[0]), 0);
    EXPECT_EQ(atrOf(sbj[9]), 2);
    EXPECT_TRUE(wpRow(1, QStringLiteral("PathWp")).toString().isEmpty());
    // The list closes up while the numbers stay: slot 0 now holds work place 2. Places 2 and 4
    // remain active.
    EXPECT_EQ(w.slotWp(0), 2);
    EXPECT_EQ(w.activeCount(), 2);
    Q_UNUSED(wp2);
}

// The name the operator types for a work place is its name from then on, however the edit is
// left; the assignment table shows it, never the folder path it was added with.
TEST_F(NetWindowTest, TypedWorkPlaceNameIsKeptHoweverTheEditIsLeft) {
    // Each case is one way of leaving the edit field. The label goes into the trace, so a failure
    // tells which way lost the name.
    const struct {
        const char* how;
        std::function<void(TFormWP&)> leave;
    } cases[] = {
        {"Enter", [](TFormWP& w) { QTest::keyClick(w.EditCompName, Qt::Key_Return); }},
        {"another work place chosen", [](TFormWP& w) { w.ListBoxWP->setCurrentRow(0); }},
        {"window closed", [](TFormWP& w) { w.reject(); }},
    };
    const QString wp1 = addWorkPlace(1);
    const QVector<int> sbj = subjects(1);
    const QString wp5 = root + QStringLiteral("/wp5");
    CreateWpTables(WpDataPath(wp5));
    QFile(wp5 + QStringLiteral("/Velmore")).open(QIODevice::WriteOnly);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each pass types a different name, so the name stored by the pass before cannot satisfy
        // the check.
        const QString name = QStringLiteral("Кабинет %1").arg(++n);
        {
            // The inner block destroys the window before the database is read, so the check sees
            // what was really stored.
            TFormWP w(db, sbj, root);
            load(w);
            // Only the first pass adds the work place; later passes load it from the database with
            // the name given earlier. Right after adding, its name is still the folder path.
            if (n == 1) {
                w.addWorkPlace(wp5 + QStringLiteral("/Velmore"));
                ASSERT_EQ(wpRow(2, QStringLiteral("CompName")).toString(), wp5);
            }
            // Row 1 is the added work place. Row 0 has to stay unselected here, because the second
            // case leaves the edit by moving to it.
            w.ListBoxWP->setCurrentRow(1);
            w.EditCompName->setFocus();
            w.EditCompName->selectAll();
            typeText(w.EditCompName, name);
            c.leave(w);
        }
        EXPECT_EQ(wpRow(2, QStringLiteral("CompName")).toString(), name);

        // Links the subject to work place 2, so that its row in the assignment table shows the
        // name just typed.
        setSubject(sbj[0], {{"Atr", 2}});
        TFormInfo info(db, sbj, {17}, NetOptions{}, root);
        info.show();
        while (!info.filled()) info.timerTick();
        // The cell text begins with a space, which the expected value has to include.
        EXPECT_EQ(info.cell(0, TFormInfo::ColCmptr), QLatin1Char(' ') + name);
    }
    Q_UNUSED(wp1);
}

// Plays a work place that returns a result, first one that contradicts itself and then a complete
// one, and checks after each import both the message and the stored rows.
TEST_F(NetWindowTest, WorkPlaceResultImportedByHand) {
    const QString wp1 = addWorkPlace(1);
    const QVector<int> sbj = subjects(2);
    const int noT = addResult(QStringLiteral("JandorRslt"), sbj[1], 0, false);
    // Ties the subject to the work place and to the empty result row made above; the same row
    // number is written into the work place's table below.
    setSubject(sbj[1], {{"Atr", 1}, {"WPlace", 17}, {"DestTstng", noT}});
    db::Table t(db::Database::openFolder(WpDataPath(wp1)), QStringLiteral("tblRslt"));
    t.open();
    // Edits the row already present in the work place's table instead of appending one.
    t.first();
    t.edit();
    t.setValue(QStringLiteral("Fio"), QStringLiteral("Испытуемый 2"));
    t.setValue(QStringLiteral("WPlace"), 17);
    t.setValue(QStringLiteral("noT"), noT);
    t.setValue(QStringLiteral("DestTstng"), noT);
    t.setValue(QStringLiteral("NoSubject"), sbj[1]);
    // Marked complete with 11 answers given: refused, naming the work place and the subject.
    t.setBytes(QStringLiteral("Resp"), SampleWpResult(17, 11)->resp);
    t.setValue(QStringLiteral("Summ"), 11);
    t.setValue(QStringLiteral("Cmplt"), true);
    t.setValue(QStringLiteral("Date"), QDate(2026, 3, 4));
    t.post();
    TFormWP w(db, sbj, root);
    load(w);
    // The caption is built from the work place's row: name, test with date, and the count of 11.
    EXPECT_EQ(w.lblExp->text(), QStringLiteral("Испытуемый - Испытуемый 2\nТест - Jandor от 04.03.2026.\n"
                                               "Выполненных заданий - 11"));
    ASSERT_TRUE(w.lblImport->isEnabled());
    w.importResult();
    EXPECT_EQ(messages.last(),
              WpResultRefusal(QStringLiteral("Компьютер 1"), QStringLiteral("Испытуемый 2"),
                              QStringLiteral("тест отмечен завершённым, а ответы не все")));
    // The refused import leaves both records alone: the sum stays 0, and so does the subject's
    // mark. Test 17 has its mark at index 16 of the status string, counted from 0.
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", noT, "Summ").toInt(), 0);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", sbj[1], "Test").toString()[16], QLatin1Char('0'));

    // The whole testing: taken and marked.
    t.refresh();
    t.first();
    t.edit();
    // Only the answers and their sum change; the completed flag set earlier now agrees with them,
    // so the same import goes through.
    t.setBytes(QStringLiteral("Resp"), SampleWpResult(17, 480)->resp);
    t.setValue(QStringLiteral("Summ"), 480);
    t.post();
    w.importResult();
    // The expected text contains a Latin "e" among Cyrillic letters; typed wholly in Cyrillic, the
    // comparison would fail.
    EXPECT_EQ(messages.last(), QStringLiteral("Импорт успешно заверш") + QLatin1Char('e') + QStringLiteral("н"));
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", noT, "Summ").toInt(), 480);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", sbj[1], "Test").toString()[16], QLatin1Char('*'));
    // Again: the stored result is recognised and the operator is asked first.
    answers = {QMessageBox::No};
    w.importResult();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Результаты этого теста испытуемого Испытуемый 2")));
    // Not among the subjects of the card index: refused.
    TFormWP other(db, {sbj[0]}, root);
    load(other);
    other.importResult();
    EXPECT_EQ(messages.last(), QStringLiteral("Среди отобранных испытуемых Испытуемый 2 не найден. Импорт не возможен."));
}

// One assignment table is taken from the dealing of computers to a refused start; later parts rely
// on the links and tests set by earlier ones.
TEST_F(NetWindowTest, AssignmentTableDealsComputersMasksPasswordsAndAssignsTests) {
    addWorkPlace(1);
    addWorkPlace(2);
    const QVector<int> sbj = subjects(5);
    setSubject(sbj[0], {{"PssWrd", QStringLiteral("секрет")}});
    NetOptions options;
    options.autoReplace = true;
    TFormInfo info(db, sbj, {17, 10, 8}, options, root);
    info.show();
    while (!info.filled()) info.timerTick();
    EXPECT_EQ(messages.last(), QStringLiteral("Проверка прошла успешно."));
    QVector<int> atr;
    for (int no : sbj) atr.append(atrOf(no));
    // Five subjects without a link are dealt in turn over two places, giving 1, 2, 1, 2, 1.
    // Compare autoLink(1) in the work places window, which hands out blocks.
    EXPECT_EQ(atr, (QVector<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(info.GridSbj->item(1, TFormInfo::ColCmptr)->text(), QStringLiteral(" Компьютер 2 <->"));
    // The password is the row's, never shown.
    EXPECT_EQ(info.cell(0, TFormInfo::ColPw), QStringLiteral("секрет"));
    // cell() gives the value kept for the row, while the table item carries only what is
    // displayed; the password must appear in the first and not in the second.
    EXPECT_FALSE(info.GridSbj->item(0, TFormInfo::ColPw)->text().contains(QStringLiteral("секрет")));

    // A test applied to the selection after the confirmation.
    info.applyPreset(0);
    // Index 0 is the first test passed to the constructor, 17 here, which the loop below finds in
    // each subject's row.
    info.cBoxTest->setCurrentIndex(0);
    answers = {QMessageBox::Yes};
    info.applyColumn(TFormInfo::ColTest, true, true);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Тест \"Jandor\" будет назначен всем")));
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", sbj[r], "WPlace").toInt(), 17);
        EXPECT_TRUE(fieldOf("tblSubjects", "NoSbj", sbj[r], "NetAccept").toBool());
        EXPECT_TRUE(info.cell(r, TFormInfo::ColTesting).endsWith(QStringLiteral(" (*)")));
    }
    // Assigning creates no result row; a password longer than 8 keeps its first 8.
    EXPECT_EQ(countRows("JandorRslt"), 0);
    info.applyPreset(1);
    info.makeCurrent(2);
    // QLineEdit cuts text to its maximum length, so the limit is raised first; otherwise the field
    // itself might shorten the password and applyColumn would never receive ten characters.
    info.EditPW->setMaxLength(32);
    info.EditPW->setText(QStringLiteral("1234567890"));
    info.applyColumn(TFormInfo::ColPw, true, true);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", sbj[2], "PssWrd").toString(), QStringLiteral("12345678"));

    // Two subjects with access on one computer refuse the start and change nothing.
    info.startSession();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("ИСПЫТУЕМЫЕ\n")));
    EXPECT_EQ(countRows("JandorRslt"), 0);
}

// A start with errors asks first; declined, it leaves no result row and no written work place.
TEST_F(NetWindowTest, DeclinedStartCreatesNothing) {
    // The recursive query yields k = 1 to 31, stopping once k < 31 no longer holds, and inserts
    // one row for each.
    db->executeScript(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k+1 FROM n WHERE k<31) "
                                     "INSERT INTO tblInit (NoFnt, BtnSz) SELECT k, 0 FROM n;"));
    const QString wp1 = addWorkPlace(1);
    const QString wp2 = addWorkPlace(2);
    const QVector<int> sbj = subjects(2);
    // Gives each subject a place of their own, so the start is not refused for a shared computer.
    for (int r = 0; r < 2; ++r) setSubject(sbj[r], {{"Atr", r + 1}});
    TFormInfo info(db, sbj, {17}, NetOptions{}, root);
    info.show();
    while (!info.filled()) info.timerTick();
    info.applyPreset(0);
    info.cBoxTest->setCurrentIndex(0);
    answers = {QMessageBox::Yes};
    info.applyColumn(TFormInfo::ColTest, true, true);
    // Work place 2 goes away between the check and the start.
    QDir(wp2).removeRecursively();
    // Declines the question that follows the error counts.
    answers = {QMessageBox::No};
    info.startSession();
    while (info.TimerFnctn.isActive()) info.timerTick();
    EXPECT_EQ(messages.last(), QStringLiteral("Число ошибок сетевого доступа - 1\nЧисло ошибок записи\\чтения - 0\n\n"
                                              "Начать мониторинг экспериментальной сессии?"));
    EXPECT_FALSE(info.sessionStarted());
    EXPECT_EQ(countRows("JandorRslt"), 0);
    // The failed place is marked in the subject's own cell, so the operator can see which computer
    // is missing.
    EXPECT_TRUE(info.cell(1, TFormInfo::ColCmptr).endsWith(QStringLiteral(" [нет связи]")));
    db::Table t(db::Database::openFolder(WpDataPath(wp1)), QStringLiteral("tblRslt"));
    t.open();
    t.first();
    // Even the reachable work place must be untouched after the refusal: its row still has no
    // subject name.
    EXPECT_TRUE(t.asString(QStringLiteral("Fio")).isEmpty());

    // Agreed, the reachable subject's row is made and written.
    answers = {QMessageBox::Yes};
    // The same window is started a second time, which shows that a declined start can be repeated.
    info.startSession();
    while (info.TimerFnctn.isActive()) info.timerTick();
    EXPECT_TRUE(info.sessionStarted());
    EXPECT_EQ(countRows("JandorRslt"), 1);
    // Only place 1 joins the session; the unreachable place 2 is left out, and no result row is
    // made for its subject.
    EXPECT_EQ(info.sessionWpList(), QVector<int>{1});
}

TEST_F(NetWindowTest, PastedConditionsReachTheResultRowWithinOneCoding) {
    // The schema is read from the source folder named by the environment variable; if it cannot be
    // opened, the test stops here.
    QFile f(qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/schema/results_common.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    db->executeScript(QString::fromUtf8(f.readAll()));
    addWorkPlace(1);
    const QVector<int> sbj = subjects(3);
    for (int r = 0; r < 3; ++r) setSubject(sbj[r], {{"Atr", 1}});
    TFormInfo info(db, sbj, {8, 17}, NetOptions{}, root);
    info.show();
    while (!info.filled()) info.timerTick();
    // Subjects 1 and 2 get test 8, subject 3 another test.
    for (int r = 0; r < 3; ++r) {
        info.makeCurrent(r);
        // The tests are given as {8, 17}, so index 0 picks 8 for the first two subjects and index
        // 1 picks 17 for the third.
        info.cBoxTest->setCurrentIndex(r < 2 ? 0 : 1);
        info.applyColumn(TFormInfo::ColTest, false, false);
    }
    // Subject 1's testing has a row with other conditions: copied from there.
    const int row1 = addResult(QStringLiteral("YELBINRslt"), sbj[0], 0, false);
    // 300 is the value to follow: it is copied from this subject and must reach only a subject
    // with the same test.
    setSubject(sbj[0], {{"DestTstng", row1}, {"TmLmtStng", 300}, {"CodeStng", 0}});
    info.makeCurrent(0);
    info.copyConditions();
    info.makeCurrent(2);
    info.pasteConditions();
    // The third subject has another test, so the paste leaves the field null.
    EXPECT_TRUE(fieldOf("tblSubjects", "NoSbj", sbj[2], "TmLmtStng").isNull());
    info.makeCurrent(1);
    info.pasteConditions();
    const int row2 = fieldOf("tblSubjects", "NoSbj", sbj[1], "DestTstng").toInt();
    // Pasting gave the second subject a result row, whose number is now in DestTstng. The checks
    // below expect the conditions in that row as well as in the subject's own record.
    ASSERT_GT(row2, 0);
    EXPECT_EQ(fieldOf("YELBINRslt", "NoT", row2, "TmLmt").toInt(), 300);
    EXPECT_FALSE(fieldOf("YELBINRslt", "NoT", row2, "atrTm").toBool());
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", sbj[1], "TmLmtStng").toInt(), 300);
    // A testing with answers keeps its conditions.
    setSubject(sbj[0], {{"TmLmtStng", 120}});
    // Three completed items turn this into a testing with answers; the same 3 appears in the
    // refusal.
    db->executeScript(QStringLiteral("UPDATE YELBINRslt SET Summ=3 WHERE \"NoT\"=%1;").arg(row2));
    info.makeCurrent(0);
    info.copyConditions();
    info.makeCurrent(1);
    info.pasteConditions();
    EXPECT_EQ(messages.last(), QStringLiteral("Условия этого тестирования не могут быть изменены,\n"
                                              "т.к. оно содержит выполненные задания (3)"));
    EXPECT_EQ(fieldOf("YELBINRslt", "NoT", row2, "TmLmt").toInt(), 300);
}

// Takes a session from its start to the reset of both work places, calling each timer's handler by
// hand.
TEST_F(NetWindowTest, MonitorAsksBeforeEndingAnUnfinishedSessionAndResets) {
    const QString wp1 = addWorkPlace(1);
    const QString wp2 = addWorkPlace(2);
    const QVector<int> sbj = subjects(2);
    for (int r = 0; r < 2; ++r)
        setSubject(sbj[r], {{"Atr", r + 1}, {"WPlace", 17}, {"NetAccept", true}, {"PssWrd", "пароль"}});
    // The display options the work places receive.
    db->executeScript(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k+1 FROM n WHERE k<31) "
                                     "INSERT INTO tblInit (NoFnt, BtnSz) SELECT k, 0 FROM n;"));
    SessionStart start(db, sbj, {1, 2});
    // All rows are checked before the first is written; the monitor is then built from the list,
    // queue and totals that the start has gathered.
    for (int r = 0; r < 2; ++r) start.checkRow(r);
    for (int r = 0; r < 2; ++r) start.writeRow(r);
    ASSERT_EQ(start.total(), 2);
    TFormMon mon(std::make_unique<SessionMonitor>(db, start.sessionWpList(), start.queue(), start.total(),
                                                  QString(), start.sessionSubjects()),
                 NetOptions{}, root);
    mon.show();
    // Showing the window has started the clock; it is stopped so that only the explicit calls
    // below advance the session.
    mon.TimerClock.stop();
    // One tick initialises one work place, so two are needed; the second ends the initialisation
    // and starts TimerMon.
    mon.clockTick();
    mon.clockTick();
    ASSERT_TRUE(mon.TimerMon.isActive());
    mon.TimerMon.stop();
    EXPECT_EQ(mon.sbjList->item(0)->text(), QStringLiteral("Испытуемый 1 [******]"));
    // The first tick after the initialisation is the first to count a second.
    mon.clockTick();
    EXPECT_EQ(mon.lblClock->text(), QStringLiteral("00:00:01"));

    // Acts as the subject starting the test at work place 1; the next monitor tick picks that up
    // and the counter goes to 1.
    wpstandin::Start(WpDataPath(wp1));
    mon.monitorTick();
    EXPECT_EQ(mon.lblSbjNetOn->text(), QStringLiteral("1"));
    // Ending now warns of both: one not started, one started and not finished. No keeps it.
    answers = {QMessageBox::No};
    // One of two has started and none has finished, so both conditions hold. With the answer No,
    // TimerClose must stay idle.
    mon.endSession();
    EXPECT_EQ(messages.last(), QStringLiteral("Не все испытуемые приступили к тестированию.\n"
                                              "Не все испытуемые, приступившие к тестированию, закончили его.\n"
                                              "Вы хотите закончить экспериментальную сессию?"));
    EXPECT_FALSE(mon.TimerClose.isActive());
    answers = {QMessageBox::Yes};
    mon.endSession();
    ASSERT_TRUE(mon.TimerClose.isActive());
    mon.TimerClose.stop();
    // Each call resets one work place; the second finishes the job and closes the window, which
    // the visibility check confirms.
    mon.closeTick();
    mon.closeTick();
    EXPECT_EQ(mon.sbjList->item(1)->text(), QStringLiteral("ИНИ"));
    EXPECT_FALSE(mon.isVisible());
    // Reads the tables at the work places themselves: both must hold the reset code, including the
    // one where nobody started.
    for (const QString& wp : {wp1, wp2}) {
        db::Table t(db::Database::openFolder(WpDataPath(wp)), QStringLiteral("tblRslt"));
        t.open();
        t.first();
        EXPECT_EQ(t.asInt(QStringLiteral("IntComm")), kWpResetCode);
    }
}

}  // namespace
