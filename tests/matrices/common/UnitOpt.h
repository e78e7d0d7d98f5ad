#pragma once
// The testing-conditions dialog "Настройка": time limits, timer, instruction, time rules,
// demonstration and sound, shown with the packed code of the conditions.

#include <QDialog>
#include <array>

#include "UnitC0mmRav.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace matrices {

class TformOptn : public QDialog {
    Q_OBJECT
public:
    // Works on the testing's conditions; the caller loads them first and stores them after.
    TformOptn(QWidget* owner, Testing& testing);

    // Puts the conditions into the controls (the main window does this before showing).
    void fill();
    // "Принять": the controls into the conditions; false when a custom limit is refused.
    bool apply();

    // Per time limit (one, or one per set).
    std::array<QGroupBox*, 2> RgTime{};
    std::array<QButtonGroup*, 2> RgTimeGroup{};
    std::array<QLineEdit*, 2> EditMin{};
    std::array<QCheckBox*, 2> CbTimer{};
    QCheckBox* CbInstr = nullptr;
    QCheckBox* CbInstrTime = nullptr;
    QCheckBox* CbJoin = nullptr;
    QCheckBox* CbViewTime = nullptr;
    QCheckBox* CbSound = nullptr;
    QSpinBox* SpinAnim = nullptr;
    QSpinBox* SpinExpo = nullptr;
    QScrollBar* SbSpeed = nullptr;
    QScrollBar* SbFlicker = nullptr;
    QPushButton* BtnPuzzle = nullptr;
    QLabel* LblCode = nullptr;
    QPushButton* BtnHelp = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnOk = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    int limits() const { return testing_.twoSets() ? 2 : 1; }
    int speedBase() const { return testing_.twoSets() ? 34 : 32; }
    void activate();
    void changed();
    void showCode();
    bool readLimit(int i, bool zeroAllowed, int& index, int& minutes);
    void choosePuzzle();

    Testing& testing_;
    bool filling_ = false;
};

}  // namespace matrices
