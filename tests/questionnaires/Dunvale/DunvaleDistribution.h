#pragma once
// What the type indicator gives the answer-distribution window: three options per item, the
// eight poles keyed by option, answers read from Resp, and the item panel's texts (the
// question, or for the word pairs a fixed line, and the text of the option chosen).

#include "framework/core/SpclSclVariants.h"

namespace dunvale {

UnitSpclScl::TSpclSclTest DunvaleSpclSclTest();

// The item panel of item n with the subject's option (0: unanswered), the item table standing
// on the item.
UnitSpclScl::ItemPanelTexts DistributionPanelTexts(const db::Table& qstn, int item, int option);

}  // namespace dunvale
