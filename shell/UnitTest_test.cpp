// The shell's main window in-process: card index, test tree and battery, results panel,
// status check, starting a program and taking it back.

#include "UnitTest.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "ShellFixture.h"
#include "TestLauncher.h"
#include "UnitAbout.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/AccessibleInput.h"

using namespace shell;

namespace {

// Result tables of the two instruments most used below. The first holds rows of one test (number
// 17); the second is shared by several tests, so its rows carry an extra instrument number, which
// addResult takes as its last argument.
const QString kJandor = QStringLiteral("JandorRslt");
const QString kPtsd = QStringLiteral("ptsdRslt");

}  // namespace

// The helpers look widgets up by object name, so renaming one in the window breaks the tests at
// run time, not at compile time. Each test first puts its rows into the database, then calls
// open(), and from then on drives the window through clicks, keys and its shared tables.
class ShellWindowTest : public ShellFixture {
protected:
    // The window goes first because it keeps its own handle to the database and tables on it; the
    // base class may only take the installation down once nothing uses it any more.
    void TearDown() override {
        window.reset();
        ShellFixture::TearDown();
    }

    // Called after the test has stored its subjects, since the constructor opens the database and
    // reads it. Waiting for exposure matters: mouse clicks, focus and widget geometry are
    // dependable only once the window is really on screen.
    TFormTest& open() {
        window = std::make_unique<TFormTest>(root);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // EXPECT_NE only records a failure and the null pointer is still returned, so a wrong name
    // shows up as a message with that name, followed by a crash in a caller that uses the result
    // at once. If several children share a name, one of them is returned; the sort test therefore
    // uses findChildren.
    template <class T>
    T* child(const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QAction* action(const QString& name) { return child<QAction>(name); }
    QString label(const QString& name) { return child<QLabel>(name)->text(); }
    QColor labelColour(const QString& name) {
        return child<QLabel>(name)->palette().color(QPalette::WindowText);
    }

    // Tree nodes keep their test number in UserRole; a node without one reads as 0. For a number
    // above 0 any node with it matches, while 0 matches only a node without a parent. Returns null
    // when nothing matches, and callers don't check for that.
    QTreeWidgetItem* treeItem(int noTest) {
        auto* tree = child<QTreeWidget>(QStringLiteral("TestTree"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == noTest && (noTest || !(*it)->parent()))
                return *it;
        return nullptr;
    }
    // The icon code combines two facts: 0 done and in the battery, 1 not done and in the battery,
    // 2 done but outside it, 3 neither. Leaving the battery thus adds 2 to the code. Battery items
    // keep the same code in the same role.
    int treeIcon(int noTest) { return treeItem(noTest)->data(0, Qt::UserRole + 1).toInt(); }

    // The item is scrolled into view first, because visualItemRect gives a place outside the
    // viewport for a hidden row and the click would miss it. The events are then processed so that
    // work the click has queued is finished before the test checks anything.
    void clickTreeItem(QTreeWidgetItem* item) {
        auto* tree = child<QTreeWidget>(QStringLiteral("TestTree"));
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }
    void chooseInTree(int noTest) { clickTreeItem(treeItem(noTest)); }
    // Takes the position of a top-level node counted from 0, not a test number: group nodes can't
    // be told apart by number.
    void chooseGroup(int node) {
        auto* tree = child<QTreeWidget>(QStringLiteral("TestTree"));
        clickTreeItem(tree->topLevelItem(node));
    }

    // Moves the cursor of the window's own table, so the card, icons and results follow as they do
    // for a choice in the grid. The assertion leaves only this helper when the subject isn't
    // found; the test itself goes on, with the failure recorded.
    void selectSubject(int noSbj) { ASSERT_TRUE(window->subjects()->locate("NoSbj", noSbj)); }
    void selectResultRow(int row) {
        auto* grid = child<QTableView>(QStringLiteral("DBGridDate"));
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }

    // A test program in the installation: a script that records its argument and working
    // folder, then runs body.
    void installProgram(const QString& folder, const QString& name, const QString& body) {
        // The script writes launch.txt by a relative name, so the file lands in whatever folder
        // the program was started in. As launchRecord looks for it in the root, finding it there
        // already shows that the shell chose the right folder.
        ASSERT_TRUE(QDir(root).mkpath(folder));
        const QString path = root + '/' + folder + '/' + name;
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho \"$1\" > launch.txt\npwd >> launch.txt\n" + body + "\n").toUtf8());
        script.close();
        // A file created through QFile isn't executable, and without the owner's execute right the
        // shell could not start the script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Gives an empty list until the script has created the file, and can give one line between its
    // two writes. A caller that needs both the argument (item 0) and the working folder (item 1)
    // must wait until the size is 2.
    QStringList launchRecord() {
        QFile f(root + QStringLiteral("/launch.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<TFormTest> window;
};

// The flag is set before the window exists, so the first check proves that opening the shell
// clears it. With no stored choice the battery starts with all 31 tests, while no test is chosen
// yet.
TEST_F(ShellWindowTest, StartsWithFlagClearedWholeBatteryAndNoTest) {
    addSubject(QStringLiteral("Иванов Иван"));
    addSubject(QStringLiteral("Петрова Анна"), QStringLiteral("ж"));
    setRunFlag(true);  // left set by a program that crashed
    TFormTest& w = open();

    EXPECT_FALSE(runFlag());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Кварион"));
    EXPECT_EQ(w.CurNoTest, 0);
    EXPECT_EQ(label("lblSbjCount"), "2");
    EXPECT_EQ(label("lblStart"), QStringLiteral(" Выберите тест "));
    EXPECT_FALSE(child<QPushButton>("btnInfo")->isEnabled());
    EXPECT_FALSE(child<QLabel>("lblClickHere")->isVisible());
    EXPECT_EQ(child<QLineEdit>("DBEditNnM")->text(), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(child<QLabel>("lblPro01")->text(), QStringLiteral("Образование"));
    EXPECT_EQ(action("mnDPS5")->text(), QStringLiteral("Город"));

    auto* battery = child<QListWidget>("BatListView");
    // Row i of the full battery holds test i + 1, which later tests rely on: item(4) is test 5 and
    // item(16) is test 17. The count is asserted because the loop below describes a full list.
    ASSERT_EQ(battery->count(), 31);
    QVector<int> order;
    for (int i = 0; i < battery->count(); ++i) order << battery->item(i)->data(Qt::UserRole).toInt();
    QVector<int> ascending;
    for (int n = 1; n <= 31; ++n) ascending << n;
    EXPECT_EQ(order, ascending);
    EXPECT_EQ(w.BatteryTests, ascending);

    // Setting and lifting the filter exclude each other: without a filter only the first is
    // enabled, and the menu item and the tool button must agree in both cases.
    EXPECT_TRUE(action(QStringLiteral("Фильтровать"))->isEnabled());
    EXPECT_TRUE(child<QToolButton>("btnFilter")->isEnabled());
    EXPECT_FALSE(action(QStringLiteral("Отменить фильтр"))->isEnabled());
    EXPECT_FALSE(child<QToolButton>("BtnUndoFilter")->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The menu follows the order of the tree, not the test numbers. Jandor stands at index 6, the
// seventh place, yet it is test 17; its action is named mnTest07 after the place.
TEST_F(ShellWindowTest, TestMenuFollowsTheTree) {
    addSubject(QStringLiteral("Иванов"));
    open();
    auto* menu = child<QAction>(QStringLiteral("Тест"))->menu();
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 31);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Кеттелл CPQ"));
    EXPECT_EQ(items[6]->text(), QStringLiteral("Jandor"));
    EXPECT_EQ(items[10]->text(), QStringLiteral("16ТЛ"));
    EXPECT_EQ(items[30]->text(), QStringLiteral("ОДБ (BDI)"));
}

// The Test field has one character per test, that of test n at index n - 1, with '*' for done.
// Setting index 4 therefore marks test 5 and leaves test 6 open.
TEST_F(ShellWindowTest, StatusIconsFollowTestFieldAndBattery) {
    QString status(64, '0');
    status[4] = '*';
    const int done5 = addSubject(QStringLiteral("С пятым"), QStringLiteral("м"), status);
    const int empty = addSubject(QStringLiteral("Пустой"), QStringLiteral("м"), QString());
    TFormTest& w = open();
    selectSubject(done5);
    EXPECT_EQ(treeIcon(5), 0);
    EXPECT_EQ(treeIcon(6), 1);
    EXPECT_EQ(child<QListWidget>("BatListView")->item(4)->data(Qt::UserRole + 1).toInt(), 0);

    // Emptying the battery changes the icons though the subject's status is the same: test 5 goes
    // from 0 to 2 and test 6 from 1 to 3.
    action(QStringLiteral("Очистить"))->trigger();
    EXPECT_TRUE(w.BatteryTests.isEmpty());
    EXPECT_EQ(child<QListWidget>("BatListView")->count(), 0);
    EXPECT_EQ(treeIcon(5), 2);
    EXPECT_EQ(treeIcon(6), 3);

    // This subject's status field is empty, shorter than any test number asks for. Every test must
    // then count as not done instead of being read past the end of the text.
    selectSubject(empty);
    for (int n = 1; n <= 31; ++n) EXPECT_EQ(treeIcon(n), 3) << n;
}

// Each press of the button appends the selected tests behind those already in the battery. Within
// one press the order of selection doesn't count: 5 is selected before 2, yet 2 comes first, which
// gives 7, 2, 5.
TEST_F(ShellWindowTest, BatteryAddsSelectedTestsInOrderAndRemovesTheChosenOne) {
    addSubject(QStringLiteral("Иванов"));
    TFormTest& w = open();
    action(QStringLiteral("Очистить"))->trigger();
    auto* tree = child<QTreeWidget>("TestTree");
    treeItem(7)->setSelected(true);
    child<QToolButton>("btnRght")->click();
    // Without this, test 7 would still be selected and be part of the second addition as well.
    tree->clearSelection();
    treeItem(5)->setSelected(true);
    treeItem(2)->setSelected(true);
    child<QToolButton>("btnRght")->click();
    EXPECT_EQ(w.BatteryTests, (QVector<int>{7, 2, 5}));
    EXPECT_EQ(treeIcon(2), 1);
    EXPECT_EQ(treeIcon(3), 3);
    // Rebuilding the list puts the tests in ascending number, so the order of addition is lost: 7,
    // 2, 5 becomes 2, 5, 7. The rows used below count on this new order.
    w.RebuildBatteryList();
    EXPECT_EQ(w.BatteryTests, (QVector<int>{2, 5, 7}));

    auto* battery = child<QListWidget>("BatListView");
    // Row 1 of 2, 5, 7 is test 5. Making it current also makes it the chosen test, and the next
    // button removes that one alone.
    battery->setCurrentRow(1);
    EXPECT_EQ(w.CurNoTest, 5);
    child<QToolButton>("btnLft")->click();
    EXPECT_EQ(w.BatteryTests, (QVector<int>{2, 7}));
    EXPECT_EQ(treeIcon(5), 3);
}

// The panel joins three things: the place of the current row among the subject's rows, their
// number, and the count stored in the row. The colour tells whether that row is complete: green
// for complete, dark red for incomplete, black when there is nothing to show.
TEST_F(ShellWindowTest, ResultsPanelShowsPositionCountAndCompletion) {
    const int none = addSubject(QStringLiteral("Без результатов"));
    const int some = addSubject(QStringLiteral("С результатами"));
    addResult(kJandor, some, 10, true, QDate(2020, 1, 1));
    addResult(kJandor, some, 5, false, QDate(2021, 2, 2));
    addResult(kJandor, none + 100, 7, true);  // someone else's row
    TFormTest& w = open();

    selectSubject(none);
    chooseInTree(17);
    EXPECT_EQ(w.CurNoTest, 17);
    EXPECT_EQ(label("lblTblRslt"), QStringLiteral("Таблица результатов\r\nJandor"));
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Иссл. не проводились"));
    EXPECT_EQ(labelColour("lblTestInfo"), QColor(Qt::black));

    // The test stays chosen while the subject changes, and the panel must follow by itself. It
    // shows 2 rows, not 3, since the third belongs to another subject number.
    selectSubject(some);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 1 из 2\r\nВып. заданий - 10"));
    EXPECT_EQ(labelColour("lblTestInfo"), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(child<QTableView>("DBGridDate")->model()->rowCount(), 2);
    EXPECT_EQ(child<QTableView>("DBGridDate")->model()->index(1, 0).data().toString(), "02.02.2021");

    // Moving within the result grid is enough to refresh the text and colour: the second row was
    // stored as incomplete with a count of 5.
    selectResultRow(1);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 2 из 2\r\nВып. заданий - 5"));
    EXPECT_EQ(labelColour("lblTestInfo"), QColor(0x80, 0x00, 0x00));
    EXPECT_TRUE(messages.isEmpty());
}

// Two ways of storing results that need more than reading one column: a count packed from two
// series, and a table in which several tests keep their rows.
TEST_F(ShellWindowTest, ResultsPanelOfTwoSeriesTestAndSharedTable) {
    const int s = addSubject(QStringLiteral("Иванов"));
    // The two series share one number, one in the high byte and one in the low. 3 * 256 + 5 is
    // stored as 773, and the panel has to show 3 + 5 = 8 tasks.
    addResult(QStringLiteral("RavAPMRslt"), s, 3 * 256 + 5, true);
    addResult(kPtsd, s, 20, true, QDate(2020, 1, 1), 4);
    addResult(kPtsd, s, 1, true, QDate(2020, 1, 2), 9);
    addResult(kPtsd, s, 2, false, QDate(2020, 1, 3), 9);
    addResult(kPtsd, s, 3, true, QDate(2020, 1, 4), 11);
    addResult(kPtsd, s, 4, true, QDate(2020, 1, 5), 9);
    open();

    chooseInTree(10);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 1 из 1\r\nВып. заданий - 8"));

    // Test 28 owns the rows with instrument number 9, three of the five, with counts 1, 2 and 4.
    // Its second row therefore shows 2; without the selection by instrument, row 1 would be
    // another one. Test 27 owns number 4 and finds just the row with count 20.
    chooseInTree(28);
    EXPECT_EQ(child<QTableView>("DBGridDate")->model()->rowCount(), 3);
    selectResultRow(1);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 2 из 3\r\nВып. заданий - 2"));

    chooseInTree(27);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 1 из 1\r\nВып. заданий - 20"));
}

// A test whose table doesn't exist can still be chosen. The panel is then blank, which differs
// from the text shown when the table exists but has no rows for the subject.
TEST_F(ShellWindowTest, MissingResultTableLeavesPanelEmptyWithoutMessage) {
    addSubject(QStringLiteral("Иванов"));
    TFormTest& w = open();
    chooseInTree(14);  // its program and table are not installed here
    EXPECT_EQ(w.CurNoTest, 14);
    EXPECT_EQ(label("lblTestInfo"), QString());
    EXPECT_TRUE(messages.isEmpty());
}

// A group node has no test of its own, so the chosen test stays at 17. The click still reads the
// results again: the row was added after the test was chosen and appears only through this
// refresh.
TEST_F(ShellWindowTest, GroupNodeKeepsTestAndRefreshesPanel) {
    const int s = addSubject(QStringLiteral("Иванов"));
    TFormTest& w = open();
    chooseInTree(17);
    addResult(kJandor, s, 9, true);  // written meanwhile by a program
    chooseGroup(2);
    EXPECT_EQ(w.CurNoTest, 17);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 1 из 1\r\nВып. заданий - 9"));
}

TEST_F(ShellWindowTest, TreeChoiceLiftsSubjectFilterButMenuChoiceKeepsIt) {
    addSubject(QStringLiteral("Иванов"));
    addSubject(QStringLiteral("Петрова"), QStringLiteral("ж"));
    TFormTest& w = open();
    chooseInTree(17);
    // The filter lives in two places, the table and the window's own flag and text, and both have
    // to be set for the window to be in a consistent filtered state.
    auto filterOn = [&] {
        w.subjects()->setFilter(QStringLiteral("Sex='ж'"));
        w.subjects()->setFiltered(true);
        w.SbjFilterOn = true;
        w.SbjFilterText = w.subjects()->filter();
    };

    // Going from test 17 to test 5 in the tree is a real change of test, and it drops the filter
    // in both places, so both subjects are visible again.
    filterOn();
    chooseInTree(5);
    EXPECT_FALSE(w.SbjFilterOn);
    EXPECT_FALSE(w.subjects()->filtered());
    EXPECT_EQ(w.subjects()->recordCount(), 2);

    filterOn();
    chooseInTree(5);  // the same test: the filter stays
    EXPECT_TRUE(w.SbjFilterOn);

    // From the Test menu the program starts at once; it is not installed here.
    action(QStringLiteral("mnTest07"))->trigger();
    // mnTest07 is the seventh menu entry, test 17. The choice survives the failed start and is
    // also marked in the tree, so the two views of the chosen test don't drift apart.
    EXPECT_EQ(w.CurNoTest, 17);
    EXPECT_TRUE(w.SbjFilterOn);
    EXPECT_TRUE(w.subjects()->filtered());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Невозможно запустить тест.Фатальная ошибка")});
    EXPECT_TRUE(treeItem(17)->isSelected());
}

// Deletion has to clear the subject out of the result tables as well as the card index, without
// touching other subjects. Both subjects get the same kinds of rows so that a deletion that
// reaches too far shows up.
TEST_F(ShellWindowTest, DeletingSubjectRemovesItsResultsInEveryTable) {
    const int keep = addSubject(QStringLiteral("Остаётся"));
    const int gone = addSubject(QStringLiteral("Удаляется"));
    for (int s : {keep, gone}) {
        addResult(kJandor, s, 10, true);
        addResult(kPtsd, s, 1, true, {}, 9);
    }
    addResult(kPtsd, gone, 1, true, {}, 5);  // not an instrument of the catalogue
    TFormTest& w = open();
    chooseInTree(28);
    selectSubject(gone);

    // A single scripted answer: the first click is refused and must change nothing. The second
    // click finds no scripted answer and the question counts as accepted, here and in the other
    // tests that leave answers alone.
    answers = {QMessageBox::No};
    child<QToolButton>("BtnDel")->click();
    EXPECT_EQ(messages.last(), QStringLiteral("Испытуемый Удаляется удаляется из картотеки. Удалить?"));
    EXPECT_EQ(icons.last(), ui::Icon::Question);
    EXPECT_EQ(countRows("tblSubjects"), 2);

    child<QToolButton>("BtnDel")->click();
    EXPECT_EQ(countRows("tblSubjects"), 1);
    EXPECT_EQ(countRows(kJandor, "NoSubject", gone), 0);
    // The one row left is that with instrument number 5 added above, not a remainder of test 28.
    // Rows of the shared table are removed by the instruments the catalogue knows, so the row with
    // number 9 is gone and this one stays.
    EXPECT_EQ(countRows(kPtsd, "NoSubject", gone), 1);
    EXPECT_EQ(countRows(kJandor, "NoSubject", keep), 1);
    EXPECT_EQ(countRows(kPtsd, "NoSubject", keep), 1);
    // The panel shows the remaining subject's row of the chosen test again.
    EXPECT_EQ(w.subjects()->asInt("NoSbj"), keep);
    // Test 28 is still chosen and the cursor now stands on the other subject, so the panel must
    // have been read again for it: one row, with a count of 1.
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 1 из 1\r\nВып. заданий - 1"));
    EXPECT_TRUE(w.LaunchReady);

    // The card index may never become empty. The refusal comes without a question first, which is
    // why the message list holds just the one text.
    messages.clear();
    child<QToolButton>("BtnDel")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Невозможно удалить последнего испытуемого")});
    EXPECT_EQ(icons.last(), ui::Icon::Error);
    EXPECT_EQ(countRows("tblSubjects"), 1);
}

// The trigger makes the database refuse to delete from the shared table, while the other result
// table would allow it. The surviving row there shows that the whole deletion is one unit: a
// failure in any table has to bring back what was already removed.
TEST_F(ShellWindowTest, FailedDeletionKeepsEverything) {
    addSubject(QStringLiteral("Первый"));
    const int gone = addSubject(QStringLiteral("Второй"));
    addResult(kJandor, gone, 10, true);
    // Instrument number 4 belongs to test 27, so the deletion really does try to remove this row
    // and sets off the trigger. A number unknown to the catalogue would be passed over and the
    // deletion would succeed.
    addResult(kPtsd, gone, 1, true, {}, 4);
    db->executeScript(QStringLiteral(
        "CREATE TRIGGER keep_ptsd BEFORE DELETE ON ptsdRslt BEGIN SELECT RAISE(ABORT, 'locked'); "
        "END;"));
    TFormTest& w = open();
    selectSubject(gone);
    child<QToolButton>("BtnDel")->click();
    // Two messages are expected: the question, which is accepted, and then the error. The cursor
    // must stay on the subject that could not be deleted.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(icons.last(), ui::Icon::Error);
    EXPECT_EQ(countRows("tblSubjects"), 2);
    EXPECT_EQ(countRows(kJandor, "NoSubject", gone), 1);
    EXPECT_EQ(w.subjects()->recordCount(), 2);
    EXPECT_EQ(w.subjects()->asInt("NoSbj"), gone);
}

// A new card is stored at once, not only shown: the row count is 2 without any save. The default
// name ends with the subject's own number, so that number has to be known when the name is made.
TEST_F(ShellWindowTest, NewSubjectCardGetsItsDefaults) {
    addSubject(QStringLiteral("Иванов"));
    TFormTest& w = open();
    child<QToolButton>("btnNew")->click();
    const int no = w.subjects()->asInt("NoSbj");
    EXPECT_EQ(countRows("tblSubjects"), 2);
    const QString fio = QStringLiteral("Новый испытуемый ") + QString::number(no);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", no, "FIO").toString(), fio);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", no, "Test").toString(), QString(64, '0'));
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", no, "BDay").toDate(), QDate::currentDate());
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", no, "WPlace").toInt(), 0);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", no, "NetAccept").toBool(), false);
    EXPECT_EQ(child<QLineEdit>("DBEditNnM")->text(), fio);
    EXPECT_EQ(label("lblSbjCount"), "2");
}

// The new card, with its default values, could fall outside an active filter and be invisible
// straight away, so the filter has to go first. Cancel leaves both the filter and the table
// untouched; acceptance lifts the filter and then adds the card.
TEST_F(ShellWindowTest, NewSubjectUnderFilterAsksToLiftIt) {
    addSubject(QStringLiteral("Иванов"));
    addSubject(QStringLiteral("Петрова"), QStringLiteral("ж"));
    TFormTest& w = open();
    w.subjects()->setFilter(QStringLiteral("Sex='ж'"));
    w.subjects()->setFiltered(true);
    w.SbjFilterOn = true;

    answers = {QMessageBox::Cancel};
    action(QStringLiteral("Новый испытуемый"))->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("Необходимо сбросить фильтр. Сбросить?"));
    EXPECT_EQ(countRows("tblSubjects"), 2);
    EXPECT_TRUE(w.SbjFilterOn);

    action(QStringLiteral("Новый испытуемый"))->trigger();
    EXPECT_EQ(countRows("tblSubjects"), 3);
    EXPECT_FALSE(w.SbjFilterOn);
    EXPECT_FALSE(w.subjects()->filtered());
    EXPECT_TRUE(child<QLineEdit>("DBEditNnM")->text().startsWith(QStringLiteral("Новый испытуемый ")));
}

TEST_F(ShellWindowTest, SearchFindsNameBeginningWithCaseAsTyped) {
    addSubject(QStringLiteral("Петров"));
    const int ivanov = addSubject(QStringLiteral("Иванов"));
    const int ivashov = addSubject(QStringLiteral("Ивашов"));
    TFormTest& w = open();
    auto* find = child<QLineEdit>("EditFind");
    struct Case {
        const char* typed;
        int expected;
    };
    // The cases run in this order and build on each other, because a search without a match leaves
    // the cursor where it was. Lower-case "ива" must stay on the subject found by "Иваш"; if case
    // were ignored, it would jump back to the first match. The last text matches nobody and also
    // stays.
    const int first = w.subjects()->asInt("NoSbj");
    const Case cases[] = {{"Ива", ivanov}, {"Иваш", ivashov}, {"ива", ivashov}, {"Жуков", ivashov}};
    for (const Case& c : cases) {
        find->clear();
        find->setFocus();
        typeText(find, QString::fromUtf8(c.typed));
        EXPECT_EQ(w.subjects()->asInt("NoSbj"), c.expected) << c.typed;
    }
    // Guards the cases above: had the window opened on this subject, the expectation of not moving
    // would prove less.
    EXPECT_NE(first, ivashov);
}

// The birth dates are chosen so that the three orders all differ: by number as added, by name 2,
// 3, 1, by birth date 3, 1, 2.
TEST_F(ShellWindowTest, SortOrdersGridAndChecksBothMenus) {
    addSubject(QStringLiteral("Яковлев"), "м", QString(64, '0'), QDate(1980, 1, 1));
    addSubject(QStringLiteral("Андреева"), "ж", QString(64, '0'), QDate(2000, 1, 1));
    addSubject(QStringLiteral("Борисов"), "м", QString(64, '0'), QDate(1970, 1, 1));
    open();
    auto names = [&] {
        QStringList out;
        auto* m = child<QTableView>("DBGridSbj")->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"Яковлев", "Андреева", "Борисов"}));
    // The order can be chosen in the main menu and in the grid's popup menu, and both actions have
    // the same object name. Triggering one has to check both. The two entries for the order by
    // number are named differently, so each is looked up alone.
    const QList<QAction*> byName = window->findChildren<QAction*>(QStringLiteral("ФИО"));
    ASSERT_EQ(byName.size(), 2);
    byName[1]->trigger();
    EXPECT_EQ(names(), (QStringList{"Андреева", "Борисов", "Яковлев"}));
    EXPECT_TRUE(byName[0]->isChecked());
    EXPECT_TRUE(byName[1]->isChecked());
    EXPECT_FALSE(action(QStringLiteral("Регистрационный номер"))->isChecked());
    EXPECT_FALSE(action(QStringLiteral("Реграционный номер"))->isChecked());
    window->findChildren<QAction*>(QStringLiteral("Дата рождения"))[0]->trigger();
    EXPECT_EQ(names(), (QStringList{"Борисов", "Яковлев", "Андреева"}));
}

// The three kinds of editor on the card (text, choice of sex, note) all write to one pending edit,
// and a single press of the save button stores them together. The grid reads the same table and
// must show the new name without a reload.
TEST_F(ShellWindowTest, CardEditsArePosted) {
    const int s = addSubject(QStringLiteral("Иванов"));
    open();
    auto* name = child<QLineEdit>("DBEditNnM");
    name->setFocus();
    name->selectAll();
    typeText(name, QStringLiteral("Сидоров Пётр"));
    child<QRadioButton>("EditSexF")->click();
    auto* note = child<QLineEdit>("DBEditNote");
    note->setFocus();
    QTest::keyClicks(note, QString(85, 'x'));  // all that the note editor takes
    child<QToolButton>("DBNavigator1")->click();

    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "FIO").toString(), QStringLiteral("Сидоров Пётр"));
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Sex").toString(), QStringLiteral("ж"));
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Note").toString(), QString(85, 'x'));
    EXPECT_EQ(child<QTableView>("DBGridSbj")->model()->index(0, 0).data().toString(),
              QStringLiteral("Сидоров Пётр"));
}

