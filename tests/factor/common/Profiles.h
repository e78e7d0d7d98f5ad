#pragma once
// Correlations of factor profiles, for the standard types and the result correlation window.

#include <QVector>

namespace factor {

// The Pearson correlation of two profiles in percent, truncated toward zero: 100 when they rise
// and fall alike, -100 when exactly opposite, 0 when either is flat. The sums are exact (wide
// integers), so equal profiles give exactly 100 and a quotient just below 100 gives 99, and no
// value a user can store makes them overflow. Profiles that are sums over a number of testings
// correlate as their means do.
int PearsonPercent(const QVector<qint64>& x, const QVector<qint64>& y);

// TypeCorrelation: the subject's stens against a type's values (stens x 100).
int TypeCorrelation(const QVector<int>& stens, const QVector<qint64>& type100);

}  // namespace factor
