#pragma once
// An inventory's answers and scores, shared by its main window and its item screen.

namespace UnitC0mm0n {

// The answers of the testing in progress or of the current result row, and the scores shown.
template <class Answers, class ScoresT>
struct TInventoryState {
    explicit TInventoryState(const Answers& blank)
        : ItemAnswers(blank), SavedAnswers(blank), Blank(blank)
    {
    }

    Answers ItemAnswers;
    // The answers of the current row as last read; a continued testing starts from them.
    Answers SavedAnswers;
    int AnsweredCount = 0;
    ScoresT Scores{};
    // True while the item screen runs a testing, false when it shows a stored row.
    bool TestingMode = false;
    const Answers Blank;

    // Clears the answers and scores, as at start-up.
    void reset()
    {
        ItemAnswers = Blank;
        SavedAnswers = ItemAnswers;
        AnsweredCount = 0;
        Scores = ScoresT{};
    }

    // The answers a testing starts from: the current row's own (resume), or none with the
    // count 0.
    void prepare(bool resume)
    {
        if (resume) {
            ItemAnswers = SavedAnswers;
        } else {
            ItemAnswers = Blank;
            SavedAnswers = ItemAnswers;
            AnsweredCount = 0;
        }
    }
};

}  // namespace UnitC0mm0n
