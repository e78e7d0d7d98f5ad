#pragma once
// The inventory's standard-profile window: the framework's editor over jandorTypes.db with
// the inventory's scales, norms and current result.

#include "JandorScoring.h"
#include "framework/windows/UnitSproEditor.h"

namespace jandor {

// The editor's view of the inventory: scores of the current result (none when nothing is
// answered), the card index as the sample and the result table.
UnitSpro::TStdProfileTest ProfileTest(const JandorScores& scores, const db::DatabasePtr& database,
                                      const db::Table& subjects,
                                      const QHash<int, int>& corr = {});

class TFormSPro : public UnitSpro::TStdProfileEditor {
    Q_OBJECT
  public:
    // corr: the correlations of the last nearest-profile search.
    TFormSPro(const JandorScores& scores, const db::DatabasePtr& database,
              const db::Table& subjects, db::Table& profiles, const QHash<int, int>& corr,
              QWidget* owner);
};

}  // namespace jandor
