#pragma once
// Small builders for the tests of the character-type questionnaire: answers from a list of
// choices, score arrays from scale-value pairs.

#include <array>
#include <initializer_list>
#include <utility>

#include "SaxtelSamples.h"
#include "SaxtelScoring.h"

namespace saxtel::testing {

// A choice: pass (1 or 2), topic, slot, statement within the topic.
struct Choice {
    int pass, topic, slot, statement;
};

inline Answers choose(std::initializer_list<Choice> choices) {
    Answers a{};
    for (const Choice& c : choices) a[SlotIndex(c.pass - 1, c.topic, c.slot)] = quint8(c.statement);
    return a;
}

using Values = std::initializer_list<std::pair<int, int>>;

// Scale -> value pairs, every other entry 0.
inline ScoreArray scores(Values values) {
    ScoreArray s{};
    for (auto [scale, v] : values) s[scale] = v;
    return s;
}

}  // namespace saxtel::testing
