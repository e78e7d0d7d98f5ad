#include "UnitEys.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QtEndian>
#include <gtest/gtest.h>

#include "framework/core/QuestRows.h"
#include "framework/windows/QuestScreen.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "TormicReport.h"
#include "TormicRows.h"
#include "TormicText.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitOptn.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

using namespace tormic;
using testsupport::ModalWatcher;

namespace {

Answers everyItem(quint8 code) {
    Answers a;
    a.fill(code);
    return a;
}

using testsupport::fileLines;

// Answers the export-scope dialog with `scope` and each save dialog with path.
struct OutputDialogs {
    OutputDialogs(int scope, const QString& path)
        : watcher([scope, path](QWidget* w) {
              if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(w)) {
                  e->RGroupButtons->button(scope)->setChecked(true);
                  e->btnExpo->click();
              } else if (qobject_cast<QFileDialog*>(w)) {
                  testsupport::answerFileDialog(w, path);
              }
          }) {}
    ModalWatcher watcher;
};

// An installation with the 200 items, the pole descriptions and subjects 1..4.
class TormicWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Tormic"), QStringLiteral("tormic.sql"),
                         QStringLiteral("EysTblRslt"), kNoTest, 4, [](db::DatabasePtr& database) {
            testsupport::fillItems(database, QStringLiteral("EysQstn"), kItemCount,
                                   QStringLiteral("Вопрос"), QStringLiteral("field1"));
            const auto poles = [&](const QString& table, int rows) {
                db::Table t(database, table);
                t.open();
                for (int r = 1; r <= rows; ++r) {
                    t.append();
                    t.setValue("n0", r);
                    t.setValue("NMSCALE", QStringLiteral("Полюс %1").arg(r));
                    t.setValue("CONT", QStringLiteral("Описание полюса %1").arg(r));
                    t.post();
                }
            };
            poles(QStringLiteral("EysTblScale"), 19);
            poles(QStringLiteral("EystblFactor"), 7);
        });
    }

    // A row of subject noSbj dated `date` holding resp and the stored Age.
    qint64 addRow(int noSbj, const QByteArray& resp, int summ, int age = 7,
                  QDate date = QDate(2005, 3, 15)) {
        return QuestWindowTest::addRow(noSbj, resp, summ, kItemCount, age, date);
    }
    qint64 addAnswered(int noSbj, const Answers& a) {
        return addRow(noSbj, EncodeResp(a), CalcEysFactors(a).answeredCount);
    }
    // Runs a testing from "СТАРТ": the screen gets `screenKeys`, then the save dialog the
    // password and the choice (0 new row, 1 replace).
    void runTesting(const std::function<void(quest::QuestScreen&)>& screenKeys, int choice = 0) {
        QuestWindowTest::runTesting<quest::QuestScreen>(screenKeys, choice);
    }
    // Presses the panel key `key` times from nothing pressed, then Return, on every open item
    // until the screen offers "Выход" (or `limit` items were answered), then leaves.
    static std::function<void(quest::QuestScreen&)> answer(Qt::Key key, int presses,
                                                           int limit = kItemCount) {
        return [=](quest::QuestScreen& s) {
            QCoreApplication::processEvents();
            for (int i = 0; i < limit && !s.btnExit->isVisible(); ++i) {
                for (int p = 0; p < presses; ++p) QTest::keyClick(&s, key);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            if (s.btnExit->isVisible())
                s.btnExit->click();
            else
                QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
        };
    }

};

}  // namespace

