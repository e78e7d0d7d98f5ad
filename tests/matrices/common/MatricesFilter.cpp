#include "MatricesFilter.h"

#include "framework/UnitC0mm0n.h"
#include <optional>

#include "framework/UnitFilter0.h"

namespace matrices {

using UnitC0mm0n::FltState;
using UnitC0mm0n::InFilterRange;

namespace {

// The part of a packed field the filter's series choose: set I, set II or their sum; with no
// set chosen the range counts as met (nullopt).
std::optional<int> seriesPart(int one, int two) {
    switch (FltState.FltSeries) {
    case 1: return one;
    case 2: return two;
    case 3: return one + two;
    default: return std::nullopt;
    }
}

}  // namespace

bool RowMeetsRanges(const SampleRow& r, bool advanced) {
    if (FltState.AgeOn && !InFilterRange(r.age, FltState.AgeFrom, FltState.AgeTo)) return false;
    if (FltState.ScrOn) {
        const std::optional<int> s = advanced ? seriesPart(SampleScore(r, true, 1), SampleScore(r, true, 2))
                                              : std::optional<int>(r.rslt);
        if (s && !InFilterRange(*s, FltState.ScrFrom, FltState.ScrTo)) return false;
    }
    if (FltState.LmtOn) {
        const std::optional<int> l = advanced ? seriesPart(SampleLimit(r, true, 1), SampleLimit(r, true, 2))
                                              : std::optional<int>(r.tmLmt);
        if (l && !InFilterRange(*l, FltState.LmtFrom, FltState.LmtTo)) return false;
    }
    return true;
}

}  // namespace matrices
