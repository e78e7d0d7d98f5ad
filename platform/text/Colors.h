#pragma once
// Colours as the old programs stored them: numbers 0x00BBGGRR (blue-green-red), with the
// system colours as negative numbers 0xFF0000nn (nn = the system colour index). The numbers are
// kept as they are in tables and settings texts; ColorsGui.h turns them into QColor.

#include <QString>
#include <QtGlobal>

namespace text {

constexpr qint64 kSystemColorBase = -16777216;  // 0xFF000000 as a signed 32-bit number

constexpr qint64 clBlack = 0x000000;
constexpr qint64 clMaroon = 0x000080;
constexpr qint64 clGreen = 0x008000;
constexpr qint64 clOlive = 0x008080;
constexpr qint64 clNavy = 0x800000;
constexpr qint64 clPurple = 0x800080;
constexpr qint64 clTeal = 0x808000;
constexpr qint64 clGray = 0x808080;
constexpr qint64 clSilver = 0xC0C0C0;
constexpr qint64 clRed = 0x0000FF;
constexpr qint64 clLime = 0x00FF00;
constexpr qint64 clYellow = 0x00FFFF;
constexpr qint64 clBlue = 0xFF0000;
constexpr qint64 clFuchsia = 0xFF00FF;
constexpr qint64 clAqua = 0xFFFF00;
constexpr qint64 clWhite = 0xFFFFFF;
constexpr qint64 clLtGray = 0xC0C0C0;
constexpr qint64 clDkGray = 0x808080;
constexpr qint64 clMoneyGreen = 0xC0DCC0;
constexpr qint64 clSkyBlue = 0xF0CAA6;
constexpr qint64 clCream = 0xF0FBFF;
constexpr qint64 clMedGray = 0xA4A0A0;

constexpr qint64 clScrollBar = kSystemColorBase + 0;
constexpr qint64 clBackground = kSystemColorBase + 1;
constexpr qint64 clActiveCaption = kSystemColorBase + 2;
constexpr qint64 clInactiveCaption = kSystemColorBase + 3;
constexpr qint64 clMenu = kSystemColorBase + 4;
constexpr qint64 clWindow = kSystemColorBase + 5;
constexpr qint64 clWindowFrame = kSystemColorBase + 6;
constexpr qint64 clMenuText = kSystemColorBase + 7;
constexpr qint64 clWindowText = kSystemColorBase + 8;
constexpr qint64 clCaptionText = kSystemColorBase + 9;
constexpr qint64 clActiveBorder = kSystemColorBase + 10;
constexpr qint64 clInactiveBorder = kSystemColorBase + 11;
constexpr qint64 clAppWorkSpace = kSystemColorBase + 12;
constexpr qint64 clHighlight = kSystemColorBase + 13;
constexpr qint64 clHighlightText = kSystemColorBase + 14;
constexpr qint64 clBtnFace = kSystemColorBase + 15;
constexpr qint64 clBtnShadow = kSystemColorBase + 16;
constexpr qint64 clGrayText = kSystemColorBase + 17;
constexpr qint64 clBtnText = kSystemColorBase + 18;
constexpr qint64 clInactiveCaptionText = kSystemColorBase + 19;
constexpr qint64 clBtnHighlight = kSystemColorBase + 20;
constexpr qint64 cl3DDkShadow = kSystemColorBase + 21;
constexpr qint64 cl3DLight = kSystemColorBase + 22;
constexpr qint64 clInfoText = kSystemColorBase + 23;
constexpr qint64 clInfoBk = kSystemColorBase + 24;
constexpr qint64 clHotLight = kSystemColorBase + 26;
constexpr qint64 clGradientActiveCaption = kSystemColorBase + 27;
constexpr qint64 clGradientInactiveCaption = kSystemColorBase + 28;
constexpr qint64 clMenuHighlight = kSystemColorBase + 29;
constexpr qint64 clMenuBar = kSystemColorBase + 30;

constexpr qint64 clNone = 0x1FFFFFFF;
constexpr qint64 clDefault = 0x20000000;

// The colour of a name such as "clBtnFace" or "clRed" (letter case ignored), or a number written
// in decimal or as "$00BBGGRR"/"0x00BBGGRR"; ok is false (and the result clBlack) otherwise.
qint64 colorByName(const QString& name, bool* ok = nullptr);

// The Russian name a user reads for a colour name such as "clBtnFace" or "clRed" (letter case
// ignored); empty for a name that is not one.
QString colorCaption(const QString& name);

// True for the system colours (0xFF0000nn).
bool isSystemColor(qint64 color);

// A 32-bit stored value (as read from an integer field) taken as the signed colour number.
inline qint64 normalizeColor(qint64 value) { return static_cast<qint32>(static_cast<quint32>(value)); }

// The blue-green-red number of red, green and blue parts (the old RGB function).
constexpr qint64 rgbColor(int r, int g, int b) {
    return (qint64(b & 0xFF) << 16) | (qint64(g & 0xFF) << 8) | qint64(r & 0xFF);
}

}  // namespace text
