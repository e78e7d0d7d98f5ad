#pragma once
// The answers and scores shared by the windows of the program: those of the testing in progress
// or of the current result row, and the scores shown.

#include "ZerrowScoring.h"
#include "InventoryState.h"

namespace zerrow {

inline UnitC0mm0n::TInventoryState<Answers, ZerrowScores> State{blankAnswers()};

}  // namespace zerrow
