#pragma once
// The rules of the character-type test screen, apart from its widgets (QtCore only): a page is
// one topic in one pass with three choice slots; the topic's last statement is a choice of its
// own; at most three choices a page; where a testing resumes; how a topic's statements split
// into two columns.

#include <QVector>

#include "SaxtelScoring.h"

namespace saxtel {

// Whether statement s (1..n) is among the page's choices.
bool PageHolds(const Answers& answers, int page, int statement);
// The page's choices in slot order (empty slots left out).
QVector<int> PageChoices(const Answers& answers, int page);

enum class TickOutcome { Changed, Refused };
// A statement's box ticked (on) or cleared (off) on a page. Ticking the topic's last statement
// makes it the page's only choice; ticking another takes the first free slot and drops the
// last statement; with no free slot the tick is refused and nothing changes. Clearing empties
// the statement's slot.
TickOutcome TickStatement(Answers& answers, int page, int statement, bool on);

// The page a testing opens on: the first page without a choice, in pass 1 before pass 2;
// page 1 when every page (or none) has one, and always in view mode.
int StartPage(const Answers& answers, bool testing);

// How many statements stand in the first column, from their heights: with h(k) the height of
// statements 1..k (each with its gap), the first column ends at the last i + 1 for which
// h(n) < 2·h(i) still held going down from n - 1 (at least statement 2).
int FirstColumnLength(const QVector<int>& heights);

}  // namespace saxtel
