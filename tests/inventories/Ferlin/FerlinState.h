#pragma once
// Globals shared by the windows of the self-regulation questionnaire: the answers of the
// testing in progress or of the current result row, and the scores shown.

#include "FerlinScoring.h"

namespace ferlin {

inline Answers ItemAnswers = blankAnswers();
// The answers of the current row as last read; a continued testing starts from them.
inline Answers SavedAnswers = blankAnswers();
inline int AnsweredCount = 0;
inline FerlinScores Scores;
// True while the test screen runs a testing, false when it shows a stored row.
inline bool TestingMode = false;

// Clears the answers and scores, as at start-up.
inline void InitScoring()
{
    ItemAnswers = blankAnswers();
    SavedAnswers = ItemAnswers;
    AnsweredCount = 0;
    Scores = FerlinScores{};
}

}  // namespace ferlin
