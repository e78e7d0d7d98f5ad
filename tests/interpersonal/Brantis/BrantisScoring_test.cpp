// Expected values are worked by hand from the key table, the built-in norms and the formulas of
// the questionnaire.

#include "BrantisScoring.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "db/Table.h"
#include "framework/testsupport/DefaultLocale.h"
#include "framework/testsupport/RowsDatabase.h"

namespace brantis {
namespace {

// Gives all 54 items the same code without checking it, so expected scores can be read straight
// off the key ranges.
Answers allAnswered(quint8 code) {
    Answers a;
    a.fill(code);
    return a;
}

// Checks both sides of each change of set, 16/17 and 40/41, since an error in the integer
// divisions would show there first.
TEST(BrantisAnswers, TwoAnswerSetsWithTheirCaptionsAndLines) {
    EXPECT_EQ(AnswerSetOf(1), 1);
    EXPECT_EQ(AnswerSetOf(16), 1);
    EXPECT_EQ(AnswerSetOf(17), 2);
    EXPECT_EQ(AnswerSetOf(40), 2);
    EXPECT_EQ(AnswerSetOf(41), 1);
    EXPECT_EQ(AnswerSetOf(54), 1);
    EXPECT_EQ(AnswerCaption(1, 1), QStringLiteral("Обычно"));
    EXPECT_EQ(AnswerCaption(1, 6), QStringLiteral("Никогда"));
    EXPECT_EQ(AnswerCaption(2, 5), QStringLiteral("Одному-двум человекам"));
    EXPECT_TRUE(InstructionLine(2).startsWith(QStringLiteral("Укажите")));
}

TEST(BrantisKey, EveryItemBelongsToExactlyOneScale) {
    // Slot 0 stays unused so that items index directly. A duplicate item would leave a 2 and a
    // missing one a 0, while at() throws for a number beyond 54.
    std::array<int, kItemCount + 1> seen{};
    for (const ScaleKey& key : BrantisKeyTable())
        for (const KeyEntry& e : key) ++seen.at(e.item);
    for (int n = 1; n <= kItemCount; ++n) EXPECT_EQ(seen[n], 1) << n;
    // Scale numbers count from 1 here, so 5 is Ae and 6 is Aw, stored at raw[4] and raw[5].
    EXPECT_EQ(ScaleOfItem(19), 5);
    EXPECT_EQ(ScaleOfItem(35), 6);
}

TEST(BrantisRawScores, FromTheKeyTable) {
    // A fresh testing: nothing answered, every score 0.
    RawScores none = CalcRawScores(blankAnswers());
    EXPECT_EQ(none.answeredCount, 0);
    EXPECT_EQ(none.raw, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    // All "Обычно": items 19, 25 (Ae) and 35, 40, 46, 52 (Aw) earn nothing for option 1.
    RawScores ones = CalcRawScores(allAnswered(1));
    // Ae loses two of its nine points and Aw four, which leaves 7 and 5.
    EXPECT_EQ(ones.raw, (std::array<int, 6>{9, 9, 9, 9, 7, 5}));
    EXPECT_EQ(ones.answeredCount, 54);
    // Item 19 earns an Ae point for options 3..6 only; item 35 an Aw point for 5 and 6.
    for (int option = 1; option <= 6; ++option) {
        // Starts blank for each option, so the two items are the only source of points. They
        // belong to different scales and cannot disturb each other's score.
        Answers a = blankAnswers();
        a[19 - 1] = quint8(option);
        a[35 - 1] = quint8(option);
        const RawScores r = CalcRawScores(a);
        EXPECT_EQ(r.raw[4], option >= 3 ? 1 : 0) << option;
        EXPECT_EQ(r.raw[5], option >= 5 ? 1 : 0) << option;
        // Options 1 and 2 earn no Ae point, yet the item still counts as answered.
        EXPECT_EQ(r.answered[4], 1);
        EXPECT_EQ(r.answeredCount, 2);
    }
    // 53 answers: only the answered items count (item 1 left open takes Ie's point away).
    Answers a = allAnswered(1);
    // Index 0 is item 1, which scores for options 1..4, so opening it lowers both the raw score
    // and the answered count of Ie by one.
    a[0] = kUnanswered;
    const RawScores r = CalcRawScores(a);
    EXPECT_EQ(r.answeredCount, 53);
    EXPECT_EQ(r.raw[0], 8);
    EXPECT_EQ(r.answered[0], 8);
}

// Raw scores, stens against the built-in norms and levels worked by hand from the printed key,
// for answer o on the items whose number has bit b set (every item for b = -1), the rest left
// open. A wrong item or a wrong end of an entry's answer range changes a raw score in at least
// one pattern; a wrong built-in mean or SD changes a sten.
TEST(BrantisRawScores, PatternsPinEveryKeyEntryAndBuiltInNorm) {
    // Row {1, 5} shows how to read the table: bit 5 selects items 32..54, among them seven Iw
    // items, and option 1 scores on all seven. The Iw sten is (700 − 460 + 5 · 210) / 210 = 1290 /
    // 210, about 6.14, so 6, and raw 7 is level 4. A change to the key or to the built-in norms
    // means working out the affected rows again.
    const struct {
        int option, bit;
        std::array<int, kScaleCount> raw, sten, level;
    } cases[] = {
        {1, -1, {9, 9, 9, 9, 7, 5}, {10, 10, 10, 10, 7, 5}, {5, 5, 5, 5, 4, 3}},
        {1, 0, {8, 5, 4, 0, 4, 3}, {7, 5, 5, 1, 5, 4}, {5, 3, 3, 0, 3, 1}},
        {1, 1, {4, 5, 4, 7, 2, 2}, {4, 5, 5, 7, 4, 4}, {2, 3, 3, 4, 1, 1}},
        {1, 2, {4, 5, 6, 4, 4, 2}, {4, 5, 5, 5, 5, 4}, {2, 3, 4, 3, 3, 1}},
        {1, 3, {4, 4, 4, 4, 3, 2}, {4, 5, 5, 5, 4, 4}, {2, 3, 3, 3, 1, 1}},
        {1, 4, {1, 4, 4, 5, 4, 2}, {2, 5, 5, 6, 5, 4}, {0, 3, 3, 3, 3, 1}},
        {1, 5, {0, 7, 8, 0, 0, 4}, {1, 6, 6, 1, 1, 5}, {0, 4, 5, 0, 0, 3}},
        {2, -1, {6, 7, 9, 9, 3, 2}, {6, 6, 10, 10, 4, 4}, {4, 4, 5, 5, 1, 1}},
        {2, 0, {6, 3, 4, 0, 1, 0}, {6, 4, 5, 1, 3, 1}, {4, 1, 3, 0, 0, 0}},
        {2, 1, {3, 4, 4, 7, 0, 1}, {4, 5, 5, 7, 1, 3}, {1, 3, 3, 4, 0, 0}},
        {2, 2, {2, 3, 6, 4, 1, 1}, {3, 4, 5, 5, 3, 3}, {1, 1, 4, 3, 0, 0}},
        {2, 3, {2, 4, 4, 4, 1, 0}, {3, 5, 5, 5, 3, 1}, {1, 3, 3, 3, 0, 0}},
        {2, 4, {0, 4, 4, 5, 1, 0}, {1, 5, 5, 6, 3, 1}, {0, 3, 3, 3, 0, 0}},
        {2, 5, {0, 5, 8, 0, 0, 2}, {1, 5, 6, 1, 1, 4}, {0, 3, 5, 0, 0, 1}},
        {3, -1, {5, 4, 8, 7, 3, 1}, {5, 5, 6, 7, 4, 3}, {3, 3, 5, 4, 1, 0}},
        {3, 0, {5, 2, 4, 0, 3, 0}, {5, 4, 5, 1, 4, 1}, {3, 1, 3, 0, 1, 0}},
        {3, 1, {2, 2, 3, 6, 1, 1}, {3, 4, 4, 6, 3, 3}, {1, 1, 1, 4, 0, 0}},
        {3, 2, {2, 1, 6, 4, 0, 1}, {3, 3, 5, 5, 1, 3}, {1, 0, 4, 3, 0, 0}},
        {3, 3, {1, 2, 4, 2, 1, 0}, {2, 4, 5, 4, 3, 1}, {0, 1, 3, 1, 0, 0}},
        {3, 4, {0, 2, 3, 3, 3, 0}, {1, 4, 4, 5, 4, 1}, {0, 1, 1, 1, 1, 0}},
        {3, 5, {0, 4, 7, 0, 0, 1}, {1, 5, 6, 1, 1, 3}, {0, 3, 4, 0, 0, 0}},
        {4, -1, {3, 1, 6, 4, 2, 1}, {4, 3, 5, 5, 4, 3}, {1, 0, 4, 3, 1, 0}},
        {4, 0, {3, 0, 4, 0, 2, 0}, {4, 1, 5, 1, 4, 1}, {1, 0, 3, 0, 1, 0}},
        {4, 1, {1, 0, 2, 3, 1, 1}, {2, 1, 4, 5, 3, 3}, {0, 0, 1, 1, 0, 0}},
        {4, 2, {1, 0, 4, 2, 0, 1}, {2, 1, 5, 4, 1, 3}, {0, 0, 3, 1, 0, 0}},
        {4, 3, {0, 0, 4, 0, 1, 1}, {1, 1, 5, 1, 3, 3}, {0, 0, 3, 0, 0, 0}},
        {4, 4, {0, 1, 2, 3, 2, 0}, {1, 3, 4, 5, 4, 1}, {0, 0, 1, 1, 1, 0}},
        {4, 5, {0, 1, 5, 0, 0, 1}, {1, 3, 5, 1, 1, 3}, {0, 0, 3, 0, 0, 0}},
        {5, -1, {2, 0, 3, 1, 2, 4}, {3, 1, 4, 3, 4, 5}, {1, 0, 1, 0, 1, 3}},
        {5, 0, {2, 0, 3, 0, 2, 1}, {3, 1, 4, 1, 4, 3}, {1, 0, 1, 0, 1, 0}},
        {5, 1, {1, 0, 1, 1, 1, 2}, {2, 1, 3, 3, 3, 4}, {0, 0, 0, 0, 0, 1}},
        {5, 2, {1, 0, 1, 0, 0, 2}, {2, 1, 3, 1, 1, 4}, {0, 0, 0, 0, 0, 1}},
        {5, 3, {0, 0, 2, 0, 1, 2}, {1, 1, 4, 1, 3, 4}, {0, 0, 1, 0, 0, 1}},
        {5, 4, {0, 0, 0, 0, 2, 1}, {1, 1, 1, 1, 4, 3}, {0, 0, 0, 0, 1, 0}},
        {5, 5, {0, 0, 3, 0, 0, 4}, {1, 1, 4, 1, 1, 5}, {0, 0, 1, 0, 0, 3}},
        {6, -1, {0, 0, 0, 0, 2, 4}, {1, 1, 1, 1, 4, 5}, {0, 0, 0, 0, 1, 3}},
        {6, 0, {0, 0, 0, 0, 2, 1}, {1, 1, 1, 1, 4, 3}, {0, 0, 0, 0, 1, 0}},
        {6, 1, {0, 0, 0, 0, 1, 2}, {1, 1, 1, 1, 3, 4}, {0, 0, 0, 0, 0, 1}},
        {6, 2, {0, 0, 0, 0, 0, 2}, {1, 1, 1, 1, 1, 4}, {0, 0, 0, 0, 0, 1}},
        {6, 3, {0, 0, 0, 0, 1, 2}, {1, 1, 1, 1, 3, 4}, {0, 0, 0, 0, 0, 1}},
        {6, 4, {0, 0, 0, 0, 2, 1}, {1, 1, 1, 1, 4, 3}, {0, 0, 0, 0, 1, 0}},
        {6, 5, {0, 0, 0, 0, 0, 4}, {1, 1, 1, 1, 1, 5}, {0, 0, 0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        // The three arrays do not say which row they came from, so the trace adds the option and
        // bit to a failure message.
        SCOPED_TRACE(testing::Message() << "option " << c.option << " bit " << c.bit);
        Answers a = blankAnswers();
        // The test for a negative bit comes first, so −1 selects all items and never reaches the
        // shift.
        for (int item = 1; item <= kItemCount; ++item)
            if (c.bit < 0 || (item >> c.bit) & 1) a[item - 1] = quint8(c.option);
        const RawScores r = CalcRawScores(a);
        // Raw scores, stens and levels are checked separately, so a failure shows whether the key,
        // the norms or the level limits are at fault.
        const ScaleResult s = StensAndLevels(r, BuiltInNorms());
        EXPECT_EQ(r.raw, c.raw);
        EXPECT_EQ(s.sten, c.sten);
        EXPECT_EQ(s.level, c.level);
    }
}

TEST(BrantisResp, TwoAnswersPerByteRoundTrip) {
    EXPECT_EQ(BlankResp(), QByteArray(27, 'w'));
    // Ties the constant blank string to the encoder: both must write 7 in each half.
    EXPECT_EQ(EncodeResp(blankAnswers()), BlankResp());
    Answers a = blankAnswers();
    a[0] = 1;
    a[1] = 6;
    a[52] = 3;  // item 53, the high half of byte 27
    const QByteArray resp = EncodeResp(a);
    ASSERT_EQ(resp.size(), 27);
    // Items 1 and 2 share the first byte, the odd item in the high half: 1 · 16 + 6.
    EXPECT_EQ(quint8(resp[0]), 0x16);
    // Item 54 was left open, so the low half holds 7 beside the 3 of item 53.
    EXPECT_EQ(quint8(resp[26]), 0x37);
    EXPECT_EQ(DecodeResp(resp), a);
    // A short Resp leaves the rest open; a half outside 1..6 is read as open.
    QByteArray damaged = resp.left(3);
    damaged[1] = char(0x0F);
    const Answers d = DecodeResp(damaged);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[2], kUnanswered);
    EXPECT_EQ(d[3], kUnanswered);
    EXPECT_EQ(d[53], kUnanswered);
    // Items 1 and 2 are what remains, as the third byte was already open and the rest is cut off.
    EXPECT_EQ(answeredCount(d), 2);
}

TEST(BrantisStens, AgainstTheNormsExactlyAtHalves) {
    struct Case {
        int raw, mean, sd, sten;
    };
    // The last two groups follow the same formula: 1 against 800/100 gives −7 + 5 = −2 and is
    // raised to 1, 8 against 100/100 gives 12 and is lowered to 10, and 7 against 400/180 gives
    // about 6.67, so 7.
    const Case cases[] = {
        {0, 490, 150, 1},  {9, 490, 150, 10},  // whatever the norms
        {0, 0, 0, 1},      {9, 0, 0, 10},
        {5, 490, 150, 5},  {4, 490, 150, 4},   // round(10/150 + 5), round(−90/150 + 5)
        {5, 450, 100, 6},  {4, 450, 100, 4},   // 5.5 and 4.5 go to the even neighbour
        {1, 400, 0, 5},    {8, 400, 0, 5},     // SD 0
        {1, 800, 100, 1},  {8, 100, 100, 10},  // beyond 1..10
        {7, 400, 180, 7},  {5, 500, 230, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StenOf(100 * c.raw, c.mean, c.sd), c.sten) << c.raw << " " << c.mean << " " << c.sd;
}

TEST(BrantisStens, LevelsAndTheTextOfAScale) {
    struct Case {
        int raw, sten, level;
    };
    // Covers both ends of each raw score band. Raw 4 and 5 appear twice, with a sten below 5 and
    // with one of 5 or more, because there the sten decides between levels 2 and 3.
    const Case cases[] = {{0, 1, 0}, {1, 3, 0}, {2, 3, 1}, {3, 4, 1}, {4, 4, 2}, {5, 4, 2},
                          {4, 5, 3}, {5, 6, 3}, {6, 7, 4}, {7, 8, 4}, {8, 9, 5}, {9, 10, 5}};
    for (const Case& c : cases) EXPECT_EQ(LevelOf(c.raw, c.sten), c.level) << c.raw;

    const RawScores ones = CalcRawScores(allAnswered(1));
    const ScaleResult r = StensAndLevels(ones, BuiltInNorms());
    EXPECT_EQ(r.sten, (std::array<int, 6>{10, 10, 10, 10, 7, 5}));
    EXPECT_EQ(r.level, (std::array<int, 6>{5, 5, 5, 5, 4, 3}));
    // Index 5 is Aw, so the first line shows its own score and sten, while the sums use the whole
    // area: 7 + 5 = 12 and 7 − 5 = 2.
    EXPECT_EQ(ScaleText(ones, r, 5),
              QStringLiteral("Пограничный балл 5 (5)\r\nИндекс объема интеракций (e+w)  12\r\n"
                             "Индекс противоречивости межличностного поведения (e-w)  2"));
    // An area whose e scale has no answer shows neither index.
    Answers a = blankAnswers();
    a[28 - 1] = 1;  // Iw only
    const RawScores iw = CalcRawScores(a);
    const AreaValues v = AreaRow(iw, 0);
    EXPECT_EQ(v.e, QString());
    EXPECT_EQ(v.w, QStringLiteral("1"));
    // With no e answer the difference is empty, so the text stops after the two spaces that follow
    // the last caption.
    EXPECT_TRUE(ScaleText(iw, StensAndLevels(iw, BuiltInNorms()), 1)
                    .endsWith(QStringLiteral("(e-w)  ")));
}

TEST(BrantisCompatibility, ADyadAndItsMarks) {
    // e1 = 5, w1 = 3 with e2 = 2, w2 = 6: rK 1 + 1, oK 2 − 4, xK 8 − 8, K 0.
    const Coefficients c = PairCoefficients(5, 3, 2, 6);
    EXPECT_EQ(c, (Coefficients{0, 2, -2, 0}));
    EXPECT_EQ(DyadCell(c), QStringLiteral(" 0 (2  -2  0)"));
    // One percentage per kind. The −2 of the third kind gives the same 88,9 as the 2 of the
    // second, since the size counts and not the sign.
    const char* percents[] = {"100,0", "88,9", "88,9", "100,0"};
    for (int n = 0; n < 4; ++n) {
        // A dyad's coefficient is passed as a fraction over 1, and n picks both the coefficient
        // and its maximum.
        EXPECT_EQ(CompPercent({c[n], 1}, n), QString::fromLatin1(percents[n]));
        EXPECT_EQ(CompMark({c[n], 1}, n, 75), QStringLiteral("[+]"));
    }
    // A K of 9 lies exactly on the limit: (36 − 9) · 100 = 2700 = 75 · 36. With 10 the left side
    // drops to 2600.
    EXPECT_EQ(CompMark({9, 1}, 0, 75), QStringLiteral("[+]"));
    EXPECT_EQ(CompMark({10, 1}, 0, 75), QStringLiteral("[—]"));
    // At level 0 each value up to the maximum fits, including 36 itself, where 0 ≥ 0 holds.
    for (int k = 0; k <= 36; ++k) EXPECT_EQ(CompMark({k, 1}, 0, 0), QStringLiteral("[+]"));
    // At level 100 a value has to be exactly 0; the last check shows that a negative deviation
    // fails like a positive one.
    EXPECT_EQ(CompMark({0, 1}, 1, 100), QStringLiteral("[+]"));
    EXPECT_EQ(CompMark({1, 1}, 1, 100), QStringLiteral("[—]"));
    EXPECT_EQ(CompMark({-1, 1}, 2, 100), QStringLiteral("[—]"));
}

TEST(BrantisCompatibility, MeansAsShownWithOneDecimal) {
    EXPECT_EQ(MeanCell({18, 4, -4, 10}, 2), QStringLiteral(" 9,0 (2,0  -2,0  5,0)"));
    // One third is cut to a single decimal, and zero sums still show theirs.
    EXPECT_EQ(MeanCell({1, 0, 0, 0}, 3), QStringLiteral(" 0,3 (0,0  0,0  0,0)"));
    // Means read back in tenths: 9.0 gives 75.0 [+], 9.1 gives 74.7 [—], 20.0 of rK 0.0 [—].
    EXPECT_EQ(CompPercent({90, 10}, 0), QStringLiteral("75,0"));
    EXPECT_EQ(CompMark({90, 10}, 0, 75), QStringLiteral("[+]"));
    EXPECT_EQ(CompPercent({91, 10}, 0), QStringLiteral("74,7"));
    EXPECT_EQ(CompMark({91, 10}, 0, 75), QStringLiteral("[—]"));
    // A mean of 20 is beyond the maximum of 18: the percentage stops at 0, while the mark works
    // with the negative rest and therefore fails even at level 0.
    EXPECT_EQ(CompPercent({200, 10}, 1), QStringLiteral("0,0"));
    EXPECT_EQ(CompMark({200, 10}, 1, 0), QStringLiteral("[—]"));
    EXPECT_EQ(ReportMark(QStringLiteral(" 9,0 (2,0  -2,0  5,0)"), 75), QStringLiteral("[+]"));
    // A dyad cell has no decimals, so the number before the bracket must also be readable as a
    // whole number.
    EXPECT_EQ(ReportMark(QStringLiteral(" 10 (2  4  4)"), 75), QStringLiteral("[—]"));
    EXPECT_EQ(ReportMark(QString(), 75), QString());
}

TEST(BrantisScalesBlob, HoldsTheRawScoresInWordsOneToSix) {
    const RawScores ones = CalcRawScores(allAnswered(1));
    const QByteArray blob = ScalesOf(ones);
    // 33 words of two bytes; word n starts at byte 2n, so Ie is at byte 2 and Aw at byte 12.
    ASSERT_EQ(blob.size(), 66);
    // Word 0 carries no raw score and is 0 here.
    EXPECT_EQ(blob[0], 0);
    EXPECT_EQ(blob[2], 9);
    EXPECT_EQ(blob[12], 5);
    EXPECT_EQ(RawOfScales(blob), ones.raw);
    // A blob of the wrong length gives no value at all instead of partly filled scores.
    EXPECT_FALSE(RawOfScales(blob.left(10)).has_value());
}

TEST(BrantisAge, NoneBeforeTheBirth) {
    // Eleven years and five full months make 132 + 5.
    EXPECT_EQ(AgeAtTesting(QDate(2000, 1, 1), QDate(2011, 6, 1)), 137);
    EXPECT_FALSE(AgeAtTesting(QDate(2000, 1, 1), QDate(1999, 12, 31)).has_value());
    EXPECT_FALSE(AgeAtTesting(QDate(), QDate(2011, 6, 1)).has_value());
}

// The test framework builds a new fixture for each test, so rows saved by one test are not there
// for the next.
class BrantisRows : public testing::Test {
  protected:
    testsupport::RowsDatabase rows{QStringLiteral("brantis.sql"), QStringLiteral("BrantisRslt"),
                                   QStringLiteral("м")};
};

TEST_F(BrantisRows, APartialSaveLeavesTheStatusAndACompleteOneMarksIt) {
    Answers a = allAnswered(1);
    // One open item out of 54 is enough to make the row incomplete.
    a[53] = kUnanswered;
    // The subject has no row yet, so this save creates one even though appendRow is false.
    EXPECT_FALSE(SaveBrantisRow(*rows.sbj, *rows.rslt, a, false));
    EXPECT_EQ(rows.rslt->asInt("Summ"), 53);
    EXPECT_FALSE(rows.rslt->asBool("Cmplt"));
    EXPECT_EQ(rows.status(kNoTest), u'0');
    // The partial answers must come back unchanged, the open item included, so that a testing can
    // be continued.
    EXPECT_EQ(DecodeResp(rows.rslt->asBytes("Resp")), a);

    a[53] = 2;
    EXPECT_TRUE(SaveBrantisRow(*rows.sbj, *rows.rslt, a, false));
    // Still one row: the second save replaced the partial one instead of adding to it.
    EXPECT_EQ(rows.rslt->recordCount(), 1);
    EXPECT_EQ(rows.status(kNoTest), u'*');
    EXPECT_EQ(RawOfScales(rows.rslt->asBytes("Scales")), CalcRawScores(a).raw);
    EXPECT_EQ(rows.rslt->asInt("Age"),
              *AgeAtTesting(QDate(1980, 3, 15), QDate::currentDate()));

    // With appendRow true the same answers go into a second row, although a complete one already
    // exists.
    EXPECT_TRUE(SaveBrantisRow(*rows.sbj, *rows.rslt, a, true));
    EXPECT_EQ(rows.rslt->recordCount(), 2);
}

TEST_F(BrantisRows, AFailedSaveStoresNothing) {
    // Makes the write to the subject fail, so the test shows that the result row and the status
    // stand or fall together.
    rows.failUpdatesOf(QStringLiteral("tblSubjects"));
    EXPECT_THROW(SaveBrantisRow(*rows.sbj, *rows.rslt, allAnswered(2), true), db::Error);
    // The appended result row must be gone as well, which holds only if both writes share one
    // transaction.
    EXPECT_EQ(rows.rslt->recordCount(), 0);
    EXPECT_EQ(rows.status(kNoTest), u'0');
}

TEST_F(BrantisRows, AShortStatusIsLengthenedSoTheMarkIsKept) {
    rows.sbj->edit();
    // Three characters are far short of position 24, where this test keeps its mark.
    rows.sbj->setValue("Test", QStringLiteral("00*"));
    rows.sbj->post();
    EXPECT_TRUE(SaveBrantisRow(*rows.sbj, *rows.rslt, allAnswered(3), false));
    const QString test = rows.sbj->asString("Test");
    EXPECT_EQ(test.size(), 64);
    // The marks of other tests at the start must survive the lengthening.
    EXPECT_EQ(test.left(3), QStringLiteral("00*"));
    // Test numbers count from 1, so test 24 sits at index 23.
    EXPECT_EQ(test.at(kNoTest - 1), u'*');
}

// The report reads a mean cell as the interface wrote it, with its decimal comma too.
TEST(BrantisCompat, ReportMarkReadsTheInterfacesSeparator) {
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    // Sends a cell through writing and reading: the sums over 10 give 9,0 first, which is 90
    // tenths and exactly on the limit for level 75.
    EXPECT_EQ(ReportMark(MeanCell({90, 20, -20, 50}, 10), 75), QStringLiteral("[+]"));
    EXPECT_EQ(ReportMark(QStringLiteral(" 9,0 (2,0  -2,0  5,0)"), 75), QStringLiteral("[+]"));
    // 10,0 is 100 tenths, which leaves 26000 against the 27000 needed.
    EXPECT_EQ(ReportMark(QStringLiteral(" 10,0 (2  4  4)"), 75), QStringLiteral("[—]"));
}

}  // namespace
}  // namespace brantis
