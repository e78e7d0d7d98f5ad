/*
 * Binds the shared item screen to State: the answers, their count and the mode come from there, so
 * State must be filled before construction.
 */
#include "UnitExp.h"

#include "JandorState.h"

namespace jandor {

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : UnitC0mm0n::TItemScreen(owner, items, UnitC0mm0n::InventoryScreenSetup(tblInit, kNoTest),
                              {State.ItemAnswers.data(), kItemCount}, State.AnsweredCount,
                              State.TestingMode)
{
}

}  // namespace jandor
