#pragma once
// The scale export dialog: which tests, and all rows, means or only the subject list.

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace shell {

class TFormTest;

// The export mode chosen last in this session (0 all rows, 1 means, 2 subject list).
inline int ScaleExportMode = 0;

class TFormExpo : public QDialog {
    Q_OBJECT
public:
    explicit TFormExpo(TFormTest& main, QWidget* parent = nullptr);

    void exportScales();

    // Asks for the file to write; a save dialog in the shell's folder.
    std::function<QString()> chooseFile;

    QGroupBox* RGroup = nullptr;
    QButtonGroup* RGroupButtons = nullptr;
    QListWidget* ListBoxT = nullptr;
    QGroupBox* RGrMark = nullptr;
    QButtonGroup* RGrMarkButtons = nullptr;
    QPushButton* BtnExpo = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* BtnHelp = nullptr;
    QProgressBar* ProBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFormTest& main_;
};

}  // namespace shell
