/*
 * Pins down the instrument table, the caption rows, the byte layout of the blobs, and the filter
 * and age texts. Expected values are written out a second time here, so an intended change of a
 * definition has to be made in both places. The blob tests look at single bytes as well as reading
 * a record back, which also catches a mistake that writing and reading have in common. Each test
 * builds its own records, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "PtsdDefs.h"

using namespace ptsd;

TEST(PtsdInstruments, CatalogueOfTheServedTests) {
    struct Case {
        int noTest, noExp, items, values, options;
        const char* abbr;
    };
    // The values are the scales plus three indices: 11 + 3, 1 + 3 and 3 + 3. The spaces in "GT "
    // and " ИД" belong to the abbreviations.
    const Case cases[] = {
        {27, 4, 90, 14, 5, "GT |SOM|O-C|INT|DEP|ANX|HOS|PHB|PAR|PSY|ADD|GSI|PST|PSI"},
        {28, 9, 28, 4, 11, " ИД|GSI|PST|PSI"},
        {29, 11, 21, 6, 4, "BDI|C-A|S-P|GSI|PST|PSI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noTest);
        // Stops at a wrong number, because instrument() would turn a -1 into instrument 4 and the
        // checks below would compare the wrong row.
        ASSERT_EQ(noExpOfTest(c.noTest), c.noExp);
        const Instrument& in = instrument(c.noExp);
        EXPECT_EQ(in.noTest, c.noTest);
        EXPECT_EQ(in.items, c.items);
        EXPECT_EQ(in.valueCount(), c.values);
        EXPECT_EQ(in.options, c.options);
        const QStringList abbr = scaleAbbr(c.noExp);
        ASSERT_EQ(abbr.size(), kSlotCount);
        EXPECT_EQ(abbr.mid(0, c.values).join('|'), QString::fromUtf8(c.abbr));
        for (int i = c.values; i < kSlotCount; ++i) EXPECT_TRUE(abbr[i].isEmpty());
    }
    EXPECT_EQ(noExpOfTest(26), -1);
    // The clinician scale names its extra values by its own index names.
    const QStringList caps = scaleAbbr(0);
    // Eight scales take slots 0 to 7, so the extra values start at slot 8. "чиAS" is the one that
    // keeps four letters.
    EXPECT_EQ(caps[8], QStringLiteral("чиB"));
    EXPECT_EQ(caps[11], QStringLiteral("сиF"));
    EXPECT_EQ(caps[12], QStringLiteral("чиAS"));
    for (int e = 0; e < kInstrumentCount; ++e) EXPECT_EQ(scaleNames(e).size(), instrument(e).scales);
}

// The whole printed catalogue, every instrument: a slip in any entry changes the battery's test
// screen or its maxima, also of the instruments no program of the suite serves yet.
TEST(PtsdInstruments, CatalogueAsPrinted) {
    using LS = LabelSource;
    struct Case {
        const char* shortName;
        int items, scales, options;
        LabelSource labels;
        int labelRow, page, maxPoints, noTest;
    };
    // The position is the noExp, as in the table being checked.
    const Case cases[kInstrumentCount] = {
        {"ШКД ПТСР (CAPS-DX)", 30, 8, 0, LS::None, 0, 0, 0, 0},
        {"ШОВТС (IES-R)", 22, 4, 4, LS::FixedRow, 1, 4, 5, 0},
        {"МШ ВВ (MS-MV)", 35, 3, 5, LS::PerItem, 0, 4, 5, 0},
        {"МШ ГВ (MS-CV)", 39, 3, 5, LS::PerItem, 0, 4, 5, 0},
        {"ОВППС (SCL-90-R)", 90, 11, 5, LS::FixedRow, 4, 4, 4, 27},
        {"ПИВППСД", 42, 7, 3, LS::PerItem, 0, 4, 2, 0},
        {"РАОТПД", 35, 7, 3, LS::FixedRow, 8, 4, 2, 0},
        {"ОТС (LEQ)", 38, 4, 6, LS::FixedRow, 9, 3, 5, 0},
        {"ОПД", 9, 1, 5, LS::FixedRow, 10, 3, 5, 0},
        {"ШД (DES)", 28, 1, 11, LS::Percent, 0, 3, 10, 28},
        {"Ш0ИБ0", 7, 1, 5, LS::PerItem, 0, 3, 4, 0},
        {"ОДБ (BDI)", 21, 3, 4, LS::PerItem, 0, 3, 3, 29},
    };
    for (int e = 0; e < kInstrumentCount; ++e) {
        SCOPED_TRACE(e);
        const Case& c = cases[e];
        const Instrument& in = instrument(e);
        EXPECT_EQ(in.noExp, e);
        EXPECT_EQ(in.shortName, QString::fromUtf8(c.shortName));
        EXPECT_EQ(in.items, c.items);
        EXPECT_EQ(in.scales, c.scales);
        EXPECT_EQ(in.options, c.options);
        EXPECT_EQ(in.labels, c.labels);
        // The label row has a meaning only for FixedRow; the other sources do not read it.
        if (c.labels == LS::FixedRow) EXPECT_EQ(in.labelRow, c.labelRow);
        EXPECT_EQ(in.page, c.page);
        EXPECT_EQ(in.maxPoints, c.maxPoints);
        EXPECT_EQ(in.noTest, c.noTest);
    }
}

TEST(PtsdInstruments, AnswerLabelsPerItem) {
    struct Case {
        int noExp, item, row, options;
    };
    // Many of the items lie at the edge of a range: item 18 of instrument 2 is a range of its own,
    // and items 36 and 39 of instrument 3 belong to the part added to the military list.
    // Instrument 10 shows that the option count can change within one instrument, 4 for item 4 and
    // 5 for item 6.
    const Case cases[] = {
        {2, 1, 2, 5},  {2, 4, 3, 5},  {2, 18, 3, 5}, {2, 35, 2, 5}, {3, 36, 2, 5},
        {3, 39, 3, 5}, {5, 6, 6, 3},  {5, 7, 7, 3},  {5, 42, 5, 3}, {10, 4, 14, 4},
        {10, 6, 11, 5}, {11, 1, 15, 4}, {11, 21, 35, 4}, {4, 90, 4, 5}, {1, 22, 1, 4},
        {7, 1, 9, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemLabelRows(c.noExp).value(c.item), c.row) << c.noExp << ":" << c.item;
        EXPECT_EQ(itemOptionCount(c.noExp, c.item), c.options) << c.noExp << ":" << c.item;
    }
    // Every item of an instrument with per-item labels has a row.
    for (int e : {2, 3, 5, 10, 11})
        for (int k = 1; k <= instrument(e).items; ++k) EXPECT_GT(itemLabelRows(e)[k], 0) << e;
    // Percent items have row 0, so their captions have to come from percentLabels and not from
    // answerLabels.
    EXPECT_EQ(itemAnswerLabels(9, 3), percentLabels());
    EXPECT_EQ(itemOptionCount(9, 3), 11);
    EXPECT_EQ(answerLabels(9)[5], QStringLiteral("Нигода"));
    EXPECT_TRUE(answerLabelsArePlaceholders(15));
    EXPECT_FALSE(answerLabelsArePlaceholders(14));
}

TEST(PtsdBlobs, SclScrRecordLayout) {
    SclScrRecord r;
    r.answeredItems = 90;
    // The codes run from 1 to 5, so a code that was not written would stand out as 0.
    for (int k = 1; k <= 90; ++k) r.answerCodes[k] = quint8(k % 5 + 1);
    // Packs to 4500 + 65536 = 70036, which is stored as the bytes 148, 17, 1, 0.
    r.scaleSlots[12] = ScaleSlot::make(4500, 1);
    r.scaleSlots[1] = ScaleSlot::make(250, 12);
    const QByteArray b = r.toBytes();
    ASSERT_EQ(b.size(), 148);
    EXPECT_EQ(quint8(b[0]), 90);
    EXPECT_EQ(quint8(b[90]), 90 % 5 + 1);
    EXPECT_EQ(quint8(b[91]), 0);
    // Slot 12 at 92 + 48: low word 4500, high word 1.
    EXPECT_EQ(quint8(b[140]), 4500 & 0xFF);
    EXPECT_EQ(quint8(b[141]), 4500 >> 8);
    EXPECT_EQ(quint8(b[142]), 1);
    const SclScrRecord back = SclScrRecord::fromBytes(b);
    EXPECT_EQ(back.scaleSlots[12].value100() / 100, 45);  // PST = 45
    EXPECT_EQ(back.scaleSlots[1].divisor(), 12);
    EXPECT_EQ(back.answerCodes, r.answerCodes);
}

TEST(PtsdBlobs, ShortBlobReadsAsFarAsItGoes) {
    // Five bytes hold the count and answers 1 to 4; answer 5 and the slots must come from the zero
    // filling.
    QByteArray b(5, '\0');
    b[0] = 3;
    b[1] = 2;
    const SclScrRecord r = SclScrRecord::fromBytes(b);
    EXPECT_EQ(r.answeredItems, 3);
    EXPECT_EQ(r.answerCodes[1], 2);
    EXPECT_EQ(r.answerCodes[5], 0);
    for (const ScaleSlot& s : r.scaleSlots) EXPECT_TRUE(s.empty());
    EXPECT_TRUE(SclScrRecord::fromBytes(QByteArray()).scaleSlots[0].empty());
}

TEST(PtsdBlobs, ExtraAnswerFollowsTheLastItem) {
    SclScrRecord r;
    // After 21 items the extra answer has index 22, which is also its byte in the blob, since the
    // count takes byte 0.
    r.setExtraAnswer(instrument(kBdi).items, 2);
    EXPECT_EQ(quint8(r.toBytes()[22]), 2);
    EXPECT_EQ(SclScrRecord::fromBytes(r.toBytes()).extraAnswer(21), 2);
    r.setExtraAnswer(90, 1);  // SCL-90-R has no room and no extra answer
    EXPECT_EQ(quint8(r.toBytes()[91]), 0);
}

TEST(PtsdBlobs, NormRowsAndMissingNorms) {
    NormRows n;
    for (int s = 0; s < kNormSlots; ++s) {
        n.rows[0][s] = 100 * s;
        n.rows[1][s] = 10 * s;
    }
    // As an unsigned number -1 has all its bits set, including the four that hasNorm tests.
    n.rows[0][2] = -1;
    n.rows[0][20] = 77;  // beyond the stored scaleSlots: not written
    const QByteArray b = n.toBytes();
    ASSERT_EQ(b.size(), 136);
    NormRows back;
    ASSERT_TRUE(NormRows::fromBytes(b, &back));
    EXPECT_FALSE(back.hasNorm(2));
    EXPECT_TRUE(back.hasNorm(3));
    // 10 * 16 = 160 is the last stored value, at byte 4 * (17 + 16) = 132.
    EXPECT_EQ(back.rows[1][16], 160);  // the SDs start at byte 68
    EXPECT_EQ(back.rows[0][20], 0);
    EXPECT_FALSE(NormRows::fromBytes(b.left(100), &back));
    // This value is positive, so it shows that hasNorm looks at all four high bits and not just at
    // the sign.
    n.rows[0][4] = qint32(0x10000000);  // a high bit of the marker nibble
    ASSERT_TRUE(NormRows::fromBytes(n.toBytes(), &back));
    EXPECT_FALSE(back.hasNorm(4));
}

TEST(PtsdBlobs, OptionsRecord) {
    OptnRecord o;
    o.filterBlock[0] = 7;
    // The last setting lies at byte 264 + 4 * 9 = 300.
    o.screenSettings[9] = 3;
    const QByteArray b = o.toBytes();
    ASSERT_EQ(b.size(), 304);
    EXPECT_EQ(quint8(b[300]), 3);
    const OptnRecord back = OptnRecord::fromBytes(b);
    EXPECT_EQ(back.filterBlock, o.filterBlock);
    EXPECT_EQ(back.screenSettings, o.screenSettings);
    const auto def = DefaultScreenSettings(kBdi);
    // Red, the lowest byte, is 0 here; swapping red and blue would give a different number.
    EXPECT_EQ(def[5], 0 + 256 * 148 + 65536 * 148);
    EXPECT_EQ(def[9], 3);
    EXPECT_EQ(DefaultScreenSettings(kScl90)[9], 4);
    // Instruments count from 0 and records from 1.
    EXPECT_EQ(optnRecordNo(kScl90), 5);
    EXPECT_EQ(optnRecordNo(kDes), 10);
    EXPECT_EQ(optnRecordNo(kBdi), 12);
}

TEST(PtsdTexts, FiltersAndYears) {
    EXPECT_EQ(qstnFilter(9), QStringLiteral("NExp=9"));
    EXPECT_EQ(rsltFilterOnOpen(4, 17), QStringLiteral("(NoExp=4) and (noSubject=17)"));
    EXPECT_EQ(rsltFilterOnSubjectChange(4, 17), QStringLiteral("(NoExp=4) and (NoSubject=17)"));
    EXPECT_EQ(normFilter(11), QStringLiteral("NoExp=11"));
    // 1, 11 and 21 share their last digit, yet 11 takes "лет"; the pair 21 and 22 shows the digit
    // deciding again above 20.
    const std::pair<int, const char*> words[] = {{0, "лет"},   {1, "год"},  {4, "года"},
                                                 {11, "лет"},  {21, "год"}, {22, "года"},
                                                 {25, "лет"},  {-1, ""}};
    for (const auto& [n, w] : words) EXPECT_EQ(YearsWord(n), QString::fromUtf8(w)) << n;
    // Whole years: the birthday counts, a date before the birth gives no age.
    EXPECT_EQ(AgeYearsText(QDate(2020, 1, 1), QDate(1998, 12, 31)), QStringLiteral("21 год"));
    // The age rises on the birthday itself: one day earlier, in the next check, it is still 21.
    EXPECT_EQ(AgeYearsText(QDate(2020, 12, 31), QDate(1998, 12, 31)), QStringLiteral("22 года"));
    EXPECT_EQ(ageYears(QDate(2020, 12, 30), QDate(1998, 12, 31)), 21);
    EXPECT_EQ(ageYears(QDate(1998, 12, 30), QDate(1998, 12, 31)), -1);
    EXPECT_TRUE(AgeYearsText(QDate(1990, 1, 1), QDate(1998, 12, 31)).isEmpty());
    EXPECT_TRUE(AgeYearsText(QDate(), QDate(1998, 12, 31)).isEmpty());
}
