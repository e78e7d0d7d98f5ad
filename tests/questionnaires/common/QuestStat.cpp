/*
 * Reduces questionnaire results to per-scale running totals and derives percentages, mean and
 * deviation from them on request. SampleStatistics walks the subjects' rows, has the caller's
 * function score each one and feeds those it accepts to HistStat::add. Single results are not
 * kept, and with an empty sample the derived figures are 0.
 */
#include "QuestStat.h"

#include <algorithm>
#include <cmath>

#include "db/Table.h"
#include "framework/core/UnitTextFile.h"

namespace quest {

HistStat::HistStat(std::vector<int> tops, std::vector<int> current)
    : tops_(std::move(tops)), current_(std::move(current)) {
    const size_t k = tops_.size();
    // Pads a short list with 0 and cuts surplus scores, so current_ has one entry per scale like
    // the other vectors.
    current_.resize(k, 0);
    sum_.assign(k, 0);
    sumSq_.assign(k, 0);
    below_.assign(k, 0);
    for (int t : tops_) hist_.emplace_back(std::max(t, 0) + 1, 0);
}

void HistStat::add(const std::vector<int>& scores) {
    for (int i = 0; i < scales(); ++i) {
        // A scale missing from the list counts as score 0, since n_ is shared by all scales.
        const int x = i < int(scores.size()) ? scores[i] : 0;
        sum_[i] += x;
        sumSq_[i] += qint64(x) * x;
        if (x <= current_[i]) ++below_[i];
        ++hist_[i][std::clamp(x, 0, tops_[i])];
    }
    ++n_;
}

double HistStat::percentAt(int scale, int score) const {
    return n_ ? hist_[scale][score] * 100.0 / n_ : 0;
}

double HistStat::mean(int scale) const { return n_ ? double(sum_[scale]) / n_ : 0; }

double HistStat::sd(int scale) const {
    if (n_ < 2) return 0;
    // n·Σx² − (Σx)² is exact in integers; only the last steps are real.
    const qint64 spread = qint64(n_) * sumSq_[scale] - sum_[scale] * sum_[scale];
    // Scores 2 and 4 give 2·20 − 6² = 4; divided by 2·1 that is 2, and the root is 1.41.
    return std::sqrt(double(spread) / (double(n_) * (n_ - 1)));
}

double HistStat::percentNotAbove(int scale) const {
    return n_ ? below_[scale] * 100.0 / n_ : 0;
}

HistStat SampleStatistics(const db::Table& sbj, const db::Table& rslt,
                          const QStringList& rowFields, const std::vector<int>& tops,
                          const std::vector<int>& current, const RowScores& score) {
    HistStat stat(tops, current);
    UnitC0mm0n::ForEachCardSample(sbj, {QStringLiteral("NoSbj")}, rslt, rowFields, nullptr,
                                  [&](const UnitC0mm0n::SampleSubject& s) {
                                      // A subject with several scored rows enters several times,
                                      // so n_ counts results, not people.
                                      for (const QVariantList& row : s.rows)
                                          if (const auto x = score(row)) stat.add(*x);
                                      return true;
                                  });
    return stat;
}

}  // namespace quest
