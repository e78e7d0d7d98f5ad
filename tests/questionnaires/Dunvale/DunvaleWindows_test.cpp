// The type indicator's own windows, each on its own: the strength chart, the type table, the
// pole statistics, the display options and the printed report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSet>
#include <QColorDialog>
#include <QFontDialog>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "DunvaleCharts.h"
#include "DunvaleDisplay.h"
#include "DunvaleRows.h"
#include "UnitOptn.h"
#include "UnitRep.h"
#include "UnitStat.h"
#include "UnitTest.h"
#include "charts/testsupport/ChartLabels.h"
#include "db/Table.h"
#include "framework/testsupport/FrameworkFixture.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/ColorsGui.h"

using namespace dunvale;
using namespace UnitC0mm0n;

namespace {

// Gives an empty list when the chart has no series or one of another kind, so a caller's size
// check fails cleanly before any set is indexed.
QList<QBarSet*> barSets(StrengthChart& chart) {
    auto* series = qobject_cast<QHorizontalStackedBarSeries*>(chart.chart()->series().value(0));
    return series ? series->barSets() : QList<QBarSet*>{};
}

}  // namespace

// The four score pairs cover a bar to the left, one to the right, a full one and a tie. N wins 9
// to 3 out of 25, which gives 24.
TEST(DunvaleStrengthChart, BarsOfTheScoresEachInItsOwnCategoryAndColour) {
    StrengthChart chart;
    chart.setScores({12, 7, 3, 9, 33, 0, 5, 5});
    const std::array<double, 4> v = chart.values();
    EXPECT_DOUBLE_EQ(v[barOfDichotomy(0)], -100.0 * 5 / 26);
    EXPECT_DOUBLE_EQ(v[barOfDichotomy(1)], 24.0);
    EXPECT_DOUBLE_EQ(v[barOfDichotomy(2)], -100.0);  // the largest T fills the bar
    EXPECT_DOUBLE_EQ(v[barOfDichotomy(3)], 0.0);
    const QList<QBarSet*> sets = barSets(chart);
    ASSERT_EQ(sets.size(), 4);
    // Every set has a value in its own category and 0 in the others. Stacking therefore adds
    // nothing to a bar, and each bar can have a colour of its own.
    for (int bar = 0; bar < 4; ++bar)
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(sets[bar]->at(k), k == bar ? v[bar] : 0.0);

    chart.selectBar(barOfDichotomy(0));
    // Bars run opposite to dichotomies: set 3 belongs to dichotomy 0 and set 0 to dichotomy 3.
    EXPECT_EQ(sets[3]->color(), barColor(0, true));
    EXPECT_EQ(sets[0]->color(), barColor(3, false));
    chart.selectBar(barOfDichotomy(3));  // the earlier bar goes back to its normal colour
    EXPECT_EQ(sets[3]->color(), barColor(0, false));
    EXPECT_EQ(sets[0]->color(), QColor(0xFF, 0, 0));
    // Plain mode must grey all bars, including the one still selected from the step before.
    chart.setPlain(true);
    for (QBarSet* s : sets) EXPECT_EQ(s->color(), QColor(0x80, 0x80, 0x80));

    // Without a type every bar is 0.
    chart.setScores({});
    EXPECT_EQ(chart.values(), (std::array<double, 4>{}));
}

TEST(DunvaleTypeTable, PressesNameTopicsAndTheFrameMarksTheType) {
    TypeTablePicture picture;
    // The spy has to exist before the clicks, since it records only signals sent after it is
    // connected.
    QSignalSpy spy(&picture, &TypeTablePicture::topicPressed);
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(4, 4));
    // This point is in the right margin, 104 pixels below the top of the cells. That is between 48
    // and 144, beside the P rows, so the topic is 9.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(225, 120));
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy[0][0].toInt(), 34);
    EXPECT_EQ(spy[1][0].toInt(), 27);
    EXPECT_EQ(spy[2][0].toInt(), 9);

    EXPECT_TRUE(picture.frameRect().isNull());
    picture.setCurrentType(10);  // ENFP: row 2, column 2
    // The cell starts at 16 + 2 * 48 = 112 in both directions, and the frame begins one pixel
    // outside it, at 111.
    EXPECT_EQ(picture.frameRect().topLeft(), QPoint(15 + 96, 15 + 96));
    picture.setCurrentType(-1);
    EXPECT_TRUE(picture.frameRect().isNull());
}

