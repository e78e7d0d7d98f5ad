/*
 * Checks the scoring unit against hand-worked figures: keys and maxima first, then packed slots,
 * norms, sample statistics and texts. The scale tests take their keys from BuildScaleKeys, fill an
 * AnswerCodes array and compare value and divisor through expectSlot, so a wrong key row shows up
 * in the slots too. The expected texts use a decimal comma and so depend on the default locale,
 * which EditorCells asserts. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <vector>

#include "SorbekScoring.h"

using namespace sorbek;
using ptsd::ScaleSlot;

namespace {

// Fills items 1..items; index 0 stays 0, as the codes are numbered by item.
AnswerCodes allAnswered(int items, int code) {
    AnswerCodes a{};
    for (int k = 1; k <= items; ++k) a[k] = quint8(code);
    return a;
}

void expectSlot(const ScaleSlot& s, int value100, int divisor, int slot) {
    EXPECT_EQ(s.value100(), value100) << "slot " << slot;
    EXPECT_EQ(s.divisor(), divisor) << "slot " << slot;
}

}  // namespace

TEST(SorbekKeys, KindPointsPerCode) {
    struct Case {
        int kind;
        std::vector<int> points;  // for codes 1..11
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {1, {0, 1, 3, 5, 0, 0, 0, 0, 0, 0, 0}},
        {2, {0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0}}, {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {4, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {5, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {6, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}}, {7, {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {8, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {9, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        for (int code = 1; code <= 11; ++code)
            EXPECT_EQ(KeyKindPoints(c.kind, code), c.points[code - 1])
                << "kind " << c.kind << " code " << code;
    // Code 0 stands for no answer and must give nothing, even under kind 3, where code - 1 would
    // be -1.
    EXPECT_EQ(KeyKindPoints(3, 0), 0);
}

// Row 0 is points per item × items, such as 4 × 90 = 360, and the last row is the item count. The
// checklist's subscales are means, so each has 4; the depression scale's are sums, 13 × 3 = 39 and
// 8 × 3 = 24.
TEST(SorbekKeys, MaximaOfTheServedInstruments) {
    struct Case {
        int noExp;
        std::vector<int> maxima;  // rows 0..CountRow
    };
    const Case cases[] = {
        {ptsd::kScl90, {360, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 90, 4, 90}},
        {ptsd::kDes, {280, 10, 28, 10, 28}},
        {ptsd::kBdi, {63, 39, 24, 3, 21, 3, 21}},
    };
    for (const Case& c : cases) {
        const BatteryKeys k = BuildScaleKeys(c.noExp);
        // Stops here on a wrong row count, since the loop below could read past the end of maxima.
        ASSERT_EQ(k.countRow + 1, int(c.maxima.size())) << c.noExp;
        for (int r = 0; r <= k.countRow; ++r) EXPECT_EQ(k.maxValues[r], c.maxima[r]) << c.noExp << " row " << r;
    }
    // The subscale keys of the symptom checklist cover 90 items, each once.
    const BatteryKeys scl = BuildScaleKeys(ptsd::kScl90);
    QVector<int> seen(91, 0);
    for (int r = 1; r <= scl.lastSub; ++r)
        for (const KeyEntry& e : scl.rows[r]) ++seen[e.item];
    for (int k = 1; k <= 90; ++k) EXPECT_EQ(seen[k], 1) << k;
}

// The subscales of the served instruments hold exactly the printed items, each with kind 3.
TEST(SorbekKeys, SubscaleItemsAsPrinted) {
    const struct {
        int noExp, row;
        std::vector<int> items;
    } cases[] = {
        {ptsd::kScl90, 1, {1, 4, 12, 27, 40, 42, 48, 49, 52, 53, 56, 58}},
        {ptsd::kScl90, 2, {3, 9, 10, 28, 38, 45, 46, 51, 55, 65}},
        {ptsd::kScl90, 3, {6, 21, 34, 36, 37, 41, 61, 69, 73}},
        {ptsd::kScl90, 4, {5, 14, 15, 20, 22, 26, 29, 30, 31, 32, 54, 71, 79}},
        {ptsd::kScl90, 5, {2, 17, 23, 33, 39, 57, 72, 78, 80, 86}},
        {ptsd::kScl90, 6, {11, 24, 63, 67, 74, 81}},
        {ptsd::kScl90, 7, {13, 25, 47, 50, 70, 75, 82}},
        {ptsd::kScl90, 8, {8, 18, 43, 68, 76, 83}},
        {ptsd::kScl90, 9, {7, 16, 35, 62, 77, 84, 85, 87, 88, 90}},
        {ptsd::kScl90, 10, {19, 44, 59, 60, 64, 66, 89}},
        {ptsd::kBdi, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {ptsd::kBdi, 2, {14, 15, 16, 17, 18, 19, 20, 21}},
    };
    for (const auto& c : cases) {
        const BatteryKeys k = BuildScaleKeys(c.noExp);
        std::vector<int> items;
        for (const KeyEntry& e : k.rows[c.row]) {
            if (e.item == 0) continue;
            items.push_back(e.item);
            EXPECT_EQ(e.kind, 3) << c.noExp << " row " << c.row << " item " << e.item;
        }
        // Sorting makes the order of a row's keys irrelevant, while a missing or doubled item
        // still fails.
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, c.items) << c.noExp << " row " << c.row;
    }
}

// Code 2 is worth 1 point, so 90 answers give 90 points and each mean is 1.00. The divisors then
// show the number of answers behind each mean.
TEST(SorbekScales, SymptomChecklistAllModerate) {
    const BatteryKeys k = BuildScaleKeys(ptsd::kScl90);
    const BatteryResult r = ComputeBatteryScales(k, allAnswered(90, 2));
    expectSlot(r.scaleSlots[0], 9000, 1, 0);
    const int scaleItems[] = {12, 10, 9, 13, 10, 6, 7, 6, 10, 7};
    for (int i = 1; i <= 10; ++i) expectSlot(r.scaleSlots[i], 100, scaleItems[i - 1], i);
    expectSlot(r.scaleSlots[11], 100, 90, 11);  // GSI
    expectSlot(r.scaleSlots[12], 9000, 1, 12);  // PST
    expectSlot(r.scaleSlots[13], 100, 90, 13);  // PSI
    // 1 of 4 points is a quarter; the count in slot 12 has all 90 answers positive and reaches 1.
    for (int i = 0; i <= 13; ++i)
        EXPECT_DOUBLE_EQ(MaxComparison(k, r, i, 90), i == 12 ? 1.0 : 0.25) << i;
    // With no answers reported the bar is 0, even though the result still holds sums.
    EXPECT_EQ(MaxComparison(k, r, 5, 0), 0);
}

TEST(SorbekScales, EmptyDivisorsAndHalves) {
    const BatteryKeys k = BuildScaleKeys(ptsd::kScl90);
    // 45 items without symptoms: no positive answer, so PSI has nothing to divide by.
    AnswerCodes none{};
    // Code 1 is an answer worth 0 points, so the answered count is 45 while the positive count is
    // 0.
    for (int i = 1; i <= 45; ++i) none[i] = 1;
    BatteryResult r = ComputeBatteryScales(k, none);
    expectSlot(r.scaleSlots[12], 0, 1, 12);
    EXPECT_EQ(r.scaleSlots[13].raw, 0u);
    expectSlot(r.scaleSlots[11], 0, 45, 11);
    // A scale with no answered item is empty as a whole (SOM: items 1, 4, 12, ...).
    AnswerCodes one{};
    // Item 3 belongs to subscale 2 alone, and code 5 gives it 4 points: a mean of 4.00 over one
    // answer.
    one[3] = 5;
    r = ComputeBatteryScales(k, one);
    EXPECT_EQ(r.scaleSlots[1].raw, 0u);
    expectSlot(r.scaleSlots[2], 400, 1, 2);
    // GSI 1/8 = 0.125 and 3/8 = 0.375: exact halves of hundredths go to the even neighbour.
    AnswerCodes eight{};
    for (int i = 1; i <= 8; ++i) eight[i] = 1;
    // One item at 1 point and seven at 0: 100 / 8 = 12.5 goes to 12. With items 2 and 3 raised as
    // well, 300 / 8 = 37.5 goes to 38.
    eight[1] = 2;
    expectSlot(ComputeBatteryScales(k, eight).scaleSlots[11], 12, 8, 11);
    eight[2] = 2;
    eight[3] = 2;
    expectSlot(ComputeBatteryScales(k, eight).scaleSlots[11], 38, 8, 11);
}

TEST(SorbekScales, DissociationAndDepression) {
    const BatteryKeys des = BuildScaleKeys(ptsd::kDes);
    // Code 6 gives 5 points: 28 × 5 = 140 for the total, 5.00 for both means, and 28 positive
    // answers.
    BatteryResult r = ComputeBatteryScales(des, allAnswered(28, 6));  // all "50%"
    expectSlot(r.scaleSlots[0], 14000, 1, 0);
    expectSlot(r.scaleSlots[1], 500, 28, 1);
    expectSlot(r.scaleSlots[2], 2800, 1, 2);
    expectSlot(r.scaleSlots[3], 500, 28, 3);
    // This instrument has no subscales, so its last display value is 3 and the slots above stay
    // empty.
    for (int i = 4; i < ptsd::kSlotCount; ++i) EXPECT_EQ(r.scaleSlots[i].raw, 0u) << i;
    // The total is shown in tenths of its points, 140 as 14,0, and the mean 5.00 as 0,50; the
    // count in slot 2 is not scaled.
    EXPECT_EQ(ScaleValueText(des, r.scaleSlots, 0, false, 50, false),
              QStringLiteral(" ИД Индекс диссоциации\r[Dissociative Experience Scale]  14,0 (50,00%)"));
    EXPECT_EQ(ScaleValueText(des, r.scaleSlots, 1, true, 50, true),
              QStringLiteral("GSI Общий индекс тяжести\r0,50 (p=50,00%)"));
    EXPECT_EQ(ScaleValueText(des, r.scaleSlots, 2, false, 100, false),
              QStringLiteral("PST Общее число утвердительных ответов  28 (100,00%)"));

    r = ComputeBatteryScales(des, allAnswered(28, 1));  // all "0%"
    EXPECT_EQ(r.scaleSlots[0].value100(), 0);
    EXPECT_EQ(r.scaleSlots[2].value100(), 0);

    const BatteryKeys bdi = BuildScaleKeys(ptsd::kBdi);
    AnswerCodes a{};
    // The first 13 items get 3 points each, 39 in all, and the other 8 are answered with 0. That
    // separates the two subscales and gives the two means different divisors, 21 and 13.
    for (int i = 1; i <= 21; ++i) a[i] = i <= 13 ? 4 : 1;
    r = ComputeBatteryScales(bdi, a);
    expectSlot(r.scaleSlots[0], 3900, 1, 0);
    expectSlot(r.scaleSlots[1], 3900, 1, 1);
    expectSlot(r.scaleSlots[2], 0, 1, 2);    // S-P: answered, no points
    expectSlot(r.scaleSlots[3], 186, 21, 3); // GSI 39 / 21 = 1.857
    expectSlot(r.scaleSlots[4], 1300, 1, 4); // PST
    expectSlot(r.scaleSlots[5], 300, 13, 5); // PSI 39 / 13
    EXPECT_EQ(ScaleValueText(bdi, r.scaleSlots, 1, false, 100, false),
              QStringLiteral("C-A Когнитивно-аффективная субшкала\r[cognitive-affective]  39 (100,00%)"));
    EXPECT_EQ(AnsweredItems(bdi, a), 21);
}

TEST(SorbekNorms, NormalTable) {
    EXPECT_DOUBLE_EQ(NormalCdf(0), 0.5);
    EXPECT_NEAR(NormalCdf(0.09), 0.53586, 1e-12);
    EXPECT_NEAR(NormalCdf(1.96), 0.5 + (4712800 + (4767000 - 4712800) * 6 / 9.0) * 1e-7, 1e-12);
    EXPECT_NEAR(NormalCdf(-1.0), 0.5 - 0.34134, 1e-12);
    // Beyond |z| 3: between the neighbouring entries 3.0 and 3.5.
    EXPECT_NEAR(NormalCdf(3.25), 0.5 + (4986500 + 4997674) / 2.0 * 1e-7, 1e-12);
    EXPECT_NEAR(NormalCdf(3.0), 0.5 + 0.49865, 1e-12);
    EXPECT_NEAR(NormalCdf(-4.9), 0.5 - (4999966 + (4999997 - 4999966) * 40 / 50.0) * 1e-7, 1e-12);
    EXPECT_DOUBLE_EQ(NormalCdf(-6), 0.0);
    EXPECT_DOUBLE_EQ(NormalCdf(7), 1.0);
}

// Φ(x) − 0.5 to five decimals at x = 0.0, 0.09, 0.1, 0.19, ..., 2.9, 2.99, worked from the
// normal distribution function: the value at every table point in ten-millionths.
TEST(SorbekNorms, EveryPointOfTheNormalTable) {
    const int phi[60] = {
        0,       358600,  398300,  753500,  792600,  1140900, 1179100, 1517300, 1554200, 1879300,
        1914600, 2224000, 2257500, 2549000, 2580400, 2852400, 2881400, 3132700, 3159400, 3389100,
        3413400, 3621400, 3643300, 3829800, 3849300, 4014700, 4032000, 4177400, 4192400, 4318900,
        4331900, 4440800, 4452000, 4544900, 4554300, 4632700, 4640700, 4706200, 4712800, 4767000,
        4772500, 4816900, 4821400, 4857400, 4861000, 4889900, 4892800, 4915800, 4918000, 4936100,
        4937900, 4952000, 4953400, 4964300, 4965300, 4973600, 4974400, 4980700, 4981300, 4986100};
    for (int k = 0; k < 30; ++k) {
        for (int j : {0, 1}) {
            const double z = k / 10.0 + 0.09 * j;
            // NormalCdf rounds z to hundredths first, so the small error of the sum above cannot
            // move it off the table point. The mirrored check covers the negative half.
            EXPECT_NEAR(NormalCdf(z), 0.5 + phi[2 * k + j] * 1e-7, 1e-12) << "z " << z;
            EXPECT_NEAR(NormalCdf(-z), 0.5 - phi[2 * k + j] * 1e-7, 1e-12) << "z " << -z;
        }
    }
}

TEST(SorbekNorms, PercentileAgainstANormSet) {
    // The slot and the norm are in the same units (value × 100) for every instrument: the
    // dissociation total of 140 points against a mean of 140 points lies at the median.
    EXPECT_NEAR(*NormPercentile(14000, 14000, 2000), 0.5, 1e-9);
    // z comes out a hair under 1 and is rounded to 1.00, the table entry 0.34134.
    EXPECT_NEAR(*NormPercentile(16000, 14000, 2000), 0.5 + 0.34134, 1e-7);
    // -1 has all 32 bits set, the top four included. The next case carries an ordinary 100 below
    // its mark bits and must be refused too.
    EXPECT_FALSE(NormPercentile(100, -1, 50).has_value());          // excluded slot
    EXPECT_FALSE(NormPercentile(100, qint32(0xE0000064), 50).has_value());
    EXPECT_FALSE(NormPercentile(100, 100, 0).has_value());          // no spread
    EXPECT_FALSE(NormPercentile(100, 100, -5).has_value());
}

TEST(SorbekNorms, EditorCells) {
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));  // the interface's decimal comma
    EXPECT_EQ(*ParseNormCell(QStringLiteral("12,345"), -1), 1234);  // 1234.5 to even
    EXPECT_EQ(*ParseNormCell(QStringLiteral("12,355"), -1), 1236);
    EXPECT_EQ(*ParseNormCell(QStringLiteral("12.355"), -1), 1236);  // a point typed instead
    // The comma is the decimal separator, never a thousands separator.
    EXPECT_EQ(*ParseNormCell(QStringLiteral("1,500"), -1), 150);
    EXPECT_EQ(*ParseNormCell(QStringLiteral("360"), 36000), 36000);
    // 36001 is just above the bound of 36000, which itself is accepted.
    EXPECT_FALSE(ParseNormCell(QStringLiteral("360,01"), 36000).has_value());
    EXPECT_FALSE(ParseNormCell(QStringLiteral("1 500"), -1).has_value());
    EXPECT_FALSE(ParseNormCell(QStringLiteral("-1"), -1).has_value());
    EXPECT_FALSE(ParseNormCell(QStringLiteral("abc"), -1).has_value());
    EXPECT_FALSE(ParseNormCell(QString(), -1).has_value());
    EXPECT_EQ(NormCellText(1234), QStringLiteral("12,34"));
    // The mark bits are stripped, and the 250 beneath them is shown.
    EXPECT_EQ(NormCellText(qint32(kNormExcludedValue + 250)), QStringLiteral("2,50"));
    EXPECT_EQ(NormCellText(qint32(kNormExcludedEmpty)), QStringLiteral("0"));
    // What a cell shows reads back as it was stored.
    for (qint32 stored : {0, 5, 1234, 36000, 150})
        EXPECT_EQ(*ParseNormCell(NormCellText(stored), -1), stored) << stored;
    EXPECT_TRUE(NormSlotExcluded(qint32(kNormExcludedValue)));
    EXPECT_FALSE(NormSlotExcluded(36000));
}

TEST(SorbekNorms, SampleMeansAndDeviations) {
    const BatteryKeys k = BuildScaleKeys(ptsd::kScl90);
    std::array<ScaleSlot, ptsd::kSlotCount> a{}, b{};
    a[0] = ScaleSlot::make(9000, 1);
    b[0] = ScaleSlot::make(10000, 1);
    // The divisors 90 and 10 tell the two kinds of mean apart: counting each row once gives 1.5,
    // weighting by divisor gives 1.1.
    a[11] = ScaleSlot::make(100, 90);
    b[11] = ScaleSlot::make(200, 10);
    NormAccumulator acc(k);
    acc.add(a, 30, QStringLiteral("м"));
    acc.add(b, 41, QStringLiteral("ж"));
    EXPECT_EQ(acc.rows(), 2);
    EXPECT_DOUBLE_EQ(acc.mean(0), 95);
    // 90 and 100 both lie 5 from the mean 95, and the spread is divided by two rows, not one.
    EXPECT_DOUBLE_EQ(acc.sd(0), 5);
    EXPECT_DOUBLE_EQ(acc.mean(11), 1.5);  // a mean index: the plain mean over rows
    EXPECT_DOUBLE_EQ(acc.sd(11), 0.5);
    EXPECT_DOUBLE_EQ(acc.mean(5), 0);     // empty in every row
    EXPECT_DOUBLE_EQ(acc.sd(5), 0);
    EXPECT_DOUBLE_EQ(acc.meanAge(), 35.5);
    EXPECT_EQ(acc.sexIndex(), 2);
    NormAccumulator men(k);
    men.add(a, 30, QStringLiteral("м"));
    EXPECT_EQ(men.sexIndex(), 0);
    NormAccumulator unknown(k);
    unknown.add(a, 30, QStringLiteral("?"));
    EXPECT_EQ(unknown.sexIndex(), 2);

    // The statistics weigh a mean by its divisor: (90 × 1.00 + 10 × 2.00) / 100.
    SampleMeanAccumulator means;
    means.add(a, 14);
    means.add(b, 14);
    EXPECT_DOUBLE_EQ(means.mean(11), 1.1);
    EXPECT_DOUBLE_EQ(means.mean(0), 95);
    EXPECT_DOUBLE_EQ(means.mean(3), 0);
}

TEST(SorbekStatistics, Agreement) {
    const QVector<bool> all(4, true);
    Agreement g = ComputeAgreement({10, 20, 30, 40}, {10, 20, 30, 40}, all);
    // The small term added to the divisor keeps corr and cos slightly below 1, hence the
    // tolerance.
    EXPECT_NEAR(g.corr, 1.0, 1e-5);
    EXPECT_NEAR(g.cos, 1.0, 1e-5);
    EXPECT_DOUBLE_EQ(g.diff, 0);
    EXPECT_EQ(AgreementText(g), QStringLiteral("Степень соответствия \r  corr = 1,00    cos = 1,00    diff = 0,00%"));
    g = ComputeAgreement({50, 50, 50, 50}, {50, 50, 50, 50}, all);
    // Constant profiles have no spread: the numerator is 0 and the added term keeps the quotient
    // defined.
    EXPECT_NEAR(g.corr, 0.0, 1e-9);
    // The third pair, 99 against 0, is not ticked and must not count; the other two each differ by
    // 10 and run in opposite directions.
    g = ComputeAgreement({10, 20, 99}, {20, 10, 0}, {true, true, false});
    EXPECT_EQ(g.count, 2);
    EXPECT_DOUBLE_EQ(g.diff, 10);
    EXPECT_NEAR(g.corr, -1.0, 1e-4);
    EXPECT_EQ(ComputeAgreement({1}, {1}, {false}).count, 0);
}

TEST(SorbekTexts, ResultLinesHistoryAndExport) {
    const BatteryKeys k = BuildScaleKeys(ptsd::kBdi);
    // Code 2 gives each of the 21 items 1 point, which is the 21 in the total line. The bar
    // percents are passed in and not worked out here.
    const BatteryResult r = ComputeBatteryScales(k, allAnswered(21, 2));
    const QStringList lines = ResultTextLines(k, r.scaleSlots, QStringLiteral("Максимально возможные значения"),
                                              QVector<double>(6, 33.333), QVector<bool>(6, false), 21);
    // Four opening lines, six display values (0..lastSub + 3 with two subscales), three closing
    // lines.
    ASSERT_EQ(lines.size(), 4 + 6 + 3);
    EXPECT_EQ(lines[2], QStringLiteral("Результаты по отношению к \"Максимально возможные значения\""));
    EXPECT_EQ(lines[4].left(4), QStringLiteral("BDI "));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("  21 (33,33%)"))) << lines[4].toStdString();
    EXPECT_EQ(lines[11], QStringLiteral("Выполнено заданий 21 из 21"));

    HistoryCard c;
    c.shortName = QStringLiteral("ОДБ (BDI)");
    c.fio = QStringLiteral("Иванов И.И.");
    c.noSbj = 7;
    c.attrCaptions = QStringList(6, QStringLiteral("Гр"));
    c.attrValues = QStringList(6, QStringLiteral("x"));
    const QStringList h = HistoryHeaderLines(c);
    // Eight lines before the attributes, six attributes at 8..13 and one empty line.
    ASSERT_EQ(h.size(), 15);
    EXPECT_EQ(h[2], QStringLiteral("Иванов И.И.    Рег. №7"));
    EXPECT_EQ(h[13], QStringLiteral("Гр - x"));
    EXPECT_EQ(EmptyHistoryLines().size(), 2);

    // This instrument numbers its options from 0 in the export, so codes 1 and 11 become 0 and 10.
    EXPECT_EQ(ExportAnswerText(ptsd::kDes, 1, 11), QStringLiteral("0"));
    EXPECT_EQ(ExportAnswerText(ptsd::kDes, 11, 11), QStringLiteral("10"));
    EXPECT_EQ(ExportAnswerText(ptsd::kBdi, 4, 4), QStringLiteral("4"));
    EXPECT_EQ(ExportAnswerText(ptsd::kBdi, 5, 4), QStringLiteral(" "));
    EXPECT_EQ(ExportAnswerText(ptsd::kScl90, 0, 5), QStringLiteral(" "));
}
