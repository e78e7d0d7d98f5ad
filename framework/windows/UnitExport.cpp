/*
 * Asks which subjects to export and turns the answer into a list or the whole index. The dialog
 * reports through the global ExportScope: showing it sets high bits that mean no decision, the
 * export button overwrites the value with the plain choice, and a cancel leaves the mark in place.
 * AskExportSubjects reads the outcome from there, not from the result of exec.
 */
#include "framework/windows/UnitExport.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/windows/FormWidgets.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

TFormExport::TFormExport(QWidget* owner) : QDialog(owner) {
    setObjectName(u"FormExport"_qs);
    setWindowTitle(u"Экспорт"_qs);
    setAccessibleName(windowTitle());
    RGroup = makeRadioGroup(
        this, "RGroup", u" Экспортировать "_qs,
        {u"Записи данного испытуемого"_qs, u"Записи выбранных испытуемых"_qs, u"Всю картотеку"_qs},
        1, RGroupButtons);
    rgSepar = makeRadioGroup(this, "rgSepar", u" Разделитель полей "_qs,
                             {u"тильда "_qs, u"апостроф"_qs, u"тab"_qs, u"точка с запятой"_qs}, 2,
                             rgSeparButtons);
    rgSepar->setEnabled(false);
    btnExpo = makeButton(this, "btnExpo", u"Экспорт"_qs);
    btnExpo->setDefault(true);
    Button2 = makeButton(this, "Button2", u"Закрыть"_qs);
    bntHelp = makeButton(this, "bntHelp", u"Помощь"_qs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RGroup);
    layout->addWidget(rgSepar);
    auto* row = new QHBoxLayout;
    row->addWidget(btnExpo);
    row->addWidget(Button2);
    row->addWidget(bntHelp);
    layout->addLayout(row);

    connect(btnExpo, &QPushButton::clicked, this, [this] {
        // checkedId is -1 with no button checked, which becomes 0. The plain number has no high
        // bits, and that is what counts as chosen.
        ExportScope = std::max(0, RGroupButtons->checkedId());
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntHelp, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(ParamNoTest, ProgramDir, helpContext); });
    // Taken over at once, so a new separator stays even after a cancel. Buttons count from 0 and
    // ExportSepar from 1: the tab is button 2 and gives 3.
    connect(rgSeparButtons, &QButtonGroup::idClicked, this, [](int id) { ExportSepar = id + 1; });
}

void TFormExport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A second showing must not replace the user's choice with the stored one.
    if (activated_) return;
    activated_ = true;
    if (auto* b = rgSeparButtons->button(ExportSepar - 1)) b->setChecked(true);
    if (auto* b = RGroupButtons->button(ExportScope & 15))
        b->setChecked(true);
    else
        RGroupButtons->button(0)->setChecked(true);
    // A scope of 2 becomes 0xF2, that is 242 and not below 16, while the 2 survives for the next
    // preselection.
    ExportScope |= 0xF0;
}

std::optional<ExportSubjects> AskExportSubjects(QWidget* owner, const db::Table& sbj,
                                                int helpContext, bool chooseSeparator) {
    {
        TFormExport dlg(owner);
        dlg.helpContext = helpContext;
        dlg.rgSepar->setEnabled(chooseSeparator);
        dlg.exec();
    }
    // Help opened from the dialog may have changed the current directory, so it is set before
    // either return.
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope)) return std::nullopt;
    ExportSubjects s;
    const int scope = ExportScope & 15;
    s.whole = scope == 2;
    // With an empty card index the list stays empty, and filter() points to an empty list, not to
    // the null that means the whole index.
    if (scope == 0 && !sbj.isEmpty()) s.only << sbj.asInt(u"NoSbj"_qs);
    if (scope == 1) s.only = SlctSbj;
    return s;
}

}  // namespace UnitC0mm0n
