// The shell's dialogs in-process: batteries, the attribute editor, the scale export dialog and
// the import from another installation made by the setup tool.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include <unistd.h>

#include "BatteryBits.h"
#include "ShellFixture.h"
#include "UnitEditPro.h"
#include "UnitExpo.h"
#include "UnitFileOp.h"
#include "ScaleExport.h"
#include "ShellImport.h"
#include "UnitImport.h"
#include "UnitTest.h"
#include "db/Table.h"
#include "ui/FileDialogs.h"
#include "db/testsupport/TestServer.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/windows/UnitFilter0.h"
#include "text/Codepage.h"
#include "text/Format.h"
#include "db/testsupport/TableRows.h"

using namespace shell;

// ---- batteries ---------------------------------------------------------------------------------

class BatteryDialogTest : public ShellFixture {
protected:
    // Writes the row straight into the table, so a test can set the order in which batteries were
    // stored without going through the dialog.
    void addBattery(const QString& name, const QVector<int>& tests) {
        db::Table t(db, QStringLiteral("BatteryTest"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Name"), name);
        t.setBytes(QStringLiteral("Bat"), batteryBitsFromTests(tests));
        t.post();
    }
    // Runs the dialog's action with the typed name; returns whether it opened a battery.
    bool act(int mode, const QString& typed) {
        // The dialog works on the fixture's own bits and name: opening a battery changes both, and
        // saving under a name sets name. Tests therefore set them before the call and read them
        // after it.
        TFormFileOp dialog(db, mode, bits, name);
        dialog.EditName->setText(typed);
        // The same button carries out every mode, so the mode alone decides whether the click
        // opens or saves.
        QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
        return dialog.found();
    }
    QByteArray stored(const QString& battery) {
        return fieldOf(QStringLiteral("BatteryTest"), QStringLiteral("Name"), battery, QStringLiteral("Bat")).toByteArray();
    }
    QByteArray bits = emptyBatteryBits();
    QString name;
};

TEST_F(BatteryDialogTest, SaveAsStoresBitsAndOpenReadsThemBack) {
    bits = batteryBitsFromTests({1, 8});
    EXPECT_FALSE(act(TFormFileOp::ModeSaveAs, QStringLiteral("Утро")));
    // An empty battery has bit 0 set in each of its 16 bytes, and tests take the bits above it,
    // seven to a byte. Test 1 is bit 1 of byte 0 and test 8 is bit 1 of byte 1, so both bytes
    // become 1 + 2 = 3.
    QByteArray expected(16, char(1));
    expected[0] = char(3);
    expected[1] = char(3);
    EXPECT_EQ(stored(QStringLiteral("Утро")), expected);
    EXPECT_EQ(name, QStringLiteral("Утро"));

    // Both are wiped first, so what is found afterwards can only have come from the stored row.
    bits = emptyBatteryBits();
    name.clear();
    EXPECT_TRUE(act(TFormFileOp::ModeOpen, QStringLiteral("Утро")));
    EXPECT_EQ(testsFromBatteryBits(bits), (QVector<int>{1, 8}));
    EXPECT_EQ(name, QStringLiteral("Утро"));
}

TEST_F(BatteryDialogTest, OpenPrefersTheExactNameOverAPrefix) {
    // The longer name is stored first, so a search that took the first name beginning with the
    // typed text would open it and give test 2 instead of 5.
    addBattery(QStringLiteral("Мотив-2"), {2});
    addBattery(QStringLiteral("Мотив"), {5});
    EXPECT_TRUE(act(TFormFileOp::ModeOpen, QStringLiteral("Мотив")));
    EXPECT_EQ(testsFromBatteryBits(bits), QVector<int>{5});
    // Only the beginning of a name: the first battery that begins with it.
    EXPECT_TRUE(act(TFormFileOp::ModeOpen, QStringLiteral("Мот")));
    EXPECT_EQ(testsFromBatteryBits(bits), QVector<int>{2});
    // Letter case counts.
    EXPECT_FALSE(act(TFormFileOp::ModeOpen, QStringLiteral("мотив")));
    EXPECT_EQ(messages.last(), QStringLiteral("Файл \"мотив\" не найден. Операция невозможна."));
}

TEST_F(BatteryDialogTest, OverwriteAndDeleteTakeOnlyTheExactName) {
    addBattery(QStringLiteral("Вечер"), {3});
    bits = batteryBitsFromTests({4});
    name = QStringLiteral("Вечер");
    act(TFormFileOp::ModeSave, QStringLiteral("Вечер"));  // its own name: no question
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(testsFromBatteryBits(stored(QStringLiteral("Вечер"))), QVector<int>{4});

    // The battery being edited now has another name, so saving over an existing one asks first.
    // The answer No must leave the stored bits at test 4.
    bits = batteryBitsFromTests({6});
    name = QStringLiteral("Другая");
    answers = {QMessageBox::No};
    act(TFormFileOp::ModeSave, QStringLiteral("Вечер"));
    EXPECT_EQ(messages.last(), QStringLiteral("Файл \"Вечер\" уже существует. Перезаписать?"));
    EXPECT_EQ(testsFromBatteryBits(stored(QStringLiteral("Вечер"))), QVector<int>{4});

    // Opening accepts the beginning of a name, deleting must not: the first click, with "Веч",
    // leaves the row in place, and only the full name brings the question and removes it.
    TFormFileOp dialog(db, TFormFileOp::ModeOpen, bits, name);
    dialog.EditName->setText(QStringLiteral("Веч"));
    QTest::mouseClick(dialog.btnDel, Qt::LeftButton);
    EXPECT_EQ(countRows(QStringLiteral("BatteryTest")), 1);
    dialog.EditName->setText(QStringLiteral("Вечер"));
    QTest::mouseClick(dialog.btnDel, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("Файл \"Вечер\" удаляется. Удалить?"));
    EXPECT_EQ(countRows(QStringLiteral("BatteryTest")), 0);
}

// ---- windows over the main window --------------------------------------------------------------

class ShellDialogTest : public ShellFixture {
protected:
    // The main window works on the installation at root, so it goes before the base class takes
    // that down.
    void TearDown() override {
        window.reset();
        ShellFixture::TearDown();
    }
    // Subjects are added before this call, so the window finds them when it opens the card index.
    TFormTest& open() {
        window = std::make_unique<TFormTest>(root);
        window->show();
        return *window;
    }
    std::unique_ptr<TFormTest> window;
};

TEST_F(ShellDialogTest, EveryShellMenuItemOutsideTheNetworkMenuIsEnabled) {
    addSubject(QStringLiteral("Иванов"));
    open();
    for (QAction* menu : window->menuBar()->actions()) {
        // Top-level entries without a menu are passed over as well. Entries that open a submenu
        // are skipped further down, and what they contain is not looked at.
        if (menu->text() == QStringLiteral("Сеть") || !menu->menu()) continue;
        for (QAction* a : menu->menu()->actions()) {
            if (a->isSeparator() || a->menu()) continue;
            // "Отменить фильтр" follows the filter in force.
            if (a->text() == QStringLiteral("Отменить фильтр")) continue;
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        }
    }
}

TEST_F(ShellDialogTest, SavingAnEmptyBatteryIsRefused) {
    addSubject(QStringLiteral("Иванов"));
    open();
    window->clearBattery();
    // Both saving modes must stop at the message. The exact one-item list also shows that nothing
    // else was asked, and the row count that nothing was stored.
    for (int mode : {1, 2}) {
        messages.clear();
        window->openBattery(mode);  // no dialog opens
        EXPECT_EQ(messages, QStringList{QStringLiteral("Пустая батарея тестов")}) << mode;
    }
    EXPECT_EQ(countRows(QStringLiteral("BatteryTest")), 0);
}

TEST_F(ShellDialogTest, AttributeEditorAddsAndGuardsValues) {
    const int s = addSubject(QStringLiteral("Иванов"), QStringLiteral("м"));
    addSubject(QStringLiteral("Петрова"), QStringLiteral("ж"));
    {
        // The block closes this cursor before the main window opens its own on the same table.
        db::Table t(db, QStringLiteral("tblSubjects"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("NoSbj"), s));
        t.edit();
        t.setValue(QStringLiteral("Group2"), 2);  // attribute 2 lives in ProGroup4
        t.post();
    }
    open();
    TFormEditPro editor(*window, 2, window.get());
    EXPECT_EQ(editor.DBEditName->maxLength(), 21);
    EXPECT_EQ(editor.DBNo->text(), QStringLiteral("2"));  // the card's value is current

    // The table starts with three values, so the two clicks add numbers 4 and 5. A new value is
    // named after its attribute and its number: "Признак2 4".
    QTest::mouseClick(editor.btnNewDPS, Qt::LeftButton);
    QTest::mouseClick(editor.btnNewDPS, Qt::LeftButton);
    EXPECT_EQ(fieldOf(QStringLiteral("ProGroup4"), QStringLiteral("NoPro"), 4, QStringLiteral("Prof")).toString(),
              QStringLiteral("Признак2 4"));
    EXPECT_EQ(fieldOf(QStringLiteral("ProGroup4"), QStringLiteral("NoPro"), 5, QStringLiteral("Prof")).toString(),
              QStringLiteral("Признак2 5"));

    // This is the main window's own cursor. The editor deletes the row it stands on, which is why
    // each case moves it with locate first.
    db::Table* values = window->attributeTable(2);
    // Three outcomes: value 1 is protected, value 2 is held by the first subject's card, and value
    // 5 is held by nobody and goes after a question. The rows left are 3 + 2 = 5 until that last
    // case makes them 4.
    const struct {
        int noPro;
        QString message;
        int remaining;
    } cases[] = {
        {1, QStringLiteral("Это значение признака не подлежит удалению."), 5},
        {2, QStringLiteral("В картотеке числится испытуемый с признаком \"Значение 4.2\". Удаление невозможно"), 5},
        {5, QStringLiteral("Признак \"Признак2 5\" удаляется из картотеки. Удалить?"), 4},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(values->locate(QStringLiteral("NoPro"), c.noPro));
        // Filtered to the subject who does not hold the value: the filter is lifted first.
        window->subjects()->setFilter(QStringLiteral("Sex='ж'"));
        // The filter is set anew in each round because deleteValue lifts it. With it in force the
        // holder of value 2 is hidden, so a check made too early would find the value free.
        window->subjects()->setFiltered(true);
        window->SbjFilterOn = true;
        messages.clear();
        editor.deleteValue();
        ASSERT_EQ(messages.size(), 2) << c.noPro;
        EXPECT_EQ(messages[0], QStringLiteral("Операция невозможна при активном фильтре картотеки.\r\nСбросить фильтр ?"));
        EXPECT_EQ(messages[1], c.message);
        EXPECT_FALSE(window->SbjFilterOn);
        EXPECT_EQ(countRows(QStringLiteral("ProGroup4")), c.remaining);
    }

    // Captions live in one row of DPSName, a field per attribute. The row is found by the caption
    // of attribute 1, and the new text must be in Fld2, the field of attribute 2.
    editor.DBEditName->setText(QStringLiteral("Должность"));
    editor.accept();
    EXPECT_EQ(fieldOf(QStringLiteral("DPSName"), QStringLiteral("Fld1"), QStringLiteral("Образование"),
                      QStringLiteral("Fld2")).toString(),
              QStringLiteral("Должность"));
}

// The export's save dialog opens where the user keeps files (the last folder chosen, else the
// documents folder), never among the program's files, and names its file types in Russian.
TEST_F(ShellDialogTest, ExportSaveDialogOpensInTheUsersFolderInRussian) {
    addSubject(QStringLiteral("Иванов"));
    open();
    TFormExpo dialog(*window, window.get());
    // Moves the current directory elsewhere, so the folder read from the dialog does not simply
    // repeat where an earlier test left the process.
    QDir::setCurrent(QDir::tempPath());
    QStringList filters;
    QString folder;
    {
        // chooseFile blocks until its dialog closes, so the watcher reads the dialog while it is
        // open and then rejects it. A rejected dialog gives an empty path.
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            if (auto* files = qobject_cast<QFileDialog*>(w)) {
                filters = files->nameFilters();
                folder = files->directory().absolutePath();
                files->reject();
            }
        });
        EXPECT_EQ(dialog.chooseFile(), QString());
    }
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Текст (*.txt)"), QStringLiteral("Все файлы (*.*)")}));
    // Both sides are resolved first, since a folder reached through a symbolic link can be spelled
    // in two ways.
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(ui::startFolder()).canonicalPath());
}

