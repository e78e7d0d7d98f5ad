#pragma once
// The colours of the main window's description texts, chosen for the run of the program.

#include <QDialog>

#include "CzSettings.h"

class QFrame;
class QLabel;
class QPushButton;

namespace marvik {

class CzColourList;

// Never stored: they live while the program runs.
inline TColor DescrTextColor = clSilver;
inline TColor DescrBkColor = clNavy;

class TFormColTB : public QDialog {
    Q_OBJECT
public:
    explicit TFormColTB(QWidget* owner = nullptr);

    QFrame* PnlBkGr = nullptr;
    QLabel* LblTxt = nullptr;
    CzColourList* ColListBox = nullptr;
    QPushButton* btnExit = nullptr;

    bool editingText() const { return textTarget_; }
    void SelectTarget(bool text);
    void ChooseColour(TColor c);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showWorking();

    TColor text_ = DescrTextColor;
    TColor bk_ = DescrBkColor;
    bool textTarget_ = true;
};

}  // namespace marvik
