#include "CzTypes.h"

#include <gtest/gtest.h>

#include "CzTestResponses.h"

using namespace marvik;
using namespace marvik_test;

namespace {

TypeSubject subjectOf(const CzResponse& r)
{
    TypeSubject s;
    s.response = r;
    s.response.CountPicksByClass();
    s.counts = UnpackProfileB(StoredPortraitScales(r.ResponseString));
    return s;
}

// A type in counts form: block b (0..3) digit f (0..7).
TypeRow countsType(std::initializer_list<std::tuple<int, int, int>> digits, const char* name = "T")
{
    TypeRow t;
    t.nmType = QLatin1String(name);
    t.AtrFP = 1;
    t.ProType1 = QByteArray(48, '0');
    for (const auto& [block, f, v] : digits)
        t.ProType1[8 * block + f] = char('0' + v);
    return t;
}

// A type in grid form: cells (grid 0..3, row, column) marked.
TypeRow gridType(std::initializer_list<std::tuple<int, int, int>> cells)
{
    TypeGrids g;
    for (QByteArray& s : g)
        s = QByteArray(48, '0');
    for (const auto& [grid, row, col] : cells)
        g[grid][8 * row + col] = '1';
    const auto stored = EncodeProfileC(g);
    TypeRow t;
    t.AtrFP = 0;
    t.ProType1 = stored[0];
    t.ProType2 = stored[1];
    return t;
}

}  // namespace

TEST(NearestType, ProfileBIsTheSumOfMinimaOverTheSumOfMaxima)
{
    // subject: h with two sympathetic picks; type: h with one of each
    const TypeSubject s = subjectOf(ResponseOf({{1, 1, 1}, {2, 1, 2}}));
    const TypeRow type = countsType({{0, 0, 1}, {1, 0, 1}});
    const Share v = ProfileBMatch(s, DecodeType(type), 0);
    EXPECT_EQ(v.m, 1);
    EXPECT_EQ(v.n, 3);
    const NearestType best = FindNearestType({countsType({}), type}, s, 0, false);
    EXPECT_EQ(best.index, 1);
    EXPECT_EQ(NearestLabel(best.best), QStringLiteral("НБСТ  33,3%"));
}

TEST(NearestType, BothPlansNeedBackgroundPicksOrEveryTypeScoresZero)
{
    const TypeSubject s = subjectOf(PositionsPicked(4, false));
    const QVector<TypeRow> rows = {countsType({}), countsType({{0, 0, 2}, {2, 0, 2}}),
                                   countsType({{0, 4, 2}, {3, 1, 1}})};
    const NearestType best = FindNearestType(rows, s, 2, false);
    EXPECT_EQ(best.index, 0);
    EXPECT_EQ(NearestLabel(best.best), QStringLiteral("НБСТ  0,0%"));
}

TEST(NearestType, ProfileCCountsThePicksOnMarkedCells)
{
    // 24 picks: positions 1, 2 sympathetic and 3, 4 antipathetic in every series
    const TypeSubject s = subjectOf(PositionsPicked(4, false));
    // 12 marked foreground cells, 6 of them on picks: the sympathetic picks of every series
    QVector<std::tuple<int, int, int>> marked;
    for (int series = 1; series <= 6; ++series) {
        marked.push_back({0, 6 - series, PortraitFactorTable[series - 1][0] - 1});  // picked
        // an antipathetic cell of a factor this series did not pick
        marked.push_back({1, series - 1, PortraitFactorTable[series - 1][7] - 1});
    }
    TypeGrids g;
    for (QByteArray& x : g)
        x = QByteArray(48, '0');
    for (const auto& [grid, row, col] : marked)
        g[grid][8 * row + col] = '1';
    const auto stored = EncodeProfileC(g);
    TypeRow type{0, QStringLiteral("C"), {}, 0, stored[0], stored[1], 2};
    const Share v = ProfileCMatch(s, DecodeType(type), 0, 0);
    EXPECT_EQ(v.m, 6);
    EXPECT_EQ(v.n, 24);
    EXPECT_EQ(v.percentText(), QStringLiteral("25,0"));
    // a type in counts form scores nothing by profile C, whatever the picks
    const TypeRow counts = countsType({{0, 0, 2}});
    EXPECT_EQ(TypeMatch(counts, s, 0, true).n, 0);
    EXPECT_GT(TypeMatch(counts, s, 0, false).n, 0);
}

TEST(NearestType, TheFirstOfEqualTypesWins)
{
    const TypeSubject s = subjectOf(ResponseOf({{1, 1, 1}, {1, 2, 3}}));
    const TypeRow a = countsType({{0, 0, 1}}, "A"), b = countsType({{0, 0, 1}}, "B");
    const NearestType best = FindNearestType({countsType({}), a, b}, s, 0, false);
    EXPECT_EQ(best.index, 1);
    EXPECT_EQ(best.best.percentText(), QStringLiteral("50,0"));
}

