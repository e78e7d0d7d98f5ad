#pragma once
// The item window: one item of the 94 at a time, its question and two or three options with
// an answer box each. In testing mode the subject marks options (the answers change in place);
// in viewing mode the stored answers are shown and nothing changes.

#include <QLabel>
#include <QVector>
#include <memory>

#include "DunvaleItems.h"
#include "DunvaleText.h"
#include "framework/windows/AnswerScreen.h"

class QFrame;

namespace db {
class Table;
}

namespace dunvale {

// An answer box: a square that shows "X" when its option is chosen; a wider frame marks the
// focused option.
class AnswerBox : public QLabel {
    Q_OBJECT
public:
    explicit AnswerBox(int option, QWidget* parent);
    int option() const { return option_; }
    void setMarked(bool marked);
    void setFocused(bool focused);
    bool marked() const { return marked_; }
    bool focused() const { return focused_; }

signals:
    void pressed(int option, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void restyle();
    int option_;
    bool marked_ = false;
    bool focused_ = false;
};

// The item table's records in item order; database errors pass on.
QVector<QstnRecord> ReadItems(db::Table& qstn);

class TFormTest : public UnitC0mm0n::TestScreenBase {
    Q_OBJECT
public:
    // answers: the testing's answers (changed in testing mode); items: the 94 records.
    TFormTest(QWidget* owner, const QVector<QstnRecord>& items, Answers& answers, bool testing);
    ~TFormTest() override;

    const ItemNavigator& navigator() const { return *nav_; }

    QLabel* LblPart = nullptr;
    QLabel* LblXXX = nullptr;
    QLabel* LblNote = nullptr;
    QLabel* lblNum = nullptr;
    QFrame* Pnl000 = nullptr;
    QLabel* Fld[4] = {};  // Fld1 question, Fld2..Fld4 options 1..3
    AnswerBox* Fig[3] = {};
    QLabel* LblOR[2] = {};

    // The commands of the window (also reached by keys, boxes and buttons).
    void selectOption(int option);
    void clearOption(int option);
    void gotoItem(int item);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void activate() override;
    // The window's layouts place everything.
    void layoutScreen() override {}
    void navigate(Nav nav) override;
    void enterAnswer() override { selectOption(nav_->focus()); }
    // Only "Выход", once offered, and Alt+F10 end the window.
    bool closable() const override;

private:
    void sizePanel();
    void showItem();

    QVector<QstnRecord> items_;
    std::unique_ptr<ItemNavigator> nav_;
};

// Puts the display settings in force on a new item window: window and panel colours, the
// labels' fonts and backgrounds, blue answer boxes.
void ApplyDunvaleSettings(TFormTest& window);

}  // namespace dunvale
