#pragma once
// What the true/false inventories share in their scoring: the answer codes and key points, the
// classes of deviation with their names, and whole-number arithmetic for standard scores (norms
// given as decimals are kept as integers in tenths or thousandths, so that a class boundary or
// an exact half is decided exactly and never by a binary fraction).

#include <QString>
#include <algorithm>
#include <array>

namespace UnitC0mm0n {

// Answer codes of a true/false item; any other code counts as unanswered.
inline constexpr quint8 kAnswerTrue = 1;   // "Верно"
inline constexpr quint8 kAnswerFalse = 2;  // "Неверно"
inline constexpr quint8 kAnswerNone = 3;

constexpr bool IsTrueFalseAnswer(quint8 code) {
    return code == kAnswerTrue || code == kAnswerFalse;
}

// Points of key 0 (keyed "true") or key 1 (keyed "false") for an answer; 0 when unanswered.
constexpr int TrueFalseKeyPoint(int key, quint8 answer) {
    return IsTrueFalseAnswer(answer) && (key == 0) == (answer == kAnswerTrue) ? 1 : 0;
}

// An answer array with every entry set to code (a new testing's blank answers).
template <std::size_t N>
std::array<quint8, N> FilledAnswers(quint8 code) {
    std::array<quint8, N> a;
    a.fill(code);
    return a;
}

// How many of the first items entries of answers are answered.
template <std::size_t N, class Answered>
int CountAnswered(const std::array<quint8, N>& answers, int items, Answered answered) {
    return int(std::count_if(answers.begin(), answers.begin() + items, answered));
}

// The one item keyed for women on the answer "Неверно" whatever its key, on every scale.
inline constexpr int kWomenFalseItem = 93;

// Raw scores of a true/false key: per scale (a row of slots with item and key; item 0 ends the
// row) the points of its answered items into raw[] and their count into answeredKeyed[].
template <std::size_t N, class ScaleKeys>
void ScoreTrueFalseKeys(const std::array<quint8, N>& answers, const ScaleKeys& keys, int sexCode,
                        int* raw, int* answeredKeyed) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (const auto& slot : keys[i]) {
            if (slot.item == 0) break;
            const quint8 a = answers[slot.item - 1];
            if (!IsTrueFalseAnswer(a)) continue;
            ++answeredKeyed[i];
            const int key = (slot.item == kWomenFalseItem && sexCode == 1) ? 1 : slot.key;
            raw[i] += TrueFalseKeyPoint(key, a);
        }
    }
}

// The name of a deviation class 0..5 by |level|; empty outside.
QString DeviationLevelName(int level);

// num / den rounded to the nearest integer, halves to the even neighbour; den > 0.
constexpr long long DivRoundEven(long long num, long long den) {
    long long q = num / den, r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) q += 1;
    return q;
}

// Class of the deviation |z| = |n| / sd (sd > 0): 0 below 1, 1 below 1.5, 2 below 2, 3 below 3,
// 4 below 4, 5 from 4 on; a boundary value belongs to the higher class.
constexpr int DeviationClass(long long n, long long sd) {
    const long long a = n < 0 ? -n : n;
    return a < sd ? 0 : 2 * a < 3 * sd ? 1 : a < 2 * sd ? 2 : a < 3 * sd ? 3 : a < 4 * sd ? 4 : 5;
}

}  // namespace UnitC0mm0n
