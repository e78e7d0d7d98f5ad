#pragma once
// Settings of the portrait test screen: card size, colours, card behaviour, background testing;
// their packing into the two font fields of the test's display record; the card size list.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace marvik {

// Colours as the display record stores them: $00BBGGRR, or a system colour.
using TColor = qint32;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clBtnFace = TColor(0xFF00000F);

struct PortraitSettings {
    double ScreenFitFactor = 1.0;
    double DefaultCardScale = 1.0;
    double CardScale = 1.0;
    TColor ScreenColor = clGray;
    TColor InstrBkColor = clBtnFace;
    TColor InstrTextColor = clBlack;
    TColor SympathyColor = clRed;
    TColor AntipathyColor = clNavy;
    int CardBehaviour = 0;
    bool BackgroundOn = false;
    bool ShowOptionsBeforeTest = true;
    bool NetworkMark = false;  // clWnd = 1: the record is marked for network tests
};

// The start values for a screen of the given height in pixels.
PortraitSettings DefaultPortraitSettings(int screenHeight);

// The colour and size values that travel in the two font fields.
struct CzFontValues {
    // FntFree: size = screen colour, colour = sympathy, background = antipathy, spare = scale.
    int freeSize = 0;
    TColor freeColor = 0, freeBkColor = 0;
    int freeSpare = 0;
    // FntSubTest: size 9, colour = instruction text, background = instruction, spare = flags.
    TColor subColor = 0, subBkColor = 0;
    int subSpare = 0;
};
CzFontValues PackPortraitSettings(const PortraitSettings& s);
// Loads what the dialog takes from the stored record; BackgroundOn keeps its value.
void UnpackPortraitSettings(const CzFontValues& v, int clWnd, PortraitSettings& s);

// The card size list of the settings dialog: items "NN%" and the selected index.
struct CardSizeList {
    QStringList items;
    int selected = -1;
};
CardSizeList FillCardSizeList(double screenFit, double defaultCardScale, double cardScale);
// The scale an item of the list stands for ("75%" gives 0.75).
double CardScaleOfItem(const QString& item);

// Whether the background check box may be changed: a background testing that has begun on the
// record being continued cannot be switched off.
bool BackgroundBoxEnabled(bool atTestStart, bool newTesting, int recordPicks, bool backgroundOn);

}  // namespace marvik
