#include "UnitEys.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "UnitExp.h"
#include "UnitSpro.h"
#include "ZerrowRows.h"
#include "ZerrowState.h"
#include "charts/Charts.h"
#include "charts/testsupport/ChartLabels.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/InventoryWindowTest.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/OutputFiles.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

using namespace zerrow;
using testsupport::ModalWatcher;

namespace {

// An installation with subjects 1..4 (odd men, even women), 377 numbered items, the scale texts
// ("<row>" in row <row>) and ten built-in standard profiles (flat at T 50 but for a rise on scale
// k of profile k) plus a user profile; Corr of every profile is 7.
class ZerrowWindow : public testsupport::InventoryWindowTest<TFormEys, TFormExp> {
protected:
    void SetUp() override
    {
        makeInstallation(QStringLiteral("Zerrow"), kNoTest);
        database = testsupport::makeAliasDatabase(
            base, {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"),
                   QStringLiteral("zerrow.sql")});
        db::Transaction tx(*database);
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        for (int n = 1; n <= 4; ++n)
            addSubject(sbj, n, QStringLiteral("Испытуемый %1").arg(n),
                       n % 2 ? QStringLiteral("м") : QStringLiteral("Ж"));
        testsupport::fillItems(database, QStringLiteral("zerrowQstn"), kItemCount);
        db::Table texts(database, QStringLiteral("ZerrowScale"));
        texts.open();
        for (int row = 1; row <= 116; ++row) {
            texts.append();
            texts.setValue("NoRow", row);
            texts.setValue("cont", QString::number(row));
            texts.post();
        }
        db::Table types(database, QStringLiteral("zerrowTypes"));
        types.open();
        for (int n = 1; n <= 11; ++n) {
            types.append();
            types.setValue("SName", QStringLiteral("Профиль %1").arg(n));
            types.setValue("TSex", QStringLiteral("м"));
            for (int k = 1; k <= kScaleCount; ++k)
                types.setValue(QStringLiteral("Scl%1").arg(k), k == n ? 8000 : 5000);
            types.setValue("Corr", 7);
            types.setValue("SDescr", QStringLiteral("Описание %1").arg(n));
            types.post();
        }
        tx.commit();
    }

    // Adds a row of subject noSbj with the answers given and returns its NoT.
    qint64 addRow(int noSbj, const Answers& a)
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        db::Table rslt(database, QStringLiteral("ZerrowRslt"));
        sbj.open();
        rslt.open();
        sbj.locate("NoSbj", noSbj);
        rslt.setMasterLink(&sbj, {"NoSbj"}, {"NoSubject"});
        ScoreAndSaveRslt(sbj, rslt, a, true);
        return rslt.asInt64("NoT");
    }
    static Answers pattern(int count)
    {
        Answers a = blankAnswers();
        for (int i = 0; i < count; ++i) a[i] = (i * 5) % 7 < 3 ? kTrue : kFalse;
        return a;
    }

    TFormEys& start(int subject)
    {
        InventoryWindowTest::start(subject);
        window->resize(1200, 760);
        QCoreApplication::processEvents();  // the layout of the new size
        return *window;
    }
    QList<QColor> barColours(charts::PagedBarChart* c)
    {
        QList<QColor> out;
        for (QBarSet* s : c->barSeries()->barSets()) out << s->color();
        return out;
    }

};

}  // namespace

// A look changes nothing in the database: an older Resp is read as it is and stays so, Age is
// not rewritten, and the nearest standard profile leaves Corr alone.
TEST_F(ZerrowWindow, DisplayingNeverWrites)
{
    addRow(1, pattern(377));
    {
        db::Table rslt(database, QStringLiteral("ZerrowRslt"));
        rslt.open();
        rslt.edit();
        // The older form: items 1 and 2 "Верно", "Неверно", the rest unanswered (3, 3).
        QByteArray older(kPairCount, char(0x33));
        older[0] = char(0x12);
        rslt.setBytes("Resp", older);
        rslt.setValue("Age", 0);
        rslt.post();
    }
    const quint64 generation = database->generation();
    start(1);
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QString::number(State.Scores.corrected[0]));
    EXPECT_EQ(State.AnsweredCount, 2);
    for (int c = 0; c < kScaleCount; ++c) window->selectScale(c, false);
    window->pnlMaxCorrClick();
    window->TblSbj->locate("NoSbj", 2);
    window->TblSbj->locate("NoSbj", 1);
    window->close();
    EXPECT_EQ(database->generation(), generation);
}

// The value axes label whole, distinct values: with no rows to draw and with a result.
TEST_F(ZerrowWindow, ChartAxesLabelWholeDistinctValues)
{
    addRow(1, pattern(377));
    start(2);  // no rows
    auto expectWholeDistinct = [](charts::PagedBarChart* chart) {
        const QStringList labels = charts::testsupport::axisNumbers(*chart, Qt::Vertical);
        EXPECT_GE(labels.size(), 2) << chart->objectName().toStdString();
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
            << labels.join(QLatin1Char(',')).toStdString();
    };
    expectWholeDistinct(window->Chart1);
    expectWholeDistinct(window->ChartScl);
    window->TblSbj->locate("NoSbj", 1);
    QCoreApplication::processEvents();
    expectWholeDistinct(window->Chart1);
    expectWholeDistinct(window->ChartScl);
}

