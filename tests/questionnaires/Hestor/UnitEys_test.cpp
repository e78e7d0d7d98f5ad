#include "UnitEys.h"

#include <QAction>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>
#include <QtEndian>
#include <gtest/gtest.h>

#include "HestorReport.h"
#include "HestorRows.h"
#include "HestorTestAnswers.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "QuestStatWindow.h"
#include "charts/Charts.h"
#include "charts/testsupport/ChartLabels.h"
#include "UnitExp.h"
#include "UnitOptns.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/OutputFiles.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Codepage.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitSpclScl.h"

using namespace hestor;
using testsupport::ModalWatcher;

namespace {

quint8 rating(int skill, int attitude, int wish) {
    return testing_answers::ratingByte(skill, attitude, wish);
}

using testsupport::fileLines;

// An installation with the operator password "12", the 50 activities and subjects 1..4.
class HestorWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("ZANDEL"), QStringLiteral("hestor.sql"),
                         QStringLiteral("hestorRslt"), kNoTest, 4, [](db::DatabasePtr& database) {
            testsupport::fillItems(database, QStringLiteral("hestorQstn"), kItemCount,
                                   QStringLiteral("Занятие"), QStringLiteral("Field1"));
        });
    }

    // A row of the answers with the sphere scores they give stored in Scales.
    qint64 addRow(int noSbj, const Answers& a) {
        const qint64 noT = QuestWindowTest::addRow(noSbj, EncodeResp(a), countAnswered(a), kItemCount);
        db::Table rslt(database, QStringLiteral("hestorRslt"));
        rslt.open();
        rslt.locate("NoT", noT);
        rslt.edit();
        rslt.setBytes("Scales", scalesBlob(CalcHestorSpheres(a)));
        rslt.post();
        return noT;
    }
    // Clicks the grades (rows 0..2) of the three lists on every item from the current one.
    static void rateAll(TFormExp& s, int skill, int attitude, int wish) {
        QCoreApplication::processEvents();
        const int rows[3] = {skill, attitude, wish};
        for (int i = s.currentItem(); i <= kItemCount; ++i) {
            s.gotoItem(i - 1);
            for (int k = 0; k < 3; ++k) {
                QListWidget* l = s.lists[k];
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                                  l->visualItemRect(l->item(rows[k])).center());
            }
        }
    }
};

}  // namespace

// A whole testing by mouse: skill "средне", attitude "положительные", wish "нет" gives 1 + 2 + 0
// = 30 per sphere, rating sums 10, 20, 0; the row is complete and status 22 set. Then skill
// "плохо" everywhere passes the gate for no item: every sphere 0, yet the bars are coloured.
TEST_F(HestorWindow, WholeTestingIsScoredThroughTheSkillGate) {
    start(3);
    EXPECT_EQ(window->windowTitle(), kWindowCaption);
    bool exitHidden = true, exitShown = false;
    runTesting<TFormExp>([&](TFormExp& s) {
        rateAll(s, 1, 0, 2);
        exitShown = s.btnExit->isVisible();
        // Clearing one grade takes the item out of the count again.
        const QRect r = s.lists[2]->visualItemRect(s.lists[2]->item(2));
        QTest::mouseClick(s.lists[2]->viewport(), Qt::LeftButton, {}, r.center());
        exitHidden = !s.btnExit->isVisible();
        QTest::mouseClick(s.lists[2]->viewport(), Qt::LeftButton, {}, r.center());
        s.btnExit->click();
    });
    EXPECT_TRUE(exitShown);
    EXPECT_TRUE(exitHidden);
    const qint64 noT = window->tblRslt->asInt64("NoT");
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), QByteArray(kItemCount, char(rating(2, 1, 3))));
    const QByteArray scales = rowField(noT, "Scales").toByteArray();
    ASSERT_EQ(scales.size(), 66);
    for (int w = 0; w <= 6; ++w)
        EXPECT_EQ(qFromLittleEndian<qint16>(scales.constData() + 2 * w), w >= 1 && w <= 5 ? 30 : 0);
    EXPECT_EQ(status(3), QLatin1Char('*'));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->GridScl->item(0, 1)->text(), QStringLiteral("30"));

    EXPECT_TRUE(retestMessage().startsWith(QStringLiteral("Тестирование завершено.")));

    window->newRow();
    runTesting<TFormExp>([&](TFormExp& s) {
        rateAll(s, 2, 0, 0);
        s.btnExit->click();
    });
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(window->scores().ratingSums[0][1], 20);
    for (const QColor& c : window->sphereBarColors()) EXPECT_NE(c, QColor(0x80, 0x80, 0x80));
}

