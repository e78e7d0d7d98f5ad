/*
 * Reads the testings of a list of subjects into a flat sample and works out how far each subject's
 * answers agree with the answers the sample gives most often. ReadSample builds the sample;
 * TDistribution then picks one row per subject (setRule), counts the options (countSample) or
 * takes stored counts (loadStored), and derives reference items and fits from them
 * (evalReference). That order matters, because each step reads what the one before left in the
 * object. The statistics, labels and scale shares read those results, while the pairwise
 * comparisons need just the chosen rows and the last count made by countSample.
 */
#include "SpclSclCalc.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "db/Table.h"
#include "text/Format.h"

namespace UnitSpclScl {

// Gives each item one scale, or 0 when nothing keys it. If several scales claim an item, the last
// one met wins: by option that of the highest option with a scale, by slots the highest scale
// number. An item in the slots of scales 1 and 3 reports 3.
std::vector<int> TSpclSclTest::itemScales() const
{
    std::vector<int> scales(size_t(ItemCount), 0);
    if (OptionScale) {
        for (int i = 1; i <= ItemCount; ++i)
            for (int o = 1; o <= OptCount; ++o)
                if (const int k = OptionScale(i, o); k >= 1 && k <= SclCount) scales[i - 1] = k;
        return scales;
    }
    for (int k = 1; k <= SclCount; ++k)
        for (int s = 1; s <= KeySlots; ++s) {
            const int p = keyItemAt(k, s);
            if (p >= 1 && p <= ItemCount) scales[p - 1] = k;
        }
    return scales;
}

// Counts slots, or options leading to a scale, and not distinct items: an item with two options on
// one scale adds 2. contributions() divides by these counts.
std::vector<int> TSpclSclTest::keyedCounts() const
{
    std::vector<int> counts(size_t(SclCount), 0);
    if (OptionScale) {
        for (int i = 1; i <= ItemCount; ++i)
            for (int o = 1; o <= OptCount; ++o)
                if (const int k = OptionScale(i, o); k >= 1 && k <= SclCount) ++counts[k - 1];
        return counts;
    }
    for (int k = 1; k <= SclCount; ++k)
        for (int s = 1; s <= KeySlots; ++s) {
            const int p = keyItemAt(k, s);
            if (p >= 1 && p <= ItemCount) ++counts[k - 1];
        }
    return counts;
}

// Returns a position among the grouped rows, or -1 for a subject without any. A single row is
// taken under every rule. The marked rule falls back to the first row when no number equals
// intComm. With firstRow 4 and rowCount 3, Last gives 6.
int TSample::pickRow(int subject, SampleRule rule) const
{
    const Subject& s = subjects[subject];
    if (s.rowCount < 1) return -1;
    if (s.rowCount < 2 || rule == SampleRule::First) return s.firstRow;
    if (rule == SampleRule::Last) return s.firstRow + s.rowCount - 1;
    for (int r = s.firstRow; r < s.firstRow + s.rowCount; ++r)
        if (rowNoT[r] == s.intComm) return r;
    return s.firstRow;
}

// Leaves the table open, filtered when there are 1 to 200 subjects; for 3 and 8 the filter reads
// (NoSubject=3) or (NoSubject=8). The filter just saves reading, since ReadSample itself drops
// rows of subjects that are not listed.
void OpenRowsOf(db::Table& rslt, const QVector<int>& subjects)
{
    rslt.open();
    // A selection of a few subjects should not cost a read of every result row.
    constexpr int kLookedUp = 200;
    if (subjects.isEmpty() || subjects.size() > kLookedUp) return;
    QStringList terms;
    for (int n : subjects) terms << QStringLiteral("(NoSubject=%1)").arg(n);
    rslt.setFilter(terms.join(QStringLiteral(" or ")));
    rslt.setFiltered(true);
}

// Makes one pass over the cards and one over the rows, then groups the rows by subject. The codes
// stay in reading order, whereas rowNoT, rowDate and rowCounted follow the grouped order; rowSlot
// links the two, giving for each grouped position the number of the row as read. rowDate and
// rowCounted stay empty unless the test asks for them, so test for that before indexing.
TSample ReadSample(const TSpclSclTest& test, const db::DatabasePtr& database,
                   const db::Table& subjects)
{
    TSample sample;
    sample.itemCount = test.ItemCount;
    // The subjects in the card index's order, streamed.
    struct Card {
        int noSbj = 0;
        QString fio;
        int intComm = 0;
    };
    QVector<Card> sbj;
    QVector<int> numbers;
    subjects.forEach({QStringLiteral("NoSbj"), QStringLiteral("FIO"), QStringLiteral("IntComm")},
                     [&](const QVariantList& s) {
                         sbj.push_back({s.value(0).toInt(), s.value(1).toString(), s.value(2).toInt()});
                         numbers.append(sbj.back().noSbj);
                         return true;
                     });
    if (numbers.isEmpty()) return sample;
    // The result rows, grouped by subject in the table's order; each row's answers decoded as
    // it streams past, never the table held as variants.
    db::Table rslt(database, test.RsltTable);
    OpenRowsOf(rslt, numbers);
    if (!test.RsltFilter.isEmpty()) {
        // Both parts need their parentheses: without them the added condition would bind to the
        // last subject's term alone, and the other subjects would escape it.
        rslt.setFilter(rslt.filtered() ? QStringLiteral("(") + rslt.filter() + QStringLiteral(") and (") +
                                             test.RsltFilter + QStringLiteral(")")
                                       : test.RsltFilter);
        rslt.setFiltered(true);
    }
    QStringList fields = {QStringLiteral("NoT"), QStringLiteral("NoSubject"), test.RespField};
    if (test.ShowTestingItem) fields << QStringLiteral("Date");
    // The rows as they stream past, each row's answers decoded into one flat array: no value
    // or list is kept per row.
    const int items = test.ItemCount;
    // Card index position of each subject number: a flat table when the numbers are dense
    // enough, else a hash.
    const int highest = *std::max_element(numbers.cbegin(), numbers.cend());
    // The flat table may have up to four entries per subject plus 4096, so ten subjects allow a
    // highest number of 4136. Negative numbers cannot be an index and go to the hash in either
    // case.
    const bool flat = highest >= 0 && qint64(highest) <= 4 * qint64(numbers.size()) + 4096;
    std::vector<int> flatAt(flat ? size_t(highest) + 1 : 0, -1);
    QHash<int, int> hashAt;
    for (int i = 0; i < numbers.size(); ++i) {
        if (flat && numbers[i] >= 0)
            flatAt[size_t(numbers[i])] = i;
        else
            hashAt.insert(numbers[i], i);
    }
    const auto subjectAt = [&](int no) {
        if (flat && no >= 0) return no <= highest ? flatAt[size_t(no)] : -1;
        return hashAt.value(no, -1);
    };
    struct Row {
        int subject = 0;
        int noT = 0;
        QDate date;
        bool counted = true;
    };
    std::vector<Row> rows;
    // Every row's codes in the order read, decoded as it streams past; the rows are grouped
    // afterwards by an index into them, never copied again.
    std::vector<quint8>& codes = sample.codes;
    // Sized once: grown row by row the array would be copied and cleared again and again.
    const int expected = rslt.recordCount();
    rows.reserve(size_t(expected));
    codes.reserve(size_t(expected) * size_t(items));
    rslt.forEachView(fields, [&](const db::RowView& r) {
        const int at = subjectAt(r.value(1).toInt());
        if (at < 0) return true;
        // fromRawData copies nothing, so resp is valid only as long as the buffer behind the view,
        // and whatever must outlast the row has to be copied out of it.
        QByteArrayView bytes;
        const QByteArray resp =
            r.bytes(2, bytes) ? QByteArray::fromRawData(bytes.data(), bytes.size()) : r.value(2).toByteArray();
        const std::vector<quint8> c = test.LoadItemAnswers(resp);
        const size_t from = codes.size();
        // Each row takes exactly as many codes as there are items, so its place follows from its
        // number. Missing answers stay 0 and surplus ones are cut off.
        codes.resize(from + size_t(items), 0);
        std::copy_n(c.begin(), std::min(c.size(), size_t(items)), codes.begin() + ptrdiff_t(from));
        rows.push_back({at, r.value(0).toInt(), test.ShowTestingItem ? r.value(3).toDate() : QDate(),
                        !test.RowCounted || test.RowCounted(resp)});
        return true;
    });

    // Grouped per subject in the card index's order, each subject's rows in the table's order.
    std::vector<int> first(size_t(sbj.size()) + 1, 0);
    // Each row is counted one place to the right of its subject, so that the running sum makes
    // first[i] the start of subject i and first[i + 1] its end. Row counts of 2, 0 and 3 give 0,
    // 2, 2, 5.
    for (const Row& r : rows) ++first[size_t(r.subject) + 1];
    for (size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    sample.rowSlot.assign(rows.size(), 0);
    {
        // A copy is advanced here because the bounds in first are needed again below. Taking the
        // rows in reading order keeps that order within each subject.
        std::vector<int> next(first.begin(), first.end() - 1);
        for (int k = 0; k < int(rows.size()); ++k) sample.rowSlot[size_t(next[size_t(rows[size_t(k)].subject)]++)] = k;
    }
    sample.rowNoT.reserve(rows.size());
    if (test.ShowTestingItem) sample.rowDate.reserve(rows.size());
    for (int i = 0; i < sbj.size(); ++i) {
        const int from = first[size_t(i)], to = first[size_t(i) + 1];
        // Subjects without rows are dropped, so a position in sample.subjects need not equal the
        // card's position in sbj.
        if (from == to) continue;
        const Card& s = sbj[i];
        TSample::Subject subject;
        subject.noSbj = s.noSbj;
        subject.fio = s.fio;
        subject.intComm = s.intComm;
        subject.firstRow = from;
        subject.rowCount = to - from;
        for (int j = from; j < to; ++j) {
            const Row& r = rows[size_t(sample.rowSlot[size_t(j)])];
            sample.rowNoT.push_back(r.noT);
            if (test.ShowTestingItem) sample.rowDate.push_back(r.date);
            if (test.RowCounted) sample.rowCounted.push_back(r.counted);
        }
        sample.subjects.push_back(subject);
    }
    return sample;
}

// Rounds the quotient to the nearest integer, a tie to the even one; b must not be 0. Thus 5 / 2
// gives 2 and 7 / 2 gives 4. Because C++ division truncates toward zero, a negative remainder is
// moved up first: -7 / 2 starts as -3 rest -1, becomes -4 rest 1, and the tie stays at -4.
qint64 RoundDiv(qint64 a, qint64 b)
{
    if (b < 0) a = -a, b = -b;
    qint64 q = a / b, r = a % b;
    if (r < 0) --q, r += b;  // floor division
    const qint64 twice = 2 * r;
    if (twice > b || (twice == b && (q & 1))) ++q;
    return q;
}

// Only the rows are chosen here. The counts remain zero until countSample or loadStored, and the
// fits until evalReference.
TDistribution::TDistribution(const TSpclSclTest& test, const TSample& sample)
    : test_(test), sample_(sample)
{
    counts_.assign(size_t(test.ItemCount) * test.OptCount, 0);
    refWeight_.assign(size_t(test.ItemCount), 0);
    keyedCount_ = test.keyedCounts();
    setRule(SampleRule::First);
}

// Chooses each subject's row anew and clears the fits and shares, which belonged to the former
// rows. The counts and n_ are not touched, so they describe the former choice until countSample
// runs. A subject without a usable row keeps a null pointer in chosen_, which later loops test
// for.
void TDistribution::setRule(SampleRule rule)
{
    rule_ = rule;
    const int l = listedCount();
    chosen_.assign(size_t(l), nullptr);
    chosenRow_.assign(size_t(l), -1);
    for (int b = 0; b < l; ++b) {
        chosenRow_[b] = sample_.pickRow(b, rule);
        if (chosenRow_[b] >= 0) chosen_[b] = sample_.rowCodes(chosenRow_[b]);
    }
    fit_.assign(size_t(l), 0);
    // A key by option shares each fit out as it is counted; a key by slots when a subject's
    // shares are asked for (only the selected subject's are shown).
    contrib_.assign(test_.OptionScale ? size_t(l) * test_.SclCount : 0, 0);
    keyedShares_ = false;
    sharesOf_ = -1;
}

// Counts how often each option of each item was chosen. Option o of the 0-based item i sits at i *
// OptCount + o - 1, so with 4 options the third item's option 3 is at 10. Rows that RowCounted
// rejected are left out of the counts but stay in the list, and evalReference still gives them a
// fit.
void TDistribution::countSample()
{
    std::fill(counts_.begin(), counts_.end(), 0);
    n_ = 0;
    loaded_ = false;
    const int items = test_.ItemCount, k = test_.OptCount;
    for (size_t b = 0; b < chosen_.size(); ++b) {
        const quint8* a = chosen_[b];
        if (!a) continue;
        if (!sample_.rowCounted.empty() && !sample_.rowCounted[size_t(chosenRow_[b])]) continue;
        bool any = false;
        for (int i = 0; i < items; ++i) {
            const int o = a[i];
            if (o >= 1 && o <= k) {
                ++counts_[size_t(i) * k + o - 1];
                any = true;
            } else if (o > 0 && test_.AnyCodeAnswers) {
                // Such a code makes the row count as answered and so raises n_, though no option's
                // count includes it.
                any = true;
            }
        }
        // A testing without an answered item does not enter the sample; its counts are none.
        if (any) ++n_;
    }
    // These copies serve similarity and meanDistances. loadStored does not change them, so pairs
    // are still compared by the counted sample while stored counts are in use.
    simCounts_ = counts_;
    simN_ = n_;
}

// A later option must be strictly more frequent to win, so a tie goes to the lower one and an item
// without answers gives 1.
int TDistribution::modalOption(int item) const
{
    int best = 1;
    for (int o = 2; o <= test_.OptCount; ++o)
        if (count(o, item) > count(best, item)) best = o;
    return best;
}

// Puts stored counts in place of counted ones; evalReference has to follow to renew the weights
// and fits. Setting loaded_ makes it keep the homogeneity sum given here, and makes sampleStats
// produce no new statistics for storing.
void TDistribution::loadStored(const std::array<qint16, 1024>& valScl, int n, int homog,
                               int level, const TSmplStats& stats)
{
    const size_t words = std::min(counts_.size(), valScl.size());
    std::fill(counts_.begin(), counts_.end(), 0);
    for (size_t w = 0; w < words; ++w) counts_[w] = valScl[w];
    n_ = n;
    loaded_ = true;
    homogSum_ = homog;
    h_ = level;
    stored_ = stats;
}

// Gives up at the first count above 32767, which a signed 16-bit word cannot hold. The array is
// then partly filled, so use it only when the result is true.
bool TDistribution::toValScl(std::array<qint16, 1024>& words) const
{
    words.fill(0);
    for (size_t w = 0; w < counts_.size() && w < words.size(); ++w) {
        if (counts_[w] > 32767) return false;
        words[w] = qint16(counts_[w]);
    }
    return true;
}

// Derives the reference items and every listed subject's fit from the current counts, with h a
// percentage of n_. Item weights come first, then a table of what each code is worth, and last the
// fits as sums looked up in that table. Call it again after a change of rule, counts or level.
void TDistribution::evalReference(int h)
{
    h_ = h;
    if (n_ < 1) {
        // An empty sample has no reference data; nothing is left from an earlier one.
        std::fill(refWeight_.begin(), refWeight_.end(), 0);
        std::fill(fit_.begin(), fit_.end(), 0);
        std::fill(contrib_.begin(), contrib_.end(), 0);
        keyedShares_ = false;
        sharesOf_ = -1;
        refCount_ = 0;
        fitTotal_ = 0;
        if (!loaded_) homogSum_ = 0;
        return;
    }
    const int items = test_.ItemCount, k = test_.OptCount;
    // Both sides are multiplied by 100 to stay in integers. With h = 30 and n_ = 50 the bar is
    // 1500, so 15 answers qualify and 14 do not.
    const qint64 bar = qint64(h) * n_;
    auto qualifies = [&](int c) { return qint64(c) * 100 >= bar; };
    refCount_ = 0;
    qint64 homog = 0;
    for (int i = 0; i < items; ++i) {
        int w = 0, modal = 0;
        for (int o = 0; o < k; ++o) {
            const int c = counts_[size_t(i) * k + o];
            if (qualifies(c)) w += c;
            modal = std::max(modal, c);
        }
        // Without ModalReference an item weighs the sum of its qualifying options. Counts of 20,
        // 18 and 12 against a bar of 15 answers give 38, but 20 with ModalReference. Weight 0
        // means the item is no reference item.
        if (test_.ModalReference) w = qualifies(modal) ? modal : 0;
        refWeight_[i] = w;
        if (w > 0) ++refCount_;
        homog += w;
    }
    if (!loaded_) homogSum_ = homog;

    const int l = listedCount(), scl = test_.SclCount;
    fitTotal_ = 0;
    // What each code of each item counts: its option's count when the item is a reference
    // item and the option reaches the level, else 0 (a code outside 1..K counts nothing).
    counted_.assign(size_t(items) * (k + 1), 0);
    for (int i = 0; i < items; ++i) {
        if (refWeight_[i] <= 0) continue;
        for (int o = 1; o <= k; ++o)
            if (const int c = counts_[size_t(i) * k + o - 1]; qualifies(c)) counted_[size_t(i) * (k + 1) + o] = c;
    }
    // Codes outside the options map to column 0 of counted_, which is never filled, so the loops
    // below need no range check. With 4 options, code 7 reads column 0 and adds nothing.
    option_.fill(0);
    for (int o = 1; o <= k && o < 256; ++o) option_[size_t(o)] = quint8(o);
    if (!test_.OptionScale) {
        // The key's filled slots once, in the key's order, and the items they key, each once:
        // an item keyed in several scales counts once in the fit and once in every such scale.
        keyed_.clear();
        keyedItems_.clear();
        std::vector<bool> seen(size_t(items), false);
        for (int sc = 1; sc <= scl; ++sc)
            for (int s = 1; s <= test_.KeySlots; ++s)
                if (const int p = test_.keyItemAt(sc, s); p >= 1 && p <= items) {
                    keyed_.push_back({sc - 1, p - 1});
                    if (!seen[size_t(p - 1)]) keyedItems_.push_back(p - 1);
                    seen[size_t(p - 1)] = true;
                }
        for (int b = 0; b < l; ++b) {
            const quint8* a = chosen_[b];
            qint64 fit = 0;
            if (a)
                for (const int p : keyedItems_) fit += counted_[size_t(p) * (k + 1) + option_[a[p]]];
            fit_[b] = int(fit);
            fitTotal_ += fit;
        }
        // The shares are left to sclContrib. Resetting sharesOf_ discards those cached for an
        // earlier level or count.
        keyedShares_ = true;
        sharesOf_ = -1;
        return;
    }
    std::vector<qint64> e(static_cast<size_t>(scl));
    for (int b = 0; b < l; ++b) {
        fit_[b] = 0;
        std::fill(e.begin(), e.end(), 0);
        qint64 d = 0;
        int* contrib = contrib_.data() + size_t(b) * scl;
        std::fill(contrib, contrib + scl, 0);
        const quint8* a = chosen_[b];
        if (!a) continue;
        // An item counts once, for the scale of the option chosen.
        for (int p = 1; p <= items; ++p) {
            const int c = counted_[size_t(p - 1) * (k + 1) + option_[a[p - 1]]];
            if (c <= 0) continue;
            fit_[b] += c;
            d += c;
            // A positive c proves that the code is a real option, so OptionScale is not asked
            // about others. An option without a scale has already been added to d, so the shares
            // of a subject may total less than 10000.
            if (const int sc = test_.OptionScale(p, a[p - 1]); sc >= 1 && sc <= scl) e[sc - 1] += c;
        }
        fitTotal_ += fit_[b];
        // Shares are in hundredths of a percent: 30 out of 80 gives 3750.
        if (d > 0)
            for (int sc = 0; sc < scl; ++sc) contrib[sc] = int(RoundDiv(e[sc] * 10000, d));
    }
}

// Returns one scale's share in hundredths of a percent; listed counts from 0, scale from 1, and
// neither is checked. For a key by slots the shares of the last subject asked for are cached, so
// it pays to go through all scales of one subject before the next. As this const method writes
// that cache, do not call it on one object from several threads at once.
int TDistribution::sclContrib(int listed, int scale) const
{
    const int scl = test_.SclCount;
    if (test_.OptionScale) return contrib_[size_t(listed) * scl + scale - 1];
    if (!keyedShares_) return 0;
    if (sharesOf_ != listed) {
        // The subject's counted slots summed per scale, as its fit was counted.
        const int k = test_.OptCount;
        std::vector<qint64> e(size_t(scl), 0);
        qint64 d = 0;
        if (const quint8* a = chosen_[listed])
            for (const Slot& slot : keyed_) {
                const int c = counted_[size_t(slot.item) * (k + 1) + option_[a[slot.item]]];
                // An item keyed in two scales adds to both and twice to d, so d can exceed the
                // subject's fit, where the item counts once.
                e[size_t(slot.scale)] += c;
                d += c;
            }
        shares_.assign(size_t(scl), 0);
        if (d > 0)
            for (int sc = 0; sc < scl; ++sc) shares_[size_t(sc)] = int(RoundDiv(e[size_t(sc)] * 10000, d));
        sharesOf_ = listed;
    }
    return shares_[size_t(scale - 1)];
}

// Turns the shares into bars that total 100, after dividing each by its scale's keyed count so
// that long scales gain nothing by their length. Shares of 6000 and 4000 with 12 and 4 slots
// become 500 and 1000, hence bars of 33.3 and 66.7. A position outside the list, or a subject
// without any share, gives zeros.
std::vector<double> TDistribution::contributions(int listed) const
{
    const int scl = test_.SclCount;
    std::vector<double> r(size_t(scl), 0.0), bars(size_t(scl), 0.0);
    if (listed < 0 || listed >= listedCount()) return bars;
    double sum = 0;
    for (int k = 1; k <= scl; ++k) {
        if (keyedCount_[k - 1] <= 0) continue;  // no keyed slot: nothing to share
        r[k - 1] = double(sclContrib(listed, k)) / keyedCount_[k - 1];
        sum += r[k - 1];
    }
    if (sum > 0)
        for (int k = 0; k < scl; ++k) bars[k] = 100.0 * r[k] / sum;
    return bars;
}

// Describes the fits left by evalReference. The mean and deviation are taken over all listed
// subjects and not over n_, so a row left out of the counts still enters with its fit. Each
// percentage relates a fit to the homogeneity sum: 45 of 60 gives 75.
std::optional<TDistribution::Stats> TDistribution::sampleStats() const
{
    const int l = listedCount();
    if (n_ < 1 || l < 1) return std::nullopt;
    Stats st;
    st.percent.assign(size_t(l), 0);
    st.mean = double(fitTotal_) / l;
    double squares = 0;
    for (int b = 0; b < l; ++b) {
        int q = 0;
        if (homogSum_ > 0) {
            q = int(RoundDiv(qint64(fit_[b]) * 100, homogSum_));
            squares += (st.mean - fit_[b]) * (st.mean - fit_[b]);
        }
        st.percent[b] = q;
        st.qMin = std::min(st.qMin, q);
        st.qMax = std::max(st.qMax, q);
    }
    st.sd = l > 1 ? std::sqrt(squares / (l - 1)) : 0.0;
    // Without reference weight there is nothing to divide by, so the percentages stay 0 and no
    // text or statistics are made.
    if (homogSum_ <= 0) return st;
    const double hs = double(homogSum_);
    st.generalFit = text::format(QStringLiteral(" X=%d SD=%d "),
                                 {text::roundHalfEven(100 * st.mean / hs),
                                  text::roundHalfEven(100 * st.sd / hs)});
    if (st.mean > 1e-7)
        st.generalFit +=
            text::format(QStringLiteral("VAR=%d "), {text::roundHalfEven(100 * st.sd / st.mean)});
    // Stored counts already came with their statistics. New ones are kept in hundredths of a
    // percent, and a cVar of -1 marks a mean too close to 0 to divide by; caption() then omits
    // VAR.
    if (!loaded_) {
        TSmplStats s;
        s.avrg = text::roundHalfEven(10000 * st.mean / hs);
        s.sgm = text::roundHalfEven(10000 * st.sd / hs);
        s.xmin = st.qMin * 100;
        s.xmax = st.qMax * 100;
        s.cVar = st.mean > 1e-7 ? text::roundHalfEven(10000 * st.sd / st.mean) : -1;
        st.stats = s;
    }
    return st;
}

QString TDistribution::sampleLabel() const
{
    return n_ < 1 ? QStringLiteral("Пустая выборка")
                  : QStringLiteral("Объем выборки ") + QString::number(n_);
}

// Relates the homogeneity sum to one answer per item from every testing: a sum of 800 with 50
// testings and 20 items gives 80%. The number in parentheses is that of the reference items.
QString TDistribution::homogLabel() const
{
    if (n_ < 1 || test_.ItemCount < 1) return test_.HomogCaption;
    return test_.HomogWord +
           QString::number(RoundDiv(homogSum_ * 100, qint64(n_) * test_.ItemCount)) +
           QStringLiteral("% (") + QString::number(refCount_) + QStringLiteral(")");
}

// Every entry starts with a space, so the list can be appended to a caption directly. An empty
// sample gives an empty text.
QString TDistribution::refItemList() const
{
    if (n_ < 1) return {};
    if (refCount_ == test_.ItemCount) return QStringLiteral(" Все");
    QString list;
    const bool labelled = test_.RefListByLabel && test_.ItemAxisLabel;
    for (int i = 1; i <= test_.ItemCount; ++i)
        if (refWeight_[i - 1] > 0)
            list += QLatin1Char(' ') + (labelled ? test_.ItemAxisLabel(i) : QString::number(i));
    return list;
}

// The statistics arrive in hundredths of a percent, so an average of 7500 is shown as 75.
QString TDistribution::caption(const QString& name, const TSmplStats& s)
{
    QString c = name + text::format(QStringLiteral(" (X=%1.0f SD=%1.0f Min=%1.0f Max=%1.0f"),
                                    {s.avrg / 100.0, s.sgm / 100.0, s.xmin / 100.0,
                                     s.xmax / 100.0});
    if (s.cVar < 0) return c + QStringLiteral(")");
    return c + text::format(QStringLiteral(" VAR=%1.0f)"), {s.cVar / 100.0});
}

// Rounds a tie to the even percent: 1 of 8 is 12.5 and gives 12.
int TDistribution::share(int option, int item) const
{
    if (n_ < 1) return 0;
    return int(RoundDiv(qint64(count(option, item)) * 100, n_));
}

// A code without an entry in OptionWeight, 0 included, stands for its own number.
int TDistribution::unweighted(int option) const
{
    if (option >= 1 && size_t(option) <= test_.OptionWeight.size())
        return test_.OptionWeight[size_t(option) - 1];
    return option;
}

// Compares two subjects as vectors with one component per item: the option's value, or when
// weighted the number of testings that chose the same option. A subject without a row is all
// zeros. The cosine does not exist for a zero vector, so it is set to 1 and flagged undefined.
// Vectors (3, 4) and (4, 3) give 24 / 25 = 0.96 and a distance of √2.
TDistribution::Pair TDistribution::similarity(int u, int v, bool weighted) const
{
    const int items = test_.ItemCount, k = test_.OptCount;
    const quint8* a = chosen_[u];
    const quint8* c = chosen_[v];
    auto component = [&](const quint8* x, int i) -> qint64 {
        if (!x) return 0;
        const int o = x[i];
        if (!weighted) return unweighted(o);
        return (o >= 1 && o <= k) ? simCounts_[size_t(i) * k + o - 1] : 0;
    };
    qint64 ab = 0, aa = 0, cc = 0, dd = 0;
    for (int i = 0; i < items; ++i) {
        const qint64 x = component(a, i), y = component(c, i);
        ab += x * y;
        aa += x * x;
        cc += y * y;
        dd += (x - y) * (x - y);
    }
    Pair p;
    const double root = std::sqrt(double(aa) * double(cc));
    p.undefined = root <= 1e-8;
    p.cos = p.undefined ? 1.0 : double(ab) / root;
    p.dist = std::sqrt(double(dd));
    return p;
}

// Rows and columns count from 1. Cells above the diagonal hold the cosine times 100, those below
// it the distance as a percentage of testings times items: a distance of 6 with 10 testings and 20
// items shows 3.00.
QString TDistribution::cellText(int row, int column, bool weighted) const
{
    if (row == column || row < 1 || column < 1 || row > listedCount() ||
        column > listedCount())
        return {};
    const Pair p = similarity(row - 1, column - 1, weighted);
    if (column > row) {
        if (test_.UndefinedLinkBlank && p.undefined) return {};
        return QString::number(text::roundHalfEven(100 * p.cos));
    }
    if (simN_ < 1 || test_.ItemCount < 1) return {};
    return text::format(QStringLiteral("%1.2f"),
                        {100 * p.dist / (double(simN_) * test_.ItemCount)});
}

// Refuses lists longer than limit, with all bars 0, because the pairs grow with the square of the
// length: 1000 subjects make 499500.
bool TDistribution::meanDistances(bool weighted, std::vector<double>& bars, int limit) const
{
    const int l = listedCount();
    bars.assign(size_t(l), 0.0);
    if (l > limit) return false;
    std::atomic<bool> never{false};
    std::atomic<qint64> done{0};
    return meanDistances(weighted, bars, never, done);
}

// Gives each subject's mean distance to the others as a percentage of the largest distance found.
// Each pair is computed once and added to both its subjects. cancel is looked at once per subject,
// and a cancelled run returns false with bars untouched. done grows by the pairs finished, for 4
// subjects by 3, 2, 1 and 0.
bool TDistribution::meanDistances(bool weighted, std::vector<double>& bars,
                                  const std::atomic<bool>& cancel, std::atomic<qint64>& done) const
{
    const int l = listedCount();
    if (l < 2 || simN_ < 1) {
        bars.assign(size_t(l), 0.0);
        return true;
    }
    const int items = test_.ItemCount, k = test_.OptCount;
    // Each subject's vector read through a table of what each code stands for at each item,
    // so that nothing the size of the sample times the items is made.
    std::vector<qint32> value(size_t(items) * 256, 0);
    // All 256 values of a code byte get an entry, so the pair loop can look up any code without a
    // range check.
    for (int i = 0; i < items; ++i)
        for (int o = 0; o < 256; ++o)
            value[size_t(i) * 256 + o] = !weighted ? unweighted(o)
                                                   : (o >= 1 && o <= k ? simCounts_[size_t(i) * k + o - 1] : 0);
    // A subject without a testing is all zeros.
    const std::vector<quint8> none(size_t(items), 0);
    std::vector<qint32> x(static_cast<size_t>(items));
    const double scale = 100.0 / (double(simN_) * items);
    std::vector<double> sums(size_t(l), 0.0);
    double largest = 0;
    for (int u = 0; u < l; ++u) {
        if (cancel.load(std::memory_order_relaxed)) return false;
        const quint8* a = chosen_[u] ? chosen_[u] : none.data();
        for (int i = 0; i < items; ++i) x[size_t(i)] = !chosen_[u] ? 0 : value[size_t(i) * 256 + a[i]];
        for (int w = u + 1; w < l; ++w) {
            const quint8* c = chosen_[w];
            qint64 dd = 0;
            if (c) {
                for (int i = 0; i < items; ++i) {
                    const qint64 d = qint64(x[size_t(i)]) - value[size_t(i) * 256 + c[i]];
                    dd += d * d;
                }
            } else {
                for (int i = 0; i < items; ++i) dd += qint64(x[size_t(i)]) * x[size_t(i)];
            }
            const double dist = std::sqrt(double(dd));
            largest = std::max(largest, dist);
            // The numbers as the grid shows them, to two decimals.
            const double shown = std::round(scale * dist * 100) / 100;
            sums[u] += shown;
            sums[w] += shown;
        }
        done.fetch_add(l - 1 - u, std::memory_order_relaxed);
    }
    bars.assign(size_t(l), 0.0);
    const double denom = (l - 1) * largest;
    // When all vectors are equal the largest distance is 0, and the bars stay 0 instead of being
    // divided by it.
    if (denom <= 0) return true;
    // The factor simN_ * items cancels the one in scale and leaves the 100. Distances of 3 and 6
    // to two others, with 6 the largest, give 75.
    for (int b = 0; b < l; ++b) bars[b] = double(simN_) * items * sums[b] / denom;
    return true;
}

}  // namespace UnitSpclScl
