/*
 * Lets the user pick a stored norm set by name and opens, saves, deletes or adds it, depending on
 * the editor's ListMode. The first show sets the caption and fills the list; clicks copy a row's
 * name into the edit field, and ListAction then works from that text. SelIndex serves both as a
 * row of ListOpen and as an index into sets_, so the list has to be refilled after a set is added
 * or removed. Reading and writing a set goes through the editor, while deletion goes straight to
 * the norms table.
 */
#include "UnitListOpen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "UnitAddNorm.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

// Indexed by ListMode: 0 opens, 1 saves, 2 deletes and 3 adds, so the order must stay in step with
// the switch in ListAction.
const QString kWords[4] = {QStringLiteral("Открыть"), QStringLiteral("Сохранить"),
                           QStringLiteral("Удалить"), QStringLiteral("Добавить")};

QString quoted(const QString& name) { return QStringLiteral("\"") + name + QStringLiteral("\""); }

}  // namespace

TFormListOp::TFormListOp(TFormAddNorm* editor) : QDialog(editor), editor_(editor) {
    setObjectName(QStringLiteral("FormListOp"));
    ListOpen = named(new QListWidget(this), QStringLiteral("ListOpen"), QStringLiteral("Нормы"));
    NmEdit = named(new QLineEdit(this), QStringLiteral("NmEdit"), QStringLiteral("Имя норм"));
    NmEdit->setMaxLength(48);
    btnOpen = makeButton(this, "btnOpen", QString());
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("Выход"));
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(ListOpen, 1);
    root->addWidget(NmEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    root->addLayout(buttons);
    resize(420, 360);

    connect(btnOpen, &QPushButton::clicked, this, &TFormListOp::ListAction);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelpTopic(ParamNoTest, ProgramDir, 25);
        SetCurrentDir(ProgramDir);
    });
    connect(ListOpen, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // In add mode clicks are ignored, so the name of an existing set cannot overwrite the one
        // being entered.
        if (editor_->ListMode == 3) return;
        select(ListOpen->row(item));
    });
    connect(ListOpen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (editor_->ListMode == 3) return;
        select(ListOpen->row(item));
        ListAction();
    });
}

// ListMode is read at the first show and not in the constructor, so the editor can set it in
// between. Later shows do not refill the list, which keeps the typed name and the chosen row.
void TFormListOp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    activate();
}

void TFormListOp::fill() {
    ListOpen->clear();
    try {
        sets_ = ReadNormSets(*editor_->input().norms);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        // After a failed read both the list and sets_ are empty, so no row stands for a set that
        // was not read.
        sets_.clear();
    }
    // An unreadable set keeps its row, since skipping it would shift the later rows away from
    // their indexes in sets_. Its number counts from 1: index 2 is listed as 3.
    for (int i = 0; i < sets_.size(); ++i)
        ListOpen->addItem(sets_[i].readable
                              ? sets_[i].record.ListNm
                              : QStringLiteral("Нормы № %1 (повреждены)").arg(i + 1));
}

void TFormListOp::activate() {
    const QString word = kWords[std::clamp(editor_->ListMode, 0, 3)];
    setWindowTitle(QStringLiteral(" ") + word + QStringLiteral(" нормы"));
    btnOpen->setText(word);
    btnOpen->setAccessibleName(word);
    fill();
    if (editor_->ListMode == 3) {
        SelIndex = -1;
        NmEdit->setText(editor_->EditListNm->text());
    } else if (!sets_.isEmpty()) {
        // With 3 sets and LastIndex 5, row 2 is selected. An empty list is excluded first, because
        // the upper bound would then be -1, below the lower one.
        select(std::clamp(LastIndex, 0, int(sets_.size()) - 1));
    }
}

// An index outside the list, such as the -1 left when the last set is deleted, clears the name and
// the highlight. A valid row also enables the button again after a save has disabled it.
void TFormListOp::select(int index) {
    SelIndex = index;
    if (index < 0 || index >= ListOpen->count()) {
        ListOpen->clearSelection();
        NmEdit->clear();
        return;
    }
    ListOpen->setCurrentRow(index);
    NmEdit->setText(ListOpen->item(index)->text());
    btnOpen->setEnabled(true);
}

