#pragma once
// Two worked testings of the character-type questionnaire, one choice a page: a clear single
// type and a combined type. The demo installation ships them, and the tests check their scores
// and diagnosis against a hand computation.

#include <array>

#include "SaxtelScoring.h"

namespace saxtel::samples {

// A whole testing with one choice a page: pass 1 and pass 2 statements by topic.
inline Answers onePerPage(const std::array<int, kTopics>& pass1,
                          const std::array<int, kTopics>& pass2) {
    Answers a{};
    for (int t = 1; t <= kTopics; ++t) {
        a[SlotIndex(0, t, 1)] = quint8(pass1[t - 1]);
        a[SlotIndex(1, t, 1)] = quint8(pass2[t - 1]);
    }
    return a;
}

// A clear single type Э: its statements where it is keyed (pass 1 topics 4, 13, 15, 17, 21,
// 23, 24: 10 points; pass 2 topics 3, 13, 16, 17, 18: 8 points), elsewhere statements without
// a key entry, never the same statement in a slot of both passes.
inline Answers SingleTypeTesting() {
    return onePerPage({6, 3, 5, 1, 4, 2, 2, 1, 1, 2, 2, 1, 1, 5, 8, 1, 3, 4, 2, 2, 2, 3, 14, 2, 4},
                      {1, 1, 2, 3, 1, 3, 3, 2, 3, 1, 1, 3, 2, 2, 1, 6, 2, 5, 1, 3, 1, 6, 1, 1, 2});
}

// The combined type ЭИ: Э 8 points in pass 2 as above; И at pass 1 topics 8 (2), 17, 23 and
// pass 2 topics 5, 6, 11 (1 each); the rest unkeyed.
inline Answers PairTesting() {
    return onePerPage(
        {6, 3, 5, 2, 4, 2, 2, 4, 1, 2, 2, 1, 3, 5, 1, 1, 5, 4, 2, 2, 5, 3, 13, 5, 4},
        {1, 1, 2, 3, 16, 11, 3, 2, 3, 1, 6, 3, 2, 2, 2, 6, 2, 5, 1, 3, 1, 6, 1, 1, 2});
}

}  // namespace saxtel::samples