TEST_F(ShellDialogTest, ExportDialogWritesTheCheckedTests) {
    addSubject(QStringLiteral("Иванов"));
    open();
    TFormExpo dialog(*window, window.get());
    dialog.show();
    const QString path = dir.filePath(QStringLiteral("scales"));
    // Replaces the file dialog, so the export runs without a modal window. The path has no
    // extension on purpose.
    dialog.chooseFile = [&] { return path; };
    dialog.RGrMarkButtons->button(0)->click();  // 'Сбросить'
    for (int i = 0; i < dialog.ListBoxT->count(); ++i)
        EXPECT_EQ(dialog.ListBoxT->item(i)->checkState(), Qt::Unchecked);
    // After everything was cleared, inverting checks every test, including row 29, the Sondi test.
    // Asking for means with that test checked is what brings the message below.
    dialog.RGrMarkButtons->button(1)->click();  // 'Инвертировать'
    EXPECT_EQ(dialog.ListBoxT->item(29)->checkState(), Qt::Checked);
    // Button 1 chooses the means, the mode expected in ScaleExportMode further down.
    dialog.RGroupButtons->button(1)->click();
    QTest::mouseClick(dialog.BtnExpo, Qt::LeftButton);
    EXPECT_EQ(messages.value(0), QStringLiteral("Средние значения факторов теста Сонди не экспортируются"));
    QFile f(path + QStringLiteral(".txt"));  // the extension is added
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text::fromCp1251(f.readAll()).startsWith(QStringLiteral("КВАРИОН   ")));
    EXPECT_EQ(ScaleExportMode, 1);  // kept for the session
    EXPECT_EQ(QDir::currentPath(), QDir(root).absolutePath());
    // The mode outlives the dialog, so it is put back for the tests that run after this one in the
    // same process.
    ScaleExportMode = 0;
}

// ---- subject filter ----------------------------------------------------------------------------

using UnitC0mm0n::FltState;
using UnitC0mm0n::TFormFilter0;

// Four subjects over test 5: a man who did it, a woman who did not, a man born on the last day
// of 1990 who did it, and a woman whose status field is too short to reach test 5.
class ShellFilterTest : public ShellFixture {
protected:
    // FltState is global and keeps the criteria from one window to the next. It is cleared before
    // and after each test so that no test starts with the ticks of another.
    void SetUp() override {
        ShellFixture::SetUp();
        FltState = {};
        FltState.DateFrom = FltState.DateTo = QDate(2024, 1, 1);
        QString done(64, '0');
        // The mark of test n is at index n - 1, so index 4 belongs to test 5.
        done[4] = '*';
        const struct { const char* fio; const char* sex; QString test; QDate bday; int group1; } cards[] = {
            {"Иванов", "м", done, QDate(1985, 6, 1), 1},
            {"Петрова", "ж", QString(64, '0'), QDate(1990, 3, 10), 3},
            {"Сидоров", "м", done, QDate(1990, 12, 31), 2},
            {"Орлова", "ж", QStringLiteral("0000"), QDate(1991, 1, 1), 3}};
        for (const auto& c : cards) {
            const int n = addSubject(QString::fromUtf8(c.fio), QString::fromUtf8(c.sex), c.test, c.bday);
            setSubject(n, {{QStringLiteral("Group1"), c.group1}});
        }
        // Opened after the four cards are in. The filter window works on this cursor, and shown()
        // reads it back.
        sbj = std::make_unique<db::Table>(db, QStringLiteral("tblSubjects"));
        sbj->open();
    }
    void TearDown() override {
        sbj.reset();
        FltState = {};
        ShellFixture::TearDown();
    }
    // Each call makes a new window. What carries over between two of them is FltState and the
    // filter on sbj, not anything in the widgets.
    std::unique_ptr<TFormFilter0> dialog(int noTest = 5, bool female = false) {
        UnitC0mm0n::ShellFilterOptions options;
        options.noTest = noTest;
        options.testName = QStringLiteral("Пятый");
        options.female = female;
        auto w = std::make_unique<TFormFilter0>(nullptr, *sbj, captions, options);
        w->show();  // activation fills the window from the kept criteria
        return w;
    }
    // Opens the window, lets set tick the criteria and presses "Фильтровать"; true when the
    // window closed with a filter.
    bool run(const std::function<void(TFormFilter0&)>& set) {
        auto w = dialog();
        set(*w);
        QTest::mouseClick(w->btnFilter, Qt::LeftButton);
        // Both conditions count: a refused filter leaves the window open with its message, and a
        // cancelled one closes it without Accepted.
        return w->result() == QDialog::Accepted && !w->isVisible();
    }
    QVector<int> shown() {
        QVector<int> out;
        // Reads the cursor as the filter leaves it, so the list holds the numbers of the subjects
        // that passed.
        for (const QVariantList& r : db::collectRows(*sbj, {QStringLiteral("NoSbj")})) out << r[0].toInt();
        return out;
    }
    // Rows count from 0 and attribute values from 1: rows 1 and 2 choose the values 2 and 3.
    static void selectRows(QListWidget* list, const QVector<int>& rows) {
        for (int r : rows) list->item(r)->setSelected(true);
    }

    // The caption of attribute k is at index k - 1, while its check box is CBox[k], so CBox[1]
    // shows "Образование".
    const QStringList captions = {QStringLiteral("Образование"), QStringLiteral("Профессия"),
                                  QStringLiteral("Специальность"), QStringLiteral("Стаж"),
                                  QStringLiteral("Город"), QStringLiteral("Группа")};
    std::unique_ptr<db::Table> sbj;
};

