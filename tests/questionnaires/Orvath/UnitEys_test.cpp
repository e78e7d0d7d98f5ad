#include "UnitEys.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QtEndian>
#include <gtest/gtest.h>

#include "OrvathReport.h"
#include "OrvathRows.h"
#include "OrvathText.h"
#include "framework/windows/QuestScreen.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "QuestStatWindow.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitOptn.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Codepage.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

using namespace orvath;
using testsupport::ModalWatcher;

namespace {

Answers everyItem(quint8 code) {
    Answers a;
    a.fill(code);
    return a;
}

// Answers that give scale `scale` the raw score `raw` ("Да" or "Нет" as keyed on its first raw
// items, "Не могу выбрать" elsewhere): every item answered.
Answers withRaw(std::initializer_list<std::pair<int, int>> scores) {
    Answers a = everyItem(kCannotChoose);
    for (auto [scale, raw] : scores) {
        int given = 0;
        for (const KeySlot& k : ScaleKeyTable()[scale - 1])
            if (k.item != 0 && given < raw) {
                a[k.item - 1] = k.key == 0 ? kYes : kNo;
                ++given;
            }
    }
    return a;
}

using testsupport::fileLines;

// An installation with the operator password "12", the 200 items, the scale texts and subjects
// 1..4 (odd men, even women, born 15.03.1980); no record 6 in tblInit.
class OrvathWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Orvath"), QStringLiteral("orvath.sql"),
                         QStringLiteral("OrvathtblRslt"), kNoTest, 4, [](db::DatabasePtr& database) {
            testsupport::fillItems(database, QStringLiteral("OrvathQstn"), kItemCount,
                                   QStringLiteral("Утверждение"), QStringLiteral("Field1"));
            db::Table scl(database, QStringLiteral("OrvathtblScale"));
            scl.open();
            for (int s = 1; s <= kScaleCount; ++s) {
                scl.append();
                scl.setValue("NoScl", s);
                scl.setValue("NMSCALE", QStringLiteral("Шкала %1").arg(s));
                for (int level = 0; level < kLevelCount; ++level)
                    scl.setValue(levelTextField(level),
                                 QStringLiteral("Текст %1 уровня %2").arg(s).arg(level));
                scl.post();
            }
        });
        UnitC0mm0n::UnstoredDspSettings.reset();
        UnitC0mm0n::OptnTestReleased = true;
        UnitC0mm0n::SlctSbj.clear();
    }
    void TearDown() override {
        window.reset();
        UnitC0mm0n::UnstoredDspSettings.reset();
        UnitC0mm0n::SlctSbj.clear();
        QuestWindowTest::TearDown();
    }

    qint64 addAnswered(int noSbj, const Answers& a) {
        db::Table rslt(database, QStringLiteral("OrvathtblRslt"));
        rslt.open();
        rslt.append();
        rslt.setValue("NoSubject", noSbj);
        rslt.setValue("Date", QDate(2005, 3, 15));
        rslt.setValue("Age", 300);
        rslt.setBytes("Resp", EncodeResp(a));
        const int summ = countAnswered(a);
        rslt.setValue("Summ", summ);
        rslt.setValue("Cmplt", summ == kItemCount);
        rslt.setBytes("Scales", QByteArray(66, '\0'));
        rslt.post();
        return rslt.currentKey();
    }

    // Starts the program as the shell does, from the shell's folder.
    TFormEys& start(int subject, qint64 noT = 0) {
        window.reset();
        QDir::setCurrent(base);
        window = std::make_unique<TFormEys>();
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|6|").arg(noT).arg(subject)));
        window->show();
        return *window;
    }

    // Runs a testing from "СТАРТ": the screen gets `screenKeys`, then the save dialog the
    // password and a new row.
    void runTesting(const std::function<void(quest::QuestScreen&)>& screenKeys) {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* screen = qobject_cast<quest::QuestScreen*>(w)) {
                screenKeys(*screen);
            } else if (auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
                QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
                QTest::keyClick(dlg->EditPW, Qt::Key_Return);
                dlg->RgSaveGroup->button(0)->setChecked(true);
                dlg->btnOk->click();
            } else {
                QTest::keyClick(w, Qt::Key_Space);  // the instruction
            }
        });
        window->pnlStart->click();
    }
    // Right `presses` times from nothing pressed, then Return, on every item, then "Выход".
    static std::function<void(quest::QuestScreen&)> answerAll(int presses) {
        return [=](quest::QuestScreen& s) {
            QCoreApplication::processEvents();
            for (int i = 0; i < kItemCount && !s.btnExit->isVisible(); ++i) {
                for (int p = 0; p < presses; ++p) QTest::keyClick(&s, Qt::Key_Right);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            s.btnExit->click();
        };
    }
    std::vector<int> scalesOf(qint64 noT) {
        const QByteArray b = rowField(noT, "Scales").toByteArray();
        std::vector<int> w;
        for (int i = 0; i + 1 < b.size(); i += 2) w.push_back(qFromLittleEndian<qint16>(b.constData() + i));
        return w;
    }

};

}  // namespace

