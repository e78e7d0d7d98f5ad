// The type indicator's main window over a small installation: testings through its item window,
// the type display, statistics, outputs and the rules for stored rows.

#include "UnitEys.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include "DunvaleCharts.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "DunvaleDisplay.h"
#include "DunvaleText.h"
#include "UnitStat.h"
#include "UnitTest.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/OutputFiles.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

using namespace dunvale;
using testsupport::fileLines;
using testsupport::ModalWatcher;

namespace {

Answers chosen(int option, int items = kItemCount) {
    Answers a = freshAnswers();
    for (int n = 1; n <= items; ++n) setAnswerBits(a, n, optionBit(qMin(option, optionCount(n))));
    return a;
}

// An installation with the 94 items, the type descriptions and subjects 1..3.
class DunvaleWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Drevel"), QStringLiteral("dunvale.sql"),
                         QStringLiteral("MyBrtblRslt"), kNoTest, 3, [](db::DatabasePtr& database) {
            db::Table items(database, QStringLiteral("mybrQuest0"));
            items.open();
            for (int n = 1; n <= kItemCount; ++n) {
                items.append();
                items.setValue("NoQ", n);
                items.setValue("Field1", QStringLiteral("Вопрос %1").arg(n));
                items.setValue("Field2", QStringLiteral("первый"));
                items.setValue("Field3", QStringLiteral("второй"));
                if (optionCount(n) == 3) items.setValue("Field4", QStringLiteral("третий"));
                items.post();
            }
            db::Table types(database, QStringLiteral("MyBrTypeXVI"));
            types.open();
            for (int k = 0; k < 16; ++k) {
                types.append();
                types.setValue("NoTp", k + 1);
                types.setValue("Field1", QStringLiteral("Описание типа ") + typeCode(k));
                types.post();
            }
        });
    }

    qint64 addAnswered(int noSbj, const Answers& a) {
        return addRow(noSbj, EncodeResp(a), countAnswered(a), kItemCount);
    }
    qint16 word(qint64 noT, int i) {
        const QByteArray b = rowField(noT, "Scales").toByteArray();
        return qFromLittleEndian<qint16>(b.constData() + 2 * i);
    }
    void runTesting(const std::function<void(TFormTest&)>& keys, int choice = 0) {
        QuestWindowTest::runTesting<TFormTest>(keys, choice);
    }

    // Marks option 1 of every open item (Return, Return) until `limit` items are answered or
    // "Выход" shows, then leaves by "Выход" or Alt+F10.
    static std::function<void(TFormTest&)> firstOptions(int limit = kItemCount) {
        return [=](TFormTest& w) {
            for (int i = 0; i < limit && !w.btnExit->isVisible(); ++i) {
                QTest::keyClick(&w, Qt::Key_Return);
                QTest::keyClick(&w, Qt::Key_Return);
            }
            if (w.btnExit->isVisible())
                w.btnExit->click();
            else
                QTest::keyClick(&w, Qt::Key_F10, Qt::AltModifier);
        };
    }
};

}  // namespace

// Option 1 throughout: E 17, I 9, S 21, N 11, T 15, F 11, J 23, P 5, so ESTJ with SJ, T first
// and S second; the row, its age and the status are stored, and a complete row is not tested
// again.
TEST_F(DunvaleWindow, AWholeTestingIsScoredAndStored) {
    start(1);
    runTesting(firstOptions());
    const QVector<qint64> rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 1);
    const qint64 noT = rows[0];
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 94);
    EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), EncodeResp(chosen(1)));
    const int expected[13] = {0, 17, 9, 21, 11, 15, 11, 23, 5, 13, 1, 5, 3};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(word(noT, i), expected[i]) << i;
    EXPECT_GT(rowField(noT, "Age").toInt(), 0);
    EXPECT_EQ(status(1), QLatin1Char('*'));
    EXPECT_EQ(window->display()->lblType->text(), QStringLiteral("Тип: ESTJ"));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QStringLiteral("17"));

    messages.clear();
    window->pnlStart->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Тестирование завершено.")));
}

// Continuing an incomplete row starts at its first open item and replaces the row; declining
// starts afresh; a discarded testing leaves the row as it was.
TEST_F(DunvaleWindow, ContinuingAfreshAndDiscarding) {
    const qint64 noT = addAnswered(1, chosen(2, 10));
    start(1, noT);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 10"));
    int firstItem = 0;
    answers = {QMessageBox::Yes};  // continue
    runTesting([&](TFormTest& w) {
        firstItem = w.navigator().item();
        firstOptions(5)(w);
    }, 1);
    EXPECT_EQ(firstItem, 11);
    EXPECT_EQ(rowsOf(1).size(), 1);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 15);
    EXPECT_EQ(status(1), QLatin1Char('0'));

    answers = {QMessageBox::No};  // afresh
    runTesting([&](TFormTest& w) {
        firstItem = w.navigator().item();
        firstOptions(3)(w);
    }, 1);
    EXPECT_EQ(firstItem, 1);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 3);

    const QByteArray before = rowField(noT, "Resp").toByteArray();
    answers = {QMessageBox::Yes};
    runTesting(firstOptions(20), 2);
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), before);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 3"));
}

