#pragma once
// The sample of a statistics window: which result rows of each subject of the card index enter
// it (SampleRule), and the running figures over it (mean, standard deviation, the share not
// above the subject's own score). Rows without an answer never count, and figures of an empty
// sample are absent rather than a division by zero.

#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

#include "framework/core/UnitTextFile.h"

namespace UnitC0mm0n {

// 0 the first row of each subject, 1 the marked row (NoT = the subject's IntComm), 2 the last
// row, 3 every row. Kept for the run; a window's radio group shows the rule in force.
enum { srFirst = 0, srMarked = 1, srLast = 2, srAll = 3 };
inline int SampleRule = srFirst;

// Positions (0-based) of the rows of one subject that the rule takes. markedRow is the position
// of the row whose NoT equals the subject's IntComm, -1 when none; without it the marked rule
// takes the first row when markedFallsBack is set, else none.
QVector<int> ChooseSampleRows(int rowCount, int rule, int markedRow, bool markedFallsBack);

// Walks the sample: for each subject (card) the rows the rule takes, leaving out those for which
// hasAnswers is false. intCommColumn is the position of IntComm in the card fields, noTColumn
// that of NoT in the row fields.
void WalkSample(const QVector<SampleSubject>& subjects, int rule, bool markedFallsBack,
                int intCommColumn, int noTColumn,
                const std::function<bool(const QVariantList& row)>& hasAnswers,
                const std::function<void(const QVariantList& card, const QVariantList& row)>& visit);

// Running mean and sum of squared deviations of one score, and how many values are not above
// the subject's own score.
class RunningStat {
  public:
    explicit RunningStat(double subjectScore = 0) : subject_(subjectScore) {}
    void add(double x);
    int count() const { return n_; }
    std::optional<double> mean() const;
    // √(m2 / (n − 1)); 0 for one value; absent for none.
    std::optional<double> sd() const;
    // Percent of the sample not above the subject's score; absent for an empty sample.
    std::optional<double> percentNotAbove() const;

  private:
    double subject_;
    int n_ = 0;
    double mean_ = 0;
    double m2_ = 0;
    int below_ = 0;
};

}  // namespace UnitC0mm0n
