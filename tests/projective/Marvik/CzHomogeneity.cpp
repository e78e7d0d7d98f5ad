/*
 * Measures how far test results agree and searches for groups of subjects that agree well enough.
 * CompareResults sets two results side by side by one of three measures and returns two sums, the
 * matches M and their base N. PoolSubjects adds these over the chosen rows of two subjects, and
 * the matrix, cache and summary code repeats that for pairs out of a set, a subject paired with
 * itself included. GroupSearch tests sets of subjects against a threshold and writes the accepted
 * ones as text lines. It keeps its place between calls, so forward and back rely on the preceding
 * run.
 */
#include "CzHomogeneity.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>

#include "text/Format.h"

namespace marvik {

namespace {

bool inRange(int c, int lo, int hi) { return c >= lo && c <= hi; }


// Light match of one plan k: picks of both results on the chosen elements, and twice the
// elements both picked with the same sign.
void lightPlan(const CzResult& a, const CzResult& b, const ElementChoice& ch, int k, Agreement& g)
{
    // Plan 0 uses codes 1 to 4 and plan 1 codes 5 to 8; the lower two of each four are sympathetic
    // and the upper two antipathetic.
    const int lo = 4 * k + 1;
    for (int s = 1; s <= kSeriesCount; ++s) {
        if (!ch.series[s - 1])
            continue;
        for (int f = 1; f <= kFactorCount; ++f) {
            if (!ch.needs[f - 1])
                continue;
            const int p = FactorPositions()[s - 1][f - 1];
            const int c1 = a.response.code(s, p), c2 = b.response.code(s, p);
            // N grows by one for each result that picked the card, so a match must add 2 to M to
            // reach 100 per cent. Codes 1 and 2 give N 2 and M 2; codes 1 and 3 give N 2 and M 0;
            // codes 1 and 0 give N 1 and M 0.
            g.N += inRange(c1, lo, lo + 3) + inRange(c2, lo, lo + 3);
            if ((inRange(c1, lo, lo + 1) && inRange(c2, lo, lo + 1)) ||
                (inRange(c1, lo + 2, lo + 3) && inRange(c2, lo + 2, lo + 3)))
                g.M += 2;
        }
    }
}

// Compares the counts per factor and not the single cards: the larger counts go into N and the
// smaller into M. With 3 sympathetic and 1 antipathetic picks against 1 and 1, N grows by 3 + 1 =
// 4 and M by 1 + 1 = 2.
void profileBPlan(const CzResult& a, const CzResult& b, const ElementChoice& ch, int k,
                  Agreement& g)
{
    // A result without a reacting factor in this plan has no profile to compare, so the plan adds
    // nothing to either sum.
    if (a.counts[k].ReactingFactors == 0 || b.counts[k].ReactingFactors == 0)
        return;
    const int lo = 4 * k + 1;
    const PositionTable& pos = FactorPositions();
    for (int f = 1; f <= kFactorCount; ++f) {
        if (!ch.needs[f - 1])
            continue;
        int s1 = a.counts[k].Sym[f - 1], a1 = a.counts[k].Anti[f - 1];
        int s2 = b.counts[k].Sym[f - 1], a2 = b.counts[k].Anti[f - 1];
        // the picks of the series left out leave the six-series counts
        for (int s = 1; s <= kSeriesCount; ++s) {
            if (ch.series[s - 1])
                continue;
            const int p = pos[s - 1][f - 1];
            const int c1 = a.response.code(s, p), c2 = b.response.code(s, p);
            // inRange yields 0 or 1, so each line takes away at most the one pick that this card
            // contributed to the count.
            s1 -= inRange(c1, lo, lo + 1);
            a1 -= inRange(c1, lo + 2, lo + 3);
            s2 -= inRange(c2, lo, lo + 1);
            a2 -= inRange(c2, lo + 2, lo + 3);
        }
        g.N += std::max(s1, s2) + std::max(a1, a2);
        g.M += std::min(s1, s2) + std::min(a1, a2);
    }
}

// The strictest of the three measures: only the identical code counts as a match. Codes 1 and 2,
// which agree in the light match, add 1 to N and nothing to M here.
void hardPlan(const CzResult& a, const CzResult& b, const ElementChoice& ch, int k, Agreement& g)
{
    const int lo = 4 * k + 1;
    for (int s = 1; s <= kSeriesCount; ++s) {
        if (!ch.series[s - 1])
            continue;
        for (int p = 1; p <= kCardsPerSeries; ++p) {
            // The walk goes by card place, so the table is asked for the factor of each card; both
            // the table and the needs list are indexed from 0.
            if (!ch.needs[PortraitFactorTable[s - 1][p - 1] - 1])
                continue;
            const int c1 = a.response.code(s, p), c2 = b.response.code(s, p);
            // A card neither result picked in this plan says nothing and stays out of N. Past this
            // test, equal codes must both lie in the plan.
            if (!inRange(c1, lo, lo + 3) && !inRange(c2, lo, lo + 3))
                continue;
            ++g.N;
            if (c1 == c2)
                ++g.M;
        }
    }
}

}  // namespace

Agreement CompareResults(const CzResult& a, const CzResult& b, const ElementChoice& c)
{
    Agreement g;
    // Plan 0 is always comparable. Plan 1 and the choice of both plans, 2, need the background
    // testing in both results; otherwise the sums stay empty and comparable is false.
    g.comparable = c.plan == 0 || (a.response.BackgroundOn && b.response.BackgroundOn);
    if (!g.comparable)
        return g;
    for (int k = 0; k < 2; ++k) {
        if (c.plan != 2 && c.plan != k)
            continue;
        switch (c.profile) {
        case 0: lightPlan(a, b, c, k, g); break;
        case 1: profileBPlan(a, b, c, k, g); break;
        default: hardPlan(a, b, c, k, g); break;
        }
    }
    return g;
}

// Gives the indices of the rows that take part: 0 the first, 1 the last, 2 the marked, 3 the
// unmarked, 4 all. For choice 3 the test compares false with the mark, so an unmarked row passes.
QVector<int> RowsTakingPart(const QVector<CzResult>& rows, int choice)
{
    QVector<int> out;
    if (rows.isEmpty())
        return out;
    switch (choice) {
    case 0: out << 0; break;
    case 1: out << int(rows.size()) - 1; break;
    default:
        for (int i = 0; i < rows.size(); ++i)
            if (choice == 4 || (choice == 2) == rows[i].mrk)
                out << i;
    }
    return out;
}

// Adds up M and N over the row pairs and does not average percentages, so pairs with more picks
// weigh more: 2 of 4 and 8 of 8 give 10 of 12, not the mean of 50 and 100. If tests is given, it
// also receives a text grid with one extra row and column for the totals.
Agreement PoolSubjects(const QVector<CzResult>& a, const QVector<CzResult>& b,
                       const ElementChoice& c, int testChoice, TestsMatrix* tests)
{
    Agreement pooled;
    pooled.comparable = true;
    const QVector<int> ra = RowsTakingPart(a, testChoice), rb = RowsTakingPart(b, testChoice);
    // The sums are sized by all rows and not by those taking part, because i and j below are
    // indices into a and b.
    QVector<Agreement> rowSums(a.size()), colSums(b.size());
    if (tests)
        tests->cells = QVector<QVector<QString>>(a.size() + 1, QVector<QString>(b.size() + 1));
    for (int i : ra)
        for (int j : rb) {
            const Agreement g = CompareResults(a[i], b[j], c);
            // A pair that cannot be compared adds nothing and leaves its cell empty.
            if (!g.comparable)
                continue;
            pooled.M += g.M;
            pooled.N += g.N;
            if (!tests)
                continue;
            tests->cells[i][j] =
                text::formatFraction(g.N > 0 ? 100 * g.M : 0, g.N > 0 ? g.N : 1, 1)
                    .rightJustified(4, QLatin1Char(' '));
            // A testing compared with itself appears in its cell and in the pooled sums, but it
            // would lift the totals at the margin, so these leave it out.
            if (a[i].noT != b[j].noT) {
                rowSums[i].M += g.M;
                rowSums[i].N += g.N;
                colSums[j].M += g.M;
                colSums[j].N += g.N;
            }
        }
    if (tests) {
        auto total = [](const Agreement& s) {
            return s.N > 0 ? text::formatFraction(100 * s.M, s.N, 1).rightJustified(4, QLatin1Char(' '))
                           : QString();
        };
        for (int i = 0; i < a.size(); ++i)
            tests->cells[i][b.size()] = total(rowSums[i]);
        for (int j = 0; j < b.size(); ++j)
            tests->cells[a.size()][j] = total(colSums[j]);
    }
    return pooled;
}

QString MatrixCellText(const Share& s)
{
    // Compares the two counts and not a rounded percentage, so " 100" appears only for full
    // agreement.
    if (s.n > 0 && s.m == s.n)
        return QStringLiteral(" 100");
    return s.percentText().rightJustified(5, QLatin1Char(' '));
}

// The threshold is held in tenths of a per cent: 655 is 65.5 and 1000 is 100. Higher values show a
// placeholder; GroupSearch::run finds nothing for them.
QString ThresholdText(int tenths)
{
    if (tenths > 1000)
        return QStringLiteral("xx.x");
    if (tenths == 1000)
        return QStringLiteral("100");
    return text::formatFraction(tenths, 10, 1);
}

// Turns typed text into tenths of a per cent. A comma or a point may separate the fraction, and
// either side of it may be missing, but not both. On failure tenths keeps its old value.
bool ParsePercentTenths(const QString& text, int& tenths)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    const QString whole = m.captured(2), frac = m.captured(3);
    // Seven digits keep the result within an int: 9999999.99 rounds to 100000000 tenths.
    if (whole.size() > 7)
        return false;
    qint64 v = whole.isEmpty() ? 0 : whole.toLongLong();
    v = v * 10 + (frac.isEmpty() ? 0 : frac.at(0).digitValue());
    // the digits after the tenths round the tenths, halves to the even neighbour
    const QString rest = frac.mid(1);
    if (!rest.isEmpty()) {
        const int first = rest.at(0).digitValue();
        bool tail = false;
        for (QChar d : rest.mid(1))
            tail = tail || d != QLatin1Char('0');
        // "65.25" stays at 652 because 652 is even, "65.35" goes from 653 to 654, and "65.251"
        // goes to 653 because a digit other than 0 follows the 5.
        if (first > 5 || (first == 5 && (tail || v % 2 == 1)))
            ++v;
    }
    tenths = int(m.captured(1) == QLatin1String("-") ? -v : v);
    return true;
}

