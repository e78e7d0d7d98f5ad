#pragma once
// Dates as the old programs showed and counted them.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace text {

// "dd.mm.yyyy"; an invalid date gives an empty text.
QString dateToText(const QDate& date);
// The same text appended as bytes (exports write one per row).
void appendDateText(const QDate& date, QByteArray& out);

// Reads "d.m.yyyy" or "d.m.yy" (day and month of one or two digits, '.', '/' or '-' between).
// A two-digit year falls in the current century, as the old date conversion did. Anything else,
// or a day that does not exist, gives an invalid date.
QDate textToDate(const QString& text);

// The old engine's day numbers: 30.12.1899 is day 0, 31.12.1899 day 1, 01.01.1900 day 2.
int dateToDays(const QDate& date);
QDate daysToDate(int days);

// Whole calendar months and years lived from birth to `at` (0 when `at` is not later). Someone
// born on 29 February or the 31st completes the month on the last day of a shorter month.
int ageInMonths(const QDate& birth, const QDate& at);
int ageInYears(const QDate& birth, const QDate& at);

// The age kept in result rows: the days between the dates divided by 30.45, rounded with
// halves to even (15.03.1980 to 15.03.2005: 9131 days, 300 months).
int ageMonthsByDays(int days);

// "1 год", "2 года", "5 лет", "11 лет", "21 год", "111 лет".
QString yearsText(int years);
// Years and the rest in months: "25 лет 1 мес".
QString ageText(int months);

}  // namespace text
