#pragma once
// Every rounding of a computed value to an integer in this family sends halves to the even
// neighbour.

#include <cmath>

namespace factor {

inline int roundHalfEven(double v) {
    const double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) return int(2.0 * std::round(v / 2.0));
    return int(r);
}

}  // namespace factor
