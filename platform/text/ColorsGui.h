#pragma once
// Stored colour numbers (see Colors.h) as QColor and back.

#include <QColor>

#include "Colors.h"

namespace text {

// 0x00BBGGRR as the colour; a system colour (0xFF0000nn, e.g. clBtnFace = -16777201) as the
// matching colour of the application's palette, or a fixed classic colour where the palette has
// no such role; clNone as transparent; clDefault and unknown system numbers as an invalid QColor
// (the caller's default).
QColor fromBgr(qint64 value);

// The 0x00BBGGRR number of an opaque colour (alpha ignored); transparent gives clNone, an invalid
// colour clDefault. System colours are not recovered: the palette may change.
qint64 toBgr(const QColor& color);

}  // namespace text
