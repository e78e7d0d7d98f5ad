#pragma once
// Scoring of the 16-type indicator: the answers of the 94 forced-choice items and their Resp,
// the eight pole scores, the four-letter type with its temperament and functions, the largest
// reachable pole scores and the strength of each preference. QtCore only, tested without
// windows.

#include <QByteArray>
#include <QString>
#include <array>

#include "framework/core/QuestShape.h"

namespace dunvale {

inline constexpr int kNoTest = 7;
inline constexpr int kItemCount = 94;
inline constexpr int kRespLength = kItemCount / 2;
inline constexpr int kPoleCount = 8;

// Poles 2d and 2d + 1 form dichotomy d (EI, SN, TF, JP).
enum Pole { E, I, S, N, T, F, J, P };

// One word per item (item n at index n - 1): bits 0-2 the chosen options (option 1 = 4,
// option 2 = 2, option 3 = 1), bits 8-11 the item's option count.
using Answers = std::array<quint32, kItemCount>;

int optionCount(int item);  // 2, or 3 for items 16, 19, 25, 60 and 67
inline quint32 optionBit(int option) { return 1u << (3 - option); }
// The answer bits an item can hold: those of its options.
quint32 itemOptionBits(int item);
// Every reader, the scoring and the count go by this one rule: an option is chosen when its bit
// is set, so a stored answer with several bits chooses each of those options and is one
// answered item.
inline bool optionChosen(quint32 word, int option) { return word & optionBit(option); }
inline bool isAnswered(quint32 word) { return word & 7u; }

Answers freshAnswers();  // nothing chosen: 512, or 768 for the three-option items
int countAnswered(const Answers& answers);
// Replaces the chosen options of an item (1-based), keeping only bits of options it has.
void setAnswerBits(Answers& answers, int item, quint32 bits);

QChar poleLetter(int pole);
QString poleName(int pole);

// One option's key: its pole, its weight in each weight set and the bonus mark.
struct KeyEntry {
    bool keyed = false;
    int pole = 0;
    int weight1 = 0;
    int weight2 = 0;
    bool bonus = false;
};
KeyEntry keyEntry(int item, int option);  // item 1..94, option 1..3
int itemDichotomy(int item);              // that of its option-1 entry (an empty one counts as E)

using PoleScores = std::array<int, kPoleCount>;

// Pole scores in the first weight set; only the first chosen bonus-marked option in item order
// earns the extra point.
PoleScores ScoreDunvalePoles(const Answers& answers);
int poleTotal(const PoleScores& scores);

struct TypeResult {
    QString code;          // four letters, empty when there is no type
    int type = -1;         // 0..15 in TypeTable order
    int temperament = -1;  // 0 SJ, 1 SP, 2 NF, 3 NT
    int dominant = -1;     // pole index
    int auxiliary = -1;
    bool valid() const { return type >= 0; }
};

// The type of the scores; none when the pole total is 0. A tie in a dichotomy gives its second
// letter.
TypeResult ComputeDunvaleType(const PoleScores& scores);
QString typeCode(int type);                // "ISTJ" .. "ENTJ"
int temperamentOfType(int type);           // 0 SJ, 1 SP, 2 NF, 3 NT
QString temperamentText(int temperament);  // "SJ", "SP", "NF", "NT"
// "экстр " or "интр " (by the type's first letter, the opposite one for the auxiliary) + the
// pole name; empty without a type.
QString dominantText(const TypeResult& t);
QString auxiliaryText(const TypeResult& t);

// The largest score each pole can reach in weight set 1 or 2, and the items of its dichotomy.
struct PoleMaxima {
    std::array<std::array<int, kPoleCount>, 2> maxPoints{};
    std::array<int, kPoleCount> itemCount{};
};
const PoleMaxima& PoleMaxTable();

// Strength of a preference: the winning pole (the second one on a tie), the difference of the
// two scores and 100 × difference / the winner's largest score in the weight set (1 or 2).
struct Strength {
    int winner = 0;
    int diff = 0;
    double percent = 0;
};
Strength TypeStrength(const PoleScores& scores, int dichotomy, int weightSet);

// Scales: words 1-8 the pole scores, 9-12 type, temperament, dominant and auxiliary (each + 1,
// all 0 without a type).
quest::ScalesWords scalesWords(const PoleScores& scores, const TypeResult& type);

// Resp: item 2i-1 in the high and item 2i in the low half of character i, 15 when unanswered.
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();  // 47 characters of code 255
// Fresh answers from a stored Resp; a short Resp leaves the missing items unanswered, and a half
// holding no option of its item (0, 8..14) reads as unanswered.
Answers DecodeResp(const QByteArray& resp);

const quest::RowShape& rowShape();
// What a save of these answers stores: Resp, the answered count and the scored Scales.
quest::RowContent rowContent(const Answers& answers);

}  // namespace dunvale
