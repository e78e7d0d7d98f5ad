/*
 * Typed cell text goes in as strings and comes out as whole numbers, and raw score rows come out
 * as sample figures, with floating point used only for a first guess or an odd divisor. Decimals
 * pass through ParseDecimalCell and then ScaleDecimals, which brings a set of cells to one
 * divisor. StenBoundsOf turns a mean and SD into bounds, StenCellText prints them, ReadStenRow
 * reads them back, and FitToStenTable searches for the mean and SD whose bounds match. The two
 * statistics classes gather sums row by row and divide only when asked.
 */
#include "NormCalc.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace factor {

namespace {

// floor(sqrt(v)) of a non-negative integer.
qint64 isqrt(__int128 v) {
    if (v <= 0) return 0;
    // The double root is only an estimate, since a 128-bit value can exceed the precision of a
    // double. The two loops then step it down and up until r * r <= v < (r + 1) * (r + 1) holds in
    // integers.
    qint64 r = qint64(std::sqrt(double(v)));
    while (__int128(r) * r > v) --r;
    while (__int128(r + 1) * (r + 1) <= v) ++r;
    return r;
}

qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// isDigit also accepts digits of other scripts, so the test against '9' keeps ASCII digits alone.
// Empty text is refused, which is how a cell such as ",5" fails on its whole part.
bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > '9') return false;
    return true;
}

}  // namespace

QString TrimNumberText(const QString& text) {
    int from = 0;
    while (from < text.size() && (text[from] == QLatin1Char(' ') || text[from] == QLatin1Char('+')))
        ++from;
    int to = int(text.size());
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

std::optional<DecimalNumber> ParseDecimalCell(const QString& text) {
    // The cut comes after trimming, so leading blanks and signs do not use up the seven
    // characters. It also keeps the digits well within a qint64.
    QString t = TrimNumberText(text).left(7);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.endsWith(QLatin1Char(','))) t += QLatin1Char('0');
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() > 2 || !allDigits(parts[0])) return std::nullopt;
    QString frac = parts.size() == 2 ? parts[1] : QString();
    if (parts.size() == 2 && !allDigits(frac)) return std::nullopt;
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    DecimalNumber n;
    n.decimals = int(frac.size());
    // Joining the two parts drops the separator: "2,25" gives digits 225 with 2 decimals, and
    // "10,50" has already lost its zero and gives 105 with 1.
    n.digits = (parts[0] + frac).toLongLong();
    return n;
}

ScaledValues ScaleDecimals(const QVector<DecimalNumber>& cells) {
    // Starting at 1 keeps the divisor at 10 or more even when no cell has decimals. "10,5" and
    // "2,25" need two, so they become 1050 and 225 with divisor 100.
    int decimals = 1;
    for (const DecimalNumber& c : cells) decimals = std::max(decimals, c.decimals);
    ScaledValues out;
    out.divisor = qint32(pow10(decimals));
    for (const DecimalNumber& c : cells)
        out.values.append(qint32(c.digits * pow10(decimals - c.decimals)));
    return out;
}

QString DecimalText(qint64 value, qint32 divisor) {
    int decimals = 0;
    for (qint64 d = divisor; d >= 10 && d % 10 == 0; d /= 10) ++decimals;
    if (divisor <= 1 || pow10(decimals) != divisor) {
        // A divisor that is no power of ten is shown as the quotient it stands for.
        return QString::number(double(value) / std::max<qint32>(divisor, 1), 'f', 2);
    }
    // The sign is written separately because the whole part can be zero: -5 with divisor 10 must
    // show as "-0,5". The fraction is padded to the number of decimals, so 1005 / 100 shows as
    // "10,05".
    const qint64 whole = std::abs(value) / divisor, frac = std::abs(value) % divisor;
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) +
           QLatin1Char(',') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
}

std::optional<RangeText> ParseRangeText(const QString& text) {
    const QString t = text.trimmed();
    RangeText r;
    if (t.isEmpty() || t == QLatin1String("-")) {
        r.none = true;
        return r;
    }
    if (t.startsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('-'))) return std::nullopt;
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() > 2) return std::nullopt;
    // Six digits at most means that the toInt calls below cannot overflow.
    for (const QString& p : parts)
        if (!allDigits(p.trimmed()) || p.trimmed().size() > 6) return std::nullopt;
    r.from = parts[0].trimmed().toInt();
    r.to = parts.size() == 2 ? parts[1].trimmed().toInt() : r.from;
    if (r.to < r.from) return std::nullopt;
    return r;
}

StenBounds StenBoundsOf(int maxRaw, qint64 mean, qint64 sd, qint32 divisor) {
    // Bounds lie half an SD apart, so everything is doubled to stay whole. With mean 100, SD 40
    // and divisor 10, bound 1 is (200 - 4 * 40) / 20 = 2.
    const qint64 d2 = 2 * qint64(divisor > 0 ? divisor : 10);
    StenBounds b{};
    b[0] = 0;
    b[10] = maxRaw;
    for (int i = 1; i <= 9; ++i) {
        const qint64 a = 2 * mean + (i - 5) * sd;
        qint64 v = a / d2;  // truncated toward zero, then up by one when anything is left
        // Any remainder lifts the quotient, whatever the sign of a: 250 / 20 gives 13, and -4 / 20
        // truncates to 0 and becomes 1. FitToStenTable compares against these same bounds, so a
        // change here shifts its fits too.
        if (a % d2 != 0) v += 1;
        b[i] = qint32(std::clamp<qint64>(v, 0, maxRaw));
    }
    return b;
}

