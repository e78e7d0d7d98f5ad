/*
 * Binds the shared item screen to this inventory's State, whose answer array, count and mode are
 * handed to the base class.
 */
#include "UnitExp.h"

#include "ZerrowState.h"

namespace zerrow {

namespace {

UnitC0mm0n::AnswerScreenSetup screenSetup(db::Table* tblInit)
{
    UnitC0mm0n::AnswerScreenSetup s = UnitC0mm0n::InventoryScreenSetup(tblInit, kNoTest);
    // These two switches are set on top of the setup common to the inventories.
    s.arrowsMove = true;
    s.exitKeepsPlace = true;
    return s;
}

}  // namespace

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : UnitC0mm0n::TItemScreen(owner, items, screenSetup(tblInit),
                              {State.ItemAnswers.data(), kItemCount}, State.AnsweredCount,
                              State.TestingMode)
{
}

}  // namespace zerrow
