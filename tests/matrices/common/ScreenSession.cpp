/*
 * Keeps the state of one run through a set or series and writes answers and seconds into the
 * Testing it refers to. A choice waits in selection_ until a move or an ending confirms it;
 * endVisit then closes the visit and record stores the answer. View time is counted in ticks,
 * turned into seconds per item and added to the stored time only with a recorded answer or in
 * close. begin must follow construction, and startClock must come before tickSecond.
 */
#include "ScreenSession.h"

#include <algorithm>

namespace matrices {

ScreenSession::ScreenSession(Testing& testing, int prevTime) : t_(testing), prevTime_(prevTime) {
    first_ = t_.firstItem();
    last_ = t_.lastItem();
    answered_ = t_.twoSets() ? t_.setAnswered[t_.curSet] : t_.answeredCount;
    choice_ = QByteArray(t_.itemCount(), '0');
    // With no answers counted, leftovers in this range are wiped; answers of the other set are
    // outside first_ to last_ and stay.
    if (answered_ == 0) {
        for (int k = first_; k <= last_; ++k) {
            t_.itemAnswers[k - 1] = '0';
            t_.itemSeconds[k] = 0;
        }
    }
    answeredAtStart_ = answered_;
    // A set counts as begun only once its first item is answered.
    if (t_.twoSets() && t_.itemAnswers.at(first_ - 1) == '0') answeredAtStart_ = 0;
}

void ScreenSession::begin() {
    cur_ = first_;
    if (answered_ > 0) {
        // Answers are indexed from 0 and seconds by item number. If all items are answered, cur_
        // stays on the first.
        for (int k = first_; k <= last_; ++k) {
            if (t_.itemAnswers.at(k - 1) == '0') {
                cur_ = k;
                break;
            }
        }
    }
    prev_ = cur_;
    shown_ = choice_.at(cur_ - 1);
    selection_ = '0';
    viewTicks_ = 0;
}

int ScreenSession::pieces(int item) const { return pieceLayout(t_.variant(), item).pieces(); }

char ScreenSession::choose(char digit) {
    if (digit < '1' || digit > char('0' + pieces(cur_))) return '\0';
    const char old = selection_;
    selection_ = digit;
    return old;
}

void ScreenSession::confirmPending() {
    if (selection_ == '0') return;
    shown_ = selection_;
    confirmed_ = true;
    prev_ = cur_;
    endVisit();
}

// Steps shared by a confirmation and a display switch: the visit of prev_ ends.
void ScreenSession::endVisit() {
    selection_ = '0';
    choice_[prev_ - 1] = shown_;
    const int s = roundTicks(viewTicks_);
    // When view time counts, visits add up until an answer is recorded; otherwise only the latest
    // visit is kept.
    viewSeconds_[prev_] = t_.cond.viewTimeCounts ? viewSeconds_[prev_] + s : s;
    viewTicks_ = 0;
    if (shown_ > '0' && confirmed_) record(prev_);
    confirmed_ = false;
    prev_ = cur_;
    shown_ = choice_.at(cur_ - 1);
}

void ScreenSession::switchDisplay() { endVisit(); }

void ScreenSession::move(Move m, bool navigator) {
    confirmPending();
    if (m == Move::Next && cur_ < last_) ++cur_;
    if (m == Move::Prior && cur_ > first_) --cur_;
    switchDisplay();
    if (navigator) {
        // The preset is a pending choice, so leaving the item records it again.
        selection_ = recordedAnswer(cur_);
        shown_ = selection_;
    }
}

void ScreenSession::record(int item) {
    if (t_.itemAnswers.at(item - 1) == '0') ++answered_;
    t_.itemAnswers[item - 1] = shown_;
    // Capped before the cast so that the sum fits the 16-bit field.
    t_.itemSeconds[item] =
        qint16(std::min(t_.itemSeconds[item] + viewSeconds_[item], kMaxItemSeconds));
    viewSeconds_[item] = 0;
}

void ScreenSession::startClock() {
    // Counts down the seconds left, or up from those already used when there is no limit.
    limitCounter_ = limited() ? t_.limitMinutes() * 60 - prevTime_ : prevTime_;
}

bool ScreenSession::tickSecond() {
    if (expired_) return false;
    if (!limited()) {
        ++limitCounter_;
        return false;
    }
    --limitCounter_;
    if (limitCounter_ > 0) return false;
    expired_ = true;
    t_.markTimeUsedUp();
    return true;
}

void ScreenSession::close() {
    confirmPending();
    if (t_.cond.viewTimeCounts) {
        for (int k = first_; k <= last_; ++k) {
            if (t_.itemAnswers.at(k - 1) == '0') continue;
            int s = std::min(t_.itemSeconds[k] + viewSeconds_[k], kMaxItemSeconds);
            if (s == 0) s = 1;
            t_.itemSeconds[k] = qint16(s);
            viewSeconds_[k] = 0;
        }
    }
    if (t_.twoSets()) {
        t_.setAnswered[t_.curSet] = answered_;
        t_.answeredCount = answered_;
    } else {
        t_.answeredCount = answered_;
    }
}

}  // namespace matrices
