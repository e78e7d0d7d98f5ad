#include "UnitEys.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QValueAxis>

#include "KelvorReport.h"
#include "KelvorRows.h"
#include "KelvorSpclScl.h"
#include "UnitStat.h"
#include "framework/windows/UnitSave.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "UnitExp.h"
#include "UnitRslt.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/testsupport/TestInstallation.h"

using namespace kelvor;

namespace {

// First marks on statements 4, 9 and 14 (НУ) everywhere and on statement 2 (БН1) in
// situations 1..9, second marks elsewhere: raw scores 54, 9, 0; with the built-in norms
// stanines 7, 3, 1 (НУ (5400 − 3840)·2/1360 + 5 = 7.29; БН1 (900 − 2921)·2/1845 + 5 = 2.81).
bool firstAt(int s, int j) { return j == 4 || j == 9 || j == 14 || (j == 2 && s <= 9); }

Cells handCells() {
    Cells c = blankCells();
    for (int s = 1; s <= 18; ++s)
        for (int j = 1; j <= 18; ++j) c[cellIndex(s, j)] = firstAt(s, j) ? kFirst : kSecond;
    return c;
}

// Marks the whole testing with keys: a mark, Down, and Right at the end of each situation. The
// first situation uses the Russian layout's letters of the same keys (Ч and Щ).
void markAll(TFormExp& screen) {
    for (int s = 1; s <= 18; ++s) {
        for (int j = 1; j <= 18; ++j) {
            if (s == 1) {
                // A Cyrillic key has no ASCII code for QTest: the event is sent as it comes.
                const QString letter = firstAt(s, j) ? QStringLiteral("Ч") : QStringLiteral("Щ");
                QKeyEvent e(QEvent::KeyPress, letter.at(0).unicode(), Qt::NoModifier, letter);
                QCoreApplication::sendEvent(&screen, &e);
            } else {
                QTest::keyClick(&screen, firstAt(s, j) ? Qt::Key_X : Qt::Key_0);
            }
            QTest::keyClick(&screen, Qt::Key_Down);
        }
        QTest::keyClick(&screen, Qt::Key_Right);
    }
    screen.btnExit->click();
}

class KelvorWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Kelvor"),
                         {QStringLiteral("kelvor.sql"), QStringLiteral("interpersonal.sql")},
                         QStringLiteral("KelvorRslt"), kNoTest, 4, [](db::DatabasePtr& db) {
                             db::Table scl(db, QStringLiteral("KelvorScale"));
                             scl.open();
                             for (int k = 1; k <= 3; ++k) {
                                 scl.append();
                                 scl.setValue("NoScl", k);
                                 scl.setValue("NMSCALE", scaleName(k));
                                 scl.setValue("small", QStringLiteral("низко %1").arg(k));
                                 scl.setValue("avrg", QStringLiteral("средне %1").arg(k));
                                 scl.setValue("big", QStringLiteral("высоко %1").arg(k));
                                 scl.post();
                             }
                             db::Table norms(db, QStringLiteral("KelvorNorms"));
                             norms.open();
                             const KelvorNormValues sets[2] = {
                                 BuiltInNorms(), {{1000, 1000, 1000}, {400, 400, 400}}};
                             for (int i = 0; i < 2; ++i) {
                                 norms.append();
                                 norms.setValue("NName", QStringLiteral("Нормы %1").arg(i + 1));
                                 norms.setBytes("NValue", NormValueBytes(sets[i]));
                                 norms.post();
                             }
                         });
    }
};

}  // namespace

// A row without answers sends nothing: the result text and the report say so alike, in a plain
// message.
TEST_F(KelvorWindow, AnEmptyRowIsRefusedAlikeByTextAndReport) {
    start(1);
    ASSERT_EQ(window->answeredCount(), 0);
    expectEmptyRowRefusedByTextAndReport();
}

