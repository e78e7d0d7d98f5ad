#include "UnitEys.h"

#include <QPushButton>
#include <QScrollBar>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>
#include <QTextEdit>
#include <QValueAxis>
#include <gtest/gtest.h>

#include "framework/windows/QuestScreen.h"
#include "framework/testsupport/QuestWindowTest.h"
#include "UnitGR.h"
#include "framework/testsupport/ChartTexts.h"
#include "WexlinRows.h"
#include "db/Table.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"

using namespace wexlin;
using testsupport::ModalWatcher;

namespace {

// Answers of sub-test `sub` that give scale k targets[k - 1] points: its first items (in item
// order) answered as keyed, its other items the other way; an item an earlier scale answered
// keeps that answer (exact for the hostility inventory, whose items lie in one scale each).
Answers withRaw(int sub, std::array<int, kScaleCount> targets) {
    Answers a = blankAnswers();
    for (int k = 0; k < kScaleCount; ++k) {
        int given = 0;
        for (const KeySlot& s : ScaleKeyTable(sub)[size_t(k)]) {
            if (s.item == 0) continue;
            const bool keyed = given++ < targets[size_t(k)];
            if (a[size_t(s.item - 1)] != kNone) continue;
            a[size_t(s.item - 1)] = (s.key == 0) == keyed ? kYes : kNo;
        }
    }
    for (int i = 0; i < subTest(sub).itemCount; ++i)
        if (a[size_t(i)] == kNone) a[size_t(i)] = kYes;  // items in no scale
    return a;
}

}  // namespace

// An installation with the items and scale texts of both questionnaires and subjects 1..4.
class WexlinWindow : public quest::QuestWindowTest<TFormEys>,
                     public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        makeInstallation(QStringLiteral("Wexlin"), QStringLiteral("wexlin.sql"), table(),
                         subTest(sub()).noTest, 4, [](db::DatabasePtr& database) {
                             db::Table q(database, QStringLiteral("BsDrPhQstn"));
                             q.open();
                             int record = 0;
                             for (int s = 0; s < kSubTests; ++s)
                                 for (int n = 1; n <= subTest(s).itemCount; ++n) {
                                     q.append();
                                     q.setValue("NoQ", ++record);
                                     q.setValue("TIndex", s);
                                     q.setValue("Field1", QStringLiteral("Вопрос %1.%2").arg(s).arg(n));
                                     q.post();
                                 }
                             db::Table t(database, QStringLiteral("BsDrPhScale"));
                             t.open();
                             for (int r = 1; r <= 16; ++r) {
                                 t.append();
                                 t.setValue("NoScl", r);
                                 t.setValue("TIndex", (r - 1) / 8);
                                 t.setValue("cont", QStringLiteral("Описание %1").arg(r));
                                 t.post();
                             }
                         });
        UnitC0mm0n::SlctSbj.clear();
        newWindow = [this] { return std::make_unique<TFormEys>(sub()); };
    }
    void TearDown() override {
        window.reset();
        UnitC0mm0n::SlctSbj.clear();
        QuestWindowTest::TearDown();
    }
    int sub() const { return GetParam(); }
    QString table() const { return subTest(sub()).resultTable; }

    qint64 addAnswered(int noSbj, const Answers& a) {
        const Scores s = CalcRawScores(sub(), a);
        return addRow(noSbj, EncodeResp(a), s.answered, subTest(sub()).itemCount);
    }

    // A testing from "СТАРТ": every item answered by Left ("Да") or Right ("Нет") and Return,
    // then "Выход", the password and a new row.
    void answerAll(const Answers& a, int choice = 0) {
        runTesting<quest::QuestScreen>([&](quest::QuestScreen& s) {
            for (int i = 0; i < subTest(sub()).itemCount; ++i) {
                QTest::keyClick(&s, a[size_t(i)] == kYes ? Qt::Key_Left : Qt::Key_Right);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            s.btnExit->click();
        }, choice);
    }
};

