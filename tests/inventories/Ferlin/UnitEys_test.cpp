#include "UnitEys.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "FerlinChart.h"
#include "FerlinProfiles.h"
#include "FerlinRows.h"
#include "FerlinState.h"
#include "UnitExp.h"
#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/InventoryWindowTest.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/OutputFiles.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

using namespace ferlin;
using testsupport::ModalWatcher;

namespace {

// Items 1..23 "Пожалуй, верно", 24..46 "Пожалуй, неверно": scores 5 4 3 3 2 5 19, digits "1100".
Answers halfAndHalf()
{
    Answers a;
    for (int i = 0; i < kItemCount; ++i) a[i] = i < 23 ? kRatherTrue : kRatherFalse;
    return a;
}

// An installation with the operator password "12", subjects 1..8 (5 and 7 missing), 46 items,
// the 21 scale texts and two typical profiles "1100" and "0011".
class FerlinWindow : public testsupport::InventoryWindowTest<TFormEys, TFormExp> {
protected:
    void SetUp() override
    {
        makeInstallation(QStringLiteral("Ferlin"), kNoTest);
        database = testsupport::makeAliasDatabase(
            base, {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"),
                   QStringLiteral("ferlin.sql")});
        db::Transaction tx(*database);
        testsupport::fillItems(database, QStringLiteral("ferlinQstn"), kItemCount);
        db::Table texts(database, QStringLiteral("ferlinScale"));
        texts.open();
        for (int row = 1; row <= 21; ++row) {
            texts.append();
            texts.setValue("NoRow", row);
            texts.setValue("CONT", QStringLiteral("Текст %1").arg(row));
            texts.post();
        }
        db::Table types(database, QStringLiteral("ferlinTypes"));
        types.open();
        for (const char* d : {"1100", "0011"}) {
            types.append();
            types.setValue("SName", QStringLiteral("Тип %1").arg(QString::fromLatin1(d)));
            types.setValue("Profile", QString::fromLatin1(d));
            types.setValue("SDescr", QStringLiteral("Описание %1").arg(QString::fromLatin1(d)));
            for (int l = 0; l <= 2; ++l)
                types.setValue(QStringLiteral("Lvl%1").arg(l),
                               QStringLiteral("Уровень %1 типа %2").arg(l).arg(QString::fromLatin1(d)));
            types.setValue("Corr", 33);
            types.post();
        }
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        for (int n = 1; n <= 8; ++n)
            if (n != 5 && n != 7)
                addSubject(sbj, n, QStringLiteral("Испытуемая %1").arg(n), QStringLiteral("Ж"));
        tx.commit();
    }

    void addRow(int noSbj, const Answers& a, int age = 0)
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        db::Table rslt(database, QStringLiteral("ferlinRslt"));
        sbj.open();
        rslt.open();
        sbj.locate("NoSbj", noSbj);
        rslt.setMasterLink(&sbj, {"NoSbj"}, {"NoSubject"});
        NewRsltRow(true, rslt, age);
        if (countAnswered(a) > 0) ScoreAndSaveRslt(sbj, rslt, a);
        rslt.edit();
        rslt.setValue("Age", age);
        rslt.post();
    }
    QVariantList column(const QString& table, const QString& field)
    {
        db::Table t(database, table);
        t.open();
        QVariantList out;
        for (const QVariantList& r : db::collectRows(t, {field})) out << r.value(0);
        return out;
    }
};

}  // namespace

