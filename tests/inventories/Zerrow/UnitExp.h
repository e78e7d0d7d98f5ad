#pragma once
// The test screen: one statement at a time with the answer panels "Верно" and "Неверно"; Up and
// Down go to the previous and next statement. In testing mode the subject answers into
// zerrow::State; in view mode the stored answers of the current row are shown.

#include "UnitItemScreen.h"

namespace zerrow {

class TFormExp : public UnitC0mm0n::TItemScreen {
    Q_OBJECT
public:
    // items: zerrowQstn.DB; tblInit: the display settings table, or null for the defaults. In
    // testing mode AnsweredCount takes the screen's count when it closes.
    TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit);
};


}  // namespace zerrow
