/*
 * Checks the filter criteria on plain values, without a database: the exact filter text, the byte
 * block written and read back, and the row test for age and status. The date standing for today is
 * passed in, so results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "SorbekFilter.h"

using namespace sorbek;

// The text is compared character by character because its brackets are built by chopping and
// rejoining. Two values in one group and one in the next exercise the "or" inside a group, the
// join between groups and the change to the sex and date criteria.
TEST(SorbekFilter, TextOfTheCardCriteria) {
    FilterBlock b = FilterBlock::defaults(QDate(2020, 5, 5));
    EXPECT_TRUE(BuildFilterText(b).isEmpty());
    b.on[0] = b.on[1] = b.on[6] = b.on[7] = true;
    b.values[0] = {3, 5};
    b.values[1] = {1};
    b.sex = 1;
    b.birthFrom = QDate(1990, 1, 1);
    b.birthTo = QDate(2000, 12, 31);
    EXPECT_EQ(BuildFilterText(b),
              QStringLiteral("((Group1=3) or (Group1=5)) and ((Group2=1)) and (Sex='ж') and "
                             "(BDay>='01.01.1990') and ('31.12.2000'>=BDay)"));
    // Birth dates the wrong way round select the subjects born outside the range.
    FilterBlock c = FilterBlock::defaults(QDate(2020, 5, 5));
    c.on[7] = true;
    c.birthFrom = QDate(2000, 12, 31);
    c.birthTo = QDate(1990, 1, 1);
    EXPECT_EQ(BuildFilterText(c), QStringLiteral("(('01.01.1990'>BDay) or (BDay>'31.12.2000'))"));
}

TEST(SorbekFilter, BlockRoundTrip) {
    FilterBlock b = FilterBlock::defaults(QDate(2020, 5, 5));
    b.on[2] = b.on[9] = true;
    b.values[2] = {4, 7, 9};
    b.sex = 1;
    b.ageFrom = 18;
    b.ageTo = 40;
    b.status = 2;
    const QByteArray bytes = b.toBytes();
    // An assertion that stops the test, since the next check indexes byte 260.
    ASSERT_EQ(bytes.size(), 264);
    EXPECT_EQ(bytes[260], 1);
    const FilterBlock r = FilterBlock::fromBytes(bytes, QDate(2020, 5, 5));
    EXPECT_EQ(r.on, b.on);
    EXPECT_EQ(r.values[2], b.values[2]);
    EXPECT_EQ(r.birthFrom, QDate(1907, 1, 1));
    EXPECT_EQ(r.birthTo, QDate(2020, 5, 5));
    EXPECT_EQ(r.ageFrom, 18);
    EXPECT_EQ(r.status, 2);
    // A short record gives the defaults.
    EXPECT_FALSE(FilterBlock::fromBytes(QByteArray(10, '\1'), QDate(2020, 5, 5)).on[0]);
}

TEST(SorbekFilter, RowTest) {
    FilterBlock b;
    b.on[8] = true;  // age only
    b.ageFrom = 20;
    b.ageTo = 30;
    EXPECT_TRUE(SubjectPassesRows(b, {}));  // no rows of the instrument: passes
    // Ages 31 and 19 each miss the range by one year, one on either side.
    EXPECT_FALSE(SubjectPassesRows(b, {{true, 5, 31}, {true, 5, 19}}));
    // Age 20 shows that the lower bound is included. The row is empty, but with the status switch
    // off that does not matter.
    EXPECT_TRUE(SubjectPassesRows(b, {{true, 5, 31}, {false, 0, 20}}));
    b.ageFrom = 31;  // from above to: no row passes
    EXPECT_FALSE(SubjectPassesRows(b, {{true, 5, 31}}));

    FilterBlock s;
    s.on[9] = true;
    // The three kinds of row differ only in the completeness flag and summ; age plays no part
    // because on[8] stays off.
    const FilterRow complete{true, 90, 30}, partial{false, 5, 30}, empty{false, 0, 30};
    struct Case {
        int status;
        QVector<FilterRow> rows;
        bool passes;
    };
    // An empty row fails status 0 because its code is then 1. For status 2, a complete row beside
    // an empty one passes, since a single matching row is enough.
    const Case cases[] = {
        {0, {partial}, true},         {0, {empty}, false},        {0, {}, false},
        {1, {partial}, false},        {1, {complete}, true},      {2, {}, true},
        {2, {complete, empty}, true}, {2, {complete}, false},
    };
    for (const Case& c : cases) {
        s.status = c.status;
        EXPECT_EQ(SubjectPassesRows(s, c.rows), c.passes) << c.status << " " << c.rows.size();
    }
}