// An on-screen keyboard puts text into a field through the accessibility interface, without key
// presses: the card stores it as if it had been typed.
TEST_F(ShellWindowTest, TextPutInThroughAccessibilityIsStored) {
    const int s = addSubject(QStringLiteral("Иванов"));
    open();
    // An edit must start from the change of text itself. If it started only from key presses, the
    // save button would find nothing to store and the old name would stay in the database.
    ASSERT_TRUE(testsupport::putTextAccessibly(child<QLineEdit>("DBEditNnM"), QStringLiteral("Сидоров Пётр")));
    ASSERT_TRUE(testsupport::putTextAccessibly(child<QLineEdit>("DBEditNote"),
                                               QStringLiteral("с экранной клавиатуры")));
    child<QToolButton>("DBNavigator1")->click();

    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "FIO").toString(), QStringLiteral("Сидоров Пётр"));
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Note").toString(),
              QStringLiteral("с экранной клавиатуры"));
}

// A birth date typed over the old one is stored as typed; what cannot be stored whole is refused
// with the reason and leaves the stored card as it was.
TEST_F(ShellWindowTest, CardStoresExactlyWhatIsTypedOrRefusesIt) {
    const int s = addSubject(QStringLiteral("Иванов"));
    open();
    // A widget has keyboard focus only while its window is active, and the wait below would
    // otherwise run out with hasFocus() still false.
    QApplication::setActiveWindow(window.get());
    auto* bday = child<QLineEdit>("EditBDay");
    bday->setText(QStringLiteral("17.11.1993"));
    // The click lands inside the text, a third of the way along, where a plain line edit would
    // just place the cursor. Only because the whole date is selected on entry do the typed
    // characters replace it; otherwise they would be inserted in the middle of the old date.
    QTest::mouseClick(bday, Qt::LeftButton, {}, QPoint(bday->width() / 3, bday->height() / 2));
    // Entered, the field selects its whole date, once the click has placed the cursor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bday->hasFocus() && bday->selectedText() == bday->text(); }));
    QTest::keyClicks(bday, QStringLiteral("05.06.1990"));
    child<QToolButton>("DBNavigator1")->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "BDay").toDate(), QDate(1990, 6, 5));

    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
    // Each row breaks one rule by the smallest step: one day after today, one day before 1900, day
    // 31 in a month of 30, 65 characters where 64 fit, 86 where 85 fit. The long texts use
    // Cyrillic letters, two bytes each in UTF-8, so the reported 65 shows that characters are
    // counted, not bytes.
    const struct {
        const char* what;
        const char* field;
        QString typed;
        QString says;
    } refused[] = {
        {"birth after today", "EditBDay", tomorrow, QStringLiteral("позже даты тестирования")},
        {"birth before 1900", "EditBDay", QStringLiteral("31.12.1899"), QStringLiteral("раньше 01.01.1900")},
        {"no such day", "EditBDay", QStringLiteral("31.04.1990"), QStringLiteral("неверная дата")},
        {"empty name", "DBEditNnM", QString(), QStringLiteral("Не указаны фамилия")},
        {"name too long", "DBEditNnM", QString(65, QChar(u'Щ')), QStringLiteral("длиннее 64 символов (65)")},
        {"note too long", "DBEditNote", QString(86, QChar(u'ж')), QStringLiteral("длиннее 85 символов (86)")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        messages.clear();
        auto* field = child<QLineEdit>(QString::fromLatin1(c.field));
        field->setFocus();
        field->selectAll();
        // Emptying the field by a key press counts as an edit too. For the empty name this is the
        // whole edit, since nothing is typed afterwards.
        QTest::keyClick(field, Qt::Key_Delete);
        typeText(field, c.typed);
        // The field has to accept text that is too long and leave the refusal to saving; a length
        // limit in the editor would cut it silently and store something the user didn't type.
        EXPECT_EQ(field->text(), c.typed);  // nothing cut
        child<QToolButton>("DBNavigator1")->click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
        // All three fields are checked in each case, so a refusal of one can't hide a partial save
        // of another. As the card is reloaded after each refusal, the next case starts from the
        // stored values again.
        EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "FIO").toString(), QStringLiteral("Иванов"));
        EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "BDay").toDate(), QDate(1990, 6, 5));
        EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Note").toString(), QString());
        // The card shows what is stored again.
        EXPECT_EQ(child<QLineEdit>("DBEditNnM")->text(), QStringLiteral("Иванов"));
        EXPECT_EQ(bday->text(), QStringLiteral("05.06.1990"));
    }
}

