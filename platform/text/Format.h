#pragma once
// Numbers as the old programs printed them: the classic Format patterns and rounding.

#include <QString>
#include <QVariant>
#include <initializer_list>

namespace text {

// The decimal separator of the numbers people read: the interface's, as its locale has it (the
// comma of the Russian interface the programs start). Files whose format fixes the point write
// it themselves.
QChar decimalSeparator();

// Formats like the classic Format routine: "%" [index ":"] ["-"] [width] ["." precision] type,
// where type is d (integer; precision = least digits), u, x (upper-case hex; precision = least
// digits), f (fixed; precision 2 unless given), e (scientific), g (general), s (text; precision =
// most characters), and "%%" gives "%". Width and precision may be "*" (taken from the
// arguments). Halves are rounded away from zero on the decimal digits, as the old programs
// printed; the decimal separator is decimalSeparator(). A specifier without a matching argument or with an
// unknown type is copied as it stands.
QString format(const QString& pattern, std::initializer_list<QVariant> args);
QString format(const QString& pattern, const QVariantList& args);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), decided on
// the exact value held by the double. Values beyond the int range are clamped.
int roundHalfEven(double value);
qint64 roundHalfEven64(double value);

// An exact fraction num / den (den > 0) scaled by 10^decimals and rounded to the nearest integer,
// halves away from zero: the digits "%0.<decimals>f" shows, decided on the fraction itself, so
// a share that lies exactly on a half never depends on how a double holds it.
qint64 roundFractionAway(qint64 num, qint64 den, int decimals);
// The same value as text with that many decimals and decimalSeparator() ("33.3", "100.0", "-0.5"
// with the point).
QString formatFraction(qint64 num, qint64 den, int decimals);

}  // namespace text
