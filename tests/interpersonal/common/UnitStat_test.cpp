// The norm editor on a norm table of seven built-in sets and three of the user's, with the
// messages answered by the test.

#include "UnitStat.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "db/Table.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

namespace interpersonal {
namespace {

// Indexes 0 to 6 are built in, so with the ten rows of SetUp the user's sets are 7, 8 and 9. A
// limit of 900 stands for the cell value 9.00.
NormTableSetup brantisSetup() {
    NormTableSetup s;
    s.table = QStringLiteral("BrantisNorms");
    s.scales = {"Ie", "Iw", "Ce", "Cw", "Ae", "Aw"};
    s.builtIn = 7;
    s.maxValue100 = 900;
    s.helpIndex = 24;
    s.renameAtCreation = true;
    s.selectedSample = true;
    return s;
}

// Gives each test a fresh database in its own temporary folder. Messages are collected in
// messages, and questions are answered from answers in order.
class NormEditor : public testing::Test {
  protected:
    void SetUp() override {
        database = db::Database::openFolder(dir.path(), true);
        database->executeScript(testsupport::schemaScript(QStringLiteral("brantis.sql")));
        database->executeScript(testsupport::schemaScript(QStringLiteral("interpersonal.sql")));
        norms = std::make_unique<db::Table>(database, QStringLiteral("BrantisNorms"));
        norms->open();
        // The mean tells the sets apart: the set at index k is named with k + 1 and has the mean
        // 401 + k, so 408 can only come from index 7.
        for (int i = 1; i <= 10; ++i) {
            MeanSdNormSet set;
            set.name = QStringLiteral("Нормы %1").arg(i);
            set.means = QVector<qint32>(6, 400 + i);
            set.sds = QVector<qint32>(6, 150);
            WriteMeanSdNorm(*norms, set, 6);
        }
        // Yes is the answer unless a test has queued another, so a test that says nothing about
        // answers confirms everything.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
        });
    }
    // The editor goes first because it refers to norms. The handler captures this fixture and must
    // not stay installed after it.
    void TearDown() override {
        editor.reset();
        ui::setMessageHandler({});
    }
    // The count passed is always 10, the rows written by SetUp, even when a test reopens the
    // editor after a deletion.
    void open(int normIndex, TFormStat::SampleFn sample = {}) {
        editor = std::make_unique<TFormStat>(nullptr, brantisSetup(), *norms, normIndex, 10,
                                             std::move(sample), dir.path());
    }
    // setCurrentIndex does not emit activated, so the command that a user's choice would trigger
    // is called directly.
    void choose(int index) {
        editor->cbNorm->setCurrentIndex(index);
        editor->chooseSet(index);
    }
    // scale counts from 0 and the label column is skipped; row 1 is the mean and row 2 the SD.
    void setCell(int row, int scale, const QString& text) {
        editor->StrGrid->item(row, scale + 1)->setText(text);
    }
    // Reads the table anew, so a check sees what was written and not the editor's own copy.
    MeanSdNormSet stored(int index) { return LoadMeanSdNorms(*norms, 6).at(index); }

    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> norms;
    std::unique_ptr<TFormStat> editor;
    QStringList messages;
    QList<ui::Button> answers;
};

TEST_F(NormEditor, OpensOnTheSetInForceWithBothButtonsOff) {
    open(8);
    EXPECT_EQ(editor->cbNorm->count(), 10);
    EXPECT_EQ(editor->cbNorm->currentIndex(), 8);
    // Index 8 is the ninth set, with the mean 409 shown as 4,09.
    EXPECT_EQ(editor->EditMn->text(), QStringLiteral("Нормы 9"));
    EXPECT_EQ(editor->StrGrid->item(1, 1)->text(), QStringLiteral("4,09"));
    EXPECT_EQ(editor->StrGrid->item(2, 6)->text(), QStringLiteral("1,50"));
    EXPECT_EQ(editor->StrGrid->item(0, 1)->text(), QStringLiteral(" Ie"));
    EXPECT_FALSE(editor->BtnSave->isEnabled());
    EXPECT_FALSE(editor->BtnClear->isEnabled());
    setCell(1, 0, QStringLiteral("5.00"));
    EXPECT_TRUE(editor->BtnSave->isEnabled());
    EXPECT_FALSE(editor->BtnClear->isEnabled());
}