// A whole testing from "СТАРТ" is scored, stored with the status character of its own test and
// shown with the levels of its indices.
TEST_P(WexlinWindow, TestingIsSavedAndShown) {
    start(3);
    EXPECT_EQ(window->windowTitle(), subTest(sub()).title);
    EXPECT_EQ(window->lblAgr->isVisibleTo(window.get()), sub() == 0);
    // Hostility: aggression 24, hostility 9, both "норма"; school anxiety: every item "Да",
    // 44 different items keyed "Да", "высокая".
    Answers a = withRaw(0, {6, 5, 7, 3, 4, 5, 6, 4});
    if (sub() == 1) {
        a = blankAnswers();
        std::fill(a.begin(), a.begin() + 58, kYes);
    }
    answerAll(a);
    ASSERT_EQ(rowCount(3), 1);
    EXPECT_EQ(status(3), QLatin1Char('*'));
    const qint64 noT = rowsOf(3).value(0);
    EXPECT_EQ(rowField(noT, "Resp").toByteArray(), EncodeResp(a));
    EXPECT_TRUE(rowField(noT, "Cmplt").toBool());
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    if (sub() == 0) {
        EXPECT_EQ(window->GridScl->item(0, 0)->text(), QStringLiteral("6"));
        EXPECT_EQ(window->lblAgr->text(), QStringLiteral("Агрессивность\n24 \nнорма"));
        EXPECT_EQ(window->lblHost->text(), QStringLiteral("Враждебность\n9 \nнорма"));
    } else {
        EXPECT_EQ(window->lblHost->text(), QStringLiteral("Тревожность\n44 (76%) \nвысокая"));
    }
    // A complete row is not tested again.
    EXPECT_TRUE(retestMessage().startsWith(QStringLiteral("Tестирование завершено.")));
}

// A failed Scales write stores nothing, says why and keeps the answers; the retry saves them.
TEST_P(WexlinWindow, FailedSaveKeepsTheTesting) {
    const qint64 noT = addRow(3, blankResp(), 0, subTest(sub()).itemCount);
    start(3, noT);
    const auto untouched = failScalesUntilRetry(noT, 3);
    answerAll(withRaw(sub(), {1, 1, 1, 1, 1, 1, 1, 1}), 1);
    EXPECT_TRUE(*untouched);
    EXPECT_EQ(rowField(noT, "Summ").toInt(), subTest(sub()).itemCount);
    EXPECT_EQ(status(3), QLatin1Char('*'));
}

TEST_P(WexlinWindow, DeletingRowsRewritesTheStatus) {
    expectDeletionKeepsStatus(EncodeResp(withRaw(sub(), {})), subTest(sub()).itemCount,
                              QStringLiteral(" удаляется из картатеки. Удалить?"), blankResp());
}

// The card's comment stands whole in the window at the users' screen size, as the name does.
TEST_P(WexlinWindow, TheCardsCommentStandsWhole) {
    const QString note = QStringLiteral("Демонстрационная карточка");
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        ASSERT_TRUE(sbj.locate("NoSbj", 1));
        sbj.edit();
        sbj.setValue("Note", note);
        sbj.post();
    }
    start(1);
    window->resize(1280, 1024 - 32);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(window->DBEditNote->text(), note);
    EXPECT_LE(window->DBEditNote->fontMetrics().horizontalAdvance(note) + 12,
              window->DBEditNote->width());
    EXPECT_EQ(window->DBEditNote->width(), window->DBEditNm->width());
}

TEST_P(WexlinWindow, EveryMenuCommandIsEnabled) {
    start(1);
    expectEveryMenuCommandEnabled();
}

