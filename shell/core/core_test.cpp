// Logic of the shell that needs no window: battery packing, network options, status string,
// test tree, results texts.

#include <gtest/gtest.h>

#include <QSet>

#include "BatteryBits.h"
#include "NetOptions.h"
#include "ResultsInfo.h"
#include "TestStatus.h"
#include "TestTree.h"

using namespace shell;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

}  // namespace

TEST(BatteryBits, PacksTestsIntoBytesWithBitZeroSet) {
    struct Case {
        QVector<int> tests;
        QByteArray bits;
    };
    // Tests 29..31 fill bits 1..3 of the fifth byte, 1 + 2 + 4 + 8 = 15, and the eleven bytes
    // after it hold nothing but bit 0.
    const QByteArray ones11(11, char(1));
    const Case cases[] = {
        {{}, QByteArray(16, char(1))},
        {{1, 8}, bytes({3, 3}) + QByteArray(14, char(1))},
        {{7, 14, 21, 28}, bytes({129, 129, 129, 129}) + QByteArray(12, char(1))},
        {{29, 30, 31}, QByteArray(4, char(1)) + bytes({15}) + ones11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(batteryBitsFromTests(c.tests), c.bits);
        EXPECT_EQ(testsFromBatteryBits(c.bits), c.tests);
    }
    QVector<int> all;
    for (int n = 1; n <= 31; ++n) all.append(n);
    EXPECT_EQ(batteryBitsFromTests(all), bytes({255, 255, 255, 255, 15}) + ones11);
}

// Packing a single test and reading back exactly that one shows that no two tests share a bit.
// Removing it must give the empty value again, so bit 0 has to survive the removal.
TEST(BatteryBits, EveryTestHasItsOwnBit) {
    for (int n = 1; n <= 31; ++n) {
        const QByteArray bits = batteryBitsFromTests({n});
        EXPECT_EQ(testsFromBatteryBits(bits), QVector<int>{n}) << n;
        EXPECT_EQ(withBatteryTest(bits, n, false), emptyBatteryBits()) << n;
    }
}

TEST(BatteryBits, StoredValuesThatAreShortOrOddAreRead) {
    // A short stored value names only the tests it holds; adding to it gives 16 bytes again.
    EXPECT_EQ(testsFromBatteryBits(bytes({3})), QVector<int>{1});
    EXPECT_EQ(withBatteryTest(bytes({3}), 8, true), bytes({3, 3}) + QByteArray(14, char(1)));
    EXPECT_TRUE(testsFromBatteryBits(QByteArray()).isEmpty());
    // Bits past test 31 and bit 0 carry no test.
    EXPECT_EQ(testsFromBatteryBits(bytes({1, 1, 1, 1, 0xFF})), (QVector<int>{29, 30, 31}));
    EXPECT_FALSE(batteryHasTest(emptyBatteryBits(), 0));
    // Even with all bits set, 32 is not a test, and adding it below must leave the value
    // unchanged.
    EXPECT_FALSE(batteryHasTest(QByteArray(16, char(0xFF)), 32));
    EXPECT_EQ(withBatteryTest(emptyBatteryBits(), 32, true), emptyBatteryBits());
}

// Bits 0 and 1 hold the speed, bit 2 automatic replacement, and bit 3 is inverted: set means no
// reset. 13 is 8 + 4 + 1, so speed 1, replacement on, reset off.
TEST(NetOptions, ReadsEveryPackedValue) {
    struct Case {
        int btnSz;
        int speed;
        bool autoReplace;
        bool reset;
        int interval;
    };
    // Speeds 0, 1 and 2 give 250, 500 and 1000 ms; speed 3 falls back to 250.
    const Case cases[] = {
        {0, 0, false, true, 250},   {1, 1, false, true, 500},  {2, 2, false, true, 1000},
        {3, 3, false, true, 250},   {13, 1, true, false, 500}, {4, 0, true, true, 250},
        {8, 0, false, false, 250},
    };
    for (const Case& c : cases) {
        const NetOptions o = NetOptions::fromBtnSz(c.btnSz);
        EXPECT_EQ(o.speed, c.speed) << c.btnSz;
        EXPECT_EQ(o.autoReplace, c.autoReplace) << c.btnSz;
        EXPECT_EQ(o.reset, c.reset) << c.btnSz;
        EXPECT_EQ(o.monitorIntervalMs(), c.interval) << c.btnSz;
    }
    // Speed 3 must be written back as 3 although its interval equals that of speed 0, or the
    // values 3, 7, 11 and 15 would not survive the round trip.
    for (int v = 0; v < 16; ++v) EXPECT_EQ(NetOptions::fromBtnSz(v).toBtnSz(), v);
    EXPECT_EQ((NetOptions{0, true, true}).toBtnSz(), 4);
}

// The second argument of SetBitTo is the new state and the third the bit. A positive state sets
// the bit, while zero and negative ones clear it: 15 with bit 3 cleared is 7, with bit 0 cleared
// 14. Bit 31 is the sign bit of a 32-bit int and must work too.
TEST(NetOptions, BitRoutines) {
    EXPECT_TRUE(TestBit(8, 3));
    EXPECT_FALSE(TestBit(8, 2));
    EXPECT_EQ(SetBitTo(0, 1, 2), 4);
    EXPECT_EQ(SetBitTo(0, 5, 0), 1);
    EXPECT_EQ(SetBitTo(15, 0, 3), 7);
    EXPECT_EQ(SetBitTo(15, -1, 0), 14);
    EXPECT_TRUE(TestBit(SetBitTo(0, 1, 31), 31));
}

TEST(TestStatus, StatusIcons) {
    struct Case {
        QString test;
        int noTest;
        bool inBattery;
        int icon;
    };
    // Exactly 64 characters, with the star at position 5 counted from 1.
    const QString withStar5 = "0000*" + QString(59, '0');
    const Case cases[] = {
        {withStar5, 5, true, IconBatteryDone}, {withStar5, 5, false, IconDone},
        {withStar5, 6, true, IconBatteryOpen}, {withStar5, 6, false, IconOpen},
        {QString(), 5, true, IconBatteryOpen}, {QString(), 5, false, IconOpen},
        // Only '*' counts as done, and only within the first 64 characters.
        {"xxxx1", 5, false, IconOpen},
        {QString(70, '*'), 65, false, IconOpen},
        {"0000*", 6, true, IconBatteryOpen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusIcon(c.test, c.noTest, c.inBattery), c.icon) << c.test.toStdString();
}

TEST(TestStatus, FlipTwiceRestores) {
    EXPECT_EQ(flippedStatusChar('0'), QChar('*'));
    EXPECT_EQ(flippedStatusChar('*'), QChar('0'));
    // A character other than '0' or '*' is not restored by a second flip: '1' becomes '0' and then
    // '*'.
    EXPECT_EQ(flippedStatusChar('1'), QChar('0'));
    EXPECT_EQ(flippedStatusChar(flippedStatusChar('0')), QChar('0'));
}

TEST(TestTree, EveryTestHasOneNodeInItsGroup) {
    const auto& nodes = testTreeNodes();
    // A fatal check, because the fixed group positions below index the list directly.
    ASSERT_EQ(nodes.size(), kTreeNodeCount);
    QSet<int> seen;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes[i].test == 0) continue;
        EXPECT_FALSE(seen.contains(nodes[i].test));
        seen.insert(nodes[i].test);
        // nodeOfTest gives -1 outside 1..31, so this also proves the range; 31 distinct numbers in
        // that range are then all the tests.
        EXPECT_EQ(nodeOfTest(nodes[i].test), i);
        EXPECT_EQ(testOfNode(i), nodes[i].test);
    }
    EXPECT_EQ(seen.size(), 31);

    struct Group {
        int node;
        const char* caption;
        int image;
    };
    // Each group sits behind the previous group and its tests: 0 + 1 + 10 = 11, 11 + 1 + 5 = 17,
    // 17 + 1 + 6 = 24, 24 + 1 + 7 = 32.
    const Group groups[] = {{0, "Личностные тесты", 5},
                            {11, "Профориентационные тесты", 6},
                            {17, "Интеллектуальные тесты", 7},
                            {24, "Клинические тесты", 8},
                            {32, "Посттравматический стресс", 9}};
    for (const Group& g : groups) {
        EXPECT_EQ(nodes[g.node].test, 0);
        EXPECT_EQ(nodes[g.node].caption, QString::fromUtf8(g.caption));
        EXPECT_EQ(nodes[g.node].groupImage, g.image);
    }
    EXPECT_EQ(nodeOfTest(17), 7);
    EXPECT_EQ(nodeOfTest(31), 31);
    EXPECT_EQ(nodeOfTest(27), 33);
    EXPECT_EQ(nodeOfTest(0), -1);
    EXPECT_EQ(testOfNode(36), 0);
}

