#pragma once
// The answer distribution of the matrices: what the framework's distribution window needs of
// a form (its items, answer cells, key, pictures and view).

#include "UnitC0mmRav.h"
#include "framework/core/SpclSclCalc.h"

namespace matrices {

// key: the form's answer key; rsltFilter: the result rows the main window's filter leaves.
UnitSpclScl::TSpclSclTest MatricesSpclScl(const Variant& v, const QByteArray& key,
                                          const QString& rsltFilter);

}  // namespace matrices
