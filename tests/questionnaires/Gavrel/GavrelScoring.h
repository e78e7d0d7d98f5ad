#pragma once
// Scoring of the vocational type questionnaire: the answers of its 216 yes/no items and their
// Resp, the six type scores, the type order and code of one to three letters, the consistency
// and differentiation levels read on the type hexagon, the congruence of codes and the sample
// statistics of the type scores. QtCore only, tested without windows.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

#include "framework/core/QuestShape.h"
#include "framework/core/RespCodes.h"

namespace gavrel {

inline constexpr int kNoTest = 9;
inline constexpr int kItemCount = 216;
inline constexpr int kRespLength = kItemCount / 2;
inline constexpr int kTypeCount = 6;
inline constexpr int kMaxTypeScore = 36;

inline constexpr quint8 kYes = 1;  // "Да"
inline constexpr quint8 kNo = 2;   // "Нет"
inline constexpr quint8 kNoAnswer = 3;

// Item n (1-based) at index n - 1.
using Answers = std::array<quint8, kItemCount>;
Answers blankAnswers();

QString typeName(int type);  // 1..6: "Реалистический" .. "Конвенциональный"
QChar typeLetter(int type);  // the letter of "РИАСПК"
int partOfItem(int item);    // 1..3
int typeOfItem(int item);    // 1..6, by the item's block in its part

struct TypeScores {
    std::array<int, kTypeCount> score{};  // "Да" answers per type, 0..36
    int answered = 0;
    int total = 0;  // all "Да" answers
};
TypeScores CalcGavrelTypes(const Answers& answers);

struct GavrelCode {
    // Types by falling score, ties in type order.
    std::array<int, kTypeCount> order{1, 2, 3, 4, 5, 6};
    QString code;             // letters of the first three types with a score above 0
    int consistency = 0;      // hexagon distance 1..3 of the first two types; 0 without a code
    int differentiation = 0;  // the score difference the level is read from
    QString consistencyText;  // empty without a code
    QString differentiationText;
};

// allScales: differentiation as first − sixth type instead of first − third.
GavrelCode BuildGavrelCode(const TypeScores& scores, bool allScales);

int HexDistance(int d);  // d below 4, else 6 − d

// How far a code (up to the subject's code length) sits from the subject's type order, in
// percent: 100 when every letter is the subject's type at its place. 0 when the subject or the
// code has no letter.
double CongruenceIndex(const QString& code, const GavrelCode& subject);

struct CongruenceEntry {
    QString code;
    double index = 0;
};
// The six one-letter codes, then for a code of two or three letters the 30 two-letter codes,
// then for three letters the 120 three-letter codes; empty without a code.
QVector<CongruenceEntry> CongruenceList(const GavrelCode& subject);

// Scales: words 1..6 the type scores.
quest::ScalesWords scalesWords(const TypeScores& scores);

// Resp: pair code of the codes 1..3 ("i" = two unanswered items).
QByteArray EncodeResp(const Answers& answers);
QByteArray blankResp();
// Fresh answers from a stored Resp in the pair code or the older nibble form (first character
// "3" or below); olderForm tells which, so that the next save rewrites it.
Answers DecodeResp(const QByteArray& resp, bool* olderForm = nullptr);

const quest::PairCoding& respCoding();
const quest::RowShape& rowShape();
quest::RowContent rowContent(const Answers& answers);

// The type scores of a sample compared with the subject's: per type the mean, the standard
// deviation, the share of rows not above the subject's score and the histogram of scores.
class SampleStatistics {
  public:
    explicit SampleStatistics(const std::array<int, kTypeCount>& subject) : subject_(subject) {}
    // Adds a row; a row with no answered item is not counted.
    void add(const TypeScores& row);
    int count() const { return n_; }
    double mean(int type) const;
    double sd(int type) const;               // 0 below two rows
    double percentNotAbove(int type) const;  // of the subject's score
    double percentWithScore(int type, int score) const;
    // The exact figures behind mean and share: the sum of the type's scores, the rows not above.
    qint64 sum(int type) const { return sum_[type - 1]; }
    int notAbove(int type) const { return below_[type - 1]; }

  private:
    std::array<int, kTypeCount> subject_;
    int n_ = 0;
    std::array<qint64, kTypeCount> sum_{}, sumSquares_{};
    std::array<int, kTypeCount> below_{};
    std::array<std::array<int, kMaxTypeScore + 1>, kTypeCount> hist_{};
};

}  // namespace gavrel
