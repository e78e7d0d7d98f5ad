#pragma once
// The sample statistics of the sphere scores over every result row of the card index (in its
// filter): per sphere the mean, the standard deviation, the share of the sample not above the
// current result and the histogram of the scores 0..60. Rows without a fully answered item do
// not enter. The card index is streamed, never held whole.

#include <array>

#include "HestorScoring.h"
#include "QuestStat.h"

namespace db {
class Table;
}

namespace hestor {

class SphereSample {
  public:
    SphereSample() : SphereSample(HestorScores{}) {}
    explicit SphereSample(const HestorScores& current);
    // Adds one row's answers (nothing when no item is fully answered).
    void add(const Answers& answers);
    int count() const { return stat_.count(); }
    int current(int sphere) const { return stat_.current(sphere - 1); }
    double mean(int sphere) const { return stat_.mean(sphere - 1); }
    double sd(int sphere) const { return stat_.sd(sphere - 1); }
    double percentNotAbove(int sphere) const { return stat_.percentNotAbove(sphere - 1); }
    // Per cent of the sample with this score.
    double percentWithScore(int sphere, int score) const;
    // "<name> (X=%1.1f SD=%1.1f P=%1.1f)".
    QString title(int sphere) const;
    // The same figures as the questionnaires' statistics take them (spheres 0-based).
    const quest::HistStat& stat() const { return stat_; }

  private:
    quest::HistStat stat_;
};

// The sample over the card index as filtered (only the given subjects when `only` is set).
// Database errors pass.
SphereSample SampleOfCardIndex(const db::Table& sbj, const db::Table& rslt,
                               const HestorScores& current, const QVector<int>* only = nullptr);

}  // namespace hestor
