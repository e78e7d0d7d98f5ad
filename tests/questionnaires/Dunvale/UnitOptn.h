#pragma once
// The display options of the item window: a sample of the window on which the user clicks a
// part to restyle it (left or middle button: its font, right button: its background colour;
// the window and the item panel: their colour). "Принять" puts the sample in force and stores
// it in record 7 of tblInit.DB when that record exists.

#include <QDialog>
#include <array>

#include "framework/core/UnitC0mm0n.h"

class QFrame;
class QLabel;
class QPushButton;

namespace db {
class Table;
}

namespace dunvale {

// Applies a font setting to a label of the item window or its sample: font, text colour and
// the setting's background colour as the label's own.
void ApplyLabelSetting(const UnitC0mm0n::TFontSetting& setting, QLabel* label);

class TFormOptn : public QDialog {
    Q_OBJECT
public:
    // The five restyled labels, in this order.
    enum Part { PartHeading, PartInstruction, PartNote, PartQuestion, PartOption };

    // tblInit: the main window's table on tblInit.DB (null when it is missing). Shows
    // CurDspSettings.
    TFormOptn(QWidget* owner, db::Table* tblInit);

    QFrame* Pan000 = nullptr;
    QLabel* LPart = nullptr;
    QLabel* LAct = nullptr;
    QLabel* LNote = nullptr;
    QLabel* Shape2 = nullptr;
    QFrame* P000 = nullptr;
    QLabel* lblF1 = nullptr;
    QLabel* lblF2 = nullptr;
    QLabel* Shape1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnDef = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BtnAcc = nullptr;

    // The settings the sample shows.
    const UnitC0mm0n::TDspSettings& sample() const { return sample_; }
    QLabel* label(Part part) const { return labels_[part]; }

    // What a click does: on a label (left or middle: font, right: colour), on a panel (colour).
    void labelClicked(Part part, Qt::MouseButton button);
    void panelClicked(bool itemPanel);
    void BtnDefClick();
    void BtnAccClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showSample();
    UnitC0mm0n::TFontSetting& settingOf(Part part);
    void changed(bool any);

    db::Table* tblInit_;
    UnitC0mm0n::TDspSettings sample_;
    std::array<QLabel*, 5> labels_{};
};

}  // namespace dunvale
