/*
 * Sets up a two-by-two answer screen on the framework's item screen and binds it to the answer
 * array, answered count and mode flag in State, so whoever opens it finds the answers there
 * afterwards.
 */
#include "UnitExp.h"

#include "FerlinState.h"

namespace ferlin {

namespace {

// The panels in the order of their codes, which run down the columns.
UnitC0mm0n::AnswerScreenSetup screenSetup(db::Table* tblInit)
{
    UnitC0mm0n::AnswerScreenSetup s = UnitC0mm0n::InventoryScreenSetup(tblInit, kNoTest);
    s.captions = {QStringLiteral("Верно"), QStringLiteral("Пожалуй, верно"),
                  QStringLiteral("Неверно"), QStringLiteral("Пожалуй, неверно")};
    s.panelNames = {QStringLiteral("PnlYes"), QStringLiteral("PnlYes1"), QStringLiteral("PnlNo"),
                    QStringLiteral("PnlNo1")};
    // With two rows, codes run down the left column first: "Верно" and "Пожалуй, верно" on the
    // left, "Неверно" and "Пожалуй, неверно" on the right. Reordering captions or panelNames would
    // put a caption on another answer's code.
    s.rows = 2;
    s.heightRatio = 0.2 / 0.8;
    s.textLines = 6;
    s.navigatorBelow = 3;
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

}  // namespace ferlin
