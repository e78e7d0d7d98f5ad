#pragma once
// The result-row work every test program shares: a new empty row, writing a scored row, saving
// it together with the subject's test status in one transaction, and deleting a row with the
// status recomputed. The program supplies its own Resp coding and Scales blob.

#include <QByteArray>
#include <QString>
#include <functional>

namespace db {
class Table;
}

namespace UnitC0mm0n {

// Appends a row (or, with append = false, resets the current one): today's date, incomplete,
// no answers (blankResp), Summ 0, the given age and an all-zero Scales blob. Posts; on a
// database error the edit is cancelled and the error goes on.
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

// Stores row in the current result row, or with appendRow in a new row dated today, and marks
// status character noTest "*" when it is complete; one transaction, so on a database error
// nothing is stored and the error is thrown. row.ageMonths is computed here.
void SaveScoredRow(db::Table& sbj, db::Table& rslt, int noTest, ScoredRow row, bool appendRow,
                   const QByteArray& blankResp);

}  // namespace UnitC0mm0n
