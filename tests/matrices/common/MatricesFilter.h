#pragma once
// The matrices programs' subject filter beyond the framework's: ranges of a result row's age,
// score and time limit (the advanced form's score and limit per set, as FltState.FltSeries
// chooses), the subjects' marks and the result rows' filter they give.

#include "NormSample.h"

namespace matrices {

// Whether a result row meets every range of the filter that is switched on (FltState).
bool RowMeetsRanges(const SampleRow& r, bool advanced);

}  // namespace matrices
