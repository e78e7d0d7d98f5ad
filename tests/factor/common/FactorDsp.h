#pragma once
// Display settings of the factor test screen: the family's defaults, the option bits and the
// 3D bevel styles kept with the fonts.

#include <QFrame>

#include "framework/core/UnitC0mm0n.h"

namespace factor {

// Bits of the option word Scr.
inline constexpr int kBitMarks = 1;        // answer mark boxes shown
inline constexpr int kBitQstnLeft = 2;     // question left-aligned (clear: centred)
inline constexpr int kBitAnswersLeft = 3;  // answers left-aligned (clear: centred)

bool BitIsSet(int value, int bit);
int SetBitState(int value, int on, int bit);

// Sizes packed as width in bits 0-15 and height in bits 16-31.
inline int packedWidth(int v) { return v & 0xFFFF; }
inline int packedHeight(int v) { return (v >> 16) & 0xFFFF; }
inline int packSize(int w, int h) { return w + h * 65536; }

// The family's defaults: grey window and question panel, Arial 12 bold question, Arial 10
// answers (selected bold navy, sunken; free regular black, raised), marks on, answers
// left-aligned, a 625-pixel wide question of 41 and answers of 25 pixels.
UnitC0mm0n::TDspSettings FillDefaultDspSettings();

// Bevel styles 0..6 and their captions.
QStringList bevelCaptions();
void applyBevel(QFrame* frame, int style);

}  // namespace factor
