/*
 * Picks which result rows of each subject enter a statistics sample, and keeps running figures
 * over scores. WalkSample looks up the position of the marked row, lets ChooseSampleRows turn the
 * rule into positions, and passes on the rows that hasAnswers accepts. RunningStat takes one value
 * at a time and stores none of them, so its figures can be read between additions.
 */
#include "framework/core/SampleStats.h"

#include <cmath>

namespace UnitC0mm0n {

QVector<int> ChooseSampleRows(int rowCount, int rule, int markedRow, bool markedFallsBack) {
    if (rowCount <= 0) return {};
    switch (rule) {
    case srFirst: return {0};
    case srLast: return {rowCount - 1};
    case srMarked:
        if (markedRow >= 0 && markedRow < rowCount) return {markedRow};
        return markedFallsBack ? QVector<int>{0} : QVector<int>{};
    default: {
        QVector<int> all(rowCount);
        for (int i = 0; i < rowCount; ++i) all[i] = i;
        return all;
    }
    }
}

void WalkSample(const QVector<SampleSubject>& subjects, int rule, bool markedFallsBack,
                int intCommColumn, int noTColumn,
                const std::function<bool(const QVariantList& row)>& hasAnswers,
                const std::function<void(const QVariantList& card, const QVariantList& row)>& visit) {
    for (const SampleSubject& s : subjects) {
        int marked = -1;
        if (rule == srMarked) {
            const QVariant mark = s.card.value(intCommColumn);
            // A null mark must skip the search, since toLongLong would turn it into 0 and could
            // match a row numbered 0.
            for (int i = 0; i < s.rows.size() && marked < 0 && !mark.isNull(); ++i)
                if (s.rows[i].value(noTColumn).toLongLong() == mark.toLongLong()) marked = i;
        }
        for (int i : ChooseSampleRows(int(s.rows.size()), rule, marked, markedFallsBack))
            if (hasAnswers(s.rows[i])) visit(s.card, s.rows[i]);
    }
}

void RunningStat::add(double x) {
    if (x <= subject_) ++below_;
    // This needs the old mean and count, so it comes first: after 2, adding 4 gives 1 * 4 / 2 = 2.
    if (n_ > 0) m2_ += n_ * (mean_ - x) * (mean_ - x) / (n_ + 1);
    mean_ = (n_ * mean_ + x) / (n_ + 1);
    ++n_;
}

std::optional<double> RunningStat::mean() const {
    if (n_ == 0) return std::nullopt;
    return mean_;
}

std::optional<double> RunningStat::sd() const {
    if (n_ == 0) return std::nullopt;
    return n_ > 1 ? std::sqrt(m2_ / (n_ - 1)) : 0.0;
}

std::optional<double> RunningStat::percentNotAbove() const {
    if (n_ == 0) return std::nullopt;
    return below_ * 100.0 / n_;
}

}  // namespace UnitC0mm0n