TEST(TypeRows, StoredFormsDecodeAndEncodeBothWays)
{
    // foreground sympathetic marks at row 0 columns 0 and 1, antipathetic at row 0 column 1
    const TypeRow c = gridType({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    EXPECT_EQ(c.ProType1, QByteArray("13") + QByteArray(46, '0'));
    EXPECT_EQ(c.ProType2, QByteArray(48, '0'));
    const TypeProfile tc = DecodeType(c);
    EXPECT_EQ(tc.marks, (std::array<int, 4>{2, 1, 0, 0}));
    EXPECT_EQ(tc.counts[0].Sym[0], 1);
    EXPECT_EQ(tc.counts[0].Anti[1], 1);
    EXPECT_EQ(tc.counts[0].ReactingFactors, 2);

    std::array<std::array<int, 8>, 4> bars{};
    bars[0] = {2, 0, 1, 0, 0, 3, 0, 0};
    EXPECT_EQ(EncodeProfileB(bars), QByteArray("20100300") + QByteArray(40, '0'));

    // characters that are no code read as no mark, digits beyond 6 as 0
    TypeRow bad = c;
    bad.ProType1 = "x9" + QByteArray(10, '3');
    EXPECT_EQ(DecodeType(bad).marks[0], 10);
    TypeRow badCounts = countsType({});
    badCounts.ProType1 = "7a2";
    const TypeProfile tb = DecodeType(badCounts);
    EXPECT_EQ(tb.counts[0].Sym[0], 0);
    EXPECT_EQ(tb.counts[0].Sym[2], 2);
    EXPECT_EQ(tb.counts[0].ReactingFactors, 1);
}

TEST(TypeEditing, GridLimitsAndTheSamePortrait)
{
    TypeGrids g;
    for (QByteArray& x : g)
        x = QByteArray(48, '0');
    g[1][8 * 2 + 0] = g[1][8 * 2 + 5] = '1';
    EXPECT_EQ(CanMark(g, 1, 2), MarkRefusal::RowFull);
    EXPECT_EQ(CanMark(g, 1, 3), MarkRefusal::None);
    EXPECT_EQ(MarkRefusalText(MarkRefusal::RowFull, 1),
              QStringLiteral("Число несимпатичных портретов, выбранных в серии,\r\nне может превышать 2-х"));
    EXPECT_EQ(MarkRefusalText(MarkRefusal::RowFull, 2),
              QStringLiteral("Число симпатичных портретов, выбранных в серии,\r\nне может превышать 2-х"));
    // a stored type with a crowded row has twelve marks before its last row is full
    g[2] = QByteArray("11110000") + QByteArray("11000000").repeated(4) + QByteArray(8, '0');
    EXPECT_EQ(CanMark(g, 2, 5), MarkRefusal::GridFull);
    EXPECT_EQ(MarkRefusalText(MarkRefusal::GridFull, 2),
              QStringLiteral("Число выбранных карточек не должно превышать 12"));

    // sympathetic foreground row 0 (series 6) is the same portrait as antipathetic row 5
    const auto same = SamePortraitCells(0, 0, 3);
    EXPECT_EQ(same[0].grid, 2);
    EXPECT_EQ(same[0].row, 0);
    EXPECT_EQ(same[1].grid, 1);
    EXPECT_EQ(same[1].row, 5);
    EXPECT_EQ(same[2].grid, 3);
    EXPECT_EQ(same[2].row, 5);
    for (const GridCell& c : same)
        EXPECT_EQ(c.column, 3);
}

TEST(TypeEditing, BarValuesKeepTheCountsOfAPossibleTesting)
{
    std::array<std::array<int, 8>, 4> bars{};
    bars[0] = {3, 3, 3, 0, 0, 0, 0, 0};
    bars[1][0] = 2;
    const struct {
        int series, factor, value;
        bool accepted;
    } cases[] = {
        {0, 0, 4, true},    // 4 + 2 antipathetic = 6
        {0, 0, 5, false},   // 5 + 2 > 6
        {1, 0, 3, true},
        {0, 3, 3, true},    // 9 + 3 = 12 in the series
        {0, 3, 4, false},   // 13
        {2, 0, 6, true},    // the other plan's bars leave room
        {3, 0, 6, true},
        {2, 5, 6, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarValueAccepted(bars, c.series, c.factor, c.value), c.accepted)
            << c.series << "/" << c.factor << "=" << c.value;
    EXPECT_EQ(BarRefusalText(bars, 0, 3, 4), QStringLiteral("Значение 4  выходит за допустипые границы"));
    bars[0][4] = 3;
    EXPECT_EQ(BarRefusalText(bars, 0, 5, 1), QStringLiteral("Значения всех факторов введены"));
}

TEST(TypeEditing, ExchangedSignsOfTheOppositeVector)
{
    const QString dash(QChar(0x2013)), pm(QChar(0x00B1));
    EXPECT_EQ(ExchangedSign(QStringLiteral("+!!")), dash + QStringLiteral("!!"));
    EXPECT_EQ(ExchangedSign(dash), QStringLiteral("+"));
    EXPECT_EQ(ExchangedSign(QStringLiteral("0")), pm);
    EXPECT_EQ(ExchangedSign(pm + QStringLiteral("!")), QStringLiteral("0!"));
}
