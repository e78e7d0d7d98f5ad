#include "UnitEys.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include "framework/testsupport/QuestWindowTest.h"
#include "SaxtelRows.h"
#include "SaxtelSamples.h"
#include "UnitExp.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace saxtel;
using testsupport::ModalWatcher;

namespace {

// An installation with the operator password "12", the topics, the type texts and subjects
// 1..4 (odd boys, even girls); no record 15 in tblInit.
class SaxtelWindow : public quest::QuestWindowTest<TFormEys> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Saxtel"), QStringLiteral("saxtel.sql"),
                         QStringLiteral("SaxtelRslt"), kNoTest, 4, [](db::DatabasePtr& database) {
                             db::Table q(database, QStringLiteral("saxtelQstn"));
                             q.open();
                             for (int t = 1; t <= kTopics; ++t) {
                                 q.append();
                                 q.setValue("NoQ", t);
                                 q.setValue("Field0", QStringLiteral("Тема %1").arg(t));
                                 for (int s = 1; s <= TopicStatements(t); ++s)
                                     q.setValue(QStringLiteral("Field%1").arg(s),
                                                QStringLiteral("Утверждение %1.%2").arg(t).arg(s));
                                 q.post();
                             }
                             db::Table types(database, QStringLiteral("saxtelTypes"));
                             types.open();
                             for (int r = 1; r <= kTypeRecords; ++r) {
                                 types.append();
                                 types.setValue("NoType", r);
                                 types.setValue("TypeNM", QStringLiteral("Тип %1").arg(r));
                                 types.setValue("Type", QStringLiteral("Описание типа %1").arg(r));
                                 types.post();
                             }
                         });
    }

    // A testing of `answers` from "СТАРТ", page by page through the screen, saved as choice.
    void test(const Answers& answers, int choice = 0) {
        runTesting<TFormExp>(
            [&](TFormExp& screen) {
                for (int page = 1; page <= kPages; ++page) {
                    EXPECT_EQ(screen.page(), page);
                    EXPECT_FALSE(screen.btnExit->isVisible());
                    for (int j = 1; j <= kSlotsPerPage; ++j) {
                        if (int s = answers[SlotIndex(PagePass(page), PageTopic(page), j)])
                            screen.toggle(s);
                    }
                    if (page < kPages) {
                        EXPECT_TRUE(screen.nextPage());
                    }
                }
                EXPECT_TRUE(screen.btnExit->isVisible());
                screen.btnExit->click();
            },
            choice);
    }

    std::vector<int> scalesWords(qint64 noT) {
        const QByteArray b = rowField(noT, "Scales").toByteArray();
        std::vector<int> w;
        for (int i = 0; i + 1 < b.size(); i += 2)
            w.push_back(qint16(quint8(b[i]) | quint8(b[i + 1]) << 8));
        return w;
    }
};

}  // namespace

// A girl without rows: the testing makes her first row, scored and diagnosed as a pair, and
// the window shows the combined type.
TEST_F(SaxtelWindow, TestingSavesANewRowAndShowsThePair) {
    start(4);
    ASSERT_TRUE(window->tblRslt->isEmpty());
    test(samples::PairTesting());
    const QVector<qint64> rows = rowsOf(4);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rowField(rows[0], "Resp").toByteArray(), EncodeResp(samples::PairTesting()));
    EXPECT_EQ(rowField(rows[0], "Summ").toInt(), 50);
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 2, 2, 8, 8, 1, 0, 0, 0,  0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 3, -2, 0, 0};
    EXPECT_EQ(scalesWords(rows[0]), expected);
    EXPECT_EQ(status(4), QLatin1Char('*'));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->ShapeTP->lblTP1->text(), QStringLiteral("ЭИ"));
    EXPECT_EQ(window->lblType->text(), QStringLiteral("Диагностирован тип"));
    EXPECT_EQ(window->diagnosedTypeName(), QStringLiteral("Тип 30"));
    window->shapeClicked();
    EXPECT_EQ(window->DBRichEdit1->toPlainText(), QStringLiteral("Описание типа 30"));
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Тип 30"));

    // A second testing of a complete row is refused.
    EXPECT_EQ(retestMessage(),
              QStringLiteral("Tестирование завершено.\r\nДля повторного тестирования щелкните "
                             "по кнопке +\r\n"));
    expectEveryMenuCommandEnabled();
}

// The screen's refusals: a fourth choice, a page left without a choice; view mode changes
// nothing and opens on page 1.
TEST_F(SaxtelWindow, TestScreenRefusals) {
    start(1);
    runTesting<TFormExp>([&](TFormExp& screen) {
        EXPECT_FALSE(screen.nextPage());
        EXPECT_EQ(messages.value(0), QStringLiteral("Заданение не выполнено! Сделайте выбор"));
        for (int s : {2, 4, 6, 8}) screen.toggle(s);
        EXPECT_TRUE(messages.value(1).startsWith(QStringLiteral(" Число выборов не должно")));
        EXPECT_TRUE(screen.CheckBox[5]->isChecked());
        EXPECT_FALSE(screen.CheckBox[7]->isChecked());
        // The last of topic 1's 13 statements stands alone.
        screen.toggle(13);
        EXPECT_FALSE(screen.CheckBox[1]->isChecked());
        EXPECT_TRUE(screen.CheckBox[12]->isChecked());
        EXPECT_TRUE(screen.nextPage());
        EXPECT_FALSE(screen.CheckBox[13]->isVisible());  // topic 2 has 13 statements
        screen.toggle(1);
        QTest::keyClick(&screen, Qt::Key_F10, Qt::AltModifier);  // closes at once
    });
    ASSERT_EQ(rowCount(1), 1);
    EXPECT_EQ(rowField(rowsOf(1)[0], "Summ").toInt(), 2);
    EXPECT_EQ(status(1), QLatin1Char('0'));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 2"));

    ModalWatcher watcher([&](QWidget* w) {
        if (auto* screen = qobject_cast<TFormExp*>(w)) {
            EXPECT_EQ(screen->page(), 1);
            EXPECT_TRUE(screen->CheckBox[12]->isChecked());
            screen->toggle(3);
            EXPECT_FALSE(screen->CheckBox[2]->isChecked());
            EXPECT_TRUE(screen->nextPage());
            screen->close();
        }
    });
    window->mnViewRslt->trigger();
    EXPECT_EQ(rowField(rowsOf(1)[0], "Resp").toByteArray().left(3), QByteArray("naa"));
}

