#pragma once
// The result-row work every test program shares: a new empty row, writing a scored row, saving
// it together with the subject's test status in one transaction, and deleting a row with the
// status recomputed. The program supplies its own Resp coding and Scales blob.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

#include "framework/core/UnitC0mm0n.h"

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

// Appends a row (or, with append = false, resets the current one, also while it is being
// edited): today's date, incomplete, no answers (blankResp), the given age and an all-zero Scales
// blob; Summ is left as it is. Posts; on a database error the edit is cancelled and the error
// goes on.
void NewResultRow(bool append, db::Table& rslt, int ageMonths, const QByteArray& blankResp);

struct ScoredRow {
    QByteArray resp;
    int answered = 0;
    int itemCount = 0;
    QByteArray scales;   // the 66-byte blob
    int ageMonths = -1;  // -1 leaves Age alone
};

// Writes Resp, Summ, cmplt, Age and Scales of the current row in one post; returns whether the
// row is complete. Throws db::Error; the row is then left as it was.
bool WriteResultRow(db::Table& rslt, const ScoredRow& row);

// Age in months at the current row's date from the subject's birth date; -1 when either is
// missing or invalid.
int ResultRowAge(const db::Table& sbj, const db::Table& rslt);

// Stores row in the current result row, or with appendRow (or when the subject has no row yet) in
// a new row dated today, and marks status character noTest "*" when it is complete; one
// transaction, so on a database error nothing is stored and the error is thrown. row.ageMonths is
// computed here. Returns whether the row is complete.
bool SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, ScoredRow row, bool appendRow,
                   const QByteArray& blankResp);

}  // namespace UnitC0mm0n
