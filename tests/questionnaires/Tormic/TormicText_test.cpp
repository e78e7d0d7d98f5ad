#include "TormicText.h"

#include <gtest/gtest.h>

using namespace tormic;

namespace {

Answers everyItem(quint8 code) {
    Answers a;
    a.fill(code);
    return a;
}

// Every item of the scale answered so that its slots earn the given points in turn (2 keyed,
// 1 "Не могу выбрать", 0 the other answer); the other scales stay unanswered.
void answerScale(Answers& a, int scale, std::initializer_list<int> points) {
    auto slot = scaleKey(scale).begin();
    for (int p : points) {
        const quint8 keyed = slot->key == 0 ? kYes : kNo;
        const quint8 other = slot->key == 0 ? kNo : kYes;
        a[slot->item - 1] = p == 2 ? keyed : p == 1 ? kCannot : other;
        ++slot;
    }
}

}  // namespace

TEST(TormicText, NothingAnsweredNamesOnlyTheLowPoles) {
    const QStringList lines = ResultTextScores(CalcEysFactors(blankAnswers()));
    const QStringList expected = {
        QString(), QStringLiteral(" Факторы и шкалы"), QString(),
        QStringLiteral(" Интроверсия"), QStringLiteral(" -E1 замкнутость"),
        QStringLiteral(" -E2 пассивность"), QStringLiteral(" -E3 робость"), QString(),
        QStringLiteral(" Уравновешенность"), QStringLiteral(" -N1 уравновешенность"),
        QStringLiteral(" -N2 cамооценка"), QStringLiteral(" -N3 удовлетворенность"), QString(),
        QStringLiteral(" Осторожность"), QStringLiteral(" -P1 осторожность"),
        QStringLiteral(" -P2 контролируемость"), QStringLiteral(" -P3 ответственность"),
        QString(), QStringLiteral(" Ложь"), QString()};
    EXPECT_EQ(lines, expected);
}

// A scale named by its points would call 14 points on 12 answered items low, by its deviation
// high: the text file and the report both follow the deviation, as the factor lines do. The
// neutral point itself (15 on 15, 20 on 20) names the low pole in both.
TEST(TormicText, TextFileAndReportNameAPoleByOneRule) {
    const struct {
        const char* what;
        std::initializer_list<int> points;
        bool high;
    } cases[] = {
        {"21 points on 15 items", {2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {"15 points on 15 items", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"20 on 20", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"14 points on 12 items", {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {"19 points on 20 items", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
         false},
    };
    for (const auto& c : cases) {
        Answers a = blankAnswers();
        answerScale(a, 2, c.points);
        const EysScores s = CalcEysFactors(a);
        const QString pole = scalePoleName(2, c.high);
        const QString text = ScoreWithNorms(s, 's', 2).text;
        EXPECT_EQ(ResultTextScores(s).at(5), QStringLiteral(" ") + pole + text) << c.what;
        EXPECT_EQ(ReportLines(s).at(2), pole + text) << c.what;
        // The factor follows its deviation too, in both.
        const QString factor = factorPoleName(1, c.high) + ScoreWithNorms(s, 'f', 1).text;
        EXPECT_EQ(ResultTextScores(s).at(3), QStringLiteral(" ") + factor) << c.what;
        EXPECT_EQ(ReportLines(s).at(0), factor) << c.what;
    }
}

TEST(TormicText, ReportHasThirteenLinesAndDescribesOnlyAnsweredScales) {
    const EysScores all = CalcEysFactors(everyItem(kCannot));
    const QStringList lines = ReportLines(all);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("Интроверсия: 20 (15,20; 0,00)"));
    EXPECT_EQ(lines[12].left(6), QStringLiteral("Ложь: "));
    // Deviation 0 everywhere: the low poles, and the lie scale's row.
    EXPECT_EQ(ReportDescriptionRows(all), (QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 19}));

    Answers a = everyItem(kCannot);
    for (const KeySlot& k : scaleKey(1)) a[k.item - 1] = kNoAnswer;  // E1 unanswered
    answerScale(a, 3, {2});                                            // E3 above neutral
    EXPECT_EQ(ReportDescriptionRows(CalcEysFactors(a)),
              (QList<int>{4, 5, 8, 10, 12, 14, 16, 18, 19}));
    EXPECT_TRUE(ReportDescriptionRows(CalcEysFactors(blankAnswers())).isEmpty());
}

TEST(TormicText, ScorePanelShowsScorePercentileAndDegree) {
    Answers a = blankAnswers();
    answerScale(a, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    const EysScores s = CalcEysFactors(a);
    EXPECT_EQ(ScorePanelText(s, 's', 3),
              QStringLiteral("Балл 40 \r\nПроцентиль 99,94\r\nСильная выраженность (100,00%)"));
    // The factor pro-rated to 20 answered items: 40 points on E3's 20 items.
    EXPECT_EQ(ScorePanelText(s, 'f', 1).left(13), QStringLiteral("Балл 40,00 \r\n"));
    EXPECT_EQ(ScorePanelText(s, 's', 1),
              QStringLiteral("Балл\r\nПроцентиль\r\nСтепень выраженности"));
}