TEST_F(ShellFilterTest, CriteriaGiveTheirExpressionAndSubjects) {
    const auto dates = [](TFormFilter0& w) {
        w.CBoxAge->setChecked(true);
        w.EditY0->setText(QStringLiteral("01.01.1990"));
        w.EditY1->setText(QStringLiteral("31.12.1990"));
    };
    // The status criteria have no expression of their own. The window first marks the subjects
    // that pass and then filters on StrComm, so tested and not tested give the same text and
    // differ in the subjects.
    const struct {
        const char* name;
        std::function<void(TFormFilter0&)> set;
        QString expression;
        QVector<int> subjects;
    } cases[] = {
        // A status too short to reach the test is not "0" there, so it counts as tested.
        {"tested", [](TFormFilter0& w) { w.CBox[0]->setChecked(true); }, "(StrComm='1')", {1, 3, 4}},
        {"not tested", [](TFormFilter0& w) { w.CBox[7]->setChecked(true); }, "(StrComm='1')", {2}},
        {"birth dates, both ends included", dates, "(BDay>='01.01.1990') and ('31.12.1990'>=BDay)", {2, 3}},
        {"tested and birth dates",
         [&](TFormFilter0& w) {
             // Subject 1 was tested but born in 1985, and subject 4, whose short status counts as
             // tested, was born one day after the range ends. That leaves subject 3.
             w.CBox[0]->setChecked(true);
             dates(w);
         },
         "((StrComm='1') and (BDay>='01.01.1990') and ('31.12.1990'>=BDay))", {3}},
        {"female",
         [](TFormFilter0& w) {
             w.CBoxSex->setChecked(true);
             w.RGrSexButtons->button(1)->setChecked(true);
         },
         "(Sex='ж')", {2, 4}},
        {"two values of an attribute",
         [](TFormFilter0& w) {
             w.CBox[1]->setChecked(true);
             selectRows(w.BoxList[1], {1, 2});
         },
         "(Group1=2) or Group1=3", {2, 3, 4}},
        // "and" binds first: the values of one attribute are one bracketed choice.
        {"sex and two values of an attribute",
         [](TFormFilter0& w) {
             // Without the brackets the data would still give subjects 2 and 4, since both cards
             // with value 3 are women. It is the comparison of the expression that guards the
             // brackets.
             w.CBoxSex->setChecked(true);
             w.RGrSexButtons->button(1)->setChecked(true);
             w.CBox[1]->setChecked(true);
             selectRows(w.BoxList[1], {1, 2});
         },
         "(Sex='ж') and ((Group1=2) or Group1=3)", {2, 4}},
        {"sex, attribute and status",
         [](TFormFilter0& w) {
             // Subjects 2 and 4 are both women with value 3, but the short status of subject 4
             // does not count as not tested, so she drops out.
             w.CBoxSex->setChecked(true);
             w.RGrSexButtons->button(1)->setChecked(true);
             w.CBox[1]->setChecked(true);
             selectRows(w.BoxList[1], {2});
             w.CBox[7]->setChecked(true);
         },
         "(Sex='ж') and Group1=3 and ((StrComm='1'))", {2}},
    };
    for (const auto& c : cases) {
        // The earlier case's filter and kept criteria are both cleared, otherwise its ticks would
        // be filled into the next window and join the new expression.
        sbj->setFiltered(false);
        FltState = {};
        FltState.DateFrom = FltState.DateTo = QDate(2024, 1, 1);
        EXPECT_TRUE(run(c.set)) << c.name;
        EXPECT_TRUE(sbj->filtered()) << c.name;
        EXPECT_EQ(sbj->filter(), c.expression) << c.name;
        EXPECT_EQ(shown(), c.subjects) << c.name;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ShellFilterTest, RefusedOrEmptyFilterKeepsTheFilterInForce) {
    // Puts a filter in force that every refusal below must leave alone. It also leaves CBox[0]
    // ticked in the kept criteria, which the later windows start from.
    ASSERT_TRUE(run([](TFormFilter0& w) { w.CBox[0]->setChecked(true); }));
    ASSERT_EQ(shown(), (QVector<int>{1, 3, 4}));

    {
        db::Table values(db, QStringLiteral("ProGroup3"));
        values.open();
        // Fourteen more values on top of the three present make 17, one over the limit of 16, so
        // selectAll goes too far by exactly one.
        for (int v = 4; v <= 17; ++v) {
            values.append();
            values.setValue(QStringLiteral("Prof"), QStringLiteral("Значение 3.%1").arg(v));
            values.post();
        }
    }
    // The cases run in order and share the kept criteria. "nothing ticked" unticks CBox[0] alone,
    // so it works only if the windows refused for a bad date or too many values did not keep their
    // ticks.
    const struct {
        const char* name;
        std::function<void(TFormFilter0&)> set;
        QString message;
        ui::Icon icon;
    } cases[] = {
        {"not a date",
         [](TFormFilter0& w) {
             w.CBoxAge->setChecked(true);
             w.EditY1->setText(QStringLiteral("31.02.1990"));
         },
         QStringLiteral("Неправильный формат даты"), ui::Icon::Error},
        {"17 values",
         [](TFormFilter0& w) {
             w.CBox[1]->setChecked(true);
             w.BoxList[1]->selectAll();
         },
         QStringLiteral("В <Образование> выбрано слишком много элементов. Число не должно превышать 16"),
         ui::Icon::Warning},
        {"nothing ticked",
         [](TFormFilter0& w) { w.CBox[0]->setChecked(false); },
         QStringLiteral("Фильтры не уставлены. Фильтрация невозможна."), ui::Icon::Information},
        // The status pass rewrites the marks; nobody passing must not leave them rewritten.
        {"nobody passes",
         [](TFormFilter0& w) {
             // Both men did test 5, so a man who did not is nobody. This case gets as far as
             // marking the subjects before it fails, unlike the three before it.
             w.CBox[7]->setChecked(true);
             w.CBoxSex->setChecked(true);
             w.RGrSexButtons->button(0)->setChecked(true);
         },
         QStringLiteral("Испытуемые с такими характеристиками не найдены"), ui::Icon::Information},
    };
    for (const auto& c : cases) {
        messages.clear();
        icons.clear();
        auto w = dialog();
        c.set(*w);
        QTest::mouseClick(w->btnFilter, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible()) << c.name;
        EXPECT_EQ(messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(icons, QVector<ui::Icon>{c.icon}) << c.name;
        EXPECT_TRUE(sbj->filtered()) << c.name;
        EXPECT_EQ(sbj->filter(), QStringLiteral("(StrComm='1')")) << c.name;
        // The expression alone would not show a loss: it reads the marks, so the subjects are
        // checked too. Rewritten marks would keep the text and change this list.
        EXPECT_EQ(shown(), (QVector<int>{1, 3, 4})) << c.name;
        if (c.icon == ui::Icon::Error) {
            // After a bad date the cursor goes back to the field that holds it, here the end date.
            EXPECT_EQ(w->focusWidget(), w->EditY1) << c.name;
        }
    }

    // "Отмена" leaves it too; the next filter judges every subject, not only those shown.
    {
        auto w = dialog();
        w->CBox[7]->setChecked(true);
        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(shown(), (QVector<int>{1, 3, 4}));
    EXPECT_TRUE(run([](TFormFilter0& w) {
        EXPECT_TRUE(w.CBoxSex->isChecked());  // kept from the run that found nobody
        w.CBoxSex->setChecked(false);
        w.CBox[7]->setChecked(true);
    }));
    // Subject 2 is hidden by the filter in force, so she is found only if the marking pass goes
    // over the whole card index.
    EXPECT_EQ(shown(), QVector<int>{2});
}

TEST_F(ShellFilterTest, ActivationShowsTheKeptCriteria) {
    // Subject 4 alone meets all of this: born on 01.01.1991, value 3, and a status too short for
    // test 5, which counts as tested. run must succeed here, or the assertion ends the test.
    ASSERT_TRUE(run([](TFormFilter0& w) {
        w.CBoxAge->setChecked(true);
        w.EditY0->setText(QStringLiteral("01.01.1990"));
        w.EditY1->setText(QStringLiteral("31.12.1991"));
        w.CBox[0]->setChecked(true);
        w.CBox[1]->setChecked(true);
        selectRows(w.BoxList[1], {0, 2});
    }));

    // A new window on the same test, opened for a woman. It gets nothing from the first one but
    // the criteria kept in FltState.
    auto w = dialog(5, true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Фильтрация"));
    EXPECT_EQ(w->lblTest->text(), QStringLiteral("Тест - Пятый"));
    EXPECT_EQ(w->CBox[0]->text(), QStringLiteral("протестированные испытуемые"));
    EXPECT_EQ(w->CBox[7]->text(), QStringLiteral("непротестированные испытуемые"));
    EXPECT_EQ(w->CBox[1]->text(), QStringLiteral("Образование"));
    EXPECT_EQ(w->btnCancel->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(w->btnClose, nullptr);
    EXPECT_TRUE(w->CBoxAge->isChecked());
    EXPECT_EQ(w->EditY0->text(), QStringLiteral("01.01.1990"));
    EXPECT_EQ(w->EditY1->text(), QStringLiteral("31.12.1991"));
    EXPECT_TRUE(w->CBox[0]->isChecked() && w->CBox[0]->isEnabled());
    QVector<int> selected;
    // Rows 0 and 2 come back as a gapped selection, which shows that each row is kept by itself
    // and not as a range.
    for (int r = 0; r < w->BoxList[1]->count(); ++r)
        if (w->BoxList[1]->item(r)->isSelected()) selected << r;
    EXPECT_EQ(selected, (QVector<int>{0, 2}));
    // The sex follows the current subject, not the last filter.
    EXPECT_EQ(w->RGrSexButtons->checkedId(), 1);
    w.reset();

    // With no test chosen the status criteria are off and cannot be ticked.
    w = dialog(0, false);
    EXPECT_EQ(w->lblTest->text(), QStringLiteral("Тест не устновлен"));
    EXPECT_EQ(w->RGrSexButtons->checkedId(), 0);
    // CBox[0] was ticked in the kept criteria, so this also shows that a missing test overrides
    // what was kept.
    for (int i : {0, 7}) {
        EXPECT_FALSE(w->CBox[i]->isChecked()) << i;
        EXPECT_FALSE(w->CBox[i]->isEnabled()) << i;
    }
}

TEST_F(ShellDialogTest, FilterFromTheCardIndexAndItsUndo) {
    addSubject(QStringLiteral("Иванов"), QStringLiteral("м"));
    const int woman = addSubject(QStringLiteral("Петрова"), QStringLiteral("ж"));
    addSubject(QStringLiteral("Орлова"), QStringLiteral("ж"));
    // This class does not clear the global criteria in SetUp, so the test does it before the
    // window opens.
    UnitC0mm0n::FltState = {};
    open();
    // Reads the label each time it is called, so the count is the one on screen after the latest
    // step.
    const auto count = [this] { return window->findChild<QLabel*>(QStringLiteral("lblSbjCount"))->text(); };
    auto* undo = window->findChild<QAction*>(QStringLiteral("Отменить фильтр"));
    auto* undoButton = window->findChild<QToolButton*>(QStringLiteral("BtnUndoFilter"));
    // Runs the filter window from the menu; act works in it while it is open.
    const auto filter = [this](const std::function<void(TFormFilter0&)>& act) {
        // trigger() does not return while the filter window is open, so the work inside it is
        // queued beforehand and runs once the window's event loop turns. Capturing act by
        // reference holds because filter is still waiting in trigger() at that time.
        QTimer::singleShot(0, window.get(), [&act] {
            auto* w = qobject_cast<TFormFilter0*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            act(*w);
            // A window that act left open is cancelled, otherwise trigger() would never return and
            // the test would hang.
            if (w->isVisible()) QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("Фильтровать"))->trigger();
    };
    const auto women = [](TFormFilter0& w) {
        w.CBoxSex->setChecked(true);
        w.RGrSexButtons->button(1)->setChecked(true);
        QTest::mouseClick(w.btnFilter, Qt::LeftButton);
    };

    filter(women);
    EXPECT_TRUE(window->SbjFilterOn);
    EXPECT_EQ(window->SbjFilterText, QStringLiteral("(Sex='ж')"));
    EXPECT_EQ(count(), QStringLiteral("2"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undoButton->isEnabled());

    // A filter nobody passes, then "Отмена": the filter in force stays.
    filter([](TFormFilter0& w) {
        // The sex criterion was kept from the run before and has to be unticked, so that the
        // attribute value alone is what nobody has.
        w.CBoxSex->setChecked(false);
        w.CBox[1]->setChecked(true);
        w.BoxList[1]->item(2)->setSelected(true);  // no subject has this value
        QTest::mouseClick(w.btnFilter, Qt::LeftButton);
    });
    EXPECT_EQ(messages.last(), QStringLiteral("Испытуемые с такими характеристиками не найдены"));
    EXPECT_TRUE(window->SbjFilterOn);
    EXPECT_EQ(window->SbjFilterText, QStringLiteral("(Sex='ж')"));
    EXPECT_EQ(count(), QStringLiteral("2"));

    undo->trigger();
    EXPECT_FALSE(window->SbjFilterOn);
    EXPECT_EQ(count(), QStringLiteral("3"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(undoButton->isEnabled());

    // Closed without a filter, the subject current before stays current.
    ASSERT_TRUE(window->subjects()->locate(QStringLiteral("NoSbj"), woman));
    // act does nothing here, so the helper presses "Отмена". The window may have moved the shell's
    // cursor while open, and the card chosen above must be current again.
    filter([](TFormFilter0&) {});
    EXPECT_FALSE(window->SbjFilterOn);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(window->subjects()->asInt(QStringLiteral("NoSbj")), woman);
}

// ---- import from another installation ----------------------------------------------------------

class ImportTest : public ::testing::Test {
protected:
    // Makes two installations with the setup tool: the shell's own, embedded or on the server, and
    // the field one to import from, which is embedded in either case. A failure or skip in here
    // keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        ShellFixtureApp();
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("target"));
        source = dir.filePath(QStringLiteral("field"));
        if (onServer) {
            if (!db::test::testServer()) {
                // A missing server is a failure where the run demands one and a skip elsewhere.
                if (db::test::serverRequired()) FAIL() << "the test database server is not running";
                GTEST_SKIP() << "no test database server";
            }
            const db::ServerSettings s = *db::test::testServer();
            // The name is kept in a member at once, so TearDown drops the database even if a later
            // step of SetUp fails.
            serverName = db::test::createServerDatabase(dir.filePath(QStringLiteral("settings")));
            ASSERT_EQ(runSetup({target, QStringLiteral("--server"),
                                QStringLiteral("%1:%2/%3").arg(s.host).arg(s.port).arg(serverName),
                                QStringLiteral("--user"), s.user}),
                      0);
        } else {
            ASSERT_EQ(runSetup({target}), 0);
        }
        ASSERT_EQ(runSetup({source}), 0);
        own = db::Database::openAlias(target);
        src = db::Database::openAlias(source);
        // Message boxes are answered from the queue answers in order, and with Yes once it is
        // empty. A test therefore lists replies only up to the last one that is not Yes.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages.append(r.text);
            if (answers.empty()) return ui::Button(QMessageBox::Yes);
            const ui::Button b = answers.front();
            answers.pop_front();
            return b;
        });
    }
    // The dialog goes before the window that is its parent, which would otherwise delete it a
    // second time. The current directory leaves the temporary folder before that is removed. The
    // connection is closed before the server database is dropped, as PostgreSQL refuses to drop
    // one in use.
    void TearDown() override {
        imp.reset();
        window.reset();
        ui::setMessageHandler({});
        QDir::setCurrent(QDir::tempPath());
        own.reset();
        if (!serverName.isEmpty()) db::test::dropServerDatabase(serverName);
    }
    // This class does not derive from ShellFixture, so it makes the application object itself when
    // no other test has. argc and argv are static because QApplication keeps using them after the
    // constructor returns.
    static void ShellFixtureApp() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "shell_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    static int runSetup(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(OSTREL_SETUP_EXE), args);
        // Waits up to two minutes. A crash of the tool is reported as -1, so callers have to
        // compare with 0 alone.
        p.waitForFinished(120000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    static int add(const db::DatabasePtr& d, const QString& table, const QVariantMap& values) {
        db::Table t(d, table);
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it) t.setValue(it.key(), it.value());
        t.post();
        // After post the cursor stands on the new row, so its key is the number just given. Tests
        // use it to link result rows to their card.
        return int(t.currentKey());
    }
    static int count(const db::DatabasePtr& d, const QString& table, const QString& filter = {}) {
        db::Table t(d, table);
        // The filter is set before open, and an empty one counts the whole table.
        if (!filter.isEmpty()) {
            t.setFilter(filter);
            t.setFiltered(true);
        }
        t.open();
        return t.recordCount();
    }
    static QVariant field(const db::DatabasePtr& d, const QString& table, const QString& filter, const QString& f) {
        db::Table t(d, table);
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        // Gives the first row that matches. With no match the value is invalid, which toInt()
        // turns into 0, so tests for which that matters check isValid() first.
        return t.isEmpty() ? QVariant() : t.value(f);
    }
    // A man with nothing tested unless the test changes it. A new card can then be found again by
    // a different Sex, as the merge test does.
    QVariantMap card(const QString& fio, QDate bday, const QString& test = QString(64, '0')) {
        return {{QStringLiteral("FIO"), fio}, {QStringLiteral("BDay"), bday}, {QStringLiteral("Sex"), QStringLiteral("м")},
                {QStringLiteral("Test"), test}};
    }
    QVariantMap row(int noSubject, int summ, bool complete) {
        // The date is the same for every row, so rows that should differ by day have to set their
        // own.
        return {{QStringLiteral("NoSubject"), noSubject}, {QStringLiteral("Summ"), summ},
                {QStringLiteral("Cmplt"), complete}, {QStringLiteral("Date"), QDate(2022, 4, 1)}};
    }
    TFormImport& dialog() {
        // Assigning window destroys the one before it, so a test that calls this twice resets imp
        // and window first. src must still be open when chooseFile is called, or the test has to
        // replace that function.
        window = std::make_unique<TFormTest>(target);
        imp = std::make_unique<TFormImport>(*window, window.get());
        imp->chooseFile = [this] { return src->filePath(); };
        return *imp;
    }

    // The shell's database on the test server instead of embedded (set before SetUp).
    bool onServer = false;
    QString serverName;
    QTemporaryDir dir;
    QString target, source;
    db::DatabasePtr own, src;
    QStringList messages;
    std::deque<ui::Button> answers;
    std::unique_ptr<TFormTest> window;
    std::unique_ptr<TFormImport> imp;
};

TEST_F(ImportTest, MergesMatchedRedirectedAndNewSubjects) {
    const int ivanov = add(own, QStringLiteral("tblSubjects"), card(QStringLiteral("Иванов Иван"), QDate(1990, 5, 17)));
    const int petrov = add(own, QStringLiteral("tblSubjects"), card(QStringLiteral("Петров Пётр"), QDate(1985, 1, 2)));
    // Counts are compared with those taken before the import, so rows that the setup may have
    // stored do not matter.
    const int ownRows = count(own, QStringLiteral("JandorRslt"));

    // The field installation: a matching subject (other letter case), one to redirect, a new one.
    const int s1 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("ИВАНОВ иван"), QDate(1990, 5, 17)));
    const int s2 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Петров П."), QDate(1985, 1, 2)));
    QVariantMap s3card = card(QStringLiteral("Новикова Нина"), QDate(2001, 9, 9));
    s3card[QStringLiteral("Sex")] = QStringLiteral("ж");
    s3card[QStringLiteral("Atr")] = 7;  // a work place of the field installation
    // The source card claims every test as done. The imported card must not copy that but mark the
    // tests whose complete rows came with it.
    s3card[QStringLiteral("Test")] = QStringLiteral("*").repeated(64);
    // Attribute 1 lives in ProGroup3.
    s3card[QStringLiteral("Group1")] =
        add(src, QStringLiteral("ProGroup3"), {{QStringLiteral("Prof"), QStringLiteral("Совсем особое значение")}});
    const int s3 = add(src, QStringLiteral("tblSubjects"), s3card);
    add(src, QStringLiteral("JandorRslt"), row(s1, 12, false));
    QVariantMap done = row(s1, 304, true);
    done[QStringLiteral("Scales")] = QByteArray(66, '\x05');
    add(src, QStringLiteral("JandorRslt"), done);
    add(src, QStringLiteral("JandorRslt"), row(s2, 304, true));
    // Carries the fields that just some result tables have, to show that the import copies a row's
    // own columns and not a common set.
    QVariantMap timed = row(s3, 36, true);
    timed[QStringLiteral("TmLmt")] = 20;
    timed[QStringLiteral("Optns")] = 5779956;
    timed[QStringLiteral("Time")] = 1234;
    add(src, QStringLiteral("RavColPRslt"), timed);  // test 23
    QVariantMap des = row(s3, 28, true);
    des[QStringLiteral("NoExp")] = 9;
    add(src, QStringLiteral("ptsdRslt"), des);

    TFormImport& d = dialog();
    d.openSource();
    ASSERT_EQ(d.SbjGrid->rowCount(), 3);
    EXPECT_EQ(d.lblImpSbj->text(), QStringLiteral("3"));
    // The star marks a subject found in the shell's card index, here in spite of the different
    // letter case. The third row, with no such card, reads "новый".
    EXPECT_TRUE(d.SbjGrid->item(0, 1)->text().startsWith(QStringLiteral("*ИВАНОВ иван")));
    EXPECT_EQ(d.SbjGrid->item(2, 2)->text(), QStringLiteral("новый"));
    QStringList offered;
    // A test is offered for its rows, not for its table: ptsdRslt serves several instruments, and
    // NoExp 9 brings in the DES alone.
    for (int i = 0; i < d.CBoxImport->count(); ++i) offered << d.CBoxImport->item(i)->text();
    EXPECT_TRUE(offered.contains(QStringLiteral("Jandor")));
    EXPECT_TRUE(offered.contains(QStringLiteral("ЦПМ Равена ПФ")));
    EXPECT_TRUE(offered.contains(QStringLiteral("ШД (DES)")));
    EXPECT_FALSE(offered.contains(QStringLiteral("ОВППС (SСL-90-R)")));  // no rows of that instrument

    // Without the attribute panel the import is refused.
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("Отсутствует информация об импорте признаков.\r\nВведите необходимую информацию."));

    // Redirect the second subject to Petrov: the texts differ, so the user is asked.
    int petrovIndex = 0;
    d.chooseTarget(1, 0);  // builds the list; no match, no question
    for (int i = 0; i < d.ListBoxSbj->count(); ++i)
        if (d.ListBoxSbj->item(i)->text().startsWith(QStringLiteral("Петров Пётр"))) petrovIndex = i;
    // Entry 0 of the list means no card, so a match has to be further down. This also catches the
    // case where the loop found nothing.
    ASSERT_GT(petrovIndex, 0);
    messages.clear();
    d.chooseTarget(1, petrovIndex);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("При импорте результаты испытуемого ")));

    d.openAttributePanel();
    // Another source cannot be opened while values of this one are being assigned.
    EXPECT_FALSE(d.BtnOpen->isEnabled());
    // The field value is taken as a new value of the shell.
    d.showAttribute(1);
    // The value of the field installation has no equal in the shell and is the last row of the
    // grid.
    const int last = d.strgDPSVal->rowCount() - 1;
    ASSERT_GE(last, 0);
    // The column titles a user reads are Russian words or signs.
    for (const QTableWidget* g : {d.SbjGrid, d.strgDPSNM, d.strgDPSVal})
        for (int c = 0; c < g->columnCount(); ++c) {
            const QTableWidgetItem* h = g->horizontalHeaderItem(c);
            const QString title = h ? h->text() : QString();
            EXPECT_FALSE(title.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << g->objectName().toStdString() << ": " << title.toStdString();
        }
    EXPECT_EQ(d.strgDPSVal->item(last, 1)->text(), QStringLiteral(" Совсем особое значение"));
    // Choice 0 takes the value over as a new one instead of assigning it to one the shell has. The
    // checks after the import find it added to ProGroup3.
    d.chooseValue(last, 0);
    EXPECT_EQ(d.strgDPSVal->item(last, 3)->text(), QStringLiteral("0"));
    EXPECT_EQ(d.strgDPSVal->item(last, 0)->text(), QStringLiteral("100"));
    EXPECT_TRUE(d.btnAcceptDps->isEnabled());
    QTest::mouseClick(d.btnAcceptDps, Qt::LeftButton);
    d.closeAttributePanel();
    const int valuesBefore = count(own, QStringLiteral("ProGroup3"));
    messages.clear();
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    ASSERT_FALSE(messages.isEmpty());
    // Five rows: two of the first subject, one of the second and two of the third.
    EXPECT_EQ(messages.last(), QStringLiteral("Импортированы результаты 3 испытуемых. Всего тестов - 5."));

    // Matched: rows added to Ivanov; the status marks the complete test only.
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt"), QStringLiteral("NoSubject=%1").arg(ivanov)), 2);
    // Index 16 is the mark of test 17, the table's test. One of its two rows is complete, so it is
    // marked, and the neighbouring mark stays 0.
    EXPECT_EQ(field(own, QStringLiteral("tblSubjects"), QStringLiteral("NoSbj=%1").arg(ivanov), QStringLiteral("Test"))
                  .toString().mid(16, 2),
              QStringLiteral("*0"));
    EXPECT_EQ(field(own, QStringLiteral("JandorRslt"), QStringLiteral("Summ=304"), QStringLiteral("Scales")).toByteArray(),
              QByteArray(66, '\x05'));
    // Redirected.
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt"), QStringLiteral("NoSubject=%1").arg(petrov)), 1);
    // Two rows went to the matched card and one to the chosen card. Nothing was stored for a
    // subject twice.
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt")), ownRows + 3);
    // New card: its own status string and no work-place link; the timed fields of test 23 kept.
    const QVariant nina = field(own, QStringLiteral("tblSubjects"), QStringLiteral("Sex='ж'"), QStringLiteral("NoSbj"));
    ASSERT_TRUE(nina.isValid());
    const QString ninaFilter = QStringLiteral("NoSbj=%1").arg(nina.toInt());
    EXPECT_EQ(field(own, QStringLiteral("tblSubjects"), ninaFilter, QStringLiteral("Atr")).toInt(), 0);
    const QString status = field(own, QStringLiteral("tblSubjects"), ninaFilter, QStringLiteral("Test")).toString();
    EXPECT_EQ(status.size(), 64);
    // Two marks out of 64, at the indexes 22 and 27 for the tests 23 and 28, show that the
    // source's row of stars was not taken over.
    EXPECT_EQ(status.count(QLatin1Char('*')), 2);
    EXPECT_EQ(status[22], QLatin1Char('*'));
    EXPECT_EQ(status[27], QLatin1Char('*'));
    const QString ninaRows = QStringLiteral("NoSubject=%1").arg(nina.toInt());
    EXPECT_EQ(field(own, QStringLiteral("RavColPRslt"), ninaRows, QStringLiteral("TmLmt")).toInt(), 20);
    EXPECT_EQ(field(own, QStringLiteral("RavColPRslt"), ninaRows, QStringLiteral("Optns")).toInt(), 5779956);
    EXPECT_EQ(field(own, QStringLiteral("RavColPRslt"), ninaRows, QStringLiteral("Time")).toInt(), 1234);
    EXPECT_EQ(field(own, QStringLiteral("ptsdRslt"), ninaRows, QStringLiteral("NoExp")).toInt(), 9);
    // The new attribute value was added and given to the card.
    EXPECT_EQ(count(own, QStringLiteral("ProGroup3")), valuesBefore + 1);
    // The value may have another number here than in the source. The card is therefore followed to
    // the text and not compared with the source's number.
    const int group1 = field(own, QStringLiteral("tblSubjects"), ninaFilter, QStringLiteral("Group1")).toInt();
    EXPECT_EQ(field(own, QStringLiteral("ProGroup3"), QStringLiteral("NoPro=%1").arg(group1), QStringLiteral("Prof")).toString(),
              QStringLiteral("Совсем особое значение"));
    // The first source subject was matched, so the card to show after the import is the existing
    // one and not the first new one.
    EXPECT_EQ(d.firstImported(), ivanov);
}

// The attribute panel with the longest captions the attribute editor takes and long values: the
// dialog stays within a 1280 x 1024 screen and every caption and value is shown whole.
TEST_F(ImportTest, AttributePanelFitsTheScreenWithNamesWhole) {
    // Both installations get the captions, since the panel shows the two sides. "Признак № 1
    // (длинный)" is exactly 21 characters, the length the attribute editor allows.
    for (const db::DatabasePtr& d : {own, src}) {
        db::Table names(d, QStringLiteral("DPSName"));
        names.open();
        names.first();
        names.edit();
        for (int k = 1; k <= 6; ++k)
            names.setValue(QStringLiteral("Fld%1").arg(k), QStringLiteral("Признак № %1 (длинный)").arg(k));
        names.post();
    }
    const QString longValue = QStringLiteral("Высшее профессиональное (специалитет, вечер)");
    const int value =
        add(src, QStringLiteral("ProGroup3"), {{QStringLiteral("Prof"), longValue}});
    // The shell's value differs by two added letters, so the two are similar enough to be compared
    // in the panel but not equal, and both long texts are on screen.
    add(own, QStringLiteral("ProGroup3"), {{QStringLiteral("Prof"), longValue + QStringLiteral("ее")}});
    QVariantMap c = card(QStringLiteral("Иванов Иван"), QDate(1990, 5, 17));
    c[QStringLiteral("Group1")] = value;
    add(src, QStringLiteral("JandorRslt"), row(add(src, QStringLiteral("tblSubjects"), c), 304, true));

    TFormImport& d = dialog();
    d.show();
    d.openSource();
    d.openAttributePanel();
    d.showAttribute(1);
    // Qt lays widgets out later, through posted events. Handling them here makes the sizes below
    // those of the filled panel and not of the empty one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LE(d.minimumSizeHint().width(), 1280);
    // The 32 pixels are left for the title bar, which makes 992 for the content.
    EXPECT_LE(d.minimumSizeHint().height(), 1024 - 32);
    // As large as the screen lets it be (a title bar takes the rest of its height).
    d.resize(1280, 1024 - 32);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // A value is whole if its text and 8 pixels of margin fit the column and the column ends
    // inside the visible part. The second check matters because a wide enough column can still be
    // scrolled out of view. Cells without an item are skipped.
    auto expectWhole = [](QTableWidget* g, std::initializer_list<int> columns) {
        ASSERT_GT(g->rowCount(), 0) << g->objectName().toStdString();
        for (int r = 0; r < g->rowCount(); ++r)
            for (int col : columns) {
                const QTableWidgetItem* it = g->item(r, col);
                if (!it) continue;
                // The cell's text and its margins within the column.
                EXPECT_LE(g->fontMetrics().horizontalAdvance(it->text()) + 8, g->columnWidth(col))
                    << it->text().toStdString();
                EXPECT_LE(g->columnViewportPosition(col) + g->columnWidth(col), g->viewport()->width())
                    << it->text().toStdString();
            }
    };
    expectWhole(d.strgDPSNM, {1, 2});
    expectWhole(d.strgDPSVal, {1, 2});
}

// Importing the same source again says how many of its rows the cards already hold and leaves
// them out, unless the user asks for them twice.
TEST_F(ImportTest, RowsAlreadyImportedAreCountedAndLeftOut) {
    const int s1 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Иванов Иван"), QDate(1990, 5, 17)));
    QVariantMap first = row(s1, 480, true);
    first[QStringLiteral("Resp")] = QByteArray(240, 'a');
    add(src, QStringLiteral("JandorRslt"), first);
    // Same day, test, sum and completeness as the first row. If the comparison left out the
    // answers, the two would be taken for one and the counts below would be short.
    QVariantMap second = row(s1, 480, true);
    second[QStringLiteral("Resp")] = QByteArray(240, 'e');  // same day, other answers
    add(src, QStringLiteral("JandorRslt"), second);
    QVariantMap des = row(s1, 28, true);
    des[QStringLiteral("NoExp")] = 9;
    des[QStringLiteral("SclScrVal")] = QByteArray(148, '\x02');
    add(src, QStringLiteral("ptsdRslt"), des);
    const int ownRows = count(own, QStringLiteral("JandorRslt"));

    // Goes through the whole import with a new dialog and gives back what was said after the
    // button was pressed. The attribute panel is opened and closed because the import is refused
    // without it.
    const auto importAll = [this](std::deque<ui::Button> replies) {
        imp.reset();  // the dialog before the window that owns it
        window.reset();
        TFormImport& d = dialog();
        d.openSource();
        d.openAttributePanel();
        d.closeAttributePanel();
        // Messages from opening the source are dropped and the replies set only now, so the first
        // reply goes to the first question of the import itself.
        messages.clear();
        answers = std::move(replies);
        QTest::mouseClick(d.btnImport, Qt::LeftButton);
        return messages;
    };
    QStringList said = importAll({});
    EXPECT_EQ(said.filter(QStringLiteral("уже есть в картотеке")).size(), 0);
    EXPECT_EQ(said.last(), QStringLiteral("Импортированы результаты 1 испытуемого. Всего тестов - 3."));

    QVariantMap later = row(s1, 100, false);  // a testing made since
    later[QStringLiteral("Date")] = QDate(2022, 5, 1);
    add(src, QStringLiteral("JandorRslt"), later);
    // Yes leaves out the three rows the card already has, and the later row alone is imported. The
    // table then holds 2 + 1 = 3 rows more than at the start.
    said = importAll({QMessageBox::Yes});
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Из 4 результатов тестов, выбранных для импорта, 3 уже есть в картотеке")))
        << said[0].toStdString();
    EXPECT_EQ(said.last(), QStringLiteral("Импортированы результаты 1 испытуемого. Всего тестов - 1."));
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt")), ownRows + 3);
    EXPECT_EQ(count(own, QStringLiteral("ptsdRslt")), 1);

    said = importAll({QMessageBox::No});  // asked for twice
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Из 4 результатов тестов, выбранных для импорта, 4 уже есть")));
    // After No all four rows are stored again: the three of this table make 3 + 3 = 6, and
    // ptsdRslt goes from 1 to 2.
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt")), ownRows + 6);
    EXPECT_EQ(count(own, QStringLiteral("ptsdRslt")), 2);
}

// The import with the shell's database on each engine, and a fault that the database plants:
// a refused statement, or one that ends the whole transaction (as a full disk ends the embedded
// engine's, a lost connection the server's).
class ImportFault : public ImportTest,
                    public ::testing::WithParamInterface<std::tuple<db::test::EngineKind, bool>> {
protected:
    void SetUp() override {
        // Set before the base SetUp, which reads it to decide where the shell's database is made.
        onServer = std::get<0>(GetParam()) == db::test::EngineKind::Server;
        ImportTest::SetUp();
    }
    // The shell's database refuses a result row with Summ 999.
    void refuse999() {
        const bool endTransaction = std::get<1>(GetParam());
        if (onServer) {
            // The trigger function raises an error, which refuses the insert, or ends its own
            // server process, which cuts the connection in the middle of the transaction. RETURN
            // NEW lets rows with any other Summ through.
            db::test::runOnServerDatabase(
                serverName,
                QStringLiteral("CREATE FUNCTION refuse_999() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF NEW.\"Summ\" = 999 THEN %1; END IF; RETURN NEW; END $$; "
                               "CREATE TRIGGER refuse_999 BEFORE INSERT ON \"JandorRslt\" FOR EACH ROW "
                               "EXECUTE FUNCTION refuse_999();")
                    .arg(endTransaction ? QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid())")
                                        : QStringLiteral("RAISE EXCEPTION 'disk full'")));
        } else {
            // In SQLite, RAISE(ABORT) undoes the one statement and leaves the transaction open,
            // while RAISE(ROLLBACK) ends the transaction too. The import has to cope with both, as
            // a later rollback finds nothing open in the second case.
            own->executeScript(QStringLiteral("CREATE TRIGGER refuse_999 BEFORE INSERT ON JandorRslt WHEN NEW.Summ = 999 "
                                              "BEGIN SELECT RAISE(%1, 'disk full'); END;")
                                   .arg(endTransaction ? QStringLiteral("ROLLBACK") : QStringLiteral("ABORT")));
        }
    }
    void allow999() {
        if (onServer)
            db::test::runOnServerDatabase(serverName, QStringLiteral("DROP TRIGGER refuse_999 ON \"JandorRslt\""));
        else
            own->executeScript(QStringLiteral("DROP TRIGGER refuse_999;"));
    }
};

