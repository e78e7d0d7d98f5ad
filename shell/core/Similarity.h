#pragma once
// The fuzzy likeness of two attribute texts, 0..100, that proposes how the values of another
// installation map onto the shell's own.

#include <QString>

namespace shell {

// Trims and turns every run of blanks inside into one blank.
QString NormalizeBlanks(const QString& s);
// The largest weighted count of equal characters over every placement of s inside t; a match
// nearer the start of t weighs more. 0 when t is shorter than s.
qint64 BestAlignmentSum(const QString& s, const QString& t);
// 100 for texts equal up to blanks and the case of Latin letters; 0 without a common character.
int SimilarityScore(const QString& a, const QString& b);

}  // namespace shell
