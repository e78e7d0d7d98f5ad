#pragma once
// Replay of a stored portrait testing apart from its drawing: where each card stands when a
// series is shown arranged by the choices made, and what each step of the pick-by-pick replay
// shows. A replay only reads the response. QtCore only.

#include <array>

#include "CzRun.h"

namespace marvik {

// Replay by series: the row (1, 2) and slot (1..4) of cards 1..8. Picked cards stand by their
// code (sympathetic picks in the first row, foreground picks on the left); the others take the
// free slots in card order, row 1 first.
struct CardPlace {
    int row = 1;
    int slot = 1;
};
std::array<CardPlace, 8> SeriesArrangement(const CzResponse& r, int series);

// Replay by series: the arrows run from 0 to 7 and wrap; the series shown at a position and
// where the arrows stand afterwards.
struct SeriesStep {
    int series = 1;
    int position = 1;
};
SeriesStep SeriesReplayStep(int position);

// Pick by pick: the series, phase and pick ordinal that position x stands for.
struct StepPlace {
    int block = 0;  // x div 5: series blocks of the foreground, then of the background
    int series = 1;
    int phase = 0;
    int ordinal = 0;
};
StepPlace StepPlaceOf(int x);

// What one move of the arrows shows.
struct StepView {
    int position = 0;        // where the arrows stand afterwards
    int series = 1;          // shown in the series label
    bool showSeries = false; // the series is shown anew
    bool allCards = false;   // ...with the all-cards flag
    int phase = 0;           // the phase it is shown in
    bool framePhase = false; // every pick of the phase framed (a step back into a series)
    int frameCard = 0;       // 1..8: this card is framed (or its frame erased)
    bool erase = false;      // the frame is drawn white
    bool sympathy = true;    // colour of the frame
    bool prompt = false;     // the prompt follows the pick count
    int promptCount = 0;
};

class StepReplay {
public:
    StepReplay(const CzResponse& r, int total) : r_(r), total_(total) {}
    int minimum() const { return -1; }
    int maximum() const { return total_; }
    int position() const { return q_; }
    // The arrows moved to p (one step from the position before).
    StepView move(int p);
    // The card of the series holding a code, 0 when none does.
    int cardWithCode(int series, int code) const;

private:
    const CzResponse& r_;
    int total_ = 0;
    int q_ = 0;
};

}  // namespace marvik