// A subject the database refuses stops the import: nothing of it stays, every subject before it
// is stored and said to be, and a second import from the same dialog brings the rest without a
// second card for anyone.
TEST_P(ImportFault, KeepsTheSubjectsBeforeAndASecondImportBringsTheRest) {
    const int s1 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Первый"), QDate(1990, 1, 1)));
    const int s2 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Второй"), QDate(1991, 1, 1)));
    // One complete row for the first subject, which must survive the failure of the second.
    add(src, QStringLiteral("JandorRslt"), row(s1, 304, true));
    add(src, QStringLiteral("JandorRslt"), row(s2, 304, true));  // complete, and written first
    add(src, QStringLiteral("JandorRslt"), row(s2, 999, false));  // the database refuses this one
    refuse999();
    const int cards = count(own, QStringLiteral("tblSubjects"));
    const int rows = count(own, QStringLiteral("JandorRslt"));

    TFormImport& d = dialog();
    d.openSource();
    d.openAttributePanel();
    d.closeAttributePanel();
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    ASSERT_GE(messages.size(), 2);
    // The failure is told first and the summary last, so it is the message before the last.
    const QString failure = messages[messages.size() - 2];
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Не удалось импортировать испытуемого Второй  01.01.1991:")))
        << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(QStringLiteral("данные этого испытуемого не записаны, импортированные ранее сохранены.")))
        << failure.toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("Импортированы результаты 1 испытуемого. Всего тестов - 1."));
    // The first subject stays; of the second nothing: no card, no complete row, no status.
    EXPECT_EQ(count(own, QStringLiteral("tblSubjects"), QStringLiteral("FIO='Первый'")), 1);
    EXPECT_EQ(count(own, QStringLiteral("tblSubjects"), QStringLiteral("FIO='Второй'")), 0);
    EXPECT_EQ(count(own, QStringLiteral("tblSubjects")), cards + 1);
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt")), rows + 1);

    // Imported again once the fault is gone: the first subject's row is found on its card.
    allow999();
    d.openAttributePanel();
    d.closeAttributePanel();
    messages.clear();
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 2) << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Из 3 результатов тестов, выбранных для импорта, 1 уже есть")))
        << messages[0].toStdString();
    // Both subjects are counted, although the first brought no new row: its one row was found on
    // the card and left out. The two tests are those of the second subject.
    EXPECT_EQ(messages.last(), QStringLiteral("Импортированы результаты 2 испытуемых. Всего тестов - 2."));
    EXPECT_EQ(count(own, QStringLiteral("tblSubjects"), QStringLiteral("FIO='Первый'")), 1);
    EXPECT_EQ(count(own, QStringLiteral("tblSubjects"), QStringLiteral("FIO='Второй'")), 1);
    // One row from the first import and two from the second. A repeat of the first subject's row
    // would make it four more.
    EXPECT_EQ(count(own, QStringLiteral("JandorRslt")), rows + 3);
    // The grid names the card made by the first import, which is why the second one does not make
    // another.
    EXPECT_EQ(d.SbjGrid->item(0, 2)->text(), QStringLiteral("Первый  01.01.1990"));
}

