#pragma once
// The norm set in force in a main window of the interpersonal pair: the "Нормы" list on the
// result display, the "Нормы" menu with its editor command, and the list filled from the
// program's norm table.

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "MeanSdNorms.h"
#include "UnitStat.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QMainWindow;
class QString;
class QWidget;

namespace db {
class Error;
class Table;
}  // namespace db

namespace interpersonal {

struct NormControls {
    QComboBox* list = nullptr;  // cbN0rms
    QAction* edit = nullptr;    // "Нормы..."
};

// Adds the labelled "Нормы" list as a row of layout (its widgets on area) and the "Нормы" menu
// with "Нормы..." to the window's menu bar, before the menu that holds beforeMenuOf. A set
// chosen in the list goes to choose, "Нормы..." to edit.
NormControls AddNormControls(QMainWindow* window, QWidget* area, QBoxLayout* layout,
                             int listWidth, QAction* beforeMenuOf,
                             std::function<void(int)> choose, std::function<void()> edit);

// Lists the sets of the norm table by name, keeps index within them and has readSet read that
// set; returns the sets counted, or 0 when there are none or the set is unreadable (the values
// in force stay). The list and "Нормы..." are enabled only with a readable set. A database
// error goes to report and leaves the list empty.
int LoadNormList(db::Table& norms, const NormControls& controls, int& index,
                 const std::function<bool(int)>& readSet,
                 const std::function<void(const db::Error&)>& report);

// The set in force in a main window, the sets counted and the controls that choose and edit
// them, kept in step with the program's norm table.
struct NormChoice {
    NormControls controls;
    int index = 0;  // row order, from 0
    int count = 0;
    std::function<bool(int)> readSet;  // reads set i into the window's values
    std::function<void(const db::Error&)> report;

    // Fills the list from norms (LoadNormList).
    void load(db::Table& norms);
    // "Нормы...": the editor over norms when the current row has answers, run inside around
    // when given (a program that restricts the card index for it); index follows the set in
    // force there; the list is filled anew either way.
    void edit(QWidget* window, const NormTableSetup& setup, db::Table& norms, bool answered,
              TFormStat::SampleFn sample, const QString& programDir,
              const std::function<void(const std::function<void()>&)>& around = {});
};

// The set in row index (0-based, in row order) of the norm table, the table left on it; absent
// when there is no such row or its values do not read. A database error goes to report.
std::optional<MeanSdNormSet> ReadNormSet(db::Table& norms, int index, int scaleCount,
                                         const std::function<void(const db::Error&)>& report);

// The same set copied into a program's own means and SDs x 100 (one per scale); false, the
// values unchanged, when it is absent.
template <std::size_t N>
bool ReadNormValues(db::Table& norms, int index, std::array<int, N>& means,
                    std::array<int, N>& sds,
                    const std::function<void(const db::Error&)>& report) {
    const auto set = ReadNormSet(norms, index, int(N), report);
    if (!set) return false;
    std::copy(set->means.begin(), set->means.end(), means.begin());
    std::copy(set->sds.begin(), set->sds.end(), sds.begin());
    return true;
}

}  // namespace interpersonal
