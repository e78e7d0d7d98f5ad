#pragma once
// The settings dialog of the portrait test screen, and the settings' stored form in the test's
// display record of tblInit.DB.

#include <QDialog>
#include <array>

#include "CzSettings.h"
#include "framework/core/UnitC0mm0n.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class Table;
}

namespace marvik {

class CzColourList;

// The record as a new installation holds it for these start values.
UnitC0mm0n::TDspSettings DefaultCzRecord(const PortraitSettings& start);
// The network mark and the two font fields that carry the settings.
void StoreIntoRecord(const PortraitSettings& s, UnitC0mm0n::TDspSettings& rec);
// What the dialog loads from the record; BackgroundOn keeps its value.
void LoadFromRecord(const UnitC0mm0n::TDspSettings& rec, PortraitSettings& s);

// The stored record of the test and whether it exists (tblInit.DB has the row).
struct CzRecord {
    UnitC0mm0n::TDspSettings rec;
    bool found = false;
    db::Table* table = nullptr;  // tblInit.DB, to store into; null when it cannot be reached
};
// Reads the record over the defaults of start.
CzRecord LoadCzRecord(db::Table* tblFont, const PortraitSettings& start);
// Writes the record into its row. Throws db::Error.
void WriteCzRecord(CzRecord& r);

// Why the dialog was opened (governs the background check box only).
struct OptnContext {
    bool atTestStart = false;
    bool newTesting = false;  // a new testing or a new record
    int recordPicks = 0;      // picks of the record a testing continues
};

class TFormOptnCz : public QDialog {
    Q_OBJECT
public:
    TFormOptnCz(PortraitSettings& settings, CzRecord& record, OptnContext context,
                QWidget* owner = nullptr);

    QGroupBox* grpBoxBehav = nullptr;
    QLabel* lblAtr = nullptr;
    QLabel* ImgChm = nullptr;
    std::array<QCheckBox*, 3> CBox{};  // CBox0..CBox2
    QCheckBox* CheckBox1 = nullptr;    // background testing
    QCheckBox* CheckBox2 = nullptr;    // show before each testing
    QCheckBox* CheckBox3 = nullptr;    // network mark, never shown
    QComboBox* CBoxZoom = nullptr;
    QLabel* InstrClrs = nullptr;
    QFrame* pnlClrs = nullptr;
    QLabel* LblClrs = nullptr;
    CzColourList* ColorBox1 = nullptr;
    QPushButton* BitBtnDef = nullptr;
    QPushButton* BitBtnExcept = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btnHelpK = nullptr;

    // Which colour the colour list edits.
    enum class Target { None, Antipathy, Sympathy, Screen, InstrText, InstrBk };
    Target target() const { return target_; }
    // A press on the sample picture at picture pixels (x, y).
    void SampleClicked(int x, int y);
    // A press on the instruction sample (left button: text colour).
    void InstrClicked(bool leftButton, const QPoint& at);
    void ChooseColour(TColor c);
    void SetDefaultSettings();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Load();
    void RefreshOptionControls();
    void DrawSampleFrames();
    void FillCardSizeList();
    void BehaviourClicked(int digit);
    void OpenColours(Target t, const QString& caption, const QPoint& topLeft);
    void Accept();

    PortraitSettings& s_;
    CzRecord& record_;
    OptnContext context_;
    PortraitSettings snapshot_;
    Target target_ = Target::None;
    bool settingBoxes_ = false;
    bool loaded_ = false;
};

}  // namespace marvik
