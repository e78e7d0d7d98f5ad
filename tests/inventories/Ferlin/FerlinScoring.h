#pragma once
// Scoring of the 46-statement self-regulation questionnaire: answer coding, the scale and total
// keys, scores, levels, the four-digit level profile and its correlation with a typical profile.
// QtCore only, so it is tested without windows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace ferlin {

inline constexpr int kNoTest = 18;
inline constexpr int kItemCount = 46;
inline constexpr int kRespBytes = kItemCount / 2;
inline constexpr int kScaleCount = 7;  // six regulation scales and the total
inline constexpr int kTotalScale = 7;
inline constexpr int kScaleSlots = 9;
inline constexpr int kProfileDigits = 4;

// Answer codes; any code outside 1..4 counts as unanswered.
inline constexpr quint8 kTrue = 1;         // "Верно"
inline constexpr quint8 kRatherTrue = 2;   // "Пожалуй, верно"
inline constexpr quint8 kFalse = 3;        // "Неверно"
inline constexpr quint8 kRatherFalse = 4;  // "Пожалуй, неверно"
inline constexpr quint8 kNoAnswer = 5;     // as a new testing sets it
inline constexpr char kBlankRespByte = char(0xA9);  // codes 10 and 9: two unanswered items

inline bool isAnswered(quint8 code) { return code >= 1 && code <= 4; }
// The codes this program writes into a row: the answers, kNoAnswer, and the two halves of a
// blank row's byte. Anything else in a stored row is damage.
inline bool isStoredCode(quint8 code) { return (code >= 1 && code <= kNoAnswer) || code == 9 || code == 10; }

using Answers = std::array<quint8, kItemCount>;
Answers blankAnswers();
int countAnswered(const Answers& answers);

struct KeySlot {
    int item = 0;
    int key = 0;  // 0: the "true" side earns the point, 1: the "false" side
};
using ScaleKey = std::array<KeySlot, kScaleSlots>;
const std::array<ScaleKey, kScaleCount - 1>& ScaleKeyTable();
// The total's key: one slot per item, item n at index n - 1.
const std::array<int, kItemCount>& TotalKeyTable();
int KeyPoint(int key, quint8 answer);

QString scaleName(int scale);  // 1..7, as shown after "Шкала"
QString levelName(int level);  // 0..2
// The medium level's bounds of a scale.
int mediumLow(int scale);
int mediumHigh(int scale);
// 0 low, 1 medium (lo <= score <= hi), 2 high.
int FerlinScaleLevel(int scale, int score);

struct FerlinScores {
    std::array<int, kScaleCount> score{};
    QString levels = QStringLiteral("0000000");  // level digit per scale
    QString profile = QStringLiteral("0000");    // the first four level digits
    int answeredCount = 0;
    int totalLevel() const { return levels.at(kTotalScale - 1).digitValue(); }
    int level(int scale) const { return levels.at(scale - 1).digitValue(); }
};

FerlinScores ScoreAnswers(const Answers& answers);

// Pearson r of two four-digit level profiles; 0 when either has four equal digits.
double ProfileCorrelation(const QString& profile, const QString& typical);

// Resp: 23 bytes, two answers per byte.
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();  // 23 × 0xA9
Answers DecodeResp(const QByteArray& resp);

// The 66-byte Scales blob: word 0 = 0, words 1..7 the scores.
QByteArray scalesBlob(const FerlinScores& s);

// Row (1-based, table order of ferlinScale.db) of the text of a scale at a level.
int scaleTextRow(int scale, int level);
// The score line of a selected scale: "Балл %d (<level>)\r\n<total level> саморегуляции (%d)";
// empty when the total is 0.
QString scoreLine(int scale, const FerlinScores& s);

}  // namespace ferlin
