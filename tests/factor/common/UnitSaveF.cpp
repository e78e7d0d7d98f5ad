/*
 * Builds a dialog with four check boxes and copies their states to and from the global
 * CurOutputParts. The position in the list is the index in that array, both when the boxes are
 * filled and when they are read back on confirmation, so the order of the texts must match the
 * array.
 */
#include "UnitSaveF.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

TFormSaveF::TFormSaveF(QWidget* owner, int helpContext) : QDialog(owner) {
    setObjectName(QStringLiteral("FormSaveF"));
    setWindowTitle(QStringLiteral("Сохранить"));
    auto* v = new QVBoxLayout(this);
    StaticText1 = new QLabel(QStringLiteral(" Укажите, что сохранить в файле "), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(StaticText1);
    CListBox = UnitC0mm0n::named(new QListWidget(this), QStringLiteral("CListBox"),
                                 QStringLiteral("Что сохранить в файле"));
    const QStringList items = {QStringLiteral("Общую интерпретацию"),
                               QStringLiteral("Детальную  интерпретацию"),
                               QStringLiteral("Закрытую  интерпретацию"),
                               QStringLiteral("Дополнительную  интерпретацию")};
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], CListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Shows the choice made earlier in the run. Setting a state is also what makes Qt draw the
        // check box.
        item->setCheckState(CurOutputParts[i] ? Qt::Checked : Qt::Unchecked);
    }
    // Room for all four rows. It must follow the filling, since sizeHintForRow(0) gives -1 for an
    // empty list.
    CListBox->setMinimumHeight(4 * CListBox->sizeHintForRow(0) + 8);
    v->addWidget(CListBox);
    auto* b = new QHBoxLayout;
    btnOk = UnitC0mm0n::makeButton(this, "btnOk", QStringLiteral("Ок"));
    btnHelpK = UnitC0mm0n::makeButton(this, "btnHelpK", QStringLiteral("Помощь"));
    b->addStretch(1);
    b->addWidget(btnOk);
    b->addWidget(btnHelpK);
    v->addLayout(b);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // Copied before accept(), so the array is already up to date when exec() returns to
        // ChooseOutputParts.
        for (int i = 0; i < 4; ++i) CurOutputParts[i] = CListBox->item(i)->checkState() == Qt::Checked;
        accept();
    });
    connect(btnHelpK, &QPushButton::clicked, this, [helpContext] {
        UnitC0mm0n::ShowHelpTopic(UnitC0mm0n::ParamNoTest, UnitC0mm0n::ProgramDir, helpContext);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
}

bool ChooseOutputParts(QWidget* owner, int helpContext) {
    TFormSaveF dlg(owner, helpContext);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace factor
