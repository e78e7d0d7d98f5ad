#include <algorithm>

#include "Registry.h"

namespace setup {

namespace {

// A function-local list, so registrars in other files may run before this file's statics.
std::vector<FillerEntry>& registry() {
    static std::vector<FillerEntry> entries;
    return entries;
}

}  // namespace

Registrar::Registrar(const char* name, int order, FillFn fn) {
    registry().push_back({QString::fromUtf8(name), order, fn});
}

std::vector<FillerEntry> registeredFillers() {
    std::vector<FillerEntry> entries = registry();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FillerEntry& a, const FillerEntry& b) {
                         return a.order != b.order ? a.order < b.order : a.name < b.name;
                     });
    return entries;
}

}  // namespace setup
