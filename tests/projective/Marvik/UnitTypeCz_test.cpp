#include <QMenu>
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "MarvikTestSupport.h"
#include "framework/testsupport/AccessibleInput.h"
#include "UnitTypeCz.h"
#include "charts/Charts.h"

using namespace marvik_test;

namespace {

class MarvikTypes : public MarvikInstall {
protected:
    void SetUp() override
    {
        MarvikInstall::SetUp();
        subject = addSubject(QStringLiteral("Зайцева"));
        addRow(subject, 24);
    }

    struct StoredType {
        QString name;
        int atrFP = 0;
        QString type1, type2;
        int n0tp = 0;
    };
    QVector<StoredType> types()
    {
        db::Table t(inst, QStringLiteral("czTypes"));
        t.open();
        QVector<StoredType> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back({t.asString("nmType"), t.asInt("AtrFP"), t.asString("ProType1"),
                           t.asString("ProType2"), t.asInt("n0tp")});
        return out;
    }

    // The editor as the main window's menu opens it; the test works in it while it is open.
    void withEditor(const std::function<void(TFormTypeCz*)>& work)
    {
        TFormCz& w = window ? *window : start(QStringLiteral("0|%1|30|").arg(subject));
        bool opened = false;
        ModalWatcher handler([&](QWidget* dlg) {
            auto* editor = qobject_cast<TFormTypeCz*>(dlg);
            if (!editor)
                return;  // the editor's own questions are answered by the message handler
            opened = true;
            work(editor);
            editor->close();
        });
        w.EditTp->trigger();
        EXPECT_TRUE(opened);
    }

    int subject = 0;
};

}  // namespace

TEST_F(MarvikTypes, ANewTypeIsAppendedWithTheNextSerialNumber)
{
    const QVector<StoredType> before = types();
    ASSERT_EQ(before.size(), 44);
    withEditor([&](TFormTypeCz* e) {
        // the empty type proposes the next name and starts a profile C type
        e->ChooseType(0);
        EXPECT_EQ(e->EditNm->text(), QStringLiteral("Новый тип 45"));
        e->rgNBSTButtons->button(0)->click();
        e->ChooseType(0);
        e->CellClicked(0, 0, 0);
        e->CellClicked(0, 0, 1);
        e->CellClicked(1, 0, 1);
        // the same portrait is taken in the other grids
        EXPECT_EQ(e->Grid[2]->item(0, 0)->text(), QStringLiteral(" *"));
        EXPECT_EQ(e->Grid[1]->item(5, 0)->text(), QStringLiteral(" *"));
        // a third mark in a row is refused
        e->CellClicked(0, 0, 2);
        EXPECT_EQ(e->grids()[0].at(2), '0');
        EXPECT_TRUE(e->BitBtnSave->isEnabled());
        e->EditNm->setText(QStringLiteral("Мой тип"));
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton);
        EXPECT_EQ(e->current(), 44);
        EXPECT_TRUE(e->BitBtnDlt->isEnabled());
    });
    EXPECT_TRUE(messages.contains(QStringLiteral(
        "Число симпатичных портретов, выбранных в серии,\r\nне может превышать 2-х")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Сохранить новый тип под названием\r\n\"Мой тип\" ?")));
    const QVector<StoredType> after = types();
    ASSERT_EQ(after.size(), 45);
    EXPECT_EQ(after[44].name, QStringLiteral("Мой тип"));
    EXPECT_EQ(after[44].n0tp, 45);
    EXPECT_EQ(after[44].atrFP, 0);
    EXPECT_EQ(after[44].type1, QStringLiteral("13") + QString(46, QLatin1Char('0')));
    EXPECT_EQ(after[44].type2, QString(48, QLatin1Char('0')));
}

TEST_F(MarvikTypes, DeliveredTypesAreNeitherOverwrittenNorDeleted)
{
    const QVector<StoredType> before = types();
    withEditor([&](TFormTypeCz* e) {
        e->rgNBSTButtons->button(1)->click();
        e->ChooseType(4);
        // a delivered type may not be deleted, whatever keys are held
        EXPECT_FALSE(e->BitBtnDlt->isEnabled());
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QTest::mouseRelease(e, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
                            e->BitBtnSave->geometry().topRight() + QPoint(4, 4));
        EXPECT_FALSE(e->BitBtnDlt->isEnabled());
        e->Delete();
        // an edit of it is kept as a new type
        e->EditNm->setText(QStringLiteral("Из пятого"));
        QTest::keyClick(e->EditNm, Qt::Key_Space);
        EXPECT_TRUE(e->BitBtnSave->isEnabled());
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton);
    });
    const QVector<StoredType> after = types();
    ASSERT_EQ(after.size(), before.size() + 1);
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_EQ(after[i].type1, before[i].type1) << i;
    }
    EXPECT_EQ(after.last().name, QStringLiteral("Из пятого"));
    EXPECT_EQ(after.last().type1, before[4].type1);  // its counts, as a profile B type
}