// Computes each unordered pair once and writes it to both halves of the matrix. The returned sums
// therefore count a pair once too: three members make six pairs, three of them a member with
// itself.
Agreement FillPairMatrix(PairMatrix& m, const QVector<QVector<CzResult>>& subjects,
                         const QVector<int>& members, const ElementChoice& c, int testChoice)
{
    Agreement set;
    for (int x = 0; x < members.size(); ++x)
        for (int y = x; y < members.size(); ++y) {
            const int i = std::min(members[x], members[y]), j = std::max(members[x], members[y]);
            const Agreement g = PoolSubjects(subjects[i], subjects[j], c, testChoice);
            m.at(i, j) = g;
            m.at(j, i) = g;
            set.M += g.M;
            set.N += g.N;
        }
    return set;
}

// Gives the same sums as FillPairMatrix, but from cells already filled, so the pairs of these
// members must have been computed before.
Agreement SetSums(const PairMatrix& m, const QVector<int>& members)
{
    Agreement set;
    for (int x = 0; x < members.size(); ++x)
        for (int y = x; y < members.size(); ++y) {
            const Agreement& g = m.at(members[x], members[y]);
            set.M += g.M;
            set.N += g.N;
        }
    return set;
}

void PairCells::reset(QVector<QVector<CzResult>> subjects, const ElementChoice& c, int testChoice)
{
    subjects_ = std::move(subjects);
    choice_ = c;
    testChoice_ = testChoice;
    // The cache key holds only the two indices, so results made from other rows or another choice
    // must go.
    cache_.clear();
}