// A whole testing from "СТАРТ" to the saved row: Summ 18, the raw scores in Scales, the status
// "*", and the stanines of the built-in norms on display.
TEST_F(KelvorWindow, TestingIsSavedAndScored) {
    start(1);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий 0"));
    expectEveryMenuCommandEnabled();
    runTesting<TFormExp>(markAll);
    ASSERT_EQ(rowCount(1), 1);
    const qint64 noT = rowsOf(1).value(0);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 18);
    EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
    EXPECT_EQ(DecodeResp(rowField(noT, "Resp").toByteArray()), handCells());
    EXPECT_EQ(status(1), QLatin1Char('*'));
    EXPECT_EQ(window->result().scores.raw, (std::array<int, 3>{54, 9, 0}));
    EXPECT_EQ(window->result().stanine, (std::array<int, 3>{7, 3, 1}));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QStringLiteral("54"));

    // The scale's description opens from its column: stanine 7 is the high level.
    window->GridScl->setCurrentCell(0, 0);
    emit window->GridScl->cellClicked(0, 0);
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("  54 (7) высокая мотивация"));
    EXPECT_EQ(window->DBRichEdit1->toPlainText(), QStringLiteral("высоко 1"));
    EXPECT_EQ(window->highlightedBar(), 2);

    // The second norm set (mean 10.00, SD 4.00) recomputes at once: НУ 9 (the clamp), БН1
    // (900 − 1000)·2/400 + 5 = 4.5 → 4, БН2 raw 0 → 1.
    window->cbN0rms->setCurrentIndex(1);
    window->chooseNorms(1);
    EXPECT_EQ(window->result().stanine, (std::array<int, 3>{9, 4, 1}));
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("  54 (9) высокая мотивация"));

    // A complete row is never reopened by a testing: the new row comes from "+".
    EXPECT_EQ(retestMessage(),
              QStringLiteral("Тестирование завершено.\r\nДля повторного создайте сначала новую "
                             "запись, щелкнув по кнопке +"));
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 18);
}

// Marks without a finished situation have no stanine and no level: the scale's line shows the
// raw score alone and no level's text.
TEST_F(KelvorWindow, NoStanineBeforeASituationIsFinished) {
    Cells c = blankCells();
    for (int j = 1; j <= 10; ++j) c[cellIndex(1, j)] = firstAt(1, j) ? kFirst : kSecond;
    start(2, addRow(2, EncodeResp(c), 0, 18));
    window->GridScl->setCurrentCell(0, 0);
    emit window->GridScl->cellClicked(0, 0);
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("  2"));
    EXPECT_TRUE(window->DBRichEdit1->toPlainText().isEmpty());
}

// Putting a testing into the current row is confirmed with this testing's count of finished
// situations, not the count the row held before.
TEST_F(KelvorWindow, ReplacingTheRowIsConfirmedWithTheTestingsCount) {
    Cells c = handCells();
    for (int j = 1; j <= 18; ++j) c[cellIndex(18, j)] = kBlank;
    const qint64 noT = addRow(2, EncodeResp(c), 17, 18);
    start(2, noT);
    runTesting<TFormExp>(
        [&](TFormExp& screen) {
            for (int j = 1; j <= 18; ++j) {
                QTest::keyClick(&screen, firstAt(18, j) ? Qt::Key_X : Qt::Key_0);
                QTest::keyClick(&screen, Qt::Key_Down);
            }
            screen.btnExit->click();
        },
        1);
    EXPECT_TRUE(messages.contains(QStringLiteral(
        "Результаты будут сохранены в записи от 15.03.2005, содержащую выполненные задания "
        "(18).\nВы согласны?")))
        << messages.join(u'|').toStdString();
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 18);
}

// A testing broken off in its first situation keeps its marks: the next testing asks to continue
// them, opens on the first blank statement and replaces the row.
TEST_F(KelvorWindow, BrokenOffTestingContinuesFromItsMarks) {
    Cells c = blankCells();
    for (int j = 1; j <= 10; ++j) c[cellIndex(1, j)] = kSecond;
    const qint64 noT = addRow(2, EncodeResp(c), 0, 18);
    start(2, noT);
    int openedAt = 0;
    runTesting<TFormExp>(
        [&](TFormExp& screen) {
            openedAt = screen.curSituation() * 100 + screen.curStatement();
            QTest::keyClick(&screen, Qt::Key_X);
            QTest::keyClick(&screen, Qt::Key_F10, Qt::AltModifier);
        },
        1);
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Предыдущее тестирование не было полностью завершено. Завершить?"));
    EXPECT_EQ(openedAt, 111);
    EXPECT_EQ(rowCount(2), 1);
    c[cellIndex(1, 11)] = kFirst;
    EXPECT_EQ(DecodeResp(rowField(noT, "Resp").toByteArray()), c);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 0);
    EXPECT_EQ(status(2), QLatin1Char('0'));
}

TEST_F(KelvorWindow, DeletingRowsRewritesTheStatus) {
    expectDeletionKeepsStatus(EncodeResp(handCells()), 18,
                              QStringLiteral(" удаляется из таблицы результатов. Удалить?"),
                              blankResp());
}