// A new birth date brings the stored ages of the subject's rows in every test with it: months,
// whole years in the battery's shared table; other subjects' rows and rows that would have no
// age are left.
TEST_F(ShellWindowTest, NewBirthDateRecomputesTheAgesOfTheSubjectsRows) {
    // Four rows, one for each outcome: age in months, age in whole years, a test date before the
    // birth date, and another subject. The first two must change, the last two must not.
    const int s = addSubject(QStringLiteral("Иванов"));
    const int other = addSubject(QStringLiteral("Петров"));
    const int jandor = addResult(QStringLiteral("JandorRslt"), s, 10, false, QDate(2020, 6, 5));
    const int ptsd = addResult(QStringLiteral("ptsdRslt"), s, 10, false, QDate(2020, 6, 5), 9);
    const int early = addResult(QStringLiteral("JandorRslt"), s, 10, false, QDate(1989, 1, 1));
    const int others = addResult(QStringLiteral("JandorRslt"), other, 10, false, QDate(2020, 6, 5));
    for (const auto& [table, noT] : {std::pair{"JandorRslt", jandor}, std::pair{"ptsdRslt", ptsd},
                                     std::pair{"JandorRslt", early}, std::pair{"JandorRslt", others}}) {
        db::Table t(db, QString::fromLatin1(table));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("NoT"), noT));
        t.edit();
        // 7 is a marker that no recomputed age equals: from 5 June 1990 to 5 June 2020 is exactly
        // 30 years, 30 in the shared table and twelve times that in months. A row that still has 7
        // was left alone.
        t.setValue(QStringLiteral("Age"), 7);
        t.post();
    }
    open();
    auto* bday = child<QLineEdit>("EditBDay");
    bday->setFocus();
    bday->selectAll();
    QTest::keyClick(bday, Qt::Key_Delete);
    typeText(bday, QStringLiteral("05.06.1990"));
    child<QToolButton>("DBNavigator1")->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(fieldOf("tblSubjects", "NoSbj", s, "BDay").toDate(), QDate(1990, 6, 5));
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", jandor, "Age").toInt(),
              UnitC0mm0n::CalcAgeMonths(QDate(1990, 6, 5), QDate(2020, 6, 5)));
    EXPECT_EQ(fieldOf("ptsdRslt", "NoT", ptsd, "Age").toInt(), 30);
    // On 1 January 1989 the subject wasn't born yet by the new date. Such a row keeps its old age
    // instead of getting a negative one or zero.
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", early, "Age").toInt(), 7);
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", others, "Age").toInt(), 7);
}

