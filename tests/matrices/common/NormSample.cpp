/*
 * Turns a sample of test results into one norm record, in a single pass over results sorted by
 * key. BuildSampleNorms filters and sorts, then hands each result to Groups, which keeps a score
 * histogram for the open group only and writes one column of the record when a key falls outside
 * the open band. The key is the age in months or the attribute value. A closed group is not
 * reopened, so keys must arrive in ascending order, and finish must follow the last one to write
 * the group still open.
 */
#include "NormSample.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace matrices {

namespace {

// Indexed by row like Pct, with index 0 unused. The values repeat column 0 of
// NormRecord::cleared(), so both lists must change together.
constexpr int kHeadings[8] = {0, 95, 90, 75, 50, 25, 10, 5};

// g_ counts the closed groups and n_ the results in the open one, whose column will be g_ + 1. The
// options and the result are held by reference and must outlive the object.
class Groups {
public:
    Groups(const SampleNormOptions& o, SampleNormResult& r)
        : o_(o), r_(r), width_(o.groupAttr > 0 ? 1 : (o.integral ? 65535 : 6)),
          counts_(size_t(std::max(o.maxScore, 0)) + 1, 0) {
        setBand(-1);
    }

    // One result; keys come in ascending order. False when it is left out, 21 groups being
    // closed already.
    bool add(int v, int s) {
        if (g_ >= kNormGroups) {
            leftOut(v);
            return false;
        }
        // A score out of range counts at the nearer end, which keeps the index inside counts_.
        s = std::clamp(s, 0, o_.maxScore);
        if (n_ > 0) {
            if (o_.integral || (low_ <= v && v <= high_)) {
                ++n_;
                ++counts_[size_t(s)];
                return true;
            }
            ++g_;
            close();
            if (g_ >= kNormGroups) {
                leftOut(v);
                return false;
            }
        }
        if (o_.integral) {
            low_ = v;
        } else {
            // The band that holds v, found at once: the keys never fall below the open band.
            setBand(std::max(k_, floorDiv(v + 3, width_)));
        }
        n_ = 1;
        ++counts_[size_t(s)];
        return true;
    }

    void setHigh(int v) {
        if (o_.integral) high_ = v;
    }

    void finish() {
        if (g_ < kNormGroups) {
            ++g_;
            close();
        }
        r_.record.NPoint = g_;
    }

private:
    // Rounds down for negative numbers too, where plain division would round towards zero: -1 over
    // 6 gives -1.
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // Bands start 3 below a multiple of the width: k = 16 with width 6 gives 93 to 98. With width
    // 1 the shift cancels the v + 3 in add, so the band is the value itself.
    void setBand(int k) {
        k_ = k;
        low_ = k * width_ - 3;
        high_ = low_ + width_ - 1;
    }

    void leftOut(int v) {
        if (!r_.overflowText.isEmpty()) return;
        r_.overflowText =
            QStringLiteral("Много данных и ряд групп не вошло в формируемые нормы.\r\nДля "
                           "создания норм на их основе отфильтруйте группы, начиная с ") +
            (o_.groupAttr > 0 ? QStringLiteral("группы ") + QString::number(v)
                              : QStringLiteral("возраста ") + QString::number(v / 12) +
                                    QLatin1Char('(') + QString::number(v % 12) + QLatin1Char(')'));
    }

    QString name(int x) const {
        if (x < 1) return QStringLiteral("0");
        if (o_.groupAttr == 0) return QString::number(x);
        if (o_.integral) return QStringLiteral("Все группы");
        return o_.attrName ? o_.attrName(x) : QString();
    }

    void close() {
        if (o_.groupAttr == 0)
            r_.record.GrName[g_] = name(low_) + QLatin1Char('-') + name(high_);
        else
            r_.nomNames[g_ - 1] = name(low_);
        // Percent of the group at or below each score, against the row headings.
        std::vector<qint64> cumulative(counts_.size(), 0);
        qint64 c = 0;
        // Both sides stay multiplied by 100, so no division rounds. For scores 1 to 20, row 95
        // needs 95 * 20 = 1900, first reached at score 19. The last sum is 100 * n_, so the search
        // below finds a score for each row, and 0 for an empty group.
        for (size_t s = 0; s < counts_.size(); ++s) cumulative[s] = 100 * (c += counts_[s]);
        for (int row = 1; row <= 7; ++row) {
            const qint64 target = qint64(kHeadings[row]) * n_;
            int found = 0;
            for (size_t s = 0; s < cumulative.size(); ++s)
                if (cumulative[s] >= target) {
                    found = int(s);
                    break;
                }
            r_.record.Pct[row][g_] = found;
        }
        r_.record.Pct[8][g_] = n_;
        std::fill(counts_.begin(), counts_.end(), 0);
        n_ = 0;
    }