TEST(TestTree, MenuFollowsTreeWithoutGroups) {
    const QVector<int> order = testMenuOrder();
    ASSERT_EQ(order.size(), 31);
    EXPECT_EQ(order[0], 1);
    // Tests 1..6 come first and 17 follows them inside the same group, so the menu is not in
    // numeric order.
    EXPECT_EQ(order[6], 17);
    EXPECT_EQ(order[10], 7);
    EXPECT_EQ(order[30], 29);
}

TEST(TestTree, DescriptionRecordsAndMenuIcons) {
    const std::pair<int, int> records[] = {{1, 1},   {4, 1},   {5, 2},   {10, 7},  {13, 7},
                                           {23, 7},  {25, 7},  {14, 8},  {22, 16}, {24, 17},
                                           {26, 18}, {29, 21}, {30, 22}, {31, 32}, {0, 0},
                                           {32, 0}};
    for (auto [test, record] : records) EXPECT_EQ(descriptionRecord(test), record) << test;

    // The values around the edges of the 1..10 range, then 17 with a neighbour on either side.
    const std::pair<int, int> icons[] = {{1, 0}, {10, 9}, {11, 9}, {16, 9}, {17, 10}, {19, 9}};
    for (auto [family, icon] : icons) EXPECT_EQ(testMenuIcon(family), icon) << family;
}

