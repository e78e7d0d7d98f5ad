#include "CzHomogeneity.h"

#include <gtest/gtest.h>

#include <numeric>

#include "CzTestResponses.h"

using namespace marvik;
using namespace marvik_test;

namespace {

CzResult resultOf(const CzResponse& r, qint64 noT = 1, bool mrk = false)
{
    CzResult x;
    x.noT = noT;
    x.mrk = mrk;
    x.response = r;
    x.summ = r.PickCount;
    x.counts = UnpackProfileB(StoredPortraitScales(r.ResponseString));
    return x;
}

ElementChoice choice(int plan, int profile)
{
    ElementChoice c;
    c.plan = plan;
    c.profile = profile;
    return c;
}

// One pick of factor h in series 1 for each result.
Agreement hPair(int code1, int code2, int profile)
{
    return CompareResults(resultOf(ResponseOf({{1, 1, code1}})), resultOf(ResponseOf({{1, 1, code2}})),
                          choice(0, profile));
}

// A pair matrix of n subjects whose cells are given in per cent (M of 100).
PairMatrix matrixOf(int n, const std::function<int(int, int)>& percent)
{
    PairMatrix m;
    m.n = n;
    m.cells = QVector<Agreement>(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.at(i, j) = {percent(std::min(i, j), std::max(i, j)), 100, true};
    return m;
}

}  // namespace

TEST(Homogeneity, IdenticalResultsAgreeFullyInEveryProfileAndPlan)
{
    const CzResult a = resultOf(PositionsPicked(8, true));
    for (int profile = 0; profile < 3; ++profile)
        for (int plan = 0; plan < 3; ++plan) {
            ElementChoice c = choice(plan, profile);
            c.needs = {true, false, true, false, true, true, false, true};
            c.series = {false, true, true, false, false, true};
            const Agreement g = CompareResults(a, a, c);
            EXPECT_TRUE(g.comparable);
            EXPECT_GT(g.N, 0) << profile << "/" << plan;
            EXPECT_EQ(g.M, g.N) << profile << "/" << plan;
        }
}

TEST(Homogeneity, ElementRulesOfTheLightAndHardMatches)
{
    const struct {
        int c1, c2, profile;
        qint64 M, N;
    } cases[] = {
        {1, 2, 0, 2, 2},  // light: both sympathetic
        {1, 3, 0, 0, 2},  // opposite signs
        {1, 0, 0, 0, 1},  // one pick
        {3, 4, 0, 2, 2},
        {1, 2, 2, 0, 1},  // hard: both picked, codes differ
        {2, 2, 2, 1, 1},
        {1, 0, 2, 0, 1},
    };
    for (const auto& c : cases) {
        const Agreement g = hPair(c.c1, c.c2, c.profile);
        EXPECT_EQ(g.M, c.M) << c.c1 << " vs " << c.c2 << " profile " << c.profile;
        EXPECT_EQ(g.N, c.N) << c.c1 << " vs " << c.c2 << " profile " << c.profile;
    }
    // no chosen element holds a pick: nothing counts, the share is 0
    ElementChoice c = choice(0, 2);
    c.series = {false, true, true, true, true, true};
    const Agreement none = CompareResults(resultOf(ResponseOf({{1, 1, 1}})),
                                          resultOf(ResponseOf({{1, 1, 2}})), c);
    EXPECT_EQ(none.N, 0);
    EXPECT_EQ(none.share().value(), 0.0);
}

TEST(Homogeneity, BackgroundPlansNeedBothResultsWithTheBackground)
{
    const CzResult fore = resultOf(PositionsPicked(4, false));
    const CzResult both = resultOf(PositionsPicked(8, true));
    for (int plan = 1; plan <= 2; ++plan) {
        const Agreement g = CompareResults(fore, both, choice(plan, 0));
        EXPECT_FALSE(g.comparable);
        EXPECT_EQ(g.N, 0);
    }
    EXPECT_TRUE(CompareResults(fore, both, choice(0, 0)).comparable);
    // a pair not comparable adds nothing to the pooled sums
    const Agreement pooled = PoolSubjects({fore}, {both, fore}, choice(1, 1), 4);
    EXPECT_EQ(pooled.N, 0);
}

TEST(Homogeneity, ProfileBLeavesOutThePicksOfSeriesNotChosen)
{
    // h: sympathetic in series 1 and 2 for a; in series 2 only for b
    const CzResult a = resultOf(ResponseOf({{1, 1, 1}, {2, 1, 1}, {3, 2, 3}}));
    const CzResult b = resultOf(ResponseOf({{2, 1, 2}, {3, 2, 4}}));
    ElementChoice c = choice(0, 1);
    // all series: h min 1 max 2, s min 1 max 1
    Agreement g = CompareResults(a, b, c);
    EXPECT_EQ(g.M, 2);
    EXPECT_EQ(g.N, 3);
    // series 2 alone: h 1 and 1, s 0
    c.series = {false, true, false, false, false, false};
    g = CompareResults(a, b, c);
    EXPECT_EQ(g.M, 1);
    EXPECT_EQ(g.N, 1);
    // a result without foreground picks gives no contribution at all
    const CzResult empty = resultOf(ResponseOf({}));
    EXPECT_EQ(CompareResults(a, empty, choice(0, 1)).N, 0);
}

TEST(Homogeneity, PooledHomogeneityWeighsPairsByTheirCounts)
{
    const CzResponse r1 = ResponseOf({{1, 1, 1}, {1, 2, 3}});
    const CzResponse r2 = ResponseOf({{1, 1, 2}});
    const CzResponse r3 = PositionsPicked(4, false);
    const QVector<CzResult> a = {resultOf(r1, 1, true), resultOf(r2, 2), resultOf(r3, 3, true)};
    const QVector<CzResult> b = {resultOf(r3, 4), resultOf(r1, 5, true), resultOf(r2, 6)};
    const ElementChoice c = choice(0, 0);
    // "первые": exactly the first rows
    Agreement first = PoolSubjects(a, b, c, 0);
    const Agreement one = CompareResults(a[0], b[0], c);
    EXPECT_EQ(first.M, one.M);
    EXPECT_EQ(first.N, one.N);
    // "все": the nine pairs summed, not a mean of their shares
    Agreement all = PoolSubjects(a, b, c, 4);
    qint64 M = 0, N = 0;
    for (const CzResult& x : a)
        for (const CzResult& y : b) {
            M += CompareResults(x, y, c).M;
            N += CompareResults(x, y, c).N;
        }
    EXPECT_EQ(all.M, M);
    EXPECT_EQ(all.N, N);
    // "выбранные": marked rows only; "последние": the last ones
    const Agreement marked = PoolSubjects(a, b, c, 2);
    const Agreement m1 = CompareResults(a[0], b[1], c), m2 = CompareResults(a[2], b[1], c);
    EXPECT_EQ(marked.N, m1.N + m2.N);
    EXPECT_EQ(PoolSubjects(a, b, c, 1).N, CompareResults(a[2], b[2], c).N);
    EXPECT_EQ(RowsTakingPart(a, 3), (QVector<int>{1}));

    // the tests matrix: a cell per pair, totals over pairs of different rows
    TestsMatrix tests;
    PoolSubjects(a, a, c, 4, &tests);
    ASSERT_EQ(tests.cells.size(), 4);
    EXPECT_EQ(tests.cells[0][0], QStringLiteral("100,0"));
    EXPECT_EQ(tests.cells[0][1], QStringLiteral("66,7"));  // 2 of 3
    // row 0 total without the pair of row 0 with itself
    const Agreement r01 = CompareResults(a[0], a[1], c), r02 = CompareResults(a[0], a[2], c);
    const Share row0{r01.M + r02.M, r01.N + r02.N};
    EXPECT_EQ(tests.cells[0][3], row0.percentText().rightJustified(4));
}

TEST(Homogeneity, ValuesAndThresholdsAsShown)
{
    EXPECT_EQ(MatrixCellText({5, 5}), QStringLiteral(" 100"));
    EXPECT_EQ(MatrixCellText({2, 3}), QStringLiteral(" 66,7"));
    EXPECT_EQ(MatrixCellText({1, 16}), QStringLiteral("  6,3"));  // 6.25 exactly: away from zero
    EXPECT_EQ(MatrixCellText({0, 0}), QStringLiteral("  0,0"));
    EXPECT_EQ(ThresholdText(kThresholdUnset), QStringLiteral("xx.x"));
    EXPECT_EQ(ThresholdText(1000), QStringLiteral("100"));
    EXPECT_EQ(ThresholdText(625), QStringLiteral("62,5"));
    EXPECT_EQ(ThresholdText(0), QStringLiteral("0,0"));

    const struct {
        const char* text;
        bool ok;
        int tenths;
    } cases[] = {
        {"62.5", true, 625}, {"62,5", true, 625}, {"100", true, 1000}, {"12.25", true, 122},
        {"12.35", true, 124}, {"12.251", true, 123}, {" 7 ", true, 70}, {"-3", true, -30},
        {"xx,x", false, 0},  {"", false, 0},       {"1e3", false, 0},  {",", false, 0},
    };
    for (const auto& c : cases) {
        int t = -1;
        EXPECT_EQ(ParsePercentTenths(QLatin1String(c.text), t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t, c.tenths) << c.text;
        }
    }
}

TEST(GroupSearch, FixedSizeTriesEverySubsetOfThatSizeInMaskOrder)
{
    // subjects 0..4; pairs among {0, 1, 2, 3} at 80 %, anything with 4 at 40 %
    const PairMatrix m = matrixOf(5, [](int i, int j) { return i == j ? 100 : (j == 4 ? 40 : 80); });
    GroupSearch g;
    g.matrix = &m;
    g.ticked = {0, 1, 2, 3, 4};
    g.listed = 5;
    g.head = [](int i) { return QStringLiteral("S%1").arg(i + 1); };
    g.autoSearch = true;
    g.level = 800;
    g.minHomogeneity = 0;
    g.minSize = 3;
    g.sizeMode = 0;
    const QStringList memo = g.run();
    QStringList heads;
    for (const QString& l : memo)
        if (l.startsWith(QLatin1Char('S')))
            heads << l;
    // the four subsets of {S1..S4} of size 3 in ascending mask order
    EXPECT_EQ(heads, (QStringList{"S1", "S2", "S3", "S1", "S2", "S4", "S1", "S3", "S4", "S2",
                                  "S3", "S4"}));
    EXPECT_TRUE(memo.contains(QStringLiteral("       Число найденных групп - 4")));
    EXPECT_TRUE(g.ended);

    // minimum size: size 4 follows since size 3 listed groups, and the search stops at 5
    g.sizeMode = 1;
    g.resetPaging();
    const QStringList grown = g.run();
    EXPECT_TRUE(grown.contains(QStringLiteral("       Число найденных групп - 5")));
    EXPECT_EQ(g.largestSize, 4);
    // the group's homogeneity: (4 × 100 + 6 × 80) / 10 pairs
    EXPECT_TRUE(grown.contains(QStringLiteral("    Однородность группы - 88,0 %")));
}

TEST(GroupSearch, LevelAndMinimumHomogeneityAreComparedInTenths)
{
    PairMatrix m = matrixOf(2, [](int, int) { return 100; });
    m.at(0, 1) = m.at(1, 0) = {1999, 2000, true};  // 99.95 %
    GroupSearch g;
    g.matrix = &m;
    g.ticked = {0, 1};
    g.listed = 2;
    g.level = 1000;
    g.minHomogeneity = 0;
    QStringList memo = g.run();
    // the shown tenths decide: 99.95 is shown as 100.0, which reaches a level of 100
    EXPECT_TRUE(g.candidateListed);
    m.at(0, 1) = m.at(1, 0) = {1998, 2000, true};  // 99.9
    memo = g.run();
    EXPECT_FALSE(g.candidateListed);
    EXPECT_EQ(memo.last(), QStringLiteral("    Выбранная группа неоднородна"));
    // an unset level lists nothing
    g.level = kThresholdUnset;
    EXPECT_TRUE(g.run().isEmpty());
}

TEST(GroupSearch, ListingPausesAtAHundredLinesAndPagesOn)
{
    // 8 subjects all alike: sizes 2..8 give 247 groups
    const PairMatrix m = matrixOf(8, [](int, int) { return 100; });
    GroupSearch g;
    g.matrix = &m;
    g.ticked = {0, 1, 2, 3, 4, 5, 6, 7};
    g.listed = 8;
    g.autoSearch = true;
    g.level = 500;
    g.minHomogeneity = 0;
    g.minSize = 2;
    g.sizeMode = 1;
    QStringList memo = g.run();
    EXPECT_TRUE(g.paused);
    EXPECT_EQ(g.page, 1);
    EXPECT_TRUE(g.forwardEnabled());
    EXPECT_FALSE(g.backEnabled());
    EXPECT_EQ(g.currentSize, 3);  // size 2 (28 groups of five lines) filled the first page
    int pages = 1;
    while (g.forwardEnabled() && pages < 20) {
        memo = g.forward();
        ++pages;
    }
    EXPECT_TRUE(g.ended);
    EXPECT_TRUE(memo.contains(QStringLiteral("       Число найденных групп - 247")));
    EXPECT_TRUE(g.backEnabled());
    const int before = g.page;
    memo = g.back();
    EXPECT_EQ(g.page, before - 1);
}

namespace {

// Seven subjects with one to three results each, every series picked at positions that shift
// with the subject, the result and the series; every third result also in the background plan.
QVector<QVector<CzResult>> variedSubjects()
{
    QVector<QVector<CzResult>> out;
    for (int k = 0; k < 7; ++k) {
        QVector<CzResult> rows;
        for (int t = 0; t <= k % 3; ++t) {
            const bool background = (k + t) % 3 == 0;
            const int picks = background ? 8 : 4;
            CzResponse r;
            r.BackgroundOn = background;
            for (int s = 1; s <= 6; ++s) {
                for (int p = 1; p <= picks; ++p)
                    r.PickCode(p, s, (p - 1 + k * s + 3 * t) % 8 + 1);
                r.PickCode(picks, s, 0);
            }
            r.RecountPicks();
            r.CountPicksByClass();
            rows << resultOf(r, 10 * k + t + 1, (k + t) % 2 == 0);
        }
        out << rows;
    }
    return out;
}

}  // namespace

// The cells worked out one by one as a grid asks for them, and the set worked out in one pass,
// against the matrix filled at once, for every profile, plan and results choice.
TEST(Homogeneity, CellsOnDemandAndTheSetInOnePassEqualTheMatrixAtOnce)
{
    const QVector<QVector<CzResult>> subjects = variedSubjects();
    const int n = int(subjects.size());
    const QVector<int> members = {0, 2, 3, 5, 6};
    for (int profile = 0; profile < 3; ++profile)
        for (int plan = 0; plan < 3; ++plan)
            for (int tests = 0; tests < 5; ++tests) {
                const ElementChoice c = choice(plan, profile);
                PairMatrix m;
                m.n = n;
                m.cells = QVector<Agreement>(n * n);
                QVector<int> all(n);
                std::iota(all.begin(), all.end(), 0);
                FillPairMatrix(m, subjects, all, c, tests);
                PairCells cells;
                cells.reset(subjects, c, tests);
                // asked in a scrolling order, the lower triangle before the upper
                for (int i = n - 1; i >= 0; --i)
                    for (int j = 0; j < n; ++j) {
                        const Agreement& lazy = cells.at(i, j);
                        ASSERT_EQ(lazy.M, m.at(i, j).M) << profile << plan << tests << i << j;
                        ASSERT_EQ(lazy.N, m.at(i, j).N) << profile << plan << tests << i << j;
                    }
                SetSummary s;
                std::atomic<bool> never{false};
                std::atomic<qint64> done{0};
                ASSERT_TRUE(SummariseSet(subjects, members, c, tests, s, never, done));
                const Agreement expected = SetSums(m, members);
                EXPECT_EQ(s.sums.M, expected.M);
                EXPECT_EQ(s.sums.N, expected.N);
                EXPECT_EQ(done, members.size());
                int lowest = kThresholdUnset;
                for (int x : members)
                    for (int y : members)
                        lowest = std::min(lowest, m.at(x, y).share().tenths());
                EXPECT_EQ(s.lowest, lowest);
            }
    // a cancelled pass says so and stops before its first member
    SetSummary s;
    std::atomic<bool> cancel{true};
    std::atomic<qint64> done{0};
    EXPECT_FALSE(SummariseSet(subjects, members, choice(0, 0), 4, s, cancel, done));
    EXPECT_EQ(done, 0);
}

// The search lists the same groups from cells on demand and a summary of the whole set as from
// the matrix filled at once, with and without the automatic choice.
TEST(GroupSearch, CellsOnDemandAndTheSetSummaryListWhatTheFilledMatrixLists)
{
    const QVector<QVector<CzResult>> subjects = variedSubjects();
    const int n = int(subjects.size());
    const ElementChoice c = choice(0, 0);
    PairMatrix m;
    m.n = n;
    m.cells = QVector<Agreement>(n * n);
    QVector<int> all(n);
    std::iota(all.begin(), all.end(), 0);
    FillPairMatrix(m, subjects, all, c, 4);
    PairCells cells;
    cells.reset(subjects, c, 4);
    const QVector<int> ticked = {0, 1, 3, 4, 6};
    SetSummary whole;
    std::atomic<bool> never{false};
    std::atomic<qint64> done{0};
    SummariseSet(subjects, ticked, c, 4, whole, never, done);
    for (const bool autoSearch : {true, false})
        for (const int level : {0, 200, 350, 500}) {
            GroupSearch atOnce, lazy;
            for (GroupSearch* g : {&atOnce, &lazy}) {
                g->ticked = ticked;
                g->listed = n;
                g->autoSearch = autoSearch;
                g->level = level;
                g->minHomogeneity = 0;
                g->minSize = 2;
                g->sizeMode = 1;
            }
            atOnce.matrix = &m;
            lazy.cells = &cells;
            lazy.whole = &whole;
            const QStringList expected = atOnce.run();
            EXPECT_EQ(lazy.run(), expected) << autoSearch << level;
            EXPECT_EQ(lazy.candidateListed, atOnce.candidateListed) << autoSearch << level;
        }
}
