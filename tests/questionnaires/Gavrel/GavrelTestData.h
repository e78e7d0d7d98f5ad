#pragma once
// Answers for the tests of the vocational questionnaire.

#include "GavrelScoring.h"

namespace gavrel {

// Answers giving each type (Р..К) the score in `yes`: "Да" on its first items in item order,
// "Нет" on the rest.
inline Answers withScores(const std::array<int, kTypeCount>& yes) {
    Answers a;
    a.fill(kNo);
    std::array<int, kTypeCount> left = yes;
    for (int n = 1; n <= kItemCount; ++n) {
        int& l = left[typeOfItem(n) - 1];
        if (l > 0) {
            a[n - 1] = kYes;
            --l;
        }
    }
    return a;
}

}  // namespace gavrel