// Two engines times two kinds of fault give four runs of the test.
INSTANTIATE_TEST_SUITE_P(
    EnginesAndFaults, ImportFault,
    ::testing::Combine(::testing::Values(db::test::EngineKind::Embedded, db::test::EngineKind::Server),
                       ::testing::Bool()),
    [](const auto& info) {
        // The engine's name and the fault together make each run's name unique, as the test
        // framework requires.
        return std::string(db::test::engineName(std::get<0>(info.param))) +
               (std::get<1>(info.param) ? "TransactionEnded" : "StatementRefused");
    });

// The shell's database on either engine.
class EitherEngine : public ImportTest, public ::testing::WithParamInterface<db::test::EngineKind> {
protected:
    void SetUp() override {
        onServer = GetParam() == db::test::EngineKind::Server;
        ImportTest::SetUp();
    }
    // Every source subject imported as a new card; the cards in the order imported.
    QVector<int> importAllAsNew() {
        // Uses the import classes without the dialog. The empty maps leave attributes unassigned,
        // and source.tests asks for every test found.
        ImportSource source;
        EXPECT_EQ(OpenImportSource(own, src->filePath(), source), SourceCheck::Ok);
        std::array<AttributeMap, 6> maps{};
        ImportRun run(own, source, maps, source.tests);
        // The target 0 asks for a new card, even if one with the same name exists.
        for (int i = 0; i < source.subjects.size(); ++i) run.importSubject(i, 0);
        // The cards are read after finish(), when the run is complete.
        run.finish();
        QVector<int> cards;
        for (const ImportRun::Stored& st : run.stored) cards << st.card;
        return cards;
    }
    void remove(const QString& filter) {
        db::Table t(own, QStringLiteral("tblSubjects"));
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
        // Removing a row changes the filtered set, so the loop goes back to the first row each
        // time until none is left.
        while (!t.isEmpty()) {
            t.first();
            t.remove();
        }
    }
};

