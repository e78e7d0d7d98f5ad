#pragma once
// Responses of the portrait test for the logic tests, written by factor rather than position.

#include <initializer_list>

#include "UnitC0mmCz.h"

namespace marvik_test {

struct FactorPick {
    int series;  // 1..6
    int factor;  // 1..8: h s e hy k p d m
    int code;    // 1..8
};

// A response holding exactly these picks; each series counter is its number of picks.
inline marvik::CzResponse ResponseOf(std::initializer_list<FactorPick> picks, bool background = false)
{
    marvik::CzResponse r;
    r.BackgroundOn = background;
    const marvik::PositionTable pos = marvik::BuildFactorPositionTable();
    for (const FactorPick& p : picks) {
        r.PickCode(p.code, p.series, pos[p.series - 1][p.factor - 1]);
        r.PickCode(r.counter(p.series) + 1, p.series, 0);
    }
    r.RecountPicks();
    r.CountPicksByClass();
    return r;
}

// Every series picked on positions 1..n in order (codes 1..n); n = 4 a complete foreground,
// n = 8 both plans.
inline marvik::CzResponse PositionsPicked(int n, bool background)
{
    marvik::CzResponse r;
    r.BackgroundOn = background;
    for (int s = 1; s <= 6; ++s) {
        for (int p = 1; p <= n; ++p)
            r.PickCode(p, s, p);
        r.PickCode(n, s, 0);
    }
    r.RecountPicks();
    r.CountPicksByClass();
    return r;
}

}  // namespace marvik_test