// Continuing opens on the first item lacking a rating and keeps the earlier ones; a testing
// left by Alt+F10 keeps every rating given and saves an incomplete row without the status.
TEST_F(HestorWindow, ContinuingAndLeavingEarly) {
    Answers a = blankAnswers();
    for (int i = 0; i < 12; ++i) a[i] = rating(1, 1, 1);
    a[12] = rating(1, 1, 0);
    const qint64 noT = addRow(2, a);
    start(2, noT);
    answers = {QMessageBox::Yes};  // continue
    int first = 0;
    runTesting<TFormExp>(
        [&](TFormExp& s) {
            QCoreApplication::processEvents();
            first = s.currentItem();
            QListWidget* l = s.lists[2];
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                              l->visualItemRect(l->item(1)).center());
            QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
        },
        1);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 13);
    EXPECT_FALSE(rowField(noT, "Cmplt").toBool());
    EXPECT_EQ(quint8(rowField(noT, "Resp").toByteArray().at(12)), rating(1, 1, 2));
    EXPECT_EQ(status(2), QLatin1Char('0'));
}

// View mode shows the stored grades and takes no click.
TEST_F(HestorWindow, ViewingChangesNothing) {
    Answers a = blankAnswers();
    a[0] = rating(3, 2, 1);
    addRow(1, a);
    start(1);
    int selections[3] = {};
    ModalWatcher watcher([&](QWidget* w) {
        auto* s = qobject_cast<TFormExp*>(w);
        if (!s) return;
        QCoreApplication::processEvents();
        s->chooseGrade(0, 0);
        for (int k = 0; k < 3; ++k) selections[k] = s->selection(k);
        QTest::keyClick(s, Qt::Key_PageDown);
        EXPECT_EQ(s->currentItem(), 2);
        s->btnExit->click();
    });
    window->mnViewRslt->trigger();
    EXPECT_EQ(selections[0], 2);
    EXPECT_EQ(selections[1], 1);
    EXPECT_EQ(selections[2], 0);
    EXPECT_EQ(window->itemAnswers()[0], rating(3, 2, 1));
}

// A failed Scales write stores nothing: the row and the status stay as they were until the
// retry stores everything.
TEST_F(HestorWindow, FailedScalesWriteStoresNothingUntilTheRetry) {
    Answers a = blankAnswers();
    for (int i = 0; i < 20; ++i) a[i] = rating(1, 1, 1);
    const qint64 noT = addRow(4, a);
    const auto untouched = failScalesUntilRetry(noT, 4);
    start(4);
    answers = {QMessageBox::Yes};
    runTesting<TFormExp>(
        [&](TFormExp& s) {
            rateAll(s, 0, 0, 0);
            s.btnExit->click();
        },
        1);
    EXPECT_TRUE(*untouched);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_EQ(status(4), QLatin1Char('*'));
}

