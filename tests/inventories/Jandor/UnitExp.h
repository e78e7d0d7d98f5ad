#pragma once
// The test screen: one statement at a time with the answer panels "Верно" and "Неверно". In
// testing mode the subject answers into jandor::State; in view mode the stored answers of
// the current row are shown and nothing changes.

#include "UnitItemScreen.h"

namespace jandor {

class TFormExp : public UnitC0mm0n::TItemScreen {
    Q_OBJECT
public:
    // items: the item table (one row per statement, in order, text in Field1); tblInit: the
    // display settings table, or null for the defaults. In testing mode AnsweredCount takes the
    // screen's count when it closes.
    TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit);
};

}  // namespace jandor
