#pragma once
// The old platform's pseudo-random numbers: a 32-bit linear congruential generator whose
// sequence a program relies on when it reseeds it with a fixed value (the same colours on every
// drawing).

#include <QtGlobal>

namespace text {

struct LcgRandom {
    quint32 state = 0;

    explicit LcgRandom(quint32 seed = 0) : state(seed) {}
    // The next number 0 .. n - 1.
    int draw(int n)
    {
        state = state * 134775813u + 1u;
        return int((quint64(state) * quint64(n)) >> 32);
    }
};

}  // namespace text
