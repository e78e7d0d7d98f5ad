#pragma once
// Result rows, scale texts and typical profiles of the self-regulation questionnaire in the
// database: making, reading, writing and deleting rows together with the subject's test status
// (one transaction each), and matching a result against the typical profiles.

#include "FerlinScoring.h"
#include "db/Table.h"
#include "framework/ProfileMatch.h"

namespace ferlin {

// Posts a pending edit of the table, then appends a new row (or, with append = false, resets
// the current one): today's date, 23 × 0xA9, incomplete, zero scales and the given age.
void NewRsltRow(bool append, db::Table& rslt, int ageMonths);

// Answers of the current row; all unanswered when there is none. Reading never writes.
Answers LoadItemAnswers(const db::Table& rslt);

// Scores the answers and stores Resp, Summ, cmplt, Age and Scales in the current row, or with
// appendRow in a new row dated today; a complete row marks status character 18 "*". One
// transaction: on a database error nothing is stored and db::Error is thrown.
FerlinScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow = false);

// Deletes the current row. When it held all 46 answers, status character 18 becomes "*" if
// another row of the subject holds all 46, else "0". One transaction.
void DeleteRsltRow(db::Table& sbj, db::Table& rslt);

// The text of a scale at a level from ferlinScale.db (field CONT); empty when the row is
// missing.
QString ScaleText(const db::Table& scaleTable, int scale, int level);

// ---- Typical profiles (ferlinTypes.db) ----------------------------------------------------

inline constexpr int kBuiltInProfiles = 7;  // Notp 1..7 ship built in

bool isBuiltInProfile(const db::Table& types);

// Computes Corr of every profile against the subject's four digits and leaves the table on the
// nearest one (the first of equal ones). Returns r, or -2 for an empty table.
double NearestStdProfile(db::Table& types, const QString& profile);

// Stores edited digits into the current profile with their r with the subject's digits as Corr;
// false, and nothing written, for a built-in profile.
bool StoreProfileDigits(db::Table& types, const QString& digits, const QString& subjectProfile);

// Four level digits of the mean scores (halves to even) of scales 1..4 of a sample.
QString sampleProfileDigits(const UnitC0mm0n::SampleSums& sample);

// Writes the profile built from a sample (SumSampleScales over words 1..4) into the current
// profile when it is a user profile, else into a new profile named "Новый профиль №<Notp>": a
// built-in profile is never overwritten. An empty sample writes nothing and gives false. Corr
// of the written profile is its r with the subject's digits. One transaction.
bool WriteSampleProfile(db::Table& types, const UnitC0mm0n::SampleSums& sample,
                        const QString& subjectProfile);

}  // namespace ferlin
