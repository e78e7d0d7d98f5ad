#pragma once
// Scoring of the adjustment inventory: answer coding in Resp, the key of the six scales, raw
// scores, norm grades by sex, levels and the fixed phrase of each level. QtCore only, so it is
// tested without windows.

#include <QByteArray>
#include <QString>
#include <array>

#include "framework/core/QuestShape.h"
#include "framework/core/RespCodes.h"

namespace orvath {

inline constexpr int kNoTest = 6;
inline constexpr int kItemCount = 200;
inline constexpr int kPairCount = kItemCount / 2;  // characters of Resp
inline constexpr int kScaleCount = 6;
inline constexpr int kScaleSlots = 35;
inline constexpr int kLevelCount = 3;

// Answer codes of one item.
inline constexpr quint8 kYes = 1;           // "Да"
inline constexpr quint8 kNo = 2;            // "Нет"
inline constexpr quint8 kCannotChoose = 3;  // "Не могу выбрать"
inline constexpr quint8 kNoAnswer = 4;

inline bool isAnswered(quint8 code) { return code >= kYes && code <= kCannotChoose; }

// ItemAnswers: item n (1-based) at index n - 1.
using Answers = std::array<quint8, kItemCount>;
Answers blankAnswers();  // 200 × no answer
int countAnswered(const Answers& answers);

struct KeySlot {
    int item = 0;  // 0 = empty slot
    int key = 0;   // 0: "Да" earns the point, 1: "Нет" earns it
};
using ScaleKey = std::array<KeySlot, kScaleSlots>;
const std::array<ScaleKey, kScaleCount>& ScaleKeyTable();
// Points of key row k for answer code a; "Не могу выбрать" and unanswered codes earn none.
int KeyPoint(int key, quint8 answer);
// The largest raw score of scale 1..6: 35 for scales 1 to 4, 30 for 5 and 6.
int ScaleMax(int scale);

QString scaleAbbr(int scale);  // 1..6, e.g. "Сем"
QString scaleName(int scale);  // 1..6, as stored, e.g. "Семья"

struct OrvathScores {
    std::array<int, kScaleCount> raw{};
    std::array<int, kScaleCount> answered{};  // keyed items answered per scale
    int answeredCount = 0;
};

OrvathScores CalcOrvathScales(const Answers& answers);

// Norm grade 1..10 of a raw score on scale 1..6 for sexCode 0 (man) or 1 (woman,
// UnitC0mm0n::SexCode): the table's grade below 30, 10 from 30 up (an all-"Да" testing reaches
// 35), the grade of 0 below 0.
int NormGrade(int sexCode, int scale, int raw);
// Level 0..2 of a grade: how many of the thresholds 3, 7 and 100 it exceeds.
int gradeLevel(int grade);
QString levelName(int level);  // "Низкий ", "Средний ", "Высокий " (trailing blank)
QString levelTextField(int level);  // field of the scale table: "small", "middle", "big"
QString ScalePhrase(int scale, int level);

struct ScaleLevels {
    std::array<int, kScaleCount> grade{};
    std::array<int, kScaleCount> level{};
};
ScaleLevels CalcScaleLevels(const OrvathScores& scores, int sexCode);

// Resp of the result row: two items per character, "a" + 4·(a − 1) + (b − 1).
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();  // 100 × "p"
// Reads Resp in either coding; olderForm tells whether it was the one-byte-per-pair form (a
// first character of code 68 or less). A short Resp, and characters or halves that code no
// answer, read as unanswered items.
Answers DecodeResp(const QByteArray& resp, bool* olderForm = nullptr);

// The pair coding of Resp (codes 1..4, the older form up to "D"), the row's shape and what a
// save stores: Resp, the answered count and the Scales words (word 0 = 0, 1..6 the raw scores).
const quest::PairCoding& respCoding();
const quest::RowShape& rowShape();
quest::ScalesWords scalesWords(const OrvathScores& scores);
quest::RowContent rowContent(const Answers& answers);

}  // namespace orvath
