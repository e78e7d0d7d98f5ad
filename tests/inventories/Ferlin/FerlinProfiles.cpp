/*
 * Describes the questionnaire to the framework's answer-distribution window and profile editor,
 * and finds the typical profile nearest to a result. ProfileStore defines the table layout and
 * converts between stored digits and values; the search and the editor both use it, together with
 * the subject's digits scaled by typicalProfileScores. The search leaves the table on the row it
 * found, and the level text is read from there.
 */
#include "FerlinProfiles.h"

#include "db/Table.h"
#include "InventoryScoring.h"
#include "InventoryTools.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/TestCatalog.h"

namespace ferlin {

UnitSpclScl::TSpclSclTest SpclSclTest()
{
    // The key is flattened scale by scale, and an item scored in two scales appears twice, which
    // makes 54 entries for 46 items.
    std::vector<int> key;
    for (const ScaleKey& scale : ScaleKeyTable())
        for (const KeySlot& slot : scale) key.push_back(slot.item);
    // Leaves out the last abbreviation, the total's, as the total has no key of its own.
    QStringList abbr = TestCatalog::scaleAbbreviations(kNoTest).mid(0, kScaleCount - 1);
    UnitSpclScl::TSpclSclTest t =
        UnitSpclScl::FerlinSpclScl(std::move(key), abbr, [](const QByteArray& resp) {
            const Answers a = DecodeResp(resp);
            return std::vector<quint8>(a.begin(), a.end());
        });
    t.RsltTable = TestCatalog::row(kNoTest).resultTable + QStringLiteral(".db");
    t.QstnTable = QStringLiteral("ferlinQstn.db");
    return t;
}

// Always yields kProfileDigits values: missing or non-numeric characters become 0 and larger
// digits 2, so "29" reads as 2, 2, 0, 0.
QVector<int> profileValues(const QString& digits)
{
    QVector<int> v;
    for (int i = 0; i < kProfileDigits; ++i) v << std::clamp(digits.mid(i, 1).toInt(), 0, 2);
    return v;
}

// The inverse for values in range; a short list is filled up with zeros, so {2, 1} becomes "2100".
QString profileDigits(const QVector<int>& values)
{
    QString d;
    for (int i = 0; i < kProfileDigits; ++i) d += QChar(u'0' + std::clamp(values.value(i), 0, 2));
    return d;
}

UnitSpro::TStdProfileStore ProfileStore()
{
    UnitSpro::TStdProfileStore s;
    s.Table = QStringLiteral("ferlinTypes.db");
    s.ScaleCount = kProfileDigits;
    s.BuiltInUpTo = kBuiltInProfiles;
    s.HasSex = false;
    s.ValueFields = {QStringLiteral("Profile")};
    s.TextFields = {QStringLiteral("Lvl0"), QStringLiteral("Lvl1"), QStringLiteral("Lvl2")};
    // All digits share the single field Profile, so the first value of the list is enough.
    s.ReadValues = [](const QVariantList& v) { return profileValues(v.value(0).toString()); };
    s.WriteValues = [](db::Table& row, const QVector<int>& values) {
        row.setValue(QStringLiteral("Profile"), profileDigits(values));
    };
    return s;
}

// The searches correlate T × 100 with whole values; a digit × 100 keeps r as it is.
QVector<int> typicalProfileScores(const FerlinScores& scores)
{
    // "0122" becomes 0, 100, 200, 200.
    QVector<int> v;
    for (int d : profileValues(scores.profile)) v << d * 100;
    return v;
}

NearestTypical FindNearestTypical(db::Table& types, const FerlinScores& scores)
{
    NearestTypical n;
    n.nearest = UnitSpro::NearestStdProfile(types, ProfileStore(), typicalProfileScores(scores), {}, false);
    // Relies on the search having just moved the table to the found row. A total level of 2 reads
    // Lvl2; if nothing is found the text stays empty.
    if (n.nearest.found)
        n.levelText = types.asString(QStringLiteral("Lvl%1").arg(scores.totalLevel()));
    return n;
}

UnitSpro::TStdProfileTest ProfileTest(const FerlinScores& scores, const db::DatabasePtr& database,
                                      const db::Table& subjects, const QHash<int, int>& corr)
{
    UnitSpro::TStdProfileTest t =
        UnitC0mm0n::InventoryProfileTest(kNoTest, ProfileStore(), database, subjects, corr);
    // A profile covers just the first four scales, so abbreviations and names stop there.
    t.Abbr = TestCatalog::scaleAbbreviations(kNoTest).mid(0, kProfileDigits);
    for (int k = 1; k <= kProfileDigits; ++k) t.ScaleNames << scaleName(k);
    t.SubjectT = typicalProfileScores(scores);
    t.Title = QStringLiteral("Типичные профили");
    t.Kind = QStringLiteral("ТП");
    t.TextsTitle = QStringLiteral("  Описание ТП и уровней саморегуляции");
    t.TextPages = {QStringLiteral("Описание ТП"), QStringLiteral("Низкий"),
                   QStringLiteral("Средний"), QStringLiteral("Высокий")};
    // The labels run from high to low, opposite to the text pages above; the editor shows the last
    // one for level 0.
    t.LevelLabels = {QStringLiteral("высокий уровень"), QStringLiteral("средний уровень"),
                     QStringLiteral("низский уровень")};
    // The level of each mean score, the mean rounded with halves to even.
    t.TFromMean = [](int, int scale, qint64 sum, int n) {
        // Sum and count arrive undivided, so exact halves are recognised: on scale 1, 9 / 2 rounds
        // to 4, level 1, and 20 / 3 to 7, level 2.
        return FerlinScaleLevel(scale, int(UnitC0mm0n::DivRoundEven(sum, n)));
    };
    t.SampleAsksReplace = true;
    return t;
}

}  // namespace ferlin
