#pragma once
// Standard profiles of the inventories, without widgets: the Pearson correlation of a result
// with a profile, the nearest profile of a result, and the mean scores of a sample. A program
// describes how its profile table keeps the values (TStdProfileStore).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

#include "db/Database.h"

namespace db {
class Table;
}

namespace UnitSpro {

// How a program keeps its standard profiles: one row per profile, NoTp its number, SName,
// TSex, Corr and SDescr, and the values (T × 100 per scale) in fields of its own.
struct TStdProfileStore {
    QString Table;        // "jandorTypes.db"
    int ScaleCount = 0;
    int BuiltInUpTo = 0;  // profiles numbered up to this ship with the installation
    bool HasSex = true;   // whether the table keeps TSex
    QStringList ValueFields;
    // Further texts of a profile (memo fields) that stay editable in the shipped profiles too.
    QStringList TextFields;
    // The values from ValueFields as read (in that order); fewer than ScaleCount is a read
    // error and gives zeros.
    std::function<QVector<int>(const QVariantList& values)> ReadValues;
    // Writes the values into the row being edited.
    std::function<void(db::Table& row, const QVector<int>& values)> WriteValues;

    bool builtIn(int noTp) const { return noTp <= BuiltInUpTo; }
};

// Pearson r between a result's standard scores and a profile's values (both T × 100); 0 when
// either has no spread.
double ProfileCorrelation(const QVector<int>& subject, const QVector<int>& profile);

struct TProfileRow {
    int NoTp = 0;
    QString SName;
    QString TSex;
    int Corr = 0;
    QString SDescr;
    QVector<int> Values;
    QStringList Texts;  // the store's TextFields in order
};
// Every profile in table order, in one read.
QVector<TProfileRow> ReadProfiles(const db::Table& profiles, const TStdProfileStore& store);

// Whether a profile takes part for a subject of sex ("м"/"ж"): with the sex rule on, a profile
// marked with the other sex is skipped.
bool ProfileQualifies(const QString& tsex, const QString& subjectSex, bool sexRule);

struct TNearest {
    bool found = false;  // false when no profile qualifies
    int NoTp = 0;
    double r = -2;
    QString SName, SDescr;
    QHash<int, int> Corr;  // NoTp -> round(100 r) of every qualifying profile
};
// Correlates the result with every qualifying profile and moves the table to the best one
// (the first of equal values). With none qualifying nothing is chosen and the table stays.
// The search only reads: the correlations come back in Corr for display.
TNearest NearestStdProfile(db::Table& profiles, const TStdProfileStore& store,
                           const QVector<int>& subject, const QString& subjectSex, bool sexRule);

// The mean of Scales words 1..scaleCount over every result row with answers (Summ > 0) of the
// subjects of the card index as it shows them now, read in bulk.
struct TSampleMean {
    int n = 0;
    QVector<double> mean;
    QVector<qint64> sums;  // the sums behind the means, for exact conversions
};
TSampleMean SampleScalesMean(const db::DatabasePtr& database, const db::Table& subjects,
                             const QString& rsltTable, int scaleCount);

}  // namespace UnitSpro
