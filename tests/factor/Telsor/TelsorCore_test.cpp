/*
 * Checks the quality profile's values and texts, the layout of the report memo and the palette
 * list against fixed expectations. The stens() helper builds a neutral profile with a few factors
 * changed, so each expected value can be worked out by hand. Positions and palette indices are
 * written as plain numbers, which makes the tests fail when either list is reordered.
 */
#include <gtest/gtest.h>

#include "FactorDefs.h"
#include "TelsorCore.h"

#include <QRegularExpression>
#include <QSet>
#include "text/Colors.h"

using namespace telsor;

namespace {

// Stens of the 16 factors in the adult order, all 5 but those given.
QVector<int> stens(std::initializer_list<std::pair<const char*, int>> given) {
    // Sten 5 gives value 0 for ordinary and reversed factors alike, so unnamed factors stay
    // neutral. An abbreviation must exist in the adult order, or indexOf() returns -1 and the
    // write falls outside the list.
    QVector<int> s(16, 5);
    for (const auto& [abbr, sten] : given) s[factor::adultOrder().indexOf(abbr)] = sten;
    return s;
}

}  // namespace

TEST(QualityGroups, ValuesTurnTheUnfavourablePoleNegative) {
    // An assertion that stops the test, since the lines below rely on sixteen positions.
    ASSERT_EQ(qualityPositions().size(), kPositions);
    QStringList order;
    for (const QualityPosition& p : qualityPositions()) order << p.factor;
    EXPECT_EQ(order.join(' '), QStringLiteral("C L O Q4 Q3 E G H A F I Q2 B M N Q1"));
    const QVector<int> s = stens({{"L", 2}, {"C", 5}, {"H", 9}, {"Q4", 10}});
    EXPECT_EQ(qualityValue(1, s), 3);    // L, 5 - 2
    EXPECT_EQ(qualityValue(0, s), 0);    // C at 5
    EXPECT_EQ(qualityValue(7, s), 4);    // H, 9 - 5
    EXPECT_EQ(qualityValue(3, s), -5);   // Q4, 5 - 10
    EXPECT_EQ(qualityFactor(7), factor::adultOrder().indexOf("H"));
    EXPECT_EQ(qualityExplanation(1, 3),
              QStringLiteral("\r\nЭМОЦИОНАЛЬНЫЕ КАЧЕСТВА: Фактор  L^ 3\r\nДружелюбность, уживчивость"));
    // Value 0 reads as the low pole.
    EXPECT_TRUE(qualityExplanation(0, 0).endsWith(
        QStringLiteral("Эмоциональная неустойчивость, невротизация, утомляемость")));
    // The label "  I" has two blanks of its own, and with the one after "Фактор" that makes three.
    EXPECT_TRUE(qualityExplanation(10, -1).contains(QStringLiteral("Фактор   I^ -1")));
    EXPECT_EQ(qualityGroupColour(3, true), 0xF0CAA6);
    EXPECT_EQ(qualityGroupColour(0, false), text::clMaroon);
}

// E at 7 has value 2 and drops out, leaving the volitional group empty; A at 9 gives 4 and M at 1
// gives -4, so both are listed.
TEST(QualityGroups, ReportMemoListsTheMarkedFactors) {
    // Volitional qualities all within -2..2: only the heading; the emotional four always.
    const QString memo = qualityReportMemo(stens({{"E", 7}, {"A", 9}, {"M", 1}}));
    const QStringList lines = memo.split(QStringLiteral("\r\n"));
    const int emotional = int(lines.indexOf(QStringLiteral("ЭМОЦИОНАЛЬНЫЕ КАЧЕСТВА")));
    const int volitional = int(lines.indexOf(QStringLiteral("ВОЛЕВЫЕ КАЧЕСТВА")));
    const int communicative = int(lines.indexOf(QStringLiteral("КОММУНИКАТИВНЫЕ КАЧЕСТВА")));
    // Checked before the line numbers are used, as indexOf() gives -1 for a missing heading.
    ASSERT_GE(emotional, 0);
    EXPECT_EQ(volitional, emotional + 4 + 3);  // four factors, an empty line, the group's own
    EXPECT_EQ(lines[volitional + 1], QString());
    // A is the first position of its group, so its line follows the heading directly.
    EXPECT_EQ(lines[communicative + 1],
              QStringLiteral("Фактор  A^ (4)    Общительность, доброжелательность"));
    EXPECT_TRUE(memo.contains(QStringLiteral("Фактор  M^ (-4)    Практичность, прагматичность")));
}

TEST(Palette, DefaultIndicesAndTheColourList) {
    const BarPalette p;
    EXPECT_EQ(paletteColours().value(p.negative), text::clMaroon);
    EXPECT_EQ(paletteColours().value(p.positive), text::clGreen);
    EXPECT_EQ(paletteColours().value(p.text), text::clSilver);
    EXPECT_EQ(paletteColours().value(9), text::clRed);
    EXPECT_EQ(paletteColours().value(10), text::clLime);
    EXPECT_EQ(paletteColours().value(16), text::clMoneyGreen);
    EXPECT_EQ(paletteColourName(0), QStringLiteral("Черный"));
    EXPECT_EQ(paletteColourName(13), QStringLiteral("Пурпурный"));
    EXPECT_EQ(paletteColourName(35), QStringLiteral("Поверхность кнопки"));
    // The list a user picks from: every entry named, in Russian only, no two alike.
    QSet<QString> seen;
    // Going by index tests colours and names as a pair: a name missing for some colour would come
    // back empty.
    for (int i = 0; i < paletteColours().size(); ++i) {
        const QString name = paletteColourName(i);
        EXPECT_FALSE(name.isEmpty()) << i;
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << i;
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen << name;
    }
    // Sixteen standard colours and four extra ones fill 0..19, so 20 is the first system colour.
    EXPECT_TRUE(text::isSystemColor(paletteColours().value(20)));
}
