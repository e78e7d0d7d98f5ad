/*
 * Prints numbers by classic format patterns and rounds them by two different rules. For the
 * floating types, format hands the value to fixed, scientific or general; these turn it into a
 * string of decimal digits with an exponent, round that string and lay it out with the locale's
 * separator. Rounding to whole numbers goes half to even on the double itself, and fractions are
 * rounded half away from zero in integer arithmetic alone. No state is kept between calls apart
 * from the default QLocale, which is read each time.
 */
#include "Format.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <limits>

namespace text {

QChar decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

namespace {

// The decimal digits of |v| rounded to `digits` significant places (half away from zero, as the
// classic routine does after taking 18 digits of the value), with the decimal exponent: the value
// is 0.d1d2d3... * 10^exp. Zero gives an empty digit string.
struct Decimal {
    // ASCII digits without a point or sign. With exp they give the value: 123.4 has digits
    // starting "1234" and exp 3, and 0.05 has exp -1.
    QByteArray digits;
    int exp = 0;
    bool negative = false;
};

// NaN and infinity must be sorted out by the caller, since their printed form holds no digits and
// would pass for zero.
Decimal toDecimal(double v) {
    Decimal d;
    // A negative zero is not counted as negative, so it prints without a sign.
    d.negative = std::signbit(v) && v != 0.0;
    v = std::fabs(v);
    if (v == 0.0) return d;
    char buf[64];
    // 18 significant digits of the exact binary value.
    std::snprintf(buf, sizeof buf, "%.17e", v);
    const char* p = buf;
    QByteArray digits;
    // Collecting only the digits skips the decimal point, whichever character the C locale uses
    // for it.
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9') digits += *p;
        ++p;
    }
    int e = (*p == 'e') ? std::atoi(p + 1) : 0;
    d.digits = digits;
    // printf writes d.ddd, while Decimal means 0.dddd, so the exponent is one higher: 2.5 prints
    // with e+00 and is kept with exp 1.
    d.exp = e + 1;
    return d;
}

// Rounds the digit string to keep `keep` digits (half away from zero on the digit that follows).
void roundDigits(Decimal& d, int keep) {
    // The first digit dropped lies at least one place below the last one shown, so the value
    // cannot round up to anything: 0.0004 with two decimals has exp -3 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (keep >= d.digits.size()) return;
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = d.digits[i] + 1;
        } else {
            // Every kept digit was a nine, or none was kept, so the carry makes a new leading 1
            // and the exponent grows. 9.99 kept to two digits goes from "99" to "10" with exp 2.
            // 0.006 with two decimals has keep 0 and becomes "1" with exp -1, which is 0.01.
            d.digits.prepend('1');
            d.digits.truncate(qMax(keep, 1));
            ++d.exp;
        }
    }
    // Trailing zeros carry no information.
    while (!d.digits.isEmpty() && d.digits.endsWith('0')) d.digits.chop(1);
    if (d.digits.isEmpty()) d.exp = 0;
}

QString fixed(double v, int precision) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    Decimal d = toDecimal(v);
    // The digits to keep are those before the point plus the decimals: 12.345 with precision 2 has
    // exp 2 and keeps 4. The half is judged on the 18 digits taken from the double, so 2.675, held
    // as 2.67499999999999982, gives 2.67, while 0.125 gives 0.13.
    roundDigits(d, d.exp + precision);
    QString intPart, frac;
    if (d.digits.isEmpty()) {
        intPart = QStringLiteral("0");
    } else {
        for (int i = 0; i < d.exp; ++i)
            intPart += QChar(i < d.digits.size() ? d.digits[i] : '0');
        if (intPart.isEmpty()) intPart = QStringLiteral("0");
    }
    for (int i = 0; i < precision; ++i) {
        // A negative index stands for the zeros between the point and the first digit, and an
        // index past the end for zeros after the last one.
        const int idx = d.exp + i;
        frac += QChar(idx >= 0 && idx < d.digits.size() ? d.digits[idx] : '0');
    }
    QString out = intPart;
    if (precision > 0) out += decimalSeparator() + frac;
    // "-0.00" is printed without its sign: nothing non-zero is left.
    if (d.negative && !d.digits.isEmpty()) out.prepend(QChar('-'));
    return out;
}

QString exponentText(int exp, int minDigits, bool plus) {
    QString s = QString::number(std::abs(exp)).rightJustified(minDigits, QChar('0'));
    if (exp < 0) return QStringLiteral("-") + s;
    return plus ? QStringLiteral("+") + s : s;
}