QString StenCellText(const StenBounds& b, int sten, int maxRaw) {
    const int lo = b[sten - 1];
    int hi = b[sten];
    if (lo == hi) return QStringLiteral("  -");
    // A bound is the first score of the next sten, so the printed end is one lower. The maximum
    // has no next score and stays: bounds 14 and 18 print "14-17", but 18 and 20 for sten 10 print
    // "18-20".
    if (sten < 10 && hi != maxRaw) --hi;
    if (lo < hi) return QStringLiteral("  %1-%2").arg(lo).arg(hi);
    if (lo == hi) return QStringLiteral("  %1").arg(lo);
    return QStringLiteral("  -");
}

TypedStenRow ReadStenRow(const QStringList& cells, int maxRaw) {
    TypedStenRow row;
    row.bounds[0] = 0;
    for (int i = 1; i <= 10; ++i) {
        // A row with fewer than ten cells reads as if the rest were empty, because value() yields
        // an empty string past the end. Reading stops at the first bad cell, leaving the later
        // bounds at zero.
        const std::optional<RangeText> r = ParseRangeText(cells.value(i - 1));
        if (!r || (i == 1 && !r->none && r->from != 0)) {
            row.badSten = i;
            return row;
        }
        if (r->none)
            row.bounds[i] = row.bounds[i - 1];
        else
            row.bounds[i] = r->to >= maxRaw ? r->to : r->to + 1;
    }
    return row;
}

FittedNorm FitToStenTable(const StenBounds& typed, int maxRaw) {
    constexpr qint32 kDivisor = 10;
    qint64 sum = 0, moment = 0;
    for (int i = 1; i <= 9; ++i) {
        sum += typed[i];
        moment += (i - 5) * qint64(typed[i]);
    }
    // This is a least squares line through the nine bounds: their average is the mean, and the
    // slope, moment / 60, is half an SD, hence 30. Bounds 2, 4 .. 18 give sum 90 and moment 120,
    // so m0 = 100 and s0 = 40. Rounding and clamping of the bounds can shift these values, so the
    // neighbourhood is searched as well.
    const qint64 m0 = 10 * sum / 9, s0 = 10 * moment / 30;  // truncated toward zero
    FittedNorm best{qint32(m0), qint32(s0)};
    qint64 bestDistance = 65535;
    for (int dm = -10; dm <= 10; ++dm)
        for (int ds = -10; ds <= 10; ++ds) {
            const qint64 m = m0 + dm, s = s0 + ds;
            // Candidates need a positive mean and SD. If none qualifies, the start values are
            // returned unchanged.
            if (m <= 0 || s <= 0) continue;
            const StenBounds c = StenBoundsOf(maxRaw, m, s, kDivisor);
            qint64 d = 0;
            for (int i = 1; i <= 9; ++i) d += std::abs(qint64(c[i]) - typed[i]);
            // Both sides are doubled to avoid halving an odd maximum: with maxRaw 26 the middle is
            // 130 tenths. If this ties too, the earlier candidate stays.
            const bool nearerMiddle = d == bestDistance &&
                                      std::abs(2 * m - qint64(maxRaw) * 10) <
                                          std::abs(2 * qint64(best.mean) - qint64(maxRaw) * 10);
            if (d < bestDistance || nearerMiddle) {
                bestDistance = d;
                best = {qint32(m), qint32(s)};
            }
        }
    return best;
}

void RawSampleStats::add(const QVector<int>& raw) {
    for (int f = 0; f < sum_.size(); ++f) {
        // A short row counts as zero for the factors it lacks, and still counts in n_.
        const qint64 x = raw.value(f);
        sum_[f] += x;
        sumSq_[f] += x * x;
    }
    ++n_;
}

QVector<qint32> RawSampleStats::means100() const {
    QVector<qint32> out(sum_.size(), 0);
    if (n_ == 0) return out;
    for (int f = 0; f < sum_.size(); ++f) out[f] = qint32(100 * sum_[f] / n_);
    return out;
}

QVector<qint32> RawSampleStats::sds100() const {
    QVector<qint32> out(sum_.size(), 0);
    // The formula divides by n - 1, so one row has to be answered here.
    if (n_ < 2) return out;
    for (int f = 0; f < sum_.size(); ++f) {
        // 100 sd = sqrt(10000 (n sum(x^2) - sum(x)^2) / (n (n - 1))), floored exactly.
        const __int128 spread = __int128(n_) * sumSq_[f] - __int128(sum_[f]) * sum_[f];
        // Scores 3 and 5 give a spread of 2 * 34 - 64 = 4, then 40000 / 2 = 20000, whose floored
        // root is 141. The 128-bit type leaves room for the factor 10000 on top of the squared
        // sums.
        out[f] = qint32(isqrt(__int128(10000) * spread / (__int128(n_) * (n_ - 1))));
    }
    return out;
}

void MeanStenStats::add(const QVector<int>& stens, int answered) {
    // A row without answers changes neither the weight nor count(), so weight_ is zero exactly
    // when no row was taken.
    if (answered <= 0) return;
    for (int f = 0; f < sum_.size(); ++f) sum_[f] += qint64(stens.value(f)) * answered;
    weight_ += answered;
    ++n_;
}

QVector<qint32> MeanStenStats::means100() const {
    QVector<qint32> out;
    if (weight_ == 0) return out;
    // The weight of a row is answered / items; the items cancel in the quotient.
    for (qint64 s : sum_) out.append(qint32(RoundHalfEvenDiv(100 * s, weight_)));
    return out;
}

qint64 RoundHalfEvenDiv(qint64 a, qint64 b) {
    qint64 q = a / b, r = a % b;
    // C++ division truncates toward zero, so a negative remainder is moved into 0..b-1 and q
    // becomes the floor. For -5 / 2 that gives q = -3 and r = 1, a tie on an odd q, which rounds
    // up to -2.
    if (r < 0) {
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && (q & 1))) ++q;
    return q;
}

}  // namespace factor
