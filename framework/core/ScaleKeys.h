#pragma once
// Scale keys as the programs keep them: per scale a fixed number of slots (item number, key row),
// the keyed items in the first slots and item 0 in the empty ones.

#include <array>
#include <cstddef>
#include <vector>

namespace UnitC0mm0n {

// The key table of Scales scales with N slots each, from the program's scale definitions: per
// scale the items of key row 0 (the member row0) first, then those of key row 1, the rest empty.
template <class Slot, std::size_t N, std::size_t Scales, class Def>
std::array<std::array<Slot, N>, Scales> KeyTableOf(const std::vector<Def>& defs,
                                                   std::vector<int> Def::*row0,
                                                   std::vector<int> Def::*row1) {
    std::array<std::array<Slot, N>, Scales> table{};
    for (std::size_t s = 0; s < Scales; ++s) {
        std::size_t i = 0;
        for (int item : defs.at(s).*row0) table[s].at(i++) = {item, 0};
        for (int item : defs.at(s).*row1) table[s].at(i++) = {item, 1};
    }
    return table;
}

}  // namespace UnitC0mm0n
