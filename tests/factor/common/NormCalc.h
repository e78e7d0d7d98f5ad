#pragma once
// The arithmetic of the sten norm editor and of the sample figures that the norm editor and the
// standard types build on: reading the typed numbers and ranges, the sten table of a norm set,
// fitting a mean and a standard deviation to a typed sten table, and the sample means, standard
// deviations and mean stens. Everything is kept in integers (hundredths or the set's divisor), so
// that a bound or a half decides alike on every machine.

#include <QString>
#include <QVector>
#include <optional>

#include "Scoring.h"

namespace factor {

// Leading blanks and "+" signs and trailing blanks removed.
QString TrimNumberText(const QString& text);

// A typed decimal number of the X/SD grid: its digits as an integer and the number of decimals
// that count (trailing zeros after the separator do not). Absent for a negative or unreadable
// text; the text is cut to 7 characters first and a trailing separator reads as ",0". Both ","
// and "." are taken as the separator.
struct DecimalNumber {
    qint64 digits = 0;  // value * 10^decimals
    int decimals = 0;
};
std::optional<DecimalNumber> ParseDecimalCell(const QString& text);

// The cells of a norm set typed as decimals, stored with one divisor: 10 to the largest number
// of decimals (at least 10); every value exactly value * divisor.
struct ScaledValues {
    qint32 divisor = 10;
    QVector<qint32> values;
};
ScaledValues ScaleDecimals(const QVector<DecimalNumber>& cells);

// A value stored with a divisor, shown with as many decimals as the divisor has zeros.
QString DecimalText(qint64 value, qint32 divisor);

// A range text: "a", "a-b" (b >= a), "-" or empty. Absent when malformed (a "-" at either end,
// something not a whole number, b < a, a negative number).
struct RangeText {
    bool none = false;  // empty or "-"
    int from = 0, to = 0;
};
std::optional<RangeText> ParseRangeText(const QString& text);

// The bounds of one factor from its mean and SD (both times divisor): bound[i] is the raw score
// at mean + (i - 5) SD / 2 rounded up, kept within 0..maxRaw.
StenBounds StenBoundsOf(int maxRaw, qint64 mean, qint64 sd, qint32 divisor);

// Cell of sten i (1..10) of the sten grid: "  a-b", "  a" or "  -".
QString StenCellText(const StenBounds& b, int sten, int maxRaw);

// The bounds that a typed sten row gives, or the 1-based sten whose cell is wrong (the sten-1
// cell must start at 0).
struct TypedStenRow {
    StenBounds bounds{};
    int badSten = 0;  // 0 when the row reads
};
TypedStenRow ReadStenRow(const QStringList& cells, int maxRaw);

// The mean and SD (times 10) whose bounds come nearest to the typed ones: the start values and
// the 21 x 21 candidates around them; on equal distance the mean nearer to half the maximum.
struct FittedNorm {
    qint32 mean = 0, sd = 0;  // divisor 10
};
FittedNorm FitToStenTable(const StenBounds& typed, int maxRaw);

// Means and standard deviations of the raw scores of a sample, kept as exact sums.
class RawSampleStats {
  public:
    explicit RawSampleStats(int factors = 0) : sum_(factors, 0), sumSq_(factors, 0) {}
    void add(const QVector<int>& raw);
    int count() const { return n_; }
    // 100 x the mean, truncated toward zero; 100 x the standard deviation (n - 1 in the
    // denominator) truncated toward zero, 0 below two rows. Divisor 100.
    QVector<qint32> means100() const;
    QVector<qint32> sds100() const;

  private:
    QVector<qint64> sum_, sumSq_;
    int n_ = 0;
};

// Mean stens of a sample, each row weighted by the share of the items it answered, divided by
// the sum of those weights (not by the number of rows).
class MeanStenStats {
  public:
    explicit MeanStenStats(int factors) : sum_(factors, 0) {}
    void add(const QVector<int>& stens, int answered);
    int count() const { return n_; }
    // 100 x the weighted mean sten of each factor, halves to even; empty without a row.
    QVector<qint32> means100() const;

  private:
    QVector<qint64> sum_;
    qint64 weight_ = 0;
    int n_ = 0;
};

// Integer a / b rounded to the nearest, halves to even (b > 0).
qint64 RoundHalfEvenDiv(qint64 a, qint64 b);

}  // namespace factor
