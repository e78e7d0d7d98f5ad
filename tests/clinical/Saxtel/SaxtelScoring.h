#pragma once
// The scoring unit of the adolescent character-type questionnaire (QtCore only). Twenty-five
// topics are gone through twice: in the first pass the subject picks up to three statements of
// a topic that suit him best, in the second up to three that he finds most unacceptable. The
// unit holds the topics' statement counts, the coding of the choices in Resp, the key that turns
// choices into the raw scores of scales 1 to 24, the correction rules that make the full scores,
// and the limits the charts scale by. The type diagnosis and scales 25 to 30 are SaxtelDiagnosis.

#include <QByteArray>
#include <QString>
#include <array>

namespace saxtel {

inline constexpr int kNoTest = 15;
inline constexpr int kTopics = 25;
inline constexpr int kPasses = 2;
inline constexpr int kSlotsPerPage = 3;
inline constexpr int kPages = kTopics * kPasses;            // 50
inline constexpr int kSlots = kPages * kSlotsPerPage;       // 150
inline constexpr int kPassSlots = kTopics * kSlotsPerPage;  // 75
inline constexpr int kStatements = 352;
inline constexpr int kMaxStatements = 20;
inline constexpr int kTypes = 11;
inline constexpr int kScales = 30;
inline constexpr int kScoreEntries = 33;  // index = scale number; entry 0 unused
inline constexpr int kKeyBytes = 5;       // per statement and pass

// Slot k of the testing (0-based) holds the number of the chosen statement within its topic,
// 0 when empty.
using Answers = std::array<quint8, kSlots>;
using ScoreArray = std::array<int, kScoreEntries>;

// Statements before topic t (t = 0..25; 25 gives all 352).
int StatementsBefore(int topic);
// Statements of topic t (1..25); its last one is exclusive on a page.
int TopicStatements(int topic);
// The slot (0-based) of choice j (1..3) on topic t (1..25) in pass p (0 or 1).
int SlotIndex(int pass, int topic, int slot);
// Page 1..50: pass 1 topics 1..25, then pass 2.
int PageTopic(int page);
int PagePass(int page);

// Resp: character k is chr(97 + slot k); a new row holds 150 times "a".
QByteArray EncodeResp(const Answers& answers);
QByteArray BlankResp();
// A stored Resp read back; missing characters and values outside 0..n of their topic read as
// empty slots.
Answers DecodeResp(const QByteArray& resp);
// Pages with at least one choice (0..50); 50 means the testing is complete.
int AnsweredPages(const Answers& answers);
bool PageAnswered(const Answers& answers, int page);

// A key byte: bits 0..4 the scale, 5..6 the points, bit 7 the sign. Returns the scale (0 for no
// entry) and sets points, negative when the sign bit is set.
int DecodeKeyByte(quint8 byte, int* points);
// The five key bytes of statement n (questionnaire-wide, 1..352) in pass p.
const std::array<quint8, kKeyBytes>& KeyBytes(int pass, int statement);

QString ScaleName(int scale);  // 1..30
QString ScaleAbbr(int scale);  // 1..30 (row 15 of the scale abbreviations)
// The corrected score a type (1..11) must reach to be a candidate; 0 for other scales.
int TypeThreshold(int scale);

// The exact quotient num / den (den > 0) rounded to the nearest integer, halves to the even
// neighbour: the ambivalence limit and the degree of a further scale lie on halves exactly.
qint64 RoundHalfEvenDiv(qint64 num, qint64 den);

struct Scores {
    ScoreArray raw{};        // R: the key's sums; 21 the ambivalence, 22 the errors
    ScoreArray full{};       // the corrected scores (types 1..11 after the correction rules)
    int answered = 0;        // pages with a choice
    int ambivalenceMax = 1;  // the attainable ambivalence of this testing
};

// Raw and corrected scores of a testing; sex is the subject's Sex ("м" enables the one
// sex-dependent correction).
Scores ScoreAnswers(const Answers& answers, const QString& sex);

// Per scale the highest attainable positive total (max) and negative total as a magnitude
// (min): over both passes, the sum per topic of the scale's three largest entries of that sign.
// Scale 12 takes scale 11's, scale 22 has 75; 21 and 25..30 are set by the scoring and the
// diagnosis.
struct ScaleLimits {
    ScoreArray max{}, min{};
};
const ScaleLimits& KeyLimits();

}  // namespace saxtel