// A continued testing keeps the row's choices, opens on the first page without one and
// replaces that row.
TEST_F(SaxtelWindow, ContinuedTestingReplacesTheRow) {
    Answers part = samples::SingleTypeTesting();
    for (int k = SlotIndex(0, 5, 1); k < kSlots; ++k) part[k] = 0;
    const qint64 noT = addRow(3, EncodeResp(part), 4, kPages);
    start(3, noT);
    answers = {QMessageBox::Yes};  // continue
    runTesting<TFormExp>(
        [&](TFormExp& screen) {
            EXPECT_EQ(screen.page(), 5);
            const Answers all = samples::SingleTypeTesting();
            for (int page = 5; page <= kPages; ++page) {
                screen.toggle(all[SlotIndex(PagePass(page), PageTopic(page), 1)]);
                if (page < kPages) screen.nextPage();
            }
            screen.btnExit->click();
        },
        1);
    ASSERT_EQ(rowsOf(3), QVector<qint64>{noT});
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), EncodeResp(samples::SingleTypeTesting()));
    EXPECT_EQ(scalesWords(noT)[8], 18);
    EXPECT_EQ(status(3), QLatin1Char('*'));
    EXPECT_EQ(window->ShapeTP->lblTP1->text(), QStringLiteral("Э"));
}

// The chart's pages and bars: raw or full type scores, the further scales in percent of their
// limits, a clicked bar described and drawn white, the same bar again closing the description.
TEST_F(SaxtelWindow, ChartPagesAndDescriptions) {
    addRow(1, EncodeResp(samples::SingleTypeTesting()), 50, kPages);
    start(1);
    EXPECT_EQ(window->barValues().value(7), 18.0);  // Э full
    EXPECT_EQ(window->barValues().value(4), 1.0);   // С full: 0 raw + 1
    EXPECT_EQ(window->barColours().value(7), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(window->barColours().value(4), QColor(0, 0, 0x80));
    window->mnRawScores->trigger();
    EXPECT_TRUE(window->mnRawScores->isChecked());
    EXPECT_FALSE(window->mnFullScores->isChecked());
    EXPECT_EQ(window->barValues().value(4), 0.0);

    window->barClicked(7);
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Тип 8"));
    EXPECT_EQ(window->barColours().value(7), QColor(Qt::white));
    window->barClicked(7);
    EXPECT_FALSE(window->DBRichEdit1->isVisible());

    // Special scales: Пп 2 of 5 is 40 %, Дп 2 of 5, N 3 of 6 is 50 %.
    window->pcScale->setCurrentIndex(2);
    EXPECT_EQ(window->barValues().value(4), 40.0);
    EXPECT_EQ(window->barValues().value(6), 50.0);
    window->barClicked(6);
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" РИСК ЗЛОУПОТРЕБЛЕНИЯ НАРКОТИКАМИ"));
    EXPECT_TRUE(window->DBRichEdit1->toPlainText().contains(QStringLiteral("Выраженный риск.")));
    window->pcScale->setCurrentIndex(1);
    window->barClicked(7);  // М
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" ОЦЕНКА ЧЕРТ МУЖЕСТВЕННОСТИ-ЖЕНСТВЕННОСТИ"));
}

// Deleting the only complete row writes "0"; the question names the row's date.
TEST_F(SaxtelWindow, DeletingTheCompleteRow) {
    addRow(3, EncodeResp(samples::SingleTypeTesting()), 50, kPages);
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", 3);
        UnitC0mm0n::WriteTestStatus(sbj, kNoTest, u'*');
    }
    start(3);
    window->MnDelRslt->trigger();
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Тест от 15.03.2005 удаляется из таблицы результатов. Удалить?"));
    EXPECT_EQ(rowCount(3), 0);
    EXPECT_EQ(status(3), QLatin1Char('0'));
    EXPECT_EQ(window->ShapeTP->lblTP1->text(), QString());
    EXPECT_EQ(window->lblType->text(), QStringLiteral("Тип\nне диагностирован"));
}

// The chosen subject deleted from another computer: "Новое тестирование" is refused with a
// message and adds no row to anyone.
TEST_F(SaxtelWindow, NewTestingForASubjectDeletedElsewhereIsRefused) {
    start(3);
    ASSERT_EQ(window->TblSbj->asInt("NoSbj"), 3);
    {
        // Another computer's write: the window's tables learn of it only when they read again.
        db::Table other(database, QStringLiteral("tblSubjects"));
        other.open();
        ASSERT_TRUE(other.locate(QStringLiteral("NoSbj"), 3));
        other.remove();
    }
    messages.clear();
    window->newRow();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("№ 3"))) << messages[0].toStdString();
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(rowCount(s), 0) << s;
    db::Table all(database, QStringLiteral("SaxtelRslt"));
    all.open();
    EXPECT_TRUE(all.isEmpty());
}
