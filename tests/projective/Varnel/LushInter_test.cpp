#include "LushInter.h"
#include "LushStat.h"

#include <gtest/gtest.h>

using namespace varnel;

namespace {
QVector<int> idsOf(const char* c1, const char* c2, bool e1 = true, bool e2 = true)
{
    return EntryIds(ColourPairEntries({QByteArray(c1), QByteArray(c2)}, {e1, e2}));
}
}  // namespace

TEST(ColourPairs, TwoChoicesSharingPairsGroupByTheSecondChoice)
{
    const QVector<int> ids = idsOf("34251607", "34215607");
    EXPECT_EQ(ids, (QVector<int>{29, 99, 142, 177, 200, 256, 288}));
    EXPECT_EQ(IdFilterText(ids),
              QStringLiteral("(id=29) or (id=99) or (id=142) or (id=177) or (id=200) or "
                             "(id=256) or (id=288)"));
}

// Without a shared neighbour pair the eight single colours of choice 2 merge two by two; a
// merge adds an entry only where the two stand in one group, or first and last, in choice 1.
TEST(ColourPairs, TwoChoicesWithoutSharedPairsMergeSingleColours)
{
    const EntryList e = TwoChoiceEntries("01234567", "75316420");
    const EntryList expected{{0x00, 7, 5}, {0x11, 3, 1}, {0x22, 6, 4}, {0x33, 2, 0},
                             {0x22, 4, 6}, {0x33, 0, 0}, {0x33, 2, 2}, {0x33, 4, 4},
                             {0x03, 7, 0}, {0x03, 7, 2}, {0x03, 7, 4}, {0x03, 0, 0}};
    EXPECT_EQ(e, expected);
    EXPECT_EQ(EntryIds(e),
              (QVector<int>{62, 90, 167, 181, 193, 209, 211, 229, 257, 313, 315, 317}));
    // First colour of choice 1 and its last colour side by side in choice 2: a + − entry.
    EXPECT_TRUE(TwoChoiceEntries("01234567", "07531642").contains(InterpretationEntry{0x03, 0, 7}));
}

TEST(ColourPairs, ASingleChoiceGivesItsGroupsAndStressedPositions)
{
    const struct {
        const char* choice;
        EntryList entries;
    } cases[] = {
        // no main colour late, no additional colour early: the last colour alone and + −
        {"34251607",
         {{0x00, 3, 4}, {0x11, 2, 5}, {0x22, 1, 6}, {0x33, 0, 7}, {0x33, 7, 7}, {0x03, 3, 7}}},
        // main colours from position 6, additional colours up to position 3
        {"06712345",
         {{0x00, 0, 6}, {0x11, 7, 1}, {0x22, 2, 3}, {0x33, 4, 5}, {0x33, 5, 5}, {0x33, 4, 4},
          {0x33, 3, 3}, {0x03, 0, 5}, {0x03, 0, 4}, {0x03, 0, 3}, {0x03, 6, 5}, {0x03, 6, 4},
          {0x03, 6, 3}, {0x03, 7, 5}, {0x03, 7, 4}, {0x03, 7, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleChoiceEntries(c.choice), c.entries) << c.choice;
}

TEST(ColourPairs, TheCheckedAndValidChoicesDecideTheRule)
{
    const char* one = "34251607";
    const char* two = "06712345";
    const QVector<int> single1 = EntryIds(SingleChoiceEntries(one));
    const QVector<int> single2 = EntryIds(SingleChoiceEntries(two));
    EXPECT_EQ(idsOf(one, two, true, false), single1);
    EXPECT_EQ(idsOf(one, two, false, true), single2);
    EXPECT_EQ(idsOf("3425160 ", two, true, true), single2);  // choice 1 invalid
    EXPECT_EQ(idsOf(two, two, true, true), single2);         // identical choices
    EXPECT_TRUE(idsOf(one, two, false, false).isEmpty());
    EXPECT_EQ(IdFilterText({}), QStringLiteral("id<0"));
}

TEST(ColourIndexLines, ValidChoicesPrintTheirIndicesAndInvalidOnesQuestionMarks)
{
    ColourResult r;
    r.LoadLushChoices("01234567" "0123456 ");
    EXPECT_EQ(IndexLines(r), (QStringList{QStringLiteral("УТ    0.0%  ???  "),
                                          QStringLiteral("УК   50.0%  ???  "),
                                          QStringLiteral("СО   56.3%  ???  "),
                                          QStringLiteral("ВК   13.8%  ???  ")}));
}

TEST(ColourStatisticsTest, RowsGiveBarsAndExactMeans)
{
    ColourStatistics s;
    // СО 6.25 and 0 in choice 1; choice 2 never valid
    s.addRows({QByteArray("43251607        "), QByteArray("34251607"), QByteArray()});
    ASSERT_EQ(s.bars().size(), 3u);
    EXPECT_EQ(s.bars()[1].label, 2);
    EXPECT_TRUE(s.bars()[0].valid[0]);
    EXPECT_FALSE(s.bars()[0].valid[1]);
    EXPECT_DOUBLE_EQ(s.bars()[0].value[0][SO], 6.25);
    EXPECT_DOUBLE_EQ(s.bars()[0].value[1][SO], 100);
    EXPECT_FALSE(s.bars()[2].valid[0]);
    EXPECT_TRUE(s.hasMean(1));
    EXPECT_FALSE(s.hasMean(2));
    EXPECT_EQ(s.chartTitle(SO), QStringLiteral("Суммарное Отклонение (СО) 3.1"));
    EXPECT_EQ(s.chartTitle(VK), QStringLiteral("Вегетативный Коэффициент (ВК) 30.0"));

    ColourStatistics one;
    one.addRows({QByteArray("4325160734251607")});
    // a mean that ends in a half is printed rounded up
    EXPECT_EQ(one.chartTitle(SO), QStringLiteral("Суммарное Отклонение (СО) 6.3  0.0"));

    ColourStatistics none;
    none.addRows({QByteArray(16, ' ')});
    EXPECT_EQ(none.chartTitle(UT), QStringLiteral("Уровень Тревоги"));
}

TEST(ColourStatisticsTest, GroupBarsAverageEachSubjectsValidRows)
{
    ColourStatistics s;
    s.addSubject(5, {QByteArray("4325160701234567"), QByteArray("34251607")});
    s.addSubject(9, {QByteArray(16, ' ')});
    s.addSubject(11, {});
    ASSERT_EQ(s.bars().size(), 3u);
    const StatBar& a = s.bars()[0];
    EXPECT_EQ(a.label, 5);
    EXPECT_DOUBLE_EQ(a.value[0][SO], 3.125);
    EXPECT_DOUBLE_EQ(a.value[1][SO], 56.25);  // only the first row's choice 2 is valid
    for (const StatBar& b : {s.bars()[1], s.bars()[2]}) {
        EXPECT_FALSE(b.valid[0]);
        EXPECT_FALSE(b.valid[1]);
        EXPECT_DOUBLE_EQ(b.value[0][UT], 100);
    }
    // the means run over rows, not subjects
    EXPECT_EQ(s.meanText(1, SO), QStringLiteral("3.1"));
    EXPECT_EQ(s.meanText(2, SO), QStringLiteral("56.3"));
}
