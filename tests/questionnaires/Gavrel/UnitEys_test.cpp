#include "UnitEys.h"

#include <QBarSet>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include "GavrelCharts.h"
#include "GavrelTestData.h"
#include "GavrelReport.h"
#include "GavrelText.h"
#include "framework/windows/QuestScreen.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "UnitStat.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/SampleStats.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitOptn.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/HelpViewer.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

using namespace gavrel;
using testsupport::ModalWatcher;
using testsupport::OutputDialogs;
using testsupport::fileLines;

namespace {

// The installation of the shared fixture with the 216 items.
class GavrelWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Gavrel"), QStringLiteral("gavrel.sql"),
                         QStringLiteral("HolltblRslt"), kNoTest, 4, [](db::DatabasePtr& database) {
            testsupport::fillItems(database, QStringLiteral("hollQstn"), kItemCount,
                                   QStringLiteral("Вопрос"), QStringLiteral("field1"));
        });
        UnitC0mm0n::SampleRule = UnitC0mm0n::srFirst;
    }
    qint64 addAnswered(int noSbj, const Answers& a) {
        return addRow(noSbj, EncodeResp(a), CalcGavrelTypes(a).answered, kItemCount);
    }

    // Answers every open item as `plan` says, by the panels, until "Выход" shows; then leaves.
    static std::function<void(quest::QuestScreen&)> answer(const Answers& plan) {
        return [plan](quest::QuestScreen& s) {
            QCoreApplication::processEvents();
            for (int i = 0; i < kItemCount && !s.btnExit->isVisible(); ++i) {
                AnswerPanelClick(s, plan[s.currentItem() - 1]);
            }
            if (s.btnExit->isVisible())
                s.btnExit->click();
            else
                QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
        };
    }
    // A double click on the panel of the answer: the first click presses, the second records.
    static void AnswerPanelClick(quest::QuestScreen& s, quint8 code) {
        QTest::mouseClick(s.panels[code - 1], Qt::LeftButton);
        QTest::mouseClick(s.panels[code - 1], Qt::LeftButton);
    }

};

}  // namespace

// A whole testing scored Р 10, И 20, А 20, С 5, П 5, К 0: the row, the status, the code "ИАР"
// on the hexagon, both levels high and 156 codes on the congruence chart; a second testing of
// the complete row is refused.
TEST_F(GavrelWindow, WholeTestingIsScoredAndSaved) {
    start(3);
    EXPECT_EQ(window->windowTitle(), kWindowCaption);
    runTesting<quest::QuestScreen>(answer(withScores({10, 20, 20, 5, 5, 0})));
    ASSERT_EQ(rowCount(3), 1);
    const qint64 noT = window->tblRslt->asInt64("NoT");
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
    const QByteArray scales = rowField(noT, "Scales").toByteArray();
    ASSERT_EQ(scales.size(), 66);
    const int expected[] = {0, 10, 20, 20, 5, 5, 0};
    for (int w = 0; w < 33; ++w)
        EXPECT_EQ(qFromLittleEndian<qint16>(scales.constData() + 2 * w), w < 7 ? expected[w] : 0)
            << w;
    EXPECT_EQ(status(3), QLatin1Char('*'));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->GridScl->item(0, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(window->lblCooode->text(), QStringLiteral("ИАР"));
    EXPECT_EQ(window->ImgHex->lblCode2->text(), QStringLiteral("ИАР"));
    EXPECT_EQ(window->ImgHex->markedTypes(), (QList<int>{2, 3, 1}));
    EXPECT_EQ(window->lblHomog->text(), QStringLiteral("Высокая однородность"));
    EXPECT_EQ(window->lblDiff->text(),
              QStringLiteral("Высокая дифференцированность сферы интересов"));
    EXPECT_EQ(window->congruence().size(), 156);
    EXPECT_EQ(window->ChartCongr->chart()->title(), QStringLiteral("Конгруэнтность типа ИАР"));
    EXPECT_EQ(window->ScrollBar1->maximum(), 11);  // 156 codes, 13 at a time

    EXPECT_TRUE(retestMessage().startsWith(QStringLiteral("Тестирование завершено.")));
    EXPECT_EQ(rowCount(3), 1);
}

// Codes of one and two letters: the hexagon marks only the types above 0 and the congruence
// chart holds 6 or 36 codes; a bar clicked twice shows and hides its index.
TEST_F(GavrelWindow, ShortCodesAndTheCongruenceBars) {
    addAnswered(1, withScores({0, 0, 0, 0, 0, 7}));
    addAnswered(2, withScores({3, 0, 0, 0, 9, 0}));
    start(1);
    EXPECT_EQ(window->code().code, QStringLiteral("К"));
    EXPECT_EQ(window->ImgHex->markedTypes(), QList<int>{6});
    ASSERT_EQ(window->congruence().size(), 6);
    window->congruenceBarClicked(0);  // "Р" for a subject whose first type is К: 50 %
    EXPECT_FALSE(window->lblCongr->isHidden());
    EXPECT_EQ(window->lblCongr->text(),
              QStringLiteral("Конгруэнтность типа К и типа Р = 50,0%"));
    window->congruenceBarClicked(0);
    EXPECT_TRUE(window->lblCongr->isHidden());
    EXPECT_EQ(window->highlightedCongruence(), -1);

    window->TblSbj->locate("NoSbj", 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->code().code, QStringLiteral("ПР"));
    EXPECT_EQ(window->ImgHex->markedTypes(), (QList<int>{5, 1}));
    EXPECT_EQ(window->congruence().size(), 36);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));

    // A subject without rows: nothing derived, no bars, "Вып. заданий - 0".
    window->TblSbj->locate("NoSbj", 4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->code().code.isEmpty());
    EXPECT_TRUE(window->congruence().isEmpty());
    EXPECT_TRUE(window->lblHomog->text().isEmpty());
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 0"));
}

