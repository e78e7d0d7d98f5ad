#include "PellumCore.h"

#include <gtest/gtest.h>

#include "framework/UnitC0mm0n.h"

using namespace pellum;

TEST(PellumCore, SubjectSelectionByCtrlAndShift) {
    using namespace UnitC0mm0n;
    SlctSbj.clear();
    SlctFrom = SlctTo = 0;
    const auto existing = [](int from, int to) {
        QVector<int> out;
        for (int n : {2, 3, 4, 6, 8, 9, 10, 11, 12})
            if (n >= from && n <= to) out << n;
        return out;
    };
    const struct {
        int subject;
        bool ctrl, shift;
        QVector<int> selected;
        int from, to;
    } steps[] = {
        {4, true, false, {4}, 4, 4},
        {9, true, false, {4, 9}, 4, 4},
        {4, true, false, {9}, 4, 4},
        {12, false, true, {4, 6, 8, 9, 10, 11, 12}, 4, 12},  // subjects 5 and 7 do not exist
        {6, false, true, {4, 6}, 4, 6},                      // inside: the new upper end
        {4, false, true, {}, 0, 0},                          // equal ends clear the range
        {8, false, true, {8}, 8, 8},                         // Shift alone starts a range
        {2, false, true, {2, 3, 4, 6, 8}, 2, 8},             // below: the new lower end
        {5, false, false, {2, 3, 4, 6, 8}, 2, 8},            // a plain click changes nothing
    };
    for (const auto& s : steps) {
        SubjectClick(s.subject, s.ctrl, s.shift, existing);
        EXPECT_EQ(SlctSbj, s.selected) << "after subject " << s.subject;
        EXPECT_EQ(SlctFrom, s.from) << "after subject " << s.subject;
        EXPECT_EQ(SlctTo, s.to) << "after subject " << s.subject;
    }
    SlctSbj.clear();
    SlctFrom = SlctTo = 0;
}