// Nothing is pressed to save: the typed note exists only as a pending edit until close(). The
// value is then read from the database, because the card would show it either way.
TEST_F(ShellWindowTest, ClosingPostsPendingCardEdit) {
    const int s = addSubject(QStringLiteral("Иванов"));
    open();
    auto* note = child<QLineEdit>("DBEditNote");
    note->setFocus();
    typeText(note, QStringLiteral("заметка"));
    window->close();
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Note").toString(), QStringLiteral("заметка"));
}

// The first press goes from row 1 to row 2, the last; the second has nowhere to go. It must not
// open an empty row at the end, as that would add a subject nobody asked for. recNo counts from 1.
TEST_F(ShellWindowTest, DownOnLastRowAddsNoSubject) {
    addSubject(QStringLiteral("Иванов"));
    addSubject(QStringLiteral("Петров"));
    TFormTest& w = open();
    auto* grid = child<QTableView>("DBGridSbj");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(w.subjects()->recNo(), 2);
    EXPECT_EQ(countRows("tblSubjects"), 2);
    EXPECT_EQ(child<QLineEdit>("DBEditNnM")->text(), QStringLiteral("Петров"));
}

TEST_F(ShellWindowTest, MissingHelpAndManualAreNamed) {
    addSubject(QStringLiteral("Иванов"));
    open();
    // The message names the file that was looked for, and its number is the help context. Each
    // button is thus checked for its own context without any help page being installed.
    const auto noHelp = [](int context) {
        return QStringLiteral("Файл справки KvarHelp/%1.html не найден.").arg(context);
    };
    const struct {
        const char* button;
        int context;
    } buttons[] = {{"btnHelpK", 7}, {"btnhlp1", 5}, {"BitBtn2", 6},
                   {"btnHlpT", 8},  {"btnHlpB", 9}, {"BitBtn3", 10}};
    for (const auto& b : buttons) {
        messages.clear();
        child<QToolButton>(QString::fromUtf8(b.button))->click();
        EXPECT_EQ(messages, QStringList{noHelp(b.context)}) << b.button;
    }
    messages.clear();
    child<QPushButton>("pnlBegin")->click();
    action(QStringLiteral("???"))->trigger();
    EXPECT_EQ(messages, (QStringList{noHelp(2), noHelp(1)}));
    messages.clear();
    action(QStringLiteral("Руководство пользователя"))->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Файл Kvarin.pdf не найден")});
    EXPECT_EQ(icons.last(), ui::Icon::Information);
}

