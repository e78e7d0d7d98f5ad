/*
 * Checks the printf-like format function, rounding to whole numbers and the printing of fractions
 * given as two integers. format and formatFraction send halves away from zero, while roundHalfEven
 * sends them to the even neighbour, so the tables hold values on a half and just beside it. The
 * decimal separator follows the default locale: some tests expect it to be Russian already, and
 * the last one sets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QLocale>

#include "text/Format.h"
#include "framework/testsupport/DefaultLocale.h"

using namespace text;

// One row of the table: pattern and expected are UTF-8, and args are taken in order unless a
// specifier gives an index, as in %1:s.
struct FormatCase {
    const char* pattern;
    QVariantList args;
    const char* expected;
};

// Under the interface's locale (the Russian one, as the programs run): a decimal comma.
TEST(Format, Patterns) {
    // This test does not set the locale itself; stopping here avoids a failure for each row with a
    // fraction.
    ASSERT_EQ(text::decimalSeparator(), QLatin1Char(','));
    // Precision depends on the type: the least number of digits for %d and %x (-5 with .3 is -005,
    // the sign not counted), the greatest length for %s, decimals for %f, significant digits for
    // %e (-0.000123 with .3 is -1,23E-004). A value that %f rounds to zero loses its minus.
    const FormatCase cases[] = {
        {"%d", {42}, "42"},
        {"%3d. ", {7}, "  7. "},
        {"%3d", {12345}, "12345"},  // width never cuts
        {"%-5d|", {-3}, "-3   |"},
        {"%.3d", {-5}, "-005"},
        {"%6d", {qint64(-1234567890123LL)}, "-1234567890123"},
        {"%d%%", {50}, "50%"},
        {"%s и %s", {QStringLiteral("Кот"), QStringLiteral("пёс")}, "Кот и пёс"},
        {"[%5s][%-5s]", {QStringLiteral("ab"), QStringLiteral("cd")}, "[   ab][cd   ]"},
        {"%.2s", {QStringLiteral("абв")}, "аб"},
        {"%1.2f", {62.35}, "62,35"},
        {"%1.2f", {-0.001}, "0,00"},
        {"%0.1f", {2.25}, "2,3"},    // halves away from zero, as printed before
        {"%0.1f", {-2.25}, "-2,3"},
        {"%1.2f", {2.675}, "2,67"},  // the double is just below the half
        {"%0.2f", {0.125}, "0,13"},
        {"%0.0f", {0.5}, "1"},
        {"%1.0f", {99.5}, "100"},
        {"%5.1f|", {3.14159}, "  3,1|"},
        {"%-7.2f|", {1.0}, "1,00   |"},
        {"%15.1f", {1234567.89}, "      1234567,9"},
        {"%f", {1.0 / 3.0}, "0,33"},
        {"%4.1f", {9.96}, "10,0"},
        {"%x", {255}, "FF"},
        {"Code %x", {-1}, "Code FFFFFFFF"},
        {"%.4x", {10}, "000A"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-0.000123}, "-1,23E-004"},
        {"%g", {0.5}, "0,5"},
        {"%g", {100.0}, "100"},
        {"%g", {1e20}, "1E20"},
        {"%*d", {4, 7}, "   7"},
        {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
        {" балл %d (%d)", {12, 10}, " балл 12 (10)"},
        {"Процентиль %2.2f", {5.0}, "Процентиль 5,00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected))
            << "pattern " << c.pattern;
    }
}

TEST(Format, InitializerListForm) {
    EXPECT_EQ(format(QStringLiteral("Шкала %s  %1.2f (%d)"), {QStringLiteral("Do"), 62.35, 30}),
              QStringLiteral("Шкала Do  62,35 (30)"));
}

TEST(Format, BadSpecifiersAreCopied) {
    // Missing argument, unknown type, a lone % at the end: shown rather than lost.
    EXPECT_EQ(format(QStringLiteral("%d and %d"), {1}), QStringLiteral("1 and %d"));
    // The unknown specifier uses up no argument, so 3 is still there for %d.
    EXPECT_EQ(format(QStringLiteral("%k%d"), {3}), QStringLiteral("%k3"));
    EXPECT_EQ(format(QStringLiteral("100%"), {}), QStringLiteral("100%"));
}

TEST(RoundHalfEven, TiesGoToEven) {
    // The neighbours made with nextafter show that only an exact half is a tie: 2.5 gives 2, the
    // next double above it gives 3. Values outside int stop at its limits, and NaN gives 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.5, -4},
        {49.5, 50},
        {0.49999999999999994, 0},  // floor(x + 0.5) would give 1
        {std::nextafter(0.5, 1.0), 1},
        {std::nextafter(2.5, 3.0), 3},
        {std::nextafter(2.5, 2.0), 2},
        {std::nextafter(-2.5, -3.0), -3},
        {4503599627370497.0, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {299.8686371100164, 300},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << "value " << c.value;
    // This is 2^52 + 1, where doubles are 1 apart: adding 0.5 before flooring would give the even
    // 4503599627370498.
    EXPECT_EQ(roundHalfEven64(4503599627370497.0), 4503599627370497LL);
    EXPECT_EQ(roundHalfEven64(-2.5), -2);
}

TEST(FormatFraction, HalvesOfTheFractionGoAwayFromZero) {
    // A zero denominator prints as zero, and a negative one carries its sign to the result: 1/-4
    // is -0,25.
    const struct {
        qint64 num, den;
        int decimals;
        const char* expected;
    } cases[] = {
        {1, 3, 1, "0,3"},        {100, 3, 1, "33,3"},   {200, 3, 1, "66,7"},
        {625, 100, 1, "6,3"},    {145, 1000, 2, "0,15"}, // 0.145 is no double: still a half
        {-625, 100, 1, "-6,3"},  {100, 1, 1, "100,0"},  {0, 7, 1, "0,0"},
        {1, 2, 0, "1"},          {5, 0, 1, "0,0"},      {1, -4, 2, "-0,25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFraction(c.num, c.den, c.decimals), QLatin1String(c.expected))
            << c.num << "/" << c.den;
    // The result is scaled by 10^decimals: 2/3 is 666.67 thousandths, so 667, and -1/8 is -12.5
    // hundredths, so -13.
    EXPECT_EQ(roundFractionAway(2, 3, 3), 667);
    EXPECT_EQ(roundFractionAway(-1, 8, 2), -13);
}

// Numbers people read carry the interface's decimal separator: the comma of the Russian
// interface, the point of the C locale.
TEST(Format, DecimalSeparatorIsTheInterfaces) {
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    EXPECT_EQ(text::decimalSeparator(), QLatin1Char(','));
    const struct {
        QString pattern;
        double value;
        QString text;
    } cases[] = {
        {QStringLiteral("%1.2f"), 1.0, QStringLiteral("1,00")},
        {QStringLiteral("%0.1f"), -2.5, QStringLiteral("-2,5")},
        {QStringLiteral("%e"), 1.5, QStringLiteral("1,50000000000000E+000")},
        {QStringLiteral("%g"), 0.25, QStringLiteral("0,25")},
        {QStringLiteral("%g"), 12.5, QStringLiteral("12,5")},
        {QStringLiteral("%d"), 7.0, QStringLiteral("7")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::format(c.pattern, {c.value}), c.text) << c.pattern.toStdString();
    EXPECT_EQ(text::formatFraction(1, 3, 1), QStringLiteral("0,3"));
    EXPECT_EQ(text::formatFraction(200, 2, 1), QStringLiteral("100,0"));

    // From here to the end of the test the C locale is the default, and the same values carry a
    // point.
    const testsupport::DefaultLocale c(QLocale::c());
    EXPECT_EQ(text::format(QStringLiteral("%1.2f"), {1.0}), QStringLiteral("1.00"));
    EXPECT_EQ(text::formatFraction(1, 3, 1), QStringLiteral("0.3"));
}
