/*
 * Turns the codes of a stored testing into what a replay has to show, without drawing anything.
 * One part places the eight cards of a series by their codes and wraps the series arrows; the
 * other walks through the picks position by position. There StepPlaceOf translates a position into
 * series, phase and ordinal, and StepReplay::move compares the new place with the last position,
 * q_, to decide what changes, so each move depends on the one before it.
 */
#include "CzReplay.h"

#include <algorithm>

namespace marvik {

std::array<CardPlace, 8> SeriesArrangement(const CzResponse& r, int series)
{
    static const CardPlace byCode[9] = {{}, {1, 1}, {1, 2}, {2, 1}, {2, 2},
                                        {1, 3}, {1, 4}, {2, 3}, {2, 4}};
    std::array<CardPlace, 8> out{};
    std::array<bool, 8> placed{};
    bool used[2][4] = {};
    for (int k = 1; k <= 8; ++k) {
        const int c = r.code(series, k);
        // a code held twice (a damaged row) gives its slot to the first card only
        if (c >= 1 && c <= 8 && !used[byCode[c].row - 1][byCode[c].slot - 1]) {
            out[k - 1] = byCode[c];
            used[byCode[c].row - 1][byCode[c].slot - 1] = true;
            placed[k - 1] = true;
        }
    }
    // Each placed card holds a slot of its own, so with eight cards and eight slots this pass
    // always finds a free one.
    for (int k = 1; k <= 8; ++k) {
        if (placed[k - 1])
            continue;
        // free slots in order: row 1 slots 1..4, then row 2
        for (int i = 0; i < 8; ++i) {
            const int row = i / 4, slot = i % 4;
            if (!used[row][slot]) {
                used[row][slot] = true;
                out[k - 1] = {row + 1, slot + 1};
                break;
            }
        }
    }
    return out;
}

SeriesStep SeriesReplayStep(int position)
{
    if (position <= 0)
        return {6, 6};
    if (position >= 7)
        return {1, 1};
    return {(position - 1) % 6 + 1, position};
}

// A block is five positions: the first shows the series, the other four its picks. Position 34 is
// block 6, so n = 7, which gives series 1, phase 1 and ordinal 33 % 5 + 1 + 4 = 8.
StepPlace StepPlaceOf(int x)
{
    StepPlace p;
    p.block = x / 5;
    const int n = p.block + 1;
    p.series = n <= 6 ? n : n - 6;
    p.phase = n <= 6 ? 0 : 1;
    // the remainder keeps the dividend's sign: position 0 stands for ordinal 0
    p.ordinal = x == 0 ? 0 : ((x - 1) % 5) + 1 + 4 * p.phase;
    return p;
}

int StepReplay::cardWithCode(int series, int code) const
{
    // Unpicked cards hold code 0, so a search for 0 would pass one of them off as a pick.
    if (code <= 0)
        return 0;
    for (int k = 1; k <= 8; ++k)
        if (r_.code(series, k) == code)
            return k;
    return 0;
}

StepView StepReplay::move(int p)
{
    StepView v;
    const int q = q_;
    if (p >= total_ && q == p - 1) {
        // a step past the end starts over
        v.position = 0;
        v.series = 1;
        v.showSeries = true;
        v.allCards = true;
        q_ = 0;
        return v;
    }
    if (p <= -1 && q == 0) {
        // a step back before the start goes to the last step with the series' picks framed
        p = total_ - 1;
        const StepPlace at = StepPlaceOf(p);
        v.position = p;
        v.series = at.series;
        v.phase = at.phase;
        v.showSeries = true;
        v.allCards = at.phase == 0;
        v.framePhase = true;
        q_ = p;
        return v;
    }
    // The inner max keeps the bounds of clamp in order when total_ is 0.
    p = std::clamp(p, 0, std::max(0, total_ - 1));
    const StepPlace at = StepPlaceOf(p), was = StepPlaceOf(q);
    v.position = p;
    v.series = at.series;
    v.phase = at.phase;
    if (at.block != was.block) {
        v.showSeries = true;
        v.allCards = at.phase == 0;
        v.framePhase = p < q;
    } else if (p != q) {
        // Forward frames the pick arrived at, backward erases the pick just left. From 6 to 5 the
        // erased pick is was.ordinal = 1, while the prompt count is at.ordinal = 5.
        const int e = p > q ? at.ordinal : was.ordinal;
        const int card = cardWithCode(at.series, e);
        if (card > 0) {
            v.prompt = true;
            v.promptCount = at.ordinal;
            v.frameCard = card;
            v.erase = p < q;
            v.sympathy = e == 1 || e == 2 || e == 5 || e == 6;
        }
    }
    q_ = p;
    return v;
}

}  // namespace marvik