// The command flips the character for the chosen test, here index 16 for test 17, whatever the
// result rows say. The question only reports what was found: one of the two rows is complete, so
// the test counts as finished, with the verb in the feminine for this subject.
TEST_F(ShellWindowTest, StatusCheckFlipsTheCharacter) {
    const int s = addSubject(QStringLiteral("Петрова"), QStringLiteral("ж"));
    addResult(kJandor, s, 5, false);
    addResult(kJandor, s, 10, true);
    TFormTest& w = open();
    chooseInTree(17);

    answers = {QMessageBox::No};
    action(QStringLiteral("Проверить состояние теста"))->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("Испытуемый Петрова  тест Jandor  завешила.\r\n"
                                              "Вы хотите поменять состояние выполнения теста?"));
    EXPECT_EQ(icons.last(), ui::Icon::Warning);
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Test").toString(), QString(64, '0'));

    action(QStringLiteral("Проверить состояние теста"))->trigger();
    QString expected(64, '0');
    expected[16] = '*';
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Test").toString(), expected);
    // The status is shown in two places, the tree and the battery list, and both have to change
    // with the stored field.
    EXPECT_EQ(treeIcon(17), 0);
    EXPECT_EQ(child<QListWidget>("BatListView")->item(16)->data(Qt::UserRole + 1).toInt(), 0);

    // A '*' becomes '0' even though a complete row exists.
    action(QStringLiteral("Проверить состояние теста"))->trigger();
    EXPECT_EQ(fieldOf("tblSubjects", "NoSbj", s, "Test").toString(), QString(64, '0'));
    EXPECT_EQ(treeIcon(17), 1);
    EXPECT_EQ(w.CurNoTest, 17);
}

