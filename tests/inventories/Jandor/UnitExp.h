#pragma once
// The test screen: one statement at a time with the answer panels "Верно" and "Неверно", the
// framework's screen over jandor::ItemAnswers. In testing mode the subject answers into them; in
// view mode the stored answers of the current row are shown and nothing changes.

#include "framework/AnswerScreen.h"

namespace db {
class Table;
}

namespace jandor {

class TFormExp : public UnitC0mm0n::AnswerScreen {
    Q_OBJECT
public:
    // items: the item table (one row per statement, in order, text in Field1); tblInit: the
    // display settings table, or null for the defaults. TestingMode chooses the mode.
    TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit);

    int curAnswer() const;  // kNoAnswer when no panel is pressed
    int screenAnswered() const { return answeredCount(); }

    UnitC0mm0n::AnswerPanel* PnlYes = nullptr;
    UnitC0mm0n::AnswerPanel* PnlNo = nullptr;

protected:
    // In testing mode AnsweredCount takes the screen's count when it closes.
    void done(int result) override;
};

}  // namespace jandor
