#pragma once
// The standard-profile window: the framework's editor over zerrowTypes.DB with the validity and
// clinical scales in two charts, the profile's values as T scores or as raw scores (with the
// K-correction) and the current result.

#include "ZerrowScoring.h"
#include "framework/windows/UnitSproEditor.h"

namespace zerrow {

// The editor's view of the inventory: the result's T scores (a scale without a score at the
// result's lowest T; none when nothing is answered), the card index as the sample and the
// result table.
UnitSpro::TStdProfileTest ProfileTest(const ZerrowScores& scores, const db::DatabasePtr& database,
                                      const db::Table& subjects, const QHash<int, int>& corr = {});

class TFormSPro : public UnitSpro::TStdProfileEditor {
    Q_OBJECT
public:
    // corr: the correlations of the last nearest-profile search.
    TFormSPro(const ZerrowScores& scores, const db::DatabasePtr& database,
              const db::Table& subjects, db::Table& profiles, const QHash<int, int>& corr,
              QWidget* owner);
};

}  // namespace zerrow
