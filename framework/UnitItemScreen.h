#pragma once
// The item test screen of the inventories: one statement at a time with its answer panels, a
// navigator over the items, the instruction on call and at the start of a testing. In testing
// mode the subject answers into the program's answers; in view mode the stored answers of the
// current row are shown and nothing changes. A program gives its panels (code, caption and place
// in a grid of rows and columns) and the few points where its screen differs.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <functional>

#include "AnswerScreen.h"  // AnswerPanel

class QPushButton;
class QToolButton;

namespace db {
class Table;
}

namespace UnitC0mm0n {

struct TItemPanel {
    quint8 code = 0;
    QString caption;
    QString objectName;  // "PnlYes", "PnlNo", ...
    int row = 0, column = 0;
};

struct TItemScreenSetup {
    int ItemCount = 0;
    QList<TItemPanel> Panels;  // row 0 column 0 first; one or two rows, two columns
    quint8 NoAnswer = 3;       // CurAnswer with nothing highlighted
    // Panel height h = round(w × PanelHeight), w the button size; rows lie h + RowGap apart.
    double PanelHeight = 0.35 / 0.65;
    int RowGap = 8;
    int TextLines = 4;         // the statement frame is centred as if n frames high
    int NavigatorPanels = 2;   // the navigator stands this many panel heights below the panels
    bool UpDownMoveItems = false;  // Up and Down go to the previous and next item
    bool ExitKeepsPlace = false;   // in view mode the exit button stays where it was
    // Fills CurDspSettings from the display table (null: the defaults).
    std::function<bool(db::Table* tblInit)> LoadSettings;
};

// What a screen works on: the program's answers, item n at index n - 1.
struct TItemSession {
    quint8* answers = nullptr;
    // In: the answered count of the answers given; out, after a testing: the screen's count.
    int* answeredCount = nullptr;
    bool testing = false;
};

class TItemScreen : public QDialog {
    Q_OBJECT
  public:
    // items: the item table (one row per statement, in order, text in Field1); tblInit: the
    // display settings table, or null for the defaults.
    TItemScreen(QWidget* owner, db::Table& items, db::Table* tblInit, const TItemScreenSetup& setup,
                const TItemSession& session);

    // Shown maximised and modal.
    int exec() override;

    int currentItem() const { return cur_ + 1; }  // 1-based
    int curAnswer() const { return CurAnswer; }
    int screenAnswered() const { return ScreenAnswered; }
    AnswerPanel* panelOf(int answer) const;

    QFrame* Pnl0 = nullptr;
    QLabel* LblInfo = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* LblN0 = nullptr;
    QLabel* Label0 = nullptr;
    QLabel* DBText1 = nullptr;
    QFrame* bvl1 = nullptr;
    QList<AnswerPanel*> panels;  // in the order of the setup's panels
    AnswerPanel* PnlYes = nullptr;  // the first two panels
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
    void moveHighlight(int dRow, int dColumn, int row, int column);
    bool answered(quint8 code) const;
    void applyPanelLook(AnswerPanel* panel, bool pressed);
    void showInstruction();
    void finish();

    db::Table& items_;
    db::Table* tblInit_;
    TItemScreenSetup setup_;
    TItemSession session_;
    QStringList texts_;
    int cur_ = 0;
    int CurAnswer = 3;
    int ScreenAnswered = 0;
    int textW_ = 0, textH_ = 0;
    bool activated_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

// The inventories' display settings: the template's defaults (button size BtnTxtWidth, Arial
// 12 for the statement, bold white on teal for the pressed panel), overridden by record noTest of
// tblInit.DB when the table holds it (tblInit may be null). Fills DefDspSettings and
// CurDspSettings; false when the defaults stand.
bool LoadInventoryDspSettings(db::Table* tblInit, int noTest);

}  // namespace UnitC0mm0n
