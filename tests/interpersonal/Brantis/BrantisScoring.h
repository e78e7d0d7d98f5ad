#pragma once
// The scoring unit of the interpersonal relations questionnaire (QtCore and the table layer
// only): the 54 statements answered on two answer sets of six answers, the coding of the
// answers in Resp (two per byte), the key of the six scales, raw scores, stens against a
// mean-and-SD norm set, levels and their texts, the compatibility coefficients of a pair, and
// the result row with the subject's status character.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "framework/core/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace brantis {

inline constexpr int kNoTest = 24;
inline constexpr int kItemCount = 54;
inline constexpr int kScaleCount = 6;
inline constexpr int kRespChars = 27;
inline constexpr int kOptions = 6;
inline constexpr quint8 kUnanswered = 7;

// Answer code of item n at index n - 1: 1..6 the option chosen, 7 none.
using Answers = std::array<quint8, kItemCount>;
Answers blankAnswers();
bool isAnswer(quint8 code);
int answeredCount(const Answers& answers);

// Items 1..16 and 41..54 are answered on set 1, items 17..40 on set 2.
int AnswerSetOf(int item);
// The caption of option 1..6 of set 1 or 2, and the instruction line shown above the item.
QString AnswerCaption(int set, int option);
QStringList AnswerCaptions(int set);
QString InstructionLine(int set);

// "Ie", "Iw", "Ce", "Cw", "Ae", "Aw".
const QStringList& ScaleAbbreviations();

// One entry of the key: the item and the answer codes first..last that earn a point.
struct KeyEntry {
    int item;
    int first, last;
};
using ScaleKey = std::array<KeyEntry, 9>;
const std::array<ScaleKey, kScaleCount>& BrantisKeyTable();
// The scale (1..6) that item n belongs to.
int ScaleOfItem(int item);

struct RawScores {
    std::array<int, kScaleCount> raw{};
    std::array<int, kScaleCount> answered{};  // answered items per scale
    int answeredCount = 0;
};
RawScores CalcRawScores(const Answers& answers);

// Resp: byte i (1..27) = 16 × code(2i − 1) + code(2i). A short Resp leaves the missing items
// unanswered, and a half outside 1..6 reads as unanswered.
QByteArray EncodeResp(const Answers& answers);
QByteArray BlankResp();  // 27 × "w"
Answers DecodeResp(const QByteArray& resp);

// A norm set's values x 100.
struct Norms {
    std::array<int, kScaleCount> mean{}, sd{};
};
// The values in force until a norm set is read: Ie 490/150, Iw 460/210, Ce 500/260, Cw 380/180,
// Ae 400/180, Aw 500/230.
Norms BuiltInNorms();
// Sten 1..10 of raw score x 100 (x100) for a mean and SD x 100: 1 at or below 0, 10 at or above
// 900, 5 for SD 0, else round((x − mean) / SD + 5), halves to even, within 1..10. Exact.
int StenOf(int x100, int mean, int sd);
// Level 0..5 of a raw score and its sten.
int LevelOf(int raw, int sten);
// "Экстремально низкий" ... "Экстремально высокий".
QString LevelText(int level);

struct ScaleResult {
    std::array<int, kScaleCount> sten{};
    std::array<int, kScaleCount> level{};
};
// Stens and levels of every scale (all 1 and 0 when nothing was answered, as nothing is shown).
ScaleResult StensAndLevels(const RawScores& scores, const Norms& norms);

// The scale-value grid's row of area k (0..2): e, w, e+w and e−w; e and w empty when their
// scale has no answered item, the sums only with e shown.
struct AreaValues {
    QString e, w, sum, diff;
};
AreaValues AreaRow(const RawScores& scores, int area);

// The text of scale k (0..5) under the scale-value grid, three lines joined by CR LF.
QString ScaleText(const RawScores& scores, const ScaleResult& result, int k);

// The 66-byte Scales blob: words 1..6 the raw scores.
QByteArray ScalesOf(const RawScores& scores);
// Raw scores of a Scales blob; absent when the blob is not 66 bytes.
std::optional<std::array<int, kScaleCount>> RawOfScales(const QByteArray& scales);

// Default display settings of the test screen.
UnitC0mm0n::TDspSettings DefaultDspSettings();

// ---- Compatibility ---------------------------------------------------------------------------

// The four coefficients of a pair in one area: K, rK, oK, xK.
using Coefficients = std::array<int, 4>;
inline constexpr std::array<int, 4> kCompMax = {36, 18, 18, 18};
// "Обобщенная совместимость", "Взаимная совместимость", "Инициация", "Взаимный обмен".
const QStringList& CompKindNames();
// Subject 1 (the reference) with e1, w1 and subject 2 with e2, w2.
Coefficients PairCoefficients(int e1, int w1, int e2, int w2);
// The coefficients of every area of two subjects' raw scores.
std::array<Coefficients, 3> DyadCoefficients(const std::array<int, kScaleCount>& ref,
                                             const std::array<int, kScaleCount>& other);

// A value of kind n as the exact fraction num / den (den > 0): a dyad's coefficient is num / 1,
// a mean its sum / count.
struct CompValue {
    qint64 num = 0;
    qint64 den = 1;
};
// "  %0.1f " style percentage (the digits only, "88.9") of 1 − |x| / max, 0 when negative.
QString CompPercent(const CompValue& x, int kind);
// "[+]" when (max − |x|) × 100 ≥ level × max, else "[—]".
QString CompMark(const CompValue& x, int kind, int level);
// " %d (%d  %d  %d)" of a dyad, " %0.1f (%0.1f  %0.1f  %0.1f)" of means.
QString DyadCell(const Coefficients& c);
QString MeanCell(const std::array<qint64, 4>& sums, qint64 count);
// The report's mark of a grid cell: from the number before the first "(", against the K max.
QString ReportMark(const QString& cell, int level);

// ---- Result rows -----------------------------------------------------------------------------

// Age in months at testDate; absent when a date is missing or the testing lies before the birth.
std::optional<int> AgeAtTesting(const QDate& birthDay, const QDate& testDate);

// Stores the answers in the current row, or with appendRow (or when the subject has none) in a
// new row dated today, with Summ, Cmplt, Scales and the age; the subject's status character 24
// follows the shared rule (UnitC0mm0n::SaveScoredRow). One transaction: on a database error nothing is stored and the error
// (db::Error) goes on. Returns whether the row is complete.
bool SaveBrantisRow(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow);

}  // namespace brantis
