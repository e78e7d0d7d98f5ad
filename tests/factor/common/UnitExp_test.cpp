/*
 * Drives the questionnaire screen with synthetic key presses and mouse clicks, then checks which
 * answers were stored, which item is current and which widgets are visible. A small fixture builds
 * the items, optionally stores some answers beforehand, shows the form without blocking and holds
 * the answers and the answered count that the form updates. One test exercises the display-bit
 * helpers without a form, and the last one runs the form modally and leaves it from a watcher.
 * Real widgets are shown, so a QApplication must exist before the tests run.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include "FactorDefs.h"
#include "FactorDsp.h"
#include "UnitExp.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace factor;

namespace {

// Items 1..n of variant 1, each with two answers except every fifth one; the record numbers
// start after `offset` rows (the girls' half of the table when a boy is tested).
QVector<ScreenItem> makeItems(int n, int offset = 0) {
    QVector<ScreenItem> items;
    for (int i = 1; i <= n; ++i) {
        ScreenItem it;
        it.recNo = offset + i;
        it.qstn = QStringLiteral("Вопрос %1").arg(i);
        it.rsp[0] = "a";
        it.rsp[1] = "b";
        // An empty third text is what makes an item a two-answer one, so items 5, 10, 15 and so on
        // have three answers.
        it.rsp[2] = i % 5 == 0 ? "c" : "";
        items.append(it);
    }
    return items;
}

// The answers and the counter are declared before the form that is handed both, so the form is
// destroyed first.
struct Screen {
    ItemAnswers answers;
    int answered = 0;
    int instructions = 0;
    std::unique_ptr<TFormExp> form;

    Screen(int n, bool testing, Build build = Build::Children, int offset = 0, int scr = 10,
           std::function<void(ItemAnswers&)> prefill = {}) : answers(n) {
        // The answers must be stored before the form is built, because its opening item depends on
        // them; the count is taken afterwards so that it agrees with them.
        if (prefill) prefill(answers);
        answered = answers.answered();
        TFormExp::Setup s;
        s.build = build;
        s.variant = build == Build::Adult ? 3 : 1;
        s.testingMode = testing;
        s.dsp = FillDefaultDspSettings();
        s.dsp.Scr = scr;
        // The callback captures this, so a Screen has to stay where it was constructed.
        s.showInstruction = [this] { ++instructions; };
        QVector<ScreenItem> items = makeItems(n, offset);
        if (build == Build::Adult)
            for (auto& it : items) it.rsp[2] = "c";
        form = std::make_unique<TFormExp>(nullptr, s, items, answers, answered);
        // show() returns at once, unlike exec(), so the test body can drive the form; the pending
        // events are handled before the first check.
        form->show();
        QCoreApplication::processEvents();
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(form.get(), Qt::Key(k), m);
    }
    // Answers are numbered from 1, the panels from 0.
    void click(int answer) { QTest::mouseClick(form->pnl[answer - 1], Qt::LeftButton); }
};

}  // namespace

// With two answers the selection cycles 2, 1, 2 and skips the hidden third row.
TEST(FactorScreen, TwoAnswerItemsWrapAndHideTheThirdRow) {
    Screen s(10, true);
    EXPECT_EQ(s.form->currentItem(), 1);
    EXPECT_EQ(s.form->answerCount(), 2);
    EXPECT_FALSE(s.form->pnl[2]->isVisible());
    s.key(Qt::Key_Right);  // nothing selected: the last answer
    EXPECT_EQ(s.form->selectedAnswer(), 2);
    s.key(Qt::Key_Right);
    EXPECT_EQ(s.form->selectedAnswer(), 1);
    s.key(Qt::Key_Left);
    EXPECT_EQ(s.form->selectedAnswer(), 2);
    // A click on the hidden third row's mark box does nothing.
    QTest::mouseClick(s.form->mBox[2], Qt::LeftButton);
    EXPECT_EQ(s.form->selectedAnswer(), 2);
    EXPECT_EQ(s.instructions, 1);  // the testing opens with the instruction
}

TEST(FactorScreen, ClickSelectsSecondClickEntersAndMovesOn) {
    Screen s(10, true, Build::Children, 120);  // boys' wording: records 121.. are items 1..
    EXPECT_EQ(s.form->LblN0->text(), "1");
    s.click(2);
    // The first click only highlights, so the store still has no answer for item 1.
    EXPECT_EQ(s.answers.at(1), kUnanswered);
    s.click(2);
    EXPECT_EQ(s.answers.at(1), 2);
    EXPECT_EQ(s.form->currentItem(), 2);
    EXPECT_EQ(s.form->screenAnsweredCount(), 1);
    // Keyboard: select and enter.
    s.key(Qt::Key_Down);
    // Down with nothing selected also lands on the last answer, here 2, and Return stores it.
    s.key(Qt::Key_Return);
    EXPECT_EQ(s.answers.at(2), 2);
    EXPECT_EQ(s.form->currentItem(), 3);
}

TEST(FactorScreen, LastUnansweredItemShowsExitAndStays) {
    Screen s(5, true, Build::Children, 0, 10, [](ItemAnswers& a) {
        for (int i = 1; i <= 4; ++i) a.set(i, 1);
    });
    EXPECT_EQ(s.form->currentItem(), 5);  // continued on the first unanswered item
    EXPECT_FALSE(s.form->btnExit->isVisible());
    s.key(Qt::Key_Right);  // item 5 has three answers
    EXPECT_EQ(s.form->selectedAnswer(), 3);
    s.key(Qt::Key_Space);
    EXPECT_TRUE(s.form->btnExit->isVisible());
    EXPECT_EQ(s.form->currentItem(), 5);
    EXPECT_EQ(s.answers.at(5), 3);
    // Left moves from answer 3 to answer 2.
    s.key(Qt::Key_Left);
    s.key(Qt::Key_Space);  // a further entry changes the answer without moving
    EXPECT_EQ(s.answers.at(5), 2);
    EXPECT_EQ(s.form->currentItem(), 5);
    EXPECT_EQ(s.form->screenAnsweredCount(), 5);
    QTest::mouseClick(s.form->btnExit, Qt::LeftButton);
    EXPECT_FALSE(s.form->isVisible());
    // Four stored beforehand plus item 5 make 5; changing the answer to item 5 is not counted a
    // second time.
    EXPECT_EQ(s.answered, 5);
}

// Items 1 to 61 without 37 give 60 answers, and the gap at 37 takes precedence over item 62, the
// first one after the answered run.
TEST(FactorScreen, ContinuedTestingOpensOnTheFirstGap) {
    Screen s(120, true, Build::Children, 0, 10, [](ItemAnswers& a) {
        for (int i = 1; i <= 61; ++i)
            if (i != 37) a.set(i, 1);
    });
    EXPECT_EQ(s.form->currentItem(), 37);
    EXPECT_EQ(s.form->screenAnsweredCount(), 60);
}

TEST(FactorScreen, PagingStoresTheSelection) {
    Screen s(10, true);
    // With nothing selected, Left starts from the first answer, where Right starts from the last.
    s.key(Qt::Key_Left);  // answer 1 highlighted, not entered
    s.key(Qt::Key_PageDown);
    EXPECT_EQ(s.answers.at(1), 1);
    EXPECT_EQ(s.form->currentItem(), 2);
    s.key(Qt::Key_PageUp);
    EXPECT_EQ(s.form->currentItem(), 1);
    EXPECT_EQ(s.form->selectedAnswer(), 1);  // the stored answer is drawn pressed
    // The navigator does the same.
    s.key(Qt::Key_Right);
    // Right has moved the highlight from the stored 1 to 2, and this button jumps to the last
    // item, so the jump must overwrite the stored answer.
    QTest::mouseClick(s.form->nav[3], Qt::LeftButton);
    EXPECT_EQ(s.answers.at(1), 2);
    EXPECT_EQ(s.form->currentItem(), 10);
}

// Unlike the children's screen, neither paging nor Alt+F10 may turn a mere highlight into an
// answer here.
TEST(FactorScreen, AdultScreenDropsAHighlightThatWasNotEntered) {
    Screen s(187, true, Build::Adult);
    EXPECT_EQ(s.instructions, 0);  // the adult screen shows no instruction
    s.key(Qt::Key_Left);
    s.key(Qt::Key_PageDown);
    EXPECT_EQ(s.answers.at(1), kUnanswered);
    EXPECT_EQ(s.form->answerCount(), 3);
    s.key(Qt::Key_Left);
    s.key(Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(s.answers.at(2), kUnanswered);
    EXPECT_EQ(s.answered, 0);
}

TEST(FactorScreen, ViewModeChangesNothing) {
    Screen s(10, false, Build::Children, 0, 10, [](ItemAnswers& a) {
        a.set(1, 2);
        a.set(2, 1);
    });
    EXPECT_TRUE(s.form->btnExit->isVisible());
    EXPECT_FALSE(s.form->btnHelp->isVisible());
    EXPECT_EQ(s.form->selectedAnswer(), 2);
    // In a testing two clicks on this panel would store answer 1; in a view the stored 2 has to
    // survive them and Return.
    s.click(1);
    s.click(1);
    s.key(Qt::Key_Return);
    EXPECT_EQ(s.answers.at(1), 2);
    s.key(Qt::Key_PageDown);
    EXPECT_EQ(s.form->currentItem(), 2);
    EXPECT_EQ(s.form->selectedAnswer(), 1);
    EXPECT_EQ(s.answers.at(2), 1);
    s.key(Qt::Key_Escape);  // viewing may be left any way
    EXPECT_FALSE(s.form->isVisible());
}

TEST(FactorScreen, TestingLeftOnlyByAltF10OrAnsweringAll) {
    Screen s(10, true);
    s.click(1);
    s.click(1);
    s.key(Qt::Key_Escape);
    // With items still unanswered, both Escape and close() must be refused.
    s.form->close();
    EXPECT_TRUE(s.form->isVisible());
    s.key(Qt::Key_Right);  // highlighted on item 2, kept when the screen closes
    s.key(Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(s.form->isVisible());
    EXPECT_EQ(s.answers.at(2), 2);
    // One answer was entered by the double click on item 1, the other came from the highlight on
    // item 2.
    EXPECT_EQ(s.answered, 2);
}

TEST(FactorScreen, MarksOffHidesBoxesButPanelsWork) {
    // Clears just the marks bit of the fixture's usual value 10.
    Screen s(10, true, Build::Children, 0, SetBitState(10, 0, kBitMarks));
    for (int a = 0; a < 3; ++a) EXPECT_FALSE(s.form->mBox[a]->isVisible());
    s.click(1);
    EXPECT_FALSE(s.form->Img0->isVisible());
    s.click(1);
    EXPECT_EQ(s.answers.at(1), 1);
    Screen marked(10, true);
    marked.click(1);
    EXPECT_TRUE(marked.form->Img0->isVisible());
    EXPECT_TRUE(marked.form->mBox[0]->isVisible());
}

TEST(FactorDspBits, BitsAndDefaults) {
    // Bit 31 is expected to read as not set even when it is the one bit that is.
    EXPECT_FALSE(BitIsSet(int(0x80000000u), 31));
    EXPECT_TRUE(BitIsSet(5, 2));
    // 5 is binary 101, so clearing bit 0 leaves 4, and setting it again gives 5.
    EXPECT_EQ(SetBitState(5, 0, 0), 4);
    EXPECT_EQ(SetBitState(4, 1, 0), 5);
    EXPECT_EQ(SetBitState(4, 1, 32), 5);  // bit numbers wrap at 32
    const auto d = FillDefaultDspSettings();
    EXPECT_TRUE(BitIsSet(d.Scr, kBitMarks));
    EXPECT_FALSE(BitIsSet(d.Scr, kBitQstnLeft));
    EXPECT_TRUE(BitIsSet(d.Scr, kBitAnswersLeft));
    EXPECT_EQ(packedWidth(d.TxtSz), 625);
    EXPECT_EQ(packedHeight(d.TxtSz), 41);
    EXPECT_EQ(packedHeight(d.BtnSz), 25);
    EXPECT_EQ(d.FntPrss.Spare, 4);
    EXPECT_EQ(d.FntFree.Spare, 3);
}

// A testing fills the screen without any frame; a view keeps the close icon.
TEST(FactorScreen, FramelessInTestingClosableInView) {
    for (const bool testing : {true, false}) {
        SCOPED_TRACE(testing ? "testing" : "view");
        ItemAnswers answers(3);
        int answered = 0;
        TFormExp::Setup s;
        s.testingMode = testing;
        s.dsp = FillDefaultDspSettings();
        TFormExp form(nullptr, s, makeItems(3), answers, answered);
        Qt::WindowFlags shown;
        // exec() blocks until the form closes, so the watcher has to exist beforehand; it reads
        // the window flags while the form is open and then leaves by Alt+F10, which works in both
        // modes.
        testsupport::ModalWatcher watcher([&](QWidget* d) {
            shown = d->windowFlags();
            QTest::keyClick(d, Qt::Key_F10, Qt::AltModifier);
        });
        form.exec();
        EXPECT_EQ(bool(shown & Qt::FramelessWindowHint), testing);
        EXPECT_EQ(bool(shown & Qt::WindowCloseButtonHint), !testing);
    }
}
