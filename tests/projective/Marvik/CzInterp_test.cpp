/*
 * Checks the signs, description text, grid places, response profile and pop-up texts of one
 * testing. The sign and description tests feed counts through wordsWith and ReactionsOf, with a
 * table whose texts are their own field names, so a wrong lookup shows up as a wrong line. The
 * display tests start from responses built by the shared helpers ResponseOf and PositionsPicked.
 * Expected strings are written out in full, so a change of spacing or wording in the output fails
 * here too.
 */
#include "CzInterp.h"

#include <gtest/gtest.h>

#include "CzTestResponses.h"

using namespace marvik;
using namespace marvik_test;

namespace {

const QString kDash = QString(QChar(0x2013));
const QString kPm = QString(QChar(0x00B1));

// Packs one factor's counts the way ReactionsOf unpacks them: plan 1, factor 3 with counts 3 and 0
// puts 48 into word 11. The other words stay 0, so the remaining factors read as "0".
ScaleWords wordsWith(int plan, int factor, int sym, int anti)
{
    ScaleWords w{};
    w[plan * 8 + factor] = qint16(16 * sym + anti);
    return w;
}

// Every field's text is its own name, so the assembled lines show which fields were read.
DescriptionTexts namedTexts()
{
    DescriptionTexts t;
    for (int f = 1; f <= 8; ++f)
        for (int k = 0; k <= 2; ++k)
            t.insert(FactorField(f, k), FactorField(f, k));
    // The general texts shared by the factors: five for a zero reaction, three for "±", then one
    // each for a plain and a marked "+" or "–".
    for (const char* g : {"fld00", "fld01", "fld02", "fld03", "fld04", "fld10", "fld11", "fld12",
                          "fld20", "fld30"})
        t.insert(QLatin1String(g), QLatin1String(g));
    return t;
}

// The lines a factor's block holds in the description, after its sign line.
QStringList blockOf(const QStringList& lines, const QString& signLine)
{
    // Compares whole lines, so the line that lists the eight signs together can't match. A sign
    // line that isn't found gives an empty block.
    const int at = int(lines.indexOf(signLine));
    if (at < 0)
        return {};
    QStringList out;
    // Stops at the empty line DescriptionLines puts after each factor, so a block containing an
    // empty text would be cut short.
    for (int i = at + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        out << lines[i];
    return out;
}

}  // namespace

TEST(FactorSigns, CountsOfAPlanGiveTheSignOfTheReaction)
{
    // The pairs sit on both sides of the thresholds: 1/1 is still "0" while 2/0 is "+", and 1/3 is
    // a plain dash while 0/4 gains a mark.
    const struct {
        int s, a;
        QString sign;
    } cases[] = {
        {0, 0, "0"},           {1, 1, "0"},           {0, 2, kDash},         {1, 3, kDash},
        {0, 4, kDash + "!"},   {0, 5, kDash + "!!"},  {0, 6, kDash + "!!!"}, {2, 0, "+"},
        {3, 1, "+"},           {2, 2, kPm},           {3, 3, kPm},           {2, 4, kPm + "!"},
        {4, 0, "+!"},          {4, 2, kPm + "!"},     {5, 1, "+!!"},         {6, 0, "+!!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactorSign(c.s, c.a), c.sign) << c.s << "/" << c.a;
}

TEST(Description, EachSignReadsTheTextsOfItsReaction)
{
    // One pick, as in the row for factor 6, still counts as a zero reaction and reads the five
    // zero texts. The rows for factors 2 and 5 carry two marks and so read fld30 in place of
    // fld20.
    const struct {
        int factor, sym, anti;
        QStringList texts;
    } cases[] = {
        {1, 2, 2, {"fldh0", "fld10", "fld11", "fld12"}},
        {2, 0, 5, {"flds1", "fld30"}},
        {4, 3, 0, {"fldy2", "fld20"}},  // the fourth factor's fields use the letter y
        {5, 5, 0, {"fldk2", "fld30"}},
        {8, 0, 3, {"fldm1", "fld20"}},
        {6, 1, 0, {"fldp0", "fld00", "fld01", "fld02", "fld03", "fld04"}},
    };
    for (const auto& c : cases) {
        const FactorReactions reactions = ReactionsOf(wordsWith(0, c.factor, c.sym, c.anti), 0);
        const QStringList lines = DescriptionLines(reactions, namedTexts(), {});
        // The sign comes from the reactions under test; this case judges the texts, and
        // FactorSigns covers the signs.
        const QString sign = reactions[c.factor - 1].Sign;
        EXPECT_EQ(blockOf(lines, sign + FactorHead(c.factor)), c.texts) << c.factor;
    }
}

TEST(Description, HeadingSignsAndNearestTypeFrameTheFactorTexts)
{
    DescriptionTexts texts = namedTexts();
    // Uses CRLF here and a bare line feed in the type's description below, so both kinds of line
    // break get split.
    texts.insert(QStringLiteral("fld20"), QStringLiteral("строка 1\r\nстрока 2"));
    const FactorReactions reactions = ReactionsOf(wordsWith(1, 3, 3, 0), 1);
    const QStringList lines = DescriptionLines(
        reactions, texts, {QStringLiteral("Тип 7"), QStringLiteral("НБСТ  33.3%"),
                           QStringLiteral("описание\nвторая строка")});
    // Has to stop the test on failure, since the next lines index into the list.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("              Значения потребностей"));
    // Eight blanks lead the line: six of indent and two before the first sign.
    EXPECT_EQ(lines[2], QStringLiteral("        0h  0s  +e  0hy  0k  0p  0d  0m"));
    // a text's own line breaks make lines
    EXPECT_EQ(blockOf(lines, QStringLiteral("+e")),
              (QStringList{"flde2", "строка 1", "строка 2"}));
    const int star = int(lines.indexOf(QStringLiteral("                                *  *  *")));
    // A missing separator gives -1, and mid(0) would then compare the whole list.
    ASSERT_GT(star, 0);
    // Runs to the end of the list, so anything added after the type's description fails as well.
    EXPECT_EQ(lines.mid(star + 1),
              (QStringList{"", " Наиболее Близкий Стандартный Тип", " Тип 7",
                           " степень соответсвия НБСТ  33.3%", "", "описание", "вторая строка"}));
}

TEST(Displays, PickKindPlacesPicksByPlanAndSeries)
{
    // Each triple is series, factor and code; the response gets two foreground picks in series 1
    // and two background picks in series 2.
    const CzResponse r = ResponseOf({{1, 1, 1}, {1, 2, 3}, {2, 1, 5}, {2, 2, 8}}, true);
    const PositionTable pos = BuildFactorPositionTable();
    // PickKind wants the card's position, so the factor is looked up in the position table first.
    auto kind = [&](int plan, int s, int f) { return PickKind(r, plan, s, pos[s - 1][f - 1]); };
    // sympathetic picks of series 1 lie in the bottom row, antipathetic ones in the top row
    EXPECT_EQ(kind(0, 1, 1).kind, PickKindValue::Sym);
    EXPECT_EQ(kind(0, 1, 1).row, 5);
    EXPECT_EQ(kind(0, 1, 2).kind, PickKindValue::Anti);
    EXPECT_EQ(kind(0, 1, 2).row, 0);
    EXPECT_EQ(kind(0, 2, 1).kind, PickKindValue::None);  // a background pick
    EXPECT_EQ(kind(1, 2, 1).kind, PickKindValue::Sym);
    // Series 2 gives 6 - 2 = 4, one row above the sympathetic picks of series 1.
    EXPECT_EQ(kind(1, 2, 1).row, 4);
    EXPECT_EQ(kind(1, 2, 2).kind, PickKindValue::Anti);
    EXPECT_EQ(kind(1, 1, 1).kind, PickKindValue::None);
    // Plan 2 accepts picks of both plans.
    EXPECT_EQ(kind(2, 1, 2).kind, PickKindValue::Anti);
    EXPECT_EQ(kind(2, 2, 1).kind, PickKindValue::Sym);
}

TEST(Displays, ResponseProfileKeepsThePlansPicksInTheirColours)
{
    const CzResponse r = PositionsPicked(8, true);
    const auto fore = ResponseChartPoints(r, 0);
    const auto back = ResponseChartPoints(r, 1);
    const auto both = ResponseChartPoints(r, 2);
    // A separate copy of the colours, so a changed entry in the code is noticed.
    const quint32 colours[9] = {0, 0x0000FF, 0x000080, 0xFF0000, 0x800000,
                                0x0000FF, 0x000080, 0xFF0000, 0x800000};
    // Looks at the first eight points, which are series 1, where the card at position p carries
    // code p.
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(fore[p - 1].value, p <= 4 ? p : 0) << p;
        EXPECT_EQ(back[p - 1].value, p >= 5 ? p : 0) << p;  // foreground picks show 0
        EXPECT_EQ(both[p - 1].value, p);
        EXPECT_EQ(both[p - 1].colour, colours[p]);
        // A hidden pick must lose its colour along with its value.
        EXPECT_EQ(back[p - 1].colour, p >= 5 ? colours[p] : 0u);
    }
}

TEST(Displays, CompletionTextAndPopUps)
{
    // Four picks in each of six series make the 24 expected below. The count and the background
    // flag are then changed by hand, as CompletionText reads nothing else of the response.
    CzResponse r = PositionsPicked(4, false);
    EXPECT_EQ(CompletionText(true, r, true), QStringLiteral("Тест завершен.\r\n24 из 24"));
    r.PickCount = 10;
    EXPECT_EQ(CompletionText(true, r, false), QStringLiteral("Тест незавершен.\r\n10 из 24"));
    r.BackgroundOn = true;
    EXPECT_EQ(CompletionText(true, r, false), QStringLiteral("Тест незавершен.\r\n10 из 48"));
    // The missing picks win over the count of 10 still held in r.
    EXPECT_EQ(CompletionText(false, r, false), QStringLiteral("Тестирование\r\nне проводилось"));

    // portrait 11 is card 3 of series 2, factor e
    EXPECT_EQ(PortraitInfoText(3, 11), QStringLiteral("3 №11 (3e.II)"));
    // With a negative code the number goes but the blank before "№" stays.
    EXPECT_EQ(PortraitInfoText(-1, 48), QStringLiteral(" №48 (8e.VI)"));

    const FactorReactions reactions = ReactionsOf(wordsWith(0, 3, 2, 0), 0);
    // Twelve characters reach from the leading line break to the first blank of the vector's text.
    EXPECT_EQ(VectorPopupText(1, reactions).left(12), QStringLiteral("\r\n  P + 0\r\n "));
    EXPECT_TRUE(VectorPopupText(3, reactions).startsWith(QStringLiteral("  C 0 0\r\n Влечение к общению: ")));
    // 54 characters make 1.5 lines, rounded to 2; 90 make 2.5, rounded to 2
    EXPECT_EQ(FactorPopupText(reactions[2], 3, QString(54, QLatin1Char('a'))).lines, 5);
    EXPECT_EQ(FactorPopupText(reactions[2], 3, QString(90, QLatin1Char('a'))).lines, 5);
    // 91 is two full lines and 19 characters, just over half a line, so it rounds up to 3 and
    // gives 6.
    EXPECT_EQ(FactorPopupText(reactions[2], 3, QString(91, QLatin1Char('a'))).lines, 6);
    // The abbreviation of the fourth factor fills its three characters with one leading blank.
    EXPECT_TRUE(FactorPopupText(reactions[3], 4, QStringLiteral("t")).text.startsWith(QStringLiteral("0 hy\r\nt")));
}
