#pragma once
// Statistics of needs over a sample of portrait-test results: how the picks spread over the 48
// elements (series × need), the correlation and the probability of correspondence of every pair
// of elements, and the elements that go with a base element above a level. An empty sample
// gives zeros and undefined correlations, never a division by zero. QtCore only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "CzTypes.h"

namespace marvik {

// A complete result row of the sample.
struct NeedsRow {
    QByteArray response;  // the 54 pick characters
    bool background = false;
    bool mrk = false;
    int summ = 0;
};

// The label of element e = (series − 1) × 8 + need (1..48): "1h" .. "6m".
QString ElementLabel(int e);
inline int ElementSeries(int e) { return (e - 1) / 8 + 1; }
inline int ElementNeed(int e) { return (e - 1) % 8 + 1; }

// A pair of elements.
struct ElementPair {
    bool defined = false;  // the correlation exists (neither element is constant over the classes)
    double r = 0;          // Pearson coefficient; 2.0 when not defined
    qint64 a = 0;          // n Σxy − Σx Σy
    qint64 b = 0, c = 0;   // n Σx² − (Σx)², n Σy² − (Σy)²
    Share p;               // probability of correspondence
    // r × 100 >= level, decided exactly.
    bool correlationAtLeast(int level) const;
    bool probabilityAtLeast(int level) const;
};

class NeedsStatistics {
public:
    int plan = 0;    // 0 "передний", 1 "задний", 2 "оба"
    int choice = 0;  // "первые", "последние", "выбранные", "невыбранные", "первоплановые",
                     // "заднеплановые", "все"
    bool merge = false;  // "симпатия-антипатия": classes 1 and 2, 3 and 4 as one

    void clear();
    // The complete rows of one subject, in the order the card index lists them.
    void addSubject(const QVector<NeedsRow>& rows);
    // Ends the walk: merges the classes when asked.
    void finish();

    int results() const { return results_; }
    // Count of picks of row 0 (all) or class 1..4 at the element's portrait.
    int count(int e, int row) const;
    // All picks of series s.
    int seriesTotal(int s) const;
    // The value axis of the distribution chart runs from −h to h (100 when nothing was picked).
    int barScale() const;
    // The four bars of element e in per cent of its series' picks: classes 1 and 2 upward,
    // 3 and 4 downward (negative); 0 for a series without picks.
    std::array<double, 4> bars(int e) const;

    ElementPair pair(int e1, int e2) const;

private:
    bool takes(const NeedsRow& r) const;
    void add(const NeedsRow& r);
    // [series 0..5][row 0..4][position 0..7]
    std::array<std::array<std::array<int, 8>, 5>, 6> n_{};
    int results_ = 0;
};

// The matrix text of a pair cell (element indexes 1..48, i < j above the diagonal).
struct NeedsCells {
    QString upper;  // correlation, " %0.2f", empty when undefined or, in serial view, needs differ
    QString lower;  // probability, " %0.2f", empty in serial view when the needs differ
};
NeedsCells PairCells(const ElementPair& p, int e1, int e2, bool serial);

// The reference needs of base element n at a level (−100..100): lines of the reference panel.
QStringList ReferenceLines(const NeedsStatistics& st, int base, int level, bool serial,
                           const QString& baseText);

}  // namespace marvik