// The filter window of this program: "Отмена" without "Закрыть"; "не тест-испытуемые" keeps the
// subjects without a row of the test.
TEST_F(KelvorWindow, FilterWithCancelFindsSubjectsWithoutRows) {
    addRow(1, EncodeResp(handCells()), 18, 18);
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", 1);
        UnitC0mm0n::WriteTestStatus(sbj, kNoTest, u'*');
    }
    start(1);
    bool sawCancel = false;
    testsupport::ModalWatcher watcher([&](QWidget* w) {
        auto* f = qobject_cast<UnitC0mm0n::TFormFilter0*>(w);
        if (!f) return;
        sawCancel = f->btnCancel->text() == QStringLiteral("Отмена") && f->btnClose == nullptr;
        f->CBox[7]->setChecked(true);
        f->btnFilter->click();
    });
    window->filterSubjects();
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(window->TblSbj->recordCount(), 3);
    EXPECT_TRUE(window->mnUndoFltR->isEnabled());
}

// The result matrix of a testing with every first mark: every sphere count 3, the scales' counts
// 15, 18 and 12, the chart's axis to 19; a mark cell shows its situation and statement in green,
// a header cell nothing.
TEST(KelvorMatrix, CountsAndSelection) {
    const Cells all(kCells, kFirst);
    const KelvorResult r = CalcResult(all, BuiltInNorms());
    TFormRslt w(nullptr, all, r, QVector<QByteArray>(18), {}, {});
    for (int row = 1; row <= 18; ++row)
        for (int m = 1; m <= 6; ++m)
            EXPECT_EQ(w.strGridA->item(row, m)->text(), QStringLiteral("    3"));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(w.strGridB->item(k, 1)->text().trimmed(), QString::number(15 + 3 * (k == 1) - 3 * (k == 2)));
    // The spheres' names stand whole in their columns.
    for (int m = 1; m <= 6; ++m) {
        EXPECT_EQ(w.strGridA->item(0, m)->text(), sphereName(m));
        EXPECT_LE(w.strGridA->fontMetrics().horizontalAdvance(sphereName(m)) + 8,
                  w.strGridA->columnWidth(m))
            << sphereName(m).toStdString();
        EXPECT_EQ(w.strGridB->columnWidth(m), w.strGridA->columnWidth(m));
    }
    // ... within the users' screen.
    EXPECT_LE(w.sizeHint().width(), 1280);
    auto* axis = qobject_cast<QValueAxis*>(w.Chart1->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->max(), 19);
    EXPECT_EQ(w.LblOm->text(), QStringLiteral("Oбщая мотивация: OM1 = 18   OM2 = 81"));
    w.selectMatrixCell(3, 0);
    EXPECT_TRUE(w.lblState->isHidden());
    w.selectMatrixCell(3, 7);
    EXPECT_EQ(w.lblState->text(), QStringLiteral("Он устал"));
    EXPECT_TRUE(w.lblState->styleSheet().contains(QStringLiteral("#008000")));
    EXPECT_FALSE(w.img->isHidden());
    EXPECT_TRUE(w.Chart1->isHidden());
    w.toggleChart();
    EXPECT_FALSE(w.Chart1->isHidden());
}