TEST(DunvaleStatWindow, ShowsTheTableWhole) {
    TFormStat w({12, 7, 4, 4, 3, 9, 0, 0}, 2, nullptr);
    w.show();
    // Nine rows: the header is an ordinary first row of the grid, so pole p is in row p + 1 here
    // too.
    ASSERT_EQ(w.GridStat->rowCount(), 9);
    EXPECT_EQ(w.GridStat->item(1, 2)->text(), QStringLiteral("       5"));
    EXPECT_EQ(w.GridStat->item(6, 3)->text().trimmed(), QStringLiteral("28.6%"));  // set 2
    // No cell is cut: each column holds its widest text.
    const QFontMetrics fm(w.GridStat->font());
    // Header texts are measured as well, because they can be wider than the values below them.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_LE(fm.horizontalAdvance(w.GridStat->item(r, c)->text()),
                      w.GridStat->columnWidth(c))
                << r << "," << c;
}

namespace {

// tblInit with `records` rows; the type indicator's settings loaded from it.
class DunvaleOptions : public FrameworkFixture {
  protected:
    // Numbers the rows from 1, so the seventh record is also the one with NoFnt 7. With at least
    // seven rows that record receives the default settings before loading, which gives a test a
    // known start. With fewer, loading runs without the record, the case the last options test
    // needs.
    void fill(int records) {
        table = std::make_unique<db::Table>(db, QStringLiteral("tblInit"));
        table->open();
        for (int n = 1; n <= records; ++n) {
            table->append();
            table->setValue(QStringLiteral("NoFnt"), n);
            table->post();
        }
        if (records >= 7) {
            // moveBy takes a distance, not a position: from record 20 the step is -13.
            table->moveBy(7 - table->recNo());
            WriteDspSettings(*table, DefaultDspSettings());
        }
        LoadDspSettings(table.get());
    }
    QString stored(const QString& field) {
        // A second table object reads the field back, so the result does not depend on the
        // position or edit state of the fixture's own table. A missing record gives an empty
        // string.
        db::Table t(db, QStringLiteral("tblInit"));
        t.open();
        return t.locate(QStringLiteral("NoFnt"), 7) ? t.asString(field) : QString();
    }
    // Answers the next font dialog with a font of this size, or cancels it.
    static void answerFont(QWidget* d, int size) {
        // Any other kind of dialog is left alone. A size of 0 or less means cancel; otherwise only
        // the size changes and the rest of the dialog's current font is kept.
        auto* f = qobject_cast<QFontDialog*>(d);
        if (!f) return;
        if (size <= 0) return f->reject();
        QFont font = f->currentFont();
        font.setPointSize(size);
        f->setCurrentFont(font);
        f->accept();
    }

    // The options window is handed a raw pointer to this table. As a fixture member it outlives
    // the windows, which are local to the tests.
    std::unique_ptr<db::Table> table;
};

}  // namespace

TEST_F(DunvaleOptions, AChosenFontIsShownAndStoredInRecordSeven) {
    fill(20);
    TFormOptn w(nullptr, table.get());
    w.show();
    // The button starts disabled, becomes enabled with the first change and is disabled again once
    // the change is stored, so its state tells whether something is waiting.
    EXPECT_FALSE(w.BtnAcc->isEnabled());
    EXPECT_EQ(w.LPart->font().family(), QStringLiteral("Impact"));
    {
        // The watcher must be in place before the click, because the modal dialog blocks inside
        // labelClicked until it is answered.
        testsupport::ModalWatcher watcher([](QWidget* d) { answerFont(d, 18); });
        w.labelClicked(TFormOptn::PartQuestion, Qt::LeftButton);
    }
    EXPECT_EQ(w.lblF1->font().pointSize(), 18);
    ASSERT_TRUE(w.BtnAcc->isEnabled());
    w.BtnAcc->click();
    EXPECT_FALSE(w.BtnAcc->isEnabled());
    // Storing has two effects, checked separately: the settings in memory change and so does the
    // record in the table.
    EXPECT_EQ(CurDspSettings.FntPrss.Size, 18);
    // The stored font is one text with parts divided by bars; part 1, counted from 0, is the size.
    EXPECT_EQ(stored(QStringLiteral("FntPrss")).section(QLatin1Char('|'), 1, 1), QStringLiteral("18"));
    EXPECT_TRUE(messages.isEmpty());
}

