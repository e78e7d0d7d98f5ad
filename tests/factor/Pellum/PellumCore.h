#pragma once
// What the children's and teenagers' program computes apart from its windows: the rows marked
// by date and the subject multi-selection by range.

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>


namespace db {
class Table;
}

namespace pellum {

// "Пометить все с данной датой": every subject of the card index (its order and filter as in
// `subjects`) that has rows in the result table gets as its marked row (IntComm) the NoT of its
// first row dated `date`, or 0 when it has none. One statement in one transaction; db::Error
// passes on.
void MarkRowsOfDate(db::Table& subjects, const QString& rsltTable, const QDate& date);

// A click on a subject of the card index with Ctrl or Shift, on the framework's selection
// (SlctSbj, SlctFrom, SlctTo): Ctrl toggles the subject; Shift moves an end of the range
// (starting one when none is started) and selects every existing number in it, ascending.
// existing gives the subject numbers of the card index in a range, ascending.
void SubjectClick(int noSbj, bool ctrl, bool shift,
                  const std::function<QVector<int>(int from, int to)>& existing);

}  // namespace pellum
