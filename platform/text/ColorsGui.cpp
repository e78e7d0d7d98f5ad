/*
 * Translates between stored blue-green-red colour numbers and QColor. Going in, a number is first
 * brought to its signed 32-bit form, then tested for the two special values, then for a system
 * colour, and last split into its three bytes. System colours are looked up in the palette at the
 * moment of the call, so nothing is cached and a result kept by a caller does not follow a later
 * palette change. Going out, only plain numbers and the two special values are produced.
 */
#include "ColorsGui.h"

#include <QGuiApplication>
#include <QPalette>

namespace text {
namespace {

QPalette currentPalette() {
    // qGuiApp is null until the application object exists, so an early call gets a default
    // palette.
    return qGuiApp ? QGuiApplication::palette() : QPalette();
}

}  // namespace

QColor fromBgr(qint64 value) {
    // An integer field may deliver clBtnFace as 4278190095 (0xFF00000F). Taken as signed 32 bits
    // it becomes -16777201, the form the constants below are compared in.
    value = normalizeColor(value);
    // Must come before the range test at the end: clNone is 0x1FFFFFFF, above 0x02FFFFFF, and
    // would otherwise come back invalid instead of transparent.
    if (value == clNone) return QColor(Qt::transparent);
    if (value == clDefault) return QColor();
    if (isSystemColor(value)) {
        const QPalette p = currentPalette();
        // The difference is the system colour index, for example -16777201 + 16777216 = 15.
        switch (static_cast<int>(value - kSystemColorBase)) {
            case 0: return p.color(QPalette::Button);                  // clScrollBar
            case 1: return QColor(0, 0, 0);                            // clBackground
            case 2: return p.color(QPalette::Highlight);               // clActiveCaption
            case 3: return QColor(191, 205, 219);                      // clInactiveCaption
            case 4: return p.color(QPalette::Window);                  // clMenu
            case 5: return p.color(QPalette::Base);                    // clWindow
            case 6: return QColor(100, 100, 100);                      // clWindowFrame
            case 7: return p.color(QPalette::WindowText);              // clMenuText
            case 8: return p.color(QPalette::Text);                    // clWindowText
            case 9: return p.color(QPalette::HighlightedText);         // clCaptionText
            case 10: return QColor(180, 180, 180);                     // clActiveBorder
            case 11: return QColor(244, 247, 252);                     // clInactiveBorder
            case 12: return QColor(171, 171, 171);                     // clAppWorkSpace
            case 13: return p.color(QPalette::Highlight);              // clHighlight
            case 14: return p.color(QPalette::HighlightedText);        // clHighlightText
            case 15: return p.color(QPalette::Button);                 // clBtnFace
            case 16: return p.color(QPalette::Dark);                   // clBtnShadow
            case 17: return p.color(QPalette::Disabled, QPalette::Text);  // clGrayText
            case 18: return p.color(QPalette::ButtonText);             // clBtnText
            case 19: return QColor(0, 0, 0);                           // clInactiveCaptionText
            case 20: return p.color(QPalette::Light);                  // clBtnHighlight
            case 21: return p.color(QPalette::Shadow);                 // cl3DDkShadow
            case 22: return p.color(QPalette::Midlight);               // cl3DLight
            case 23: return p.color(QPalette::ToolTipText);            // clInfoText
            case 24: return p.color(QPalette::ToolTipBase);            // clInfoBk
            case 26: return p.color(QPalette::Link);                   // clHotLight
            case 27: return QColor(185, 209, 234);                     // clGradientActiveCaption
            case 28: return QColor(215, 228, 242);                     // clGradientInactiveCaption
            case 29: return p.color(QPalette::Highlight);              // clMenuHighlight
            case 30: return p.color(QPalette::Window);                 // clMenuBar
            // Index 25 has no constant in Colors.h and ends here, as do indexes above 30.
            default: return QColor();
        }
    }
    // High bytes 1 and 2 mark palette-relative colours of the old platform; the low three bytes
    // still hold the colour.
    if (value < 0 || value > 0x02FFFFFF) return QColor();
    // Red is the lowest byte: clSkyBlue 0xF0CAA6 gives red 166, green 202, blue 240. A high byte
    // of 1 or 2 is dropped by the masks.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

qint64 toBgr(const QColor& color) {
    // Validity is asked first, because an invalid QColor still answers with channel values and
    // would be stored as an ordinary colour.
    if (!color.isValid()) return clDefault;
    if (color.alpha() == 0) return clNone;
    return rgbColor(color.red(), color.green(), color.blue());
}

}  // namespace text