// Precision counts all digits of the mantissa, not those after the point: 1234.5 with precision 3
// gives 1.23E+003 (with a point as separator).
QString scientific(double v, int precision) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (precision < 1) precision = 1;
    Decimal d = toDecimal(v);
    roundDigits(d, precision);
    QString mant;
    int exp = 0;
    if (d.digits.isEmpty()) {
        mant = QStringLiteral("0");
    } else {
        mant = QChar(d.digits[0]);
        // The mantissa is shown as d.ddd, so the step made in toDecimal is taken back here.
        exp = d.exp - 1;
    }
    if (precision > 1) {
        mant += decimalSeparator();
        for (int i = 1; i < precision; ++i)
            mant += QChar(i < d.digits.size() ? d.digits[i] : '0');
    }
    QString out = mant + QChar('E') + exponentText(exp, 3, true);
    if (d.negative && !d.digits.isEmpty()) out.prepend(QChar('-'));
    return out;
}

QString general(double v, int precision) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (precision < 1 || precision > 18) precision = 15;
    Decimal d = toDecimal(v);
    roundDigits(d, precision);
    if (d.digits.isEmpty()) return QStringLiteral("0");
    QString out;
    // With precision 15, 1e14 has exp 15 and is written out in full, while 1e15 has exp 16 and
    // becomes 1E15. On the small side 0.00001 has exp -4 and stays plain, and 0.000001 becomes
    // 1E-6.
    if (d.exp > precision || d.exp < -4) {
        out = QChar(d.digits[0]);
        if (d.digits.size() > 1) out += decimalSeparator() + QString::fromLatin1(d.digits.mid(1));
        out += QChar('E') + exponentText(d.exp - 1, 0, false);
    } else if (d.exp <= 0) {
        out = QStringLiteral("0") + decimalSeparator() + QString(-d.exp, QChar('0')) + QString::fromLatin1(d.digits);
    } else {
        const QString digits = QString::fromLatin1(d.digits);
        if (digits.size() <= d.exp) {
            // Rounding removed trailing zeros that belong to the whole part; 1200 is held as "12"
            // with exp 4 and gets its two zeros back.
            out = digits + QString(d.exp - digits.size(), QChar('0'));
        } else {
            out = digits.left(d.exp) + decimalSeparator() + digits.mid(d.exp);
        }
    }
    if (d.negative) out.prepend(QChar('-'));
    return out;
}

bool isFloatVariant(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float;
}

bool isIntegerVariant(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char:
        case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

QString hexText(const QVariant& v) {
    const qint64 n = v.toLongLong();
    // Negative 32-bit values print as their 32-bit pattern, as they did on the old platform.
    if (n < 0 && n >= std::numeric_limits<qint32>::min())
        return QString::number(static_cast<quint32>(n), 16).toUpper();
    return QString::number(static_cast<quint64>(n), 16).toUpper();
}

}  // namespace

QString format(const QString& pattern, std::initializer_list<QVariant> args) {
    return format(pattern, QVariantList(args));
}

