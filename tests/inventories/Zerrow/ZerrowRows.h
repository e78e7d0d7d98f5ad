#pragma once
// Result rows and scale texts of the multiphasic inventory in the database: making, reading,
// writing and deleting rows together with the subject's test status (one transaction each, so a
// failed write never leaves a half-written row behind).

#include "ZerrowScoring.h"
#include "db/Table.h"

namespace zerrow {

// Appends a new row (or, with append = false, resets the current one): today's date, no answers,
// incomplete, zero scales and the given age.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row, all unanswered when there is none. Reading never writes: a row of
// the older one-byte-per-pair form is converted in memory and rewritten only when next saved.
Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm = nullptr);

// Scores the answers with the subject's sex and stores Resp, Summ, cmplt, Age and Scales in the
// current row, or with appendRow in a new row dated today; a complete row marks status
// character 16 "*". One transaction: on a database error nothing is stored and db::Error is
// thrown. Returns the scores.
ZerrowScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// Deletes the current row. When it held all 377 answers, status character 16 becomes "*" if
// another row of the subject holds all 377, else "0". One transaction.
void DeleteRsltRow(db::Table& sbj, db::Table& rslt);

// The texts of ZerrowScale.DB (field cont) in table order: row n at index n - 1.
QStringList LoadScaleTexts(const db::Table& scaleTable);

// ---- Standard profiles (zerrowTypes.DB) ---------------------------------------------------

inline constexpr int kBuiltInProfiles = 10;  // the first rows in table order ship built in

// Norm set of a profile's sex mark: 'м' male, 'ж' female, anything else pooled.
int profileNormSet(const QString& tSex);

}  // namespace zerrow
