/*
 * Checks which paragraphs the interpretation rules choose and how they become text. Profile packs
 * chosen levels, shapes and T scores straight into a ZerrowScores, bypassing the answers, so a
 * test can set up one condition at a time, including combinations that real scoring might not
 * produce. The paragraph lists are compared as vectors, so their order is checked along with their
 * content.
 */
#include "ZerrowScoring.h"

#include <gtest/gtest.h>

using namespace zerrow;

namespace {

// A result given by its signed levels, shape codes and T scores (T 50 unless set).
struct Profile {
    int sex = 0;
    std::array<int, kScaleCount> level{};
    std::array<int, kScaleCount> shape{};
    std::array<int, kScaleCount> t{};
    // Equal T on all scales makes maxT pick the first of its range, so a test of a highest scale
    // has to raise its T.
    Profile() { t.fill(5000); }
    // The setters return the object itself so that calls chain. On a temporary the reference is
    // good until the end of the full expression, and scores() returns by value.
    Profile& L(int k, int v) { level[k - 1] = v; return *this; }
    Profile& H(int k, int v) { shape[k - 1] = v; return *this; }
    Profile& T(int k, int v) { t[k - 1] = v; return *this; }
    Profile& female() { sex = 1; return *this; }
    ZerrowScores scores() const
    {
        ZerrowScores s;
        s.sexCode = sex;
        for (int i = 0; i < kScaleCount; ++i) {
            // The packing that ZerrowScores::level and shape undo: level in the low four bits,
            // shape above it, the sign on the whole word. Level -2 with shape 5 gives 2 + 80 = 82,
            // stored as -82.
            const int word = std::abs(level[i]) + 16 * shape[i];
            s.code[i] = level[i] < 0 ? -word : word;
            s.tScore[i] = t[i];
            // One answered keyed item makes the scale count as scored, which the text functions
            // ask for.
            s.answeredKeyed[i] = 1;
        }
        return s;
    }
};

std::vector<int> paragraphs(int scale, const Profile& p)
{
    return interpretationParagraphs(scale, p.scores());
}

using P = std::vector<int>;

}  // namespace

TEST(ZerrowRules, ValidityScalesStayInsideTheirBlocks)
{
    const struct {
        int scale, b;
        P expected;
    } cases[] = {
        {1, 1, {0}},    {1, 2, {0, 1}},    {1, 4, {0, 3}},
        {1, 5, {0, 3}},  // L's own last row, not the first row of F's block
        {2, 3, {0, 3}}, {2, 5, {0, 4}},    {2, -3, {0}},
        {3, -2, {0, 3}}, {3, 3, {0, 2}},   {3, 2, {0}},
    };
    for (const auto& c : cases) {
        const P p = paragraphs(c.scale, Profile().L(c.scale, c.b));
        EXPECT_EQ(p, c.expected) << "scale " << c.scale << " level " << c.b;
        // An offset equal to the block size would already show the next scale's first row.
        for (int n : p) EXPECT_LT(n, textBlockSize(c.scale));
    }
}

