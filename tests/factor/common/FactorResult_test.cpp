/*
 * Checks the captions, the scoring with and without norms or answers, and the choice of sample
 * texts. The inputs sit on the edges where the outcome changes: stens 5 and 6, one item short of
 * the end, and texts of equal length.
 */
#include <gtest/gtest.h>

#include "FactorResult.h"

using namespace factor;

TEST(FactorResult, CaptionsOfTheResult) {
    EXPECT_EQ(answeredText(0, 120), QStringLiteral("Вып. заданий 0"));
    EXPECT_EQ(answeredText(119, 120), QStringLiteral("Вып. заданий 119"));
    EXPECT_EQ(answeredText(142, 142), QStringLiteral("Тест завершен (142)"));
    EXPECT_EQ(factorCaption(QStringLiteral("Q3"), 5), QStringLiteral("Q3-"));
    EXPECT_EQ(factorCaption(QStringLiteral("A"), 6), QStringLiteral("A+"));
    // Sten 0, which stands for no result, still gets a caption and falls on the minus side.
    EXPECT_EQ(factorCaption(QStringLiteral("B"), 0), QStringLiteral("B-"));
}

TEST(FactorResult, ScoresWithoutNormsOrAnswersHaveNoStens) {
    const Scorer scorer(Build::Children, 1);
    ItemAnswers all(120);
    for (int i = 1; i <= 120; ++i) all.set(i, 1);
    const QVector<StenBounds> bounds =
        BuildStenBounds(1, QVector<qint32>(14, 50), QVector<qint32>(14, 20), 10);

    // The raw scores do not depend on the norm set, so they are present although all 16 stens, 12
    // primary and 4 secondary, are 0.
    const Result noNorms = scorer.score(all, {});
    EXPECT_EQ(noNorms.raw.raw.value(0), 6);
    EXPECT_EQ(noNorms.stens, QVector<int>(16, 0));
    EXPECT_TRUE(noNorms.ruleHits.isEmpty());

    const Result noAnswers = scorer.score(ItemAnswers(120), bounds);
    EXPECT_EQ(noAnswers.answered, 0);
    EXPECT_EQ(noAnswers.stens, QVector<int>(16, 0));
    EXPECT_TRUE(noAnswers.ruleHits.isEmpty());

    const Result scored = scorer.score(all, bounds);
    EXPECT_EQ(scored.answered, 120);
    ASSERT_EQ(scored.stens.size(), 16);
    for (int s : scored.stens) EXPECT_TRUE(s >= 1 && s <= 10);
}

TEST(FactorResult, SampleTextsTakeTheLongestOnesWithTheirTieRules) {
    // One line per ten characters.
    const auto lines = [](const QString& t) { return int(t.size() + 9) / 10; };
    // The questions have 12, 16 and 14 characters; (12 + 9) / 10, (16 + 9) / 10 and (14 + 9) / 10
    // all give 2 lines, so length alone decides. In the first answer column "aaa" and "xxx" tie as
    // well.
    const QVector<SampleItem> items = {
        {QStringLiteral("123456789012"), {QStringLiteral("aaa"), QStringLiteral("bb"), QString()}},
        {QStringLiteral("1234567890123456"), {QStringLiteral("xxx"), QStringLiteral("bbb"), QStringLiteral("cc")}},
        {QStringLiteral("12345678901234"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ccc")}},
    };
    const SampleTexts s = FindLongestTexts(items, lines);
    EXPECT_EQ(s.qstn, QStringLiteral("1234567890123456"));  // two lines each: the longer text
    EXPECT_EQ(s.rsp[0], QStringLiteral("aaa"));             // the first of equal length
    EXPECT_EQ(s.rsp[1], QStringLiteral("bbb"));
    EXPECT_EQ(s.rsp[2], QStringLiteral("ccc"));
    EXPECT_EQ(s.longestAnswer, QStringLiteral("ccc"));  // equal lengths: the later column
    EXPECT_EQ(FindLongestTexts({}, lines).qstn, QString());
}
