/*
 * Scores profile rows against a result and gathers the sums a sample profile is built from.
 * FindNearestProfile takes the scoring as a callback, for which ProfileCorrelation supplies the
 * arithmetic, and stores each score in the table as it goes. SumSampleScales only reads, matching
 * result rows to subjects in memory.
 */
#include "ProfileMatch.h"

#include <QSet>
#include <cmath>

#include "UnitC0mm0n.h"
#include "db/Table.h"
#include "text/Format.h"

namespace UnitC0mm0n {

// For x = 1, 2, 3 and y = 2, 4, 6 the means are 2 and 4, sxy = 4, sxx = 2, syy = 8, the spread is
// 4 and r = 1. Values beyond the shorter list are ignored.
double ProfileCorrelation(const QVector<double>& x, const QVector<double>& y) {
    const int n = int(qMin(x.size(), y.size()));
    if (n == 0) return 0;
    double mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    const double spread = std::sqrt(std::fabs(sxx * syy));
    return spread <= 1e-6 ? 0 : sxy / spread;
}

NearestProfile FindNearestProfile(db::Table& types,
                                  const std::function<double(const db::Table&)>& correlation) {
    NearestProfile best;
    if (types.isEmpty()) return best;
    db::Database& database = *types.database();
    db::Transaction tx(database);
    for (types.first(); !types.eof(); types.next()) {
        const double r = correlation(types);
        types.edit();
        // An r of 0.125 gives 12.5 and is stored as 12.
        types.setValue(u"Corr"_qs, text::roundHalfEven(r * 100));
        PostOrCancel(types);
        // The start value -2 lies below any correlation, so the first row is taken; the strict
        // comparison keeps the earlier of two equals.
        if (r > best.r) {
            best.r = r;
            best.key = types.currentKey();
        }
    }
    tx.commit();
    types.locateKey(best.key);
    return best;
}

void AppendUserProfile(db::Table& types) {
    types.append();
    // Posted before naming, because the name needs the row's Notp.
    PostOrCancel(types);
    types.edit();
    types.setValue(u"SName"_qs, u"Новый профиль №%1"_qs.arg(types.asInt(u"Notp"_qs)));
    PostOrCancel(types);
}

SampleSums SumSampleScales(const db::Table& sbj, const db::Table& rsltTable, int words) {
    SampleSums s;
    s.sums.fill(0, words);
    QSet<int> subjects;
    for (const QVariantList& row : sbj.readAll({u"NoSbj"_qs})) subjects.insert(row[0].toInt());
    if (subjects.isEmpty()) return s;
    std::array<qint16, kScalesWords> buf{};
    const auto rows = rsltTable.readAll({u"NoSubject"_qs, u"Summ"_qs, u"Scales"_qs});
    for (const QVariantList& row : rows) {
        if (!subjects.contains(row[0].toInt()) || row[1].toInt() <= 0) continue;
        // Cleared for each row so that a short blob cannot leave the previous row's words in the
        // sums.
        buf.fill(0);
        BytesToWords(row[2].toByteArray(), buf.data(), kScalesWords);
        // Word 0 is skipped, so words must be at most kScalesWords - 1.
        for (int w = 0; w < words; ++w) s.sums[w] += buf[w + 1];
        ++s.rows;
    }
    return s;
}

}  // namespace UnitC0mm0n
