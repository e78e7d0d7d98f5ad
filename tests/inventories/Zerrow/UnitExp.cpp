#include "UnitExp.h"

#include "ZerrowState.h"

namespace zerrow {

bool LoadDspSettings(db::Table* tblInit)
{
    return UnitC0mm0n::LoadInventoryDspSettings(tblInit, kNoTest);
}

namespace {

UnitC0mm0n::AnswerScreenSetup screenSetup(db::Table* tblInit)
{
    UnitC0mm0n::AnswerScreenSetup s = UnitC0mm0n::InventoryScreenSetup(tblInit, kNoTest);
    s.arrowsMove = true;
    s.exitKeepsPlace = true;
    return s;
}

}  // namespace

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : UnitC0mm0n::TItemScreen(owner, items, screenSetup(tblInit),
                              {ItemAnswers.data(), kItemCount}, AnsweredCount, TestingMode)
{
}

}  // namespace zerrow
