#pragma once
// The inventories' test screen: the framework's answer screen with "Верно" and "Неверно" (or a
// block of more panels), taller panels than the questionnaires', the display settings of the
// program's record in tblInit.DB, and the answered count handed back to the program's state.

#include <span>

#include "framework/windows/AnswerScreen.h"

namespace db {
class Table;
}

namespace UnitC0mm0n {

// "Верно" and "Неверно" side by side; Up and Down move nothing. The settings come from record
// noTest of tblInit, or are the defaults when tblInit is null.
AnswerScreenSetup InventoryScreenSetup(db::Table* tblInit, int noTest);

class TItemScreen : public AnswerScreen {
    Q_OBJECT
  public:
    // answers: the program's answers, item n at index n - 1; answeredCount: the answers given,
    // and after a testing the screen's count.
    TItemScreen(QWidget* owner, db::Table& items, const AnswerScreenSetup& setup,
                std::span<quint8> answers, int& answeredCount, bool testing);
};

// The inventories' display settings: the template's defaults (button size BtnTxtWidth, Arial
// 12 for the statement, bold white on teal for the pressed panel), overridden by record noTest of
// tblInit.DB when the table holds it (tblInit may be null). Fills DefDspSettings and
// CurDspSettings; false when the defaults stand.
bool LoadInventoryDspSettings(db::Table* tblInit, int noTest);

}  // namespace UnitC0mm0n
