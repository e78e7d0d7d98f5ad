#pragma once
// Result rows, scale texts and standard profiles of the multiphasic inventory in the database:
// making, reading, writing and deleting rows together with the subject's test status (one
// transaction each, so a failed write never leaves a half-written row behind), and matching a
// result against the standard profiles.

#include "ZerrowScoring.h"
#include "db/Table.h"
#include "framework/ProfileMatch.h"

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

// The 13 values (T × 100) of the current profile row.
std::array<int, kScaleCount> profileValues(const db::Table& types);
// Norm set of a profile's sex mark: 'м' male, 'ж' female, anything else pooled.
int profileNormSet(const QString& tSex);
// Whether the current profile row is one of the built-in ones (by its place in table order).
bool isBuiltInProfile(const db::Table& types);

// Pearson r over the 13 scales between the result's T scores and a profile's values.
double profileCorrelation(const ZerrowScores& s, const std::array<int, kScaleCount>& values);

// Computes Corr of every profile and leaves the table on the nearest one (the first of equal
// ones; the sex mark is not considered). Returns r, or -2 for an empty table.
double NearestStdProfile(db::Table& types, const ZerrowScores& s);

// Stores edited values (T × 100) into the current profile with their r with current as Corr;
// false, and nothing written, for a built-in profile.
bool StoreProfileValues(db::Table& types, const std::array<int, kScaleCount>& values,
                        const ZerrowScores& current);

// Writes the profile built from a sample (SumSampleScales over the corrected scores, words
// 1..13): the means as T × 100 with the target's norms. The target is the current profile when
// it is a user profile, else a new profile named "Новый профиль №<Notp>" with the current one's
// sex mark: a built-in profile is never overwritten. An empty sample writes nothing and gives
// false. Corr of the written profile is its r with current. One transaction.
bool WriteSampleProfile(db::Table& types, const UnitC0mm0n::SampleSums& sample,
                        const ZerrowScores& current);

}  // namespace zerrow
