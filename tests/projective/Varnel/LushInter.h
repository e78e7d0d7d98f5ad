#pragma once
// Interpretation of a colour testing by colour pairs: which functional positions (+ +, × ×,
// = =, − − and + −) the subject's choices give to which ordered pairs of colours, and the ids
// of their texts in LushIntTbl. QtCore only.

#include <QString>
#include <QVector>

#include "UnitC0mmLush.h"

namespace varnel {

// Function codes: a group's number g (0 +, 1 ×, 2 =, 3 −) gives 16g + g; 0x03 and 0x30 are
// the combination + −.
enum FunctionCode : int { fcFirst = 0x00, fcSecond = 0x11, fcMiddle = 0x22, fcLast = 0x33,
                          fcPlusMinus = 0x03, fcMinusPlus = 0x30 };

struct InterpretationEntry {
    int code = 0;
    int a = 0, b = 0;  // colour numbers 0..7
    bool operator==(const InterpretationEntry&) const = default;
};
using EntryList = QVector<InterpretationEntry>;

// The entries of one valid choice: its four groups, then the rejected colours and the + −
// combinations of its stressed positions.
EntryList SingleChoiceEntries(const ColourChoice& s);
// The entries of two valid choices that differ: the groups of choice 2 by the colour pairs it
// shares with choice 1, then the appended entries.
EntryList TwoChoiceEntries(const ColourChoice& a, const ColourChoice& b);

// The id of an entry in LushIntTbl: its block's base + 8a + b + 1; a code of no block counts
// as the first block.
int EntryId(const InterpretationEntry& e);

// Which entries an interpretation uses, for the choices that are eligible (checked and valid):
// one eligible choice, or two identical ones (then choice 2), by the single-choice rule; two
// differing ones by the two-choice rule. Empty when none is eligible.
EntryList ColourPairEntries(const std::array<ColourChoice, 2>& choices,
                            const std::array<bool, 2>& eligible);
// The ids of the entries, ascending, each once.
QVector<int> EntryIds(const EntryList& entries);
// The filter on LushIntTbl that keeps those ids: "(id=29) or (id=99) ...".
QString IdFilterText(const QVector<int>& ids);

}  // namespace varnel
