#pragma once
// The choice of what a result text file holds: the general, detailed, closed and additional
// interpretation. The choice lasts for the program run (CurOutputParts); closing the dialog
// otherwise than by "Ок" writes nothing.

#include <QDialog>

#include "FactorOutputs.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace factor {

class TFormSaveF : public QDialog {
    Q_OBJECT
  public:
    // helpContext: the test help's context of the dialog.
    TFormSaveF(QWidget* owner, int helpContext);

    QLabel* StaticText1 = nullptr;
    QListWidget* CListBox = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnHelpK = nullptr;
};

// Shows the dialog; true (and CurOutputParts set) when the user confirmed with "Ок".
bool ChooseOutputParts(QWidget* owner, int helpContext);

}  // namespace factor
