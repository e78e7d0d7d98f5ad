#pragma once
// The steps every test program takes with its result rows: a new empty row, the scored fields
// written in one post, and the save of a testing with the subject's status in one transaction.
// The programs supply their own Resp coding and scores.

#include <QByteArray>
#include <array>
#include <functional>

#include "framework/UnitC0mm0n.h"

namespace db {
class Table;
}

namespace UnitC0mm0n {

// The 66-byte Scales blob: word 0 = 0, words 1..n the values, the rest 0.
template <std::size_t N>
QByteArray ScalesBlobOf(const std::array<int, N>& values) {
    static_assert(N < kScalesWords);
    std::array<qint16, kScalesWords> words{};
    for (std::size_t i = 0; i < N; ++i) words[i + 1] = qint16(values[i]);
    return WordsToBytes(words.data(), kScalesWords);
}

// Appends a row to the subject's rows (or, with append = false, resets the current one): today's
// date, incomplete, the given Resp and age, a Scales blob of zeros; Summ is left as it is.
// Throws db::Error; a failed post is cancelled.
void NewEmptyRsltRow(bool append, db::Table& rslt, const QByteArray& resp, int ageMonths);

// Writes Resp, Summ, cmplt (answered = itemCount) and Scales of the current row in one post and
// returns cmplt. Throws db::Error; the row is then left as it was.
bool WriteScoredFields(db::Table& rslt, const QByteArray& resp, int answered, int itemCount,
                       const QByteArray& scales);

// Saves a testing in one transaction: with appendRow first a new row dated today (newResp, the
// subject's age today), then write() on the current row; when write() returns true (complete)
// the status character noTest of the subject becomes "*". On a database error nothing is stored
// and the error is thrown.
void SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, bool appendRow,
                   const QByteArray& newResp, const std::function<bool()>& write);

}  // namespace UnitC0mm0n