// A whole testing of "Не могу выбрать" (Right twice from nothing pressed) is the neutral point:
// every scale 20 points, every factor sum 60, the row complete and status character 5 set.
TEST_F(TormicWindow, WholeTestingIsScoredSavedAndCannotBeRepeated) {
    start(3);
    EXPECT_EQ(window->windowTitle(), kWindowCaption);
    runTesting(answer(Qt::Key_Right, 2));
    ASSERT_EQ(rowCount(3), 1);
    const qint64 noT = window->tblRslt->asInt64("NoT");
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), QByteArray(kRespLength, 'k'));
    const QByteArray scales = rowField(noT, "Scales").toByteArray();
    ASSERT_EQ(scales.size(), 66);
    for (int w = 1; w <= 13; ++w)
        EXPECT_EQ(qFromLittleEndian<qint16>(scales.constData() + 2 * w), w <= 10 ? 20 : 60) << w;
    EXPECT_EQ(status(3), QLatin1Char('*'));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен (200)"));
    EXPECT_EQ(window->GridScl->item(0, 9)->text(), QStringLiteral("20"));

    const QString retest = retestMessage();
    EXPECT_TRUE(retest.startsWith(QStringLiteral("Тестирование завершено.")));
    EXPECT_TRUE(retest.endsWith(QStringLiteral("Меню\\Результаты\\Новое тестирование.")));
}

// Starting afresh on a row of 150 answers counts from 0: "Выход" is not offered after 50 new
// answers, and the replaced row holds only what this testing answered.
TEST_F(TormicWindow, StartingAfreshCountsFromNothing) {
    Answers a = everyItem(kNoAnswer);
    std::fill(a.begin(), a.begin() + 150, kYes);
    const qint64 noT = addAnswered(2, a);
    start(2);
    answers = {QMessageBox::No};  // "Завершить?": no, start afresh
    bool exitOffered = true;
    runTesting(
        [&](quest::QuestScreen& s) {
            QCoreApplication::processEvents();
            EXPECT_EQ(s.currentItem(), 1);
            for (int i = 0; i < 50; ++i) {
                QTest::keyClick(&s, Qt::Key_Left);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            exitOffered = s.btnExit->isVisible();
            QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
        },
        1);
    EXPECT_FALSE(exitOffered);
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("Tестирование не было")));
    EXPECT_EQ(rowCount(2), 1);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 50);
    EXPECT_EQ(status(2), QLatin1Char('0'));  // an incomplete save leaves the status
}

// Continuing starts at the first open item and offers "Выход" once the last one is answered.
TEST_F(TormicWindow, ContinuingStartsAtTheFirstOpenItem) {
    Answers a = everyItem(kNo);
    a[6] = a[199] = kNoAnswer;
    const qint64 noT = addAnswered(1, a);
    start(1);
    answers = {QMessageBox::Yes};  // continue
    int first = 0, second = 0;
    bool exitAfterLast = false;
    runTesting(
        [&](quest::QuestScreen& s) {
            QCoreApplication::processEvents();
            first = s.currentItem();
            QTest::keyClick(&s, Qt::Key_Left);
            QTest::keyClick(&s, Qt::Key_Return);
            second = s.currentItem();
            QTest::keyClick(&s, Qt::Key_Right);
            QTest::keyClick(&s, Qt::Key_Return);
            exitAfterLast = s.btnExit->isVisible() && s.currentItem() == 200;
            s.btnExit->click();
        },
        1);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 200);
    EXPECT_TRUE(exitAfterLast);
    EXPECT_EQ(rowCount(1), 1);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_EQ(status(1), QLatin1Char('*'));
}

