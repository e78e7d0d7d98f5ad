#pragma once
// The display settings of the factor test screen: colours, fonts, 3D bevels, alignment and the
// answer mark boxes, tried out on a sample made of the longest item text and answers of the
// questionnaire. The dialog edits CurDspSettings; the main window stores them on closing.

#include <QDialog>

#include "FactorResult.h"
#include "framework/core/UnitC0mm0n.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace db {
class Table;
}

namespace factor {

class ClickFrame;

// The sample texts, found once when the main window is created.
inline SampleTexts Samples;
// Share of the sample area the sample may use: (client width of the main window - 48) / its
// client width, measured when the dialog opens.
inline double SampleWidthRatio = 0.95;

// The texts of the item table that make the sample: the question measured in Arial 12 at a
// width of 625 pixels. Database errors pass on.
SampleTexts FindSampleTexts(db::Table& qstn);

class TFormOptn : public QDialog {
    Q_OBJECT
public:
    enum Element { Question = 0, FreeAnswer = 1, PressedAnswer = 2 };

    explicit TFormOptn(QWidget* owner);

    QFrame* Pnl0 = nullptr;
    QFrame* PQstn = nullptr;
    QLabel* Mem0 = nullptr;
    QLabel* Lbl000 = nullptr;
    ClickFrame* MBox[3] = {};
    ClickFrame* pnlFree = nullptr;
    ClickFrame* pnlPress = nullptr;
    ClickFrame* pnlF0 = nullptr;
    QLabel* LblFree = nullptr;
    QLabel* lblPress = nullptr;
    QLabel* lblFree0 = nullptr;
    QFrame* pnlTool = nullptr;
    QComboBox* CBoxBvl = nullptr;
    QComboBox* CBoxAlign = nullptr;
    QCheckBox* BoxMark = nullptr;
    QPushButton* BtnFont = nullptr;
    QPushButton* btnGround = nullptr;
    QPushButton* btnDef = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblMaxStr = nullptr;

    Element element() const { return element_; }
    void selectElement(Element e);
    // The record as the dialog would store it now.
    UnitC0mm0n::TDspSettings settings() const;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void applySettings();  // colours, fonts, bevels, sizes, layout, marks and caption
    void sizeQuestion();
    void sizeAnswers();
    void layoutSample();
    void BtnFontClick();
    void btnGroundClick();
    void windowColourClick();
    void btnDefClick();
    UnitC0mm0n::TFontSetting& elementFont();

    UnitC0mm0n::TDspSettings cur_;
    Element element_ = Question;
    int sampleWidth_ = 0;  // W: the widest the sample may be
    int questionWidth_ = 0;
    bool activated_ = false;
    bool stored_ = false;
};

}  // namespace factor
