/*
 * Compares one result with a table of standard profiles and averages the stored scores of a
 * sample. NearestStdProfile loads the rows once through ReadProfiles, drops those that
 * ProfileQualifies rejects, correlates the rest with the subject and then moves the table to the
 * winner. SampleScalesMean is a separate path: it takes the subject numbers from the card index,
 * reads their result rows and sums the score words scale by scale.
 */
#include "StdProfiles.h"

#include "ProfileMatch.h"

#include <QSet>
#include <cmath>

#include "SpclSclCalc.h"
#include "UnitC0mm0n.h"
#include "db/Table.h"
#include "text/Format.h"

namespace UnitSpro {

double ProfileCorrelation(const QVector<int>& subject, const QVector<int>& profile)
{
    // The subject's values are T x 100, the profile's whole T.
    QVector<double> x, y;
    // Dividing by 100.0 keeps the fraction, so 5550 becomes 55.5. Pearson r does not change when
    // one side is scaled by a positive constant.
    for (int v : subject) x << v / 100.0;
    for (int v : profile) y << v;
    return UnitC0mm0n::ProfileCorrelation(x, y);
}

QVector<TProfileRow> ReadProfiles(const db::Table& profiles, const TStdProfileStore& store)
{
    // Cells are read back by position, so this order is binding: the optional TSex takes index 4,
    // and the texts then start at 5 instead of 4.
    QStringList fields{QStringLiteral("NoTp"), QStringLiteral("SName"), QStringLiteral("Corr"),
                       QStringLiteral("SDescr")};
    if (store.HasSex) fields << QStringLiteral("TSex");
    const int texts = int(fields.size());
    fields += store.TextFields;
    const int values = int(fields.size());
    fields += store.ValueFields;
    QVector<TProfileRow> rows;
    for (const QVariantList& r : profiles.readAll(fields)) {
        TProfileRow p;
        p.NoTp = r.value(0).toInt();
        p.SName = r.value(1).toString();
        p.Corr = r.value(2).toInt();
        p.SDescr = r.value(3).toString();
        if (store.HasSex) p.TSex = r.value(4).toString();
        for (int i = texts; i < values; ++i) p.Texts << r.value(i).toString();
        p.Values = store.ReadValues(r.mid(values));
        // A short reading is replaced as a whole, not padded, so a half-read profile never takes
        // part with some real values.
        if (p.Values.size() < store.ScaleCount) p.Values = QVector<int>(store.ScaleCount, 0);
        rows.append(p);
    }
    return rows;
}

bool ProfileQualifies(const QString& tsex, const QString& subjectSex, bool sexRule)
{
    const bool marked = tsex == QStringLiteral("м") || tsex == QStringLiteral("ж");
    // A mark such as "-" passes for everyone; with the rule on, a subject without a recorded sex
    // fails both marked kinds.
    return !(sexRule && marked && tsex != subjectSex);
}

TNearest NearestStdProfile(db::Table& profiles, const TStdProfileStore& store,
                           const QVector<int>& subject, const QString& subjectSex, bool sexRule)
{
    TNearest best;
    for (const TProfileRow& p : ReadProfiles(profiles, store)) {
        if (!ProfileQualifies(p.TSex, subjectSex, sexRule)) continue;
        const double r = ProfileCorrelation(subject, p.Values);
        best.Corr.insert(p.NoTp, text::roundHalfEven(r * 100));
        // The strict comparison keeps the earlier row on a tie.
        if (!best.found || r > best.r) {
            best.found = true;
            best.r = r;
            best.NoTp = p.NoTp;
            best.SName = p.SName;
            best.SDescr = p.SDescr;
        }
    }
    if (best.found) profiles.locate(QStringLiteral("NoTp"), best.NoTp);
    return best;
}

TSampleMean SampleScalesMean(const db::DatabasePtr& database, const db::Table& subjects,
                             const QString& rsltTable, int scaleCount)
{
    TSampleMean m;
    m.mean = QVector<double>(scaleCount, 0.0);
    m.sums = QVector<qint64>(scaleCount, 0);
    QSet<int> listed;
    QVector<int> numbers;
    for (const QVariantList& s : subjects.readAll({QStringLiteral("NoSbj")})) {
        listed.insert(s.value(0).toInt());
        numbers.append(s.value(0).toInt());
    }
    if (numbers.isEmpty()) return m;
    db::Table rslt(database, rsltTable);
    UnitSpclScl::OpenRowsOf(rslt, numbers);
    QVector<qint64> sums(scaleCount, 0);
    std::array<qint16, UnitC0mm0n::kScalesWords> words{};
    for (const QVariantList& r : rslt.readAll({QStringLiteral("NoSubject"), QStringLiteral("Summ"),
                                               QStringLiteral("Scales")})) {
        // A row without answers has no scores to average.
        if (!listed.contains(r.value(0).toInt()) || r.value(1).toInt() <= 0) continue;
        // Cleared for each row, so that words a short blob leaves unfilled cannot keep the
        // previous row's scores.
        words.fill(0);
        UnitC0mm0n::BytesToWords(r.value(2).toByteArray(), words.data(), int(words.size()));
        // Scale k stands in word k + 1; word 0 is not summed.
        for (int k = 0; k < scaleCount && k + 1 < int(words.size()); ++k) sums[k] += words[k + 1];
        ++m.n;
    }
    if (m.n > 0)
        for (int k = 0; k < scaleCount; ++k) m.mean[k] = double(sums[k]) / m.n;
    m.sums = sums;
    return m;
}

}  // namespace UnitSpro