TEST_F(NormEditor, SavesOverTheUsersSetsButNotTheBuiltInOnes) {
    open(0);
    choose(2);
    setCell(1, 0, QStringLiteral("5.00"));
    // Index 2 is below the seven built-in sets, so the save stops before any question and the
    // stored mean stays 403.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(messages.last(), QStringLiteral("Эти нормы не подлежат изменению. Сохранение невозможно."));
    EXPECT_EQ(stored(2).means[0], 403);

    choose(7);
    // One cell uses a point and the other a comma; both are read, as 555 and 250.
    setCell(1, 0, QStringLiteral("5.55"));
    setCell(2, 5, QStringLiteral("2,5"));
    editor->EditCom->setText(QStringLiteral("после правки"));
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(messages.last(),
              QStringLiteral("Нормы будут сохранены (перезаписаны) под названием \"Нормы 8\". Продолжить?"));
    const MeanSdNormSet s = stored(7);
    EXPECT_EQ(s.means[0], 555);
    EXPECT_EQ(s.sds[5], 250);
    EXPECT_EQ(s.comment, QStringLiteral("после правки"));
    EXPECT_FALSE(editor->BtnSave->isEnabled());
}

// A name, comment or age put in by an on-screen keyboard (through the accessibility interface,
// without key presses) opens the way to storing it, as typing does.
TEST_F(NormEditor, StoresTextPutInThroughAccessibility) {
    open(0);
    choose(7);
    const struct {
        QLineEdit* field;
        QPushButton* store;  // the button that stores the field
        QString text;
        QString (*read)(const MeanSdNormSet&);
    } cases[] = {
        {editor->EditCom, editor->BtnSave, QStringLiteral("с экранной клавиатуры"),
         [](const MeanSdNormSet& s) { return s.comment; }},
        {editor->EditAge, editor->BtnSave, QStringLiteral("20-30"),
         [](const MeanSdNormSet& s) { return s.age; }},
        {editor->EditMn, editor->BtnClear, QStringLiteral("Свои"),
         [](const MeanSdNormSet& s) { return s.name; }},
    };
    // Each case is stored by a click on its own button and read back from the table. The question
    // asked by save gets the default Yes.
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::putTextAccessibly(c.field, c.text));
        EXPECT_TRUE(c.store->isEnabled()) << c.text.toStdString();
        c.store->click();
        EXPECT_EQ(c.read(stored(7)), c.text);
    }
}

TEST_F(NormEditor, RefusesAValueOutOfRangeNamingIt) {
    open(0);
    choose(7);
    setCell(2, 3, QStringLiteral("9.01"));
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(messages.last(), QStringLiteral("Значение \"9.01\" - некорректно."));
    EXPECT_EQ(editor->StrGrid->currentRow(), 2);
    // Scale 3 stands in column 4, and the refused cell has become the current one.
    EXPECT_EQ(editor->StrGrid->currentColumn(), 4);
    EXPECT_EQ(stored(7).sds[3], 150);
    // No answered question stores nothing either.
    setCell(2, 3, QStringLiteral("0.01"));
    answers << QMessageBox::No;
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(stored(7).sds[3], 150);
}