// The sphere chart: grey bars and nothing selectable on an empty row; a click on a rated sphere
// selects it and the rating chart shows its sums and agreement.
TEST_F(HestorWindow, SphereChartAndRatingChart) {
    Answers a = blankAnswers();
    for (int item : SphereItems(2)) a[item - 1] = rating(1, 2, 3);  // 20, 10, 0: agreement 0
    addRow(1, a);
    addRow(1, blankAnswers());
    start(1);
    window->tblRslt->last();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий 0"));
    for (const QColor& c : window->sphereBarColors()) EXPECT_EQ(c, QColor(0x80, 0x80, 0x80));
    window->sphereClicked(3);
    EXPECT_EQ(window->selectedSphere(), 1);

    window->tblRslt->first();
    QCoreApplication::processEvents();
    window->mnScale->trigger();
    EXPECT_TRUE(window->ChartABC->isVisible());
    window->sphereClicked(2);
    EXPECT_EQ(window->selectedSphere(), 2);
    EXPECT_EQ(window->sphereBarValues()[1], 50.0);
    EXPECT_EQ(window->sphereBarColors()[1], QColor(0, 0xFF, 0));
    EXPECT_EQ(window->sphereBarColors()[0], QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(window->ChartABCView->chart()->title(), QStringLiteral("Шкала Техника (0%)"));
    QTest::mouseClick(window->GridScl->viewport(), Qt::LeftButton, {},
                      window->GridScl->visualItemRect(window->GridScl->item(0, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->selectedSphere(), 1);
}

// The rating chart is dragged by its chart: dropped over a part of the window it lands with its
// corner at the drop point; the right button hides it and unchecks "Шкалы".
TEST_F(HestorWindow, RatingChartIsDraggedAndDropped) {
    start(1);
    window->resize(1200, 800);
    window->mnScale->trigger();
    QCoreApplication::processEvents();  // the layout of the shown chart
    QWidget* parent = window->ChartABC->parentWidget();
    QWidget* view = window->ChartABCView->viewport();
    const QPoint grab(20, 20);
    QTest::mousePress(view, Qt::LeftButton, {}, grab);
    const QPoint target = window->Panel4->mapTo(parent, QPoint(30, 40));
    QTest::mouseMove(view, view->mapFrom(parent, target));
    QTest::mouseRelease(window->ChartABCView, Qt::LeftButton, {},
                        window->ChartABCView->mapFrom(parent, target));
    EXPECT_EQ(window->ChartABC->pos(), target);
    QTest::mouseClick(window->ChartABCView, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(window->ChartABC->isVisible());
    EXPECT_FALSE(window->mnScale->isChecked());
}

// The export of the current subject with two rows: header, subject line and two row lines of 50
// groups; the result text of a complete row ends with the five sphere lines.
TEST_F(HestorWindow, ExportAndResultText) {
    Answers a;
    a.fill(rating(2, 0, 3));  // "средне", -, "нет": not answered
    a[0] = rating(1, 1, 1);
    addRow(2, a);
    addRow(2, blankAnswers());
    start(2);
    const QString path = base + QStringLiteral("/out");
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(w)) {
                e->RGroupButtons->button(0)->setChecked(true);
                e->btnExpo->click();
            } else if (qobject_cast<QFileDialog*>(w)) {
                testsupport::answerFileDialog(w, path);
            }
        });
        window->MkExport->trigger();
    }
    const QStringList lines = fileLines(path + QStringLiteral(".hestor"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("ОПГExport 1"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2~2~Испытуемый 2")));
    EXPECT_EQ(lines[2].count(QLatin1Char('~')), kItemCount);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("~203")));

    window->tblRslt->first();
    QCoreApplication::processEvents();
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (qobject_cast<QFileDialog*>(w)) testsupport::answerFileDialog(w, path);
        });
        window->mnSendtoF->trigger();
    }
    const QStringList text = fileLines(path + QStringLiteral(".txt"));
    ASSERT_GE(text.size(), 17);
    EXPECT_TRUE(text[0].startsWith(QStringLiteral(" ОПГ RegNo 2")));
    EXPECT_EQ(text.last(), QStringLiteral(" Человек:  10 (17%)   10,0,0"));

    // The unscored row has nothing to send: the text and the report say so alike, in a plain
    // message.
    window->tblRslt->last();
    QCoreApplication::processEvents();
    expectEmptyRowRefusedByTextAndReport();
}

TEST_F(HestorWindow, EveryMenuCommandIsEnabled) {
    start(1);
    expectEveryMenuCommandEnabled();
}

// The statistics window over the selected subjects: two results of 20 and 40 with the current
// one 20 give X = 30 and P = 50; a subject left out of the selection does not count.
TEST_F(HestorWindow, StatisticsOverTheSelectedSubjects) {
    Answers twenty, forty, full;
    twenty.fill(rating(1, 3, 3));
    forty.fill(rating(1, 1, 3));
    full.fill(rating(1, 1, 1));
    addRow(1, twenty);
    addRow(2, forty);
    addRow(3, full);
    start(1);
    UnitC0mm0n::SlctSbj = {1, 2};
    QString title;
    QList<QLineF> lines;
    ModalWatcher watcher([&](QWidget* w) {
        if (auto* dlg = qobject_cast<quest::TFormStat*>(w)) {
            QChart* c = dlg->charts.value(0)->chart();
            title = c->title();
            for (QAbstractSeries* s : c->series())
                if (auto* l = qobject_cast<QLineSeries*>(s); l && l->count() == 2)
                    lines << QLineF(l->at(0), l->at(1));
            // Every chart as shown labels its scores whole, at one round step from 0.
            QApplication::processEvents();
            for (QChartView* v : dlg->charts) {
                const QStringList xs = charts::testsupport::axisNumbers(*v, Qt::Horizontal);
                ASSERT_GE(xs.size(), 4) << xs.join(u' ').toStdString();
                EXPECT_EQ(xs.first(), QStringLiteral("0"));
                for (int k = 1; k < xs.size(); ++k)
                    EXPECT_EQ(xs[k].toInt() - xs[k - 1].toInt(), xs[1].toInt()) << xs.join(u' ').toStdString();
                for (const QString& t : charts::testsupport::drawnTexts(v->chart()))
                    EXPECT_FALSE(t.contains(QChar(0x2026))) << t.toStdString();
            }
            dlg->btnClose->click();
        }
    });
    window->mnStatist->trigger();
    EXPECT_EQ(title, QStringLiteral("Знаковая система (X=30,0 SD=14,1 P=50,0)"));
    // The mean drawn from 100 % down to 0, and mean ± SD along the bottom.
    const double sd = std::sqrt(200.0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QLineF(30, 0, 30, 100));
    EXPECT_NEAR(lines[1].x1(), 30 - sd, 1e-9);
    EXPECT_NEAR(lines[1].x2(), 30 + sd, 1e-9);
    EXPECT_EQ(lines[1].y1(), lines[1].y2());
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 1);
    UnitC0mm0n::SlctSbj.clear();
}

