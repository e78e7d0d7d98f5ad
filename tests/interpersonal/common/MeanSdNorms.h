#pragma once
// The norm sets of the interpersonal pair (a mean and a standard deviation per scale, both
// x 100) as their norm tables keep them, window-free: what tells one program's table from the
// other's, reading and writing a set (a whole row in one post, so a failed write leaves the row
// as it was), the values typed into the editor's grid, and a new set computed from a sample of
// complete testings.
//
// A norm table has the fields NName (48 characters), NCom (64), NSex (0 men, 1 women, 2 both),
// NAge (8), NSmpl and the blob NValue: n little-endian 32-bit means x 100, then n SDs x 100.
// Its rows are in row order (an auto-increment key), the built-in sets first.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace db {
class Table;
}

namespace interpersonal {

// What tells one program's norm editor from the other's.
struct NormTableSetup {
    QString table;          // the norm table
    QStringList scales;     // the grid's columns, one per scale
    int builtIn = 0;        // the first rows ship with the program: renamed, never changed or deleted
    int maxValue100 = 900;  // the largest mean or SD x 100 accepted (1 is the smallest)
    int helpIndex = 0;      // the program's help file (test number)
    bool renameAtCreation = true;  // "Переименовать" enabled when the editor opens
    // "Создать по выборке" takes only the selected subjects (the program restricts the card
    // index before it opens the editor; the editor lifts the restriction when it closes).
    bool selectedSample = false;
    int scaleCount() const { return int(scales.size()); }
    int valueBytes() const { return 8 * scaleCount(); }
};

inline constexpr int kNameChars = 48;
inline constexpr int kCommentChars = 64;
inline constexpr int kAgeChars = 8;

struct MeanSdNormSet {
    QString name, comment, age;
    int sex = 2;
    int sample = 0;
    QVector<qint32> means, sds;  // x 100, one per scale
    qint64 key = 0;              // its row; 0 = not stored yet
    bool valuesRead = true;      // false when the row's NValue could not be read
};

// NValue of a set (its means and SDs, padded with 0 or cut to the table's scale count).
QByteArray NormValueBlob(const MeanSdNormSet& set, int scaleCount);
// The means and SDs of an NValue; false (set unchanged) when it is not exactly 8 x scaleCount
// bytes.
bool ReadNormValueBlob(const QByteArray& blob, int scaleCount, MeanSdNormSet& set);

// Every set of the table in row order; a set whose NValue is unreadable keeps its name and
// has valuesRead false. Database errors pass on.
QVector<MeanSdNormSet> LoadMeanSdNorms(db::Table& norms, int scaleCount);
// The current row of the table as a set; valuesRead tells whether NValue read.
MeanSdNormSet CurrentMeanSdNorm(const db::Table& norms, int scaleCount);

// Writes the whole set (name, comment, sex, age, sample and values) into its row, or with key 0
// into a new row, in one post inside one transaction: on a database error nothing is stored,
// the table drops the edit and the error (db::Error) goes on. Returns the row's key.
qint64 WriteMeanSdNorm(db::Table& norms, const MeanSdNormSet& set, int scaleCount);
// The set's row gets the name (one post); db::Error passes on, nothing stored.
void RenameMeanSdNorm(db::Table& norms, qint64 key, const QString& name);
// Deletes the set's row; false when it is gone. db::Error passes on.
bool DeleteMeanSdNorm(db::Table& norms, qint64 key);

// A grid cell as a value x 100: a decimal number ("4.5", "4,50", "-1") rounded to hundredths
// with halves to even, decided on the digits typed; absent when it does not read as a number
// or lies outside 1..maxValue100.
std::optional<int> NormCellValue(const QString& text, int maxValue100);
// A value x 100 as the grid shows it ("4.90").
QString NormCellText(qint32 value100);

// One complete testing of the sample.
struct NormSampleRow {
    int ageMonths = 0;
    bool male = false;
    QVector<int> raw;  // the raw scores, one per scale
};

// The complete testings (Cmplt) of the card index as filtered (only: just those subjects), with
// the age in months (Age), the subject's sex and the raw scores rawScores gives of a row's
// Resp; read in bulk, no cursor moves. Database errors pass on.
QVector<NormSampleRow> CompleteTestings(const db::Table& sbj, const db::Table& rslt,
                                        const std::function<QVector<int>(const QByteArray&)>& rawScores,
                                        const QVector<int>* only = nullptr);

// A new set from the complete testings of a sample: per scale the mean and the standard
// deviation √(Σ(x − mean)² / (n − 1)) as the grid shows them (two decimals), the mean age in
// years (one decimal), the sample size and the sex (2 both, 0 only men, else 1). Absent with
// fewer than two testings.
struct SampleNormTexts {
    QStringList means, sds;
    QString age;
    int sample = 0;
    int sex = 2;
};
std::optional<SampleNormTexts> NormFromSample(const QVector<NormSampleRow>& rows, int scaleCount);

}  // namespace interpersonal
