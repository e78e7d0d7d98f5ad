#pragma once
// The item window: one item of the 94 at a time, its question and two or three options with
// an answer box each. In testing mode the subject marks options (the answers change in place);
// in viewing mode the stored answers are shown and nothing changes.

#include <QDialog>
#include <QLabel>
#include <QVector>
#include <memory>

#include "DunvaleItems.h"
#include "DunvaleText.h"

class QFrame;
class QPushButton;
class QToolButton;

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

class TFormTest : public QDialog {
    Q_OBJECT
public:
    // answers: the testing's answers (changed in testing mode); items: the 94 records.
    TFormTest(QWidget* owner, const QVector<QstnRecord>& items, Answers& answers, bool testing);
    ~TFormTest() override;

    // Shown maximised and modal.
    int exec() override;

    const ItemNavigator& navigator() const { return *nav_; }

    QLabel* LblPart = nullptr;
    QLabel* LblXXX = nullptr;
    QLabel* LblNote = nullptr;
    QLabel* lblNum = nullptr;
    QPushButton* btnHelp = nullptr;
    QFrame* Pnl000 = nullptr;
    QLabel* Fld[4] = {};  // Fld1 question, Fld2..Fld4 options 1..3
    AnswerBox* Fig[3] = {};
    QLabel* LblOR[2] = {};
    QWidget* DBNav = nullptr;
    QPushButton* sBtnExit = nullptr;

    // The commands of the window (also reached by keys, boxes and buttons).
    void selectOption(int option);
    void clearOption(int option);
    void gotoItem(int item);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void FormActivate();
    void sizePanel();
    void showItem();
    void showInstruction();
    void closeNow();

    QVector<QstnRecord> items_;
    std::unique_ptr<ItemNavigator> nav_;
    bool activated_ = false;
    bool closing_ = false;
};

// Puts the display settings in force on a new item window: window and panel colours, the
// labels' fonts and backgrounds, blue answer boxes.
void ApplyDunvaleSettings(TFormTest& window);

}  // namespace dunvale