// Type bars: a click highlights a bar and its grid column, a second click on it opens the type
// description (no message when the help is missing is the help layer's affair).
TEST_F(GavrelWindow, TypeBarsFollowTheGrid) {
    addAnswered(1, withScores({10, 20, 20, 5, 5, 0}));
    start(1);
    EXPECT_EQ(window->highlightedType(), 0);
    window->typeBarClicked(3);
    EXPECT_EQ(window->highlightedType(), 3);
    EXPECT_EQ(window->GridScl->currentColumn(), 3);
    window->GridScl->setCurrentCell(0, 1);
    window->typeBarClicked(1);
    EXPECT_EQ(window->highlightedType(), 1);
    window->typeBarClicked(1);  // the description: the highlight stays
    EXPECT_EQ(window->highlightedType(), 1);
    // A click on the results panel gives it its second colour.
    QTest::mouseClick(window->Panel4, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(window->Panel4->palette().color(QPalette::Window), QColor(166, 198, 202));
    // The bars run from К at the bottom to Р at the top; the highlighted one is selected.
    EXPECT_EQ(window->seriesScl->at(kTypeCount - 2), 20.0);
    EXPECT_EQ(window->seriesScl->selectedBars(), QList<int>{kTypeCount - 2});
}

// The code's pictures and labels open their pages of the type descriptions: the code 9, the
// small hexagon beside it and the two levels 10.
TEST_F(GavrelWindow, CodePicturesOpenTheTypeDescriptions) {
    addAnswered(1, withScores({13, 20, 19, 3, 3, 3}));
    start(1);
    testsupport::HelpViewer::placePages(UnitC0mm0n::ProgramDir, QStringLiteral("HollPPQTYPES.chm"),
                                        {9, 10});
    testsupport::HelpViewer viewer;
    const auto page = [&](int context) {
        return viewer.outcome(
            [&] { UnitC0mm0n::ShowHelpTopic(-2, UnitC0mm0n::ProgramDir, context); }, messages);
    };
    const QStringList code = page(9), levels = page(10);
    ASSERT_EQ(levels.size(), 1);
    ASSERT_NE(code, levels);
    EXPECT_TRUE(levels[0].endsWith(QStringLiteral("/10.html"))) << levels[0].toStdString();
    ASSERT_NE(window->ImgCode, nullptr);
    EXPECT_TRUE(window->ImgCode->isVisibleTo(window.get()));
    QList<QStringList> seen;
    for (QWidget* w : {static_cast<QWidget*>(window->lblCooode),
                       static_cast<QWidget*>(window->ImgCode),
                       static_cast<QWidget*>(window->lblHomog)})
        seen << viewer.outcome([&] { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); },
                               messages);
    EXPECT_EQ(seen, (QList<QStringList>{code, levels, levels}));
}