// A change made before a cancelled dialog is still there to be stored.
TEST_F(DunvaleOptions, CancellingALaterDialogKeepsTheEarlierChange) {
    fill(20);
    TFormOptn w(nullptr, table.get());
    w.show();
    {
        testsupport::ModalWatcher watcher([](QWidget* d) {
            if (auto* c = qobject_cast<QColorDialog*>(d)) {
                c->setCurrentColor(QColor(0x10, 0x20, 0x30));
                c->accept();
            }
        });
        // The right button opens the colour dialog, where the left and middle buttons in these
        // tests open the font dialog.
        w.labelClicked(TFormOptn::PartNote, Qt::RightButton);
    }
    EXPECT_EQ(w.sample().FntCom.BkColor, text::toBgr(QColor(0x10, 0x20, 0x30)));
    EXPECT_TRUE(w.BtnAcc->isEnabled());
    {
        // This second dialog is cancelled. The button has to stay enabled, or the colour chosen
        // before could no longer be stored.
        testsupport::ModalWatcher watcher([](QWidget* d) { answerFont(d, 0); });
        w.labelClicked(TFormOptn::PartOption, Qt::LeftButton);
    }
    EXPECT_TRUE(w.BtnAcc->isEnabled());
    w.BtnAcc->click();
    EXPECT_EQ(CurDspSettings.FntCom.BkColor, text::toBgr(QColor(0x10, 0x20, 0x30)));
    // The bars on both sides make the number match as a whole part, not as digits inside a longer
    // one.
    EXPECT_TRUE(stored(QStringLiteral("FntCom")).contains(
        QStringLiteral("|%1|").arg(text::toBgr(QColor(0x10, 0x20, 0x30)))));
}

TEST_F(DunvaleOptions, DefaultsThenOkStoreNothing) {
    fill(20);
    // A stored colour other than the default is needed first; otherwise taking the defaults would
    // change nothing and the comparison at the end would prove nothing.
    TDspSettings changed = CurDspSettings;
    changed.clWnd = 0x123456;
    table->moveBy(7 - table->recNo());
    WriteDspSettings(*table, changed);
    // Loading again brings the settings in memory in line with the record just written.
    LoadDspSettings(table.get());
    const QString before = stored(QStringLiteral("clWnd"));
    TFormOptn w(nullptr, table.get());
    w.show();
    w.BtnDefClick();
    EXPECT_EQ(w.sample().clWnd, DefaultDspSettings().clWnd);
    EXPECT_TRUE(w.BtnAcc->isEnabled());
    // BtnOk leaves without storing: the defaults were only in the window's sample, so both the
    // record and the settings in memory keep the earlier colour. Only BtnAcc stores in these
    // tests.
    w.BtnOk->click();
    EXPECT_EQ(stored(QStringLiteral("clWnd")), before);
    EXPECT_EQ(CurDspSettings.clWnd, 0x123456);
}

// Without record 7 the choice holds for the run, and the user is told it was not stored.
TEST_F(DunvaleOptions, WithoutRecordSevenTheChoiceLastsForTheRun) {
    fill(5);
    EXPECT_FALSE(DspRowFound);
    TFormOptn w(nullptr, table.get());
    w.show();
    {
        testsupport::ModalWatcher watcher([](QWidget* d) { answerFont(d, 20); });
        w.labelClicked(TFormOptn::PartHeading, Qt::MiddleButton);
    }
    w.BtnAcc->click();
    // The choice takes effect in memory although no record can receive it.
    EXPECT_EQ(CurDspSettings.FntType.Size, 20);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Настройки не сохранены")));
    // The row count shows that no record was added to make up for the missing one.
    EXPECT_EQ(table->recordCount(), 5);
}