// Automatic search prefers the battery and skips tests already done: with the first three marked,
// test 4 is next, in row 3 of the list. TreeFocus tells where the choice came from: false for the
// battery, true for the tree.
TEST_F(ShellWindowTest, AutoSearchTakesFirstOpenBatteryTestThenOthers) {
    QString firstThree(64, '0');
    firstThree[0] = firstThree[1] = firstThree[2] = '*';
    const int s = addSubject(QStringLiteral("Иванов"), QStringLiteral("м"), firstThree);
    const int allDone = addSubject(QStringLiteral("Петрова"), QStringLiteral("ж"), QString(64, '*'));
    TFormTest& w = open();
    selectSubject(s);
    child<QCheckBox>("CBoxFindTest")->setChecked(true);
    EXPECT_EQ(w.CurNoTest, 4);
    EXPECT_FALSE(w.TreeFocus);
    EXPECT_EQ(child<QListWidget>("BatListView")->currentRow(), 3);
    EXPECT_EQ(label("lblStart"), QStringLiteral(" Кеттелл 16PF B "));
    EXPECT_TRUE(child<QPushButton>("btnInfo")->isEnabled());

    // Outside the battery: the first test not done, from the tree.
    w.RemoveFromBattery(true);
    w.BatteryBits = QByteArray(16, char(1));
    w.AutoSelectTest();
    EXPECT_EQ(w.CurNoTest, 4);
    EXPECT_TRUE(w.TreeFocus);
    EXPECT_TRUE(treeItem(4)->isSelected());

    messages.clear();
    // The search box is still checked, so moving to another subject starts a new search by itself.
    // Nothing is open for this one: the shell says so once and keeps test 4 as the chosen test.
    selectSubject(allDone);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Испытуемая Петрова все тетсты выполнила")});
    EXPECT_EQ(icons.last(), ui::Icon::Information);
    EXPECT_EQ(w.CurNoTest, 4);
}

