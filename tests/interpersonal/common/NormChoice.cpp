/*
 * Connects a program window's norm list and menu to the norm table. AddNormControls builds the
 * widgets and must come first; LoadNormList then fills them, brings the index into range and lets
 * readSet take over the chosen set. NormChoice holds the index and count between calls, and its
 * edit passes them to the editor and reloads the list afterwards.
 */
#include "NormChoice.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QVariantList>
#include <algorithm>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/FormWidgets.h"

namespace interpersonal {

NormControls AddNormControls(QMainWindow* window, QWidget* area, QBoxLayout* layout,
                             int listWidth, QAction* beforeMenuOf,
                             std::function<void(int)> choose, std::function<void()> edit) {
    NormControls c;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Нормы"), area));
    c.list = UnitC0mm0n::named(new QComboBox(area), QStringLiteral("cbN0rms"), QStringLiteral("Нормы"));
    c.list->setPlaceholderText(QStringLiteral("Нормы не найдены"));
    c.list->setMinimumWidth(listWidth);
    row->addWidget(c.list, 1);
    layout->addLayout(row);
    // activated comes from the user's choice only, so setCurrentIndex in LoadNormList does not
    // call choose.
    QObject::connect(c.list, &QComboBox::activated, window, std::move(choose));

    // Stays null when no menu holds the action; insertMenu then puts the new menu at the end.
    QAction* before = nullptr;
    for (QAction* a : window->menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(beforeMenuOf)) before = a;
    auto* menu = new QMenu(QStringLiteral("Нормы"), window);
    c.edit = menu->addAction(QStringLiteral("Нормы..."));
    window->menuBar()->insertMenu(before, menu);
    QObject::connect(c.edit, &QAction::triggered, window, std::move(edit));
    return c;
}

int LoadNormList(db::Table& norms, const NormControls& controls, int& index,
                 const std::function<bool(int)>& readSet,
                 const std::function<void(const db::Error&)>& report) {
    QStringList names;
    try {
        norms.forEach({QStringLiteral("NName")}, [&](const QVariantList& r) {
            names << r.value(0).toString();
            return true;
        });
    } catch (const db::Error& e) {
        // The walk may have failed after some names were read; a partial list must not be offered.
        names.clear();
        report(e);
    }
    controls.list->clear();
    controls.list->addItems(names);
    int count = 0;
    if (!names.isEmpty()) {
        // Corrects the caller's own index: 7 with five sets becomes 4. clamp needs a non-empty
        // list, which the condition above ensures.
        index = std::clamp(index, 0, int(names.size()) - 1);
        controls.list->setCurrentIndex(index);
        // When the chosen set cannot be read, count stays 0: the names remain visible, but the
        // list and the menu entry are disabled.
        if (readSet(index)) count = int(names.size());
    }
    controls.list->setEnabled(count > 0);
    controls.edit->setEnabled(count > 0);
    return count;
}

void NormChoice::load(db::Table& norms) {
    count = LoadNormList(norms, controls, index, readSet, report);
}

void NormChoice::edit(QWidget* window, const NormTableSetup& setup, db::Table& norms,
                      bool answered, TFormStat::SampleFn sample, const QString& programDir,
                      const std::function<void(const std::function<void()>&)>& around) {
    if (answered) {
        const auto run = [&] {
            // sample is moved into the dialog, so around may call run only once.
            TFormStat dlg(window, setup, norms, index, count, std::move(sample), programDir);
            dlg.exec();
            // Taken before the reload below, so the list opens on the set last chosen in the
            // editor.
            index = dlg.normIndex();
            UnitC0mm0n::SetCurrentDir(programDir);
        };
        if (around)
            around(run);
        else
            run();
    }
    // Runs even when the editor was not opened.
    load(norms);
}

std::optional<MeanSdNormSet> ReadNormSet(db::Table& norms, int index, int scaleCount,
                                         const std::function<void(const db::Error&)>& report) {
    try {
        norms.first();
        // A move that falls short of index means the table has too few rows.
        if (norms.isEmpty() || norms.moveBy(index) != index) return std::nullopt;
        MeanSdNormSet set = CurrentMeanSdNorm(norms, scaleCount);
        // Unreadable values give no set and no report; only database errors are reported.
        if (!set.valuesRead) return std::nullopt;
        return set;
    } catch (const db::Error& e) {
        report(e);
        return std::nullopt;
    }
}

}  // namespace interpersonal