TEST_F(NormEditor, SavesAsNewUnderANameNotTakenInAnyLetterCase) {
    open(0);
    choose(7);
    // Differs from the third set's name only in its first letter's case, which is enough to count
    // as taken.
    editor->EditMn->setText(QStringLiteral("нормы 3"));
    EXPECT_FALSE(editor->saveAsNew());
    EXPECT_EQ(messages.last(), QStringLiteral("Нормы нормы 3 уже существуют. Смените название норм."));
    editor->EditMn->setText(QString());
    EXPECT_FALSE(editor->saveAsNew());
    EXPECT_EQ(messages.last(), QStringLiteral("Пустое название норм."));
    editor->EditMn->setText(QStringLiteral("Свои"));
    EXPECT_TRUE(editor->saveAsNew());
    EXPECT_EQ(editor->cbNorm->count(), 11);
    EXPECT_EQ(editor->cbNorm->currentText(), QStringLiteral("Свои"));
    EXPECT_EQ(editor->selectedIndex(), 10);
    EXPECT_EQ(editor->normCount(), 11);
    // The values come from the fields, which still show the set at index 7, hence the mean 408.
    EXPECT_EQ(stored(10).means[0], 408);
}

// A shipped set takes a new name like the user's own, its values untouched; a name that is
// blank or another set's (in any letters) is refused.
TEST_F(NormEditor, RenamesShippedAndOwnSets) {
    open(0);
    choose(1);
    editor->EditMn->setText(QStringLiteral("Школьники"));
    EXPECT_TRUE(editor->rename());
    EXPECT_EQ(stored(1).name, QStringLiteral("Школьники"));
    // Index 1 was written with 402 and 150, and renaming must leave both alone.
    EXPECT_EQ(stored(1).means, QVector<qint32>(6, 402));
    EXPECT_EQ(stored(1).sds, QVector<qint32>(6, 150));
    EXPECT_EQ(editor->cbNorm->itemText(1), QStringLiteral("Школьники"));
    EXPECT_FALSE(editor->BtnClear->isEnabled());
    choose(8);
    editor->EditMn->setText(QStringLiteral("  "));
    EXPECT_FALSE(editor->rename());
    EXPECT_EQ(messages.last(), QStringLiteral("Пустое название норм."));
    // The name of the set at index 9 in capitals, while index 8 is being renamed.
    editor->EditMn->setText(QStringLiteral("НОРМЫ 10"));
    EXPECT_FALSE(editor->rename());
    editor->EditMn->setText(QStringLiteral("Нормы 9"));  // its own name in the same letters
    EXPECT_TRUE(editor->rename());
    editor->EditMn->setText(QStringLiteral("Иначе"));
    EXPECT_TRUE(editor->rename());
    EXPECT_EQ(stored(8).name, QStringLiteral("Иначе"));
    EXPECT_EQ(editor->cbNorm->itemText(8), QStringLiteral("Иначе"));
}

TEST_F(NormEditor, DeletesNeitherBuiltInSetsNorTheSetInForce) {
    open(9);
    choose(3);
    EXPECT_FALSE(editor->deleteSet());
    EXPECT_EQ(messages.last(), QStringLiteral("Эти нормы не подлежат удалению."));
    choose(9);
    EXPECT_FALSE(editor->deleteSet());
    EXPECT_EQ(messages.last(), QStringLiteral("Эти нормы используются в данный момент в основном окне и "
                                              "поэтому не могут быть удалены."));
    // Deleting a set listed before the one in force keeps the main window on the same set.
    choose(8);
    EXPECT_TRUE(editor->deleteSet());
    EXPECT_EQ(messages.last(), QStringLiteral("Нормы \"Нормы 9\" удаляется. Удалить?"));
    // The set in force was at index 9 and moved up by one. It is also the one shown now, as it
    // followed the deleted set.
    EXPECT_EQ(editor->normIndex(), 8);
    EXPECT_EQ(editor->normCount(), 9);
    EXPECT_EQ(stored(8).name, QStringLiteral("Нормы 10"));
    EXPECT_EQ(editor->EditMn->text(), QStringLiteral("Нормы 10"));
    // The last set deleted: the one before it is shown.
    open(0);
    // Nine sets are left, so index 8 is the last. The queued No stops the first attempt and the
    // second gets the default Yes, after which the selection steps back to 7.
    choose(8);
    answers << QMessageBox::No;
    EXPECT_FALSE(editor->deleteSet());
    EXPECT_TRUE(editor->deleteSet());
    EXPECT_EQ(editor->selectedIndex(), 7);
    EXPECT_EQ(editor->EditMn->text(), QStringLiteral("Нормы 8"));
}