// The click must stop before any part of a start has happened. The image's exact geometry is
// checked because the start animation shrinks it, and a hidden label or a set run flag would also
// betray a start that got under way.
TEST_F(ShellWindowTest, StartImageWithoutTestOnlyComplains) {
    addSubject(QStringLiteral("Иванов"));
    TFormTest& w = open();
    QWidget* image = child<QWidget>("pnlExeTest");
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Выберите тест для запуска.")});
    EXPECT_EQ(icons.last(), ui::Icon::Error);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(child<QLabel>("lblStart")->isVisible());
    EXPECT_EQ(image->geometry(), QRect(314, 48, 136, 124));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(runFlag());
}

// The click begins the animation, which hides the label at once, and the program is started only
// after it. The failure therefore comes later and has to be waited for. By then the window is
// disabled, the grid hidden and the flag set, and all of it must be put back.
TEST_F(ShellWindowTest, FailedStartIsUndoneCompletely) {
    addSubject(QStringLiteral("Иванов"));
    TFormTest& w = open();
    chooseInTree(17);  // no program installed
    QWidget* image = child<QWidget>("pnlExeTest");
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_FALSE(child<QLabel>("lblStart")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 3000));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Невозможно запустить тест.Фатальная ошибка")});
    EXPECT_EQ(icons.last(), ui::Icon::Error);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(runFlag());
    EXPECT_TRUE(child<QTableView>("DBGridSbj")->isVisible());
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->geometry(), QRect(314, 48, 136, 124));
    EXPECT_TRUE(child<QLabel>("lblStart")->isVisible());
    EXPECT_TRUE(child<QLabel>("lblClickHere")->isVisible());
    EXPECT_TRUE(w.LaunchReady);
    EXPECT_FALSE(w.TestRunning);
    // Both flags are false in a new window and have to be true after the failed start, so that
    // card and results are refreshed again.
    EXPECT_TRUE(w.CardRefreshOn);
    EXPECT_TRUE(w.RsltRefreshOn);
}

