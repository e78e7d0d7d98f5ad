#pragma once
// The statistics of the colour test's indices: one bar per result row of a subject
// (individual) or per subject of the card index with the subject's averages (group), and the
// means of each choice over every row counted. Sums stay exact, so a mean that ends in a half
// prints as it should. QtCore only.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <vector>

#include "UnitC0mmLush.h"

namespace varnel {

struct StatBar {
    int label = 0;  // the row number (individual) or the subject's NoSbj (group)
    std::array<std::array<double, 4>, 2> value{};  // per choice, by IndexSlot
    std::array<bool, 2> valid{};                   // false: no valid value, drawn as 100
};

class ColourStatistics {
public:
    // Individual mode: one bar per row of the subject, labelled 1, 2, ... in the rows' order.
    void addRows(const QVector<QByteArray>& resps);
    // Group mode: one bar for the subject, its average over its rows per choice.
    void addSubject(int noSbj, const QVector<QByteArray>& resps);

    const std::vector<StatBar>& bars() const { return bars_; }
    // Whether any row had a valid choice k (1, 2), and the mean of its index over those rows.
    bool hasMean(int k) const { return count_[k - 1] > 0; }
    double mean(int k, IndexSlot slot) const;
    QString meanText(int k, IndexSlot slot) const;  // "%1.1f", exact
    // The chart title of an index: its name followed by the means of the choices that have
    // one; the design title when neither has.
    QString chartTitle(IndexSlot slot) const;

private:
    // Sums of one subject's rows per choice; counts of valid rows per choice.
    struct Sums {
        std::array<std::array<qint64, 4>, 2> sum{};
        std::array<qint64, 2> count{};
    };
    Sums sumRows(const QVector<QByteArray>& resps, bool barPerRow);

    std::vector<StatBar> bars_;
    std::array<std::array<qint64, 4>, 2> total_{};
    std::array<qint64, 2> count_{};
};

// The chart titles as designed and the names that go before the means, by IndexSlot.
QString StatDesignTitle(IndexSlot slot);
QString StatName(IndexSlot slot);

}  // namespace varnel
