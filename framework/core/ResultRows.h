#pragma once
// The result-row work every test program shares: a new empty row, writing a scored row, saving
// it together with the subject's test status in one transaction, and deleting a row with the
// status recomputed. The program supplies its own Resp coding and Scales blob.

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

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

// What a new, empty row holds besides its date and incomplete mark. Each result table has its
// own layout: a field the layout lacks is left out (nullopt), and fields of its own are set by
// `fields` in the same post. Built from a QByteArray it is the common layout: that blank Resp and
// an all-zero Scales blob.
struct EmptyRow {
    EmptyRow() = default;
    EmptyRow(QByteArray blankResp) : resp(std::move(blankResp)) {}  // NOLINT: the common case

    std::optional<QByteArray> resp;
    std::optional<QByteArray> scales = QByteArray(2 * kScalesWords, '\0');
    std::optional<int> summ;  // left as the table's default unless the layout starts it
    std::function<void(db::Table& rslt)> fields;
};

// The 66-byte Scales blob of all 33 words, word 0 included.
using ScalesWords = std::array<qint16, kScalesWords>;
QByteArray ScalesBytes(const ScalesWords& words);

// Appends a row (or, with append = false, resets the current one, also while it is being
// edited): today's date, incomplete, the given age (0 when it is unknown) and what row says.
// Posts; on a database error the edit is cancelled and the error goes on.
void NewResultRow(bool append, db::Table& rslt, int ageMonths, const EmptyRow& row);

struct ScoredRow {
    std::optional<QByteArray> resp;  // nullopt: a layout without Resp
    int answered = 0;                // stored as Summ
    int itemCount = 0;               // complete when every item is answered (but see complete)
    std::optional<QByteArray> scales;  // the 66-byte blob; nullopt: a layout without Scales
    int ageMonths = -1;              // -1 leaves Age alone
    bool datedToday = false;         // the testing dates the row today, also a replaced one
    std::optional<bool> complete;    // the layout's own rule of completeness, where it has one
    // The layout's own fields, written in the same post.
    std::function<void(db::Table& rslt)> fields;
};

// Writes Resp, Summ, cmplt, Age, Scales (and Date, row.fields) of the current row in one post;
// returns whether the row is complete. Throws db::Error; the row is then left as it was.
bool WriteResultRow(db::Table& rslt, const ScoredRow& row);

// Age in months at the current row's date from the subject's birth date; -1 when either is
// missing or invalid.
int ResultRowAge(const db::Table& sbj, const db::Table& rslt);

// The current row's age from the dates, as ResultRowAge counts it, and the stored Age brought in
// step with it where it differs (the norm choice and the filters read it); -1, nothing stored,
// when a date is missing or invalid. Throws db::Error; the row's edit is then cancelled.
int KeepRowAge(const db::Table& sbj, db::Table& rslt);

// The age a row dated today gets, as ResultRowAge counts it; -1 when the birth date is missing.
int AgeToday(const db::Table& sbj);

// Stores row in the current result row, or with appendRow (or when the subject has no row yet) in
// a new row dated today made from emptyRow; row.ageMonths is computed here from the row's date.
// The status character noTest becomes "*" when the row is complete; an incomplete save leaves it
// alone (it may be the operator's own). StatusMark::FromRows instead sets it after every save
// from the rows ('*' when one is complete, else '0'), for a save that keeps the mark in step. One
// transaction: on a database error nothing is stored and the error is thrown. Returns whether the
// row is complete.
enum class StatusMark { ByTesting, FromRows };
bool SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, ScoredRow row, bool appendRow,
                   const EmptyRow& emptyRow, StatusMark mark = StatusMark::ByTesting);

// Deletes the current result row and keeps the subject's mark of the test in step: when the row
// was complete, or no row is left, the mark becomes '*' if another complete row remains, else
// '0'; deleting an incomplete row among others leaves the mark alone. complete tells a complete
// row (by default its Cmplt field). One transaction, as InTransaction. Nothing happens on an
// empty table.
void DeleteRsltRow(db::Table& sbj, db::Table& rslt, int noTest,
                   const std::function<bool(const db::Table&)>& complete = {});

}  // namespace UnitC0mm0n
