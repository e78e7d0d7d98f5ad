#include "UnitExp.h"

#include "ZerrowState.h"

namespace zerrow {

bool LoadDspSettings(db::Table* tblInit)
{
    return UnitC0mm0n::LoadInventoryDspSettings(tblInit, kNoTest);
}

UnitC0mm0n::TItemScreenSetup ItemScreenSetup()
{
    UnitC0mm0n::TItemScreenSetup s;
    s.ItemCount = kItemCount;
    s.Panels = {{kTrue, QStringLiteral("Верно"), QStringLiteral("PnlYes"), 0, 0},
                {kFalse, QStringLiteral("Неверно"), QStringLiteral("PnlNo"), 0, 1}};
    s.NoAnswer = kNoAnswer;
    s.UpDownMoveItems = true;
    s.ExitKeepsPlace = true;
    s.LoadSettings = LoadDspSettings;
    return s;
}

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : UnitC0mm0n::TItemScreen(owner, items, tblInit, ItemScreenSetup(),
                              {ItemAnswers.data(), &AnsweredCount, TestingMode})
{
}

}  // namespace zerrow