QString format(const QString& pattern, const QVariantList& args) {
    QString out;
    // Moved on by a printed specifier and by each "*", and set directly by an explicit index.
    int next = 0;  // next argument
    const int n = pattern.size();
    int i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c != QChar('%')) {
            out += c;
            ++i;
            continue;
        }
        const int start = i;
        ++i;
        if (i < n && pattern[i] == QChar('%')) {
            out += QChar('%');
            ++i;
            continue;
        }
        bool ok = true;
        // Reads a number or "*" (taken from the arguments); -1 when neither is there.
        auto readNumber = [&]() -> int {
            if (i < n && pattern[i] == QChar('*')) {
                ++i;
                if (next >= args.size()) {
                    ok = false;
                    return -1;
                }
                return args[next++].toInt();
            }
            int value = -1;
            while (i < n && pattern[i].isDigit()) {
                value = (value < 0 ? 0 : value) * 10 + pattern[i].digitValue();
                ++i;
            }
            return value;
        };
        // A leading number may be an index or a width; only the character after it tells. In
        // "%1:s" the colon makes it an index, in "%5d" it is kept as the width.
        int first = readNumber();
        if (i < n && pattern[i] == QChar(':')) {
            // An explicit argument index; the following specifiers continue from it.
            ++i;
            // An index may point back, so "%0:d %0:d" prints the same argument twice. One past the
            // end is caught by the size check further down.
            if (first >= 0) next = first;
            first = -1;
        }
        bool left = false;
        if (first < 0 && i < n && pattern[i] == QChar('-')) {
            left = true;
            ++i;
        }
        int width = first >= 0 ? first : readNumber();
        int precision = -1;
        if (i < n && pattern[i] == QChar('.')) {
            ++i;
            precision = readNumber();
            // A point without a number means precision 0, not the default of the type.
            if (precision < 0) precision = 0;
        }
        // The pattern ended inside a specifier, or a "*" found no argument. The rest of the
        // pattern is copied from the percent sign on and formatting stops.
        if (i >= n || !ok) {
            out += pattern.mid(start);
            break;
        }
        const QChar type = pattern[i].toLower();
        ++i;
        // Only this specifier is copied and the scan goes on: "%d %d" with the single argument 7
        // gives "7 %d".
        if (next >= args.size()) {
            out += pattern.mid(start, i - start);
            continue;
        }
        const QVariant& arg = args[next];
        QString piece;
        bool known = true;
        switch (type.unicode()) {
            case 'd':
            case 'u': {
                // A floating argument is cut toward zero here, not rounded.
                qint64 value = isFloatVariant(arg) ? static_cast<qint64>(arg.toDouble())
                                                   : arg.toLongLong();
                if (type == QChar('u') && value < 0 && value >= std::numeric_limits<qint32>::min())
                    value = static_cast<quint32>(value);
                // The magnitude is taken in unsigned arithmetic, because negating the lowest
                // qint64 as a signed number would overflow. The sign is added after the padding,
                // so "%.3d" of -5 gives -005.
                QString digits = QString::number(value < 0 ? -static_cast<quint64>(value)
                                                           : static_cast<quint64>(value));
                if (precision > digits.size())
                    digits = digits.rightJustified(precision, QChar('0'));
                piece = value < 0 ? QStringLiteral("-") + digits : digits;
                break;
            }
            case 'x': {
                piece = hexText(arg);
                if (precision > piece.size()) piece = piece.rightJustified(precision, QChar('0'));
                break;
            }
            case 'f':
                piece = fixed(arg.toDouble(), precision < 0 ? 2 : qMin(precision, 18));
                break;
            case 'e':
                piece = scientific(arg.toDouble(), precision < 0 ? 15 : qMin(precision, 18));
                break;
            case 'g':
                // Precision is passed on without a cap, since general itself replaces values
                // outside 1 to 18 with 15.
                piece = general(arg.toDouble(), precision < 0 ? 15 : precision);
                break;
            case 's':
                piece = isIntegerVariant(arg) && arg.typeId() == QMetaType::Char
                            ? QString(QChar(arg.toChar()))
                            : arg.toString();
                if (precision >= 0 && piece.size() > precision) piece.truncate(precision);
                break;
            default:
                known = false;
        }
        // The argument is left for the next specifier, as next has not been moved yet.
        if (!known) {
            out += pattern.mid(start, i - start);
            continue;
        }
        ++next;
        // Width only pads; a longer piece is never cut.
        if (width > piece.size())
            piece = left ? piece.leftJustified(width, QChar(' '))
                         : piece.rightJustified(width, QChar(' '));
        out += piece;
    }
    return out;
}

qint64 roundHalfEven64(double value) {
    if (std::isnan(value)) return 0;
    // Decided on the exact value: value - floor(value) is exact for doubles, while adding 0.5
    // and flooring would misround 0.49999999999999994. Independent of the FPU rounding mode.
    double r = std::floor(value);
    const double diff = value - r;
    // For -2.5 the floor is -3 and the difference 0.5; -3 is odd, so the result is -2. For 2.5 the
    // floor 2 is even and stays.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // The bound is 2^63. Converting a double outside the qint64 range is undefined, so such
    // values, infinities included, are clamped before the cast.
    if (r >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

int roundHalfEven(double value) {
    const qint64 r = roundHalfEven64(value);
    return static_cast<int>(qBound(qint64(std::numeric_limits<int>::min()), r,
                                   qint64(std::numeric_limits<int>::max())));
}

// The magnitude of num times 10^decimals, and twice the divisor, must fit in a qint64. A zero
// divisor gives 0.
qint64 roundFractionAway(qint64 num, qint64 den, int decimals) {
    if (den == 0) return 0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const bool negative = num < 0;
    // Working on the magnitude makes halves go away from zero on both sides. For 1/8 with two
    // decimals, a = 100, q = 12 and the remainder is 4; 2 * 4 reaches 8, so the result is 13.
    const qint64 a = (negative ? -num : num) * scale;
    // twice the remainder against the divisor decides the half without a floating value
    qint64 q = a / den;
    if (2 * (a % den) >= den) ++q;
    return negative ? -q : q;
}

QString formatFraction(qint64 num, qint64 den, int decimals) {
    const qint64 v = roundFractionAway(num, den, decimals);
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const qint64 whole = (v < 0 ? -v : v) / scale;
    // The sign is taken from v because whole may be 0: -1/2 with one decimal has v = -5 and prints
    // -0.5. A value that rounds to 0 has no sign.
    QString out = (v < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (decimals > 0)
        out += decimalSeparator() +
               QString::number((v < 0 ? -v : v) % scale).rightJustified(decimals, QLatin1Char('0'));
    return out;
}

}  // namespace text
