// Dyads and groups worked by hand from the coefficients' definitions.

#include "BrantisCompat.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "db/Table.h"
#include "framework/testsupport/RowsDatabase.h"

namespace brantis {
namespace {

class Compat : public testing::Test {
  protected:
    // Subject 1 of the rows database is A; B and C follow.
    void SetUp() override {
        rows.sbj->edit();
        rows.sbj->setValue("FIO", QStringLiteral("А"));
        rows.sbj->post();
        addRow({5, 3, 5, 3, 5, 3});
        addSubject(QStringLiteral("Б"));
        addRow({2, 6, 2, 6, 2, 6});
        addSubject(QStringLiteral("В"));
        addRow({5, 5, 5, 5, 5, 5});
    }
    void addSubject(const QString& fio) {
        rows.sbj->append();
        rows.sbj->setValue("FIO", fio);
        rows.sbj->setValue("Sex", QStringLiteral("ж"));
        rows.sbj->setValue("Test", QString(64, u'0'));
        rows.sbj->post();
    }
    // A row of the current subject with these raw scores in Scales (or a damaged blob).
    qint64 addRow(std::array<int, 6> raw, bool damaged = false) {
        RawScores s;
        s.raw = raw;
        rows.rslt->append();
        rows.rslt->setValue("NoSubject", rows.sbj->asInt("NoSbj"));
        rows.rslt->setBytes("Scales", damaged ? QByteArray(3, '\0') : ScalesOf(s));
        rows.rslt->post();
        return rows.rslt->currentKey();
    }
    testsupport::RowsDatabase rows{QStringLiteral("brantis.sql"), QStringLiteral("BrantisRslt"),
                                   QStringLiteral("м")};
};

TEST_F(Compat, DyadsOfAReferenceWithItsMeans) {
    const QVector<CompMember> m = CompMembers(*rows.sbj, *rows.rslt, rowFirst);
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[1].fio, QStringLiteral("Б"));
    const DyadGrid g = CalcDyads(m, 0);
    EXPECT_EQ(g.compared, 2);
    // A (5, 3) with Б (2, 6): rK 2, oK −2, xK 0, K 0; with В (5, 5): rK 2, oK 2, xK 2, K 6.
    EXPECT_EQ(g.rows[1][0], QStringLiteral(" 0 (2  -2  0)"));
    EXPECT_EQ(g.rows[2][2], QStringLiteral(" 6 (2  2  2)"));
    EXPECT_EQ(g.rows[0][1], QStringLiteral(" 3,0 (2,0  0,0  1,0)"));
    EXPECT_EQ(CompGridCell({g.sums[0][0], g.compared}, 0, 75), QStringLiteral("  91,7 [+]"));
}

TEST_F(Compat, AGroupOfThree) {
    const GroupGrid g = CalcGroup(CompMembers(*rows.sbj, *rows.rslt, rowFirst));
    EXPECT_EQ(g.cell(0, 0), QStringLiteral(" 3,0 (2,0  0,0  1,0)"));
    EXPECT_EQ(g.cell(1, 0), QStringLiteral(" 1,0 (3,0  -3,0  1,0)"));
    EXPECT_EQ(g.cell(2, 0), QStringLiteral(" 4,0 (3,0  -1,0  2,0)"));
    // Six ordered pairs: K 16, rK 16, oK −8, xK 8.
    EXPECT_EQ(g.group[0], QStringLiteral(" 2,7 (2,7  -1,3  1,3)"));
    const auto v = CellValues(g.group[0], u',');
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)[2].num, -13);
    EXPECT_EQ((*v)[2].den, 10);
    EXPECT_EQ(CompGridCell((*v)[0], 0, 75), QStringLiteral("  92,5 [+]"));
}

// The group is worked out from how many members share each pair of scores; it must give what
// comparing every member with every other one gives, cell for cell, with members that share
// scores, members without scores and scores at the ends of the scale among them.
TEST(CompatGroup, EqualsTheMeansOfEveryPair) {
    QVector<CompMember> m;
    QRandomGenerator rng(7);
    for (int i = 0; i < 60; ++i) {
        CompMember x;
        x.fio = QString::number(i);
        if (i % 11 != 5) {
            std::array<int, kScaleCount> raw;
            for (int& v : raw) v = int(rng.bounded(10));
            if (i % 7 == 0) raw = {0, 9, 9, 0, 0, 0};
            x.raw = raw;
        }
        m << x;
    }
    const GroupGrid g = CalcGroup(m);
    std::array<std::array<qint64, 4>, 3> sums{};
    qint64 count = 0;
    for (int r = 0; r < m.size(); ++r) {
        const DyadGrid d = CalcDyads(m, r);
        for (int a = 0; a < 3; ++a) EXPECT_EQ(g.cell(r, a), d.rows[r][a]) << r << a;
        for (int a = 0; a < 3; ++a)
            for (int n = 0; n < 4; ++n) sums[a][n] += d.sums[a][n];
        count += d.compared;
    }
    for (int a = 0; a < 3; ++a) EXPECT_EQ(g.group[a], MeanCell(sums[a], count)) << a;
}

