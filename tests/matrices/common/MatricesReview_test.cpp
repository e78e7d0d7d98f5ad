// The review of a stored testing: the item shown with the subject's answer and the right one,
// the pie's footer, the bars of the item times and what a click on them does.

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "MatricesWindowFixture.h"
#include "RsltRowIo.h"
#include "UnitExp.h"
#include "UnitMain.h"
#include "charts/testsupport/ChartLabels.h"
#include "db/Table.h"
#include "framework/testsupport/HelpViewer.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/windows/UnitC0mm0nWindows.h"

using namespace matrices;
using namespace UnitC0mm0n;

// Items 1..3 answered right, wrong, right with 4, 9 and 2 seconds; item 4 skipped.
TEST_F(MatricesWindowTest, ReviewShowsAnswersAndTimes) {
    const Variant& v = quilmarVariant(2);
    const QByteArray key = keyOf(v);
    const int n = addSubject(QStringLiteral("Сидоров"));
    Testing t(v);
    t.setAnswerKey(key);
    t.packOptns();
    const char wrong = key.at(1) == '1' ? '2' : '1';
    t.itemAnswers[0] = key.at(0);
    t.itemAnswers[1] = wrong;
    t.itemAnswers[2] = key.at(2);
    t.itemSeconds[1] = 4;
    t.itemSeconds[2] = 9;
    t.itemSeconds[3] = 2;
    t.itemSeconds[4] = 6;  // viewed, skipped
    RowImage row = t.newRow(false);
    t.complete(row);
    addRow(v, n, row);
    // A white picture for every item: the right piece and the marks are drawn on it.
    addFigures(v, v.itemCount, Qt::white);
    ChartOrdered = false;
    ChartWhole = false;
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 11)));
    QStringList seen;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            auto* r = qobject_cast<TFormExp*>(dlg);
            if (!r) return;
            // The mark of the right answer is lime once the first item is drawn.
            const PieceLayout l = pieceLayout(v, 1);
            const QPoint mark = l.markTopLeft(key.at(0) - '0') + QPoint(12, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return r->DBImage1->canvas().pixelColor(mark.x(), mark.y() + 1) == QColor(0, 255, 0);
            }));
            EXPECT_TRUE(r->reviewMode());
            seen << r->windowTitle() << r->lblFooter->text();
            seen << r->SText1->text() + "|" + r->SText2->text() + "|" + r->TextAns->text();
            r->showReviewItem(2);
            seen << r->TextAns->text() + "|" + QString::number(r->highlightBar());
            r->clickBar(4);  // skipped: nothing changes
            seen << QString::number(r->gridItem());
            r->clickBar(3);
            seen << QString::number(r->gridItem());
            r->mnOrdered->trigger();
            seen << QString::number(r->bars().order[0]) + "|" + QString::number(r->highlightBar());
            r->showMarker();
            seen << r->MrkValue->text();
            r->btnReviewClose->click();
        });
        w.SBStat->click();
    }
    EXPECT_EQ(seen, (QStringList{"Результаты:Сидоров",
                                 "Балл:  2 (2, 0, 0, 0, 0)\r\nВремя теста:  21сек",
                                 "A1|" + QString(QLatin1Char(key.at(0))) + "|" +
                                     QString(QLatin1Char(key.at(0))),
                                 QString(QLatin1Char(wrong)) + "|2", "2", "3", "2|4", "2"}));
    EXPECT_TRUE(ChartOrdered);  // kept for the next review
    ChartOrdered = false;
    w.close();
}

// When every item took 1 s the time axis labels 0 and 1 once each, not a row of repeated
// whole numbers between them.
TEST_F(MatricesWindowTest, ReviewTimeAxisLabelsWholeDistinctSeconds) {
    const Variant& v = quilmarVariant(2);
    const int n = addSubject(QStringLiteral("Сидоров"));
    Testing t(v);
    t.setAnswerKey(keyOf(v));
    t.packOptns();
    for (int k = 1; k <= v.itemCount; ++k) {
        t.itemAnswers[k - 1] = '1';
        t.itemSeconds[k] = 1;
    }
    RowImage row = t.newRow(false);
    t.complete(row);
    addRow(v, n, row);
    addFigures(v, v.itemCount, Qt::white);
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 11)));
    QStringList labels;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            auto* r = qobject_cast<TFormExp*>(dlg);
            if (!r) return;
            labels = charts::testsupport::axisNumbers(*r->ChartBars, Qt::Vertical);
            r->btnReviewClose->click();
        });
        w.SBStat->click();
    }
    EXPECT_EQ(labels, (QStringList{"1", "0"}));
    w.close();
}

// F1 anywhere in the review (its grid, its bar chart) opens the review's own help topic, the
// "Помощь" button the button's topic; both from the program's help file.
TEST_F(MatricesWindowTest, ReviewContextHelp) {
    const Variant& v = quildenVariant();
    const QByteArray key = keyOf(v);
    const int n = addSubject(QStringLiteral("Сидоров"));
    addRow(v, n, rightRow(v, key, 3));
    addFigures(v, v.itemCount, Qt::white);
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, n, 10)));
    testsupport::HelpViewer::placePages(ProgramDir, HelpFileNames[10], {3, 5});
    testsupport::HelpViewer viewer;
    const auto topic = [&](int context) {
        return viewer.outcome([&] { ShowHelpTopic(10, ProgramDir, context); }, messages);
    };
    const QStringList review = topic(3), button = topic(5);
    ASSERT_EQ(review.size(), 1);
    ASSERT_NE(review, button);
    EXPECT_TRUE(review[0].endsWith(QStringLiteral("/3.html"))) << review[0].toStdString();
    QList<QStringList> seen;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            auto* r = qobject_cast<TFormExp*>(dlg);
            if (!r) return;
            r->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(r));
            for (QWidget* on : {static_cast<QWidget*>(r->StrGrid2), static_cast<QWidget*>(r->ChartBars)}) {
                on->setFocus();
                seen << viewer.outcome([&] { QTest::keyClick(on, Qt::Key_F1); }, messages);
            }
            seen << viewer.outcome([&] { r->btnReviewHelp->click(); }, messages);
            r->btnReviewClose->click();
        });
        w.SBStat->click();
    }
    EXPECT_EQ(seen, (QList<QStringList>{review, review, button}));
    EXPECT_EQ(QDir::current(), QDir(ProgramDir));
    w.close();
}