// Bars and grid cells select a scale; the same bar twice, on either chart, hides the panel; a
// bar of the clinical chart selects column bar + 3; another subject clears the selection.
TEST_F(ZerrowWindow, ScaleSelectionFromBothChartsAndTheGrid)
{
    addRow(1, pattern(377));
    addRow(3, pattern(377));
    start(1);
    struct Case {
        charts::PagedBarChart* chart;
        int bar, column;
    } cases[] = {{window->Chart1, 1, 1}, {window->ChartScl, 5, 8}};
    for (const Case& c : cases) {
        emit c.chart->barClicked(c.bar);
        EXPECT_EQ(window->markedScale(), c.column);
        EXPECT_EQ(window->GridScl->currentColumn(), c.column);
        EXPECT_TRUE(window->Pnl45->isVisible());
        EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Шкала ") + scaleName(c.column + 1));
        emit c.chart->barClicked(c.bar);
        EXPECT_EQ(window->markedScale(), -1);
        EXPECT_FALSE(window->Pnl45->isVisible());
    }
    // Clinical column 5, then grid column 3: scale "1".
    emit window->ChartScl->barClicked(2);
    window->selectScale(3, false);
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Шкала ипохондрии"));
    EXPECT_TRUE(window->lblScore->text().startsWith(
        QStringLiteral("Балл %1 (%2)")
            .arg(State.Scores.corrected[3])
            .arg(State.Scores.raw[3])));
    // The text is assembled from the scale's block: its first row is paragraph 0.
    EXPECT_TRUE(window->memo1->toPlainText().startsWith(QStringLiteral("14")));
    window->TblSbj->locate("NoSbj", 3);
    EXPECT_EQ(window->markedScale(), -1);
    EXPECT_FALSE(window->Pnl45->isVisible());
}

// "MultiColor" colours the bars from a generator started alike on every drawing.
TEST_F(ZerrowWindow, MultiColorRepeatsItsColours)
{
    addRow(1, pattern(377));
    start(1);
    const QList<QColor> plain = barColours(window->ChartScl);
    window->mnfunny->trigger();
    const QList<QColor> first = barColours(window->ChartScl);
    EXPECT_NE(first, plain);
    window->selectScale(4, false);
    window->TblSbj->locate("NoSbj", 2);
    window->TblSbj->locate("NoSbj", 1);
    EXPECT_EQ(barColours(window->ChartScl), first);
}

// The nearest standard profile names the profile whose rise lies where the result's highest T
// is; Corr in the table stays as it was.
TEST_F(ZerrowWindow, NearestProfileIsShownAndCorrIsNotWritten)
{
    addRow(1, pattern(377));
    start(4);
    window->pnlMaxCorrClick();  // nothing answered: nothing happens
    EXPECT_FALSE(window->Pnl45->isVisible());
    window->TblSbj->locate("NoSbj", 1);
    int top = 1;
    for (int k = 2; k <= 10; ++k)
        if (State.Scores.t(k) > State.Scores.t(top)) top = k;
    window->pnlMaxCorrClick();
    EXPECT_TRUE(window->Pnl45->isVisible());
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Наиболее близкий стандартный"));
    EXPECT_TRUE(window->lblScore->text().startsWith(QStringLiteral("Профиль %1\r\n").arg(top)));
    EXPECT_EQ(window->memo1->toPlainText(), QStringLiteral("Описание %1").arg(top));
    for (const QVariantList& r : db::collectRows(*window->tblSpro, {QStringLiteral("Corr")}))
        EXPECT_EQ(r[0].toInt(), 7);
}

// "СП по выборке" on a built-in profile makes a new one with its sex mark; rows without answers
// stay out; a mean exactly on a half of T comes out exactly; the built-in profile is untouched.
TEST_F(ZerrowWindow, SampleProfileNeverOverwritesABuiltInOne)
{
    {
        db::Table rslt(database, QStringLiteral("ZerrowRslt"));
        rslt.open();
        for (int i = 0; i < 9; ++i) {
            std::array<qint16, 33> words{};
            words[5] = qint16(i < 3 ? 46 : 45);  // scale "2": 363 over the eight answered rows
            rslt.append();
            rslt.setValue("NoSubject", 1 + i % 4);
            rslt.setValue("Summ", i < 8 ? 377 : 0);
            rslt.setBytes("Scales", UnitC0mm0n::WordsToBytes(words.data(), 33));
            rslt.post();
        }
    }
    start(1);
    int shown = -1;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<TFormSPro*>(w)) {
                shown = int(d->profiles().size());
                EXPECT_TRUE(d->ChartScl0 != nullptr);
                EXPECT_FALSE(d->btnSave->isEnabled());  // the first profile is built in
                answers = {QMessageBox::Yes};
                d->profileFromSample();
                d->close();
            }
        });
        window->mnSPro->trigger();
    }
    EXPECT_EQ(shown, 11);
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Получен СП на основе выборки с объемом = 8. Сохранить?")));
    db::Table t(database, QStringLiteral("zerrowTypes"));
    t.open();
    ASSERT_EQ(t.recordCount(), 12);
    t.first();
    EXPECT_EQ(t.asInt("Scl1"), 8000);
    EXPECT_EQ(t.asInt("Scl5"), 5000);
    t.last();
    EXPECT_EQ(t.asString("SName"), QStringLiteral("Новый профиль №12"));
    EXPECT_EQ(t.asString("TSex"), QStringLiteral("м"));
    EXPECT_EQ(t.asInt("Scl5"), 11062);  // mean 45.375 of "2", men: T 110.625 to the even 110.62
}

