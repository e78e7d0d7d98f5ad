#pragma once
// A norm set built from the results of the subjects in the card index: groups by age bands or
// by the values of one subject attribute (differential), or one group for the whole sample
// (integral); for each group and percentile row the smallest score at or below which at least
// that share of the group's results lie. No table access: the caller reads the sample in bulk.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "RavNorms.h"

namespace matrices {

// A result row as the sample reads it.
struct SampleRow {
    int noSubject = 0;
    int age = 0;    // months
    int rslt = 0;   // the stored score field (the advanced form packs its two sets)
    int tmLmt = 0;  // the stored limit field
    bool cmplt = false;
};

// A subject of the card index with its value of the chosen attribute.
struct SampleCard {
    int noSbj = 0;
    int attr = 0;
};

struct SampleNormOptions {
    int groupAttr = 0;      // 0 age, 1..6 the subject attribute
    bool integral = false;  // one group for the whole sample
    bool advanced = false;  // two sets: series 1 set I, 2 set II, 3 both
    int series = 1;
    int maxScore = 60;
    // Whether a row meets the ranges of the subject filter in force (true without one).
    std::function<bool(const SampleRow&)> passes;
    // The name of an attribute value (its Prof), empty when there is none.
    std::function<QString(int)> attrName;
};

struct SampleNormResult {
    NormRecord record;           // Tip, NPoint, group names (age groups) and Pct
    QStringList nomNames;        // [0..20] names of nominative groups
    int taken = 0;               // results that entered the set
    int minLmt[2] = {0, 0};      // smallest and largest limit of the results taken; [1] set II
    int maxLmt[2] = {0, 0};
    QString overflowText;        // when groups beyond the 21st were left out
};

// The score and limit of a row for the series (the form's, or a set's of the advanced form).
int SampleScore(const SampleRow& r, bool advanced, int series);
int SampleLimit(const SampleRow& r, bool advanced, int set);

// Only complete rows count, and for age groups only rows whose age was computed. Subjects
// are walked in attribute order (cards in card-index order within one value), or all rows
// of the card's subjects in age order; the order is made here, so any input order does.
SampleNormResult BuildSampleNorms(const QVector<SampleCard>& cards, const QVector<SampleRow>& rows,
                                  const SampleNormOptions& o);

}  // namespace matrices
