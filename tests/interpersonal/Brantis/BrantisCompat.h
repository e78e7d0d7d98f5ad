#pragma once
// The compatibility of subjects on the three areas of the questionnaire, window-free: the
// subjects of the card index with results and the row of each that is compared (first, marked
// or last), the grid of a reference's dyads with its group means, every subject's means with
// the rest of the group and the group's, and the percentages and marks of a cell.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

#include "BrantisScoring.h"

namespace db {
class Table;
}

namespace brantis {

// The row choice of the radio group " Использовать запись ", kept for the run and shared by
// both windows.
enum { rowFirst = 0, rowMarked = 1, rowLast = 2 };
inline int CompRowChoice = rowFirst;
// The thresholds (percent) of the three areas, kept for the run.
inline std::array<int, 3> CompLevels = {75, 75, 75};

// A subject of the card index with at least one result row.
struct CompMember {
    int noSbj = 0;
    QString fio;
    qint64 noT = 0;  // the row compared
    // Its raw scores from the row's Scales; absent when the blob cannot be read.
    std::optional<std::array<int, kScaleCount>> raw;
};

// The subjects of the card index as filtered, in its order, that have rows, each with the row
// the choice takes (the marked row, or the first when none is marked). db::Error passes.
QVector<CompMember> CompMembers(const db::Table& sbj, const db::Table& rslt, int rowChoice);

using AreaCells = std::array<QString, 3>;

// The dyads of reference r: per member its cell " %d (%d  %d  %d)" in each area, empty for the
// reference itself and for members without scores; the reference's row holds the means over
// the members compared, empty when none was (or when the reference has no scores).
struct DyadGrid {
    QVector<AreaCells> rows;
    int compared = 0;
    std::array<std::array<qint64, 4>, 3> sums{};  // per area, per kind
};
DyadGrid CalcDyads(const QVector<CompMember>& members, int r);

// Every member's means with the others " %0.1f (...)", empty when it has no scores or no other
// member has; the group's means over every ordered pair, empty when there is none. A member's
// cell is written when it is asked for (a grid shows a screenful of a large sample).
struct GroupGrid {
    QString cell(int member, int area) const;
    // Per member its sums with the others per area and kind; the count of others compared is
    // the same for every member with scores (0 for one without).
    QVector<std::array<std::array<qint64, 4>, 3>> sums;
    QVector<qint64> compared;
    AreaCells group;
};
GroupGrid CalcGroup(const QVector<CompMember>& members);

// The four values of a grid cell as shown ("K (rK oK xK)"), written with the decimal separator
// given, each as an exact fraction with the shown decimals; absent for an empty cell.
std::optional<std::array<CompValue, 4>> CellValues(const QString& cell, QChar separator);

// "  <percent> <mark>" of kind n for a value, as the percentage grid shows it.
QString CompGridCell(const CompValue& x, int kind, int level);

}  // namespace brantis
