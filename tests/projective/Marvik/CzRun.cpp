/*
 * Holds the rules of a testing run apart from its drawing: where the cards stand, which prompt is
 * due and what a pick changes. Clicks and keys share one path: the first on a card marks it, the
 * second picks it through TakePick, which writes the code into the response and moves series,
 * phase and slots on. Visibility and packing are worked out from the codes, so a pick has to be
 * written before either is asked for.
 */
#include "CzRun.h"

#include "text/Format.h"

#include <QString>
#include <cmath>

namespace marvik {

// At scale 1 a card is 193 by 250. In a panel of 1000 by 800 the rows start at (800 - 500 - 140) /
// 2 + 56 = 136 and 136 + 250 + 8 = 394, and the first slot at (1000 - 772 - 24) / 2 = 102.
CzLayout ComputeCzLayout(int panelWidth, int panelHeight, double cardScale)
{
    CzLayout l;
    l.CardWidth = text::roundHalfEven(193 * cardScale);
    l.CardHeight = text::roundHalfEven(250 * cardScale);
    l.RowTop1 = (panelHeight - 2 * l.CardHeight - 140) / 2 + 56;
    l.RowTop2 = l.RowTop1 + l.CardHeight + 8;
    l.L0 = (panelWidth - 4 * l.CardWidth - 24) / 2;
    for (int j = 0; j < 4; ++j)
        l.SlotLefts[j] = l.L0 + j * (l.CardWidth + 8);
    // Below scale 1 the bar keeps the distance of a full-size card, 250 + 16 = 266, instead of
    // moving up with the smaller one.
    l.BarTop = cardScale < 1 ? l.RowTop2 + 266 : l.RowTop2 + l.CardHeight + 16;
    // A scale of zero or less is replaced by 1 to keep the divisions below valid.
    const double scale = cardScale > 0 ? cardScale : 1.0;
    l.FrameRight = text::roundHalfEven(l.CardWidth / scale) - 5;
    l.FrameBottom = text::roundHalfEven(l.CardHeight / scale) - 5;
    return l;
}

// Counts 0 to 3 give A, B, C, D and 4 to 7 repeat them; any other count falls through to D.
PromptInfo PromptForCounter(int c)
{
    if (c == 0 || c == 1 || c == 4 || c == 5)
        return {(c == 0 || c == 4) ? Prompt::A : Prompt::B, true};
    return {(c == 2 || c == 6) ? Prompt::C : Prompt::D, false};
}

QString PromptText(Prompt p)
{
    switch (p) {
    case Prompt::A: return QStringLiteral(" Выберите САМОЕ СИМПАТИЧНОЕ ЛИЦО из предствленных портретов ");
    case Prompt::B: return QStringLiteral(" Выберите НАИБОЛЕЕ СИМПАТИЧНОЕ ЛИЦО из оставшихся портретов ");
    case Prompt::C: return QStringLiteral(" Выберите САМОЕ НЕПРИЯТНОЕ ЛИЦО  из оставшихся портретов ");
    case Prompt::D: return QStringLiteral(" Выберите НАИБОЛЕЕ НЕПРИЯТНОЕ ЛИЦО из оставшихся портретов ");
    }
    return {};
}

void CzRun::StandardSlots()
{
    Slot = {1, 2, 3, 4, 1, 2, 3, 4};
}

// Any card of a row selects that row. Its unpicked cards close up from slot 1: with card 2 picked,
// cards 1, 3 and 4 get slots 1, 2 and 3, and card 2 keeps its old Slot value.
void CzRun::PackRow(int card)
{
    const int first = card <= 4 ? 1 : 5;
    int slot = 1;
    for (int k = first; k < first + 4; ++k)
        if (code(k) == 0)
            Slot[k - 1] = slot++;
}

// Values 1 to 6 resume the foreground and 7 to 12 the background, so 9 means series 3 of the
// background.
void CzRun::ResetRunState(int resumeSeries)
{
    if (resumeSeries >= 7) {
        CurSeries = resumeSeries - 6;
        PickPhase = r_.CardBehaviour == 1 ? 2 : 1;
    } else {
        CurSeries = resumeSeries < 1 ? 1 : resumeSeries;
        PickPhase = 0;
    }
    CardMarked = false;
    MarkedCard = 0;
    RunFinished = false;
    StandardSlots();
    if (r_.CardBehaviour == 1) {
        PackRow(1);
        PackRow(5);
    }
}

// Phase 1 ignores allCards and hides just the foreground picks; the other phases hide each picked
// card unless allCards is set.
bool CzRun::CardShownByPhase(int card, bool allCards, int phase) const
{
    const int c = code(card);
    if (phase == 1)
        return !(c >= 1 && c <= 4);
    return allCards || c == 0;
}

bool CzRun::CardShown(int card, bool allCards) const
{
    return CardShownByPhase(card, allCards, PickPhase);
}

PickOutcome CzRun::TakePick(int card)
{
    PickOutcome o;
    if (card < 1 || card > 8 || code(card) != 0 || RunFinished)
        return o;
    const int s = CurSeries;
    // The code this pick receives: 1 to 4 in the foreground, 5 to 7 in the background, where the
    // eighth is filled in below.
    const int c = r_.counter(s) + 1;
    r_.PickCode(c, s, 0);
    r_.PickCode(c, s, card);
    o.taken = true;
    switch (r_.CardBehaviour) {
    case 1:
        o.reaction = CardReaction::PackAndShow;
        PackRow(card);
        break;
    case 2:
        o.reaction = CardReaction::Frame;
        o.frameSympathy = c == 1 || c == 2 || c == 5 || c == 6;
        break;
    default:
        o.reaction = CardReaction::Blank;
    }
    PickMade = RealRunStarted;

    const bool ended = (PickPhase == 0 && c == 4) || (PickPhase > 0 && c == 7);
    if (PickPhase > 0 && c == 7 && r_.BackgroundOn) {
        // the portrait left over counts as the last antipathetic pick
        for (int k = 1; k <= 8; ++k)
            if (code(k) == 0) {
                r_.PickCode(8, s, k);
                r_.PickCode(8, s, 0);
                o.autoCard = k;
                break;
            }
    }
    if (!ended)
        return o;
    o.seriesEnded = true;
    // The phase 2 test must come before the CardBehaviour test, or a run with behaviour 1 would
    // start the background again after its last series.
    if (CurSeries < kSeriesCount) {
        ++CurSeries;
    } else if (!r_.BackgroundOn || PickPhase == 2) {
        RunFinished = true;
    } else if (r_.CardBehaviour == 1 || PickPhase == 0) {
        CurSeries = 1;
        PickPhase = 1;
    } else {
        RunFinished = true;
    }
    StandardSlots();
    // Behaviour 1 is in phase 1 only for this step, which asks for all cards to be shown, and then
    // plays the background in phase 2.
    if (PickPhase == 1) {
        PackRow(1);
        PackRow(5);
        o.showAllCards = true;
        if (r_.CardBehaviour == 1)
            PickPhase = 2;
    } else if (r_.CardBehaviour == 1 && PickPhase == 2) {
        PackRow(1);
        PackRow(5);
    }
    o.runFinished = RunFinished;
    return o;
}

CzRun::Action CzRun::Click(int card, PickOutcome* outcome)
{
    if (RunFinished || Replay || card < 1 || card > 8)
        return Action::None;
    bool moved = false;
    // The mark is dropped before the code check, so a click on an already picked card still
    // unmarks the other one, although the result is None.
    if (CardMarked && MarkedCard != card) {
        // only one card carries the mark: it leaves the card the pointer or key left
        Leave(MarkedCard);
        moved = true;
    }
    if (code(card) != 0)
        return Action::None;
    if (!CardMarked) {
        CardMarked = true;
        MarkedCard = card;
        return moved ? Action::Moved : Action::Marked;
    }
    CardMarked = false;
    MarkedCard = -card;
    // The checks above cover each case TakePick refuses, so the pick is always taken here.
    const PickOutcome o = TakePick(card);
    if (outcome)
        *outcome = o;
    return Action::Picked;
}

CzRun::Action CzRun::Key(int card, PickOutcome* outcome)
{
    return Click(card, outcome);
}

bool CzRun::Leave(int card)
{
    if (Replay || !CardMarked || MarkedCard != card)
        return false;
    CardMarked = false;
    MarkedCard = -card;
    return true;
}

}  // namespace marvik
