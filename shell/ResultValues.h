#pragma once
// How the shell reads the scale values of a result row of each test: the one place that knows
// which blob a test keeps its values in and how they are packed. A test added to the catalogue
// adds its rule to ruleOf() in ResultValues.cpp.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace shell {

enum class ValueKind {
    DivisorWord,      // Scales: word 0 divides words 1..n when it is 2 or more
    HundredthsSlots,  // SclScrVal: value k in the low 16 bits of the slot at 92 + 4(k-1), /100
    PackedPairs,      // Scales: each word holds two 4-bit counts, written "hi|lo"
};

struct ValueRule {
    ValueKind kind = ValueKind::DivisorWord;
    QString blobField;  // "Scales" or "SclScrVal"
};

// The rule of test noTest (1..31).
ValueRule valueRuleOf(int noTest);

// The scale values of one row: the n numbers and the divisor that applies to them (1 = whole
// numbers). A short or missing blob reads as zeros.
struct RowValues {
    QVector<int> values;
    int divisor = 1;
};
RowValues rowValues(int noTest, const QByteArray& blob);
// The same values appended to values (walks over whole tables keep them in one array); returns
// the divisor.
int appendRowValues(int noTest, const QByteArray& blob, QVector<int>& values);

// The n values of a row as the scale export writes them.
QStringList rowValueTexts(int noTest, const QByteArray& blob);
// One value so written: the two halves of a packed word ("5|3"), a whole number, or the value
// over its divisor with one decimal, halves away from zero decided on the exact quotient.
void appendValueText(QByteArray& out, int value, int divisor, bool packed, char point);
// The same written at p (at most kMaxValueText bytes); returns the end of what was written.
inline constexpr int kMaxValueText = 48;
char* writeValueText(char* p, int value, int divisor, bool packed, char point);
// A whole number's digits written at p (at most 21 bytes); returns their end.
char* writeNumber(char* p, qint64 value);
// A number with one decimal in the system's notation ("%0.1f").
QString oneDecimal(double value);

// The fields of a test's result table that carry its values and counts, for bulk reads:
// NoSubject, Date, Cmplt, Summ and the value blob.
QStringList valueFields(int noTest);

}  // namespace shell
