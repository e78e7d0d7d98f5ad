#pragma once
// What the factor family gives the framework's answer-distribution window: the variant's items,
// three answers, its primary factors with their key slots, its result and item tables.

#include "framework/core/SpclSclVariants.h"

namespace factor {

// boysWording: the children's variant shows the boys' wording of an item (the second half of the
// item table).
UnitSpclScl::TSpclSclTest FactorSpclScl(int variant, bool boysWording);

}  // namespace factor