TEST_F(NormEditor, MakesASetFromTwoCompleteTestingsOrMore) {
    QVector<NormSampleRow> rows = {{300, true, {3, 1, 1, 1, 1, 1}}};
    // rows is captured by reference, so the testing appended later is seen by the next call.
    open(0, [&] { return rows; });
    editor->setFromSample();
    EXPECT_EQ(messages.last(), QStringLiteral("Не может создать нормы по данной выбоке. Число "
                                              "завершенных тестирований должно быть не менее двух."));
    // The refusal left the fields on the set shown before.
    EXPECT_EQ(editor->EditMn->text(), QStringLiteral("Нормы 1"));
    rows.append({420, false, {5, 1, 1, 1, 1, 1}});
    editor->setFromSample();
    // The first scale has the scores 3 and 5: the mean is 4, and the SD with n - 1 is the root of
    // (1 + 1) / 1, about 1.41. Dividing by n would give 1,00.
    EXPECT_EQ(editor->StrGrid->item(1, 1)->text(), QStringLiteral("4,00"));
    EXPECT_EQ(editor->StrGrid->item(2, 1)->text(), QStringLiteral("1,41"));
    // 300 and 420 average 360, which is shown as 30,0, that is 360 / 12.
    EXPECT_EQ(editor->EditAge->text(), QStringLiteral("30,0"));
    EXPECT_EQ(editor->EditSample->value(), 2);
    // One row is true and the other false, so the third button, for both sexes, is checked.
    EXPECT_EQ(editor->RGSex->checkedId(), 2);
    EXPECT_EQ(editor->EditMn->text(), QStringLiteral("Новые нормы №11"));
    EXPECT_FALSE(editor->BtnSave->isEnabled());
    EXPECT_TRUE(editor->BtnClear->isEnabled());
    // An SD of 0 cannot be stored: the set is refused until the cell is corrected.
    EXPECT_FALSE(editor->saveAsNew());
    // The other five scales score 1 in both rows, so their SD is 0. All the means pass, and the
    // check stops at the second scale's SD.
    EXPECT_EQ(messages.last(), QStringLiteral("Значение \"0,00\" - некорректно."));
}

TEST_F(NormEditor, AFailedWriteSavesNothingAndSaysSo) {
    open(0);
    choose(7);
    // The trigger makes the database refuse any update of the table, so the write fails after
    // validation and the question have passed.
    database->executeScript(QStringLiteral(
        "CREATE TRIGGER fail_norms BEFORE UPDATE ON BrantisNorms "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    editor->EditMn->setText(QStringLiteral("Новое имя"));
    setCell(1, 0, QStringLiteral("6.00"));
    EXPECT_FALSE(editor->save());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Нормы не сохранены.")));
    // Both the name and the mean were changed in the fields, and neither may reach the row.
    EXPECT_EQ(stored(7).name, QStringLiteral("Нормы 8"));
    EXPECT_EQ(stored(7).means[0], 408);
    EXPECT_TRUE(editor->BtnSave->isEnabled());  // still unsaved
}

TEST_F(NormEditor, ClosingWithChangesAsksFirst) {
    open(0);
    choose(7);
    setCell(1, 0, QStringLiteral("6.00"));
    // Shown first because the test tells a refused close from a real one by visibility.
    editor->show();
    editor->reject();  // Yes: back to save
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(messages.last(), QStringLiteral("Прозошли измениня. Веруться, чтобы сохранить?"));
    // No drops the changes, so this time the dialog closes.
    answers << QMessageBox::No;
    editor->reject();
    EXPECT_FALSE(editor->isVisible());
}

}  // namespace
}  // namespace interpersonal