// A name put in by an on-screen keyboard (through the accessibility interface, without key
// presses) opens the way to storing it, as typing does: the edited delivered type is kept as a
// new one under that name.
TEST_F(MarvikTypes, ANamePutInThroughAccessibilityIsStored)
{
    const QVector<StoredType> before = types();
    withEditor([&](TFormTypeCz* e) {
        e->rgNBSTButtons->button(1)->click();
        e->ChooseType(4);
        ASSERT_FALSE(e->BitBtnSave->isEnabled());
        ASSERT_TRUE(testsupport::putTextAccessibly(e->EditNm, QStringLiteral("С экранной клавиатуры")));
        EXPECT_TRUE(e->BitBtnSave->isEnabled());
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton);
    });
    const QVector<StoredType> after = types();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().name, QStringLiteral("С экранной клавиатуры"));
}

TEST_F(MarvikTypes, UserTypesAreRewrittenAndDeletedAndAnEmptyNameIsRefused)
{
    withEditor([&](TFormTypeCz* e) {
        e->rgNBSTButtons->button(1)->click();
        e->ChooseType(0);
        e->BarClicked(0, 0, 2);
        e->BarClicked(0, 5, 3);
        e->BarClicked(0, 2, -1);
        // a value the counts cannot reach is refused
        e->BarClicked(0, 0, -5);
        EXPECT_EQ(e->bars()[1][0], 0);
        e->EditNm->setText(QStringLiteral("Первый"));
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton);
        ASSERT_EQ(e->current(), 44);
        // rewriting asks about the type by name
        e->EditNm->setText(QStringLiteral("   "));
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton);
        e->EditNm->setText(QStringLiteral("Первый исправленный  "));
        QTest::mouseClick(e->BitBtnSave, Qt::LeftButton);
        EXPECT_EQ(e->rows().size(), 45);
    });
    EXPECT_TRUE(messages.contains(QStringLiteral("Значение -5  выходит за допустипые границы")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Нет названия профиля.\r\nСохранение невозможно")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Сохранить тип \"Первый исправленный\" ?")));
    QVector<StoredType> stored = types();
    ASSERT_EQ(stored.size(), 45);
    EXPECT_EQ(stored[44].name, QStringLiteral("Первый исправленный"));
    EXPECT_EQ(stored[44].atrFP, 1);
    EXPECT_EQ(stored[44].type1, QStringLiteral("20000300") + QStringLiteral("00100000") + QString(32, QLatin1Char('0')));

    // deleting the last user type shows the row before it
    messages.clear();
    answers = {QMessageBox::Yes};
    withEditor([&](TFormTypeCz* e) {
        e->ChooseType(44);
        ASSERT_TRUE(e->BitBtnDlt->isEnabled());
        QTest::mouseClick(e->BitBtnDlt, Qt::LeftButton);
        EXPECT_EQ(e->current(), 43);
        EXPECT_FALSE(e->BitBtnDlt->isEnabled());
    });
    EXPECT_EQ(messages.first(), QStringLiteral("Стандартный тип \"Первый исправленный\" удаляется из "
                                               "базы данных.\r\nУдалить?"));
    EXPECT_EQ(types().size(), 44);
}

TEST_F(MarvikTypes, TheMeasureChosenInTheEditorStaysInForce)
{
    withEditor([&](TFormTypeCz* e) {
        EXPECT_TRUE(e->rgNBSTButtons->button(1)->isChecked());
        // the correspondence chart heads with the empty type at 100
        EXPECT_EQ(e->ChartType->pageValues().value(0) , 100.0);
        e->rgNBSTButtons->button(0)->click();
    });
    EXPECT_TRUE(window->NBSTByProfileC);
    EXPECT_TRUE(window->mmnNBPT->isChecked());
}

// Clearing a grid asks with «Нет» as the answer Enter gives, and that keeps the marks.
TEST_F(MarvikTypes, ClearingAGridDefaultsToNo)
{
    withEditor([&](TFormTypeCz* e) {
        e->ChooseType(0);
        e->CellClicked(0, 0, 0);
        const QByteArray marked = e->grids()[0];
        ASSERT_NE(marked.count('1'), 0);
        answers = {QMessageBox::No};
        e->GridMenu->actions().last()->trigger();
        EXPECT_EQ(messages.last(), QStringLiteral("Очистить ?"));
        EXPECT_EQ(defaults.last(), QMessageBox::No);
        EXPECT_EQ(e->grids()[0], marked);
    });
}