// Whole testings through the screen's keys: all "Да", all "Нет" and all "Не могу выбрать" give
// the hand-worked raw scores, a complete row and the status character.
TEST_F(OrvathWindow, WholeTestingsAreScoredAndSaved) {
    struct Case {
        int presses;  // Right presses from nothing: 1 "Да", 2 "Нет", 3 "Не могу выбрать"
        char resp;
        std::vector<int> raw;
    };
    const Case cases[] = {{1, 'a', {31, 35, 21, 35, 27, 4}},
                          {2, 'f', {4, 0, 14, 0, 3, 26}},
                          {3, 'k', {0, 0, 0, 0, 0, 0}}};
    int subject = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        start(subject);
        runTesting(answerAll(c.presses));
        ASSERT_FALSE(window->tblRslt->isEmpty());
        const qint64 noT = window->tblRslt->asInt64("NoT");
        EXPECT_EQ(rowField(noT, "Resp").toByteArray(), QByteArray(100, c.resp));
        EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
        EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
        std::vector<int> words(33, 0);
        std::copy(c.raw.begin(), c.raw.end(), words.begin() + 1);
        EXPECT_EQ(scalesOf(noT), words);
        EXPECT_EQ(status(subject), QLatin1Char('*'));
        EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
        EXPECT_EQ(window->GridScl->item(0, 0)->text(), QString::number(c.raw[0]));
        ++subject;
    }
    // The all-"Да" row of a man: Сем 31 and Здо 35 lie past the norm table and take grade 10.
    start(1);
    EXPECT_EQ(window->levels().grade[0], 10);
    EXPECT_EQ(window->levels().grade[1], 10);
    EXPECT_EQ(window->levels().grade[5], 2);
}

// A man with Сем 12: the bar in the middle level's colour; a click selects it and shows the
// level, the grade, the phrase and the "middle" text; a second click sends the panel back.
TEST_F(OrvathWindow, BarsShowTheLevelAndTheDescription) {
    addAnswered(1, withRaw({{1, 12}}));
    start(1);
    EXPECT_EQ(window->scores().raw[0], 12);
    // Scale 1 is selected at start and drawn in its level's selected colour.
    EXPECT_EQ(window->barColours()[0], UnitC0mm0n::ToQColor(0x80D8FF));
    EXPECT_EQ(window->barColours()[1], UnitC0mm0n::ToQColor(0x808000));  // Здо 0: level 0
    window->barClicked(4);  // Здо
    EXPECT_EQ(window->barColours()[0], UnitC0mm0n::ToQColor(0x09A8C8));
    window->barClicked(5);
    ASSERT_TRUE(window->PnlDescript->isVisible());
    EXPECT_EQ(window->NmScale->text(), QStringLiteral("Шкала 1"));
    EXPECT_EQ(window->lblScore->text(),
              QStringLiteral(" Средний  балл 12 (6)\r\n Удолетворительные семейные отношения"));
    EXPECT_EQ(window->DBRichEdit1->toPlainText(), QStringLiteral("Текст 1 уровня 1"));
    EXPECT_EQ(window->GridScl->currentColumn(), 0);
    window->barClicked(5);
    EXPECT_FALSE(window->PnlDescript->isVisible());

    // A woman with the same answers reads the women's norms: Сем 12 is grade 5.
    addAnswered(2, withRaw({{1, 12}}));
    window->TblSbj->locate("NoSbj", 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->levels().grade[0], 5);
}

