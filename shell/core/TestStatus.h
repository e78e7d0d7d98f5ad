#pragma once
// The subject's test status string: one character per test number, '*' when the subject has a
// complete result row of that test. Readers take anything but '*' as not done; writers replace
// one character in place and never lengthen the string (the common unit's writer).

#include <QString>

namespace shell {

// The character at the 1-based position within the first 64 characters; '\0' when the string
// is too short.
QChar statusChar(const QString& test, int pos);
bool statusDone(const QString& test, int noTest);
// What a manual status check writes: '0' becomes '*', anything else '0'.
QChar flippedStatusChar(QChar current);

// The status icon of a test: 0 done and in the battery, 1 not done in the battery,
// 2 done outside it, 3 not done outside it.
enum StatusIcon { IconBatteryDone = 0, IconBatteryOpen = 1, IconDone = 2, IconOpen = 3 };
int statusIcon(const QString& test, int noTest, bool inBattery);

}  // namespace shell
