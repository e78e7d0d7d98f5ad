#pragma once
// What the review of a stored testing shows apart from its widgets: the kind of each answer,
// the bars of the item times (in item order or sorted by time), the pie's counts, the footer
// texts and the scrolling of the bar chart.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "UnitC0mmRav.h"

namespace matrices {

// '0' skipped, '1' wrong, '2' right.
char ItemStatus(const Testing& t, int item);

struct ReviewBars {
    QVector<int> order;    // the item shown at each bar position (1-based items)
    QVector<int> seconds;  // its seconds
    QVector<char> status;  // its kind of answer
    bool enabled = false;  // some item has seconds: the chart is drawn
};
// With ordered the positions are sorted by time, largest first, by a selection sort with swaps
// (the first of equal times is taken for each position; equal times do not keep item order).
ReviewBars FillReviewBars(const Testing& t, bool ordered);

// The pie's counts: wrong, right, skipped.
std::array<int, 3> ReviewCounts(const Testing& t);

// The pie's footer: the score line and the time line(s).
QString ReviewFooter(const Testing& t);

// The bar chart's first visible position (0-based; bars firstBar + 1 .. firstBar + perPage are
// shown) after scrolling to bar b (1-based).
int ScrollToBar(int bar, int firstBar, int perPage);

}  // namespace matrices
