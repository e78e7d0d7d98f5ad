#include "ResultValues.h"

#include <QLocale>

#include "framework/TestCatalog.h"
#include "text/Format.h"

namespace shell {

namespace {

qint16 wordAt(const QByteArray& blob, int offset) {
    if (offset < 0 || offset + 1 >= blob.size()) return 0;
    return qint16(quint16(quint8(blob[offset])) | quint16(quint8(blob[offset + 1])) << 8);
}

}  // namespace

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
    const int n = TestCatalog::row(noTest).scaleCount;
    RowValues out;
    out.values.reserve(n);
    switch (valueRuleOf(noTest).kind) {
        case ValueKind::HundredthsSlots:
            for (int k = 1; k <= n; ++k) out.values << wordAt(blob, 92 + 4 * (k - 1));
            out.divisor = 100;
            break;
        case ValueKind::PackedPairs:
            for (int k = 1; k <= n; ++k) out.values << wordAt(blob, 2 * k);
            break;
        case ValueKind::DivisorWord: {
            const int d = wordAt(blob, 0);
            for (int k = 1; k <= n; ++k) out.values << wordAt(blob, 2 * k);
            out.divisor = d < 2 ? 1 : d;
            break;
        }
    }
    return out;
}

QString oneDecimal(double value) {
    QString s = text::format(QStringLiteral("%0.1f"), {value});
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QStringList rowValueTexts(int noTest, const QByteArray& blob) {
    const RowValues rv = rowValues(noTest, blob);
    QStringList out;
    const bool packed = valueRuleOf(noTest).kind == ValueKind::PackedPairs;
    for (int v : rv.values) {
        if (packed)
            out << QStringLiteral("%1|%2").arg(v >> 4).arg(v & 15);
        else if (rv.divisor < 2)
            out << QString::number(v);
        else
            out << oneDecimal(double(v) / rv.divisor);
    }
    return out;
}

QStringList valueFields(int noTest) {
    return {QStringLiteral("NoSubject"), QStringLiteral("Date"), QStringLiteral("Cmplt"),
            QStringLiteral("Summ"), valueRuleOf(noTest).blobField};
}

}  // namespace shell
