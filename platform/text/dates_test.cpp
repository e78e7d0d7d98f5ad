/*
 * Checks the conversion of dates to text and to day counts, the reading of typed dates, and ages
 * in months and years with their Russian wording. Tables hold the boundary cases. An invalid QDate
 * stands for no date: it becomes empty text, comes back from unreadable text and gives age 0.
 */
#include <gtest/gtest.h>

#include "text/Dates.h"

using namespace text;

TEST(Dates, TextRoundTrip) {
    EXPECT_EQ(dateToText(QDate(2005, 3, 5)), QStringLiteral("05.03.2005"));
    EXPECT_EQ(dateToText(QDate()), QString());
    EXPECT_EQ(dateToText(QDate(1000, 1, 1)), QStringLiteral("01.01.1000"));
    EXPECT_EQ(dateToText(QDate(9999, 12, 31)), QStringLiteral("31.12.9999"));
    // For a year below 1000 the expected text comes from Qt's own formatting instead of a literal.
    EXPECT_EQ(dateToText(QDate(999, 12, 31)), QDate(999, 12, 31).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(textToDate(QStringLiteral("05.03.2005")), QDate(2005, 3, 5));
    EXPECT_EQ(textToDate(QStringLiteral(" 5.3.2005 ")), QDate(2005, 3, 5));
    EXPECT_EQ(textToDate(QStringLiteral("29/02/2004")), QDate(2004, 2, 29));
    // A two-digit year falls in the current century: in 2030, say, 85 is read as 2085, even though
    // that lies ahead.
    const int century = QDate::currentDate().year() / 100 * 100;
    EXPECT_EQ(textToDate(QStringLiteral("01.01.85")), QDate(century + 85, 1, 1));
}

TEST(Dates, BadTextGivesInvalidDate) {
    // Impossible days and months, the year-first order, a three-digit year and trailing characters
    // are refused rather than adjusted.
    for (const char* bad : {"", "31.02.2005", "29.02.2005", "1.13.2000", "00.01.2000", "2005-03-05",
                            "05.03.205", "abc", "05.03.2005x"})
        EXPECT_FALSE(textToDate(QString::fromUtf8(bad)).isValid()) << bad;
}

TEST(Dates, OldEngineDayNumbers) {
    // Day 0 is 30.12.1899 and earlier dates count negative; both directions are checked for each
    // row.
    const struct {
        QDate date;
        int days;
    } cases[] = {
        {QDate(1899, 12, 30), 0},
        {QDate(1899, 12, 31), 1},
        {QDate(1900, 1, 1), 2},
        {QDate(1900, 3, 1), 61},  // no phantom 29.02.1900
        {QDate(2000, 1, 1), 36526},
        {QDate(1899, 12, 29), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateToDays(c.date), c.days) << c.date.toString().toStdString();
        EXPECT_EQ(daysToDate(c.days), c.date);
    }
}

TEST(Dates, AgeInWholeMonthsAndYears) {
    // From 15.03.1980 to 15.03.2005 is 25 * 12 = 300 months; one day less leaves the last month
    // unfinished, hence 299.
    const struct {
        QDate birth, at;
        int months;
    } cases[] = {
        {QDate(1980, 3, 15), QDate(2005, 3, 15), 300},
        {QDate(1980, 3, 15), QDate(2005, 3, 14), 299},
        {QDate(2000, 1, 31), QDate(2000, 2, 29), 1},  // last day of a shorter month
        {QDate(2000, 1, 31), QDate(2000, 2, 28), 0},
        {QDate(2000, 2, 29), QDate(2001, 2, 28), 12},
        {QDate(2000, 5, 10), QDate(2000, 5, 10), 0},
        {QDate(2005, 1, 1), QDate(2000, 1, 1), 0},  // testing before birth
        {QDate(), QDate(2000, 1, 1), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ageInMonths(c.birth, c.at), c.months)
            << c.birth.toString().toStdString() << " " << c.at.toString().toStdString();
        // Whole years drop the remainder: 299 months are 24 years.
        EXPECT_EQ(ageInYears(c.birth, c.at), c.months / 12);
    }
}

TEST(Dates, AgeMonthsByDaysRoundsHalvesToEven) {
    const QDate birth(1980, 3, 15), at(2005, 3, 15);
    // 25 * 365 days plus six leap days, 1984 to 2004.
    EXPECT_EQ(birth.daysTo(at), 9131);
    EXPECT_EQ(ageMonthsByDays(9131), 300);
    EXPECT_EQ(ageMonthsByDays(-9131), 300);
    EXPECT_EQ(ageMonthsByDays(0), 0);
    EXPECT_EQ(ageMonthsByDays(15), 0);  // 0.49 months
    EXPECT_EQ(ageMonthsByDays(16), 1);
}

TEST(Dates, RussianYearEndings) {
    // The last two digits decide first: 11 to 14 take "лет", so 111 does too, while 122 follows
    // its final 2.
    const struct {
        int years;
        const char* text;
    } cases[] = {
        {0, "0 лет"},    {1, "1 год"},    {2, "2 года"},   {4, "4 года"},   {5, "5 лет"},
        {11, "11 лет"},  {12, "12 лет"},  {14, "14 лет"},  {15, "15 лет"},  {21, "21 год"},
        {22, "22 года"}, {25, "25 лет"},  {101, "101 год"}, {111, "111 лет"}, {112, "112 лет"},
        {122, "122 года"},
    };
    for (const auto& c : cases) EXPECT_EQ(yearsText(c.years), QString::fromUtf8(c.text));
    EXPECT_EQ(ageText(301), QStringLiteral("25 лет 1 мес"));
    EXPECT_EQ(ageText(300), QStringLiteral("25 лет 0 мес"));
    EXPECT_EQ(ageText(133), QStringLiteral("11 лет 1 мес"));
}