// The report printed to PDF holds the subject, the titles and the sample's figures.
TEST_F(HestorWindow, ReportRendersToPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Answers forty;
    forty.fill(rating(1, 1, 3));
    const HestorScores scores = CalcHestorSpheres(forty);
    SphereSample sample(scores);
    sample.add(forty);
    UnitC0mm0n::ReportSubject s{QStringLiteral("Испытуемый 2"), QStringLiteral("без примечаний"),
                                QStringLiteral("ж"), QStringLiteral("15.03.1980"),
                                QStringLiteral("25 лет 0 мес"), QStringLiteral("15.03.2005")};
    TFormRep rep(s, scores, sample);
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString flat = QString::fromUtf8(proc.readAllStandardOutput()).simplified();
    for (const QString& part :
         {QStringLiteral("Опросник профессиональной готовности"), QStringLiteral("Испытуемый 2"),
          QStringLiteral("Сферы деятельности"),
          QStringLiteral("Распределение сырых баллов по сферам деятельности"),
          QStringLiteral("Природа (X=40,0 SD=0,0 P=100,0)")})
        EXPECT_TRUE(flat.contains(part)) << part.toStdString();
}

// "Принять" measures every item text for the item panel and puts the settings in force: the
// next test screen uses them even without a display record to store them in.
TEST_F(HestorWindow, AcceptedOptionsAreWhatTheTestScreenUses) {
    {
        db::Table items(database, QStringLiteral("hestorQstn"));
        items.open();
        items.locate("NoQ", 7);
        items.edit();
        items.setValue("Field1", QString(40, QLatin1Char(' ')).replace(
                                     QLatin1Char(' '), QStringLiteral("долгое занятие ")));
        items.post();
    }
    start(1);
    ASSERT_FALSE(UnitC0mm0n::DspRowFound);
    int screenHeight = 0;
    UnitC0mm0n::TFontSetting big = UnitC0mm0n::CurDspSettings.FntTxt;
    big.Size = 16;
    ModalWatcher watcher([&](QWidget* w) {
        if (auto* o = qobject_cast<TFormOptns*>(w)) {
            EXPECT_FALSE(o->btnOk->isEnabled());
            EXPECT_TRUE(o->setItemFont(big));
            o->btnOk->click();
            o->Button1->click();
        } else if (auto* s = qobject_cast<TFormExp*>(w)) {
            QCoreApplication::processEvents();
            screenHeight = s->pQstn->height();
            s->btnExit->click();
        }
    });
    window->mnSetup->trigger();
    const int btnSz = UnitC0mm0n::CurDspSettings.BtnSz;
    QFont f;
    UnitC0mm0n::ApplyFontSetting(big, f);
    EXPECT_GT(btnSz, 2 * (QFontMetrics(f).height() + 1));  // the long item wraps
    EXPECT_EQ(btnSz, ItemTextHeight(f, {QStringLiteral("x"), QString(40, QLatin1Char(' ')).replace(
                                           QLatin1Char(' '), QStringLiteral("долгое занятие "))}));
    window->mnViewRslt->trigger();
    EXPECT_EQ(screenHeight, btnSz + 16);
}