// New cards take the numbers after the highest the card index has given, as the engine counts
// them: past a gap, past a highest card since deleted, and in a card index left empty; each
// card gets its own subject's row.
TEST_P(EitherEngine, ImportedCardsFollowTheHighestNumberGiven) {
    const int s1 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Первый"), QDate(1990, 1, 1)));
    const int s2 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Второй"), QDate(1991, 1, 1)));
    add(src, QStringLiteral("JandorRslt"), row(s1, 301, true));
    add(src, QStringLiteral("JandorRslt"), row(s2, 302, true));
    int highest = 0;
    for (int k = 0; k < 5; ++k)
        highest = add(own, QStringLiteral("tblSubjects"), card(QStringLiteral("Свой %1").arg(k), QDate(1980, 1, 1)));

    // The cases build on each other, because highest moves on after each import. If the first five
    // cards are 1 to 5, card 3 is deleted and 6 and 7 are given; then 7 is deleted and 8 and 9 are
    // given; then every card goes and 10 and 11 are given.
    struct Case {
        const char* what;
        int below;  // the card this far below the highest is deleted before the import; -1: every card
    };
    const Case cases[] = {{"a gap below the highest", 2}, {"the highest deleted", 0}, {"no card left", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove(c.below < 0 ? QStringLiteral("NoSbj>0") : QStringLiteral("NoSbj=%1").arg(highest - c.below));
        const QVector<int> cards = importAllAsNew();
        // A number once given must not come back. Result rows point to their card by number alone,
        // so a reused one could tie old rows to a new person.
        ASSERT_EQ(cards, (QVector<int>{highest + 1, highest + 2}));
        for (int k = 0; k < 2; ++k) {
            const QString on = QStringLiteral("NoSubject=%1").arg(cards[k]);
            EXPECT_EQ(field(own, QStringLiteral("tblSubjects"), QStringLiteral("NoSbj=%1").arg(cards[k]), QStringLiteral("FIO")),
                      k ? QStringLiteral("Второй") : QStringLiteral("Первый"));
            EXPECT_EQ(count(own, QStringLiteral("JandorRslt"), on), 1);
            // The sums 301 and 302 tell the two source rows apart, so swapped cards would be
            // noticed.
            EXPECT_EQ(field(own, QStringLiteral("JandorRslt"), on, QStringLiteral("Summ")).toInt(), 301 + k);
        }
        highest = cards.last();
    }
}

// A source subject is the card of the same name, letter case aside, and the same birth date (none
// on both sides counts as the same); of two such cards the earlier; a name that only begins the
// same, or another date, is a new subject.
TEST_P(EitherEngine, SourceSubjectsFindTheEarliestCardOfTheSameNameAndBirthDate) {
    const int first = add(own, QStringLiteral("tblSubjects"), card(QStringLiteral("Иванов Иван"), QDate(1990, 5, 17)));
    // The same person by the rule, stored later. Matching must give the earlier card, so this
    // number is not kept.
    add(own, QStringLiteral("tblSubjects"), card(QStringLiteral("иванов иван"), QDate(1990, 5, 17)));
    const int petrov = add(own, QStringLiteral("tblSubjects"), card(QStringLiteral("Петров Пётр"), QDate(1985, 1, 2)));
    QVariantMap noDate = card(QStringLiteral("Сидоров"), QDate());
    // The field is left out altogether, so the card has no birth date instead of an invalid one.
    noDate.remove(QStringLiteral("BDay"));
    const int undated = add(own, QStringLiteral("tblSubjects"), noDate);

    struct Case {
        const char* fio;
        QDate bday;
        int card;
    };
    // The expected card is 0 where the subject is new: one day off in the date, a date on one side
    // only, or a name that is just the beginning of another.
    const Case cases[] = {
        {"ИВАНОВ ИВАН", QDate(1990, 5, 17), first},  {"ПЕТРОВ ПЁТР", QDate(1985, 1, 2), petrov},
        {"Петров Пётр", QDate(1985, 1, 3), 0},       {"Сидоров", QDate(), undated},
        {"Сидоров", QDate(1970, 1, 1), 0},            {"Иванов", QDate(1990, 5, 17), 0},
    };
    ImportSource source;
    QVector<int> expected;
    for (const Case& c : cases) {
        // Built by hand, without a source file: a subject is a list of 11 fields with the name at
        // index 1 and the birth date at index 2. A missing date is a null value.
        QVariantList subject(11);
        subject[1] = QString::fromUtf8(c.fio);
        subject[2] = c.bday.isValid() ? QVariant(c.bday) : QVariant();
        source.subjects.push_back(subject);
        expected << c.card;
    }
    EXPECT_EQ(MatchSubjects(own, source), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, EitherEngine,
                         ::testing::Values(db::test::EngineKind::Embedded, db::test::EngineKind::Server),
                         [](const auto& info) { return std::string(db::test::engineName(info.param)); });

// The scale export reads its rows by statements of its own: on the server it writes the file it
// writes from the embedded engine, for a batch in number order and for one in name order.
TEST_P(EitherEngine, ScaleExportIsTheSameFile) {
    // The same cards and rows go into both databases. src is embedded in either run, so its file
    // is the one the server's is measured against.
    for (const db::DatabasePtr& d : {own, src}) {
        const int first = add(d, QStringLiteral("tblSubjects"), card(QStringLiteral("Яковлев"), QDate(1990, 1, 1)));
        // The second card comes first by name, so the two index settings below really give two
        // different orders.
        const int second = add(d, QStringLiteral("tblSubjects"), card(QStringLiteral("Абрамов"), QDate(1991, 2, 3)));
        for (int k = 0; k < 3; ++k) {
            // The rows alternate between the cards: second, first, second. Rows read in table
            // order would therefore mix the subjects unless they are sorted to their card.
            QVariantMap r = row(k == 1 ? first : second, 300 + k, k != 2);
            QByteArray scales(66, '\0');
            scales[0] = char(k);  // a divisor of 2 for the second row: values with a decimal
            // For k = 2 the words are 4, 7, 10, 13, 16 and 19, and the divisor 2 gives the 2,0 to
            // 9,5 looked for below. Each fits one byte, so the high bytes stay zero.
            for (int w = 1; w <= 6; ++w) scales[2 * w] = char(w * (k + 1) + 1);
            r.insert(QStringLiteral("Scales"), scales);
            r.insert(QStringLiteral("Date"), QDate(2022, 4, 1 + k));
            add(d, QStringLiteral("RavAPMRslt"), r);
        }
    }
    for (const QString& index : {QString(), QStringLiteral("IndxFIO")}) {
        SCOPED_TRACE(index.toStdString());
        QByteArray files[2];
        for (int e = 0; e < 2; ++e) {
            db::Table sbj(e ? src : own, QStringLiteral("tblSubjects"));
            sbj.setIndexName(index);
            sbj.open();
            ScaleExportRequest r;
            r.tests = {10, 1};
            r.today = QDate(2024, 3, 9);
            const QString path = dir.filePath(QStringLiteral("scales%1.txt").arg(e));
            QString error;
            ASSERT_TRUE(WriteScaleExport(e ? src : own, sbj, r, path, &error)) << error.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            files[e] = f.readAll();
        }
        EXPECT_EQ(files[0], files[1]);
        // This class sets no locale, so the separator is asked for instead of written out.
        const QByteArray point(1, text::decimalSeparator().toLatin1());
        // Two equal files could both lack the values, so one line is also checked for what it
        // should say.
        EXPECT_TRUE(files[0].contains("\t2" + point + "0\t3" + point + "5\t5" + point + "0\t6" + point + "5\t8" + point +
                                      "0\t9" + point + "5\r\n"))
            << files[0].constData();
    }
}

TEST_F(ImportTest, RefusesItsOwnDatabaseAndSourcesWithoutResults) {
    TFormImport& d = dialog();
    // The detours through "." and ".." spell the path differently from the shell's own, so
    // comparing the two as plain text would not recognise the file.
    d.chooseFile = [this] { return target + QStringLiteral("/./DBNetKvari0/../DBNetKvari0/") + QString::fromLatin1(db::kDatabaseFileName); };
    d.openSource();
    EXPECT_EQ(messages.last(), QStringLiteral("Попытка импортировать базу данных самое в себя. Импорт невозможен."));
    d.chooseFile = [this] { return src->filePath(); };
    d.openSource();  // the field installation has no subjects yet
    EXPECT_EQ(messages.last(), QStringLiteral("Пустая база данных, импорт невозможен."));
    // One subject and no results: the source now passes the check for an empty card index and
    // fails at the next one.
    add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Первый"), QDate(1990, 1, 1)));
    d.openSource();
    EXPECT_EQ(messages.last(), QStringLiteral("Файлы результатов не найдены. Импорт )невозможен."));
    EXPECT_FALSE(d.btnImport->isEnabled());
}

// The import reads its source and never writes it: a source in rollback-journal mode stays in
// that mode, byte for byte as it was, through the opening and the whole import.
TEST_F(ImportTest, LeavesItsSourceByteForByteAsItWas) {
    const int s1 = add(src, QStringLiteral("tblSubjects"), card(QStringLiteral("Первый"), QDate(1990, 1, 1)));
    add(src, QStringLiteral("JandorRslt"), row(s1, 12, false));
    // Takes the source out of write-ahead logging, so that its whole content is in the one file
    // that is hashed.
    src->executeScript(QStringLiteral("PRAGMA journal_mode=DELETE;"));
    const QString file = src->filePath();
    src.reset();  // the field installation is closed, as a copy brought in would be
    const auto hash = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = hash();
    ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));

    TFormImport& d = dialog();
    // The default function would read the path from src, which is closed by now.
    d.chooseFile = [&] { return file; };
    d.openSource();
    ASSERT_EQ(d.SbjGrid->rowCount(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
    ImportSource source;
    ASSERT_EQ(OpenImportSource(own, file, source), SourceCheck::Ok);
    std::array<AttributeMap, 6> maps{};
    // The import itself runs here without the dialog, on a second opening of the same file, so
    // both ways of reading the source are covered by one hash.
    ImportRun run(own, source, maps, source.tests);
    run.importSubject(0, 0);
    run.finish();
    EXPECT_EQ(count(own, QStringLiteral("tblSubjects"), QStringLiteral("FIO='Первый'")), 1);
    // Both readers are closed before the file is hashed again, so anything written on closing
    // would show as well.
    imp.reset();
    source = {};
    EXPECT_EQ(hash(), before);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(20);
    EXPECT_EQ(header.at(18), 1);  // the file format's rollback-journal mark, not the log's 2
}

// A source that is no database says so, with its file, and is not taken for an empty one.
TEST_F(ImportTest, ADamagedSourceSaysWhatIsWrongWithWhichFile) {
    const QString file = src->filePath();
    src.reset();
    // A log left beside the file could otherwise be applied to it and hide the damage.
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two pages' worth of one letter: the size is plausible, but the header that marks an
        // SQLite file is missing.
        f.write(QByteArray(8192, 'x'));
    }
    TFormImport& d = dialog();
    d.chooseFile = [&] { return file; };
    d.openSource();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Файл ") + QDir::toNativeSeparators(file) +
                                           QStringLiteral(" не читается как база данных комплекса: ")))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("Импорт невозможен.")));
    EXPECT_FALSE(d.btnImport->isEnabled());
}

