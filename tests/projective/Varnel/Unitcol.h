#pragma once
// The colour test's settings dialog: the card colours, the cards taken per round and the
// initialising number of the card order, with a preview of the two orders it gives.

#include <QDialog>
#include <array>

#include "ColourSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnel {

class TFormSColor : public QDialog {
    Q_OBJECT
public:
    TFormSColor(const ColourSettings& settings, QWidget* owner = nullptr);

    // The settings as the dialog leaves them (after it closed).
    ColourSettings settings() const { return s_; }

    std::array<QPushButton*, 9> Pnl{};  // Pnl0..Pnl7 the cards, Pnl8 the strip
    QPushButton* ShpTest = nullptr;     // the colour before the last edit
    QLabel* lblCol = nullptr;
    QPushButton* btnDefault = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* btnTest = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* chbox78 = nullptr;
    QCheckBox* chboxinstr = nullptr;
    QPushButton* Button1 = nullptr;

    // Edits colour position 0..8; chooser returns the colour picked, or an invalid one.
    void EditCardColour(int position);
    void PreviewCardOrder();
    // Replaced in tests; by default the colour dialog.
    std::function<QColor(const QColor&)> chooser;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void paintSamples();
    bool readSeed(qint32& seed) const;

    ColourSettings s_;
    std::array<TColor, 9> copy_{};
    int editing_ = -1;
    TColor before_ = 0;
    bool seeded_ = false;
    bool filling_ = false;  // the dialog puts the stored number in: no new number
    CardRandom random_;
};

}  // namespace varnel