// The keys of the screen: Left and Right wrap over the three panels, changing an answer keeps
// the count, and viewing a row records nothing.
TEST_F(TormicWindow, ScreenKeysWrapAndViewingChangesNothing) {
    quest::Codes codes(kItemCount, kNoAnswer);
    codes[0] = kYes;
    db::Table items(database, QStringLiteral("EysQstn"));
    items.open();
    quest::QuestScreenSetup setup;
    setup.captions = {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Не могу выбрать")};
    {
        quest::QuestScreen s(nullptr, items, setup, codes, true, 1);
        s.resize(1024, 768);
        ASSERT_TRUE(testsupport::showScreen(&s, true));
        EXPECT_EQ(s.currentItem(), 2);  // the first open item
        const struct {
            Qt::Key key;
            int pressed;
        } steps[] = {{Qt::Key_Left, 1}, {Qt::Key_Left, 3}, {Qt::Key_Right, 1},
                     {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 1}};
        for (const auto& step : steps) {
            QTest::keyClick(&s, step.key);
            EXPECT_EQ(s.selectedAnswer(), step.pressed);
        }
        // Moving on records the pressed answer; item 1 shows its stored "Да".
        QTest::keyClick(&s, Qt::Key_PageUp);
        EXPECT_EQ(s.currentItem(), 1);
        EXPECT_EQ(s.selectedAnswer(), int(kYes));
        QTest::keyClick(&s, Qt::Key_Left);  // wraps to "Не могу выбрать"
        QTest::keyClick(&s, Qt::Key_Return);
        QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
        EXPECT_EQ(s.answeredCount(), 2);  // item 2; a changed answer is no new one
    }
    EXPECT_EQ(codes[0], kCannot);
    EXPECT_EQ(codes[1], kYes);

    quest::Codes viewed = codes;
    quest::QuestScreen v(nullptr, items, setup, viewed, false, 1);
    ASSERT_TRUE(testsupport::showScreen(&v, false));
    QTest::keyClick(&v, Qt::Key_Right);
    QTest::keyClick(&v, Qt::Key_Return);
    QTest::mouseClick(v.panels[1], Qt::LeftButton);
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_EQ(viewed, codes);
    EXPECT_TRUE(v.btnExit->isVisible() || v.isHidden());
}

// A failed write of the Scales blob stores nothing of the testing; the retry stores it whole.
TEST_F(TormicWindow, FailedScalesWriteStoresNothingUntilTheRetry) {
    Answers a = everyItem(kNoAnswer);
    std::fill(a.begin(), a.begin() + 20, kYes);
    const qint64 noT = addAnswered(4, a);
    const QByteArray before = rowField(noT, "Resp").toByteArray();
    database->executeScript(QStringLiteral(
        "CREATE TRIGGER no_scales BEFORE UPDATE OF Scales ON EysTblRslt "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    start(4);
    answers = {QMessageBox::Yes};  // continue
    bool untouched = false;
    onMessage = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Результаты тестирования не сохранены"))) return;
        untouched = rowField(noT, "Resp").toByteArray() == before && status(4) == u'0' &&
                    rowField(noT, "Summ").toInt() == 20;
        database->executeScript(QStringLiteral("DROP TRIGGER no_scales;"));
        answers.prepend(QMessageBox::Retry);
    };
    runTesting(answer(Qt::Key_Right, 1), 1);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), kItemCount);
    EXPECT_EQ(status(4), QLatin1Char('*'));
    const QByteArray scales = rowField(noT, "Scales").toByteArray();
    EXPECT_NE(scales, QByteArray(66, '\0'));
}

// A row of the older form is shown and exported from memory: neither its Resp nor its Age is
// written until the row is saved again.
TEST_F(TormicWindow, OlderRowIsReadWithoutWriting) {
    // Items 1..200 "Да" in the older form: two codes per byte in its halves.
    const qint64 noT = addRow(1, QByteArray(kRespLength, '\x11'), kItemCount, 3);
    start(1);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен (200)"));
    EXPECT_EQ(window->scores().answeredCount, kItemCount);
    const QString path = base + QStringLiteral("/e.eys");
    {
        OutputDialogs dialogs(2, path);
        window->MkExport->trigger();
    }
    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("TormicExport 1"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("%1~15.03.2005~200~1~1~").arg(noT)));
    EXPECT_EQ(lines[2].count(QLatin1Char('~')), 2 + kItemCount);
    window->Page45->setCurrentIndex(1);
    window->scaleBarClicked(0);
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), QByteArray(kRespLength, '\x11'));
    EXPECT_EQ(rowField(noT, "Age").toInt(), 3);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// Bars: a scale without answers does nothing; the same bar twice hides the description; a
