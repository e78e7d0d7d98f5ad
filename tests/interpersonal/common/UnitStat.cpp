/*
 * Shows the rows of a norm table one at a time in a dialog and writes the user's changes back. The
 * sets in sets_, the items of cbNorm and selected_ share one numbering, so a command that adds or
 * removes a set changes them together, and only after the table has accepted the write. While
 * filling_ is set, change signals come from the window's own filling and are ignored. The enabled
 * state of BtnSave and BtnClear also serves as the record of unsaved changes, which reject
 * consults on closing.
 */
#include "UnitStat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "ui/Messages.h"

namespace interpersonal {

using UnitC0mm0n::makeButton;
using UnitC0mm0n::named;

namespace {

const QString kBuiltInSave = QStringLiteral("Эти нормы не подлежат изменению. Сохранение невозможно.");
const QString kEmptyName = QStringLiteral("Пустое название норм.");

// A cell with ItemIsEnabled alone can be neither edited nor selected, which keeps the headings
// fixed. The grid takes ownership of the item in setItem.
QTableWidgetItem* fixedCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(0xE0, 0xE0, 0xE0));
    return item;
}

}  // namespace

// Keeps a copy of setup but only a reference to norms, so the table must outlive the dialog. The
// widgets have to exist before any set is loaded into them.
TFormStat::TFormStat(QWidget* owner, const NormTableSetup& setup, db::Table& norms, int normIndex,
                     int normCount, SampleFn sample, const QString& helpDir)
    : QDialog(owner), setup_(setup), norms_(norms), sample_(std::move(sample)), helpDir_(helpDir),
      normIndex_(normIndex), normCount_(normCount) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Редактор норм"));
    buildUi();
    // This state lasts only when no set can be listed; otherwise loadSelected turns both buttons
    // off at the end.
    setButtons(false, setup_.renameAtCreation);
    // A failed read is reported and leaves sets_ empty. The dialog then opens with selected_ at
    // -1, and save falls through to saveAsNew.
    try {
        sets_ = LoadMeanSdNorms(norms_, setup_.scaleCount());
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    if (sets_.isEmpty()) return;
    filling_ = true;
    for (const MeanSdNormSet& s : sets_) cbNorm->addItem(s.name);
    filling_ = false;
    // An index beyond the list falls back to the last set: 12 with ten sets gives 9. The empty
    // case has already returned, so the upper bound is never below the lower one.
    selected_ = std::clamp(normIndex_, 0, int(sets_.size()) - 1);
    loadSelected();
}