// The options window holds allScales; unticking it alone and pressing "Принять" applies the
// other rule at once: scores И 20, А 19, Р 13, the rest 3 read "Средняя" by all scales
// (20 − 3 = 17) and "Низкая" by the first three (20 − 13 = 7).
TEST_F(GavrelWindow, AChangeOfAllScalesAloneTakesEffect) {
    addAnswered(1, withScores({13, 20, 19, 3, 3, 3}));
    start(1);
    EXPECT_EQ(window->lblDiff->text(),
              QStringLiteral("Средняя дифференцированность сферы интересов"));
    bool okEnabled = false, heading = false;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* o = qobject_cast<UnitC0mm0n::TFormOptn*>(w)) {
                heading = o->lblSubTest && o->lblComment && o->lblType && o->cBoxOption &&
                          o->cBoxOption->isChecked();
                o->cBoxOption->setChecked(false);
                okEnabled = o->BtnOk->isEnabled();
                o->BtnOk->click();
                o->btnClose->click();
            }
        });
        window->mnSetup->trigger();
    }
    EXPECT_TRUE(heading);
    EXPECT_TRUE(okEnabled);
    EXPECT_FALSE(window->allScales);
    EXPECT_EQ(window->lblDiff->text(),
              QStringLiteral("Низкая дифференцированность сферы интересов"));

    // Closing with "Ok" after ticking it again keeps the rule in force.
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* o = qobject_cast<UnitC0mm0n::TFormOptn*>(w)) {
                o->cBoxOption->setChecked(true);
                o->btnClose->click();
            }
        });
        window->mnSetup->trigger();
    }
    EXPECT_FALSE(window->allScales);
}

// The statistics window opens on the sample rule in force, computes by the rule chosen, and
// reports an empty sample; nothing of the rows is written.
TEST_F(GavrelWindow, StatisticsShowTheRuleInForce) {
    const qint64 first = addAnswered(1, withScores({10, 0, 0, 0, 0, 0}));
    addAnswered(1, withScores({20, 0, 0, 0, 0, 0}));
    addAnswered(2, withScores({4, 0, 0, 0, 0, 0}));
    start(1, first);
    UnitC0mm0n::SampleRule = UnitC0mm0n::srLast;
    int shownRule = -1, lastCount = 0, allCount = 0, markedCount = -1;
    QString title;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* s = qobject_cast<TFormStat*>(w)) {
                QCoreApplication::processEvents();
                shownRule = s->rules->checkedId();
                lastCount = s->sampleCount();
                s->chooseRule(UnitC0mm0n::srAll);
                allCount = s->sampleCount();
                title = s->charts[0]->title();
                s->chooseRule(UnitC0mm0n::srMarked);  // no marked rows
                markedCount = s->sampleCount();
                s->btnClose->click();
            }
        });
        window->mnStatist->trigger();
    }
    EXPECT_EQ(shownRule, UnitC0mm0n::srLast);
    EXPECT_EQ(lastCount, 2);
    EXPECT_EQ(allCount, 3);
    // Scores 10, 20, 4 against the subject's 10: mean 11.3, two of three not above.
    EXPECT_TRUE(title.startsWith(QStringLiteral("Реалистический тип (X=11,3 SD=8,1 P=66,7)")))
        << title.toStdString();
    EXPECT_EQ(markedCount, 0);
    EXPECT_TRUE(messages.contains(QStringLiteral("Множество данных записей пусто")));
    EXPECT_EQ(UnitC0mm0n::SampleRule, UnitC0mm0n::srMarked);
    EXPECT_EQ(rowField(first, "Age").toInt(), 7);
}

// A failed write of the Scales blob stores nothing of the testing; the retry stores it whole.
TEST_F(GavrelWindow, FailedScalesWriteStoresNothingUntilTheRetry) {
    Answers a = blankAnswers();
    std::fill(a.begin(), a.begin() + 100, kYes);
    const qint64 noT = addAnswered(4, a);
    const auto untouched = failScalesUntilRetry(noT, 4);
    start(4);
    answers = {QMessageBox::Yes};  // continue
    Answers plan;
    plan.fill(kNo);
    int firstShown = 0;
    QString part;
    QList<int> keys;
    runTesting<quest::QuestScreen>(
        [&](quest::QuestScreen& s) {
            QCoreApplication::processEvents();
            firstShown = s.currentItem();
            part = s.lblSubTest->text();
            // Left presses "Нет" from nothing pressed, then either key the other panel.
            QTest::keyClick(&s, Qt::Key_Left);
            keys << s.selectedAnswer();
            QTest::keyClick(&s, Qt::Key_Left);
            keys << s.selectedAnswer();
            QTest::keyClick(&s, Qt::Key_Right);
            keys << s.selectedAnswer();
            answer(plan)(s);
        },
        1);
    EXPECT_EQ(firstShown, 101);
    EXPECT_EQ(part, partTitle(2));
    EXPECT_EQ(keys, (QList<int>{kNo, kYes, kNo}));
    EXPECT_TRUE(*untouched);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_EQ(status(4), QLatin1Char('*'));
    EXPECT_NE(rowField(noT, "Scales").toByteArray(), QByteArray(66, '\0'));
}

