#pragma once
// What the scoring of a questionnaire hands to its result rows (QtCore only).

#include <QByteArray>
#include <array>

namespace quest {

// The 33 little-endian words of a row's Scales blob.
inline constexpr int kScalesWords = 33;
using ScalesWords = std::array<qint16, kScalesWords>;

// What tells one questionnaire's rows from another's.
struct RowShape {
    int noTest;            // position of the status character in the subject's Test
    int items;             // a row with this many answers is complete
    QByteArray blankResp;  // Resp of a row with no answers
};

// What a save stores.
struct RowContent {
    QByteArray resp;
    int answered = 0;
    ScalesWords scales{};
};

}  // namespace quest
