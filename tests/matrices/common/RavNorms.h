#pragma once
// Norm sets of the matrices and the percentile evaluation of a score.
//
// A norm set is one row of the test's norm table whose blob `fld` holds a 1620-byte record:
// percentile thresholds for up to 21 groups of a reference sample. The record codec, the age
// bounds of group names, the nearest age group, the percentile of a score and the automatic
// choice of a set for a result live here, apart from windows. Percentiles are exact rationals:
// the one decimal shown is rounded from them, halves to even.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace db {
class Table;
}

namespace matrices {

constexpr int kNormRecordSize = 1620;
constexpr int kNormGroups = 21;
constexpr int kOpenEnd = 1200;  // upper bound in months of a group named "L+"

struct NormRecord {
    int Tip = 0;  // 0 age groups, 1 nominative groups
    int Ser = 1;  // series: 1 (set I / the whole test), 2 set II, 3 sets I+II
    qint32 Lmt = 0;
    int NPoint = 0;
    QString ListNm, Title, Source;
    std::array<QString, kNormGroups + 1> GrName;  // [1..21]
    // [1..8][0..21]: rows 1..7 percentile rows (column 0 the percentile), row 8 the sizes.
    std::array<std::array<qint32, kNormGroups + 1>, 9> Pct{};

    // The cleared record: no groups, percentile rows 95 90 75 50 25 10 5 and 0.
    static NormRecord cleared();
    // Reads a stored record; nullopt when the blob is shorter than a record (a damaged set is
    // never shown with another set's numbers behind it).
    static std::optional<NormRecord> decode(const QByteArray& blob);
    QByteArray encode() const;
};

struct GroupBounds {
    std::array<int, kNormGroups + 1> low{}, high{};  // months, [1..21]
};

// The bounds of the groups named "L-H", "L+", "L-"; a name without bounds gives 0 and 0.
GroupBounds ParseGroupBounds(const NormRecord& r);

// The age group nearest to an age in months (1 when the set has no groups); a group that
// holds the age is at distance 0, so an adult of an open group "216+" gets that group.
int NearestAgeGroup(const NormRecord& r, const GroupBounds& b, int ageMonths, int* distance);

// A percentile as an exact fraction.
struct Percentile {
    qint64 num = 0, den = 1;
    double value() const { return double(num) / double(den); }
    // Rounded to one decimal (halves to even) in the locale's number format: "50", "1,5".
    QString text() const;
};

// The percentile of score in group g of the record, and the percentile row it reaches (1..7).
Percentile GroupPercentile(const NormRecord& r, int g, int score, int maxScore, int* groupRow);

// The intelligence grade of a percentile row 1..7, each text ending with a blank.
QString IntellGrade(int row);

// What the automatic choice needs to know of the result in hand.
struct NormQuery {
    int series = 1;      // the series a set must be marked with
    int ageMonths = 0;   // the result's Age
    int limitMinutes = 0;  // the result's time limit of that series, 0 = none
    int score = 0;
    int maxScore = 0;
    bool quilden = false;  // limits of a set are read per set (set I high bytes, set II low)
};

// The label of an age group on the evaluation chart: the years of each bound, months in
// brackets when not whole ("8-8(11)", "8(6)-10", "18+"); the group's name when it has no bounds.
QString MakeGroupLabel(int low, int high, const QString& name);

// Group names between the stored form in months ("96-107", "216+") and the editor's form in
// years and months ("8(0)-8(11)", "18(0)+").
QString GroupNameToYears(const QString& months);
// The editor's form back to months; "0-0" (an empty box) gives an empty name.
QString GroupNameToMonths(const QString& years);

struct NormChoice {
    int chosenGroup = 0;       // 0 = none
    int chosenNormIndex = -1;  // among the sets of the series, from 0; -1 = none
    NormRecord record;
    Percentile percentile;
    int groupRow = 7;
    QString text;  // the percentile and grade, or CR LF and "Нормы отсутствуют"
    QVector<qint64> unreadable;  // keys of the sets passed over because they cannot be read
};

// Whether a set's time limits admit a result with the given limit: a set without a lower
// limit takes exactly its upper limit (0 = results without a limit); a set with a lower limit
// takes every limit from the lower to the upper one.
bool LimitMatches(const NormRecord& r, int series, bool quilden, int limitMinutes);

// Walks the norm table (rows in table order) and picks the age set and group for the result;
// nominative sets and sets of other series are never chosen. A set whose blob cannot be read
// is passed over; the sets behind it still count.
NormChoice ChooseNormSet(db::Table& norms, const NormQuery& q);

// The stored sets of a norm table, in table order.
struct StoredNormSet {
    qint64 key = 0;
    bool readable = false;  // a short or empty blob is not
    bool builtIn = false;   // shipped with the installation: never deleted
    NormRecord record;      // cleared when unreadable
};
// One bulk read; the table's cursor stays where it is.
QVector<StoredNormSet> ReadNormSets(const db::Table& norms);
// The sets of one series that can be read, in table order: what the lists of the evaluation
// window number from 0.
QVector<StoredNormSet> NormSetsOfSeries(const QVector<StoredNormSet>& all, int series);
// "Нормы № n ..." for the sets that cannot be read (n their place in the table), or empty.
QString UnreadableSetsText(const QVector<StoredNormSet>& all);

// A new set: row and record in one statement, so neither is ever stored without the other.
// Returns the new row's key; a database error is thrown and nothing is stored.
qint64 AppendNormSet(db::Table& norms, const NormRecord& r, bool builtIn = false);
// The record of the set with that key; throws when the row is gone or the write fails.
void ReplaceNormSet(db::Table& norms, qint64 key, const NormRecord& r);
// Deletes the set; false (nothing deleted) for a set that shipped with the installation.
bool DeleteNormSet(db::Table& norms, qint64 key);

}  // namespace matrices
