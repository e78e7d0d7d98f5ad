#include "NormSample.h"

#include <gtest/gtest.h>

using namespace matrices;

namespace {

SampleRow row(int noSubject, int age, int score, int tmLmt = 0, bool cmplt = true) {
    return {noSubject, age, score, tmLmt, cmplt};
}

}  // namespace

// Twenty results scoring 1 to 20: the row 95 threshold is 19, row 50 gives 10, row 5 gives 1;
// the half-year band around 8 years is 93-98.
TEST(SampleNorms, ThresholdsOfOneAgeBand) {
    QVector<SampleCard> cards{{1, 0}};
    QVector<SampleRow> rows;
    for (int s = 20; s >= 1; --s) rows << row(1, 95, s);
    SampleNormOptions o;
    o.maxScore = 60;
    const SampleNormResult r = BuildSampleNorms(cards, rows, o);
    ASSERT_EQ(r.record.NPoint, 1);
    EXPECT_EQ(r.record.Tip, 0);
    EXPECT_EQ(r.record.GrName[1], "93-98");
    EXPECT_EQ(GroupNameToYears(r.record.GrName[1]), "7(9)-8(2)");
    const int want[8] = {0, 19, 18, 15, 10, 5, 2, 1};
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(r.record.Pct[p][1], want[p]) << p;
    EXPECT_EQ(r.record.Pct[8][1], 20);
    EXPECT_EQ(r.taken, 20);
}

// Only complete rows with a computed age of the card index's subjects count, in age order
// whatever order they come in; integral norms make one group named by the youngest and the
// oldest; the limits shown are those of the rows taken.
TEST(SampleNorms, RowsThatCountAndIntegralAges) {
    QVector<SampleCard> cards{{1, 0}, {2, 0}};
    const QVector<SampleRow> rows{row(2, 150, 30, 40), row(1, 100, 20, 30), row(3, 120, 50),
                                  row(1, 0, 60), row(2, 130, 55, 20, false), row(1, 110, 25, 30)};
    SampleNormOptions o;
    o.integral = true;
    const SampleNormResult r = BuildSampleNorms(cards, rows, o);
    ASSERT_EQ(r.record.NPoint, 1);
    EXPECT_EQ(r.record.GrName[1], "100-150");
    EXPECT_EQ(r.record.Pct[8][1], 3);
    EXPECT_EQ(r.minLmt[0], 30);
    EXPECT_EQ(r.maxLmt[0], 40);

    // Differential: three bands, ascending.
    o.integral = false;
    const SampleNormResult d = BuildSampleNorms(cards, rows, o);
    ASSERT_EQ(d.record.NPoint, 3);
    EXPECT_EQ(d.record.GrName[1], "99-104");
    EXPECT_EQ(d.record.GrName[2], "105-110");
    EXPECT_EQ(d.record.GrName[3], "147-152");

    // The subject filter's ranges leave a row out.
    o.passes = [](const SampleRow& r) { return r.rslt >= 25; };
    EXPECT_EQ(BuildSampleNorms(cards, rows, o).taken, 2);

    // No result at all: one empty group.
    const SampleNormResult none = BuildSampleNorms(cards, {}, SampleNormOptions{});
    EXPECT_EQ(none.record.NPoint, 1);
    EXPECT_EQ(none.record.Pct[8][1], 0);
    EXPECT_EQ(none.record.Pct[1][1], 0);
    EXPECT_EQ(none.minLmt[0], 0);
}

// Attribute groups: one per value in value order, named by the value; 21 at most, the first
// value left out named in the warning; the advanced form counts the chosen set's score.
TEST(SampleNorms, AttributeGroupsAndOverflow) {
    QVector<SampleCard> cards;
    QVector<SampleRow> rows;
    for (int v = 25; v >= 1; --v) {
        cards << SampleCard{v, v};
        rows << row(v, 100, (v % 12) * 256 + 30, (10 << 16) + 40);
    }
    SampleNormOptions o;
    o.groupAttr = 2;
    o.advanced = true;
    o.series = 1;
    o.maxScore = 48;
    o.attrName = [](int v) { return QStringLiteral("значение %1").arg(v); };
    const SampleNormResult r = BuildSampleNorms(cards, rows, o);
    EXPECT_EQ(r.record.Tip, 1);
    ASSERT_EQ(r.record.NPoint, 21);
    EXPECT_EQ(r.nomNames[0], "значение 1");
    EXPECT_EQ(r.nomNames[20], "значение 21");
    EXPECT_EQ(r.record.Pct[1][5], 5);  // set I's score of value 5
    EXPECT_EQ(r.taken, 21);
    EXPECT_EQ(r.minLmt[0], 10);
    EXPECT_EQ(r.maxLmt[1], 40);
    EXPECT_TRUE(r.overflowText.endsWith("начиная с группы 22")) << r.overflowText.toStdString();

    o.series = 3;
    o.integral = true;
    const SampleNormResult all = BuildSampleNorms(cards, rows, o);
    EXPECT_EQ(all.nomNames[0], "Все группы");
    EXPECT_EQ(all.record.Pct[8][1], 25);
    EXPECT_EQ(all.record.Ser, 3);
}
