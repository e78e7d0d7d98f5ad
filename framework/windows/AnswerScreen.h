#pragma once
// The test screen of the questionnaires and inventories: one item at a time with N answer
// panels, side by side or in a block of rows. In testing mode the subject answers into the
// answers handed in; in view mode the stored answers are shown and nothing changes. Answer code
// n (1..N) belongs to panel n; any other code is an open item.

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QVector>
#include <functional>
#include <span>

class QFrame;
class QPushButton;

namespace db {
class Table;
}

namespace UnitC0mm0n {

// The frame of a test screen in testing mode: no border icons, as a testing ends by "Выход" or
// Alt+F10 only; in view mode the close icon as well.
inline constexpr Qt::WindowFlags kTestingFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
inline constexpr Qt::WindowFlags kViewFrame =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Makes a test screen ready to be shown modal: with the frame given, maximised over the whole
// screen.
void PrepareTestScreen(QDialog* screen, Qt::WindowFlags frame);

// What every test screen does as a window: shown as PrepareTestScreen makes it, closed by
// finish() only until closable(); activated once, when first shown, and laid out again on every
// resize. Alt+F10 finishes, Return, Enter and Space enter the answer.
class TestScreenBase : public QDialog {
    Q_OBJECT
  public:
    TestScreenBase(QWidget* owner, bool testing);

    int exec() override;

    bool testing() const { return testing_; }

    QWidget* DBNvgtr = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;

  protected:
    enum class Nav { First, Prior, Next, Last };

    virtual void activate() = 0;
    virtual void layoutScreen() = 0;
    // Goes where a button of the navigator asks.
    virtual void navigate(Nav nav) = 0;
    // Return, Enter and Space: the answer chosen is entered.
    virtual void enterAnswer() {}
    // Whether Escape and the frame may close the screen.
    virtual bool closable() const { return !testing_; }

    // How the navigator and the two buttons look where screens differ.
    struct ItemButtons {
        QSize navButton{};        // the navigator's buttons
        bool fixedNav = true;     // of that size exactly, else at least
        int navSpacing = 0;       // between them; -1 the style's
        QString navWhat{};        // said after a navigator button's name ("вопрос")
        bool navTips = true;      // the names shown as tool tips
        bool flat = false;        // "Выход" and "Помощь" flat
        QSize button{90, 28};     // their size; empty: as their captions ask
    };
    // Puts the navigator "DBNvgtr" and the buttons "Выход" and "Помощь" on parent; none of them
    // takes the focus.
    void addItemButtons(QWidget* parent, const ItemButtons& look);
    void addItemButtons(QWidget* parent, QSize navButton, bool flatButtons) {
        addItemButtons(parent, ItemButtons{.navButton = navButton, .flat = flatButtons});
    }
    // Shows the instruction over the screen and gives the focus back to it.
    void showInstruction();
    // The items' texts: field1 of the item table, in order.
    static QStringList itemTexts(db::Table& items);
    // Called once, as finish() closes the screen (a close by the frame skips it).
    virtual void finishing() {}
    void finish();

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    const bool testing_;
    // The frame in testing and in view mode.
    Qt::WindowFlags testingFrame = kTestingFrame;
    Qt::WindowFlags viewFrame = kViewFrame;