TEST(DunvaleReport, PrintsTheSubjectTheTypeAndItsDescription) {
    // The printed text can only be read back with the external tool, so without it the test is
    // skipped, not failed.
    if (!testsupport::havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    ReportContent c;
    c.fio = QStringLiteral("Иванова Анна");
    c.sex = QStringLiteral("ж");
    c.bday = QStringLiteral("15.03.1980");
    c.age = QStringLiteral("25 лет 0 мес");
    c.testDate = QStringLiteral("15.03.2005");
    c.typeCaption = QStringLiteral("Тип: ENFP");
    c.temperamentCaption = QStringLiteral("Темперамент: NF");
    c.dichotomies = {QStringLiteral(" Экстраверсия: 5"), QStringLiteral(" Интуиция: 7"),
                     QStringLiteral(" Чувствит-ность: 2"), QStringLiteral(" Восприятие: 4")};
    c.dominant = QStringLiteral("экстр Интуиция");
    c.auxiliary = QStringLiteral("интр Чувствит-ность");
    // These bars are fixed numbers that do not follow from the captions. The report does not
    // recompute them, so the chart must show exactly what it was given.
    c.bars = {13.3, 10.5, 28, -19.2};
    c.description = QStringLiteral("Описание типа ENFP.");
    TFormRep rep(c);
    const QString pdf = dir.filePath(QStringLiteral("rep.pdf"));
    // Everything below reads this file, so a failed save ends the test here.
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    EXPECT_EQ(rep.QuickRep1.pageCount(), 1);
    // Runs of blanks and line breaks become single blanks, which lets one expected text span
    // fields that are laid out apart on the page.
    const QString text = testsupport::pdfText(pdf).simplified();
    for (const QString& part :
         {QStringLiteral("16 типов личности"), QStringLiteral("Иванова Анна"),
          QStringLiteral("Дата рождения 15.03.1980 25 лет 0 мес Дата тестирования 15.03.2005"),
          QStringLiteral("Тип: ENFP"), QStringLiteral("Темперамент: NF"),
          QStringLiteral("Экстраверсия: 5"), QStringLiteral("Восприятие: 4"),
          QStringLiteral("Доминантная функция: экстр Интуиция"),
          QStringLiteral("Дополнительная функция: интр Чувствит-ность"),
          QStringLiteral("Описание типа ENFP.")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // The chart is printed as a picture: its bars are the main window's, in grey.
    EXPECT_EQ(rep.chart()->chart()->title(), QStringLiteral("Cтепень выраженности предпочтений"));
    EXPECT_EQ(rep.chart()->values(), c.bars);
}

// Laid out at its printed size (the page's 190 mm by 80 mm at 96 dots per inch), the chart
// draws its axis caption whole.
TEST(DunvaleReport, ChartCaptionIsWholeAtThePrintedSize) {
    ReportContent c;
    c.bars = {13.3, 10.5, 28, -19.2};
    TFormRep rep(c);
    QChart* chart = rep.chart()->chart();
    // The size comes to about 718 by 302 pixels, at 25.4 mm to the inch.
    chart->resize(QSizeF(190 / 25.4 * 96, 80 / 25.4 * 96));
    // Pending events are handled first so that any layout work still queued is done before the
    // texts are read.
    QApplication::processEvents();
    const QString caption = QStringLiteral(
        "оченьСильно       Сильно         Умеренно           Слабо          "
        "Умеренно           Сильно        оченьСильно");
    const QStringList texts = charts::testsupport::drawnTexts(chart);
    // The caption must equal a whole drawn text; a shortened one would not match.
    EXPECT_TRUE(texts.contains(caption)) << texts.join(QLatin1Char('|')).toStdString();
}

namespace {

// One record per item, with item n at index n - 1. The third option is filled only where
// optionCount gives 3, so the window gets the same mix of two and three options as the scoring.
QVector<QstnRecord> placeholderItems() {
    QVector<QstnRecord> items;
    for (int n = 1; n <= kItemCount; ++n)
        items << QstnRecord{QString(), QStringLiteral("Вопрос %1").arg(n), QStringLiteral("первый"),
                            QStringLiteral("второй"),
                            optionCount(n) == 3 ? QStringLiteral("третий") : QString()};
    return items;
}

// Shows the window as the main window does, the instruction of a testing closed at once.
bool showWindow(TFormTest& w, bool testing) {
    return testsupport::showScreen(&w, testing, [](QWidget* d) { d->close(); });
}

}  // namespace

TEST(DunvaleItemWindow, KeysMarkMoveOnAndEndTheTesting) {
    Answers a = freshAnswers();
    // With items 1 to 14 answered, a testing opens at the first unanswered one, item 15.
    for (int n = 1; n <= 14; ++n) setAnswerBits(a, n, optionBit(1));
    TFormTest w(nullptr, placeholderItems(), a, true);
    ASSERT_TRUE(showWindow(w, true));
    EXPECT_EQ(w.navigator().item(), 15);
    EXPECT_EQ(w.lblNum->text(), QStringLiteral("15"));
    EXPECT_TRUE(w.LblPart->text().startsWith(QStringLiteral("Часть I\n")));
    EXPECT_FALSE(w.btnExit->isVisible());
    EXPECT_TRUE(w.btnHelp->isVisible());
    // Right moves the focus to the second box, Return marks it and Space goes on to the next item.
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_TRUE(w.Fig[1]->marked());
    EXPECT_TRUE(w.Fig[1]->focused());
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_EQ(w.navigator().item(), 16);
    EXPECT_TRUE(w.Fig[2]->isVisible());  // item 16 has three options
    // The window writes into the caller's answers: item 15 is at index 14 and now holds option 2.
    EXPECT_EQ(optionChosen(a[14], 2), true);
    // A right click takes a mark off; Delete does the same on the focused box.
    QTest::mouseClick(w.Fig[2], Qt::LeftButton);
    EXPECT_TRUE(w.Fig[2]->marked());
    QTest::mouseClick(w.Fig[2], Qt::RightButton);
    EXPECT_FALSE(w.Fig[2]->marked());
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_Delete);
    // Item 16 was marked twice and cleared twice, so the count is the 14 prepared answers plus
    // item 15.
    EXPECT_EQ(w.navigator().answered(), 15);
    // Page Down moves on even though item 16 is left unanswered.
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.navigator().item(), 17);
    EXPECT_FALSE(w.Fig[2]->isVisible());
    // Escape does not end an unfinished testing; Alt+F10 does.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST(DunvaleItemWindow, ViewingShowsTheStoredAnswersOnly) {
    Answers a = freshAnswers();
    setAnswerBits(a, 1, optionBit(2));
    // A copy taken before the window opens is needed because the window works on the answers
    // themselves.
    const Answers before = a;
    TFormTest w(nullptr, placeholderItems(), a, false);
    ASSERT_TRUE(showWindow(w, false));
    // Viewing starts at item 1, not at the first unanswered item, and the focus goes to the stored
    // choice.
    EXPECT_EQ(w.navigator().item(), 1);
    EXPECT_TRUE(w.Fig[1]->marked());
    EXPECT_TRUE(w.Fig[1]->focused());
    EXPECT_TRUE(w.btnExit->isVisible());
    EXPECT_FALSE(w.btnHelp->isVisible());
    // Each of these inputs would move the focus or change a mark in a testing; here the answers
    // must stay equal to the copy.
    QTest::keyClick(&w, Qt::Key_Left);
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::mouseClick(w.Fig[1], Qt::RightButton);
    EXPECT_EQ(a, before);
    w.btnExit->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(DunvaleDisplayTest, LabelsOfATypeAndOfNone) {
    DunvaleDisplay d;
    // The winners are E, N, F and P. That is column 2 and row 2 of the type table, so the type is
    // 2 + 4 * 2 = 10.
    d.setScores({12, 7, 1, 9, 2, 6, 3, 8});  // ENFP
    EXPECT_EQ(d.lblType->text(), QStringLiteral("Тип: ENFP"));
    EXPECT_EQ(d.lblTemp->text(), QStringLiteral("Темперамент: NF"));
    EXPECT_EQ(d.lblDich[0]->text(), QStringLiteral(" Экстраверсия: 5"));
    EXPECT_EQ(d.lblFirstF->text(), QStringLiteral("экстр Интуиция"));
    EXPECT_EQ(d.lblSecondF->text(), QStringLiteral("интр Чувствит-ность"));
    EXPECT_EQ(d.ImgType->currentType(), 10);
    // Zero scores after a real type check that the old labels, frame and bars are cleared, not
    // just left unset.
    d.setScores({});
    EXPECT_EQ(d.lblType->text(), QStringLiteral("Тип: "));
    EXPECT_TRUE(d.lblFirstF->text().isEmpty());
    EXPECT_EQ(d.ImgType->currentType(), -1);
    EXPECT_EQ(d.Chart1->values(), (std::array<double, 4>{}));
}

// A first click on a bar selects its preference and asks the grid for the winner's column; a
// second click opens the pole with more points (the first pole on equal points).
TEST(DunvaleDisplayTest, BarsAndGridSelectPreferencesAndOpenTopics) {
    DunvaleDisplay d;
    QSignalSpy topics(&d, &DunvaleDisplay::topicRequested);
    QSignalSpy columns(&d, &DunvaleDisplay::gridColumnWanted);
    // The first pair is tied on purpose: the grid is sent to column I, while the second click
    // opens the topic of E.
    d.setScores({7, 7, 2, 5, 6, 1, 0, 0});
    d.barClicked(barOfDichotomy(0));
    EXPECT_EQ(d.selectedDichotomy(), 0);
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0][0].toInt(), I);
    // The flag tells a user's click from a move the display itself asked for. Without it, the
    // answer to gridColumnWanted would count as a second click and open a topic at once.
    d.gridColumnSelected(I, false);  // the grid's own move opens nothing
    EXPECT_TRUE(topics.isEmpty());
    d.barClicked(barOfDichotomy(0));
    ASSERT_EQ(topics.size(), 1);
    // takeFirst also empties the spy, so the isEmpty checks that follow see only new signals.
    EXPECT_EQ(topics.takeFirst()[0].toInt(), 2);  // E on equal points
    // The grid: a column selects its preference; the winner's column of the selected one
    // opens its pole.
    d.gridColumnSelected(T, true);
    EXPECT_EQ(d.selectedDichotomy(), 2);
    EXPECT_TRUE(topics.isEmpty());
    // F belongs to the selected dichotomy but lost to T, so nothing opens and the selection stays
    // for the next click on T.
    d.gridColumnSelected(F, true);  // not the winner
    EXPECT_TRUE(topics.isEmpty());
    d.gridColumnSelected(T, true);
    ASSERT_EQ(topics.size(), 1);
    EXPECT_EQ(topics.takeFirst()[0].toInt(), 6);
    EXPECT_EQ(d.Chart1->selectedBar(), barOfDichotomy(2));
}