// Every path to the shell's own database file is refused before it is opened: a second
// connection, once closed, took the shell's journal with it, and a hard link imported the
// shell's own rows again.
TEST_F(ImportTest, RefusesItsOwnDatabaseByAnyPathWithoutTouchingIt) {
    const QString ownDir = target + QStringLiteral("/DBNetKvari0");
    const QString ownFile = ownDir + QLatin1Char('/') + QString::fromLatin1(db::kDatabaseFileName);
    const QString hardDir = dir.filePath(QStringLiteral("hard"));
    ASSERT_TRUE(QDir().mkpath(hardDir));
    const QString hardFile = hardDir + QLatin1Char('/') + QString::fromLatin1(db::kDatabaseFileName);
    // A hard link is a second name for the same file with no link to follow, so resolving paths
    // cannot reveal it. The file itself has to be compared.
    ASSERT_EQ(::link(QFile::encodeName(ownFile).constData(), QFile::encodeName(hardFile).constData()), 0);
    ASSERT_TRUE(QFile::link(ownDir, dir.filePath(QStringLiteral("linked"))));
    ASSERT_TRUE(QFile::link(ownFile, dir.filePath(QStringLiteral("file-link"))));

    TFormImport& d = dialog();
    // The rows are written through the main window's connection, the one whose journal would be
    // lost.
    const db::DatabasePtr shellDb = window->database();
    const int before = add(shellDb, QStringLiteral("tblSubjects"), card(QStringLiteral("До"), QDate(1990, 1, 1)));
    const int cards = count(shellDb, QStringLiteral("tblSubjects"));
    // The file through a hard link, through a linked folder and through a symbolic link, and last
    // a folder chosen instead of a file.
    for (const QString& chosen : {hardFile, dir.filePath(QStringLiteral("linked/")) + QString::fromLatin1(db::kDatabaseFileName),
                                  dir.filePath(QStringLiteral("file-link")), hardDir}) {
        SCOPED_TRACE(chosen.toStdString());
        messages.clear();
        d.chooseFile = [chosen] { return chosen; };
        d.openSource();
        // Exactly one message: the refusal comes at once, with no complaint about the content
        // before it.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last(), QStringLiteral("Попытка импортировать базу данных самое в себя. Импорт невозможен."));
        EXPECT_FALSE(d.btnImport->isEnabled());
    }
    // The shell's connection keeps its journal: what it wrote before and writes after is seen
    // by another program's connection.
    const QString ours = QFileInfo(dir.path()).canonicalFilePath();
    // Linux shows each open file of the process as a link here, and adds " (deleted)" to one whose
    // file is gone. A journal removed under the shell's connection would appear that way. The
    // System filter is needed to list such broken links.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        const QString open = fd.symLinkTarget();
        if (open.startsWith(ours)) {
            EXPECT_FALSE(open.endsWith(QStringLiteral(" (deleted)"))) << open.toStdString();
        }
    }
    const int after = add(shellDb, QStringLiteral("tblSubjects"), card(QStringLiteral("После"), QDate(1990, 1, 2)));
    // A new connection sees just what is really in the database and its journal, so a write that
    // went into a deleted journal would be missing.
    const db::DatabasePtr other = db::Database::openAlias(target);
    EXPECT_EQ(count(other, QStringLiteral("tblSubjects"), QStringLiteral("NoSbj=%1").arg(before)), 1);
    EXPECT_EQ(count(other, QStringLiteral("tblSubjects"), QStringLiteral("NoSbj=%1").arg(after)), 1);
    EXPECT_EQ(count(other, QStringLiteral("tblSubjects")), cards + 1);
}

// The ending follows Russian grammar: singular for numbers that end in 1, except those that end in
// 11. So 21 takes "ого", while 11 and 111 take "ых".
TEST(ImportSuffix, FollowsTheCount) {
    EXPECT_EQ(ImportedSuffix(1), QStringLiteral("ого"));
    EXPECT_EQ(ImportedSuffix(3), QStringLiteral("ых"));
    EXPECT_EQ(ImportedSuffix(111), QStringLiteral("ых"));
    EXPECT_EQ(ImportedSuffix(11), QStringLiteral("ых"));
    EXPECT_EQ(ImportedSuffix(21), QStringLiteral("ого"));
}
