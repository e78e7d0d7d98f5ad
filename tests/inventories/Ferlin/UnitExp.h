#pragma once
// The test screen: one statement at a time with four answer panels in a two-by-two block. In
// testing mode the subject answers into ferlin::State; in view mode the stored answers of
// the current row are shown and nothing changes.

#include "UnitItemScreen.h"

namespace ferlin {

// The framework's item screen with the 46 statements and the block "Верно", "Неверно" above,
// "Пожалуй, верно", "Пожалуй, неверно" below.
class TFormExp : public UnitC0mm0n::TItemScreen {
    Q_OBJECT
public:
    // In testing mode AnsweredCount takes the screen's count when it closes.
    TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit);
};

}  // namespace ferlin
