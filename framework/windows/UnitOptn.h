#pragma once
// The display-options window of a test screen with two answer buttons: a small model of the
// screen (window, item frame, pressed and released answer button) on which a right click
// chooses a colour and a left or middle click a font. "Принять" stores the choice in the
// test's record of tblInit.DB; without that record it says the choice was not stored.

#include <QDialog>
#include <functional>

#include "framework/core/UnitC0mm0n.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace db {
class Table;
}

namespace UnitC0mm0n {

// The font dialog (object name "FontDialog1") on a font setting: a confirmed choice takes the
// font's name, size and style, keeping colours, character set and spare. True when the setting
// changed; a cancelled dialog changes nothing.
bool ChooseFontSetting(QWidget* owner, TFontSetting& font);
// The colour dialog (object name "ColorDialog1") on a stored colour; true when it changed.
bool ChooseColour(QWidget* owner, TColor& colour);

// Width h of the gap and height of the model's answer buttons for caption width w:
// w · 0.35 / 0.65, halves to even.
int AnswerPanelHeight(int captionWidth);

// How a program's test screen lays its answer buttons out, for the model: the caption that
// measures them, the ratio of their height to that width, and the caption of a third button
// (shown released, like the second) when the screen has three.
struct TOptnModel {
    QString measureCaption = QStringLiteral("Неверно");
    double heightRatio = 0.35 / 0.65;
    QString thirdCaption;
    // Captions of the two answer buttons and of the closing button.
    QString pressedCaption = QStringLiteral("нажато");
    QString releasedCaption = QStringLiteral("отпущено");
    QString closeCaption = QStringLiteral("Ok");
    // A test button "Тест" between the pressed and the released button: each click shows it in
    // the other look (OptnTestReleased), without enabling "Принять".
    bool lookTester = false;
    // "Принять" without the test's record keeps the choice for the rest of the run
    // (UnstoredDspSettings) instead of refusing it.
    bool keepUnstored = false;
    // Width of an answer button for the caption width w and the height h; w + h when not given.
    std::function<int(int w, int h)> panelWidth;
    // The screen shows a part title, instruction lines and an item type: three more samples
    // (lblSubTest, lblComment, lblType) whose click chooses FntSubTest, FntCom and FntType.
    bool headingFonts = false;
    // A program option beside the look (a check box, not stored): "Принять" sets it.
    QString optionCaption, optionName;
    bool* option = nullptr;
};

// The look the test button shows: the released one (true) or the pressed one. Kept for the run.
inline bool OptnTestReleased = true;

class TFormOptn : public QDialog {
    Q_OBJECT
  public:
    // loadSettings: the program's LoadDspSettings (fills DefDspSettings and CurDspSettings and
    // tells whether the test's record was found); tblInit: the main window's table on
    // tblInit.DB (may be null when the table is missing).
    TFormOptn(QWidget* owner, db::Table* tblInit, std::function<bool()> loadSettings,
              const TOptnModel& model = {});

    QWidget* Pnl0 = nullptr;
    QLabel* PQstn = nullptr;
    QLabel* PnlPress = nullptr;
    QLabel* PnlFree = nullptr;
    QLabel* PnlTest = nullptr;  // the third answer button or the look tester
    QLabel* lblSubTest = nullptr;  // the heading samples, when the screen has them
    QLabel* lblComment = nullptr;
    QLabel* lblType = nullptr;
    QCheckBox* cBoxOption = nullptr;  // the program option, when it has one
    QPushButton* btnDef = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

    // What a click on the model does: part 0 window, 1 frame, 2 pressed, 3 released, 4 to 6
    // the part title, the instruction lines and the item type.
    void modelClicked(int part, Qt::MouseButton button);
    // A click on the look tester.
    void testClicked();
    void btnDefClick();
    void BtnOkClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void showSettings();
    void layoutModel();

    int captionWidth(const TFontSetting& f) const;

    db::Table* tblInit_;
    std::function<bool()> load_;
    TOptnModel model_;
    bool activated_ = false;
};

}  // namespace UnitC0mm0n