// factor bar describes the factor by its pole row.
TEST_F(TormicWindow, BarsOpenAndCloseTheDescription) {
    Answers a = everyItem(kNoAnswer);
    for (const KeySlot& k : scaleKey(2)) a[k.item - 1] = k.key == 0 ? kYes : kNo;  // E2 40
    addAnswered(1, a);
    start(1);
    window->Page45->setCurrentIndex(1);
    window->scaleBarClicked(0);  // E1: nothing answered
    EXPECT_FALSE(window->PnlDescript->isVisible());
    window->scaleBarClicked(1);
    EXPECT_TRUE(window->PnlDescript->isVisible());
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Шкала"));
    EXPECT_EQ(window->NmScale->text(), QStringLiteral("Полюс 3"));  // E2 high pole
    EXPECT_EQ(window->DBRichEdit1->toPlainText(), QStringLiteral("Описание полюса 3"));
    EXPECT_TRUE(window->lblScore->text().startsWith(QStringLiteral("Балл 40 \r\nПроцентиль")));
    EXPECT_EQ(window->GridScl->currentColumn(), 1);
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QString());  // no answers, no score
    window->scaleBarClicked(1);
    EXPECT_FALSE(window->PnlDescript->isVisible());

    window->Page45->setCurrentIndex(0);
    window->factorBarClicked(0);
    EXPECT_TRUE(window->PnlDescript->isVisible());
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Фактор:"));
    EXPECT_EQ(window->NmScale->text(), QStringLiteral("Полюс 1"));  // E high
    EXPECT_EQ(window->highlighted(), 0);
    window->factorBarClicked(1);  // N: nothing answered
    EXPECT_EQ(window->NmScale->text(), QStringLiteral("Полюс 1"));
}

// Deleting the last complete row writes "0"; an incomplete one leaves the status alone.
TEST_F(TormicWindow, DeletingRowsKeepsTheStatusInStep) {
    expectDeletionKeepsStatus(EncodeResp(everyItem(kYes)), kItemCount,
                              QStringLiteral(" удаляется из таблицы результатов. Удалить?"),
                              blankResp());
}

TEST_F(TormicWindow, ResultTextAndQuestionnaireCopy) {
    addAnswered(2, everyItem(kCannot));
    start(2);
    {
        OutputDialogs dialogs(0, base + QStringLiteral("/r"));
        window->mnSendtoF->trigger();
    }
    const QStringList lines = fileLines(base + QStringLiteral("/r.txt"));
    EXPECT_EQ(lines.value(0), QStringLiteral(" Tormic RegNo 2    TestNo1"));
    EXPECT_EQ(lines.value(1), QStringLiteral(" ФИО: Испытуемый 2"));
    EXPECT_EQ(lines.mid(lines.size() - ResultTextScores(window->scores()).size()),
              ResultTextScores(window->scores()));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Интроверсия: 20 (15,20; 0,00)")));

    {
        OutputDialogs dialogs(0, base + QStringLiteral("/q.txt"));
        window->mnQstnCopy->trigger();
    }
    const QStringList q = fileLines(base + QStringLiteral("/q.txt"));
    EXPECT_EQ(q.value(0), QStringLiteral("  Tormi-Вопросы"));
    EXPECT_EQ(q.value(2), QStringLiteral("  1. Вопрос 1"));
    EXPECT_EQ(q.value(3), QStringLiteral("     Да    Нет   Не могу выбрать"));
    EXPECT_EQ(q.size(), 2 + 2 * kItemCount);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// The options window shows the three answer buttons as the screen lays them out.
TEST_F(TormicWindow, OptionsShowTheThirdAnswer) {
    start(1);
    bool third = false;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* o = qobject_cast<UnitC0mm0n::TFormOptn*>(w)) {
                third = o->PnlTest && o->PnlTest->text() == QStringLiteral("Не могу выбрать") &&
                        o->PnlTest->height() == o->PnlFree->height() &&
                        o->PnlTest->x() - o->PnlFree->x() == o->PnlFree->x() - o->PnlPress->x();
                o->btnClose->click();
            }
        });
        window->mnSetup->trigger();
    }
    EXPECT_TRUE(third);
}

