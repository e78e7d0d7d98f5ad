#pragma once
// Sample statistics of a questionnaire's scale scores over the card index: per scale the
// histogram of the scores, their mean and standard deviation, and how many results lie at or
// below the current one. The sums are whole numbers, so the mean and the spread of a sample are
// exact up to the last division. QtCore only.

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Table;
}

namespace quest {

class HistStat {
  public:
    // tops: the highest score of each scale (its histogram holds 0..top); current: the scores
    // of the result the sample is compared with.
    HistStat(std::vector<int> tops, std::vector<int> current);

    // One result of the sample; a score outside 0..top counts at the nearer end.
    void add(const std::vector<int>& scores);

    int count() const { return n_; }
    int scales() const { return int(tops_.size()); }
    int top(int scale) const { return tops_[scale]; }  // scale 0-based
    int current(int scale) const { return current_[scale]; }
    // Results with each score 0..top.
    const std::vector<int>& histogram(int scale) const { return hist_[scale]; }
    // Percent of the sample with that score.
    double percentAt(int scale, int score) const;
    double mean(int scale) const;
    // √(Σ(x − mean)² / (n − 1)); 0 for one result.
    double sd(int scale) const;
    // Percent of the sample at or below the current score.
    double percentNotAbove(int scale) const;

  private:
    std::vector<int> tops_, current_;
    int n_ = 0;
    std::vector<qint64> sum_, sumSq_;
    std::vector<int> below_;
    std::vector<std::vector<int>> hist_;
};

// The scores of one result row (fields rowFields, in order), or nothing when it has no answer.
using RowScores = std::function<std::optional<std::vector<int>>(const QVariantList& row)>;

// Every result row of every subject of the card index as it is filtered enters the sample when
// score gives it scores. The rows are streamed a batch of subjects at a time; neither table
// moves. Database errors pass on.
HistStat SampleStatistics(const db::Table& sbj, const db::Table& rslt,
                          const QStringList& rowFields, const std::vector<int>& tops,
                          const std::vector<int>& current, const RowScores& score);

}  // namespace quest