// The profile: raw scores up to the largest scale, or percentages up to 100; a bar clicked twice
// shows its description, then hides it.
TEST_P(WexlinWindow, ProfileAndScaleDetail) {
    addAnswered(2, withRaw(sub(), {5, 0, 0, 0, 0, 0, 0, 0}));
    start(2);
    auto* y = qobject_cast<QValueAxis*>(window->Chart1->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(y);
    EXPECT_EQ(y->max(), sub() == 0 ? 13 : 22);
    EXPECT_EQ(window->barValues().value(0), 5.0);
    window->mnPercent->setChecked(true);
    y = qobject_cast<QValueAxis*>(window->Chart1->chart()->axes(Qt::Vertical).value(0));
    EXPECT_EQ(y->max(), 100);
    // 5 of the 10 items of scale 1, or of its 22.
    EXPECT_DOUBLE_EQ(window->barValues().value(0), sub() == 0 ? 50.0 : 500.0 / 22);

    window->selectScale(0);
    EXPECT_TRUE(window->PnlDescript->isVisible());
    EXPECT_EQ(window->PnlScl->text(), QStringLiteral(" Шкала: ") + scaleName(sub(), 1));
    EXPECT_EQ(window->DBRichEdit1->toPlainText(),
              QStringLiteral("Описание %1").arg(8 * sub() + 1));
    EXPECT_EQ(window->barColours().value(0), QColor(Qt::white));
    window->selectScale(0);
    EXPECT_FALSE(window->PnlDescript->isVisible());
    EXPECT_NE(window->barColours().value(0), QColor(Qt::white));

    // Every axis label shows whole at the window's own size (none cut to dots).
    const auto cutLabels = [this] {
        QStringList cut;
        for (const QString& text : ShownTexts(window->Chart1))
            if (text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) cut << text;
        return cut;
    };
    for (const bool percent : {false, true}) {
        window->mnPercent->setChecked(percent);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Chart1->chart()->plotArea().height() > 0; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(cutLabels().isEmpty()) << cutLabels().join(u' ').toStdString();
    }
    window->mnPercent->setChecked(false);

    // "Разноцветный профиль" draws the same colours on every redraw.
    window->mnMultiColor->setChecked(true);
    const QList<QColor> first = window->barColours();
    window->mnPercent->setChecked(false);
    EXPECT_EQ(window->barColours(), first);
    EXPECT_NE(first.value(0), first.value(1));
}

INSTANTIATE_TEST_SUITE_P(BothQuestionnaires, WexlinWindow, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("Hostility")
                                                 : std::string("SchoolAnxiety");
                         });

class WexlinHostility : public WexlinWindow {};

// The group's percentages: a subject whose two testings have aggression 20 and 30 in a group
// whose mean is 20 reads 125; a group whose hostility is 0 throughout reads 100.
TEST_P(WexlinHostility, GroupResults) {
    addAnswered(1, withRaw(0, {5, 5, 5, 0, 0, 0, 5, 0}));  // aggression 20
    addAnswered(1, withRaw(0, {8, 7, 7, 0, 0, 0, 8, 0}));  // 30
    addAnswered(2, withRaw(0, {4, 4, 4, 0, 0, 0, 3, 0}));  // 15
    addAnswered(2, withRaw(0, {4, 4, 4, 0, 0, 0, 3, 0}));
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        ASSERT_TRUE(sbj.locate("NoSbj", 2));
        sbj.edit();
        sbj.setValue("FIO", QStringLiteral("Константинопольская Александра Владимировна"));
        sbj.post();
    }
    start(1);
    TFormGR dlg(0, *window->TblSbj, *window->tblRslt, false, {}, window.get());
    dlg.show();
    ASSERT_EQ(dlg.StrGrid->rowCount(), 2);
    EXPECT_EQ(dlg.StrGrid->item(0, 0)->text(), QStringLiteral(" Испытуемый 1"));
    // Names and the scales' titles whole: the grid makes room for them.
    EXPECT_EQ(dlg.StrGrid->item(1, 0)->text(),
              QStringLiteral(" Константинопольская Александра Владимировна"));
    EXPECT_EQ(dlg.StrGrid->horizontalHeaderItem(1)->text(), QStringLiteral(" Агрессивность"));
    EXPECT_EQ(dlg.StrGrid->horizontalHeaderItem(2)->text(), QStringLiteral(" Враждебность"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.StrGrid->viewport()->width() > 0; }));
    for (int r = 0; r < dlg.StrGrid->rowCount(); ++r)
        EXPECT_LE(dlg.StrGrid->fontMetrics().horizontalAdvance(dlg.StrGrid->item(r, 0)->text()) + 8,
                  dlg.StrGrid->columnWidth(0));
    for (int c = 0; c < dlg.StrGrid->columnCount(); ++c)
        EXPECT_LE(dlg.StrGrid->horizontalHeader()->fontMetrics().horizontalAdvance(
                      dlg.StrGrid->horizontalHeaderItem(c)->text()) + 8,
                  dlg.StrGrid->columnWidth(c));
    EXPECT_EQ(dlg.StrGrid->item(0, 1)->text(), QStringLiteral(" 125"));
    EXPECT_EQ(dlg.StrGrid->item(1, 1)->text(), QStringLiteral(" 75"));
    EXPECT_EQ(dlg.StrGrid->item(0, 2)->text(), QStringLiteral(" 100"));
    EXPECT_EQ(dlg.lblAG->text(), QStringLiteral(" Агрессивность 20,0 норма "));
    EXPECT_EQ(dlg.lblAI->text(), QStringLiteral(" Агрессивность 25,0 норма "));
    EXPECT_EQ(dlg.Series1->at(0), 6.5);
    EXPECT_EQ(dlg.Series2->at(0), 5.25);
    // Both index columns show whole, without scrolling sideways.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.StrGrid->viewport()->width() > 0; }));
    EXPECT_EQ(dlg.StrGrid->horizontalScrollBar()->maximum(), 0);

    // The first testings only: subject 1's 20 against the group's (20 + 15) / 2.
    dlg.setAveraging(Averaging::First);
    EXPECT_EQ(dlg.StrGrid->item(0, 1)->text(), QStringLiteral(" 114"));
    EXPECT_EQ(dlg.lblAG->text(), QStringLiteral(" Агрессивность 17,5 норма "));
    // The marked testing, none marked: the first.
    dlg.setAveraging(Averaging::Marked);
    EXPECT_EQ(dlg.lblAI->text(), QStringLiteral(" Агрессивность 20,0 норма "));
    dlg.setAveraging(Averaging::Last);
    EXPECT_EQ(dlg.lblAI->text(), QStringLiteral(" Агрессивность 30,0 выше нормы "));
    dlg.showSubject(1);
    EXPECT_EQ(dlg.lblAI->text(), QStringLiteral(" Агрессивность 15,0 ниже нормы "));
    // The card index is left as it was.
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 1);
}