// Every menu command is enabled while a subject with a row is shown.
TEST_F(TormicWindow, EveryMenuCommandIsEnabled) {
    addAnswered(1, everyItem(kYes));
    start(1);
    expectEveryMenuCommandEnabled();
}

// The report renders the subject, the thirteen result lines and one description per answered
// scale.
TEST_F(TormicWindow, ReportHoldsTheLinesAndTheDescriptions) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Answers a = everyItem(kCannot);
    for (const KeySlot& k : scaleKey(1)) a[k.item - 1] = kNoAnswer;  // E1 unanswered
    const EysScores scores = CalcEysFactors(a);
    UnitC0mm0n::ReportSubject s{QStringLiteral("Испытуемый 2"), QStringLiteral("без примечаний"),
                                QStringLiteral("ж"), QStringLiteral("15.03.1980"),
                                QStringLiteral("25 лет 0 мес"), QStringLiteral("15.03.2005")};
    TFormRep rep(s, scores, ReadPoleTexts(*database, ReportDescriptionRows(scores)));
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString flat = QString::fromUtf8(proc.readAllStandardOutput()).simplified();
    for (const QString& part : {QStringLiteral("Личностный профиль по Айзенку"),
                                QStringLiteral("Испытуемый 2"),
                                QStringLiteral("СЫРЫЕ БАЛЛЫ, ПРОЦЕНТИЛЬНЫЕ ОЦЕНКИ и СВШ")})
        EXPECT_TRUE(flat.contains(part)) << part.toStdString();
    for (const QString& line : ReportLines(scores))
        EXPECT_TRUE(flat.contains(line.simplified())) << line.toStdString();
    // No row for E1 (rows 1 and 2), one for each other scale.
    EXPECT_FALSE(flat.contains(QStringLiteral("Описание полюса 1 ")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Описание полюса 2 ")));
    for (int row : {4, 6, 8, 10, 12, 14, 16, 18, 19})
        EXPECT_TRUE(flat.contains(QStringLiteral("Описание полюса %1").arg(row))) << row;
}

// However small the window is made, captions and the raw-score columns stay whole.
TEST_F(TormicWindow, AtItsSmallestSizeEveryCaptionIsWhole) {
    addAnswered(1, everyItem(kYes));
    start(1);
    window->resize(200, 150);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    testsupport::expectCaptionsWhole(window.get());
    QTableWidget* grid = window->GridScl;
    for (int i = 0; i < kScaleCount; ++i) {
        EXPECT_GT(grid->columnWidth(i), grid->fontMetrics().horizontalAdvance(
                                            grid->horizontalHeaderItem(i)->text()));
        EXPECT_LE(grid->columnViewportPosition(i) + grid->columnWidth(i),
                  grid->viewport()->width());
    }
    EXPECT_GE(window->pnlStart->width(), window->pnlStart->minimumSizeHint().width());
}

// The answer distribution runs over the selected subjects, reads an older row as the scoring
// does and writes nothing; the card index is whole again afterwards.
TEST_F(TormicWindow, AnswerDistributionRunsOverTheSelectionAndWritesNothing) {
    addAnswered(1, everyItem(kYes));
    const qint64 older = addRow(2, QByteArray(kRespLength, '\x12'), kItemCount);
    addAnswered(3, everyItem(kNo));
    start(1);
    UnitC0mm0n::SlctSbj = {2, 3};
    int listed = -1;
    QString sample;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<UnitSpclScl::TFormSpclScl*>(w)) {
                listed = d->distribution().listedCount();
                sample = d->lblSample->text();
                d->close();
            }
        });
        window->mnSpScl->trigger();
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(sample, QStringLiteral("Объем выборки 2"));
    EXPECT_EQ(window->TblSbj->recordCount(), 4);
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 1);
    EXPECT_EQ(rowField(older, "Resp").toByteArray(), QByteArray(kRespLength, '\x12'));
    UnitC0mm0n::SlctSbj.clear();
}