// Both printouts render to PDF with their texts.
TEST(KelvorReports, RenderToPdf) {
    if (!testsupport::havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const KelvorResult r = CalcResult(handCells(), BuiltInNorms());
    UnitC0mm0n::ReportSubject s{QStringLiteral("Петров Петя"), QString(), QStringLiteral("м"),
                                QStringLiteral("01.02.2012"), QStringLiteral("12 лет 3 мес"),
                                QStringLiteral("10.05.2024")};
    TFormRep rep(s, QStringLiteral("м"), handCells(), r);
    const QString pdf = dir.filePath(QStringLiteral("rep.pdf"));
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    // pdftotext folds runs of blanks: the indices' words are looked for one by one.
    const QString text = testsupport::pdfText(pdf);
    for (const QString& want :
         {QStringLiteral("МД-Решетка Шмальта"), QStringLiteral("Петров Петя"),
          QStringLiteral("Пол: мужской"), QStringLiteral("Возраст 12 лет 3 мес"),
          QStringLiteral("54 (7) высокая мотивация"), QStringLiteral("OM1 = 10"),
          QStringLiteral("OM2 = 7"), QStringLiteral("ЧН1 = 4"), QStringLiteral("ЧН2 = 6"),
          QStringLiteral("Сферы активности"), QStringLiteral("Самоутв")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();

    TFormPQ pq(QVector<QByteArray>(18));
    const QString pdf2 = dir.filePath(QStringLiteral("pq.pdf"));
    ASSERT_TRUE(pq.QuickRep1.savePdf(pdf2));
    const QString text2 = testsupport::pdfText(pdf2);
    EXPECT_EQ(pq.QuickRep1.pageCount(), 9);
    for (const QString& want : {QStringLiteral("МДРШ Опросник"), QStringLiteral("Ситуация 18"),
                                QStringLiteral("Он устал")})
        EXPECT_TRUE(text2.contains(want)) << want.toStdString();
}

// "Нормы..." opens the shared norm editor on this program's table: its three scales, the two
// built-in sets listed and protected, values up to 108.00, "Переименовать" off at the start,
// and a set made from the complete testings of the card index. A set saved as new is listed in
// the main window and scores the row at once.
TEST_F(KelvorWindow, NormEditorListsTheSetsAndTheScoresFollowTheChoice) {
    addRow(1, EncodeResp(handCells()), 18, 18);                    // raw 54, 9, 0
    addRow(2, EncodeResp(Cells(kCells, kFirst)), 18, 18);          // raw 90, 108, 72
    addRow(3, EncodeResp(Cells(kCells, kSecond)), 17, 18);         // not complete: left out
    start(1);
    ASSERT_TRUE(window->mnNorms->isEnabled());
    QStringList listed, header, sample;
    bool renameAtStart = true;
    QString age, name;
    int sampleSize = 0, sex = -1;
    testsupport::ModalWatcher watcher([&](QWidget* w) {
        auto* f = qobject_cast<interpersonal::TFormStat*>(w);
        if (!f) return;
        for (int i = 0; i < f->cbNorm->count(); ++i) listed << f->cbNorm->itemText(i);
        for (int c = 1; c <= 3; ++c) header << f->StrGrid->item(0, c)->text();
        renameAtStart = f->BtnClear->isEnabled();
        f->save();  // a built-in set is never overwritten
        f->setFromSample();
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) sample << f->StrGrid->item(r, c)->text();
        age = f->EditAge->text();
        sampleSize = f->EditSample->value();
        sex = f->RGSex->checkedId();
        name = f->EditMn->text();
        const char* cells[2][3] = {{"52.00", "9.00", "108.01"}, {"8.00", "2.00", "4.00"}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                f->StrGrid->item(r, c)->setText(QString::fromLatin1(cells[r - 1][c - 1]));
        f->EditMn->setText(QStringLiteral("Мои нормы"));
        f->saveAsNew();  // 108.01 is refused
        f->StrGrid->item(1, 3)->setText(QStringLiteral("108.00"));
        f->saveAsNew();
        f->accept();
    });
    window->mnNorms->trigger();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Нормы 1"), QStringLiteral("Нормы 2")}));
    EXPECT_EQ(header, (QStringList{QStringLiteral(" НУ "), QStringLiteral(" БН1"),
                                   QStringLiteral(" БН2")}));
    EXPECT_FALSE(renameAtStart);
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Эти нормы не подлежат изменению. Сохранение невозможно.")));
    // Two complete testings (raw 54 and 90, 9 and 108, 0 and 72): means 72, 58.5, 36; SDs
    // 36/√2 = 25.46, 99/√2 = 70.00, 72/√2 = 50.91; 7 months each, a boy and a girl.
    EXPECT_EQ(sample, (QStringList{QStringLiteral("72,00"), QStringLiteral("58,50"),
                                   QStringLiteral("36,00"), QStringLiteral("25,46"),
                                   QStringLiteral("70,00"), QStringLiteral("50,91")}));
    EXPECT_EQ(age, QStringLiteral("0,6"));
    EXPECT_EQ(sampleSize, 2);
    EXPECT_EQ(sex, 2);
    EXPECT_EQ(name, QStringLiteral("Новые нормы №3"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Значение \"108.01\" - некорректно.")));

    ASSERT_EQ(window->cbN0rms->count(), 3);
    EXPECT_EQ(window->cbN0rms->itemText(2), QStringLiteral("Мои нормы"));
    EXPECT_EQ(window->result().stanine, (std::array<int, 3>{7, 3, 1}));  // still the first set
    // НУ (5400 − 5200)·2/800 + 5 = 5.5 → 6 (half to even); БН1 (900 − 900)·2/200 + 5 = 5; БН2
    // raw 0 → 1.
    window->cbN0rms->setCurrentIndex(2);
    window->chooseNorms(2);
    EXPECT_EQ(window->result().stanine, (std::array<int, 3>{6, 5, 1}));
}

// The answer distribution over the card index: subjects 1 (first marks everywhere) and 2 (the
// hand testing) enter the counts, subject 3's row without a done situation is listed but not
// counted, subject 4 has no row.
class KelvorDistribution : public KelvorWindow {
  protected:
    void SetUp() override {
        KelvorWindow::SetUp();
        addRow(1, EncodeResp(Cells(kCells, kFirst)), 18, 18);
        addRow(2, EncodeResp(handCells()), 18, 18);
        Cells partial = blankCells();
        for (int j = 1; j <= 5; ++j) partial[cellIndex(1, j)] = kSecond;
        addRow(3, EncodeResp(partial), 0, 18);
        start(1);
    }
    std::unique_ptr<TFormSpclScl> open() {
        auto w = std::make_unique<TFormSpclScl>(DistributionTest(), database, *window->TblSbj,
                                                window->pictures(), window.get());
        w->show();
        return w;
    }
};

TEST_F(KelvorDistribution, ReachedFromItsMenuItem) {
    bool opened = false;
    testsupport::ModalWatcher watcher([&](QWidget* w) {
        if (auto* d = qobject_cast<TFormSpclScl*>(w)) {
            opened = d->windowTitle() == QStringLiteral("Распределение ответов");
            d->close();
        }
    });
    window->mnSpScl->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(KelvorDistribution, SampleLevelsAndMembers) {
    auto w = open();
    const UnitSpclScl::TDistribution& d = w->distribution();
    EXPECT_EQ(d.listedCount(), 3);
    EXPECT_EQ(d.sampleSize(), 2);
    EXPECT_EQ(w->lblSample->text(), QStringLiteral("Объем выборки 2"));
    // Level 0: every cell counts both ways (c + N − c = 2): all 18 situations, 100 %.
    EXPECT_EQ(w->EditQSTN->text(), QStringLiteral(" Все"));
    EXPECT_EQ(w->lblhomog->text(), QStringLiteral("Cогласованность 100% (18)"));

    // Level 100: only cells where both members gave the first mark (statements 4, 9, 14, and
    // 2 in situations 1..9; no cell lacks it in both): 9·8 + 9·6 = 126 of 648 → 19 %.
    w->newLevel(100);
    EXPECT_EQ(w->situationWeight(1), 8);
    EXPECT_EQ(w->situationWeight(18), 6);
    EXPECT_EQ(w->lblhomog->text(), QStringLiteral("Cогласованность 19% (18)"));
    EXPECT_EQ(d.fit(0), 126);
    EXPECT_EQ(d.fit(1), 126);
    EXPECT_EQ(d.fit(2), 0);  // no first mark where the sample agrees
    EXPECT_EQ(w->lblVal->text(), QStringLiteral("100"));

    // Level 50 of two: one member is enough either way, so every cell counts in full again.
    w->newLevel(50);
    EXPECT_EQ(w->situationWeight(1), 36);
    EXPECT_EQ(w->lblhomog->text(), QStringLiteral("Cогласованность 100% (18)"));
}

TEST_F(KelvorDistribution, ChartViewsMatrixAndSelection) {
    auto w = open();
    // Position 1 is situation 1: statement 4 by both (100 %), statement 1 by one (50 %).
    EXPECT_EQ(w->StatementSeries[3]->at(0), 100.0);
    EXPECT_EQ(w->StatementSeries[0]->at(0), 50.0);
    w->setNegative(true);
    EXPECT_EQ(w->StatementSeries[3]->at(0), 0.0);
    EXPECT_EQ(w->StatementSeries[0]->at(0), 50.0);
    w->setNegative(false);
    EXPECT_EQ(w->StatementSeries[3]->at(0), 100.0);
    w->mnGroupScl->setChecked(true);
    EXPECT_EQ(w->situationAt(1), 4);
    auto* ax = qobject_cast<QBarCategoryAxis*>(w->ChartResp->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(ax);
    EXPECT_EQ(ax->categories().value(0), QStringLiteral("4"));
    w->mnGroupScl->setChecked(false);

    // The matrix colours: all first marks green, none red; the "+" of the member shown.
    EXPECT_EQ(CellColour(2, 2), 0x00FF00);
    EXPECT_EQ(CellColour(0, 2), 0x0000FF);
    EXPECT_TRUE(w->shownFirst(1, 1));
    w->selectMember(1);
    EXPECT_FALSE(w->shownFirst(1, 1));
    EXPECT_TRUE(w->shownFirst(1, 4));

    w->selectCell(12, 7);
    EXPECT_EQ(w->lblNoQstn->text(), QStringLiteral("Ситуация 12 БН2 (7)"));
    EXPECT_EQ(w->lblRsp1->text(), QStringLiteral("Он устал"));
    EXPECT_TRUE(w->lblRsp1->styleSheet().contains(QStringLiteral("#800000")));
    EXPECT_GE(w->ScrBarResp->value(), 6);  // the chart scrolled to situation 12
    EXPECT_FALSE(w->DBImage1->isHidden());
    w->selectCell(2, 1);
    EXPECT_EQ(w->lblNoQstn->text(), QStringLiteral("Ситуация 2  (1)"));
}

// A scale saved keeps the first-mark count of each cell in cell order; loading it back restores
// the sample size, the level and the counts, and a level can no longer be set.
TEST_F(KelvorDistribution, SaveAndLoadAScale) {
    auto w = open();
    w->newLevel(100);
    {
        testsupport::ModalWatcher watcher([&](QWidget* s) {
            if (auto* f = qobject_cast<UnitSpclScl::TFormSave*>(s)) {
                f->EditSclNm->setText(QStringLiteral("Надежда"));
                f->btnOprtn->click();
            }
        });
        w->saveAs();
    }
    db::Table scl(database, QStringLiteral("TblSpScale"));
    scl.open();
    ASSERT_TRUE(scl.locate("NameScl", QStringLiteral("Надежда")));
    EXPECT_EQ(scl.asInt("NoTest"), kNoTest);
    EXPECT_EQ(scl.asInt("Smpl"), 2);
    EXPECT_EQ(scl.asInt("TpScl"), 100);
    EXPECT_EQ(scl.asInt("Homog"), 126);
    UnitSpclScl::TSpclScale stored;
    {
        db::Table t(database, QStringLiteral("TblSpScale.DB"));
        UnitSpclScl::OpenSpclSclTable(t, kNoTest);
        ASSERT_TRUE(UnitSpclScl::LoadScale(t, scl.asInt("NoScl"), stored));
    }
    EXPECT_EQ(stored.ValScl[size_t(cellIndex(1, 4))], 2);
    EXPECT_EQ(stored.ValScl[size_t(cellIndex(1, 1))], 1);
    EXPECT_EQ(stored.ValScl[size_t(cellIndex(18, 2))], 1);
    EXPECT_EQ(stored.ValScl[size_t(kCells)], 0);

    w->closeScale();
    EXPECT_FALSE(w->sclLoaded());
    {
        testsupport::ModalWatcher watcher([&](QWidget* s) {
            if (auto* f = qobject_cast<UnitSpclScl::TFormSave*>(s)) {
                f->EditSclNm->setText(QStringLiteral("Надежда"));
                f->btnOprtn->click();
            }
        });
        w->loadScale();
    }
    EXPECT_TRUE(w->sclLoaded());
    EXPECT_FALSE(w->EditHom->isEnabled());
    EXPECT_EQ(w->distribution().count(1, cellIndex(1, 4) + 1), 2);
    EXPECT_EQ(w->distribution().count(2, cellIndex(1, 1) + 1), 1);
    EXPECT_EQ(w->lblhomog->text(), QStringLiteral("Cогласованность 19% (18)"));
    // Fits 126, 126 and 0 of 126: mean 84 (67 %), SD √5292 = 72.75 (58 %), VAR 72.75 / 84.
    EXPECT_EQ(w->lblSclNm->text(),
              QStringLiteral("Надежда (X=67 SD=58 Min=0 Max=100 VAR=87)"));
}

// A card index without a done situation: the message, "Пустая выборка", and nothing to save.
TEST_F(KelvorWindow, DistributionOfAnEmptySample) {
    Cells partial = blankCells();
    partial[0] = kFirst;
    addRow(1, EncodeResp(partial), 0, 18);
    start(1);
    TFormSpclScl w(DistributionTest(), database, *window->TblSbj, window->pictures(),
                   window.get());
    w.show();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Невозможно создать шкалу на основе этой выборки испытуемых")));
    EXPECT_EQ(w.lblSample->text(), QStringLiteral("Пустая выборка"));
    EXPECT_EQ(w.distribution().listedCount(), 1);
    w.saveAs();
    EXPECT_TRUE(messages.contains(QStringLiteral("Не может сохранить шкалу. Нулевая выборка.")));
}
