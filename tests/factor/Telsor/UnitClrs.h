#pragma once
// The palette of the quality bars: a sample histogram whose bars and text panel are clicked to
// choose which colour to change, and the colour list to take it from. "OK" keeps the choice for
// the program run.

#include <QDialog>

#include "TelsorCore.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace telsor {

class SampleBars;

// The colour at a place of the palette's colour list.
QColor paletteColour(int index);

class TFormClrs : public QDialog {
    Q_OBJECT
  public:
    TFormClrs(QWidget* owner, const BarPalette& current);

    QListWidget* ClrListBox = nullptr;
    SampleBars* shp = nullptr;
    QLabel* PnlText = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;

    const BarPalette& working() const { return work_; }
    bool changed() const { return changed_; }
    int selectedBar() const { return bar_; }  // 1..16
    bool textSelected() const { return textSelected_; }

    void clickSample(int x);  // a click at x on the sample
    void clickText();         // a click on the text panel
    void chooseColour(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void refresh();

    BarPalette work_;
    int bar_ = 1;
    bool textSelected_ = false;
    bool changed_ = false;
};

// Bars 1-4 and 9-12 are positive, 5-8 and 13-16 negative.
inline bool samplePositive(int bar) { return ((bar - 1) / 4) % 2 == 0; }

}  // namespace telsor