void TFormStat::buildUi() {
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);  // the window sizes itself to its contents
    const int n = setup_.scaleCount();

    LblTab = named(new QLabel(QStringLiteral("Среднее и стандартное отклонение шкал"), this),
                   QStringLiteral("LblTab"), QStringLiteral("Среднее и стандартное отклонение шкал"));
    LblTab->setAlignment(Qt::AlignCenter);
    grid->addWidget(LblTab, 0, 0, 1, 4);
    StrGrid = named(new QTableWidget(3, n + 1, this), QStringLiteral("StrGrid"),
                    QStringLiteral("Среднее и стандартное отклонение шкал"));
    StrGrid->horizontalHeader()->hide();
    StrGrid->verticalHeader()->hide();
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setItem(0, 0, fixedCell(QString()));
    StrGrid->setItem(1, 0, fixedCell(QStringLiteral(" Среднее")));
    StrGrid->setItem(2, 0, fixedCell(QStringLiteral(" SD")));
    // Scale s stands in column s + 1, since column 0 holds the row labels; row 1 is the mean and
    // row 2 the SD. The value cells get their items later, from setCells.
    for (int s = 0; s < n; ++s) {
        StrGrid->setItem(0, s + 1, fixedCell(QStringLiteral(" ") + setup_.scales[s]));
        StrGrid->setColumnWidth(s + 1, 56);
    }
    StrGrid->resizeColumnToContents(0);
    StrGrid->setColumnWidth(0, StrGrid->columnWidth(0) + 12);
    // With both scroll bars off the grid must be large enough for all its cells, so it is fixed at
    // the sum of its columns and rows plus 4 pixels. Six scales contribute 6 x 56 = 336 to the
    // width.
    int width = 4, height = 4;
    for (int c = 0; c <= n; ++c) width += StrGrid->columnWidth(c);
    for (int r = 0; r < 3; ++r) height += StrGrid->rowHeight(r);
    StrGrid->setFixedSize(width, height);
    grid->addWidget(StrGrid, 1, 0, 1, 4, Qt::AlignHCenter);

    auto label = [this](const QString& t) { return new QLabel(t, this); };
    cbNorm = named(new QComboBox(this), QStringLiteral("cbNorm"), QStringLiteral("Нормы"));
    cbNorm->setMinimumWidth(360);
    EditMn = named(new QLineEdit(this), QStringLiteral("EditMn"), QStringLiteral("Название нормы"));
    EditMn->setMaxLength(kNameChars);
    EditCom = named(new QLineEdit(this), QStringLiteral("EditCom"), QStringLiteral("Комментарий"));
    EditCom->setMaxLength(kCommentChars);
    EditAge = named(new QLineEdit(this), QStringLiteral("EditAge"), QStringLiteral("Возраст"));
    EditAge->setMaxLength(kAgeChars);
    EditAge->setFixedWidth(80);
    EditSample = named(new QSpinBox(this), QStringLiteral("EditSample"),
                       QStringLiteral("Объем выборки"));
    EditSample->setRange(0, 999);
    EditSample->setFixedWidth(80);
    grid->addWidget(label(QStringLiteral("Нормы")), 2, 0);
    grid->addWidget(cbNorm, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Название нормы")), 3, 0);
    grid->addWidget(EditMn, 3, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Комментарий")), 4, 0);
    grid->addWidget(EditCom, 4, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Возраст")), 5, 0);
    grid->addWidget(EditAge, 5, 1);
    grid->addWidget(label(QStringLiteral("Объем выборки")), 6, 0);
    grid->addWidget(EditSample, 6, 1);
    QGroupBox* sexBox = UnitC0mm0n::makeRadioGroup(
        this, "RGSex", QStringLiteral(" Пол "),
        {QStringLiteral("мужской"), QStringLiteral("женский"), QStringLiteral("мужской+женский")},
        1, RGSex);
    grid->addWidget(sexBox, 5, 2, 2, 2);

    auto* buttons = new QGridLayout;
    BtnSave = makeButton(this, "BtnSave", QStringLiteral("Сохранить"));
    BtnNew = makeButton(this, "BtnNew", QStringLiteral("Сохранить как новую"));
    btnDelete = makeButton(this, "btnDelete", QStringLiteral("Удалить"));
    BtnClear = makeButton(this, "BtnClear", QStringLiteral("Переименовать"));
    btnSample = makeButton(this, "btnSample", QStringLiteral("Создать по выборке"));
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    btnClose = makeButton(this, "btnClose", QStringLiteral("Закрыть"));
    buttons->addWidget(BtnSave, 0, 0);
    buttons->addWidget(BtnNew, 0, 1);
    buttons->addWidget(BtnClear, 0, 2);
    buttons->addWidget(btnDelete, 0, 3);
    buttons->addWidget(btnSample, 1, 0, 1, 2);
    buttons->addWidget(btnHelp, 1, 2);
    buttons->addWidget(btnClose, 1, 3);
    grid->addLayout(buttons, 7, 0, 1, 4);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them.
    btnClose->setAutoDefault(false);
    for (QPushButton* b : {BtnSave, BtnNew, btnDelete, BtnClear, btnSample, btnHelp})
        b->setAutoDefault(false);

    // activated is emitted for the user's choice only, so the setCurrentIndex calls in this class
    // do not come back through chooseSet.
    connect(cbNorm, &QComboBox::activated, this, [this](int i) { chooseSet(i); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { saveAsNew(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { rename(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteSet(); });
    connect(btnSample, &QPushButton::clicked, this, [this] { setFromSample(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        UnitC0mm0n::ShowHelpTopic(setup_.helpIndex, helpDir_, 16);
    });
    connect(btnClose, &QPushButton::clicked, this, &TFormStat::reject);

    // Any change but the window's own filling counts: an on-screen keyboard sets the text through
    // the accessibility interface, without the key presses that textEdited reports.
    connect(EditMn, &QLineEdit::textChanged, this, [this] {
        if (!filling_) BtnClear->setEnabled(true);
    });
    for (QLineEdit* e : {EditCom, EditAge})
        connect(e, &QLineEdit::textChanged, this, [this] { edited(); });
    connect(EditSample, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(StrGrid, &QTableWidget::itemChanged, this, [this] { edited(); });
    connect(RGSex, &QButtonGroup::idClicked, this, [this] { edited(); });
}

// Changed values leave only the full save open. It stores the name from EditMn as well, so a name
// typed earlier is not lost when BtnClear goes off.
void TFormStat::edited() {
    if (filling_) return;
    setButtons(true, false);
}

void TFormStat::setButtons(bool save, bool rename) {
    BtnSave->setEnabled(save);
    BtnClear->setEnabled(rename);
}

// setItem emits itemChanged, which would count as an edit, hence the guard. The previous state is
// restored rather than cleared because showSet and setFromSample call this in the middle of their
// own filling. A list shorter than the scales gives blank cells.
void TFormStat::setCells(const QStringList& means, const QStringList& sds) {
    const bool was = filling_;
    filling_ = true;
    for (int s = 0; s < setup_.scaleCount(); ++s) {
        StrGrid->setItem(1, s + 1, new QTableWidgetItem(means.value(s)));
        StrGrid->setItem(2, s + 1, new QTableWidgetItem(sds.value(s)));
    }
    filling_ = was;
}

void TFormStat::showSet(const MeanSdNormSet& set) {
    filling_ = true;
    EditMn->setText(set.name);
    EditCom->setText(set.comment);
    // A stored number outside 0 to 2 is drawn to the nearest button, so 5 checks button 2 and some
    // button is always chosen.
    if (QAbstractButton* b = RGSex->button(std::clamp(set.sex, 0, 2))) b->setChecked(true);
    EditAge->setText(set.age);
    EditSample->setValue(std::clamp(set.sample, 0, 999));
    QStringList means, sds;
    // Values are held x 100, so 409 is shown as 4,09. A set whose values did not read gets blank
    // cells instead of numbers that the table never gave.
    for (int s = 0; s < setup_.scaleCount(); ++s) {
        means << (set.valuesRead ? NormCellText(set.means.value(s)) : QString());
        sds << (set.valuesRead ? NormCellText(set.sds.value(s)) : QString());
    }
    setCells(means, sds);
    filling_ = false;
}

void TFormStat::loadSelected() {
    if (selected_ < 0 || selected_ >= sets_.size()) return;
    // A reference, so the fresh row also replaces the copy in sets_. When the key is no longer
    // found, or the read fails, the copy already held is shown.
    MeanSdNormSet& set = sets_[selected_];
    // The row as stored now, not as it was when the list was read.
    try {
        if (norms_.locateKey(set.key)) set = CurrentMeanSdNorm(norms_, setup_.scaleCount());
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    if (!set.valuesRead) ui::error(this, QStringLiteral("Ошибка чтения норм \"%1\".").arg(set.name));
    filling_ = true;
    cbNorm->setCurrentIndex(selected_);
    filling_ = false;
    showSet(set);
    // Comes last: a set just shown has no unsaved changes.
    setButtons(false, false);
}

void TFormStat::chooseSet(int index) {
    if (filling_ || index < 0 || index >= sets_.size()) return;
    selected_ = index;
    loadSelected();
}

// Pass -1 as except to compare with every set, as for a new one; pass the set's own index when
// renaming, so that it may keep its name or change only its letter case.
bool TFormStat::nameTaken(const QString& name, int except) const {
    for (int i = 0; i < sets_.size(); ++i)
        if (i != except && sets_[i].name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Checks the name, then the cells, and asks the user only when all of them pass. out is written
// only after a Yes, and its key is left to the caller. The first bad cell, means before SDs,
// becomes the current one so that the user lands on it.
bool TFormStat::validate(bool asNew, MeanSdNormSet* out) {
    const QString name = EditMn->text();
    if (name.trimmed().isEmpty()) {
        ui::error(this, kEmptyName);
        EditMn->setFocus();
        return false;
    }
    if (asNew && nameTaken(name, -1)) {
        ui::error(this, QStringLiteral("Нормы %1 уже существуют. Смените название норм.").arg(name));
        EditMn->setFocus();
        return false;
    }
    MeanSdNormSet set;
    for (int row = 1; row <= 2; ++row) {
        for (int s = 0; s < setup_.scaleCount(); ++s) {
            const QTableWidgetItem* item = StrGrid->item(row, s + 1);
            const QString text = item ? item->text() : QString();
            // The text becomes a whole number x 100: "5.55" gives 555 and "2,5" gives 250. With a
            // maxValue100 of 900, "9.01" is refused.
            const std::optional<int> v = NormCellValue(text, setup_.maxValue100);
            if (!v) {
                ui::error(this, QStringLiteral("Значение \"%1\" - некорректно.").arg(text));
                StrGrid->setCurrentCell(row, s + 1);
                return false;
            }
            (row == 1 ? set.means : set.sds).append(*v);
        }
    }
    const QString question =
        asNew ? QStringLiteral("Нормы будут сохранены как новые под названием ")
              : QStringLiteral("Нормы будут сохранены (перезаписаны) под названием ");
    if (ui::showMessage(this, question + u'"' + name + QStringLiteral("\". Продолжить?"),
                        ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    set.name = name.left(kNameChars);
    set.comment = EditCom->text().left(kCommentChars);
    // checkedId is -1 when no button is checked; that is stored as 0.
    set.sex = std::max(0, RGSex->checkedId());
    set.age = EditAge->text().left(kAgeChars);
    set.sample = EditSample->value();
    *out = set;
    return true;
}

bool TFormStat::save() {
    if (selected_ < 0) return saveAsNew();
    // Refused before validation, so the user is not asked to confirm a save that cannot happen.
    if (isBuiltIn(selected_)) {
        ui::info(this, kBuiltInSave);
        return false;
    }
    MeanSdNormSet set;
    if (!validate(false, &set)) return false;
    // The key of the selected row makes this an overwrite; saveAsNew passes none and takes the key
    // of the new row from the return value.
    set.key = sets_[selected_].key;
    try {
        WriteMeanSdNorm(norms_, set, setup_.scaleCount());
    } catch (const db::Error& e) {
        // Returning here leaves BtnSave enabled, so the edits still count as unsaved and closing
        // asks about them.
        ui::error(this, QStringLiteral("Нормы не сохранены.\r\n") + e.message());
        return false;
    }
    sets_[selected_] = set;
    cbNorm->setItemText(selected_, set.name);
    setButtons(false, false);
    return true;
}

bool TFormStat::saveAsNew() {
    MeanSdNormSet set;
    if (!validate(true, &set)) return false;
    try {
        set.key = WriteMeanSdNorm(norms_, set, setup_.scaleCount());
    } catch (const db::Error& e) {
        ui::error(this, QStringLiteral("Нормы не сохранены.\r\n") + e.message());
        return false;
    }
    // The new set goes to the end of both lists and becomes the selected one: with ten sets its
    // index is 10. normIndex_ stays, since saving a set does not put it in force. The fields
    // already show its values and need no reload.
    sets_.append(set);
    filling_ = true;
    cbNorm->addItem(set.name);
    selected_ = int(sets_.size()) - 1;
    cbNorm->setCurrentIndex(selected_);
    filling_ = false;
    ++normCount_;
    setButtons(false, false);
    return true;
}

// Writes the name alone; changed cells are not stored by it. isBuiltIn is deliberately not
// consulted.
bool TFormStat::rename() {
    if (selected_ < 0) return false;
    // A shipped set keeps its values but may take the user's own name.
    const QString name = EditMn->text();
    if (name.trimmed().isEmpty()) {
        ui::error(this, kEmptyName);
        EditMn->setFocus();
        return false;
    }
    if (nameTaken(name, selected_)) {
        ui::error(this, QStringLiteral("Нормы %1 уже существуют. Смените название норм.").arg(name));
        EditMn->setFocus();
        return false;
    }
    try {
        RenameMeanSdNorm(norms_, sets_[selected_].key, name);
    } catch (const db::Error& e) {
        ui::error(this, QStringLiteral("Нормы не переименованы.\r\n") + e.message());
        return false;
    }
    sets_[selected_].name = name.left(kNameChars);
    cbNorm->setItemText(selected_, sets_[selected_].name);
    setButtons(false, false);
    return true;
}

bool TFormStat::deleteSet() {
    if (selected_ < 0) return false;
    if (isBuiltIn(selected_)) {
        ui::info(this, QStringLiteral("Эти нормы не подлежат удалению."));
        return false;
    }
    // normIndex_ has to keep pointing at an existing set, because the main window takes it back
    // after the editor closes.
    if (selected_ == normIndex_) {
        ui::info(this, QStringLiteral("Эти нормы используются в данный момент в основном окне и "
                                      "поэтому не могут быть удалены."));
        return false;
    }
    if (!ui::confirmDeletion(this, QStringLiteral("Нормы \"%1\" удаляется. Удалить?").arg(sets_[selected_].name), ui::Icon::Warning))
        return false;
    try {
        DeleteMeanSdNorm(norms_, sets_[selected_].key);
        normCount_ = norms_.recordCount();
    } catch (const db::Error& e) {
        ui::error(this, QStringLiteral("Нормы не удалены.\r\n") + e.message());
        return false;
    }
    // The rows after the deleted one move up by one. With set 9 in force, deleting set 8 makes the
    // same set number 8.
    if (selected_ < normIndex_) --normIndex_;
    sets_.removeAt(selected_);
    filling_ = true;
    cbNorm->removeItem(selected_);
    filling_ = false;
    // The index now names the set that followed the deleted one, or the new last set when the last
    // was deleted: of ten sets, deleting index 9 selects 8. An emptied list gives -1, on which
    // loadSelected does nothing.
    selected_ = std::min(selected_, int(sets_.size()) - 1);
    loadSelected();
    return true;
}

// Only fills the fields; nothing is stored and selected_ stays where it was until the user saves.
// The comment field keeps its text. When the sample cannot be read or is too small, the fields are
// left untouched.
void TFormStat::setFromSample() {
    std::optional<SampleNormTexts> norm;
    try {
        norm = NormFromSample(sample_ ? sample_() : QVector<NormSampleRow>{}, setup_.scaleCount());
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    if (!norm) {
        ui::info(this, QStringLiteral("Не может создать нормы по данной выбоке. Число завершенных "
                                      "тестирований должно быть не менее двух."));
        return;
    }
    filling_ = true;
    setCells(norm->means, norm->sds);
    EditAge->setText(norm->age);
    EditSample->setValue(std::min(norm->sample, 999));
    if (QAbstractButton* b = RGSex->button(norm->sex)) b->setChecked(true);
    // Proposes a name numbered one past the sets counted: with ten sets it is number 11.
    EditMn->setText(QStringLiteral("Новые нормы №%1").arg(normCount_ + 1));
    filling_ = false;
    // BtnSave is off so that the sample's values do not go straight over the selected set; BtnNew
    // is not switched here and can store them. BtnClear being on makes reject ask before they are
    // dropped.
    setButtons(false, true);
}

// Yes returns to the editor with everything as it was, and No drops the changes. QDialog brings
// Escape and the window's close button here too, so the question cannot be bypassed that way.
void TFormStat::reject() {
    if (BtnSave->isEnabled() || BtnClear->isEnabled()) {
        if (ui::showMessage(this, QStringLiteral("Прозошли измениня. Веруться, чтобы сохранить?"),
                            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            return;
    }
    QDialog::reject();
}

}  // namespace interpersonal
