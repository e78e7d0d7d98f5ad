/*
 * Describes the inventory to the standard-profile editor: ProfileTest packs scale limits, the
 * subject's scores and the norm conversions into one structure, and TFormSPro hands it to its base
 * class.
 */
#include "UnitSpro.h"

#include "JandorProfiles.h"
#include "InventoryTools.h"

namespace jandor {

UnitSpro::TStdProfileTest ProfileTest(const JandorScores& scores, const db::DatabasePtr& database,
                                      const db::Table& subjects, const QHash<int, int>& corr)
{
    UnitSpro::TStdProfileTest t =
        UnitC0mm0n::InventoryProfileTest(kNoTest, ProfileStore(), database, subjects, corr);
    for (int k = 1; k <= kScaleCount; ++k) {
        t.Abbr << scaleAbbr(k);
        t.MaxRaw << maxRawScore100(k);
    }
    // Without answers both lists stay empty, so the editor does not receive a row of zeros as a
    // result.
    if (scores.answeredCount > 0)
        for (int i = 0; i < kScaleCount; ++i) {
            t.SubjectT << scores.stdScore[i];
            // stdScore is already in hundredths, but raw is whole: 17 goes in as 1700.
            t.SubjectRaw << scores.raw[i] * 100;
        }
    t.NormSetOf = profileNormSet;
    t.TFromRaw = [](int set, int scale, double raw, const QVector<int>&) {
        return JandorTScore(set, scale, raw);
    };
    t.RawFromT = [](int set, int scale, int t100, const QVector<int>&) {
        return RawFromT(set, scale, t100);
    };
    return t;
}

TFormSPro::TFormSPro(const JandorScores& scores, const db::DatabasePtr& database,
                     const db::Table& subjects, db::Table& profiles,
                     const QHash<int, int>& corr, QWidget* owner)
    : UnitSpro::TStdProfileEditor(ProfileTest(scores, database, subjects, corr), profiles, owner)
{
}

}  // namespace jandor
