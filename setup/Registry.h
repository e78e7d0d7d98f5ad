#pragma once
// The fillers registered by the setup tool's sources, in the order they run.

#include <QString>
#include <vector>

#include "Filler.h"

namespace setup {

struct FillerEntry {
    QString name;
    int order = 0;
    FillFn fn = nullptr;
};

// Sorted by order, then by name, so the run order never depends on link order.
std::vector<FillerEntry> registeredFillers();

}  // namespace setup