// The test screen: the part's title and lines while testing, the item's type when viewing,
// panels 1.5 times the caption width high; viewing records nothing.
TEST_F(GavrelWindow, ScreenShowsPartsAndTypes) {
    addAnswered(1, withScores({10, 20, 20, 5, 5, 0}));
    start(1);
    QString title, type, lines;
    int height = 0, width = 0, gap = 0;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* s = qobject_cast<quest::QuestScreen*>(w)) {
                QCoreApplication::processEvents();
                title = s->lblSubTest->text();
                type = s->lblTypes->text();
                lines = s->lblHead->text();
                height = s->panels[0]->height();
                width = s->panels[0]->width();
                gap = s->panels[1]->x() - s->panels[0]->x() - width;
                QTest::keyClick(s, Qt::Key_Right);
                QTest::keyClick(s, Qt::Key_Return);
                QTest::keyClick(s, Qt::Key_Escape);
            }
        });
        window->mnViewRslt->trigger();
    }
    EXPECT_EQ(title, partTitle(1));
    EXPECT_EQ(type, QStringLiteral("Реалистический тип"));
    EXPECT_TRUE(lines.isEmpty());
    const int w = std::max(33, 0);
    EXPECT_GE(width, height + w / 3 - 1);
    EXPECT_EQ(gap, height);
    EXPECT_EQ(window->code().code, QStringLiteral("ИАР"));
}

// An older row is shown, exported and counted from memory: neither Resp nor Age is written.
TEST_F(GavrelWindow, OlderRowIsReadWithoutWriting) {
    // Every item "Да" in the older form: two codes per byte in its halves.
    const qint64 noT = addRow(1, QByteArray(kRespLength, '\x11'), kItemCount, kItemCount, 3);
    start(1);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->scores().total, kItemCount);
    const QString path = base + QStringLiteral("/e");
    {
        OutputDialogs dialogs(0, path);
        window->MkExport->trigger();
    }
    const QStringList lines = fileLines(path + QStringLiteral(".hld"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("GavrelExport 1"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1~1~Испытуемый 1~м~")));
    EXPECT_EQ(lines[2], QStringLiteral("15.03.2005") + QStringLiteral("~1").repeated(kItemCount));
    {
        ModalWatcher watcher([](QWidget* w) {
            if (auto* s = qobject_cast<TFormStat*>(w)) s->btnClose->click();
        });
        window->mnStatist->trigger();
    }
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), QByteArray(kRespLength, '\x11'));
    EXPECT_EQ(rowField(noT, "Age").toInt(), 3);
}

// The export writes a line for every subject of its scope, those without rows with 0 rows and
// nothing after it; the header counts the subjects of the scope.
TEST_F(GavrelWindow, ExportWritesEverySubjectOfTheScope) {
    Answers all;
    all.fill(kYes);
    addAnswered(3, all);
    start(2);
    UnitC0mm0n::SlctSbj = {2, 3};
    const struct {
        int scope;
        QStringList heads;  // header, then each line's start (a row line starts with its date)
    } cases[] = {
        {0, {QStringLiteral("GavrelExport 1"), QStringLiteral("2~0~Испытуемый 2~ж~")}},
        {1,
         {QStringLiteral("GavrelExport 2"), QStringLiteral("2~0~Испытуемый 2~ж~"),
          QStringLiteral("3~1~Испытуемый 3~м~"), QStringLiteral("15.03.2005~1~1~1")}},
        {2,
         {QStringLiteral("GavrelExport 4"), QStringLiteral("1~0~Испытуемый 1~м~"),
          QStringLiteral("2~0~Испытуемый 2~ж~"), QStringLiteral("3~1~Испытуемый 3~м~"),
          QStringLiteral("15.03.2005~1~1~1"), QStringLiteral("4~0~Испытуемый 4~ж~")}},
    };
    for (const auto& c : cases) {
        const QString path = base + QStringLiteral("/e%1.hld").arg(c.scope);
        {
            OutputDialogs dialogs(c.scope, path);
            window->MkExport->trigger();
        }
        const QStringList lines = fileLines(path);
        ASSERT_EQ(lines.size(), c.heads.size()) << c.scope;
        EXPECT_EQ(lines[0], c.heads[0]) << c.scope;
        for (int i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.heads[i])) << c.scope << ": " << lines[i].toStdString();
    }
    UnitC0mm0n::SlctSbj.clear();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// Deleting the last complete row writes "0"; an incomplete one leaves the status alone.