// A stored answer with two bits is shown as the scoring takes it (both options score, the item
// counts once) and nothing of the row is written by showing it; a save keeps it.
TEST_F(DunvaleWindow, AStoredRowIsShownWithoutWriting) {
    Answers a = chosen(1, 40);
    setAnswerBits(a, 1, 6);  // options 1 and 2 of item 1: E 2 and I 2
    const qint64 noT = addRow(1, EncodeResp(a), 40, kItemCount, 3);
    start(1, noT);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 40"));
    EXPECT_EQ(window->scores(), ScoreDunvalePoles(a));
    EXPECT_EQ(window->scores()[I], ScoreDunvalePoles(chosen(1, 40))[I] + 2);
    window->tblRslt->refresh();
    EXPECT_EQ(rowField(noT, "Age").toInt(), 3);
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), EncodeResp(a));
    EXPECT_EQ(word(noT, 1), 0);
    // Continuing and leaving at once stores the answers as they were, now scored.
    answers = {QMessageBox::Yes};
    runTesting([](TFormTest& w) { QTest::keyClick(&w, Qt::Key_F10, Qt::AltModifier); }, 1);
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), EncodeResp(a));
    EXPECT_EQ(word(noT, 2), ScoreDunvalePoles(a)[I]);
}

// A failed write of the Scales blob stores nothing of the testing; the retry stores it whole.
TEST_F(DunvaleWindow, AFailedScalesWriteStoresNothingUntilTheRetry) {
    const qint64 noT = addAnswered(1, chosen(1, 90));
    const QByteArray before = rowField(noT, "Resp").toByteArray();
    database->executeScript(QStringLiteral(
        "CREATE TRIGGER no_scales BEFORE UPDATE OF Scales ON MyBrtblRslt "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    start(1, noT);
    answers = {QMessageBox::Yes};  // continue
    bool untouched = false;
    onMessage = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("Результаты тестирования не сохранены"))) return;
        untouched = rowField(noT, "Resp").toByteArray() == before && status(1) == u'0' &&
                    rowField(noT, "Summ").toInt() == 90;
        database->executeScript(QStringLiteral("DROP TRIGGER no_scales;"));
        answers.prepend(QMessageBox::Retry);
    };
    runTesting(firstOptions(), 1);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), 94);
    EXPECT_EQ(word(noT, 1), 17);
    EXPECT_EQ(status(1), QLatin1Char('*'));
}

// The strengths of the statistics are measured in the weight set of the subject's own sex,
// whatever the filter chose last.
TEST_F(DunvaleWindow, StatisticsUseTheSubjectsOwnSex) {
    Answers a = freshAnswers();
    setAnswerBits(a, 30, optionBit(2));  // F 1
    setAnswerBits(a, 33, optionBit(1));  // F 1
    for (int sbj : {1, 2}) addAnswered(sbj, a);
    UnitC0mm0n::FltState.SexIdx = 0;
    for (const auto& [sbj, strength] : {std::pair{2, QStringLiteral("9.5%")},
                                        std::pair{1, QStringLiteral("10.5%")}}) {
        start(sbj);
        QString shown;
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* s = qobject_cast<TFormStat*>(w)) {
                shown = s->GridStat->item(1 + F, 3)->text().trimmed();
                s->btnExit->click();
            }
        });
        window->mnStatist->trigger();
        EXPECT_EQ(shown, strength) << sbj;
    }
}

