/*
 * Converts the network options to and from their packed integer and picks the monitor interval
 * from the speed.
 */
#include "NetOptions.h"

namespace shell {

bool TestBit(int value, int n) { return (static_cast<unsigned>(value) >> n) & 1u; }

int SetBitTo(int value, int flag, int n) {
    const unsigned mask = 1u << n;
    const unsigned v = static_cast<unsigned>(value);
    return static_cast<int>(flag > 0 ? (v | mask) : (v & ~mask));
}

NetOptions NetOptions::fromBtnSz(int btnSz) {
    NetOptions o;
    o.speed = btnSz & 3;
    o.autoReplace = TestBit(btnSz, 2);
    // Stored inverted, so a stored 0 gives reset = true, the default.
    o.reset = !TestBit(btnSz, 3);
    return o;
}

// Speed 2 with autoReplace on and reset off packs to 2 + 4 + 8 = 14.
int NetOptions::toBtnSz() const {
    int v = speed & 3;
    v = SetBitTo(v, autoReplace ? 1 : 0, 2);
    v = SetBitTo(v, reset ? 0 : 1, 3);
    return v;
}

int NetOptions::monitorIntervalMs() const {
    switch (speed) {
        case 1: return 500;
        case 2: return 1000;
        default: return 250;
    }
}

}  // namespace shell