// The current row wins if its text matches: with one name in rows 0 and 2 and SelIndex 2, the
// result stays 2. Otherwise the first exact match is selected. On failure SelIndex is unchanged,
// so it stands for the name only after true.
bool TFormListOp::FindListName(const QString& name) {
    if (SelIndex >= 0 && SelIndex < ListOpen->count() && ListOpen->item(SelIndex)->text() == name)
        return true;
    for (int i = 0; i < ListOpen->count(); ++i)
        if (ListOpen->item(i)->text() == name) {
            SelIndex = i;
            ListOpen->setCurrentRow(i);
            return true;
        }
    return false;
}

void TFormListOp::ListAction() {
    const QString name = NmEdit->text();
    if (name.isEmpty()) {
        ui::error(this, QStringLiteral(" Пустое имя норм "));
        return;
    }
    const QString notFound = QStringLiteral("Нормы ") + quoted(name) + QStringLiteral(" не найдены");
    try {
        switch (editor_->ListMode) {
        case 0:
            if (!FindListName(name)) {
                ui::showMessage(this, notFound, ui::Icon::Information);
                return;
            }
            if (!editor_->OpenSaveNormSet(TFormAddNorm::Store::Read, SelIndex)) {
                ui::error(this, QStringLiteral("Нормы ") + quoted(name) +
                                    QStringLiteral(" повреждены и не могут быть открыты."));
                return;
            }
            // Only a successful open closes the dialog. NormModified is cleared after the display
            // is updated, so nothing that update does to the flag lasts.
            editor_->ShowNormRecord();
            LastIndex = SelIndex;
            editor_->NormModified = false;
            accept();
            return;
        case 1:
            if (FindListName(name))
                ReplaceNormSet();
            else
                AddNormSet();
            return;
        case 2:
            if (!FindListName(name)) {
                ui::showMessage(this, notFound, ui::Icon::Information);
                return;
            }
            deleteSet();
            return;
        default:
            AddNormSet();
            // From here on the dialog saves: the same name now leads to a replacement, and clicks
            // in the list work again.
            editor_->ListMode = 1;
            return;
        }
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
}

void TFormListOp::AddNormSet() {
    editor_->record().ListNm = NmEdit->text().left(48);
    editor_->OpenSaveNormSet(TFormAddNorm::Store::Append, 0);
    btnOpen->setEnabled(false);
    fill();
    editor_->EditListNm->setText(editor_->record().ListNm);
    // Relies on fill() having reread the sets and on the appended one coming last.
    SelIndex = LastIndex = int(sets_.size()) - 1;
    ListOpen->setCurrentRow(SelIndex);
    editor_->NormModified = false;
}

void TFormListOp::ReplaceNormSet() {
    const QString item = ListOpen->item(SelIndex)->text();
    if (ui::showMessage(this,
                        QStringLiteral("Нормы ") + quoted(item) +
                            QStringLiteral(" будут заменeны. Заменить?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Stored under the name it is listed by.
    editor_->record().ListNm = item;
    editor_->OpenSaveNormSet(TFormAddNorm::Store::Replace, SelIndex);
    editor_->EditListNm->setText(item);
    LastIndex = SelIndex;
    btnOpen->setEnabled(false);
    editor_->NormModified = false;
}

void TFormListOp::deleteSet() {
    const QString item = ListOpen->item(SelIndex)->text();
    // value() returns a default set for an index out of range, where operator[] would not.
    if (sets_.value(SelIndex).builtIn) {
        ui::showMessage(this, QStringLiteral("Нормы ") + quoted(item) +
                                  QStringLiteral(" не подлежат удалению"),
                        ui::Icon::Information);
        return;
    }
    if (!ui::confirmDeletion(this, QStringLiteral("Нормы ") + quoted(item) +
                            QStringLiteral(" будут удалены. Удалить?"), ui::Icon::Warning))
        return;
    bool deleted = false;
    try {
        deleted = DeleteNormSet(*editor_->input().norms, sets_[SelIndex].key);
    } catch (const db::Error&) {
        deleted = false;
    }
    if (!deleted) {
        ui::error(this, QStringLiteral("Не может удалить Норму"));
        return;
    }
    fill();
    const int last = int(sets_.size()) - 1;
    // Deleting row 3 of four leaves last at 2, and SelIndex follows. Deleting the only set gives
    // -1, which select() takes as no row, while LastIndex stops at 0.
    if (SelIndex > last) SelIndex = last;
    if (LastIndex > last) LastIndex = std::max(last, 0);
    select(SelIndex);
    editor_->ClearNormRecord();
    editor_->ShowNormRecord();
}

}  // namespace matrices
