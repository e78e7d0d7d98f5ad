#include "ReviewLogic.h"

#include <gtest/gtest.h>

using namespace matrices;

namespace {

Testing colouredWith(std::initializer_list<std::pair<int, int>> secondsOf) {
    Testing t(quilmarVariant(2));
    t.setAnswerKey(QByteArray(36, '3'));
    for (auto [k, s] : secondsOf) t.itemSeconds[k] = qint16(s);
    return t;
}

}  // namespace

// Right, wrong and skipped items; the sorted bars take the first of equal times for each
// position and swap, so equal times need not keep item order.
TEST(Review, StatusesAndSortedBars) {
    Testing t = colouredWith({{1, 5}, {2, 9}, {3, 5}, {4, 9}});
    t.itemAnswers[0] = '3';
    t.itemAnswers[1] = '1';
    EXPECT_EQ(ItemStatus(t, 1), '2');
    EXPECT_EQ(ItemStatus(t, 2), '1');
    EXPECT_EQ(ItemStatus(t, 3), '0');
    EXPECT_EQ(ReviewCounts(t), (std::array<int, 3>{1, 1, 34}));

    const ReviewBars plain = FillReviewBars(t, false);
    EXPECT_TRUE(plain.enabled);
    EXPECT_EQ(plain.order.mid(0, 4), (QVector<int>{1, 2, 3, 4}));
    const ReviewBars sorted = FillReviewBars(t, true);
    EXPECT_EQ(sorted.order.mid(0, 4), (QVector<int>{2, 4, 3, 1}));
    EXPECT_EQ(sorted.seconds.mid(0, 4), (QVector<int>{9, 9, 5, 5}));
    EXPECT_EQ(sorted.status.mid(0, 4), (QVector<char>{'1', '0', '0', '2'}));

    // All times 0: no chart.
    EXPECT_FALSE(FillReviewBars(colouredWith({}), true).enabled);
}

TEST(Review, FootersAndScrolling) {
    Testing t = colouredWith({{1, 50}});
    t.itemAnswers[0] = '3';
    t.scoreSeries();
    // Three series: the fourth and fifth scores are 0; below a minute only seconds.
    EXPECT_EQ(ReviewFooter(t), "Балл:  1 (1, 0, 0, 0, 0)\r\nВремя теста:  50сек");
    t.itemSeconds[2] = 75;
    t.scoreSeries();
    EXPECT_EQ(ReviewFooter(t), "Балл:  1 (1, 0, 0, 0, 0)\r\nВремя теста:  2мин  5сек");

    Testing a(quildenVariant());
    a.setTime = {0, 30, 95, 125};
    a.setScore = {0, 4, 10, 14};
    EXPECT_EQ(ReviewFooter(a), "Балл:  14 (4, 10)\r\nВремя теста:  2мин  5 cek\r\n(30 cek, 1мин  35 cek)");

    // A window of 12 bars from position 0.
    EXPECT_EQ(ScrollToBar(5, 0, 12), 0);
    EXPECT_EQ(ScrollToBar(13, 0, 12), 1);
    EXPECT_EQ(ScrollToBar(30, 0, 12), 18);
    EXPECT_EQ(ScrollToBar(3, 10, 12), 2);
    EXPECT_EQ(ScrollToBar(11, 10, 12), 10);
}
