/*
 * Converts profile values between T × 100 and raw scores, and describes the profile table and the
 * keyed scales to the framework. Both directions share the K term: it is subtracted on the way to
 * raw and added on the way back.
 */
#include "ZerrowProfiles.h"

#include <cmath>

#include "db/Table.h"
#include "InventoryTools.h"
#include "text/Format.h"

namespace zerrow {

namespace {

// round(((T / 10 - 5) × SD + mean) × 100), limited to the scale's range.
int correctedFromT100(int normSet, int scale, int t100)
{
    const Norm n = scaleNorm(normSet, scale);
    const int c = text::roundHalfEven(((t100 / 1000.0 - 5) * n.sd + n.mean) * 100);
    return std::clamp(c, 0, 100 * maxCorrectedScore(scale));
}

// f × the raw equivalent × 100 of the profile's K value.
double kShare100(int normSet, int scale, const QVector<int>& profile)
{
    return kFactor10(scale) / 10.0 * correctedFromT100(normSet, kScaleK, profile.value(kScaleK - 1));
}

}  // namespace

UnitSpclScl::TSpclSclTest SpclSclTest()
{
    return UnitC0mm0n::TrueFalseKeyedSpclScl(
        kNoTest, kItemCount, ScaleKeyTable(), scaleAbbr,
        [](const QByteArray& resp) { return DecodeResp(resp); }, QStringLiteral("zerrowQstn.DB"));
}

UnitSpro::TStdProfileStore ProfileStore()
{
    UnitSpro::TStdProfileStore s;
    s.Table = QStringLiteral("zerrowTypes.DB");
    s.ScaleCount = kScaleCount;
    s.BuiltInUpTo = 10;
    for (int k = 1; k <= kScaleCount; ++k) s.ValueFields << QStringLiteral("Scl%1").arg(k);
    s.ReadValues = [](const QVariantList& v) {
        QVector<int> out;
        for (const QVariant& x : v) out << x.toInt();
        return out;
    };
    // Only sets the fields; posting the row is left to the caller. A missing value is written as
    // 0.
    s.WriteValues = [](db::Table& row, const QVector<int>& values) {
        for (int k = 1; k <= kScaleCount; ++k)
            row.setValue(QStringLiteral("Scl%1").arg(k), values.value(k - 1));
    };
    return s;
}

int ProfileRawFromT(int normSet, int scale, int t100, const QVector<int>& profile)
{
    const int c = correctedFromT100(normSet, scale, t100);
    if (kFactor10(scale) == 0) return c;
    // Scale 10 at T 50 with K at T 50, male norms: 2738 - 1574 = 1164. A K share above the
    // corrected score gives 0.
    return std::max(0, text::roundHalfEven(c - kShare100(normSet, scale, profile)));
}

int ProfileTFromRaw(int normSet, int scale, double raw, const QVector<int>& profile)
{
    // The typed score is in points, the share in hundredths: 10 + 1574 / 100 = 25.74.
    if (kFactor10(scale) != 0) raw += kShare100(normSet, scale, profile) / 100;
    return ZerrowTScore(normSet, scale, raw);
}

}  // namespace zerrow
