#pragma once
// The special scales of a test in TblSpScale.DB: listing, finding by name, loading, saving and
// deleting them. Every function works on a table filtered to one test (OpenSpclSclTable), so
// rows of other tests are never seen nor written. Writes run in one transaction: a failure
// throws db::Error and leaves the table as it was.

#include <QString>
#include <QVector>
#include <array>

#include "SpclSclCalc.h"

namespace db {
class Table;
}

namespace UnitSpclScl {

struct TSpclScale {
    int NoScl = 0;
    QString NameScl;
    int Smpl = 0;   // N
    int Homog = 0;  // sum of the reference weights
    int TpScl = 0;  // level h
    TSmplStats Stats;
    std::array<qint16, 1024> ValScl{};
};

struct TSclName {
    int NoScl = 0;
    QString NameScl;
};

// Opens the table and filters it to the test's rows ("NoTest=<n>").
void OpenSpclSclTable(db::Table& table, int noTest);
// The test's scales in table order.
QVector<TSclName> ListScales(const db::Table& table);
// Index of the first entry whose name equals name ignoring letter case (Cyrillic included);
// -1 for an empty name or none.
int FindScaleName(const QVector<TSclName>& list, const QString& name);
// Reads the row of noScl (the table moves there); false when the test has no such row.
bool LoadScale(db::Table& table, int noScl, TSpclScale& scale);
// Writes the scale: into the test's row scale.NoScl when it exists (its description kept),
// otherwise into a new row of the test. Returns the row's NoScl.
int SaveScaleAs(db::Table& table, int noTest, const TSpclScale& scale);
// Rewrites name, level, Homog and statistics of the test's row scale.NoScl (sample size and
// distribution stay); false when the row is not the test's.
bool SaveScale(db::Table& table, const TSpclScale& scale);
// Deletes the test's row noScl; false when there is none.
bool DeleteScale(db::Table& table, int noScl);

}  // namespace UnitSpclScl
