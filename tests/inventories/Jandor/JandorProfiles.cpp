#include "JandorProfiles.h"

#include <QtEndian>
#include <cmath>

#include "db/Table.h"
#include "framework/TestCatalog.h"

namespace jandor {

UnitSpclScl::TSpclSclTest SpclSclTest()
{
    UnitSpclScl::TSpclSclTest t;
    t.NoTest = kNoTest;
    t.ItemCount = kItemCount;
    t.OptCount = 2;
    t.SclCount = kScaleCount;
    t.KeySlots = kScaleSlots;
    for (const ScaleKey& key : ScaleKeyTable())
        for (const KeySlot& slot : key) t.Key.push_back(slot.item);
    t.LoadItemAnswers = [](const QByteArray& resp) {
        const Answers a = DecodeResp(resp);
        return std::vector<quint8>(a.begin(), a.begin() + kItemCount);
    };
    for (int k = 1; k <= kScaleCount; ++k) t.SclAbbr << scaleAbbr(k);
    t.OptCaption = {QStringLiteral("Верно"), QStringLiteral("Неверно")};
    t.OptColor = {0x008000, 0x0000FF};
    t.RsltTable = TestCatalog::row(kNoTest).resultTable + QStringLiteral(".db");
    t.QstnTable = QStringLiteral("jandorQstn.db");
    return t;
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
        if (b.size() < 2 * kScaleCount) return out;  // a read error gives zeros
        for (int i = 0; i < kScaleCount; ++i)
            out << qFromLittleEndian<qint16>(b.constData() + 2 * i);
        return out;
    };
    s.WriteValues = [](db::Table& row, const QVector<int>& values) {
        QByteArray b(2 * kScaleCount, '\0');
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
    const long double raw = ((t100 / 1000.0L - 5) * n.sd + n.mean) * 100;
    const long long r = std::llround(raw);
    return int(std::clamp<long long>(r, 0, maxRawScore100(scale)));
}

}  // namespace jandor
