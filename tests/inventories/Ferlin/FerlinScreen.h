#pragma once
// The test screen's own rules: four answer panels in a two-by-two block ("Верно" and
// "Неверно" above, "Пожалуй, верно" and "Пожалуй, неверно" below) and the arrow keys that move
// the highlight within the block. QtCore only.

#include <QRect>
#include <QString>
#include <array>

namespace ferlin {

// Captions of the answer codes 1..4 (index code - 1) and their panels' names.
QString answerCaption(int code);
const char* answerPanelName(int code);

// Where the panels of the codes 1..4 stand (index code - 1): w is the panel size setting, h =
// round(w × 0.2 / 0.8); every panel is w + h wide and h high; the upper row at top, the lower
// one h + 8 pixels lower; the block centred in a screen areaWidth wide.
std::array<QRect, 4> answerPanelRects(int w, int areaWidth, int top);

// The highlighted answer after an arrow key (Qt::Key_Left, _Right, _Up, _Down): with one
// highlighted the key switches column (1 <-> 3, 2 <-> 4) or row (1 <-> 2, 3 <-> 4); with none,
// Left and Up highlight 1, Right 3 and Down 2. Other keys keep the highlight.
int arrowAnswer(int key, int current);

}  // namespace ferlin
