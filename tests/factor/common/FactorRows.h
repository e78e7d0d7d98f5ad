#pragma once
// Result rows of the factor family: making, reading, writing and deleting them together with
// the subject's test status, so that a failed write never leaves a half-written row behind.

#include <QVector>

#include "Answers.h"
#include "Scoring.h"

namespace db {
class Table;
}

namespace factor {

// Makes a new row (append) or resets the current one: today's date, the given age, no answers,
// incomplete, Summ 0 and zero Scales, in one post. Resetting is how a fresh testing replaces a
// stored row: nothing of the old testing (date, age, answers) survives.
void InitRsltRow(bool append, db::Table& rslt, int variant, int ageMonths);

// The answers of the current row. A row in the older coding is converted and written back, so
// it is read in the older coding only once; a failure of that write leaves the row as it was.
DecodedResp LoadItemAnswers(db::Table& rslt, int variant);

// The 33 words stored in Scales: word 0 = 0, the raw scores, in the adult build the four
// secondary raw sums after them, word 32 = 15.
QVector<qint16> scalesWords(Build build, int variant, const RawScores& raw);

// Writes Resp, Summ, Cmplt and Scales of the current row in one post; returns whether every
// item is answered. Throws db::Error, the row left as it was.
bool WriteRsltRow(db::Table& rslt, int variant, const ItemAnswers& answers,
                  const QVector<qint16>& scales);

// Scores the answers and stores them in the current row; a complete row also marks the
// subject's status character. One transaction: on a database error nothing is stored and the
// error is thrown. Returns whether the row is complete.
bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, Build build, int variant,
                      const ItemAnswers& answers);

}  // namespace factor
