#pragma once
// Scoring of the 377-item multiphasic inventory: answer coding, the scale key, the K-correction,
// T scores from the norms by sex, the deviation codes (level and profile shape) and the
// paragraphs of the scale texts that the interpretation rules pick. QtCore only, so it is
// tested without windows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

#include "InventoryScoring.h"
#include <vector>

namespace zerrow {

inline constexpr int kNoTest = 16;
inline constexpr int kItemCount = 377;
inline constexpr int kAnswerCount = kItemCount + 1;  // one spare entry fills the last pair
inline constexpr int kPairCount = kAnswerCount / 2;  // characters of Resp
inline constexpr int kScaleCount = 13;
inline constexpr int kScaleSlots = 74;
inline constexpr int kScaleK = 3;  // scale numbers are 1-based: 1 L, 2 F, 3 K, 4..13 "1".."0"

inline constexpr quint8 kTrue = UnitC0mm0n::kAnswerTrue;
inline constexpr quint8 kFalse = UnitC0mm0n::kAnswerFalse;
inline constexpr quint8 kNoAnswer = UnitC0mm0n::kAnswerNone;

inline bool isAnswered(quint8 code) { return UnitC0mm0n::IsTrueFalseAnswer(code); }

// ItemAnswers: item n (1-based) at index n - 1, plus the spare entry.
using Answers = std::array<quint8, kAnswerCount>;
Answers blankAnswers();
int countAnswered(const Answers& answers);

inline constexpr int kNormMale = 0;
inline constexpr int kNormFemale = 1;
inline constexpr int kNormPooled = 2;

struct KeySlot {
    int item = 0;  // 0 = empty slot
    int key = 0;   // 0: keyed "true", 1: keyed "false"
};
using ScaleKey = std::array<KeySlot, kScaleSlots>;
const std::array<ScaleKey, kScaleCount>& ScaleKeyTable();
int KeyPoint(int key, quint8 answer);

QString scaleAbbr(int scale);  // 1..13
QString scaleName(int scale);  // 1..13, as shown after "Шкала"
QString levelName(int level);  // by |level|, 0..5
// K factor of a scale in tenths (5 for 0.5).
int kFactor10(int scale);
// Number of keyed items plus round(30 × K factor): the highest corrected score.
int maxCorrectedScore(int scale);

// Norm of the corrected score; the pooled set (for the standard profiles) is computed from the
// two sexes.
struct Norm {
    double mean = 0;
    double sd = 1;
};
Norm scaleNorm(int normSet, int scale);

// T × 100 of a corrected score, halves to even; exact for whole scores with the norms of a sex.
int ZerrowTScore(int normSet, int scale, double corrected);
// T × 100 of the mean num / den (den > 0) of corrected scores; exact with the norms of a sex.
int ZerrowMeanTScore(int normSet, int scale, long long num, long long den);

// Signed level -5..5 of a corrected score against the norms of a sex: the class of |z|, negative
// below the mean.
int deviationLevel(int sexCode, int scale, int corrected);

struct ZerrowScores {
    std::array<int, kScaleCount> raw{};
    std::array<int, kScaleCount> answeredKeyed{};
    std::array<int, kScaleCount> corrected{};
    std::array<int, kScaleCount> tScore{};  // T × 100
    // Level in bits 0-3 and shape code in bits 4-7, negated as a whole below the mean.
    std::array<int, kScaleCount> code{};
    int answeredCount = 0;
    int maxT = -30000;
    int minT = 30000;
    int sexCode = 0;

    int level(int scale) const;  // signed level L(k), scale 1..13
    int shape(int scale) const;  // shape code H(k)
    int t(int scale) const { return tScore[scale - 1]; }
    // Has a score to show: corrected not negative and at least one keyed item answered.
    bool scored(int scale) const;
};

// Everything of one scoring with the subject's sex (0 male, 1 female).
ZerrowScores ScoreAnswers(const Answers& answers, int sexCode);

// Profile-shape codes of one group of scales given by their T × 100 (validity or clinical).
std::vector<int> shapeCodes(const std::vector<int>& t);

// Resp: two items per character.
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();  // 189 × "i"
// Reads Resp in either coding, in memory only; olderForm tells whether it was the older
// one-byte-per-pair form.
Answers DecodeResp(const QByteArray& resp, bool* olderForm = nullptr);

// The 66-byte Scales blob: word 0 = 0, words 1..13 the corrected scores.
QByteArray scalesBlob(const ZerrowScores& s);

// ---- Interpretation ----------------------------------------------------------------------

// First row (1-based, table order of ZerrowScale.DB) of scale s's text block.
int textBlockStart(int scale);
// Number of rows of scale s's block.
int textBlockSize(int scale);
// Paragraph numbers of scale s (paragraph 0 first) that the rules take for this result.
std::vector<int> interpretationParagraphs(int scale, const ZerrowScores& s);
// The interpretation text of scale s: the picked rows of texts (row n at index n - 1), one
// blank line between paragraphs. A row outside texts is left out.
QString interpretationText(int scale, const ZerrowScores& s, const QStringList& texts);
// The text shown for a selected scale: the interpretation when the scale has a score, else its
// general paragraph alone.
QString scaleDisplayText(int scale, const ZerrowScores& s, const QStringList& texts);
// The score line: "Балл %d (%d)\r\nT-балл  %1.2f (<level>)", or the empty-score caption.
QString scoreLine(int scale, const ZerrowScores& s);

}  // namespace zerrow