// Computes a cell at its first use and keeps it. The reference points into the cache, so use or
// copy it before the next call, which may empty the cache.
const Agreement& PairCells::at(int i, int j) const
{
    // Ordering the indices lets (3, 1) and (1, 3) share one entry. The lower index fills the upper
    // 32 bits of the key and the higher one the lower 32 bits.
    if (i > j)
        std::swap(i, j);
    const quint64 key = (quint64(quint32(i)) << 32) | quint32(j);
    auto it = cache_.constFind(key);
    if (it != cache_.constEnd())
        return *it;
    // what a grid scrolls over stays few; a long walk over the matrix starts afresh
    if (cache_.size() > 200000)
        cache_.clear();
    const auto& s = std::as_const(subjects_);
    return *cache_.insert(key, PoolSubjects(s[i], s[j], choice_, testChoice_));
}

// Sums up a set without storing its matrix, for sets too large to hold one. It returns false when
// cancelled, and out then holds only part of the sums. done rises by one for each finished row of
// the matrix.
bool SummariseSet(const QVector<QVector<CzResult>>& subjects, const QVector<int>& members,
                  const ElementChoice& c, int testChoice, SetSummary& out,
                  const std::atomic<bool>& cancel, std::atomic<qint64>& done)
{
    out = {};
    for (int x = 0; x < members.size(); ++x) {
        if (cancel)
            return false;
        const QVector<CzResult>& a = subjects[members[x]];
        for (int y = x; y < members.size(); ++y) {
            // Rows can be long, so cancel is also looked at on every column whose index is a
            // multiple of 4096.
            if ((y & 4095) == 0 && cancel)
                return false;
            const Agreement g = PoolSubjects(a, subjects[members[y]], c, testChoice);
            out.sums.M += g.M;
            out.sums.N += g.N;
            out.lowest = std::min(out.lowest, g.share().tenths());
        }
        ++done;
    }
    return true;
}

