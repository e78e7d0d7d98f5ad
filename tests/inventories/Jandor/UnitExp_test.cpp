/*
 * Drives the test screen with simulated keys and clicks and checks both what it shows and what it
 * stores in State. The fixture makes a fresh database and item table for each test; open() then
 * fills State and builds the screen, which takes its mode and starting answers from there. State
 * outlives a single test, so it is reset before each one.
 */
#include "UnitExp.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "JandorState.h"
#include "JandorTestSupport.h"
#include "framework/testsupport/ModalWatcher.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"

using namespace jandor;

namespace {

class TestScreen : public testing::Test {
protected:
    void SetUp() override
    {
        database = makeJandorDatabase(dir.path());
        UnitC0mm0n::BaseDir = UnitC0mm0n::ProgramDir = dir.path();
        items = std::make_unique<db::Table>(database, QStringLiteral("jandorQstn.db"));
        items->open();
        // Fixes the text width that the panel size follows: 65 plus the panel height 35 gives the
        // 100 the last test expects.
        UnitC0mm0n::BtnTxtWidth = 65;
        State.reset();
    }
    // The screen goes first, since it was built on the item table and on State.
    void TearDown() override { form.reset(); }

    // Opens the screen as the flow does, with the answers given.
    TFormExp& open(bool testing, const Answers& answers)
    {
        // State has to be complete before the constructor runs, which takes the mode, the answers
        // and the count from it.
        State.TestingMode = testing;
        State.ItemAnswers = answers;
        State.AnsweredCount = countAnswered(answers);
        // Assigning the new screen destroys the previous one, so a test can call open() several
        // times.
        form = std::make_unique<TFormExp>(nullptr, *items, nullptr);
        form->resize(1024, 768);
        EXPECT_TRUE(testsupport::showScreen(form.get(), testing));
        return *form;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(form.get(), k, m); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static Answers answered(int from, int to, quint8 code = kTrue)  // items from..to, 1-based
    {
        Answers a = blankAnswers();
        // Items count from 1 and the array from 0: answered(1, 3) fills indexes 0 to 2.
        for (int i = from; i <= to; ++i) a[i - 1] = code;
        return a;
    }

    // Members are destroyed from the last to the first, so the table goes before its database and
    // the database before its directory.
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> items;
    std::unique_ptr<TFormExp> form;
};

}  // namespace

TEST_F(TestScreen, TestingOpensOnTheFirstUnansweredItem)
{
    struct Case {
        const char* name;
        Answers answers;
        int item;
    };
    Answers all479 = answered(1, 479);
    // Index 6 is item 7. Item 480 is unanswered as well, and the screen must choose the lower one.
    all479[6] = kNoAnswer;
    const Case cases[] = {
        {"nothing answered", blankAnswers(), 1},
        {"first 100 answered", answered(1, 100), 101},
        {"all but 7 and 480", all479, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(true, c.answers);
        EXPECT_EQ(form->currentItem(), c.item);
        EXPECT_EQ(form->LblN0->text(), QString::number(c.item));
        EXPECT_TRUE(form->DBText1->text().contains(QString::number(c.item)));
        EXPECT_FALSE(form->btnExit->isVisible());
        EXPECT_EQ(form->selectedAnswer(), 0);
    }
}

TEST_F(TestScreen, KeysSelectAndEnterAnswers)
{
    open(true, blankAnswers());
    key(Qt::Key_Return);  // nothing highlighted: nothing entered
    EXPECT_EQ(form->currentItem(), 1);
    EXPECT_EQ(State.ItemAnswers[0], kNoAnswer);

    // With nothing highlighted an arrow picks the panel on its own side; with one highlighted,
    // either arrow moves to the other panel.
    key(Qt::Key_Right);
    EXPECT_EQ(form->selectedAnswer(), kFalse);
    key(Qt::Key_Right);  // switches to the other
    EXPECT_EQ(form->selectedAnswer(), kTrue);
    key(Qt::Key_Space);
    EXPECT_EQ(State.ItemAnswers[0], kTrue);
    EXPECT_EQ(form->currentItem(), 2);
    EXPECT_EQ(form->selectedAnswer(), 0);  // the next item shows nothing highlighted

    key(Qt::Key_Left);
    EXPECT_EQ(form->selectedAnswer(), kTrue);
    key(Qt::Key_Left);
    key(Qt::Key_Enter);
    EXPECT_EQ(State.ItemAnswers[1], kFalse);
    EXPECT_EQ(form->answeredCount(), 2);

    // Back to item 1 and change its answer: the count stays.
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(form->currentItem(), 1);
    EXPECT_EQ(form->selectedAnswer(), kTrue);  // its stored answer is highlighted
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(State.ItemAnswers[0], kFalse);
    EXPECT_EQ(form->answeredCount(), 2);
    EXPECT_EQ(form->currentItem(), 3);  // next unanswered after item 1
}

TEST_F(TestScreen, PageKeysEnterTheHighlightedAnswerWithoutSkipping)
{
    open(true, answered(1, 4));
    ASSERT_EQ(form->currentItem(), 5);
    // Page Down enters the answer and goes on to the very next item, 5 to 6, while Return looks
    // for the next unanswered one.
    key(Qt::Key_Left);
    key(Qt::Key_PageDown);
    EXPECT_EQ(State.ItemAnswers[4], kTrue);
    EXPECT_EQ(form->currentItem(), 6);
    EXPECT_EQ(form->answeredCount(), 5);
    key(Qt::Key_PageDown);  // nothing highlighted: nothing entered
    EXPECT_EQ(State.ItemAnswers[5], kNoAnswer);
    EXPECT_EQ(form->currentItem(), 7);
}

TEST_F(TestScreen, LastAnswerShowsExitAndStaysPageDownStopsAt480)
{
    Answers a = answered(1, 480);
    // Item 200 is the only gap, so answering it leaves no item to go on to and the screen stays
    // there.
    a[199] = kNoAnswer;
    open(true, a);
    ASSERT_EQ(form->currentItem(), 200);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(form->answeredCount(), 480);
    EXPECT_EQ(form->currentItem(), 200);
    EXPECT_TRUE(form->btnExit->isVisible());

    // From 200 to 480 takes 280 steps; the other 20 must leave the screen on 480.
    for (int i = 0; i < 300; ++i) key(Qt::Key_PageDown);
    EXPECT_EQ(form->currentItem(), 480);
    form->close();  // the frame cannot close a testing
    EXPECT_TRUE(form->isVisible());
    click(form->btnExit);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(State.AnsweredCount, 480);
}

TEST_F(TestScreen, FirstClickSelectsSecondClickEnters)
{
    open(true, blankAnswers());
    click(form->panels[1]);
    EXPECT_EQ(form->selectedAnswer(), kFalse);
    EXPECT_EQ(State.ItemAnswers[0], kNoAnswer);
    // A click on the other panel only moves the highlight; the second click on the same panel
    // enters it.
    click(form->panels[0]);
    EXPECT_EQ(form->selectedAnswer(), kTrue);
    click(form->panels[0]);
    EXPECT_EQ(State.ItemAnswers[0], kTrue);
    EXPECT_EQ(form->currentItem(), 2);
}

TEST_F(TestScreen, AltF10AbortsAndEntersTheHighlightedAnswer)
{
    open(true, answered(1, 10));
    key(Qt::Key_Left);
    // Item 11 gets its answer although the screen closes, so the count rises from 10 to 11.
    key(Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(State.ItemAnswers[10], kTrue);
    EXPECT_EQ(State.AnsweredCount, 11);
}

TEST_F(TestScreen, ViewModeChangesNothing)
{
    const Answers stored = answered(1, 3, kFalse);
    open(false, stored);
    EXPECT_EQ(form->currentItem(), 1);
    EXPECT_TRUE(form->btnExit->isVisible());
    EXPECT_FALSE(form->btnHelp->isVisible());
    EXPECT_EQ(form->selectedAnswer(), kFalse);
    key(Qt::Key_Left);
    EXPECT_EQ(form->selectedAnswer(), kTrue);  // the highlight moves
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    click(form->panels[0]);
    click(form->panels[0]);
    key(Qt::Key_PageDown);
    // Item 2 after one Page Down shows that Return, Space and the clicks did not move on either.
    EXPECT_EQ(form->currentItem(), 2);
    EXPECT_EQ(State.ItemAnswers, stored);
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(State.AnsweredCount, 3);
}

TEST_F(TestScreen, AnswerPanelsAreWPlusHWideWithAnHGap)
{
    open(true, blankAnswers());
    EXPECT_EQ(form->panels[0]->width(), 100);
    EXPECT_EQ(form->panels[0]->height(), 35);
    // Two panels of 100 and a gap of 35 span 235, whose half is no whole number, hence the
    // tolerance of 1 in the centring check.
    EXPECT_EQ(form->panels[1]->x() - (form->panels[0]->x() + form->panels[0]->width()), 35);
    EXPECT_EQ(form->panels[0]->y(), form->bvl1->y() + form->bvl1->height() + 35);
    // Panels centred in the window, the text frame holds the widest item.
    EXPECT_NEAR(form->panels[0]->x() + (form->panels[1]->x() + 100 - form->panels[0]->x()) / 2.0,
                form->Pnl0->width() / 2.0, 1.0);
    EXPECT_GE(form->Label0->width(), form->DBText1->width());
}