    const SampleNormOptions& o_;
    SampleNormResult& r_;
    int width_;
    std::vector<int> counts_;
    int n_ = 0, g_ = 0, k_ = -1, low_ = 0, high_ = 0;
};

}  // namespace

int SampleScore(const SampleRow& r, bool advanced, int series) {
    if (!advanced) return r.rslt;
    // The first set is the high byte and the second the low one: 1310 is 5 * 256 + 30, giving 5,
    // 30 or, for both, 35.
    const int one = (r.rslt >> 8) & 0xFF, two = r.rslt & 0xFF;
    return series == 1 ? one : series == 2 ? two : one + two;
}

int SampleLimit(const SampleRow& r, bool advanced, int set) {
    if (!advanced) return r.tmLmt;
    return set == 1 ? (r.tmLmt >> 16) & 0xFFFF : r.tmLmt & 0xFFFF;
}

SampleNormResult BuildSampleNorms(const QVector<SampleCard>& cards, const QVector<SampleRow>& rows,
                                  const SampleNormOptions& o) {
    SampleNormResult result;
    result.record = NormRecord::cleared();
    result.record.Tip = o.groupAttr > 0 ? 1 : 0;
    result.record.Ser = o.advanced ? o.series : 1;
    // Groups assigns these names by index, so the slots must exist before a group closes.
    for (int j = 0; j < kNormGroups; ++j) result.nomNames << QString();
    result.minLmt[0] = result.minLmt[1] = 65535;

    const bool byAge = o.groupAttr == 0;
    auto counts = [&](const SampleRow& r) {
        if (!r.cmplt || (byAge && r.age <= 0)) return false;
        return !o.passes || o.passes(r);
    };
    auto take = [&](const SampleRow& r) {
        ++result.taken;
        for (int set = 0; set < (o.advanced ? 2 : 1); ++set) {
            const int lmt = SampleLimit(r, o.advanced, set + 1);
            result.minLmt[set] = std::min(result.minLmt[set], lmt);
            result.maxLmt[set] = std::max(result.maxLmt[set], lmt);
        }
    };

    Groups groups(o, result);
    if (byAge) {
        QSet<int> inIndex;
        for (const SampleCard& c : cards) inIndex.insert(c.noSbj);
        QVector<SampleRow> ordered;
        for (const SampleRow& r : rows)
            if (inIndex.contains(r.noSubject) && counts(r)) ordered << r;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const SampleRow& a, const SampleRow& b) { return a.age < b.age; });
        for (const SampleRow& r : ordered) {
            // Ages ascend, so the last call leaves the oldest age as the upper end of an integral
            // group's name.
            groups.setHigh(r.age);
            if (groups.add(r.age, SampleScore(r, o.advanced, o.series))) take(r);
        }
    } else {
        QHash<int, QVector<int>> rowsOf;
        for (int i = 0; i < rows.size(); ++i) rowsOf[rows[i].noSubject] << i;
        QVector<SampleCard> ordered = cards;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const SampleCard& a, const SampleCard& b) { return a.attr < b.attr; });
        for (const SampleCard& c : ordered) {
            for (int i : rowsOf.value(c.noSbj)) {
                const SampleRow& r = rows[i];
                if (!counts(r)) continue;
                groups.setHigh(c.attr);
                if (groups.add(c.attr, SampleScore(r, o.advanced, o.series))) take(r);
            }
        }
    }
    groups.finish();
    // Without results the starting 65535 would be reported as a limit.
    if (result.taken == 0) result.minLmt[0] = result.minLmt[1] = 0;
    return result;
}

}  // namespace matrices
