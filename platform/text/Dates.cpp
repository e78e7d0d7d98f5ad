/*
 * Converts dates to and from text and day numbers, and counts and words ages. The two writers give
 * the same text, one as a QString and one as bytes added to a buffer. Calendar ages rest on
 * ageInMonths, while ageMonthsByDays works from a day count alone and can differ from it. ageText
 * builds on yearsText, so the Russian plural rule is kept in one place.
 */
#include "Dates.h"

#include <QRegularExpression>
#include <cstdlib>

#include "Format.h"

namespace text {
namespace {
const QDate kDayZero(1899, 12, 30);
}

QString dateToText(const QDate& date) {
    if (!date.isValid()) return {};
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Four-digit years, the usual case, without the format parser (exports write one per row).
    if (y >= 1000 && y <= 9999) {
        // One character is computed per place, which is why only years of exactly four digits come
        // here. The array has no terminator, so its length is passed on explicitly.
        const char16_t text[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'.',
                                   char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'.',
                                   char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                                   char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
        return QString(reinterpret_cast<const QChar*>(text), 10);
    }
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

void appendDateText(const QDate& date, QByteArray& out) {
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // An invalid date also takes this path; dateToText then gives an empty text and nothing is
    // appended.
    if (!date.isValid() || y < 1000 || y > 9999) {
        out += dateToText(date).toLatin1();
        return;
    }
    const char text[10] = {char('0' + d / 10),    char('0' + d % 10),        '.',
                           char('0' + m / 10),    char('0' + m % 10),        '.',
                           char('0' + y / 1000),  char('0' + y / 100 % 10),  char('0' + y / 10 % 10),
                           char('0' + y % 10)};
    out.append(text, 10);
}

QDate textToDate(const QString& text) {
    // Static, so the pattern is compiled once. The two separators need not match, blanks around
    // the date are accepted, and a year of three digits fails.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4}|\\d{2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // The century comes from today's clock: with a current year of 2024, 2024 / 100 * 100 = 2000,
    // so "05" becomes 2005.
    if (m.captured(3).size() == 2) year += QDate::currentDate().year() / 100 * 100;
    return QDate(year, month, day);  // invalid when the day does not exist
}

// QDate::daysTo gives 0 for an invalid date, the same number as day zero itself, so validity has
// to be checked beforehand where it matters.
int dateToDays(const QDate& date) { return static_cast<int>(kDayZero.daysTo(date)); }

QDate daysToDate(int days) { return kDayZero.addDays(days); }

int ageInMonths(const QDate& birth, const QDate& at) {
    if (!birth.isValid() || !at.isValid() || at <= birth) return 0;
    int months = (at.year() - birth.year()) * 12 + (at.month() - birth.month());
    // The month is complete on the same day number, or on the last day of a shorter month.
    const bool lastDay = at.day() == at.daysInMonth();
    // From 31.01.2001 to 28.02.2001 the difference is 1 and stays 1, because the 28th ends the
    // month. To 27.02.2001 it drops to 0.
    if (at.day() < birth.day() && !lastDay) --months;
    return qMax(months, 0);
}

int ageInYears(const QDate& birth, const QDate& at) { return ageInMonths(birth, at) / 12; }

int ageMonthsByDays(int days) { return roundHalfEven(std::abs(days) / 30.45); }

QString yearsText(int years) {
    const int n = std::abs(years);
    const int last2 = n % 100;
    const int last = n % 10;
    const char* ending = " лет";
    // The last two digits 11 to 14 keep the default ending whatever the last digit is: 111 has
    // last2 = 11 and is skipped, while 21 goes on to the test of its last digit 1.
    if (last2 < 11 || last2 > 14) {
        if (last == 1)
            ending = " год";
        else if (last >= 2 && last <= 4)
            ending = " года";
    }
    return QString::number(years) + QString::fromUtf8(ending);
}

QString ageText(int months) {
    // 301 months split into 25 years and a rest of 1; the months are written even when the rest is
    // 0.
    return yearsText(months / 12) + QStringLiteral(" ") + QString::number(months % 12) +
           QStringLiteral(" мес");
}

}  // namespace text
