#include "UnitExp.h"

#include "FerlinRows.h"
#include "FerlinState.h"

namespace ferlin {

UnitC0mm0n::TItemScreenSetup ItemScreenSetup()
{
    UnitC0mm0n::TItemScreenSetup s;
    s.ItemCount = kItemCount;
    s.Panels = {{kTrue, QStringLiteral("Верно"), QStringLiteral("PnlYes"), 0, 0},
                {kRatherTrue, QStringLiteral("Пожалуй, верно"), QStringLiteral("PnlYes1"), 1, 0},
                {kFalse, QStringLiteral("Неверно"), QStringLiteral("PnlNo"), 0, 1},
                {kRatherFalse, QStringLiteral("Пожалуй, неверно"), QStringLiteral("PnlNo1"), 1, 1}};
    s.NoAnswer = kNoAnswer;
    s.PanelHeight = 0.2 / 0.8;
    s.TextLines = 6;
    s.NavigatorPanels = 3;
    s.ExitKeepsPlace = true;
    s.LoadSettings = LoadDspSettings;
    return s;
}

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : UnitC0mm0n::TItemScreen(owner, items, tblInit, ItemScreenSetup(),
                              {ItemAnswers.data(), &AnsweredCount, TestingMode})
{
}

}  // namespace ferlin
