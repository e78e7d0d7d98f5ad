#pragma once
// What the inventories' standard (typical) profile windows share without a window: the Pearson
// correlation of a result with a profile, the search for the nearest profile, and the sums of a
// sample of stored results for a profile built from a sample.

#include <QVector>
#include <functional>

namespace db {
class Table;
}

namespace UnitC0mm0n {

// Pearson r of two equally long value lists; 0 when either list is constant (the spread
// sqrt(|Σdx² Σdy²|) is at most 1e-6).
double ProfileCorrelation(const QVector<double>& x, const QVector<double>& y);

struct NearestProfile {
    qint64 key = -1;  // the row of the nearest profile, -1 when the table is empty
    double r = -2;
};

// Walks the profile table from its first row: computes r of each row (correlation reads the
// row's values), writes Corr = r × 100 (halves to even) into it and keeps the first row with the
// highest r; leaves the table on that row. The Corr writes go in one transaction.
NearestProfile FindNearestProfile(db::Table& types,
                                  const std::function<double(const db::Table&)>& correlation);

// Appends a user profile to a profile table keyed by Notp, names it "Новый профиль №<Notp>" and
// leaves the table on it.
void AppendUserProfile(db::Table& types);

struct SampleSums {
    int rows = 0;          // result rows that entered the sample
    QVector<qint64> sums;  // per Scales word 1..words, at index 0..words-1
};

// Sums words 1..words of the Scales blob over the result rows, in rsltTable (a table of the
// database with no master link), of every subject that sbj shows under its filter in force.
// Rows without answers (Summ 0) are left out: an empty row made for a testing that never took
// place is no member of the sample.
SampleSums SumSampleScales(const db::Table& sbj, const db::Table& rsltTable, int words);

}  // namespace UnitC0mm0n
