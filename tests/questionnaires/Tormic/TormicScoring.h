#pragma once
// Scoring of the ten-scale personality questionnaire: the answers of its 200 items and their
// Resp, the scale points and factor sums, the built-in norms with percentiles, the deviation
// from the neutral point with its degree of expression, and the naming of scale and factor
// poles. QtCore only, tested without windows.
//
// Deviations, pro-rated factor scores and their comparisons with the thresholds are exact
// fractions: a score on a boundary (a deviation of exactly 60, a factor score of exactly 20 or
// 12.5) is decided as the numbers are, never by a binary approximation of them.

#include <QByteArray>
#include <QString>
#include <array>

#include "framework/core/QuestShape.h"
#include "framework/core/RespCodes.h"

namespace tormic {

inline constexpr int kNoTest = 5;
inline constexpr int kItemCount = 200;
inline constexpr int kRespLength = kItemCount / 2;
inline constexpr int kScaleCount = 10;
inline constexpr int kFactorCount = 4;  // E, N, P and the lie scale
inline constexpr int kLieScale = 10;

inline constexpr quint8 kYes = 1;     // "Да"
inline constexpr quint8 kNo = 2;      // "Нет"
inline constexpr quint8 kCannot = 3;  // "Не могу выбрать"
inline constexpr quint8 kNoAnswer = 4;

// Item n (1-based) at index n - 1.
using Answers = std::array<quint8, kItemCount>;
Answers blankAnswers();

struct KeySlot {
    int item;
    int key;  // 0 keyed "Да", 1 keyed "Нет"
};
const std::array<KeySlot, 20>& scaleKey(int scale);  // 1..10, in item order
int KeyPoint(int key, quint8 answer);                // 2, 0 or 1; 0 for no answer

QString scaleAbbr(int scale);                   // "E1" .. "L"
QString scalePoleName(int scale, bool high);    // the lie scale has no low pole (empty)
QString factorPoleName(int factor, bool high);  // factor 4 is "Ложь" both ways

struct EysScores {
    std::array<int, kScaleCount> points{};
    std::array<int, kScaleCount> answered{};
    std::array<int, kFactorCount> factorPoints{};
    std::array<int, kFactorCount> factorAnswered{};
    int answeredCount = 0;
};
EysScores CalcEysFactors(const Answers& answers);

// An exact fraction num / den with den > 0.
struct Fraction {
    qint64 num = 0;
    qint64 den = 1;
    double toDouble() const { return double(num) / double(den); }
    int compare(qint64 whole) const;  // -1, 0 or 1
};

// Percentile of a score as the normal approximation: 0.5·e^−(d + d²) below the mean, 1 minus
// that above, with d = |X − mean| / (SD·√(π/2)).
double NormalPercentile(double sd, double mean, double x);
// The number of the thresholds 20, 60 and 80 that lie strictly below |x|.
int ExpressionDegree(const Fraction& x);
QString degreeWord(int degree);

// A scale's or factor's score against its norm.
struct NormScore {
    bool valid = false;  // false when none of its items is answered
    Fraction score;      // a scale's points; a factor's sum pro-rated to 20 answered items
    Fraction deviation;  // −100..100 from the neutral point; the lie scale 0..100
    double percentile = 0;
    int degree = 0;
    QString text;  // ": %d (%0.2f; %0.2f)": rounded score, percentile × 100, deviation
};
// kind 's' (scale 1..10) or 'f' (factor 1..4).
NormScore ScoreWithNorms(const EysScores& scores, char kind, int n);

// Which pole names a result line: a factor by its high pole when its score is above 20; a
// scale by its high pole when its points are above 20 (the text file) or its deviation is above
// 0 (the report). Nothing answered names the low pole.
bool factorHigh(const EysScores& scores, int factor);
bool scaleHighByPoints(const EysScores& scores, int scale);
bool scaleHighByDeviation(const EysScores& scores, int scale);

// Record of the pole description of a scale (EysTblScale) or a factor (EystblFactor).
int scaleDescriptionRow(const EysScores& scores, int scale);
int factorDescriptionRow(const EysScores& scores, int factor);

// Scales: words 1..10 the scale points, 11..13 the sums of factors E, N and P.
quest::ScalesWords scalesWords(const EysScores& scores);

// Resp: pair code of the codes 1..4 ("p" = two unanswered items).
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();
// Fresh answers from a stored Resp in the pair code or the older nibble form (first character
// "D" or below); olderForm tells which, so that the next save rewrites it.
Answers DecodeResp(const QByteArray& resp, bool* olderForm = nullptr);

// The pair coding of Resp (codes 1..4, the older form up to "D").
const quest::PairCoding& respCoding();
const quest::RowShape& rowShape();
quest::RowContent rowContent(const Answers& answers);

}  // namespace tormic
