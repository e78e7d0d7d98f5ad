/*
 * Packs test numbers into a byte string and reads them back, seven tests to a byte. Building a
 * battery starts from the empty value and adds the tests one by one through withBatteryTest, which
 * pads its input to full length first. Reading does not pad, so a short value has no tests past
 * its end. A number that isTestNumber rejects reads as absent and is neither added nor removed.
 */
#include "BatteryBits.h"

#include "TestNumbers.h"

namespace shell {

namespace {

// A stored value may be shorter than 16 bytes or lack bit 0; what it names stays, the rest is
// filled so that every byte keeps bit 0 set.
QByteArray normalised(const QByteArray& bits) {
    QByteArray out = bits.left(kBatteryBitsLength);
    out.append(QByteArray(kBatteryBitsLength - out.size(), char(1)));
    for (char& c : out) c = char(static_cast<unsigned char>(c) | 1u);
    return out;
}

}  // namespace

QByteArray emptyBatteryBits() { return QByteArray(kBatteryBitsLength, char(1)); }

bool batteryHasTest(const QByteArray& bits, int noTest) {
    if (!isTestNumber(noTest)) return false;
    // Test 10 gives byte 9 / 7 = 1 and bit 9 % 7 + 1 = 3, so the mask is 8.
    const int index = (noTest - 1) / 7;
    if (index >= bits.size()) return false;
    const unsigned mask = 1u << ((noTest - 1) % 7 + 1);
    return (static_cast<unsigned char>(bits[index]) & mask) != 0;
}

QByteArray withBatteryTest(const QByteArray& bits, int noTest, bool on) {
    QByteArray out = normalised(bits);
    if (!isTestNumber(noTest)) return out;
    const int index = (noTest - 1) / 7;
    const unsigned mask = 1u << ((noTest - 1) % 7 + 1);
    unsigned value = static_cast<unsigned char>(out[index]);
    value = on ? (value | mask) : (value & ~mask);
    out[index] = char(value);
    return out;
}

QByteArray batteryBitsFromTests(const QVector<int>& tests) {
    QByteArray bits = emptyBatteryBits();
    for (int n : tests) bits = withBatteryTest(bits, n, true);
    return bits;
}

QVector<int> testsFromBatteryBits(const QByteArray& bits) {
    QVector<int> tests;
    for (int n = 1; n <= kTestCount; ++n)
        if (batteryHasTest(bits, n)) tests.append(n);
    return tests;
}

}  // namespace shell