// A group passes only if each pair in it, a member with itself included, reaches the level. For
// the whole ticked set the ready summary answers at once, so it must belong to the current ticked
// list.
bool GroupSearch::accepted(const QVector<int>& members) const
{
    if (whole && members == ticked)
        return whole->lowest >= level;
    for (int x = 0; x < members.size(); ++x)
        for (int y = x; y < members.size(); ++y)
            if (cell(members[x], members[y]).share().tenths() < level)
                return false;
    return true;
}

Agreement GroupSearch::setSums(const QVector<int>& members) const
{
    if (whole && members == ticked)
        return whole->sums;
    Agreement set;
    for (int x = 0; x < members.size(); ++x)
        for (int y = x; y < members.size(); ++y) {
            const Agreement& g = cell(members[x], members[y]);
            set.M += g.M;
            set.N += g.N;
        }
    return set;
}

void GroupSearch::resetPaging()
{
    page = 0;
    found = 0;
    continuing = false;
    paused = false;
}

// Lists accepted groups size by size. A page above 0 makes an automatic search go on from the size
// where it paused; otherwise it starts afresh.
QStringList GroupSearch::run()
{
    QStringList memo;
    continuing = autoSearch && page > 0;
    if (!continuing) {
        page = 0;
        found = 0;
    }
    paused = false;
    if (level > 1000 || (!matrix && !cells))
        return memo;
    memo << QString()
         << QStringLiteral("     Уровень однородности - ") + text::formatFraction(level, 10, 1) +
                QLatin1Char('%');
    if (autoSearch)
        memo << QStringLiteral("   Мин. однородность групп - ") + minHomogeneityText + QLatin1Char('%')
             << QStringLiteral("    ") + sizeModeText + QStringLiteral(" - ") + sizeText;
    memo << QString();

    const int n = int(ticked.size());
    if (!continuing) {
        ended = false;
        if (!autoSearch) {
            // Without the automatic search there is one candidate, the ticked set itself, so the
            // size range shrinks to n and the loop runs once.
            sizeMode = 0;
            minSize = n;
            largestSize = n;
            currentSize = n;
        } else {
            largestSize = sizeMode == 0 ? minSize : listed;
            currentSize = minSize;
            cumulative = QVector<int>(listed + 2, 0);
        }
    }
    candidateListed = false;
    // Bit b of a mask stands for ticked[b]: five ticked subjects give the last mask 31. A shift by
    // 32 is undefined for a 32-bit value, hence the separate case.
    const quint32 lastMask = n >= 32 ? 0xFFFFFFFFu : (quint32(1) << n) - 1;
    while (!paused && currentSize <= largestSize) {
        int atSize = 0;
        auto tryMembers = [&](const QVector<int>& members) {
            if (!accepted(members))
                return;
            // Passing the pair level is not enough: the share pooled over the whole group must
            // also reach minHomogeneity.
            const Share h = setSums(members).share();
            if (int(members.size()) < minSize || h.tenths() < minHomogeneity)
                return;
            for (int i : members)
                memo << (head ? head(i) : QString::number(i + 1));
            memo << QStringLiteral("             Число членов - %1").arg(members.size())
                 << QStringLiteral("    Однородность группы - ") + h.percentText() +
                        QStringLiteral(" %")
                 << QString();
            ++atSize;
        };
        if (!autoSearch) {
            tryMembers(ticked);
            candidateListed = atSize > 0;
        } else {
            // The test for 0 ends the loop after the mask 0xFFFFFFFF, where the increment wraps
            // round.
            for (quint32 mask = 2; mask <= lastMask && mask != 0; ++mask) {
                if (std::popcount(mask) != currentSize)
                    continue;
                QVector<int> members;
                for (int b = 0; b < n; ++b)
                    if (mask & (quint32(1) << b))
                        members << ticked[b];
                tryMembers(members);
            }
        }
        found += atSize;
        // Remembers how many groups were found up to this size, so that back() can restore the
        // count. The bounds check is needed because only an automatic search sizes the list.
        if (currentSize >= 0 && currentSize < cumulative.size())
            cumulative[currentSize] = found;
        if (atSize == 0) {
            // A size without an accepted group ends the search; pulling largestSize below
            // currentSize stops the loop.
            largestSize = currentSize - 1;
            ended = true;
        } else {
            ++currentSize;
            if (currentSize > largestSize)
                ended = true;
        }
        if (!autoSearch || ended)
            continue;
        // The length is tested only between sizes, so a size is never split over two pages. With
        // five heading lines and five lines per pair, 19 pairs fill the 100.
        if (memo.size() >= 100) {
            paused = true;
            continuing = true;
            page = std::max(page, 1);
        }
    }
    if (autoSearch) {
        memo << QStringLiteral("       Число найденных групп - %1").arg(found) << QString();
        if (pagingShown())
            memo << QString();
    } else if (!candidateListed) {
        memo << QStringLiteral("    Выбранная группа неоднородна");
    }
    return memo;
}

// Raising the page above 0 is what makes run() continue an automatic search instead of starting
// again.
QStringList GroupSearch::forward()
{
    ++page;
    return run();
}

QStringList GroupSearch::back()
{
    if (page <= 1)
        return {};
    --page;
    // After a pause currentSize is the next size to try. With size 4 just listed it is 5, and
    // going back sets it to 3, though never below minSize.
    currentSize = std::max(currentSize - 2, minSize);
    // For size 3 the count resumes from cumulative[2], so the groups listed again are not counted
    // twice.
    found = currentSize - 1 >= 0 && currentSize - 1 < cumulative.size() ? cumulative[currentSize - 1]
                                                                           : 0;
    ended = false;
    // An empty size may have lowered largestSize, so the full range is restored before running
    // again.
    largestSize = sizeMode == 0 ? minSize : listed;
    return run();
}

}  // namespace marvik
