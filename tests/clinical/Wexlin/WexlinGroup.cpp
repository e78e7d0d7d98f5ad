/*
 * Reads the group from the tables and reduces it to sums. ReadGroup rescores the stored answers of
 * each subject; SubjectSums picks testings by the averaging rule, and GroupTotals adds up those
 * results. Sums and counts are kept instead of means, so that scaleValue and PercentOfGroup divide
 * once, at the end, without piling up rounding.
 */
#include "WexlinGroup.h"

#include "framework/core/UnitTextFile.h"

namespace wexlin {

namespace {

// Indices are worked out per testing and then summed; count has to grow with them, being the
// divisor of every mean.
void add(int sub, GroupSums& sums, const Scores& s) {
    for (int k = 0; k < kScaleCount; ++k) sums.raw[size_t(k)] += s.raw[size_t(k)];
    const Indices x = CalcIndices(sub, s);
    sums.indices.agr += x.agr;
    sums.indices.host += x.host;
    sums.indices.anx += x.anx;
    ++sums.count;
}

}  // namespace

// k counts from 1: raw is indexed with k - 1, ScaleItemCount with k. A sum of 18 over 3 testings
// is a mean of 6, and with 8 items in the scale 100 * 18 / (8 * 3) = 75 percent.
double GroupSums::scaleValue(int sub, int k, bool percent) const {
    if (count == 0) return 0.0;
    const double sum = raw[size_t(k - 1)];
    if (percent) return 100.0 * sum / (ScaleItemCount(sub)[size_t(k)] * double(count));
    return sum / count;
}

QVector<GroupSubject> ReadGroup(int sub, const db::Table& sbj, const db::Table& rslt) {
    QVector<GroupSubject> group;
    UnitC0mm0n::ForEachCardSample(
        sbj, {QStringLiteral("NoSbj"), QStringLiteral("FIO"), QStringLiteral("IntComm")}, rslt,
        {QStringLiteral("NoT"), QStringLiteral("Resp")}, nullptr,
        [&](const UnitC0mm0n::SampleSubject& s) {
            // Subjects without results are left out, so everyone in the group has at least one
            // testing.
            if (s.rows.isEmpty()) return true;
            GroupSubject g;
            g.noSbj = s.card.value(0).toInt();
            g.fio = s.card.value(1).toString();
            g.intComm = s.card.value(2).toInt();
            for (const QVariantList& row : s.rows) {
                g.rowNoT << row.value(0).toInt();
                g.rowScores << CalcRawScores(sub, DecodeResp(sub, row.value(1).toByteArray()));
            }
            group << g;
            return true;
        });
    return group;
}

GroupSums SubjectSums(int sub, const GroupSubject& s, Averaging rule) {
    GroupSums sums;
    const int n = s.rowScores.size();
    if (n == 0) return sums;
    switch (rule) {
        case Averaging::All:
            for (const Scores& sc : s.rowScores) add(sub, sums, sc);
            break;
        case Averaging::First: add(sub, sums, s.rowScores.front()); break;
        case Averaging::Last: add(sub, sums, s.rowScores.back()); break;
        case Averaging::Marked: {
            // A mark that matches no row gives -1 and falls back to the first testing.
            const int at = s.rowNoT.indexOf(s.intComm);
            add(sub, sums, s.rowScores[at >= 0 ? at : 0]);
            break;
        }
    }
    return sums;
}

// Under All a subject weighs by the number of testings: three with a score of 10 and another
// subject's one with 2 give 32 / 4 = 8, not 6.
GroupSums GroupTotals(int sub, const QVector<GroupSubject>& subjects, Averaging rule) {
    GroupSums g;
    for (const GroupSubject& s : subjects) {
        const GroupSums one = SubjectSums(sub, s, rule);
        for (int k = 0; k < kScaleCount; ++k) g.raw[size_t(k)] += one.raw[size_t(k)];
        g.indices.agr += one.indices.agr;
        g.indices.host += one.indices.host;
        g.indices.anx += one.indices.anx;
        g.count += one.count;
    }
    return g;
}

// A subject sum of 30 over 2 testings and a group sum of 60 over 5 are means of 15 and 12: 5 * 100
// * 30 / (2 * 60) = 125. The products are formed in 64 bits so that large groups do not overflow.
QString PercentOfGroup(int sub, const GroupSums& subject, const GroupSums& group, int index) {
    if (subject.count == 0) return {};
    const int a = sub == 1 ? subject.indices.anx : index == 0 ? subject.indices.agr
                                                              : subject.indices.host;
    const int g = sub == 1 ? group.indices.anx : index == 0 ? group.indices.agr
                                                            : group.indices.host;
    if (g == 0) return QStringLiteral(" 100");
    // (a / subject.count) / (g / group.count) in percent.
    return QStringLiteral(" ") +
           QString::number(RoundDiv(qint64(group.count) * 100 * a, qint64(subject.count) * g));
}

QString GridName(const QString& fio) {
    // Whole: the grid's column takes the widest name.
    return QStringLiteral(" ") + fio;
}

}  // namespace wexlin
