#pragma once
// What the test screen does with choices, moves, view time and the limit clock, apart from
// its widgets: the screen forwards input here and draws what this reports.

#include <QByteArray>
#include <array>

#include "UnitC0mmRav.h"

namespace matrices {

class ScreenSession {
public:
    // prevTime: seconds already used by the testing (of the set in hand).
    ScreenSession(Testing& testing, int prevTime);

    Testing& testing() { return t_; }
    int firstItem() const { return first_; }
    int lastItem() const { return last_; }
    int itemCount() const { return last_ - first_ + 1; }
    // Whether the stored answers count as begun (a demonstration is due only when not).
    int answeredAtStart() const { return answeredAtStart_; }

    // Starts on the first item, or on the first unanswered one when the row has answers.
    void begin();

    int curItem() const { return cur_; }
    char selection() const { return selection_; }
    char shownAnswer() const { return shown_; }
    char recordedAnswer(int item) const { return t_.itemAnswers.at(item - 1); }
    int screenAnswered() const { return answered_; }
    bool allAnswered() const { return answered_ >= itemCount(); }
    int viewSeconds(int item) const { return viewSeconds_[item]; }

    // A digit chosen by click or key; returns the selection it replaces ('0' for none).
    // Digits outside the item's pieces are refused (returns '\0', nothing changes).
    char choose(char digit);
    // Records a pending choice for the current item (before every move and every ending).
    void confirmPending();
    enum class Move { Next, Prior };
    // Confirms, moves within the items and switches the display; with the navigator the new
    // item's recorded answer is preset as the choice.
    void move(Move m, bool navigator);
    void tick100ms() { ++viewTicks_; }

    bool limited() const { return t_.limitMinutes() > 0; }
    void startClock();
    int limitCounter() const { return limitCounter_; }
    // One second of the limit clock; true when the limit has just run out.
    bool tickSecond();
    bool timeExpired() const { return expired_; }

    // Every way of closing: confirms, adds remaining view time when it counts.
    void close();

private:
    void endVisit();
    void switchDisplay();
    void record(int item);
    int pieces(int item) const;

    Testing& t_;
    int prevTime_;
    int first_ = 1, last_ = 1;
    int cur_ = 1, prev_ = 1;
    char selection_ = '0';
    char shown_ = '0';
    QByteArray choice_;  // per item (index item - 1)
    bool confirmed_ = false;
    int viewTicks_ = 0;
    std::array<int, kSecondsWords> viewSeconds_{};
    int answered_ = 0;
    int answeredAtStart_ = 0;
    int limitCounter_ = 0;
    bool expired_ = false;
};

}  // namespace matrices