TEST(DunvaleDisplayTest, LabelsAndTheTypeTableOpenTheirTopics) {
    DunvaleDisplay d;
    d.setScores({12, 7, 1, 9, 2, 6, 3, 8});  // ENFP, type 10, temperament NF
    QSignalSpy topics(&d, &DunvaleDisplay::topicRequested);
    QTest::mouseClick(d.lblType, Qt::LeftButton);
    QTest::mouseClick(d.lblTemp, Qt::LeftButton);
    QTest::mouseClick(d.lblDich[2], Qt::LeftButton);
    QTest::mouseClick(d.lblSecondF, Qt::LeftButton);
    QTest::mouseClick(d.ImgType, Qt::LeftButton, {}, QPoint(100, 100));
    QList<int> got;
    for (const auto& t : topics) got << t[0].toInt();
    // In click order: type 29 + 10, temperament 16 + 2, dichotomy 10 + 2, the shared functions
    // topic 28, and cell 5 of the table as 29 + 5.
    EXPECT_EQ(got, (QList<int>{39, 18, 12, 28, 34}));
}

// The item window has no border icons in either mode: a viewing, too, ends by "Выход".
TEST(DunvaleItemWindow, NoBorderIconsInEitherMode) {
    for (const bool testing : {true, false}) {
        SCOPED_TRACE(testing ? "testing" : "viewing");
        Answers a = freshAnswers();
        TFormTest w(nullptr, placeholderItems(), a, testing);
        Qt::WindowFlags shown;
        // exec blocks until the window closes, so the flags are read and the closing key is sent
        // from inside the watcher. Another dialog that comes up, such as the instruction, is
        // closed first.
        testsupport::ModalWatcher watcher([&](QWidget* d) {
            if (d != &w) {
                d->close();
                return;
            }
            // Copied while the window is open, for the checks after exec has returned.
            shown = w.windowFlags();
            QTest::keyClick(&w, Qt::Key_F10, Qt::AltModifier);
        });
        w.exec();
        EXPECT_FALSE(shown & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(shown & Qt::WindowTitleHint);
    }
}
