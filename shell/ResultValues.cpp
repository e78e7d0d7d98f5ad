/*
 * Decodes the scale values held in a result row's blob and writes them as text. valueRuleOf picks
 * the layout by test number, appendRowValues reads the 16-bit words by that layout, and
 * writeValueText turns each into characters. The divisor returned by decoding has to travel with
 * the values, since the raw numbers mean nothing without it.
 */
#include "ResultValues.h"

#include <cstring>

#include "framework/core/TestCatalog.h"
#include "text/Format.h"

namespace shell {

namespace {

// Little-endian and signed: bytes FE FF give -2. An offset without two bytes left in the blob
// gives 0.
qint16 wordAt(const QByteArray& blob, int offset) {
    if (offset < 0 || offset + 1 >= blob.size()) return 0;
    return qint16(quint16(quint8(blob[offset])) | quint16(quint8(blob[offset + 1])) << 8);
}

}  // namespace

// Digits straight into the line: an export writes tens of millions of values, and a
// temporary array per value would cost more than the digits.
char* writeNumber(char* p, qint64 v) {
    char buf[24];
    char* const end = buf + sizeof buf;
    char* q = end;
    // Negating in unsigned arithmetic also holds for the lowest qint64, whose positive counterpart
    // does not fit in the signed type.
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        *--q = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--q = '-';
    const auto n = end - q;
    std::memcpy(p, q, size_t(n));
    return p + n;
}

ValueRule valueRuleOf(int noTest) {
    switch (noTest) {
        case 27:
        case 28:
        case 29: return {ValueKind::HundredthsSlots, QStringLiteral("SclScrVal")};
        case 30: return {ValueKind::PackedPairs, QStringLiteral("Scales")};
        default: return {ValueKind::DivisorWord, QStringLiteral("Scales")};
    }
}

RowValues rowValues(int noTest, const QByteArray& blob) {
    RowValues out;
    out.divisor = appendRowValues(noTest, blob, out.values);
    return out;
}

int appendRowValues(int noTest, const QByteArray& blob, QVector<int>& values) {
    // The count comes from the catalogue, not the blob's length, so exactly n values are appended;
    // the export relies on this when it indexes a row's values.
    const int n = TestCatalog::row(noTest).scaleCount;
    switch (valueRuleOf(noTest).kind) {
        case ValueKind::HundredthsSlots:
            for (int k = 1; k <= n; ++k) values << wordAt(blob, 92 + 4 * (k - 1));
            return 100;
        case ValueKind::PackedPairs:
            for (int k = 1; k <= n; ++k) values << wordAt(blob, 2 * k);
            return 1;
        case ValueKind::DivisorWord: {
            const int d = wordAt(blob, 0);
            for (int k = 1; k <= n; ++k) values << wordAt(blob, 2 * k);
            // Zero, one and negative divisors become 1, so callers can divide by the result.
            return d < 2 ? 1 : d;
        }
    }
    return 1;
}

QString oneDecimal(double value) {
    return text::format(QStringLiteral("%0.1f"), {value});
}

char* writeValueText(char* p, int v, int divisor, bool packed, char point) {
    if (packed) {
        p = writeNumber(p, v >> 4);
        *p++ = '|';
        return writeNumber(p, v & 15);
    }
    if (divisor < 2) return writeNumber(p, v);
    const qint64 n = qint64(v) * 10;
    // Integer rounding, halves away from zero: 25 over 100 gives n = 250 and a = (500 + 100) / 200
    // = 3, written "0.3".
    const qint64 a = (2 * (n < 0 ? -n : n) + divisor) / (2 * qint64(divisor));
    // A negative value that rounds to zero gets no minus sign: -4 over 100 is "0.0".
    if (n < 0 && a != 0) *p++ = '-';
    p = writeNumber(p, a / 10);
    *p++ = point;
    *p++ = char('0' + a % 10);
    return p;
}

void appendValueText(QByteArray& l, int v, int divisor, bool packed, char point) {
    char buf[kMaxValueText];
    l.append(buf, writeValueText(buf, v, divisor, packed, point) - buf);
}

QStringList rowValueTexts(int noTest, const QByteArray& blob) {
    const RowValues rv = rowValues(noTest, blob);
    const bool packed = valueRuleOf(noTest).kind == ValueKind::PackedPairs;
    const QChar point = text::decimalSeparator();
    QStringList out;
    for (int v : rv.values) {
        QByteArray b;
        appendValueText(b, v, rv.divisor, packed, '.');
        // The separator is a QChar, which may not fit the single char the writer takes, so it is
        // swapped in afterwards.
        out << QString::fromLatin1(b).replace(QLatin1Char('.'), point);
    }
    return out;
}

// The order matters: the export reads these columns by index and drops the last one when the table
// has no blob field.
QStringList valueFields(int noTest) {
    return {QStringLiteral("NoSubject"), QStringLiteral("Date"), QStringLiteral("Cmplt"),
            QStringLiteral("Summ"), valueRuleOf(noTest).blobField};
}

}  // namespace shell
