#pragma once
// The export-scope dialog asked before a card-index export: which subjects' rows to export.
// ExportScope keeps the choice in its low 4 bits; 16 or more afterwards means "do not export".

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace UnitC0mm0n {

// Whether the dialog's outcome in ExportScope asks for an export.
inline bool ExportChosen(int scope) { return (scope & 0xFF) < 16; }

class TFormExport : public QDialog {
    Q_OBJECT
  public:
    explicit TFormExport(QWidget* owner = nullptr);

    QGroupBox* RGroup = nullptr;
    QButtonGroup* RGroupButtons = nullptr;
    QGroupBox* rgSepar = nullptr;  // disabled: the exports use the tilde; a program may enable it
    QButtonGroup* rgSeparButtons = nullptr;
    QPushButton* btnExpo = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* bntHelp = nullptr;
    int helpContext = 15;  // context in the test's own help file

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool activated_ = false;
};

}  // namespace UnitC0mm0n
