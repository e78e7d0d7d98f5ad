/*
 * Reads one position of the status string through a bounds-checked accessor, so an empty or short
 * string gives a null character and its test counts as not done, in the battery or outside it.
 */
#include "TestStatus.h"

#include "TestNumbers.h"

namespace shell {

QChar statusChar(const QString& test, int pos) {
    if (pos < 1 || pos > kStatusLength || pos > test.size()) return QChar();
    return test.at(pos - 1);
}

bool statusDone(const QString& test, int noTest) {
    return statusChar(test, noTest) == QLatin1Char('*');
}

QChar flippedStatusChar(QChar current) {
    return current == QLatin1Char('0') ? QLatin1Char('*') : QLatin1Char('0');
}

int statusIcon(const QString& test, int noTest, bool inBattery) {
    const bool done = statusDone(test, noTest);
    if (inBattery) return done ? IconBatteryDone : IconBatteryOpen;
    return done ? IconDone : IconOpen;
}

}  // namespace shell
