#pragma once
// The run of the portrait test screen apart from its drawing: which series and phase are shown,
// where each card stands, the selection mark, and what a pick does to the response.
// The window asks it what to show and draws; tests drive it directly.

#include <array>

#include "UnitC0mmCz.h"

namespace marvik {

// Sizes and places of the screen in pixels.
struct CzLayout {
    int CardWidth = 193, CardHeight = 250;
    int RowTop1 = 0, RowTop2 = 0;
    int L0 = 0;
    std::array<int, 4> SlotLefts{};  // left edge of slot 1..4
    int BarTop = 0;                  // top of the button bar
    // Frame of a mark or a pick, in the portrait picture's own pixels.
    int FrameRight = 0, FrameBottom = 0;
};
CzLayout ComputeCzLayout(int panelWidth, int panelHeight, double cardScale);

enum class Prompt { A, B, C, D };
struct PromptInfo {
    Prompt prompt = Prompt::A;
    bool sympathy = true;  // frame colour: sympathy (true) or antipathy
};
PromptInfo PromptForCounter(int counter);
// The first line of a prompt.
QString PromptText(Prompt p);

// How a picked card reacts (by the card behaviour).
enum class CardReaction { Blank, PackAndShow, Frame };

struct PickOutcome {
    bool taken = false;        // false: the card was already picked
    CardReaction reaction = CardReaction::Blank;
    bool frameSympathy = true; // for CardReaction::Frame
    bool seriesEnded = false;
    bool runFinished = false;
    bool showAllCards = false; // after a series end: show the new series with every card
    int autoCard = 0;          // card given code 8 automatically, 0 none
};

class CzRun {
public:
    explicit CzRun(CzResponse& response) : r_(response) {}

    int CurSeries = 1;
    int PickPhase = 0;  // 0 foreground; 1 background; 2 background with closing-up rows
    bool RunFinished = false;
    bool RealRunStarted = false;
    bool PickMade = false;
    bool CardMarked = false;
    int MarkedCard = 0;  // last marked card, negated once its mark is removed
    bool Replay = false;

    // Slot (1..4) in its row of card 1..8.
    std::array<int, 8> Slot{1, 2, 3, 4, 1, 2, 3, 4};

    CzResponse& response() { return r_; }
    int code(int card) const { return r_.code(CurSeries, card); }

    // Starts a run (training or real) at resumeSeries (1..12).
    void ResetRunState(int resumeSeries);
    // Whether card 1..8 is shown in the current series (allCards: the all-cards flag).
    bool CardShown(int card, bool allCards) const;
    bool CardShownByPhase(int card, bool allCards, int phase) const;
    // Unpicked cards of card's row close up to the left; picked cards keep their slots.
    void PackRow(int card);
    void StandardSlots();
    PromptInfo CurrentPrompt() const { return PromptForCounter(r_.counter(CurSeries)); }

    // Takes card 1..8 of the current series as the next pick.
    PickOutcome TakePick(int card);

    // Mouse and keys.
    enum class Action { None, Marked, Moved, Picked };
    // A click on a card (the mark moves when another card carries it).
    Action Click(int card, PickOutcome* outcome = nullptr);
    // Digit key 1..8.
    Action Key(int card, PickOutcome* outcome = nullptr);
    // The mouse left the marked card.
    bool Leave(int card);

private:
    CzResponse& r_;
};

}  // namespace marvik
