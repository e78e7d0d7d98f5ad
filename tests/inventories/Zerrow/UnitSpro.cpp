/*
 * Describes the inventory to the framework's profile editor: ProfileTest fills one structure with
 * limits, the current result and conversion functions, and the window's constructor hands it on.
 * Raw values here are whole hundredths of a point, the unit the conversions of the profile store
 * use.
 */
#include "UnitSpro.h"

#include "ZerrowProfiles.h"
#include "InventoryTools.h"

namespace zerrow {

UnitSpro::TStdProfileTest ProfileTest(const ZerrowScores& scores, const db::DatabasePtr& database,
                                      const db::Table& subjects, const QHash<int, int>& corr)
{
    UnitSpro::TStdProfileTest t =
        UnitC0mm0n::InventoryProfileTest(kNoTest, ProfileStore(), database, subjects, corr);
    for (int k = 1; k <= kScaleCount; ++k) {
        t.Abbr << scaleAbbr(k);
        t.MaxRaw << 100 * maxCorrectedScore(k);
    }
    // With nothing answered both lists stay empty, which differs from a result of zeros. Otherwise
    // they get one entry per scale, so index k - 1 is scale k; a corrected score of 25 is entered
    // as 2500.
    if (scores.answeredCount > 0)
        for (int k = 1; k <= kScaleCount; ++k) {
            t.SubjectT << (scores.scored(k) ? scores.t(k) : scores.minT);
            t.SubjectRaw << scores.corrected[k - 1] * 100;
        }
    t.NormSetOf = profileNormSet;
    t.TFromRaw = ProfileTFromRaw;
    t.RawFromT = ProfileRawFromT;
    // Sum and count are passed on undivided, so a mean such as 363 / 8 = 45.375 is not rounded
    // before its conversion to T.
    t.TFromMean = [](int set, int scale, qint64 sum, int n) {
        return ZerrowMeanTScore(set, scale, sum, n);
    };
    t.ModeNames = {QStringLiteral("T-балл"), QStringLiteral("Сырой балл")};
    t.ModeButtons = {QStringLiteral("Сырой балл"), QStringLiteral("T-балл")};
    t.NewCaption = QStringLiteral("Новый ");
    t.SplitAt = 3;
    t.ModePerWindow = true;
    return t;
}

TFormSPro::TFormSPro(const ZerrowScores& scores, const db::DatabasePtr& database,
                     const db::Table& subjects, db::Table& profiles, const QHash<int, int>& corr,
                     QWidget* owner)
    : UnitSpro::TStdProfileEditor(ProfileTest(scores, database, subjects, corr), profiles, owner)
{
}

}  // namespace zerrow