TEST_P(WexlinHostility, GroupWithoutResults) {
    start(1);
    TFormGR dlg(0, *window->TblSbj, *window->tblRslt, false, {}, window.get());
    dlg.show();
    EXPECT_TRUE(messages.contains(QStringLiteral("Тестирования отсутствуют.")));
    EXPECT_FALSE(dlg.rgFS->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.StrGrid->rowCount(), 0);
}

// Another test's number is never served: the run flag is cleared and the user told why.
TEST_P(WexlinHostility, UnknownTestNumberIsRefused) {
    QDir::setCurrent(base);
    testsupport::setRunFlag(database, true);
    EXPECT_FALSE(SubTestToServe(QStringLiteral("0|1|18|")));
    EXPECT_FALSE(testsupport::runFlag(database));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("тест № 18")));
    EXPECT_EQ(SubTestToServe(QStringLiteral("0|1|20|")), 1);
    EXPECT_EQ(SubTestToServe(QStringLiteral("0|1|19|")), 0);
}

// The answer distribution names for an item only a scale that holds it.
TEST(WexlinDistribution, NamesAScaleHoldingTheItem) {
    for (int s = 0; s < kSubTests; ++s) {
        std::vector<int> key;
        for (const ScaleKey& k : ScaleKeyTable(s))
            for (const KeySlot& slot : k) key.push_back(slot.item);
        const UnitSpclScl::TSpclSclTest t = UnitSpclScl::WexlinSpclScl(
            subTest(s).noTest, subTest(s).itemCount, key, {}, subTest(s).firstQstnRecord - 1, {});
        const std::vector<int> scales = t.itemScales();
        for (int i = 1; i <= subTest(s).itemCount; ++i) {
            const int k = scales[size_t(i - 1)];
            bool holds = false;
            if (k > 0)
                for (const KeySlot& slot : ScaleKeyTable(s)[size_t(k - 1)]) holds |= slot.item == i;
            EXPECT_EQ(holds, !(s == 1 && i == 14)) << s << " " << i;
        }
        const auto counts = ScaleItemCount(s);
        EXPECT_EQ(t.keyedCounts(), std::vector<int>(counts.begin() + 1, counts.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Program, WexlinHostility, testing::Values(0));
