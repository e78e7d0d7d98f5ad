#include "UnitEys.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QValueAxis>

#include "KelvorReport.h"
#include "KelvorRows.h"
#include "QuestWindowTest.h"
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
        makeInstallation(QStringLiteral("Kelvor"), QStringLiteral("kelvor.sql"),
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
