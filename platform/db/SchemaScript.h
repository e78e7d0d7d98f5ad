#pragma once
// The two short forms a schema script may use, so that a shape shared by many tables is written
// once; every script goes through expandSchemaScript before an engine sees it.
//
//   CREATE TABLE A, B, "C+" (columns);
//       one CREATE TABLE per name, each with the same columns.
//   CREATE RESULT TABLE A, B (columns);      or      CREATE RESULT TABLE A;
//       a result table of the old suite: the fields every result table starts with ("NoT" the
//       row number, NoSubject, Age, Date, Resp, Summ, Cmplt, Scales), then the table's own
//       columns, and the three indexes the programs open by name: <name>_IndxNoS (NoSubject),
//       <name>_indxDate (Date) and <name>_indxAge (Age).
//
// Every other statement, comments and spacing pass unchanged.

#include <QString>

namespace db {

// The script with the short forms written out. Throws Error for a short form it cannot read
// (no table name, unbalanced parentheses).
QString expandSchemaScript(const QString& script);

}  // namespace db