TEST_F(GavrelWindow, DeletingRowsKeepsTheStatusInStep) {
    Answers all;
    all.fill(kYes);
    expectDeletionKeepsStatus(EncodeResp(all), kItemCount, QStringLiteral(" удаляется из картатеки. Удалить?"));
}

TEST_F(GavrelWindow, ResultTextAndQuestionnaireCopy) {
    addAnswered(2, withScores({10, 20, 20, 5, 5, 0}));
    start(2);
    {
        OutputDialogs dialogs(0, base + QStringLiteral("/r"));
        window->mnSendtoF->trigger();
    }
    const QStringList lines = fileLines(base + QStringLiteral("/r.txt"));
    EXPECT_EQ(lines.value(0), QStringLiteral(" Gavrel RegNo 2    TestNo1"));
    EXPECT_EQ(lines.value(1), QStringLiteral(" ФИО: Испытуемый 2"));
    EXPECT_EQ(lines.mid(13), ResultTextScores(window->scores(), window->code()));

    {
        OutputDialogs dialogs(0, base + QStringLiteral("/q.txt"));
        window->mnQstnCopy->trigger();
    }
    const QStringList q = fileLines(base + QStringLiteral("/q.txt"));
    QStringList items;
    for (int n = 1; n <= kItemCount; ++n) items << QStringLiteral("Вопрос %1").arg(n);
    EXPECT_EQ(q, QstnCopyLines(items));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(GavrelWindow, EveryMenuCommandIsEnabled) {
    addAnswered(1, withScores({1, 2, 3, 4, 5, 6}));
    start(1);
    expectEveryMenuCommandEnabled();
}

// The report prints the subject, the code with both levels and the six distributions.
TEST_F(GavrelWindow, ReportHoldsTheCodeAndTheDistributions) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const TypeScores scores = CalcGavrelTypes(withScores({10, 20, 20, 5, 5, 0}));
    SampleStatistics stats(scores.score);
    stats.add(scores);
    UnitC0mm0n::ReportSubject s{QStringLiteral("Испытуемый 2"), QStringLiteral("без примечаний"),
                                QStringLiteral("ж"), QStringLiteral("15.03.1980"),
                                QStringLiteral("25 лет 0 мес"), QStringLiteral("15.03.2005")};
    TFormRep rep(s, scores, BuildGavrelCode(scores, true), stats);
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    EXPECT_EQ(rep.QuickRep1.pageCount(), 1);
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString flat = QString::fromUtf8(proc.readAllStandardOutput()).simplified();
    for (const QString& part :
         {QStringLiteral("Опросник Профессиональных Предпочтений"), QStringLiteral("Испытуемый 2"),
          QStringLiteral("Код: ИАР"), QStringLiteral("Высокая однородность"),
          QStringLiteral("Высокая дифференцированность сферы интересов"),
          QStringLiteral("Pаспределение тестов по сырым баллам")})
        EXPECT_TRUE(flat.contains(part)) << part.toStdString();
    // The histograms are pictures: their figures are checked on the charts themselves.
    EXPECT_EQ(rep.histograms[1]->title(),
              QStringLiteral("Исследовательский тип (X=20,0 SD=0,0 P=100,0)"));
    EXPECT_EQ(rep.histograms[1]->bars().value(20), 100.0);
    EXPECT_FALSE(rep.histograms[1]->hasBand());  // one row: no deviation band
}

// However small the window is made, captions and the raw-score columns stay whole.
TEST_F(GavrelWindow, AtItsSmallestSizeEveryCaptionIsWhole) {
    addAnswered(1, withScores({10, 20, 20, 5, 5, 0}));
    start(1);
    testsupport::expectCaptionsWholeAt(window.get());
}

// The answer distribution fits a 1280 x 1024 screen, "Матрица близости" included.
TEST_F(GavrelWindow, AnswerDistributionFitsTheScreen) {
    addAnswered(1, withScores({10, 20, 20, 5, 5, 0}));
    start(1);
    expectAnswerDistributionFitsTheScreen();
}
