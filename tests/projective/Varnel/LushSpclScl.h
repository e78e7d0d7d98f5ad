#pragma once
// The answer-distribution window set up for the colour test: its items are the 16 places of a
// result row (choice 1, then choice 2), its options the 8 colours in the cards' colours.

#include "ColourSettings.h"
#include "framework/core/SpclSclCalc.h"

namespace varnel {

// The codes of a Resp: per place the colour + 1, 0 for a blank; another character is answered
// but names no colour (255).
std::vector<quint8> LushPlaceCodes(const QByteArray& resp);

UnitSpclScl::TSpclSclTest LushSpclScl(const ColourSettings& settings);

}  // namespace varnel
