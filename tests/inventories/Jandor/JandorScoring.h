#pragma once
// Scoring of the 480-statement personality inventory: answer coding, the scale key, norms,
// standard scores and levels. QtCore only, so it is tested without windows.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>

#include "InventoryScoring.h"
#include <vector>

namespace jandor {

inline constexpr int kNoTest = 17;
inline constexpr int kItemCount = 480;
inline constexpr int kPairCount = kItemCount / 2;  // characters of Resp
inline constexpr int kScaleCount = 18;
inline constexpr int kScaleSlots = 56;

// Answer codes of one item.
inline constexpr quint8 kTrue = UnitC0mm0n::kAnswerTrue;
inline constexpr quint8 kFalse = UnitC0mm0n::kAnswerFalse;
inline constexpr quint8 kNoAnswer = UnitC0mm0n::kAnswerNone;

inline bool isAnswered(quint8 code) { return UnitC0mm0n::IsTrueFalseAnswer(code); }

// ItemAnswers: item n (1-based) at index n - 1, plus one spare byte.
using Answers = std::array<quint8, kItemCount + 1>;
Answers blankAnswers();
int countAnswered(const Answers& answers);

// Norm sets: 0 men, 1 women, 2 pooled.
inline constexpr int kNormMen = 0;
inline constexpr int kNormWomen = 1;
inline constexpr int kNormPooled = 2;

// "ж" (either letter case) gives 1 (woman), anything else 0 (man).
int sexCodeOf(const QString& sex);

struct KeySlot {
    int item = 0;  // 0 = empty slot
    int key = 0;   // 0: "Верно" earns the point, 1: "Неверно" earns it
};
using ScaleKey = std::array<KeySlot, kScaleSlots>;
const std::array<ScaleKey, kScaleCount>& ScaleKeyTable();
// Points of key k for answer code a (0 for unanswered codes).
int KeyPoint(int key, quint8 answer);

struct Norm {
    long double mean = 0;
    long double sd = 1;
};
Norm scaleNorm(int normSet, int scale);  // scale 1..18

QString scaleAbbr(int scale);  // 1..18
QString scaleName(int scale);  // 1..18
QString levelName(int level);  // by |level|, 0..5
// Per scale the maximal raw score × 100 (100 per keyed item).
int maxRawScore100(int scale);

// T × 100 of a raw score, halves to even.
int JandorTScore(int normSet, int scale, double raw);
// Signed level -5..5 of a raw score against a norm set.
int scaleLevel(int normSet, int scale, double raw);

struct JandorScores {
    std::array<int, kScaleCount> raw{};
    std::array<int, kScaleCount> answeredKeyed{};  // answered keyed items per scale
    std::array<int, kScaleCount> stdScore{};       // T × 100
    std::array<int, kScaleCount> level{};
    int minStdScore = 0;
    int maxStdScore = 0;
    int answeredCount = 0;
};

// Raw scores, counts, standard scores and levels with the norm set of the subject's sex.
JandorScores CalcScaleLevels(const Answers& answers, int sexCode);

// Value of scale i (0-based) on the profile chart, in T: its standard score, or one below the
// lowest score of the result when it has nothing to show.
double profilePointValue(const JandorScores& s, int i);

// Resp of the result row: two items per character.
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();  // 240 × "i"
// Reads Resp in either coding; olderForm tells whether it was the one-byte-per-pair form.
Answers DecodeResp(const QByteArray& resp, bool* olderForm = nullptr);
// Older one-byte-per-pair form rewritten in pair code, byte by byte.
QByteArray OlderRespToPairCode(const QByteArray& resp);

}  // namespace jandor
