/*
 * Walks over the subjects of a sample with their result rows and derives group figures from them.
 * ForEachSampleSubject reads the columns, decodes and scores each row, and passes one
 * SampleSubjectRows per subject to a visitor. SampleRawNorm and SampleMeanStens are such visitors:
 * they feed the answered rows into a statistics object and return its totals. Nothing is written
 * to either table.
 */
#include "FactorSample.h"

#include "Answers.h"
#include "FactorDefs.h"
#include "NormCalc.h"
#include "db/Table.h"
#include "framework/core/UnitTextFile.h"

namespace factor {

// Returns an index into rows, not a NoT. An IntComm of 0 means no mark, and a mark that matches
// none of the rows gives -1 too.
int SampleSubjectRows::markedRow() const {
    if (intComm == 0) return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].noT == intComm) return i;
    return -1;
}

void ForEachSampleSubject(const db::Table& sbj, const db::Table& rslt, int variant,
                          const std::function<bool(const SampleSubjectRows&)>& visit) {
    const VariantDef& d = variantDef(variant);
    UnitC0mm0n::ForEachCardSample(
        sbj,
        {QStringLiteral("NoSbj"), QStringLiteral("FIO"), QStringLiteral("Sex"),
         QStringLiteral("IntComm")},
        rslt,
        {QStringLiteral("NoT"), QStringLiteral("Age"), QStringLiteral("Summ"), QStringLiteral("Resp")},
        nullptr, [&](const UnitC0mm0n::SampleSubject& s) {
            SampleSubjectRows out;
            out.noSbj = s.card[0].toInt();
            out.fio = s.card[1].toString();
            out.sex = s.card[2].toString();
            out.intComm = s.card[3].toInt();
            for (const QVariantList& r : s.rows) {
                SampleRow row;
                row.noT = r[0].toLongLong();
                row.age = r[1].toInt();
                // A row whose Summ is 0 counts as unanswered, as the main window shows it.
                if (r[2].toInt() != 0) {
                    const DecodedResp a = DecodeResp(r[3].toByteArray(), d.items, d.respLength);
                    row.answered = a.answered;
                    row.raw = CalcRawScores(variant, a.answers);
                } else {
                    // Scoring an empty answer set gives raw the same shape as in an answered row.
                    row.raw = CalcRawScores(variant, ItemAnswers(d.items));
                }
                row.complete = row.answered == d.items;
                out.rows.append(row);
            }
            // The visitor's answer goes straight back to the walk; both visitors below return true
            // for every subject.
            return visit(out);
        });
}

RawNorm SampleRawNorm(const db::Table& sbj, const db::Table& rslt, int variant) {
    RawSampleStats stats(variantDef(variant).factors);
    // Each answered row counts, complete or not, so a subject with three such rows adds three
    // samples.
    ForEachSampleSubject(sbj, rslt, variant, [&](const SampleSubjectRows& s) {
        for (const SampleRow& r : s.rows)
            if (r.answered > 0) stats.add(r.raw.raw);
        return true;
    });
    return {stats.means100(), stats.sds100(), stats.count()};
}

QVector<qint32> SampleMeanStens(const db::Table& sbj, const db::Table& rslt, int variant,
                                const QVector<StenBounds>& bounds, int* count) {
    const int p = variantDef(variant).factors;
    MeanStenStats stats(p);
    ForEachSampleSubject(sbj, rslt, variant, [&](const SampleSubjectRows& s) {
        for (const SampleRow& r : s.rows) {
            if (r.answered <= 0) continue;
            // Stens cover the primary factors only. A factor without bounds keeps 0, so a short
            // norm set is not read past its end.
            QVector<int> stens(p, 0);
            for (int f = 0; f < p && f < bounds.size(); ++f)
                stens[f] = StenOfRaw(bounds[f], r.raw.raw.value(f));
            stats.add(stens, r.answered);
        }
        return true;
    });
    // The caller may pass null when the number of rows used is of no interest.
    if (count) *count = stats.count();
    return stats.means100();
}

}  // namespace factor
