#pragma once
// The factor test screen: one item at a time with two or three answers, each a panel with a
// mark box in front. In testing mode the subject answers into ItemAnswers; in view mode an
// operator pages through a stored result with its answers marked and nothing changes.

#include <QFrame>
#include <QLabel>
#include <QVector>
#include <functional>

#include "Answers.h"
#include "Scoring.h"
#include "framework/windows/AnswerScreen.h"
#include "framework/core/UnitC0mm0n.h"

class QPushButton;
class QToolButton;

namespace db {
class Table;
}

namespace factor {

struct ScreenItem {
    int recNo = 0;  // record number in the (filtered) item table
    QString qstn;
    QString rsp[3];
};

// The rows of the item table as the screen shows them (after the sex filter of variant 1).
QVector<ScreenItem> readScreenItems(db::Table& qstn);

// A panel or mark box that reports clicks.
class ClickFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class TFormExp : public UnitC0mm0n::TestScreenBase {
    Q_OBJECT
public:
    struct Setup {
        Build build = Build::Children;
        int variant = 1;
        bool testingMode = true;
        UnitC0mm0n::TDspSettings dsp;
        // Shows the instruction (children's build) or the help at a context (adult build).
        std::function<void()> showInstruction;
        std::function<void(int)> showHelp;
    };

    // answers is changed in place; answeredCount is taken on opening and, in testing mode,
    // given back on closing.
    TFormExp(QWidget* owner, const Setup& setup, const QVector<ScreenItem>& items,
             ItemAnswers& answers, int& answeredCount);

    int currentItem() const;  // item number in view
    int selectedAnswer() const { return SelectedAnswer; }
    int screenAnsweredCount() const { return ScreenAnsweredCount; }
    int answerCount() const { return AnswerCount; }

    QFrame* Pnl0 = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* LblN0 = nullptr;
    QFrame* PQstn = nullptr;
    QLabel* Mem0 = nullptr;
    ClickFrame* mBox[3] = {};
    ClickFrame* pnl[3] = {};  // pnlFree, pnlPress, PnlF0
    QLabel* lbl[3] = {};      // lblFree, lblPress, lblFree0
    QLabel* lblOr1 = nullptr;
    QLabel* lblOr2 = nullptr;
    QLabel* Img0 = nullptr;
    QLabel* Label1 = nullptr;
    QToolButton* nav[4] = {};  // First, Prior, Next, Last

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void activate() override;
    void layoutScreen() override;
    void navigate(Nav nav) override;
    void enterAnswer() override;
    // The children's screen enters a highlighted answer; a testing gives its count back.
    void finishing() override;

private:
    void ShowItem(int index);
    void SetAnswerState(bool pressed, int answer);
    void ClickAnswer(int answer);
    void StoreAnswer(bool advance);
    void GoToNextUnanswered();
    void moveTo(int index);  // leave the current item, show another with its answer pressed
    void btnHelpClick();
    bool answered(int item) const;
    bool adult() const { return setup_.build == Build::Adult; }

    Setup setup_;
    QVector<ScreenItem> items_;
    ItemAnswers& answers_;
    int& answeredCount_;
    int cur_ = 0;
    int ItemOffset = 0;
    int SelectedAnswer = kUnanswered;
    int ScreenAnsweredCount = 0;
    int AnswerCount = 3;
    bool MarksOn = true;
};

}  // namespace factor
