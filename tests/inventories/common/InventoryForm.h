#pragma once
// The inventory main-window hooks that only move the answers and scores (TInventoryState)
// between the result row, the item screen and the program's scoring. A program names its row
// functions and keeps its charts, texts and profiles.

#include <functional>

#include "InventoryEys.h"
#include "InventoryState.h"
#include "InventoryText.h"
#include "db/Table.h"

namespace UnitC0mm0n {

// The program's functions over its answers in a result row.
template <class Answers, class ScoresT>
struct TInventoryAnswerRows {
    // The current row's answers, none when there is no row. Never writes.
    std::function<Answers(const db::Table& rslt)> Load;
    // The scores of answers with sexCode (0 man, 1 woman).
    std::function<ScoresT(const Answers& answers, int sexCode)> Score;
    // Scores and stores the answers in the current row or a new one (all or nothing).
    std::function<void(db::Table& sbj, db::Table& rslt, const Answers& answers, bool newRow)> Save;
};

// The inventory frame over one state; Screen is the program's item screen, made with the
// window, the item table and the display settings table (null for the defaults).
template <class Answers, class ScoresT, class Screen>
class TInventoryForm : public TInventoryEys {
  protected:
    TInventoryForm(const TInventoryParams& params, TInventoryState<Answers, ScoresT>& state,
                   TInventoryAnswerRows<Answers, ScoresT> rows, QWidget* parent)
        : TInventoryEys(params, parent), state_(state), rows_(std::move(rows))
    {
    }

    void resetScoring() override { state_.reset(); }

    void loadCurrentRow(int sexCode) override
    {
        state_.ItemAnswers = rows_.Load(*tblRslt);
        state_.SavedAnswers = state_.ItemAnswers;
        state_.Scores = rows_.Score(state_.ItemAnswers, sexCode);
        state_.AnsweredCount = state_.Scores.answeredCount;
    }

    int answeredCount() const override { return state_.AnsweredCount; }

    void prepareAnswers(bool resume) override { state_.prepare(resume); }

    void runItemScreen(bool testing) override
    {
        state_.TestingMode = testing;
        Screen screen(this, *TblQstn, fontTable());
        screen.exec();
    }

    void storeTesting(bool newRow) override
    {
        rows_.Save(*TblSbj, *tblRslt, state_.ItemAnswers, newRow);
    }

    QString answerWord(int item) const override
    {
        return TrueFalseWord(state_.ItemAnswers[item - 1]);
    }

    TInventoryState<Answers, ScoresT>& state_;

  private:
    TInventoryAnswerRows<Answers, ScoresT> rows_;
};

}  // namespace UnitC0mm0n