TEST(ResultsInfo, AnsweredCount) {
    // For test 10 the number packs two counts, one per byte, which are added: 3 + 5 = 8. For
    // another test the same 773 is taken as it is.
    EXPECT_EQ(answeredCount(10, 3 * 256 + 5), 8);
    EXPECT_EQ(answeredCount(11, 3 * 256 + 5), 3 * 256 + 5);
    EXPECT_EQ(answeredCount(10, 0), 0);
}

TEST(ResultsInfo, Texts) {
    EXPECT_EQ(testInfoText(2, 3, 8), QString::fromUtf8("Тест № 2 из 3\r\nВып. заданий - 8"));
    EXPECT_EQ(resultsCaption({}), QString::fromUtf8("Таблица результатов"));
    EXPECT_EQ(resultsCaption("Jandor"), QString::fromUtf8("Таблица результатов\r\nJandor"));

    // The last two arguments are whether the test is done and whether the subject is female; they
    // choose the verb form. The texts are compared to the character, double spaces and line breaks
    // included.
    EXPECT_EQ(statusCheckQuestion("Иванов", "Айзенк", true, false),
              QString::fromUtf8("Испытуемый Иванов  тест Айзенк  завешил.\r\n"
                                "Вы хотите поменять состояние выполнения теста?"));
    EXPECT_EQ(statusCheckQuestion("Иванова", "Айзенк", false, true),
              QString::fromUtf8("Испытуемый Иванова  тест Айзенк  не завершила.\r\n"
                                "Вы хотите поменять состояние выполнения теста?"));
    EXPECT_EQ(allTestsDoneMessage("Петров", false),
              QString::fromUtf8("Испытуемый Петров все тетсты выполнил"));
    EXPECT_EQ(allTestsDoneMessage("Петрова", true),
              QString::fromUtf8("Испытуемая Петрова все тетсты выполнила"));
}
