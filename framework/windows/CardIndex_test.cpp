/*
 * Checks the selection rules, the bold and blue row drawing and the card index as a whole. The
 * first two tests need no database: SubjectClick gets a lambda in place of a table, and the
 * delegate gets a small item model. The remaining tests share a fixture that fills a temporary
 * database with four subjects, shows a real window and drives it with key and mouse events.
 * Results are read from the table's cursor, the grid and the SlctSbj, SlctFrom and SlctTo globals.
 * Those globals outlive a test, so they are cleared around each use.
 */
#include "framework/windows/CardIndex.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

using namespace UnitC0mm0n;

namespace {

// A range of 0 to 0 means that no range is set, the same state that the steps below expect after a
// collapse.
void clearSelection() {
    SlctSbj.clear();
    SlctFrom = SlctTo = 0;
}

}  // namespace

TEST(SubjectClick, CtrlTogglesAndShiftSelectsTheRangeOfExistingNumbers) {
    clearSelection();
    const QVector<int> existing = {2, 3, 4, 6, 8, 9, 10, 11, 12};  // 5 and 7 are gone
    // Takes the place of a table lookup. Both ends count and missing numbers are skipped, so 4 to
    // 12 gives 4, 6, 8, 9, 10, 11, 12.
    const auto inRange = [&](int from, int to) {
        QVector<int> out;
        for (int n : existing)
            if (n >= from && n <= to) out << n;
        return out;
    };
    // The steps build on each other, so their order matters: each starts from the selection and
    // range the one before left. The third step takes 4 out of the selection but leaves the range
    // at 4 to 4, which is why Shift on 12 then selects from 4 and brings 4 back.
    const struct {
        int subject;
        Qt::KeyboardModifiers modifiers;
        QVector<int> selected;
        int from, to;
    } steps[] = {
        {4, Qt::ControlModifier, {4}, 4, 4},
        {9, Qt::ControlModifier, {4, 9}, 4, 4},
        {4, Qt::ControlModifier, {9}, 4, 4},
        {12, Qt::ShiftModifier, {4, 6, 8, 9, 10, 11, 12}, 4, 12},
        {6, Qt::ShiftModifier, {4, 6}, 4, 6},  // strictly inside: the new upper end
        {6, Qt::ShiftModifier, {}, 0, 0},      // on an end: the range collapses
        {8, Qt::ShiftModifier, {8}, 8, 8},     // Shift without a range starts one
        {2, Qt::ShiftModifier, {2, 3, 4, 6, 8}, 2, 8},
        {5, Qt::NoModifier, {2, 3, 4, 6, 8}, 2, 8},  // a plain click changes nothing
        {2, Qt::ShiftModifier, {}, 0, 0},            // the lower end collapses it too
    };
    for (const auto& s : steps) {
        SubjectClick(s.subject, s.modifiers, inRange);
        EXPECT_EQ(SlctSbj, s.selected) << "after subject " << s.subject;
        EXPECT_EQ(SlctFrom, s.from) << "after subject " << s.subject;
        EXPECT_EQ(SlctTo, s.to) << "after subject " << s.subject;
    }
}

TEST(MarkDelegate, DrawsMarkedRowsBoldAndBlue) {
    // initStyleOption is protected in MarkDelegate; the using declaration makes it callable from
    // the test, and the second one inherits the constructor.
    struct Probe : MarkDelegate {
        using MarkDelegate::initStyleOption;
        using MarkDelegate::MarkDelegate;
    } delegate([](int row) { return row == 1; }, nullptr);
    QStandardItemModel model(2, 1);
    for (int row = 0; row < 2; ++row) {
        QStyleOptionViewItem option;
        delegate.initStyleOption(&option, model.index(row, 0));
        // Comparing with row == 1 tests both directions: row 1 must be bold and row 0 must not be.
        EXPECT_EQ(option.font.bold(), row == 1) << row;
        EXPECT_EQ(option.palette.color(QPalette::Text) == QColor(Qt::blue), row == 1) << row;
    }
}

