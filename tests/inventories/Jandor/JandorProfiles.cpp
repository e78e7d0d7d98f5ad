/*
 * Describes the inventory to two shared tools, the answer-distribution window and the
 * standard-profile store, and turns profile T scores back into raw ones. The reader and the writer
 * of SScore must keep the same word order and width, since each profile is stored through one and
 * loaded through the other.
 */
#include "JandorProfiles.h"

#include <QtEndian>
#include <cmath>

#include "db/Table.h"
#include "InventoryTools.h"

namespace jandor {

UnitSpclScl::TSpclSclTest SpclSclTest()
{
    return UnitC0mm0n::TrueFalseKeyedSpclScl(
        kNoTest, kItemCount, ScaleKeyTable(), scaleAbbr,
        [](const QByteArray& resp) { return DecodeResp(resp); }, QStringLiteral("jandorQstn.db"));
}

UnitSpro::TStdProfileStore ProfileStore()
{
    UnitSpro::TStdProfileStore s;
    s.Table = QStringLiteral("jandorTypes.db");
    s.ScaleCount = kScaleCount;
    s.BuiltInUpTo = 21;
    s.ValueFields = {QStringLiteral("SScore")};
    s.ReadValues = [](const QVariantList& v) {
        const QByteArray b = v.value(0).toByteArray();
        QVector<int> out;
        // Needs 36 bytes; a shorter blob returns an empty list before constData could be read past
        // its end.
        if (b.size() < 2 * kScaleCount) return out;  // a read error gives zeros
        for (int i = 0; i < kScaleCount; ++i)
            out << qFromLittleEndian<qint16>(b.constData() + 2 * i);
        return out;
    };
    s.WriteValues = [](db::Table& row, const QVector<int>& values) {
        QByteArray b(2 * kScaleCount, '\0');
        // value(i) gives 0 beyond the end of a short list, so 18 words are written either way.
        for (int i = 0; i < kScaleCount; ++i)
            qToLittleEndian<qint16>(qint16(values.value(i)), b.data() + 2 * i);
        row.setBytes(QStringLiteral("SScore"), b);
    };
    return s;
}

int profileNormSet(const QString& tsex)
{
    if (tsex == QStringLiteral("м")) return kNormMen;
    if (tsex == QStringLiteral("ж")) return kNormWomen;
    return kNormPooled;
}

int RawFromT(int normSet, int scale, int t100)
{
    const Norm n = scaleNorm(normSet, scale);
    // For example, T × 100 = 6000 on Gi for men gives (6 - 5) * 6 + 20 = 26, returned as 2600.
    const long double raw = ((t100 / 1000.0L - 5) * n.sd + n.mean) * 100;
    const long long r = std::llround(raw);
    return int(std::clamp<long long>(r, 0, maxRawScore100(scale)));
}

}  // namespace jandor