// A result without answers is refused by the outputs; a scale with no answered item shows a
// grey bar that cannot be selected.
TEST_F(OrvathWindow, EmptyResultsAreRefused) {
    Answers a = everyItem(kNo);
    for (const KeySlot& k : ScaleKeyTable()[5]) a[k.item - 1] = kNoAnswer;  // Муж unanswered
    addAnswered(1, a);
    addAnswered(3, everyItem(kNoAnswer));
    start(1);
    EXPECT_EQ(window->barColours()[5], UnitC0mm0n::ToQColor(0x808080));
    EXPECT_EQ(window->barColours()[1], UnitC0mm0n::ToQColor(0x808000));  // Здо 0 answered
    window->barClicked(0);
    EXPECT_FALSE(window->PnlDescript->isVisible());

    window->TblSbj->locate("NoSbj", 3);
    QCoreApplication::processEvents();
    for (QAction* command : {window->mnSendtoF, window->mnSendtoPrnt, window->mnStatist}) {
        messages.clear();
        command->trigger();
        ASSERT_EQ(messages.size(), 1) << command->text().toStdString();
        EXPECT_TRUE(messages[0] == QStringLiteral("Пустая запись") ||
                    messages[0].startsWith(QStringLiteral("Не может выполнить операцию")));
    }
}

// The statistics: refused while subjects are selected without the current one; over two
// results with Вра 10 and 20 (the current one 10) the mean is 15, the SD √50 and P 50.
TEST_F(OrvathWindow, StatisticsOverTheSample) {
    addAnswered(1, withRaw({{5, 10}}));
    addAnswered(2, withRaw({{5, 20}}));
    start(1);
    UnitC0mm0n::SlctSbj = {2, 3};
    messages.clear();
    window->mnStatist->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Не может выполнить операцию:\r\nлибо множество "
                                          "выполненных заданий пусто,\r\nлибо данный испытуемый не "
                                          "отобран"));
    UnitC0mm0n::SlctSbj.clear();

    QString title;
    int bars = 0;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* s = qobject_cast<quest::TFormStat*>(w)) {
                title = s->charts[4]->chart()->title();
                bars = int(s->charts[0]->chart()->series().size());
                s->btnClose->click();
            }
        });
        window->mnStatist->trigger();
    }
    EXPECT_EQ(title, QStringLiteral("Враждебность (X=15,0 SD=7,1 P=50,0)"));
    EXPECT_EQ(bars, 3);  // the histogram, the mean line and the SD line
    const quest::HistStat stat = window->sampleStatistics();
    EXPECT_EQ(stat.count(), 2);
    EXPECT_DOUBLE_EQ(stat.sd(4) * stat.sd(4), 50.0);
    EXPECT_EQ(stat.histogram(4)[10], 1);
}

// All-"Да" scores of 31 and 35 lie inside the histograms, whose last bar is the scale's maximum.
TEST_F(OrvathWindow, HistogramsTakeTheHighestScores) {
    addAnswered(1, everyItem(kYes));
    start(1);
    const quest::HistStat stat = window->sampleStatistics();
    ASSERT_EQ(stat.count(), 1);
    EXPECT_EQ(stat.histogram(0).size(), 36u);
    EXPECT_EQ(stat.histogram(0)[31], 1);
    EXPECT_EQ(stat.histogram(1)[35], 1);
    EXPECT_EQ(stat.histogram(5)[4], 1);
    EXPECT_DOUBLE_EQ(stat.percentNotAbove(1), 100.0);
    EXPECT_EQ(stat.sd(1), 0.0);
}

