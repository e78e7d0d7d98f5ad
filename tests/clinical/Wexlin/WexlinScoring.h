#pragma once
// Scoring of the two yes/no questionnaires one program serves: the hostility inventory (test 19,
// sub-test 0, 75 items) and the school anxiety questionnaire (test 20, sub-test 1, 58 items).
// Everything that differs between the two is a table indexed by the sub-test. The answers,
// their coding in Resp, the keys of the eight scales of each sub-test, the raw scores, the
// indices and their levels. QtCore only, so it is tested without windows.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "framework/core/QuestShape.h"
#include "framework/core/RespCodes.h"

namespace wexlin {

inline constexpr int kSubTests = 2;
inline constexpr int kSlots = 76;            // answer codes kept per testing (38 pairs)
inline constexpr int kRespLength = kSlots / 2;
inline constexpr int kScaleCount = 8;
inline constexpr int kKeySlots = 22;

// Answer codes.
inline constexpr quint8 kYes = 1;   // "Да"
inline constexpr quint8 kNo = 2;    // "Нет"
inline constexpr quint8 kNone = 3;  // not answered

inline bool isAnswered(quint8 code) { return code == kYes || code == kNo; }

// The sub-test a test number names: 19 the hostility inventory (0), 20 the school anxiety
// questionnaire (1); none for any other number, which the program refuses to serve.
std::optional<int> SubTestOfTest(int noTest);

// What tells one sub-test from the other.
struct SubTestDef {
    int noTest;            // 19 / 20: tblInit record, status position, catalogue row
    QString title;         // main window caption and report title
    int itemCount;         // 75 / 58
    QString resultTable;   // "BssDrcRslt" / "PhllRslt" (the name without ".db")
    int firstQstnRecord;   // record of item 1 in BsDrPhQstn.DB (1 / 76)
    QString headerWord;    // of the export and the result text: "Басс-Дарки" / "Филлипс"
    QString qstnTitle;     // first line of the question list
    QString guide;         // the printed guide, under the shell's folder
};
const SubTestDef& subTest(int index);

// ItemAnswers: item n (1-based) at index n - 1; items beyond the sub-test's count stay kNone.
using Answers = std::array<quint8, kSlots>;
Answers blankAnswers();

struct KeySlot {
    int item = 0;  // 0 = empty slot; empty slots follow the used ones
    int key = 0;   // 0: "Да" earns the point, 1: "Нет" earns it
};
using ScaleKey = std::array<KeySlot, kKeySlots>;
const std::array<ScaleKey, kScaleCount>& ScaleKeyTable(int sub);
// Points of a key for an answer code; an unanswered item earns none.
int KeyPoint(int key, quint8 answer);

// Entry k (1..8): the keyed items of scale k; entry 0 the largest of the eight (13 / 22): the
// 100 % reference of the percentages and the axis of the profile charts.
std::array<int, kScaleCount + 1> ScaleItemCount(int sub);

QString scaleAbbr(int sub, int scale);  // 1..8, e.g. "ФА"
QString scaleName(int sub, int scale);  // 1..8, e.g. "Физическая агрессия"

struct Scores {
    std::array<int, kScaleCount> raw{};
    int answered = 0;  // answered items of the sub-test
    // School anxiety: the items whose answer is the keyed one on some scale, each counted once
    // (an item of several scales keys the same answer on each).
    int keyedItems = 0;
};
Scores CalcRawScores(int sub, const Answers& answers);
bool isComplete(int sub, int answered);

// The indices of a result. Hostility: aggression r1 + r2 + r3 + r7 and hostility r5 + r6.
// School anxiety: the anxiety total, the items answered as keyed counted once, so that it never
// exceeds the 58 items it is a share of (the sum of the eight scales counts an item of several
// scales several times and would reach 76).
struct Indices {
    int agr = 0, host = 0;  // hostility
    int anx = 0;            // school anxiety
};
Indices CalcIndices(int sub, const Scores& scores);

// The level 0..2 of an index summed over n results (n = 1 for a single result), decided on the
// sum in whole numbers, so the level is that of the mean exactly.
// Hostility, aggression: below 17n 0, below 26n 1, else 2; hostility: below 4n 0, below 11n 1,
// else 2. School anxiety (total of 58 items, or a scale of `items` items): 0 while
// 100 sum <= 50 items n, 1 while <= 75 items n, else 2.
int AgrLevel(int sum, int n = 1);
int HostLevel(int sum, int n = 1);
int AnxLevel(int sum, int items, int n = 1);
// The index of sub-test 1 as a share of its 58 items, and a scale's score as a share of its
// items, in whole percent, halves to even.
int Percent(int score, int items);
// round(num / den) for den > 0, halves to the even neighbour, on whole numbers.
qint64 RoundDiv(qint64 num, qint64 den);
QString levelWord(int sub, int level);  // "ниже нормы" ... / "в норме" ...
// Label colours as stored (0x00BBGGRR) by level.
qint64 levelColor(int sub, int level);

// Resp: 38 characters, items 2k-1 and 2k in character k as chr(93 + 3a + b); a first
// character up to "3" marks the older form with the codes in the two halves of each byte.
const quest::PairCoding& respCoding();
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();  // 38 × "i"
// Reads Resp in either form; olderForm tells which it was. Items beyond the sub-test's count,
// and characters that code no answer, read as unanswered.
Answers DecodeResp(int sub, const QByteArray& resp, bool* olderForm = nullptr);

// The row's shape (status position, completeness, blank Resp) and what a save stores: Resp, the
// answered count and the Scales words (word 0 = 0, 1..8 the raw scores).
quest::RowShape rowShape(int sub);
quest::ScalesWords scalesWords(const Scores& scores);
quest::RowContent rowContent(int sub, const Answers& answers);

}  // namespace wexlin