// The two-by-two block: Down highlights "Пожалуй, верно", Right moves to "Пожалуй, неверно",
// Up from there to "Неверно"; Return enters the highlighted answer.
TEST_F(FerlinWindow, TestingWithTheArrowKeysSavesTheScoredRow)
{
    start(3);
    runTesting(
        [](TFormExp& s) {
            QCoreApplication::processEvents();
            QTest::keyClick(&s, Qt::Key_Down);
            EXPECT_EQ(s.selectedAnswer(), kRatherTrue);
            QTest::keyClick(&s, Qt::Key_Right);
            EXPECT_EQ(s.selectedAnswer(), kRatherFalse);
            QTest::keyClick(&s, Qt::Key_Up);
            EXPECT_EQ(s.selectedAnswer(), kFalse);
            QTest::keyClick(&s, Qt::Key_Left);
            EXPECT_EQ(s.selectedAnswer(), kTrue);
            QTest::keyClick(&s, Qt::Key_Down);
            for (int i = 0; i < 23; ++i) {
                if (i > 0) QTest::keyClick(&s, Qt::Key_Down);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            for (int i = 0; i < 23; ++i) {
                QTest::keyClick(&s, Qt::Key_Down);
                QTest::keyClick(&s, Qt::Key_Right);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            EXPECT_TRUE(s.btnExit->isVisible());
            s.btnExit->click();
        },
        0);
    ASSERT_EQ(column("ferlinRslt", "Summ"), QVariantList{46});
    EXPECT_EQ(column("ferlinRslt", "Resp").value(0).toByteArray(), EncodeResp(halfAndHalf()));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->LblPROFILE->text(), QStringLiteral("НБТ-ПРОФИЛЬ"));
    EXPECT_EQ(column("tblSubjects", "Test").value(2).toString().at(17), QLatin1Char('*'));
}

// Scale 7 at total 19 is low: row 19 of the texts; the score line names both levels.
TEST_F(FerlinWindow, SelectedScaleShowsItsTextAtItsLevel)
{
    addRow(2, halfAndHalf());
    start(2);
    window->selectScale(6, false);
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Шкала Общего ур-ня саморегуляции"));
    EXPECT_EQ(window->memo1->toPlainText(), QStringLiteral("Текст 19"));
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("Балл 19 (Низкий уровень)\r\nНизкий уровень "
                                                       "саморегуляции (19)"));
    window->selectScale(0, false);
    EXPECT_EQ(window->memo1->toPlainText(), QStringLiteral("Текст 2"));  // planning 5, medium
    EXPECT_EQ(window->GridScl->item(0, 6)->text(), QStringLiteral("19"));
}

// A row whose answers score nothing: every scale's low text, no score line.
TEST_F(FerlinWindow, RowScoringNothingShowsLowTextsAndNoScoreLine)
{
    Answers none = blankAnswers();
    none[2] = kTrue;  // keyed on the false side everywhere
    addRow(4, none);
    start(4);
    window->selectScale(1, false);
    EXPECT_EQ(window->memo1->toPlainText(), QStringLiteral("Текст 4"));
    EXPECT_EQ(window->lblScore->text(), QString());
}

// The nearest profile names the profile and its text for the total level; showing it (and the
// profile window) writes nothing: neither Corr nor Age.
TEST_F(FerlinWindow, NearestProfileIsShownWithoutWriting)
{
    addRow(2, halfAndHalf(), 77);
    start(2);
    window->pnlMaxCorrClick();
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Наиболее близкий типичный профиль"));
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("Тип 1100\r\nКорреляция: 100,0%"));
    EXPECT_EQ(window->memo1->toPlainText(),
              QStringLiteral("Описание 1100\r\n\r\nУровень 0 типа 1100").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    {
        ModalWatcher watcher([](QWidget* w) {
            if (auto* editor = qobject_cast<UnitSpro::TStdProfileEditor*>(w)) {
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("Типичные профили"));
                EXPECT_EQ(editor->valCorr->text(), QStringLiteral("100%"));
                editor->close();
            }
        });
        window->mnSPro->trigger();
    }
    EXPECT_EQ(column("ferlinTypes", "Corr"), (QVariantList{33, 33}));
    EXPECT_EQ(column("ferlinRslt", "Age"), QVariantList{77});
    window->close();
    EXPECT_EQ(column("ferlinRslt", "Age"), QVariantList{77});
}

// After a testing replaces the row, the nearest profile is the one of the new answers.
TEST_F(FerlinWindow, NearestProfileAfterASaveIsTheFreshOne)
{
    addRow(2, halfAndHalf());
    start(2);
    window->pnlMaxCorrClick();
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("Тип 1100\r\nКорреляция: 100,0%"));
    // A new testing into a new row: items 1..23 on the false side, 24..46 on the true side.
    window->mnAddTestClick();
    runTesting(
        [](TFormExp& s) {
            QCoreApplication::processEvents();
            for (int i = 0; i < kItemCount; ++i) {
                QTest::keyClick(&s, i < 23 ? Qt::Key_Right : Qt::Key_Left);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            s.btnExit->click();
        },
        1);
    ASSERT_EQ(column("ferlinRslt", "Summ"), (QVariantList{46, 46}));
    // The new digits "1111" correlate 0 with every profile: the first is named, at 0 %.
    window->pnlMaxCorrClick();
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("Тип 1100\r\nКорреляция: 0,0%"));
}

