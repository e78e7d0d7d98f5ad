#include "ZerrowProfiles.h"

#include <gtest/gtest.h>

#include "ZerrowRows.h"
#include "db/Table.h"
#include "framework/testsupport/RowsDatabase.h"
#include "db/testsupport/TableRows.h"

using namespace zerrow;

namespace {

QVector<int> flatProfile(int t100) { return QVector<int>(kScaleCount, t100); }

}  // namespace

// The nearest standard profile is found by reading only: Corr of the table stays as it was, the
// first of two equal profiles wins and the sex mark plays no part.
TEST(ZerrowProfiles, NearestProfileOnlyReads)
{
    testsupport::RowsDatabase rows{QStringLiteral("zerrow.sql"), QStringLiteral("ZerrowRslt.db"),
                                   QStringLiteral("ж")};
    db::Table types(rows.database, QStringLiteral("zerrowTypes"));
    types.open();
    for (int n = 1; n <= kBuiltInProfiles + 1; ++n) {
        types.append();
        types.setValue("SName", QStringLiteral("П%1").arg(n));
        types.setValue("TSex", QStringLiteral("м"));
        types.setValue("Corr", 7);
        for (int k = 1; k <= kScaleCount; ++k)
            types.setValue(QStringLiteral("Scl%1").arg(k), 5000 + 100 * ((n * k) % 7));
        types.post();
    }
    QVector<int> subject;
    for (int k = 1; k <= kScaleCount; ++k) subject << 5000 + 100 * ((3 * k) % 7);
    // Profile 3 equals the result, and so does profile 10 (10 k = 3 k mod 7).
    const UnitSpro::TNearest n =
        UnitSpro::NearestStdProfile(types, ProfileStore(), subject, QStringLiteral("ж"), false);
    ASSERT_TRUE(n.found);
    EXPECT_EQ(n.NoTp, 3);
    EXPECT_DOUBLE_EQ(n.r, 1.0);
    EXPECT_EQ(n.Corr.value(10), 100);
    EXPECT_EQ(types.asString("SName"), QStringLiteral("П3"));
    for (const QVariantList& r : db::collectRows(types, {QStringLiteral("Corr")})) EXPECT_EQ(r[0].toInt(), 7);
}

// Values typed or shown as raw scores: a K-corrected scale takes f times the raw equivalent of
// the profile's K value (K at T 50 with male norms: 15.74), within the scale's range.
TEST(ZerrowProfiles, RawValuesCarryTheKCorrection)
{
    QVector<int> profile = flatProfile(5000);
    // Scale "7" (factor 1): 10 typed + 15.74 = 25.74 against mean 27.384, SD 4.791 → T 46.57.
    EXPECT_EQ(ProfileTFromRaw(kNormMale, 10, 10.0, profile), 4657);
    // T 50 of scale "7" is the corrected 27.38, less the K share 15.74.
    EXPECT_EQ(ProfileRawFromT(kNormMale, 10, 5000, profile), 1164);
    // Scale "2" has no K factor: its raw mean is T 50 whatever K holds.
    profile[kScaleK - 1] = 8000;
    EXPECT_EQ(ProfileTFromRaw(kNormMale, 5, 20.252, profile), 5000);
    EXPECT_EQ(ProfileRawFromT(kNormMale, 5, 5000, profile), 2025);
    // A T far below the range is no negative score, nor a K share that would make one.
    EXPECT_EQ(ProfileRawFromT(kNormMale, 5, -5000, profile), 0);
    EXPECT_EQ(ProfileRawFromT(kNormMale, 10, 1000, profile), 0);
    // "-" (and anything but м and ж) converts with the pooled norms: F's pooled mean 6.262.
    EXPECT_EQ(profileNormSet(QStringLiteral("-")), kNormPooled);
    EXPECT_EQ(ProfileTFromRaw(profileNormSet(QStringLiteral("-")), 2, 6.262, profile), 5000);
}
