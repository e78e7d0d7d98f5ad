#include "Profiles.h"

#include <cmath>
#include <cstdlib>

namespace factor {

namespace {

using Wide = __int128;

Wide absWide(Wide v) { return v < 0 ? -v : v; }

}  // namespace

int PearsonPercent(const QVector<qint64>& x, const QVector<qint64>& y) {
    const int p = int(std::min(x.size(), y.size()));
    if (p == 0) return 0;
    Wide sx = 0, sy = 0;
    for (int k = 0; k < p; ++k) {
        sx += x[k];
        sy += y[k];
    }
    // Deviations times P keep everything whole: dx(k) = Sx - P x(k). Within 2^24 (every
    // profile of stens, raw scores or typed values) A, B and |C| stay below 2^52, so that
    // k^2 A B and (100 C)^2 below stay within the wide integers.
    Wide a = 0, b = 0, c = 0;
    bool exact = true;
    for (int k = 0; k < p && exact; ++k) {
        const Wide dx = sx - Wide(p) * x[k], dy = sy - Wide(p) * y[k];
        exact = absWide(dx) <= (Wide(1) << 24) && absWide(dy) <= (Wide(1) << 24);
        a += dx * dx;
        b += dy * dy;
        c += dx * dy;
    }
    if (!exact) {
        // Values this large are no stens: the quotient in long double is all that is left.
        long double la = 0, lb = 0, lc = 0;
        for (int k = 0; k < p; ++k) {
            const long double dx = (long double)sx - (long double)p * x[k];
            const long double dy = (long double)sy - (long double)p * y[k];
            la += dx * dx;
            lb += dy * dy;
            lc += dx * dy;
        }
        if (la <= 0 || lb <= 0) return 0;
        return int(std::trunc(100 * lc / (std::sqrt(lb) * std::sqrt(la))));
    }
    if (a <= 0 || b <= 0) return 0;
    // The largest k with k sqrt(AB) <= 100 |C|, that is k^2 A B <= (100 C)^2: an estimate,
    // then checked exactly.
    const Wide cc = 100 * absWide(c);
    const auto fits = [&](Wide kk) { return kk * kk * a * b <= cc * cc; };
    const long double estimate =
        (long double)cc / (std::sqrt((long double)a) * std::sqrt((long double)b));
    Wide k = std::min<Wide>(100, Wide(std::floor(estimate)));
    while (k > 0 && !fits(k)) --k;
    while (k < 100 && fits(k + 1)) ++k;
    return int(c < 0 ? -k : k);
}

int TypeCorrelation(const QVector<int>& stens, const QVector<qint64>& type100) {
    QVector<qint64> x;
    for (int s : stens) x.append(s);
    return PearsonPercent(x, type100);
}

}  // namespace factor