// Ctrl and Shift clicks on the subject card select like the card index: a Shift range holds
// the subjects that exist, never the missing numbers 5 and 7.
TEST_F(FerlinWindow, ShiftRangeOnTheSubjectCardSelectsExistingSubjects)
{
    start(1);
    auto clickCard = [&](int n, Qt::KeyboardModifiers m) {
        window->TblSbj->locate("NoSbj", n);
        QTest::mouseClick(window->PanelSBJ, Qt::LeftButton, m, QPoint(5, 5));
    };
    clickCard(4, Qt::ControlModifier);
    clickCard(8, Qt::ShiftModifier);
    EXPECT_EQ(UnitC0mm0n::SlctSbj, (QVector<int>{4, 6, 8}));
    clickCard(2, Qt::NoModifier);  // a plain click changes nothing
    EXPECT_EQ(UnitC0mm0n::SlctSbj, (QVector<int>{4, 6, 8}));
    UnitC0mm0n::SlctSbj.clear();
    UnitC0mm0n::SlctFrom = UnitC0mm0n::SlctTo = 0;
}

TEST_F(FerlinWindow, EveryMenuCommandIsEnabled)
{
    addRow(2, halfAndHalf());
    start(2);
    EXPECT_EQ(window->windowTitle(), kWindowCaption);
    QStringList menus;
    for (QAction* top : window->menuBar()->actions()) {
        menus << top->text();
        for (QAction* a : top->menu()->actions()) {
            // "Отменить фильтр" comes on with a filter.
            if (a->isSeparator() || a == window->mnUndoFltR) continue;
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        }
    }
    EXPECT_TRUE(menus.contains(QStringLiteral("Нормы")));
    EXPECT_EQ(window->mnSPro->text(), QStringLiteral("Типичные профили..."));
    EXPECT_EQ(window->mnfunny->text(), QStringLiteral("MultiColors"));
    const QList<QColor> before = window->Chart1->colors();
    window->mnfunny->trigger();
    EXPECT_NE(window->Chart1->colors(), before);
}

// The export writes each row's own answers ('2' for "Пожалуй, верно", '4' for "Пожалуй,
// неверно", a blank when unanswered); the result text names the profile and lists the scores.
TEST_F(FerlinWindow, ExportAndResultText)
{
    addRow(2, halfAndHalf());
    Answers some = blankAnswers();
    some[0] = kRatherFalse;
    addRow(2, some);
    start(2);
    const QString path = base + QStringLiteral("/e");
    {
        testsupport::OutputDialogs dialogs(0, path);
        window->MkExport->trigger();
    }
    const QStringList lines = testsupport::fileLines(path + QStringLiteral(".frl"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("FerlinExport 1"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2~2~Испытуемая 2~Ж~")));
    EXPECT_EQ(lines[2].section(QLatin1Char('~'), 2),
              QStringLiteral("46~") + QStringLiteral("2~").repeated(23) +
                  QStringLiteral("4~").repeated(22) + QStringLiteral("4"));
    EXPECT_TRUE(lines[3].section(QLatin1Char('~'), 2).startsWith(QStringLiteral("1~4~ ~ ")));

    window->tblRslt->first();
    {
        testsupport::OutputDialogs dialogs(0, base + QStringLiteral("/r.txt"));
        window->mnSendtoF->trigger();
    }
    const QStringList text = testsupport::fileLines(base + QStringLiteral("/r.txt"));
    EXPECT_EQ(text.value(0), QStringLiteral(" Ferlin RegNo 2    TestNo1"));
    EXPECT_TRUE(text.contains(QStringLiteral("Наиболее близкий стандартный профиль: ТИП 1100")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Сырой балл \t5\t4\t3\t3\t2\t5\t19")));
    EXPECT_EQ(text.last(), QStringLiteral("Шкала ОУ. Текст 19"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// At its smallest size the window keeps its captions whole, the score panel's long heading of
// the nearest profile too.
TEST_F(FerlinWindow, AtItsSmallestSizeEveryCaptionIsWhole)
{
    addRow(2, halfAndHalf());
    start(2);
    window->resize(200, 150);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->pnlMaxCorrClick();
    testsupport::expectCaptionsWhole(window.get());
}