// The options window: "Тест" alternates the looks and keeps the look across openings; without
// record 6 "Принять" keeps the choice in force for the test screen.
TEST_F(OrvathWindow, OptionsTesterAndAcceptedSettings) {
    start(1);
    bool pressedLook = false, releasedAgain = false, kept = false;
    int testLeft = -1, centre = -1;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* o = qobject_cast<UnitC0mm0n::TFormOptn*>(w)) {
                testLeft = o->PnlTest->x();
                centre = (o->Pnl0->width() - o->PnlTest->width()) / 2;
                EXPECT_EQ(o->PnlTest->width(), 65);
                EXPECT_EQ(o->PnlPress->x() + o->PnlPress->width() + 8, o->PnlTest->x());
                EXPECT_EQ(o->PnlTest->x() + 65 + 8, o->PnlFree->x());
                QTest::mouseClick(o->PnlTest, Qt::LeftButton);
                pressedLook = o->PnlTest->frameShadow() == QFrame::Sunken;
                EXPECT_FALSE(o->BtnOk->isEnabled());
                QTest::mouseClick(o->PnlTest, Qt::LeftButton);
                releasedAgain = o->PnlTest->frameShadow() == QFrame::Raised;
                QTest::mouseClick(o->PnlTest, Qt::LeftButton);  // leave it pressed
                UnitC0mm0n::CurDspSettings.clWnd = 0x00FF00;
                o->BtnOk->setEnabled(true);
                o->BtnOk->click();
                o->btnClose->click();
            }
        });
        window->mnSetup->trigger();
    }
    EXPECT_TRUE(pressedLook);
    EXPECT_TRUE(releasedAgain);
    EXPECT_EQ(testLeft, centre);
    EXPECT_FALSE(UnitC0mm0n::OptnTestReleased);
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* o = qobject_cast<UnitC0mm0n::TFormOptn*>(w)) {
                kept = o->PnlTest->frameShadow() == QFrame::Sunken;
                o->btnClose->click();
            }
        });
        window->mnSetup->trigger();
    }
    EXPECT_TRUE(kept);
    // What the test screen loads: the accepted window colour although nothing was written.
    EXPECT_FALSE(LoadDspSettings(window->tblFont->isOpen() ? window->tblFont.get() : nullptr));
    EXPECT_EQ(UnitC0mm0n::CurDspSettings.clWnd, 0x00FF00u);
    EXPECT_EQ(UnitC0mm0n::CurDspSettings.BtnSz, UnitC0mm0n::BtnTxtWidth);
}

// The outputs: the result text with the level lines, the export with one character per item.
TEST_F(OrvathWindow, ResultTextAndExport) {
    Answers a = withRaw({{1, 12}});
    a[0] = kCannotChoose;
    a[1] = kNoAnswer;
    addAnswered(1, a);
    start(1);
    const QString text = base + QStringLiteral("/r.txt");
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (qobject_cast<QFileDialog*>(w)) testsupport::answerFileDialog(w, text);
        });
        window->mnSendtoF->trigger();
    }
    const QStringList lines = fileLines(text);
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral(" OrvathTest RegNo 1    TestNo1"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Семья:Средний  балл 12 (6)")));
    EXPECT_EQ(lines.last(), QString());

    const QString exp = base + QStringLiteral("/e.orvath");
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(w)) {
                e->RGroupButtons->button(0)->setChecked(true);
                e->btnExpo->click();
            } else if (qobject_cast<QFileDialog*>(w)) {
                testsupport::answerFileDialog(w, exp);
            }
        });
        window->MkExport->trigger();
    }
    const QStringList e = fileLines(exp);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0], QStringLiteral("OrvathTestExport 1"));
    EXPECT_TRUE(e[2].startsWith(QStringLiteral("15.03.2005~1~ ~"))) << e[2].left(20).toStdString();
}