TEST(ZerrowRules, WorkedCases)
{
    const struct {
        // The labels use the scales' abbreviations, not their numbers: "1" is scale 4, "5" is
        // scale 8 and "0" is scale 13.
        const char* what;
        int scale;
        Profile profile;
        P expected;
    } cases[] = {
        {"5 of a woman above the mean", 8, Profile().female().L(8, 1), {0, 4}},
        {"5 of a man above the mean", 8, Profile().L(8, 1), {0, 1}},
        {"5 of a man below the mean with peaks on 2 and 4", 8,
         Profile().L(8, -2).H(5, 2).H(7, 2).L(7, 1), {0, 2, 7, 9, 11}},
        {"2 at level 2, a peak, 9 falling", 5, Profile().L(5, 2).H(5, 2).H(12, 5), {0, 1}},
        {"2 below the mean at a low point", 5, Profile().L(5, -1).H(5, 1), {0, 3}},
        {"7 at level 1, a peak, 2 no peak", 10, Profile().L(10, 1).H(10, 2), {0, 3, 5, 6, 7, 8}},
        {"1 below the mean", 4, Profile().L(4, -1).H(4, 2), {0, 2}},
        {"3 at level 3", 6, Profile().L(6, 3).H(6, 2), {0, 2}},
        {"3 at level 1 with 2 at a low point", 6, Profile().L(6, 1).H(6, 2).H(5, 1), {0, 5, 7}},
        // A "then" step hangs on the condition before it, for scale 3 as for scale 7.
        {"3 at level 1, no peak, 2 at a low point", 6, Profile().L(6, 1).H(6, 1).H(5, 1), {0}},
        {"7 at level 1, no peak, 2 at level 4", 10, Profile().L(10, 1).H(10, 1).L(5, 4), {0}},
        {"4 at a peak with 1, 2, 3 raised", 7,
         Profile().L(7, 4).H(7, 2).L(4, 1).L(5, 1).L(6, 1).H(6, 2), {0, 2, 1, 4, 7}},
        {"4 two levels below", 7, Profile().L(7, -2).H(7, 2), {0, 3}},
        {"8 at a peak, level 3, 1 and 7 peaks", 11,
         Profile().L(11, 3).H(11, 2).H(4, 2).H(10, 2).T(11, 6000), {0, 1, 2, 3, 4, 9}},
        {"8 top with 4 peaking below 70", 11,
         Profile().L(11, 3).H(11, 2).H(7, 2).H(13, 2).T(11, 8000).T(7, 6500), {0, 10, 1, 7}},
        {"8 top with 4 peaking at exactly 70", 11,
         Profile().L(11, 3).H(11, 2).H(7, 2).H(13, 2).T(11, 8000).T(7, 7000), {0, 1, 2, 3, 7}},
        {"8 top with 4 peaking at 60 before a low point of 0", 11,
         Profile().L(11, 3).H(11, 2).H(7, 2).H(13, 1).T(11, 8000).T(7, 6000), {0, 11, 1, 7}},
        {"9 below the mean, no peak", 12, Profile().L(12, -1).H(12, 5), {0, 4}},
        {"0 at a low point", 13, Profile().L(13, -1).H(13, 1).H(9, 2).H(12, 2).L(3, -1),
         {0, 1, 5, 8}},
        {"0 even, level 3", 13, Profile().L(13, 3).H(13, 2).H(6, 1), {0, 9, 11, 12}},
        {"6 top at a peak", 9, Profile().L(9, 1).H(9, 2).T(9, 7000).H(4, 2), {0, 1, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(paragraphs(c.scale, c.profile), c.expected) << c.what;
}

// The first of the scales with equal T counts as top and as maxT.
TEST(ZerrowRules, TiesOfTGoToTheFirstScale)
{
    Profile p;
    // Scales 4 and 5 tie at T 90, and the peak on 10 completes the combined rule. Scale 4 itself
    // has shape 0, so its own peak paragraph stays out.
    p.L(4, 5).L(5, 4).L(6, 4).T(4, 9000).T(5, 9000).T(6, 8000).H(10, 2);
    EXPECT_EQ(paragraphs(4, p), (P{0, 4}));
    p.T(4, 8999);  // 2 is now the top: the combined rule no longer fires
    EXPECT_EQ(paragraphs(4, p), (P{0}));

    Profile q;
    q.L(9, 2).H(9, 2).T(9, 7000).T(7, 7000);
    EXPECT_EQ(paragraphs(9, q), (P{0}));  // 4 comes first among the highest
    // One hundredth less on scale 7 leaves scale 9 as the sole highest.
    q.T(7, 6999);
    EXPECT_EQ(paragraphs(9, q), (P{0, 1}));
}

// All ten clinical scales one level up with equal T: shape 0 everywhere, so only paragraph 0
// and the rules on levels and non-peaks remain.
TEST(ZerrowRules, FlatClinicalProfileFiresNoPeakRule)
{
    Profile p;
    for (int k = 4; k <= 13; ++k) p.L(k, 1);
    // Scale 5 falls to its last choice, 2. Scale 8 gives the man's 1, and 13 because scale 7 is
    // raised. Scale 13 gives 11 since shape 0 counts as even on scales 5 and 10.
    const P expected[] = {{0}, {0, 2}, {0}, {0}, {0, 1, 13}, {0}, {0}, {0}, {0}, {0, 11}};
    for (int k = 4; k <= 13; ++k) EXPECT_EQ(paragraphs(k, p), expected[k - 4]) << "scale " << k;
}

TEST(ZerrowRules, TextJoinsTheBlockRowsWithABlankLine)
{
    QStringList texts;
    // Each text names its own row, so the joined result shows which rows were taken.
    for (int row = 1; row <= 116; ++row) texts << QStringLiteral("r%1").arg(row);
    const ZerrowScores s = Profile().L(8, 1).female().scores();
    EXPECT_EQ(interpretationText(8, s, texts), QStringLiteral("r42\r\n\r\nr46"));
    // Level 5 would point to offset 4, row 5, but is held to offset 3, row 4.
    EXPECT_EQ(interpretationText(1, Profile().L(1, 5).scores(), texts),
              QStringLiteral("r1\r\n\r\nr4"));
    EXPECT_EQ(interpretationText(13, s, texts.mid(0, 50)), QString());  // rows missing
    // The last block must end on the last row of the table.
    EXPECT_EQ(textBlockStart(13) + textBlockSize(13) - 1, 116);

    ZerrowScores unscored = s;
    // Index 7 is scale 8. The levels stay as they were, so the shorter text can come only from the
    // missing score.
    unscored.answeredKeyed[7] = 0;  // no keyed item of 5 answered: the general paragraph alone
    EXPECT_EQ(scaleDisplayText(8, s, texts), QStringLiteral("r42\r\n\r\nr46"));
    EXPECT_EQ(scaleDisplayText(8, unscored, texts), QStringLiteral("r42"));
    unscored = s;
    // A negative corrected score makes the scale unscored too, even with a keyed item answered.
    unscored.corrected[7] = -1;
    EXPECT_EQ(scaleDisplayText(8, unscored, texts), QStringLiteral("r42"));
}

TEST(ZerrowRules, ScoreLineShowsCorrectedRawAndT)
{
    // T is kept in hundredths, so 7055 is shown as 70,55; the corrected score precedes the raw one
    // in brackets.
    ZerrowScores s = Profile().L(4, 2).T(4, 7055).scores();
    s.corrected[3] = 25;
    s.raw[3] = 21;
    EXPECT_EQ(scoreLine(4, s),
              QStringLiteral("Балл 25 (21)\r\nT-балл  70,55 (отчетливая выраженность)"));
    s.answeredKeyed[3] = 0;
    EXPECT_EQ(scoreLine(4, s), QStringLiteral("Балл\r\nПроцентиль\r\nТ-балл"));
}