TEST_F(DunvaleWindow, ResultTextExportAndQuestionnaireCopy) {
    // ENTJ: E 9 I 2, S 1 N 8, T 10 F 4, J 6 P 3 is not needed by hand; any ENTJ row will do.
    Answers a = freshAnswers();
    for (int n = 1; n <= kItemCount; ++n)
        for (int o = 1; o <= optionCount(n); ++o) {
            const KeyEntry e = keyEntry(n, o);
            if (e.keyed && QStringLiteral("ENTJ").contains(poleLetter(e.pole)) && e.weight1 > 0) {
                setAnswerBits(a, n, optionBit(o));
                break;
            }
        }
    const qint64 noT = addAnswered(3, a);
    addAnswered(3, chosen(1, 2));
    start(3, noT);
    ASSERT_EQ(window->display()->lblType->text(), QStringLiteral("Тип: ENTJ"));

    const QString text = base + QStringLiteral("/result.txt");
    {
        testsupport::OutputDialogs dialogs(-1, text);
        window->mnSendtoF->trigger();
    }
    const QStringList lines = fileLines(text);
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral(" Drevel RegNo 3")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Тип: ENTJ")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Темперамент: NT")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Вторичная функция: интр Интуиция")));
    const PoleScores s = ScoreDunvalePoles(a);
    EXPECT_TRUE(lines.contains(dichotomyLabel(s, 0) +
                               QStringLiteral("  (E=%1, I=%2)").arg(s[E]).arg(s[I])));

    const QString exported = base + QStringLiteral("/export.mbr");
    {
        testsupport::OutputDialogs dialogs(0, exported);
        window->MkExport->trigger();
    }
    const QStringList exportLines = fileLines(exported);
    ASSERT_EQ(exportLines.size(), 4);
    EXPECT_EQ(exportLines[0], QStringLiteral("DrevelExport 1"));
    EXPECT_EQ(exportLines[1].section(QLatin1Char('~'), 0, 2),
              QStringLiteral("3~2~Испытуемый 3"));
    EXPECT_EQ(exportLines[1].count(QLatin1Char('~')), 12);
    const QStringList row = exportLines[3].split(QLatin1Char('~'));
    ASSERT_EQ(row.size(), 97);
    EXPECT_EQ(row.mid(2, 4), (QStringList{QStringLiteral("2"), QStringLiteral("1"),
                                          QStringLiteral("1"), QStringLiteral(" ")}));
    EXPECT_EQ(row.last(), QStringLiteral(" "));

    const QString copy = base + QStringLiteral("/copy.txt");
    {
        testsupport::OutputDialogs dialogs(-1, copy);
        window->mnQstnCopy->trigger();
    }
    const QStringList copyLines = fileLines(copy);
    EXPECT_EQ(copyLines.value(0), QStringLiteral("  Drevel-Вопросы"));
    EXPECT_EQ(copyLines.value(2), QStringLiteral("  1. Вопрос 1"));
    EXPECT_EQ(copyLines.value(3), QStringLiteral("     первый"));
}

// Without a type nothing is sent; every other command is there to use.
TEST_F(DunvaleWindow, MenusFollowTheResult) {
    start(2);
    EXPECT_FALSE(window->mnSendtoF->isEnabled());
    EXPECT_FALSE(window->mnExpoPrinter->isEnabled());
    for (QAction* a : {window->MnTTest, window->mnGuid, window->mnViewRslt, window->mnStatist,
                       window->mnSpScl, window->mnAddTest, window->MnDelRslt, window->mnMarkAll,
                       window->MkExport, window->MkFilter, window->mnSetup, window->mnHelp,
                       window->mnQstnCopy, window->MnSExit})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    addAnswered(2, chosen(1));
    start(2);
    EXPECT_TRUE(window->mnSendtoF->isEnabled());
    EXPECT_TRUE(window->mnExpoPrinter->isEnabled());
}

// Deleting the only complete row clears the mark; an incomplete row leaves it alone.
TEST_F(DunvaleWindow, DeletingRowsKeepsTheStatusInStep) {
    const qint64 complete = addAnswered(1, chosen(1));
    addAnswered(1, chosen(1, 5));
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", 1);
        UnitC0mm0n::WriteTestStatus(sbj, kNoTest, QLatin1Char('*'));
    }
    start(1, complete);
    answers = {QMessageBox::Yes};
    window->MnDelRslt->trigger();
    EXPECT_TRUE(messages.value(0).endsWith(QStringLiteral(" удаляется из картатеки. Удалить?")));
    EXPECT_EQ(rowsOf(1).size(), 1);
    EXPECT_EQ(status(1), QLatin1Char('0'));
    answers = {QMessageBox::Yes};
    window->MnDelRslt->trigger();
    EXPECT_EQ(rowsOf(1).size(), 0);
    EXPECT_EQ(status(1), QLatin1Char('0'));
    messages.clear();
    window->MnDelRslt->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Пустое множество тестирований. Операция невозможна.")});
}

// While a filter is in force no row is added (the filter could hide it); viewing shows the
// row's answers and changes nothing.
TEST_F(DunvaleWindow, NewRowsWaitForTheFilterAndViewingChangesNothing) {
    const qint64 noT = addAnswered(1, chosen(2, 30));
    start(1, noT);
    UnitC0mm0n::FilterOn = true;
    window->mnAddTest->trigger();
    UnitC0mm0n::FilterOn = false;
    EXPECT_EQ(messages.value(0), QStringLiteral("Эта операция возможна только после сброса фильтра"));
    EXPECT_EQ(rowsOf(1).size(), 1);

    int shownItem = 0;
    bool marked = false;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* items = qobject_cast<TFormTest*>(w)) {
                shownItem = items->navigator().item();
                marked = items->Fig[1]->marked();
                QTest::keyClick(items, Qt::Key_Return);
                items->btnExit->click();
            }
        });
        window->mnViewRslt->trigger();
    }
    EXPECT_EQ(shownItem, 1);
    EXPECT_TRUE(marked);
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), EncodeResp(chosen(2, 30)));
    EXPECT_EQ(window->answeredCount(), 30);

    window->mnAddTest->trigger();
    EXPECT_EQ(rowsOf(1).size(), 2);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 0"));
}

// The answer distribution fits a 1280 x 1024 screen, "Матрица близости" included.
TEST_F(DunvaleWindow, AnswerDistributionFitsTheScreen) {
    addAnswered(1, chosen(1));
    start(1);
    expectAnswerDistributionFitsTheScreen();
}
