#pragma once
// The type diagnosis of the character-type questionnaire (QtCore only): from the full scores of
// the eleven types and the raw scores, one type, a combined type of two compatible types, or
// none; then the special scales 25 to 30 from rule strings (some depend on the type found) and
// the interpretation texts of scales 12 to 30 with the colours of their bars.

#include <QString>
#include <QVector>

#include "SaxtelScoring.h"

namespace saxtel {

inline constexpr int kCombinedTypes = 21;
inline constexpr int kTypeRecords = kTypes + kCombinedTypes;  // records of the type texts

// Whether a two-letter text names a compatible pair (in either order).
bool Compatible(const QString& letters);
// Entry k (1..21) of the compatible pairs ("ГЦ", ..., "ИН").
QString CompatiblePair(int k);

struct Diagnosis {
    QVector<int> types;  // the diagnosed types (0, 1 or 2), ascending
    QString letters;     // their abbreviations in type order
    bool pair = false;   // two compatible types: a combined type
    // The record of the type texts that describes the result: the type (1..11), 11 + the index
    // of the pair (12..32), 0 for none (no type, or two types that form no pair).
    int record = 0;
};

// The diagnosis from the corrected type scores (full, entries 1..11) and the raw scores (raw,
// for the exclusions and the final ranking). Every type whose corrected score reaches its
// threshold is a candidate, and every candidate left at the end is named.
Diagnosis DiagnoseType(const ScoreArray& full, const ScoreArray& raw);

// A rule string "clause,clause,...": a clause is operand{+operand} operator number, an operand
// a scale number (negated with "-"), the operator ">" (at least), "<" (at most) or anything else
// (equal). Values are the full scores. Each satisfied clause counts +1 (-1 for a single negated
// operand) and is named in the text ("Г+Н>=19, а>=1").
struct RuleOutcome {
    int delta = 0;
    QString text;
};
RuleOutcome EvaluateRules(const QString& rules, const ScoreArray& full);

// Silver for 0, pure red for 1 (and beyond, by the square of x), as a blue-green-red number.
qint64 RatioColor(double x);

// Everything shown of one testing.
struct Result {
    Scores scores;       // raw: with 25..30 as the rules gave them; full: the corrected
                         // types 1..11 and the raw scores 12..30
    ScaleLimits limits;  // with the testing's ambivalence limit and the fixed 25..30
    Diagnosis diagnosis;
    QString extraText;                           // scales 12..22
    QString specialText;                         // scales 23..30
    std::array<qint64, kScoreEntries> colour{};  // bar colours of scales 12..30
    int typeAxisMax = 0;                         // the highest corrected type score
};

Result ScoreAndDiagnose(const Answers& answers, const QString& sex);

// The values a result row's Scales blob keeps in words 1..30.
std::array<int, kScales> ScalesValues(const Result& result);

}  // namespace saxtel
