#pragma once
// The display settings of the situation screen: the window colour and the font and background of
// an ordinary statement (FntFree) and of the highlighted one (FntPrss), shown on two samples over
// a situation picture. From the two fonts the packed size BtnSz follows: the width of the longest
// statement in the wider font in its low 16 bits, the taller text's height above them, negated
// when the ordinary font is the taller one (the boxes then take it).

#include <QDialog>

#include "framework/core/UnitC0mm0n.h"

class QFrame;
class QLabel;
class QPushButton;

namespace db {
class Table;
}

namespace kelvor {

// The packed BtnSz of two fonts' sizes of the longest statement.
int PackedBtnSz(QSize pressed, QSize free);

class TFormOptn : public QDialog {
    Q_OBJECT
  public:
    // tblInit: the main window's table on tblInit.DB (null when missing); picture: a situation
    // picture's file for the sample.
    TFormOptn(QWidget* owner, db::Table* tblInit, const QByteArray& picture);

    QFrame* Pnl0 = nullptr;
    QLabel* DBImage1 = nullptr;
    QLabel* LblPress = nullptr;
    QLabel* lblFree = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnDef = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* Button1 = nullptr;

    // The choices the colour and font dialogs hand over.
    void setWindowColour(UnitC0mm0n::TColor c);
    // A font for a sample (its colours stay); refused (false, with the warning) when the longest
    // statement would be 22 pixels high or 761 wide in it.
    bool setSampleFont(bool pressed, const UnitC0mm0n::TFontSetting& font);
    void setSampleBack(bool pressed, UnitC0mm0n::TColor c);
    void btnOkClick();
    void btnDefClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void applySamples();
    static QSize measure(const UnitC0mm0n::TFontSetting& f);

    db::Table* tblInit_;
    UnitC0mm0n::TDspSettings shown_;  // what the samples show

};

}  // namespace kelvor