TEST_F(Compat, AnUnreadableRowIsLeftOutAndNoPartnerMeansNothingShown) {
    rows.sbj->locate("FIO", QStringLiteral("Б"));
    rows.rslt->first();
    rows.rslt->edit();
    rows.rslt->setBytes("Scales", QByteArray(3, '\0'));
    rows.rslt->post();
    QVector<CompMember> m = CompMembers(*rows.sbj, *rows.rslt, rowFirst);
    ASSERT_EQ(m.size(), 3);
    EXPECT_FALSE(m[1].raw.has_value());
    const DyadGrid d = CalcDyads(m, 0);
    EXPECT_EQ(d.compared, 1);
    EXPECT_EQ(d.rows[1][0], QString());
    EXPECT_EQ(d.rows[0][0], QStringLiteral(" 6,0 (2,0  2,0  2,0)"));
    // Only one readable subject left: no pair, no means, no division by zero.
    m.removeAt(2);
    const GroupGrid g = CalcGroup(m);
    EXPECT_EQ(g.cell(0, 0), QString());
    EXPECT_EQ(g.group[0], QString());
    EXPECT_FALSE(CellValues(g.group[0], u',').has_value());
}

TEST_F(Compat, TheRowChoiceTakesFirstMarkedOrLast) {
    rows.sbj->locate("FIO", QStringLiteral("А"));
    const qint64 second = addRow({9, 9, 9, 9, 9, 9});
    addRow({0, 0, 0, 0, 0, 0});
    EXPECT_EQ((*CompMembers(*rows.sbj, *rows.rslt, rowFirst)[0].raw)[0], 5);
    EXPECT_EQ((*CompMembers(*rows.sbj, *rows.rslt, rowLast)[0].raw)[0], 0);
    // Without a marked row the first is compared.
    EXPECT_EQ((*CompMembers(*rows.sbj, *rows.rslt, rowMarked)[0].raw)[0], 5);
    rows.sbj->edit();
    rows.sbj->setValue("IntComm", second);
    rows.sbj->post();
    EXPECT_EQ((*CompMembers(*rows.sbj, *rows.rslt, rowMarked)[0].raw)[0], 9);
}

TEST(CompCells, PercentagesAndMarksOfShownValues) {
    const auto v = CellValues(QStringLiteral(" 9,0 (2,0  -2,0  5,0)"), u',');
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(CompGridCell((*v)[0], 0, 75), QStringLiteral("  75,0 [+]"));
    EXPECT_EQ(CompGridCell((*v)[2], 2, 75), QStringLiteral("  88,9 [+]"));
    const auto d = CellValues(QStringLiteral(" 10 (2  4  4)"), u',');
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(CompGridCell((*d)[0], 0, 75), QStringLiteral("  72,2 [—]"));
}

// A cell is read with the separator it was written with: each of the four numbers whole, its
// tenths kept, whichever separator the interface uses.
TEST(CompCells, ReadWithTheSeparatorTheyWereWrittenWith) {
    struct Case {
        const char* cell;
        char16_t separator;
        std::array<qint64, 4> tenths;
    };
    const Case cases[] = {
        {" 2,7 (2,7  -1,3  1,3)", u',', {27, 27, -13, 13}},
        {" 2.7 (2.7  -1.3  1.3)", u'.', {27, 27, -13, 13}},
        {" 14,7 (6,7  4,7  3,3)", u',', {147, 67, 47, 33}},
        {" -0,5 (10,0  -18,5  0,0)", u',', {-5, 100, -185, 0}},
    };
    for (const Case& c : cases) {
        const auto v = CellValues(QString::fromUtf8(c.cell), c.separator);
        ASSERT_TRUE(v.has_value()) << c.cell;
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ((*v)[n].den, 10) << c.cell << " " << n;
            EXPECT_EQ((*v)[n].num, c.tenths[n]) << c.cell << " " << n;
        }
    }
}

}  // namespace
}  // namespace brantis
