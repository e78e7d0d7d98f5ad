#pragma once
// The packed form of a test battery as saved batteries store it: 16 bytes, test n is bit
// ((n - 1) mod 7) + 1 of byte (n - 1) div 7; bit 0 of every byte is always set.

#include <QByteArray>
#include <QVector>

namespace shell {

inline constexpr int kBatteryBitsLength = 16;

QByteArray emptyBatteryBits();
bool batteryHasTest(const QByteArray& bits, int noTest);
// A copy of bits (normalised to 16 bytes) with test noTest added or removed.
QByteArray withBatteryTest(const QByteArray& bits, int noTest, bool on);
QByteArray batteryBitsFromTests(const QVector<int>& tests);
// The tests of bits in ascending number.
QVector<int> testsFromBatteryBits(const QByteArray& bits);

}  // namespace shell