// A window with the card index over subjects Иванов (1), Абрамов (2), Иваненко (3) and
// Борисова (4), multi-selection on.
class CardIndexTest : public ::testing::Test {
  protected:
    // Subjects are appended in number order, so before any sorting the grid row is the subject
    // number less one. A failed ASSERT here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = testsupport::makeAliasDatabase(dir.path(), {QStringLiteral("shell.sql")});
        subjects = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects"));
        subjects->open();
        for (const char* fio : {"Иванов", "Абрамов", "Иваненко", "Борисова"}) {
            subjects->append();
            subjects->setValue(QStringLiteral("FIO"), QString::fromUtf8(fio));
            subjects->post();
        }
        // Posting leaves the cursor at the last subject added; the tests count on starting from
        // Иванов.
        subjects->first();
        auto* layout = new QVBoxLayout(&window);
        grid = new QTableView(&window);
        find = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(find);
        index = new SubjectCardIndex(grid, find, subjects.get(), [this] { ++movesAsked; },
                                     &window);
        index->enableMultiSelection();
        // Messages are collected and answered with Ok, so that no message box waits for a user.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return ui::Button(QMessageBox::Ok);
        });
        clearSelection();
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        // The grid moves the table only while it has the focus, and a widget has the focus only in
        // an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The handler captures this, so it has to go before the fixture is destroyed.
    void TearDown() override {
        ui::setMessageHandler({});
        clearSelection();
    }

    int current() { return subjects->asInt(QStringLiteral("NoSbj")); }
    // Typed as the keyboard does (QTest types Latin letters only).
    void type(const QString& text) {
        // The key code is 0 and the text carries the characters; the line edit inserts that text
        // at its cursor, so successive calls add up.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(find, &press);
    }
    // visualRect is in viewport coordinates, so clicks at this point must be sent to the viewport
    // and not to the grid.
    QPoint rowCentre(int row) { return grid->visualRect(index->model()->index(row, 0)).center(); }

    // Members are destroyed in reverse order: the window with its grid and card index goes first,
    // then the table, the database and the directory that holds it. Keep this order.
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> subjects;
    QWidget window;
    QTableView* grid = nullptr;
    QLineEdit* find = nullptr;
    SubjectCardIndex* index = nullptr;
    int movesAsked = 0;
    QStringList messages;
};

TEST_F(CardIndexTest, GridAndTableFollowEachOtherOnlyWhenTheUserMovesTheGrid) {
    subjects->locate(QStringLiteral("NoSbj"), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Фамилия Имя Отчество"));

    // A change of the grid's current row that the user did not make leaves the table alone.
    find->setFocus();
    grid->setCurrentIndex(index->model()->index(0, 0));
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(movesAsked, 0);

    grid->setFocus();
    // The grid stands on row 0 while the table is still at subject 3. Down goes to row 1, so the
    // table lands on subject 2: the grid's row decides, not the table's.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(movesAsked, 1);
}

TEST_F(CardIndexTest, FindLocatesByTheBeginningOfTheNameWithItsLetterCase) {
    type(QStringLiteral("Ив"));
    EXPECT_EQ(current(), 1);
    // The box now holds "Иване", which Иванов no longer matches, so the search goes on to
    // Иваненко.
    type(QStringLiteral("ане"));
    EXPECT_EQ(current(), 3);
    find->clear();
    EXPECT_EQ(current(), 3);  // an empty box does nothing
    type(QStringLiteral("бор"));
    EXPECT_EQ(current(), 3);  // "Борисова" begins with a capital letter

    find->setText(QStringLiteral("Абр"));
    // Setting the text has already located Абрамов; moving away first makes the click's own search
    // visible.
    subjects->first();
    QTest::mouseClick(find, Qt::LeftButton);  // a click into the box finds again
    EXPECT_EQ(current(), 2);
}

TEST_F(CardIndexTest, SortCommandsOrderTheGridAndKeepTheSubject) {
    QMenu menu;
    const QList<QAction*> sorts = index->addSortCommands(&menu);
    ASSERT_EQ(sorts.size(), 4);
    EXPECT_EQ(sorts[1]->text(), QStringLiteral("ФИО"));
    EXPECT_TRUE(sorts[0]->isChecked());
    subjects->locate(QStringLiteral("NoSbj"), 3);
    sorts[1]->trigger();
    EXPECT_TRUE(sorts[1]->isChecked());
    EXPECT_FALSE(sorts[0]->isChecked());
    EXPECT_EQ(index->model()->index(0, 0).data().toString(), QStringLiteral("Абрамов"));
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(grid->currentIndex().data().toString(), QStringLiteral("Иваненко"));

    // An order whose index is missing is reported, and the card index stays usable.
    database->executeScript(QStringLiteral("DROP INDEX IndxSex;"));
    sorts[3]->trigger();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(current(), 3);
}

TEST_F(CardIndexTest, MouseSelectionWithCtrlAndShiftAndDoubleClickEmptiesIt) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
    EXPECT_EQ(SlctSbj, QVector<int>{2});
    // Ctrl on row 1 started the range at subject 2; Shift on row 3, subject 4, extends it to 2, 3,
    // 4.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
    EXPECT_EQ(SlctSbj, (QVector<int>{2, 3, 4}));
    EXPECT_EQ(current(), 4);  // the range's subjects were located, the last one stays current
    // A double click also brings ordinary releases. Without modifiers those change nothing, so the
    // emptying comes from the double click itself.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(0));
    EXPECT_TRUE(SlctSbj.isEmpty());
}
