/*
 * Runs the demonstration as a state machine on a timer: after start() the caller waits the
 * returned milliseconds before each tick(), until that gives -1. Phase 0 takes the next piece,
 * phase 1 slides it and shows whether it is right, and phase 2 clears up and goes on to the next
 * piece or item. The testing and the canvas are held by reference and must outlive the session.
 */
#include "DemoSession.h"

#include <cstdlib>

namespace matrices {

int DemoRandom::below(int n) {
    state_ = state_ * 134775813u + 1u;
    // The high half of the product scales the state to 0..n - 1: state 0x80000000 with n = 4 gives
    // 2.
    return int((quint64(state_) * quint64(n)) >> 32);
}

DemoSession::DemoSession(const Testing& t, DemoCanvas& canvas, quint32 seed, bool puzzle)
    : t_(t), canvas_(canvas), random_(seed), puzzle_(puzzle) {
    items_ = t.cond.animItems;
    first_ = t.firstItem();
    flickerTimes_ = FlickerTimes(t.cond, t.twoSets());
}

bool DemoSession::Due(const Testing& t, int answeredAtStart) {
    if (t.twoSets() && t.curSet != 1) return false;
    return answeredAtStart == 0 && t.cond.animItems > 0;
}

int DemoSession::FlickerTimes(const TestConditions& c, bool advanced) {
    if (c.flickerMs <= 0) return 0;
    // 3000 ms at 200 ms gives q = 15, so 4 steps, or 15 when advanced. The advanced count is
    // always odd, which makes the last puzzle frame lime.
    const int q = c.exposureMs / c.flickerMs;
    return advanced ? (q / 2) * 2 + 1 : q / 4 + 1;
}

int DemoSession::pieces() const { return pieceLayout(t_.variant(), item_).pieces(); }

int DemoSession::start() {
    running_ = items_ > 0;
    item_ = first_;
    count_ = 0;
    // The first item's gap counts as the quadrant last spoilt.
    lastWrong_ = 3 - ((item_ - 1) % 4);
    canvas_.showItem(item_);
    startItem();
    return 1000;
}

void DemoSession::startItem() {
    step_ = -1;
    // Item 1 has its gap in quadrant 3, item 4 in quadrant 0, and item 5 in 3 again.
    gap_ = 3 - ((item_ - 1) % 4);
    if (puzzle_) {
        canvas_.puzzleWhole();
        canvas_.puzzleGap(gap_);
        canvas_.puzzleFrame(DemoCanvas::Colour::ButtonFace);
    }
    phase_ = 0;
    pieceTaken_ = false;
    // A new random order of the pieces: each drawn again until it is not taken yet.
    const int n = pieces();
    order_.clear();
    order_ << random_.below(n);
    while (order_.size() < n) {
        const int p = random_.below(n);
        if (!order_.contains(p)) order_ << p;
    }
    hole_ = pieceLayout(t_.variant(), item_).hole;
}

int DemoSession::tick() {
    if (!running_) return -1;
    const PieceLayout l = pieceLayout(t_.variant(), item_);
    const int n = l.pieces();
    switch (phase_) {
    case 0: {
        step_ = (step_ + 1) % n;
        piece_ = order_[step_] + 1;
        pos_ = l.pieceTopLeft(piece_);
        auto stepOf = [this](int to, int from) {
            int s = (to - from) / t_.cond.animSteps;  // truncated towards 0
            // A distance shorter than animSteps would give step 0 and the piece would never
            // arrive, so it moves by one pixel.
            if (s == 0 && to != from) s = to > from ? 1 : -1;
            return s;
        };
        move_ = QPoint(stepOf(hole_.x(), pos_.x()), stepOf(hole_.y(), pos_.y()));
        // Copied before the shadow is drawn, so that the mark cannot get into the sliding piece.
        canvas_.takePiece(piece_);
        canvas_.drawMark(piece_, DemoCanvas::Colour::Shadow);
        flickerCount_ = 0;
        canvas_.saveUnder(pos_);
        pieceTaken_ = true;
        phase_ = 1;
        return 25;
    }
    case 1: {
        if (pos_ != hole_) {
            // The old place is restored before the new one is saved; otherwise the saved
            // background could contain the piece itself.
            canvas_.restoreUnder(pos_);
            auto next = [](int at, int to, int step) {
                // The last step is cut to land on the hole: from 10 to 13 with step 5 gives 13. An
                // overshoot would keep pos_ from ever equalling hole_.
                if (std::abs(to - at) < std::abs(step)) return to;
                return at != to ? at + step : at;
            };
            pos_ = QPoint(next(pos_.x(), hole_.x(), move_.x()), next(pos_.y(), hole_.y(), move_.y()));
            canvas_.saveUnder(pos_);
            canvas_.drawPiece(pos_);
            return 25;
        }
        const char key = t_.answerKey().at(item_ - 1);
        if (key != char('0' + piece_)) {
            int r;
            // At most two of the four quadrants are excluded, so the loop can always find one.
            do r = random_.below(4);
            while (r == gap_ || r == lastWrong_);
            if (puzzle_) {
                canvas_.puzzleCopy(r, gap_);
                canvas_.puzzleFrame(DemoCanvas::Colour::Red);
            }
            lastWrong_ = r;
            if (t_.cond.sound) canvas_.sound(true);
            canvas_.drawMark(piece_, DemoCanvas::Colour::Red);
            phase_ = 2;
            return t_.cond.exposureMs;
        }
        int interval = t_.cond.flickerMs;
        if (flickerCount_ == 0) {
            if (puzzle_) {
                canvas_.puzzleWhole();
                canvas_.puzzleFrame(DemoCanvas::Colour::Lime);
            }
            canvas_.drawMark(piece_, DemoCanvas::Colour::Lime);
        }
        ++flickerCount_;
        if (puzzle_)
            canvas_.puzzleFrame(flickerCount_ % 2 ? DemoCanvas::Colour::Lime
                                                  : DemoCanvas::Colour::ButtonFace);
        if (t_.cond.sound) canvas_.sound(false);
        // Phase 1 is kept, so the next tick comes straight back here with the piece in the hole.
        // With flickerTimes_ 0 the first pass is also the last.
        if (flickerCount_ < flickerTimes_) return std::max(interval, 1);
        canvas_.drawMark(piece_, DemoCanvas::Colour::Lime);
        phase_ = 2;
        return t_.cond.exposureMs;
    }
    default: {
        // After a skip before any piece was taken there is no saved background to put back.
        if (pieceTaken_) canvas_.restoreUnder(pos_);
        pieceTaken_ = false;
        if (puzzle_) {
            canvas_.puzzleGap(gap_);
            canvas_.puzzleFrame(DemoCanvas::Colour::ButtonFace);
        }
        phase_ = 0;
        // skip() has already set the full count, and the cap keeps it there. count_ runs on across
        // items: with 6 pieces and 2 items, 6 starts item 2 and 12 ends the demonstration.
        if (count_ < n * items_) ++count_;
        if (count_ / n >= items_) {
            running_ = false;
            return -1;
        }
        if (count_ % n == 0) {
            if (puzzle_) {
                canvas_.puzzleWhole();
                canvas_.puzzleFrame(DemoCanvas::Colour::Lime);
            }
            ++item_;
            canvas_.showItem(item_);
            startItem();
        }
        return 1000;
    }
    }
}

void DemoSession::skip() {
    if (!running_) return;
    // Phase 2 sends the next tick to the clean-up, where the full count ends the run.
    phase_ = 2;
    count_ = items_ * pieces();
}

}  // namespace matrices
