#pragma once
// Rating bytes and answer sets the tests of this program build their cases from.

#include "HestorScoring.h"

namespace hestor::testing_answers {

// The byte of an item rated with these grade codes (0 leaves a rating unset).
inline quint8 ratingByte(int skill, int attitude, int wish) {
    return withGrade(withGrade(withGrade(kUnrated, 1, skill), 2, attitude), 3, wish);
}

// Every item rated alike.
inline Answers everyItemRated(int skill, int attitude, int wish) {
    Answers a;
    a.fill(ratingByte(skill, attitude, wish));
    return a;
}

}  // namespace hestor::testing_answers
