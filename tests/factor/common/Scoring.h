#pragma once
// Raw scores, norm sets, stens and secondary factors of the factor questionnaire family.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

#include "Answers.h"

namespace factor {

// The two programs differ in a few scoring rules; the children's program scores raw 0 as
// sten 1 and derives its secondary weights from the adult table.
enum class Build { Children, Adult };

inline int normFactorCount(Build b) { return b == Build::Children ? 14 : 16; }

struct RawScores {
    QVector<int> raw;       // per primary factor (0-based)
    QVector<int> answered;  // answered keyed items per factor (FactorAnswerCount)
};

// CalcRawScores / CalcRawScoresAdult: one routine, the variant selects the key table.
RawScores CalcRawScores(int variant, const ItemAnswers& answers);

// 11 bounds per factor: bound[0] = 0, bound[10] = the factor's maximum raw score.
using StenBounds = std::array<qint32, 11>;

// The blob `fld` of a norm-table row.
struct NormRecord {
    qint32 sex = 0;       // 0 "м", 1 "ж", 2 "м+ж"
    qint32 ageRange = 0;  // from-years * 256 + to-years
    qint32 sampleSize = 0;
    QString name;         // at most 32 characters
    QString comment;      // at most 34 characters
    QVector<qint32> means;  // N entries, times the divisor
    QVector<qint32> sds;
    qint32 divisor = 10;
    qint32 reserved = 0;

    int ageFrom() const { return ageRange >> 8; }
    int ageTo() const { return ageRange & 0xFF; }

    // 200 bytes for the children's program (N = 14), 216 for the adult one (N = 16).
    static int byteSize(Build b) { return 80 + 8 * normFactorCount(b) + 8; }
    // False when the blob is too short. A divisor of 0 or less reads as 10.
    static bool parse(const QByteArray& blob, Build b, NormRecord* out);
    QByteArray serialize(Build b) const;
};

// One sten table per primary factor of the variant. means/sds are already multiplied by d.
QVector<StenBounds> BuildStenBounds(int variant, const QVector<qint32>& means,
                                    const QVector<qint32>& sds, qint32 divisor);

// Sten 1..10 of a raw score (taken as its low byte); raw 0 is sten 1 in both programs.
int StenOfRaw(const StenBounds& bounds, int raw);

// Secondary weights: a constant and one weight per primary factor of the variant.
struct SecondaryWeights {
    std::array<int, 4> c{};
    std::array<QVector<int>, 4> w;
};
// The adult table as given (adult factor order).
const SecondaryWeights& adultSecondaryWeights();
// The children's program folds the weights of the factors its variant lacks into the constant.
SecondaryWeights DeriveSecondaryWeights(int variant);
// Weights used by a build for a variant.
SecondaryWeights secondaryWeightsFor(Build b, int variant);

// s = C + sum W * sten, divided by 10 with halves to even, clamped to 1..10.
int SecondaryFactor(const SecondaryWeights& w, const QVector<int>& primaryStens, int j);

// The adult program stores per secondary factor the weighted sum of the raw scores.
int secondaryRawSum(const SecondaryWeights& w, const QVector<int>& raw, int j);

// Stens of the P primary factors then F1..F4. With no answered item every sten is 0: a row
// without answers must never show the stens of the result seen before it.
QVector<int> CalcStens(int variant, const RawScores& raw, int answeredCount,
                       const QVector<StenBounds>& bounds, const SecondaryWeights& w);

// The part of a norm set that the choice looks at.
struct NormChoiceEntry {
    int sex = 0;
    int ageFrom = 0;
    int ageTo = 0;
};
// Index of the set that fits the age (months) and sex best; 0 when none is close enough.
int ChooseNormSet(const QVector<NormChoiceEntry>& sets, int ageMonths, bool female);

// Sten class: 1-3 → 1, 4-5 → 2, 6-7 → 3, 8-10 → 4, otherwise 0.
int StenLevel(int sten);

// Pole names (low, high) of scale s (primaries then F1..F4) of the variant.
QString lowPoleName(int variant, int scale);
QString highPoleName(int variant, int scale);

// The text describing a scale's sten by its poles.
QString PoleText(Build b, int variant, bool withBreak, int scale, int sten);

}  // namespace factor