// A font whose sample caption does not fit the item panel is refused with a warning.
TEST_F(HestorWindow, TooLargeItemFontIsRefused) {
    start(1);
    TFormOptns o(window.get(), nullptr, {}, {});
    UnitC0mm0n::TFontSetting huge = UnitC0mm0n::CurDspSettings.FntTxt;
    huge.Size = 72;
    messages.clear();
    EXPECT_FALSE(o.setItemFont(huge));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Слишком большой размер шрифта.")});
    EXPECT_EQ(o.sample().FntTxt.Size, UnitC0mm0n::CurDspSettings.FntTxt.Size);
}

// The answer distribution by rating positions: each labelled by its item and rating letter, the
// item panel with the item's three ratings side by side. Subject 1 rates every item 1, 2, 3 and
// subject 2 1, 2, 1: at level 100 the skill and attitude positions are the reference ones (100 of
// 150, weight 2 each: 200 × 100 / (2 × 150) = 67 %); at level 50 the wishes join them with the
// weight of their modal value alone, 1 (250 × 100 / 300 = 83 %).
TEST_F(HestorWindow, DistributionByRatingPositions) {
    addRow(1, testing_answers::everyItemRated(1, 2, 3));
    addRow(2, testing_answers::everyItemRated(1, 2, 1));
    start(1);
    QStringList axis, refs, seen, menus;
    QList<QStringList> panels;
    QString homog;
    {
        ModalWatcher watcher([&](QWidget* w) {
            auto* d = qobject_cast<UnitSpclScl::TFormSpclScl*>(w);
            if (!d) return;
            const auto labels = [&] {
                auto* cat = qobject_cast<QCategoryAxis*>(
                    d->ChartResp->chart()->axes(Qt::Horizontal).value(0));
                return cat ? cat->categoriesLabels().mid(0, 4) : QStringList();
            };
            const auto panel = [&] {
                QStringList p{d->lblNoQstn->text(), d->lblColumns->text()};
                for (QLabel* l : d->lblColumn) p << l->text();
                p << d->DBMemo2->toPlainText();
                return p;
            };
            axis << labels();
            // Drawn whole, none cut to an ellipsis.
            QApplication::processEvents();
            const QStringList drawn = charts::testsupport::drawnTexts(d->ChartResp->chart());
            EXPECT_TRUE(drawn.contains(QStringLiteral("1у"))) << drawn.join(u'|').toStdString();
            for (const QString& t : drawn) EXPECT_FALSE(t.contains(QChar(0x2026))) << t.toStdString();
            d->mnGroupScl->setChecked(true);
            axis << labels();
            for (QAction* a : w->findChild<QMenuBar*>()->actions()) menus << a->text();
            menus << d->mnGroupScl->text();
            d->newLevel(50);
            homog = d->lblhomog->text() + QLatin1Char('|') + d->EditQSTN->text();
            d->newLevel(100);
            homog += QLatin1Char('|') + d->lblhomog->text();
            refs = d->EditQSTN->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            d->selectSubject(0);
            d->showItem(6);  // the wish of item 2
            panels << panel();
            d->selectSubject(1);
            panels << panel();
            for (const QString& picked : {QStringLiteral("7о"), QStringLiteral("7п"),
                                          QStringLiteral("x")}) {
                messages.clear();
                d->pickRefItem(picked);
                seen << QString::number(d->currentItem()) + QLatin1Char('|') + messages.join('|');
            }
            d->close();
        });
        window->mnSpScl->trigger();
    }
    EXPECT_EQ(axis, (QStringList{"1у", "1о", "1п", "2у", "1у", "1о", "1п", "6у"}));
    EXPECT_EQ(menus.first(), QStringLiteral("Сферы"));
    EXPECT_EQ(menus.last(), QStringLiteral("Группировка по сферам"));
    EXPECT_EQ(homog, QStringLiteral("Референтность 83% (150)| Все|Референтность 67% (100)"));
    ASSERT_EQ(refs.size(), 100);
    EXPECT_EQ(refs.mid(0, 3), (QStringList{"1у", "1о", "2у"}));
    const QString caption = QStringLiteral("УМЕНЕЕ        ОТНОШЕНИЕ         ПОЖЕЛАНИЕ");
    EXPECT_EQ(panels, (QList<QStringList>{
                          {"Вопрос 2 (Техника)", caption, "1", "2", "3", "Занятие 2"},
                          {"Вопрос 2 (Техника)", caption, "1", "2", "1", "Занятие 2"}}));
    EXPECT_EQ(seen, (QStringList{"20|", "20|Вопрос № 7 не является референтным.",
                                 "20|Неправильно выделен вопрос."}));
}
