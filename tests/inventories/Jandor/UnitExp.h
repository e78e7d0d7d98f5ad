#pragma once
// The test screen: one statement at a time with the answer panels "Верно" and "Неверно". In
// testing mode the subject answers into jandor::ItemAnswers; in view mode the stored answers of
// the current row are shown and nothing changes.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QStringList>

class QPushButton;
class QToolButton;

namespace db {
class Table;
}

namespace jandor {

// An answer button drawn as a panel: raised when released, sunken when pressed.
class AnswerPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TFormExp : public QDialog {
    Q_OBJECT
public:
    // items: the item table (one row per statement, in order, text in Field1); tblInit: the
    // display settings table, or null for the defaults.
    TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit);

    // Shown maximised and modal. In testing mode AnsweredCount takes the screen's count when it
    // closes.
    int exec() override;

    int currentItem() const { return cur_ + 1; }  // 1-based
    int curAnswer() const { return CurAnswer; }
    int screenAnswered() const { return ScreenAnswered; }

    QFrame* Pnl0 = nullptr;
    QLabel* LblInfo = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* LblN0 = nullptr;
    QLabel* Label0 = nullptr;
    QLabel* DBText1 = nullptr;
    QFrame* bvl1 = nullptr;
    AnswerPanel* PnlYes = nullptr;
    AnswerPanel* PnlNo = nullptr;
    QWidget* DBNvgtr = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    enum class Nav { First, Prior, Next, Last };

    void FormActivate();
    void layoutScreen();
    void PnlYesClick(int answer);
    void DBNvgtrClick(Nav nav);
    void btnExitClick();
    void btnHelpClick();
    void enterAnswer(bool advance);
    void gotoNextUnanswered();
    void gotoItem(int index);  // shows the item: number, centred text, its stored answer
    void showItemNumber();
    void centreText();
    void highlight(int answer);
    void release(int answer);
    AnswerPanel* panelOf(int answer) const;
    void applyPanelLook(AnswerPanel* panel, bool pressed);
    void showInstruction();
    void finish();

    db::Table& items_;
    db::Table* tblInit_;
    QStringList texts_;
    int cur_ = 0;
    int CurAnswer = 3;
    int ScreenAnswered = 0;
    int textW_ = 0, textH_ = 0;
    bool activated_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

}  // namespace jandor