  private:
    bool activated_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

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

// What tells one program's screen from another's.
struct AnswerScreenSetup {
    QStringList captions;    // of the panels, answer code = position + 1
    QStringList panelNames;  // their object names ("PnlYes", "PnlNo", ...)
    // Height h of the panels and of the gaps between them for the caption width w:
    // h = round(w · ratio), halves to even; each panel is w + h wide.
    double heightRatio = 0.25 / 0.75;
    // The panels fill columns of this many rows top down (panel n in row (n - 1) % rows); rows
    // stand h + rowGap apart.
    int rows = 1;
    int rowGap = 8;
    // The item frame is centred as if textLines frames high; the navigator stands
    // navigatorBelow panel heights below the top of the panels.
    int textLines = 4;
    int navigatorBelow = 2;
    // In view mode "Выход" stays where a testing puts it, instead of taking the place of "Помощь".
    bool exitKeepsPlace = false;
    // Up and Down move between items as PageUp and PageDown do; else, in a block of rows, they
    // move the highlight to the other row (with none: Up the top panel, Down the one below it).
    bool arrowsMove = true;
    // The column of the top row Left and Right highlight when none is (1-based; 0: the last),
    // and whether the arrows move the highlight in view mode too. Left and Right go round the
    // row of the highlight.
    int leftFromNone = 1;
    int rightFromNone = 2;
    bool highlightInView = true;
    // The program's LoadDspSettings: fills CurDspSettings (BtnSz the caption width).
    std::function<void()> loadSettings;
    // Width of a panel for the caption width w and the height h; w + h when not given.
    std::function<int(int w, int h)> panelWidth;
    // For items that fall into parts: the heading of item n (1-based), shown above the item in
    // the fonts FntSubTest, FntCom and FntType. No heading when not given.
    struct Heading {
        QString title;  // the part's title
        QString lines;  // its instruction lines (testing mode only)
        QString type;   // the item's scale or type (view mode only)
    };
    std::function<Heading(int item)> heading;
};

class AnswerScreen : public TestScreenBase {
    Q_OBJECT
  public:
    // items: the item table (one row per item, in order, text in field1); answers: one code per
    // item, changed in testing mode only, as each answer is recorded; answeredCount: the answers
    // already given (a count of every item or more starts from 0).
    AnswerScreen(QWidget* owner, db::Table& items, const AnswerScreenSetup& setup,
                 QVector<quint8>& answers, bool testing, int answeredCount);
    AnswerScreen(QWidget* owner, db::Table& items, const AnswerScreenSetup& setup,
                 std::span<quint8> answers, bool testing, int answeredCount);

    // The answered count (testing mode: as the screen counted, also when it closed).
    int answeredCount() const { return answered_; }
    int currentItem() const { return cur_ + 1; }  // 1-based
    int selectedAnswer() const { return selected_; }  // 0 when no panel is pressed

    QFrame* Pnl0 = nullptr;
    QLabel* LblInfo = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* LblN0 = nullptr;
    QLabel* Label0 = nullptr;
    QLabel* DBText1 = nullptr;
    QFrame* bvl1 = nullptr;
    QVector<AnswerPanel*> panels;
    // The heading's labels (only with AnswerScreenSetup::heading).
    QLabel* lblSubTest = nullptr;
    QLabel* lblHead = nullptr;
    QLabel* lblTypes = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void activate() override;
    void layoutScreen() override;
    void navigate(Nav nav) override;
    void enterAnswer() override { record(true); }
    // A pressed but unrecorded answer is recorded.
    void finishing() override { record(false); }

  private:
    void panelClick(int answer);
    void record(bool jump);
    void gotoNextOpen();
    void gotoItem(int index);
    void showItemNumber();
    void showHeading();
    void centreText();
    void press(int answer);
    void release(int answer);
    AnswerPanel* panelOf(int answer) const;
    void applyLook(AnswerPanel* panel, bool pressed);
    bool isAnswer(int code) const { return code >= 1 && code <= panels.size(); }
    int columns() const;
    // The highlight one step along a row (dColumn) or a column (dRow), going round; with none
    // the panel at row, column. Nothing where there is no panel.
    void moveHighlight(int dRow, int dColumn, int row, int column);

    db::Table& items_;
    AnswerScreenSetup setup_;
    std::span<quint8> answers_;
    QStringList texts_;
    int cur_ = 0;
    int selected_ = 0;
    int answered_ = 0;
    int textW_ = 0, textH_ = 0;
};

}  // namespace UnitC0mm0n
