#pragma once
// What the questionnaire gives the framework's answer-distribution window and typical-profile
// editor: its test for the window, its profile table (four level digits per profile and three
// level texts) and the nearest typical profile of a result.

#include "FerlinScoring.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/StdProfiles.h"
#include "framework/windows/UnitSproEditor.h"

namespace db {
class Table;
}

namespace ferlin {

inline constexpr int kBuiltInProfiles = 7;  // Notp 1..7 ship built in

// The questionnaire as the answer-distribution window sees it.
UnitSpclScl::TSpclSclTest SpclSclTest();

// ferlinTypes.db: Profile holds four level digits, Lvl0..Lvl2 the texts by total level.
UnitSpro::TStdProfileStore ProfileStore();

// Level digits as profile values and back.
QVector<int> profileValues(const QString& digits);
QString profileDigits(const QVector<int>& values);

// The subject's four digits as the framework's profile searches take a result (× 100).
QVector<int> typicalProfileScores(const FerlinScores& scores);

// The nearest typical profile of the subject's four digits (the first of equal ones); the
// table moves to it. Only reads: the correlations come back in Corr.
struct NearestTypical {
    UnitSpro::TNearest nearest;
    QString levelText;  // the profile's text for the subject's total level
};
NearestTypical FindNearestTypical(db::Table& types, const FerlinScores& scores);

// The editor's view of the questionnaire: the subject's digits, the card index as the sample,
// the level labels and the level texts.
UnitSpro::TStdProfileTest ProfileTest(const FerlinScores& scores, const db::DatabasePtr& database,
                                      const db::Table& subjects, const QHash<int, int>& corr = {});

}  // namespace ferlin