// Every menu command is enabled while a subject with a row is shown.
TEST_F(OrvathWindow, EveryMenuCommandIsEnabled) {
    addAnswered(1, everyItem(kYes));
    start(1);
    expectEveryMenuCommandEnabled();
}

// The report: the sex line by the card's rule, each scale's label and its whole text (a long
// text wraps rather than being cut), and the distributions.
TEST_F(OrvathWindow, ReportRendersEveryScaleWhole) {
    if (!testsupport::havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    const OrvathScores scores = CalcOrvathScales(withRaw({{1, 12}}));
    const ScaleLevels levels = CalcScaleLevels(scores, 1);
    QList<ScaleText> texts;
    for (int s = 1; s <= kScaleCount; ++s)
        texts << ScaleText{QStringLiteral("Шкала %1").arg(s),
                           s == 1 ? QStringLiteral("начало ") + QStringLiteral("слово ").repeated(60) +
                                        QStringLiteral("конец")
                                  : QString()};
    quest::HistStat stat({35, 35, 35, 35, 30, 30}, {12, 0, 0, 0, 0, 0});
    stat.add({12, 0, 0, 0, 0, 0});
    UnitC0mm0n::ReportSubject subject{QStringLiteral("Испытуемый 2"), QString(), QStringLiteral("Ж"),
                                      QStringLiteral("15.03.1980"), QStringLiteral("25 лет"),
                                      QStringLiteral("15.03.2005")};
    TFormRep rep(subject, UnitC0mm0n::SexCode(subject.sex), scores, levels, texts, stat);
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    const QString t = testsupport::pdfText(pdf).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Опросник приспособленности")));
    EXPECT_TRUE(t.contains(QStringLiteral("Пол: женский")));
    EXPECT_TRUE(t.contains(QStringLiteral("Возраст 25 лет")));
    EXPECT_TRUE(t.contains(QStringLiteral("Шкала 1. Средний балл 12 (5)")));
    EXPECT_TRUE(t.contains(QStringLiteral("конец")));
    EXPECT_TRUE(t.contains(QStringLiteral("Шкала 6. Низкий балл 0 (1)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Семья (X=12,0 SD=0,0 P=100,0)"))) << t.toStdString();
    EXPECT_EQ(rep.distributions.size(), kScaleCount);
}

// However small the window is made, its captions, the scale columns and the description's
// score lines stay whole.
TEST_F(OrvathWindow, AtItsSmallestSizeEveryCaptionIsWhole) {
    addAnswered(1, everyItem(kYes));
    start(1);
    window->barClicked(5);
    testsupport::expectCaptionsWholeAt(window.get());
    QTableWidget* grid = window->GridScl;
    for (int i = 0; i < kScaleCount; ++i)
        EXPECT_LE(grid->columnViewportPosition(i) + grid->columnWidth(i),
                  grid->viewport()->width());
}

// The report reads the six scales' rows by number: a seventh row is left alone, and a scale
// whose row is missing keeps its own name without a text.
TEST_F(OrvathWindow, ReportTakesAnyNumberOfScaleRows) {
    {
        db::Table scl(database, QStringLiteral("OrvathtblScale"));
        scl.open();
        ASSERT_TRUE(scl.locate("NoScl", 3));
        scl.remove();
        scl.append();
        scl.setValue("NoScl", 7);
        scl.setValue("NMSCALE", QStringLiteral("Лишняя"));
        scl.post();
    }
    ScaleLevels levels;
    levels.level = {2, 1, 0, 0, 0, 1};
    const QList<ScaleText> texts = ReadScaleTexts(*database, levels);
    ASSERT_EQ(texts.size(), kScaleCount);
    EXPECT_EQ(texts[0].text, QStringLiteral("Текст 1 уровня 2"));
    EXPECT_EQ(texts[2].name, QStringLiteral("Субмиссивность"));
    EXPECT_TRUE(texts[2].text.isEmpty());
    EXPECT_EQ(texts[5].text, QStringLiteral("Текст 6 уровня 1"));
}
