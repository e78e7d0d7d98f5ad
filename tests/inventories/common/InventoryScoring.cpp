/*
 * Maps a signed deviation class to its Russian name, so both directions share one word.
 */
#include "InventoryScoring.h"

#include <cstdlib>

namespace UnitC0mm0n {

QString DeviationLevelName(int level) {
    static const char* const names[] = {"несущественное отклонение", "умеренное отклонение",
                                        "отчетливая выраженность",   "значительное отклонение",
                                        "высокое отклонение",        "очень высокая выраженность"};
    const int i = std::abs(level);
    // Six names make 5 the last index; -3 and 3 both reach names[3].
    return i <= 5 ? QString::fromUtf8(names[i]) : QString();
}

}  // namespace UnitC0mm0n
