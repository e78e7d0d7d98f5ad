/*
 * Lets the user pick or type a scale name, either to load that scale or to save under that name,
 * and hands the outcome back through the shared SclDlgMode, CurSclNo and CurSclName. SclDlgMode
 * has to be set before construction, because the button's caption is chosen from it there. The
 * first show negates the mode and an accepted choice makes it positive again, so a cancelled
 * dialog leaves it negative, with the scale number and name untouched.
 */
#include "UnitSave.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitSpclScl {

TFormSave::TFormSave(const QVector<TSclName>& list, QWidget* owner)
    : QDialog(owner), list_(list)
{
    setObjectName(QStringLiteral("FormSave"));
    setWindowTitle(QStringLiteral("Сохранить"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Название шкалы"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(Label1);
    ListBox0 = new QListWidget(this);
    ListBox0->setObjectName(QStringLiteral("ListBox0"));
    ListBox0->setAccessibleName(QStringLiteral("Список шкал"));
    for (const TSclName& n : list_) ListBox0->addItem(n.NameScl);
    lay->addWidget(ListBox0);
    EditSclNm = new QLineEdit(this);
    EditSclNm->setObjectName(QStringLiteral("EditSclNm"));
    EditSclNm->setAccessibleName(QStringLiteral("Название шкалы"));
    EditSclNm->setMaxLength(24);
    lay->addWidget(EditSclNm);
    auto* buttons = new QHBoxLayout;
    btnOprtn = UnitC0mm0n::makeButton(
        this, "btnOprtn",
        SclDlgMode == 1 ? QStringLiteral("Загрузить") : QStringLiteral("Сохранить"));
    bntHelp = UnitC0mm0n::makeButton(this, "bntHelp", QStringLiteral("Помощь"));
    buttons->addWidget(btnOprtn);
    buttons->addWidget(bntHelp);
    lay->addLayout(buttons);
    btnOprtn->setDefault(true);

    connect(ListBox0, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) EditSclNm->setText(item->text());
    });
    connect(btnOprtn, &QPushButton::clicked, this, &TFormSave::btnOprtnClick);
    connect(bntHelp, &QPushButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(0, UnitC0mm0n::BaseDir, 34);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    resize(260, 300);
}

void TFormSave::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    // With 4 stored scales the proposed name carries number 5. It is built from the count alone,
    // so it may already be taken; btnOprtnClick then asks before it is overwritten.
    if (SclDlgMode == 3) {
        EditSclNm->setText(QStringLiteral("Новая шкала №") + QString::number(list_.size() + 1));
    } else {
        EditSclNm->setText(CurSclName);
        const int found = FindScaleName(list_, CurSclName);
        // A current name that is not in the list gives a negative row, which leaves no row
        // selected.
        ListBox0->setCurrentRow(found);
    }
    EditSclNm->selectAll();
    EditSclNm->setFocus();
    // Load mode 1 becomes -1, which btnOprtnClick tests for. The activated_ guard above keeps a
    // second show from flipping the sign back.
    SclDlgMode = -SclDlgMode;
}

void TFormSave::btnOprtnClick()
{
    const QString name = EditSclNm->text();
    const int found = FindScaleName(list_, name);
    if (SclDlgMode == -1) {
        if (found < 0) {
            ui::error(this, QStringLiteral("Шкала с таким названием не найдена."));
            return;
        }
        SclDlgMode = 1;
        CurSclNo = list_[found].NoScl;
        CurSclName = name;
        accept();
        return;
    }
    if (name.isEmpty()) return;
    if (found >= 0) {
        if (ui::showMessage(this, QStringLiteral("Шкала с таким названием уже существует. Перезаписать?"),
                            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
            return;
        // A taken name reuses its stored number; 0 below marks a name that has no stored scale
        // yet.
        CurSclNo = list_[found].NoScl;
    } else {
        CurSclNo = 0;
    }
    CurSclName = name;
    SclDlgMode = 3;
    accept();
}

}  // namespace UnitSpclScl