// The export and the result text: header, the row's 377 answers, the nearest profile and the
// thirteen scale paragraphs; the questionnaire copy's title.
TEST_F(ZerrowWindow, TextOutputs)
{
    Answers a = blankAnswers();
    a[0] = kTrue;
    a[1] = kFalse;
    addRow(2, a);
    start(2);
    const QString path = base + QStringLiteral("/e");
    {
        testsupport::OutputDialogs dialogs(0, path);
        window->MkExport->trigger();
    }
    QStringList lines = testsupport::fileLines(path + QStringLiteral(".zrw"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("ZerrowExport 1"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2~1~Испытуемый 2~Ж~15.03.1980~")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("~2~1~2") + QStringLiteral("~ ").repeated(375)))
        << lines[2].left(40).toStdString();

    {
        testsupport::OutputDialogs dialogs(0, path);
        window->mnSendtoF->trigger();
    }
    lines = testsupport::fileLines(path + QStringLiteral(".txt"));
    EXPECT_EQ(lines.value(0), QStringLiteral(" Zerrow RegNo 2    TestNo1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Наиболее близкий стандартный профиль: ") +
                               window->nearestProfile().SName.toUpper()));
    EXPECT_EQ(lines.filter(QStringLiteral("      Шкалы \tL\tF\tK\t1")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Шкала [LFK0-9]\\. "))).size(), 13);
    EXPECT_TRUE(lines.contains(QStringLiteral("Шкала L. 1")));

    {
        testsupport::OutputDialogs dialogs(0, base + QStringLiteral("/q.txt"));
        window->mnSendQstn->trigger();
    }
    lines = testsupport::fileLines(base + QStringLiteral("/q.txt"));
    EXPECT_EQ(lines.value(0), QStringLiteral("  MМИЛ-Вопросы"));
    EXPECT_EQ(lines.value(2), QStringLiteral("  1. Утверждение 1"));
    EXPECT_EQ(lines.size(), 2 + 3 * kItemCount);
}

// Every menu item works; the profiles sit under "Нормы" and there is no marking by date.
TEST_F(ZerrowWindow, MenusAreComplete)
{
    start(1);
    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) {
        titles << a->text();
        if (!a->menu()) continue;
        for (QAction* item : a->menu()->actions()) {
            EXPECT_TRUE(item->isSeparator() || item->isEnabled() || item == window->mnUndoFltR)
                << item->text().toStdString();
        }
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Нормы")));
    EXPECT_EQ(window->mnSPro->text(), QStringLiteral("Стандартные профили..."));
    EXPECT_EQ(window->mnfunny->text(), QStringLiteral("MultiColor"));
    EXPECT_EQ(window->mnMarkAll, nullptr);
}

// The test screen: Up and Down go through the items and stop at the ends; in view mode the
// exit button stays where it is in testing.
TEST_F(ZerrowWindow, TestScreenKeys)
{
    db::Table items(database, QStringLiteral("zerrowQstn"));
    items.open();
    UnitC0mm0n::BaseDir = UnitC0mm0n::ProgramDir = base;
    QPoint testingExit, viewExit;
    for (bool testing : {true, false}) {
        State.TestingMode = testing;
        State.ItemAnswers = blankAnswers();
        State.AnsweredCount = 0;
        TFormExp screen(nullptr, items, nullptr);
        screen.resize(1024, 768);
        ASSERT_TRUE(testsupport::showScreen(&screen, testing));
        if (testing) {
            QTest::keyClick(&screen, Qt::Key_Left);
            QTest::keyClick(&screen, Qt::Key_Down);  // enters the highlighted answer
            EXPECT_EQ(State.ItemAnswers[0], kTrue);
            EXPECT_EQ(screen.currentItem(), 2);
            QTest::keyClick(&screen, Qt::Key_Up);
            EXPECT_EQ(screen.currentItem(), 1);
            QTest::keyClick(&screen, Qt::Key_Up);
            EXPECT_EQ(screen.currentItem(), 1);
            testingExit = screen.btnExit->pos();
        } else {
            for (int i = 0; i < kItemCount + 3; ++i) QTest::keyClick(&screen, Qt::Key_Down);
            EXPECT_EQ(screen.currentItem(), kItemCount);
            viewExit = screen.btnExit->pos();
            EXPECT_TRUE(screen.btnExit->isVisible());
        }
        screen.close();
    }
    EXPECT_EQ(viewExit, testingExit);
}
