#pragma once
// The matrices programs' subject filter beyond the framework's: ranges of a result row's age,
// score and time limit (the advanced form's score and limit per set, as FltState.FltSeries
// chooses), the subjects' marks and the result rows' filter they give.

#include "NormSample.h"

namespace db {
class Table;
}

namespace matrices {

// Whether a result row meets every range of the filter that is switched on (FltState).
bool RowMeetsRanges(const SampleRow& r, bool advanced);

// The subjects' marks of the filter in FltState over the form's result rows, within the
// filter window's transaction: StrComm of every subject, and in the advanced form AtrTm of
// every result row (whether it meets the ranges), each written only where it changes. Returns
// the result rows' filter: the ranges themselves, or in the advanced form "atrTM=true"; empty
// when no range is on.
QString MarkMatricesFilter(db::Table& sbj, db::Table& rslt, bool advanced);

}  // namespace matrices