TEST_F(ShellWindowTest, ProgramGetsParameterAndShellFolderAndIsWaitedFor) {
    addSubject(QStringLiteral("Первый"));
    const int s = addSubject(QStringLiteral("Иванов"));
    const int row = addResult(kJandor, s, 5, false);
    // The program waits until the test tells it to end (at most ten seconds).
    installProgram("Jandor", "Jandor",
                   "i=0; while [ ! -f stop ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done");
    TFormTest& w = open();
    selectSubject(s);
    chooseInTree(17);
    QDir::setCurrent(QDir::tempPath());  // the shell starts programs in its own folder anyway

    // Called directly, this starts the program without the animation, so the state of a running
    // test can be checked on the next lines without waiting.
    w.LaunchChosenTest();
    EXPECT_FALSE(w.isEnabled());
    EXPECT_FALSE(child<QTableView>("DBGridSbj")->isVisible());
    EXPECT_TRUE(runFlag());
    EXPECT_TRUE(w.TestRunning);
    ASSERT_TRUE(QTest::qWaitFor([&] { return launchRecord().size() == 2; }, 5000));
    const QStringList record = launchRecord();
    // The argument is the number of the current result row, of the subject and of the test, each
    // followed by a bar. Without any result row the first number is 0, as the test of the program
    // that dies shows.
    EXPECT_EQ(record[0], QStringLiteral("%1|%2|17|").arg(row).arg(s));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and pwd can then print another spelling of the same folder.
    EXPECT_EQ(QDir(record[1]).canonicalPath(), QDir(root).canonicalPath());

    // While it runs the shell waits, even if its own cursor was moved meanwhile: the launcher
    // has looked at the running program a few times and still waits.
    QSignalSpy looks(&w.launcher()->pollTimer(), &QTimer::timeout);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(looks.wait(5000));
    EXPECT_FALSE(w.isEnabled());
    // Puts the shell's cursor on the other subject while the program runs. Afterwards the shell
    // has to return to the subject the test was started for, not to wherever the cursor stands.
    w.subjects()->first();

    // The program stores a complete row, marks the card and clears the flag.
    addResult(kJandor, s, 10, true, QDate(2022, 3, 3));
    {
        // Written through a separate table object, as the program would do it, so the window's own
        // tables know nothing of the change. They have to be read again once the wait is over for
        // the new icon to appear.
        db::Table t(db, "tblSubjects");
        t.open();
        ASSERT_TRUE(t.locate("NoSbj", s));
        QString status(64, '0');
        status[16] = '*';
        t.edit();
        t.setValue("Test", status);
        t.post();
    }
    // Clearing the flag alone ends the wait: the script is still looping, since the stop file is
    // created only after the window is enabled again. The shell must not insist on the process
    // being gone.
    setRunFlag(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isEnabled(); }, 5000));
    // Creating the empty file is all that's needed; the temporary QFile closes it at once, and the
    // script leaves its loop at its next look.
    QFile(root + "/stop").open(QIODevice::WriteOnly);

    EXPECT_FALSE(w.TestRunning);
    EXPECT_TRUE(w.LaunchReady);
    EXPECT_TRUE(child<QTableView>("DBGridSbj")->isVisible());
    EXPECT_EQ(w.subjects()->asInt("NoSbj"), s);
    // The result row chosen before the start is current again, now the first of two. The new row
    // raises the count but doesn't take over the selection.
    EXPECT_EQ(w.results()->asInt("NoT"), row);
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Тест № 1 из 2\r\nВып. заданий - 5"));
    EXPECT_EQ(treeIcon(17), 0);
    EXPECT_EQ(child<QListWidget>("BatListView")->item(16)->data(Qt::UserRole + 1).toInt(), 0);
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(root).canonicalPath());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// While a test runs the subject grid is hidden; the card index's title, tools and search field
// stay where they were.
TEST_F(ShellWindowTest, CardIndexKeepsItsLayoutWhileATestRuns) {
    const int s = addSubject(QStringLiteral("Иванов"));
    installProgram("Jandor", "Jandor",
                   "i=0; while [ ! -f stop ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done");
    TFormTest& w = open();
    selectSubject(s);
    chooseInTree(17);
    const char* const parts[] = {"lblSbjCount", "ImageClose", "btnNew", "btnHelpK", "EditFind"};
    auto where = [&](const char* name) {
        return child<QWidget>(QString::fromUtf8(name))->mapTo(&w, QPoint(0, 0));
    };
    QList<QPoint> before;
    for (const char* p : parts) before << where(p);

    w.LaunchChosenTest();
    ASSERT_TRUE(w.TestRunning);
    EXPECT_FALSE(child<QTableView>("DBGridSbj")->isVisible());
    // Hiding the grid only posts a request for a new layout. Without delivering it here the
    // positions would be compared before anything had a chance to move, and the check would pass
    // for no reason.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(where(parts[i]), before[i]) << parts[i];

    // The program is ended and the shell's return awaited, so the window isn't destroyed while it
    // still waits for a test.
    setRunFlag(false);
    QFile(root + "/stop").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isEnabled(); }, 5000));
}

// The script ends at once and never touches the flag, so the end of the process is the only sign
// the shell gets. It then has to clear the flag itself and restore the window as after a normal
// run.
TEST_F(ShellWindowTest, ProgramThatDiesWithoutClearingFlagIsTakenBack) {
    const int s = addSubject(QStringLiteral("Иванов"));
    installProgram("Jandor", "Jandor", "exit 3");
    TFormTest& w = open();
    chooseInTree(17);
    w.LaunchChosenTest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isEnabled(); }, 5000));
    EXPECT_EQ(launchRecord().value(0), QStringLiteral("0|%1|17|").arg(s));
    EXPECT_FALSE(runFlag());
    EXPECT_FALSE(w.TestRunning);
    EXPECT_TRUE(w.LaunchReady);
    EXPECT_TRUE(child<QTableView>("DBGridSbj")->isVisible());
    EXPECT_EQ(label("lblTestInfo"), QStringLiteral("Иссл. не проводились"));
}

// Several tests can share one description, so the record is found by family and not by test
// number: test 31 shows family 32, test 25 family 7 and test 3 family 1.
TEST_F(ShellWindowTest, DescriptionShowsFamilyRecord) {
    addSubject(QStringLiteral("Иванов"));
    open();
    struct Case {
        int test;
        const char* caption;
    };
    for (const Case& c : {Case{31, "Семейство 32"}, Case{25, "Семейство 7"}, Case{3, "Семейство 1"}}) {
        chooseInTree(c.test);
        child<QPushButton>("btnInfo")->click();
        auto* panel = child<QWidget>("PnlTDescr");
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(child<QPushButton>("pnlFullNm")->text(), QString::fromUtf8(c.caption)) << c.test;
        // The panel can be closed in two ways, and the cases cover both: a click near its lower
        // left corner, away from the caption, and the caption button.
        if (c.test == 3) {
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, panel->height() - 2));
        } else {
            child<QPushButton>("pnlFullNm")->click();
        }
        EXPECT_FALSE(panel->isVisible()) << c.test;
    }
}

TEST_F(ShellWindowTest, ManyThousandSubjectsOpenAtOnce) {
    // One recursive query adds the rows, far faster than 100000 calls of addSubject. The hex text
    // of 32 zero bytes is 64 characters '0', which is just the status of a subject with no test
    // done.
    db->executeScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO tblSubjects (FIO, Sex, Test) SELECT 'Испытуемый ' || i, 'м', "
        "substr(hex(zeroblob(32)), 1, 64) FROM n;"));
    // How long the open and the move to the end take is measured by bench/db_bench (open by
    // name order, last), never by a clock in a test.
    TFormTest& w = open();
    // The model must report the full number of rows from the start, not only those read so far, or
    // the scroll bar and the count in the label would be wrong until the user scrolled down.
    EXPECT_EQ(child<QTableView>("DBGridSbj")->model()->rowCount(), 100000);
    EXPECT_EQ(label("lblSbjCount"), "100000");
    w.subjects()->last();
    EXPECT_EQ(child<QLineEdit>("DBEditNnM")->text(), QStringLiteral("Испытуемый 100000"));
}

TEST_F(ShellWindowTest, AboutLabelSwitchesTextAndAnyKeyCloses) {
    TFormAbout about;
    about.show();
    // This local pointer hides the helper function of the same name within the test. The dialog
    // stands alone here: neither the main window nor its database is opened.
    auto* label = about.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Версия 5.0")));
    // Clicks on the label only switch between the two texts and leave the dialog open, so two
    // clicks lead back to the first text. Closing is left to the keyboard, and a key press counts
    // as acceptance.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->text(), TFormAbout::productText());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->text(), TFormAbout::versionText());
    QTest::keyClick(&about, Qt::Key_Space);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}
