#pragma once
// Codings of a result row's Resp shared by the questionnaires: two answer codes per character
// (pair code), and the older form with two codes per byte in its 4-bit halves (nibble code).
// Reading never writes: an older row comes back decoded in memory, and the caller's next save
// stores it in pair code.

#include <QByteArray>
#include <QVector>
#include <algorithm>
#include <array>

#include "framework/core/QuestShape.h"

namespace quest {

// Answer codes of one item: 1..m-1 are answers, m is "unanswered" (the pair code's last code).
struct PairCoding {
    int codes;       // m: answers 1..m-1 and the unanswered code m
    int olderBelow;  // a first character with a code up to this one marks the older form
    char blank() const { return char(97 + (codes - 1) * codes + (codes - 1)); }
};

// Item n (1-based) at index n - 1.
using Codes = QVector<quint8>;

// Resp of the items: character i holds items 2i-1 and 2i as chr(97 + (a-1)·m + (b-1)). A code
// outside 1..m is stored as unanswered.
QByteArray EncodePairCode(const Codes& codes, const PairCoding& coding);
// The Resp of a row with no answers.
QByteArray BlankPairCode(int items, const PairCoding& coding);

struct DecodedCodes {
    Codes codes;
    int answered = 0;        // items holding 1..m-1
    bool olderForm = false;  // the row is in the nibble form; a save rewrites it
};

// Reads a stored Resp of `items` items in either coding into fresh codes (nothing of an earlier
// row survives); a short Resp leaves the missing items unanswered, and damaged characters or
// halves outside 1..m read as unanswered rather than as answers.
DecodedCodes DecodePairCode(const QByteArray& resp, int items, const PairCoding& coding);

// The same for answers kept as an array of a fixed item count.
template <std::size_t N>
QByteArray EncodePairCode(const std::array<quint8, N>& answers, const PairCoding& coding) {
    return EncodePairCode(Codes(answers.begin(), answers.end()), coding);
}

// The first N codes as an array; missing ones are `blank`.
template <std::size_t N>
std::array<quint8, N> CodesToArray(const Codes& codes, quint8 blank) {
    std::array<quint8, N> a;
    a.fill(blank);
    std::copy_n(codes.begin(), std::min<std::size_t>(N, std::size_t(codes.size())), a.begin());
    return a;
}

template <std::size_t N>
std::array<quint8, N> DecodePairCode(const QByteArray& resp, const PairCoding& coding,
                                     bool* olderForm) {
    const DecodedCodes d = DecodePairCode(resp, int(N), coding);
    if (olderForm) *olderForm = d.olderForm;
    std::array<quint8, N> answers;
    std::copy(d.codes.begin(), d.codes.end(), answers.begin());
    return answers;
}

// The Resp of a questionnaire of N items in one pair coding: the coding, the row's shape (its
// blank Resp) and the answers each way.
template <std::size_t N>
class PairCodedResp {
  public:
    using Answers = std::array<quint8, N>;
    PairCodedResp(int noTest, PairCoding coding)
        : coding_(coding), shape_{noTest, int(N), BlankPairCode(int(N), coding)} {}
    const PairCoding& coding() const { return coding_; }
    const RowShape& shape() const { return shape_; }
    QByteArray encode(const Answers& answers) const { return EncodePairCode(answers, coding_); }
    Answers decode(const QByteArray& resp, bool* olderForm) const {
        return DecodePairCode<N>(resp, coding_, olderForm);
    }

  private:
    PairCoding coding_;
    RowShape shape_;
};

}  // namespace quest
