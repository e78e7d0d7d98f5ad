#pragma once
// What the children's and teenagers' program computes apart from its windows: the norm list
// read from the norm table, the result of one testing under a norm set, the text records of a
// scale and the subject multi-selection by range.

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

#include "AddRules.h"
#include "Answers.h"
#include "Scoring.h"

namespace db {
class Table;
}

namespace pellum {

// One row of the norm table: its record and the sten tables built from it.
struct NormSet {
    factor::NormRecord rec;
    QVector<factor::StenBounds> bounds;
};

struct NormList {
    QVector<NormSet> sets;
    // A row whose blob could not be read ended the list there.
    bool readError = false;
};

// Walks the norm table in row order. Database errors pass to the caller.
NormList LoadNormList(db::Table& norms, int variant);
QVector<factor::NormChoiceEntry> normChoiceEntries(const NormList& list);

// The scores of one testing under the sten tables in force.
struct Result {
    factor::RawScores raw;
    int answered = 0;
    // P primary stens then F1..F4; all 0 without answers or without a norm set.
    QVector<int> stens;
    QVector<int> ruleHits;  // additional rules that hold
};

struct Scorer {
    int variant = 1;
    factor::SecondaryWeights weights;
    factor::AddRuleFlags enabled{};
    factor::AddRules rules{};

    explicit Scorer(int variant);
    Result score(const factor::ItemAnswers& answers, const QVector<factor::StenBounds>& bounds) const;
};

// Record (1-based) of scale s (0-based: primaries, then F1..F4) in the detailed texts: the
// factor's place in the adult order, D 17, J 18, F1..F4 19..22. Closed texts are 22 further on.
int FactorTextRecord(int variant, int scale);
inline constexpr int kClosedTextOffset = 22;

// Record of the general text of scale s: the low pole for stens up to 5, else the high pole.
inline int generalTextRecord(int scale, int sten) { return 2 * scale + (sten <= 5 ? 1 : 2); }

// "Вып. заданий %d" while items remain, "Тест завершен (%d)" once every item is answered.
QString answeredText(int answered, int items);

// The factor caption of the result panel: the abbreviation and "-" for stens up to 5, else "+".
QString factorCaption(const QString& abbr, int sten);

// The texts of the display-settings sample: the question needing the most lines (the longer
// text on equal lines), the longest text of each answer column (the first on equal length) and
// the longest of those three (the later column on equal length).
struct SampleTexts {
    QString qstn;
    QString rsp[3];
    QString longestAnswer;
};
struct SampleItem {
    QString qstn;
    QString rsp[3];
};
SampleTexts FindLongestTexts(const QVector<SampleItem>& items,
                             const std::function<int(const QString&)>& lineCount);

}  // namespace pellum
