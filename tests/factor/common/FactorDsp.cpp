/*
 * Small helpers for the factor test's display settings: testing and setting one bit of an option
 * word, filling a complete settings record with defaults, and turning a bevel number into a Qt
 * frame style. They keep no state, so they can be called in any order. The option word and the
 * packed sizes built here are read back through the bit constants and packedWidth or packedHeight
 * of the header.
 */
#include "FactorDsp.h"

#include <QStringList>

#include "text/Colors.h"

namespace factor {

bool BitIsSet(int value, int bit) {
    // Read as a signed number: bit 31 never counts as set.
    return qint32(value & qint32(1u << (bit & 31))) > 0;
}

// A zero or negative on clears the bit. SetBitState(8, 1, 1) gives 8 | 2 = 10.
int SetBitState(int value, int on, int bit) {
    const qint32 mask = qint32(1u << (bit & 31));
    return on > 0 ? (value | mask) : (value & ~mask);
}

UnitC0mm0n::TDspSettings FillDefaultDspSettings() {
    using namespace UnitC0mm0n;
    TDspSettings d;
    d.clWnd = text::clBtnFace;
    d.clFrm = text::clBtnFace;
    SetFontSetting("Arial", 12, fsBold, 204, text::clBlack, text::clBtnFace, 0, d.FntTxt);
    SetFontSetting("Arial", 10, fsBold, 204, text::clNavy, text::clBtnFace, 4, d.FntPrss);
    SetFontSetting("Arial", 10, 0, 204, text::clBlack, text::clBtnFace, 3, d.FntFree);
    for (TFontSetting* f : {&d.FntSubTest, &d.FntCom, &d.FntType})
        SetFontSetting("Arial", 9, 0, 204, text::clBlack, text::clBlack, 0, *f);
    // 10 is binary 1010: bits 1 and 3 set, bit 2 clear.
    d.Scr = 10;
    // Packed as 625 + 41 * 65536 = 2687601.
    d.TxtSz = packSize(625, 41);
    d.BtnSz = packSize(625, 25);
    return d;
}

// The position in the list is the style number that applyBevel takes, so both must keep the same
// order.
QStringList bevelCaptions() {
    return {QStringLiteral("нет"),      QStringLiteral("канавка"),  QStringLiteral("рамка"),
            QStringLiteral("выпуклый"), QStringLiteral("вогнутый"), QStringLiteral("+выпукый"),
            QStringLiteral("+вогнутый")};
}

void applyBevel(QFrame* frame, int style) {
    // (outer, inner): 1 lowered+raised reads as a groove, 2 raised+lowered as a ridge; the
    // doubled styles are drawn twice as thick.
    switch (style) {
        case 1: frame->setFrameStyle(QFrame::Box | QFrame::Sunken); frame->setLineWidth(1); break;
        case 2: frame->setFrameStyle(QFrame::Box | QFrame::Raised); frame->setLineWidth(1); break;
        case 3: frame->setFrameStyle(QFrame::Panel | QFrame::Raised); frame->setLineWidth(1); break;
        case 4: frame->setFrameStyle(QFrame::Panel | QFrame::Sunken); frame->setLineWidth(1); break;
        case 5: frame->setFrameStyle(QFrame::Panel | QFrame::Raised); frame->setLineWidth(2); break;
        case 6: frame->setFrameStyle(QFrame::Panel | QFrame::Sunken); frame->setLineWidth(2); break;
        // Style 0 and numbers outside 1..6 end here without a frame.
        default: frame->setFrameStyle(QFrame::NoFrame); break;
    }
}

}  // namespace factor
