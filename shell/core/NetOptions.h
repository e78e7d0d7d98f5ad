#pragma once
// The shell's network options, packed into one integer of the display-settings table:
// bits 0-1 monitor speed, bit 2 automatic replacement of work places, bit 3 no reset at the
// close of a session.

namespace shell {

bool TestBit(int value, int n);
// value with bit n set when flag is above 0, cleared otherwise.
int SetBitTo(int value, int flag, int n);

struct NetOptions {
    int speed = 0;             // 0..3 as stored; 1 and 2 slow the monitor down
    bool autoReplace = false;
    bool reset = true;

    static NetOptions fromBtnSz(int btnSz);
    int toBtnSz() const;
    int monitorIntervalMs() const;  // 250, 500 or 1000

    bool operator==(const NetOptions&) const = default;
};

}  // namespace shell
