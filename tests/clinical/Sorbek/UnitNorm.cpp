/*
 * Edits the stored norm sets of one battery and builds new ones from tested subjects. A small
 * dialog asks which testings count, SampleNorms feeds them to an accumulator, and the editor puts
 * the resulting means and deviations into its grid, where nothing is stored until a save. The
 * combo index, listIndex_ and the cursor of norms_ must point at the same set, because saving,
 * renaming and deleting act on the cursor's record. Two flags steer the rest: filling_ mutes
 * change tracking while the window writes its own fields, and changed_ makes closing or switching
 * sets ask first.
 */
#include "UnitNorm.h"

#include <QButtonGroup>
#include <QCloseEvent>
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
#include <QVBoxLayout>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/core/UnitTextFile.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace sorbek {

using namespace UnitC0mm0n;

namespace {

// The position is the rule number that SampleNorms tests: 0 and 2 stop at the first match of a
// subject, 2 and 3 demand the mark. Reordering the captions would silently change which testings
// are taken.
const QStringList kRules = {QStringLiteral("первые"), QStringLiteral("все"),
                            QStringLiteral("первые помеченные"), QStringLiteral("все помеченные")};

void help(int noTest, int context) {
    ShowHelpTopic(noTest, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

}  // namespace

// The choice leaves the dialog through SampleRule, not through the dialog's result code. The
// constructor reads the old value to preselect a button and then overwrites it with -1, so a
// negative value afterwards means the dialog was left without Ok.
TFormSlctRec::TFormSlctRec(QWidget* owner, int noTest) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Отбор записей"));
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Учитывать записи"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(title);
    rules = new QButtonGroup(this);
    for (int i = 0; i < kRules.size(); ++i) {
        auto* b = new QRadioButton(kRules[i], this);
        rules->addButton(b, i);
        v->addWidget(b);
    }
    // Clamped because SampleRule may lie outside the four rules; -1, for instance, selects button
    // 0. This has to come before the reset below, or the previous choice would be lost.
    if (QAbstractButton* b = rules->button(std::clamp(SampleRule, 0, 3))) b->setChecked(true);
    auto* row = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    auto* h = new QPushButton(QStringLiteral("Помощь"), this);
    row->addWidget(btnOk);
    row->addWidget(h);
    v->addLayout(row);
    setFixedSize(sizeHint());
    SampleRule = -1;
    connect(btnOk, &QPushButton::clicked, this, [this] {
        SampleRule = rules->checkedId();
        accept();
    });
    connect(h, &QPushButton::clicked, this, [noTest] { help(noTest, 20); });
}

// Returns true with the new rule in SampleRule, or false with the earlier rule put back, so a
// cancelled dialog still offers the last choice next time.
bool AskSampleRule(QWidget* owner, int noTest) {
    const int kept = SampleRule;
    TFormSlctRec dlg(owner, noTest);
    dlg.exec();
    if (SampleRule < 0) {
        SampleRule = kept;
        return false;
    }
    return true;
}

// Goes subject by subject and adds each accepted testing to the accumulator. Take a subject with
// three testings: unfinished, finished, finished and marked. Rule 0 takes the second, rule 1 the
// second and third, rules 2 and 3 the third only.
NormAccumulator SampleNorms(const BatteryKeys& keys, const db::Table& subjects,
                            const db::Table& results, int rule) {
    NormAccumulator acc(keys);
    ForEachCardSample(subjects, {QStringLiteral("Sex")}, results,
                      {QStringLiteral("Cmplt"), QStringLiteral("Slct"), QStringLiteral("Age"),
                       QStringLiteral("SclScrVal")},
                      nullptr, [&](const SampleSubject& s) {
                          // The numeric indexes below follow the order of the field list above: 0
                          // Cmplt, 1 Slct, 2 Age, 3 SclScrVal. Change both together.
                          for (const QVariantList& row : s.rows) {
                              if (!row.value(0).toBool()) continue;
                              if ((rule == 2 || rule == 3) && !row.value(1).toBool()) continue;
                              const ptsd::SclScrRecord rec =
                                  ptsd::SclScrRecord::fromBytes(row.value(3).toByteArray());
                              acc.add(rec.scaleSlots, row.value(2).toInt(), s.card.value(0).toString());
                              // Placed after the add, so "first" means the first testing that
                              // passed the checks, not the first row of the subject.
                              if (rule == 0 || rule == 2) break;
                          }
                          return true;
                      });
    return acc;
}

TFormNorm::TFormNorm(QWidget* owner, const db::DatabasePtr& database, const BatteryKeys& keys,
                     int noTest, const db::Table& subjects, int inUse)
    : QDialog(owner), database_(database), keys_(keys), noTest_(noTest), subjects_(subjects),
      inUse_(inUse) {
    setObjectName(QStringLiteral("FormNorm"));
    setWindowTitle(QStringLiteral("Редактор норм"));
    // The filter limits the table to the sets of this battery before it is opened. Record numbers
    // and normSetCount therefore refer to the filtered view.
    norms_ = std::make_unique<db::Table>(database_, QStringLiteral("ptsdNorm3.db"));
    norms_->setFilter(ptsd::normFilter(keys_.noExp));
    norms_->setFiltered(true);
    norms_->open();

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Среднее и стандартное отклонение субшкал"), this));
    StrGrid = new QTableWidget(3, ptsd::kNormSlots, this);
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    StrGrid->setVerticalHeaderLabels({QStringLiteral(" Учитывать"), QStringLiteral(" Среднее"),
                                      QStringLiteral(" SD")});
    QStringList heads;
    // Only the first 14 slots take a heading from the battery's abbreviations; later columns get a
    // blank one.
    for (int s = 0; s < ptsd::kNormSlots; ++s) heads << (s < 14 ? keys_.abbr.value(s).trimmed() : QString());
    StrGrid->setHorizontalHeaderLabels(heads);
    StrGrid->horizontalHeader()->setDefaultSectionSize(56);
    // Every cell needs its item here, since showSet, collect and createFromSample dereference
    // StrGrid->item() without a null check. Row 0 holds the tick that includes a slot; leaving out
    // the editable flag keeps its text from being typed over.
    for (int s = 0; s < ptsd::kNormSlots; ++s) {
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        box->setCheckState(Qt::Checked);
        StrGrid->setItem(0, s, box);
        StrGrid->setItem(1, s, new QTableWidgetItem(QStringLiteral("0.00")));
        StrGrid->setItem(2, s, new QTableWidgetItem(QStringLiteral("0.00")));
    }
    StrGrid->setFixedHeight(StrGrid->horizontalHeader()->height() + 3 * StrGrid->rowHeight(0) + 24);
    v->addWidget(StrGrid);

    auto* form = new QGridLayout;
    EditMn = new QLineEdit(this);
    EditMn->setMaxLength(48);
    EditMn->setAccessibleName(QStringLiteral("Название нормы"));
    EditCom = new QLineEdit(this);
    EditCom->setMaxLength(64);
    EditCom->setAccessibleName(QStringLiteral("Комментарий"));
    EditAge = new QLineEdit(this);
    EditAge->setMaxLength(16);
    EditAge->setAccessibleName(QStringLiteral("Возраст"));
    EditSample = new QSpinBox(this);
    EditSample->setRange(0, 2000);
    EditSample->setAccessibleName(QStringLiteral("Объем выборки"));
    cbNorm = new QComboBox(this);
    cbNorm->setAccessibleName(QStringLiteral("Существующие нормы"));
    auto* sexBox = new QGroupBox(QStringLiteral(" Пол "), this);
    auto* sexRow = new QHBoxLayout(sexBox);
    RGSex = new QButtonGroup(this);
    const QStringList sexes{QStringLiteral("мужской"), QStringLiteral("женский"), QStringLiteral("муж+жен")};
    // The button id is stored unchanged as NSex, so the order of the captions is part of the data
    // format.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(sexes[i], sexBox);
        RGSex->addButton(b, i);
        sexRow->addWidget(b);
    }
    RGSex->button(2)->setChecked(true);
    form->addWidget(new QLabel(QStringLiteral("Существующие нормы"), this), 0, 0);
    form->addWidget(cbNorm, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Название нормы"), this), 1, 0);
    form->addWidget(EditMn, 1, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Комментарий"), this), 2, 0);
    form->addWidget(EditCom, 2, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Возраст"), this), 3, 0);
    form->addWidget(EditAge, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("Объем выборки"), this), 3, 2);
    form->addWidget(EditSample, 3, 3);
    form->addWidget(sexBox, 4, 0, 1, 4);
    v->addLayout(form);

    auto* buttons = new QGridLayout;
    BtnSave = new QPushButton(QStringLiteral("Сохранить"), this);
    BtnNew = new QPushButton(QStringLiteral("Сохранить как новые"), this);
    Button1 = new QPushButton(QStringLiteral("Удалить"), this);
    // Despite its name, this button runs renameSet; Button1 below runs deleteSet.
    BtnClear = new QPushButton(QStringLiteral("Переименовать"), this);
    BtnCreat = new QPushButton(QStringLiteral("Создать по выборке"), this);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    buttons->addWidget(BtnSave, 0, 0);
    buttons->addWidget(BtnNew, 0, 1);
    buttons->addWidget(BtnClear, 0, 2);
    buttons->addWidget(Button1, 0, 3);
    buttons->addWidget(BtnCreat, 1, 0);
    buttons->addWidget(btnHelp, 1, 2);
    buttons->addWidget(btnClose, 1, 3);
    v->addLayout(buttons);
    resize(1000, sizeHint().height());

    // Both stay off until markChanged finds an edit to a set that may be overwritten. With an
    // empty table selectSet returns early, so this is what disables them then.
    BtnSave->setEnabled(false);
    BtnClear->setEnabled(false);
    connect(BtnSave, &QPushButton::clicked, this, [this] { saveSet(false); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { saveSet(true); });
    connect(BtnClear, &QPushButton::clicked, this, &TFormNorm::renameSet);
    connect(Button1, &QPushButton::clicked, this, &TFormNorm::deleteSet);
    connect(BtnCreat, &QPushButton::clicked, this, [this] {
        if (AskSampleRule(this, noTest_)) createFromSample(SampleRule);
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] { help(noTest_, 11); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // The activated signal comes only from a choice by the user, so the setCurrentIndex calls
    // elsewhere do not re-enter this handler. The combo already shows the new entry when it runs,
    // which is why a refusal has to put the old index back.
    connect(cbNorm, &QComboBox::activated, this, [this](int i) {
        if (i != listIndex_ && !confirmClose()) {
            cbNorm->setCurrentIndex(listIndex_);
            return;
        }
        selectSet(i);
    });
    // Fires for ticks as well as for text, and also for the window's own writes, which markChanged
    // drops while filling_ is set.
    connect(StrGrid, &QTableWidget::itemChanged, this, [this] { markChanged(false); });
    // Any change but the window's own filling counts: an on-screen keyboard sets the text through
    // the accessibility interface, without the key presses that textEdited reports.
    connect(EditMn, &QLineEdit::textChanged, this, [this] { markChanged(true); });
    for (QLineEdit* e : {EditCom, EditAge})
        connect(e, &QLineEdit::textChanged, this, [this] { markChanged(false); });
    connect(EditSample, &QSpinBox::valueChanged, this, [this] { markChanged(false); });
    connect(RGSex, &QButtonGroup::idClicked, this, [this] { markChanged(false); });

    fillList();
    // Opens on the set the caller has in use when that index exists in the list, otherwise on the
    // first one.
    selectSet(inUse_ >= 0 && inUse_ < cbNorm->count() ? inUse_ : 0);
}

// Defined here, where db::Table is a complete type, as deleting norms_ requires.
TFormNorm::~TFormNorm() = default;

int TFormNorm::normSetCount() const { return norms_->recordCount(); }

// Entries go in table order, so combo index i stands for record i + 1. selectSet relies on that
// pairing.
void TFormNorm::fillList() {
    cbNorm->clear();
    norms_->forEach({QStringLiteral("NName")}, [&](const QVariantList& r) {
        cbNorm->addItem(r.value(0).toString());
        return true;
    });
}

// Judges the record under the cursor of norms_, not the combo. An empty table also gives false, so
// callers that want "may be changed" must test isEmpty as well.
bool TFormNorm::currentBuiltIn() const {
    return !norms_->isEmpty() && norms_->asInt(QStringLiteral("NoRec")) <= kBuiltInNormCount;
}

// Brings cursor, listIndex_ and combo to the same set and loads its fields, discarding unsaved
// edits; callers ask first where that matters. An index outside the table leaves listIndex_ at -1
// and the fields as they were.
void TFormNorm::selectSet(int index) {
    listIndex_ = -1;
    if (index < 0 || index >= norms_->recordCount()) {
        changed_ = false;
        return;
    }
    // Record numbers start at 1 and list indexes at 0: index 2 is record 3.
    norms_->setRecNo(index + 1);
    listIndex_ = index;
    cbNorm->setCurrentIndex(index);
    NormSetData d;
    d.name = norms_->asString(QStringLiteral("NName"));
    d.comment = norms_->asString(QStringLiteral("NCom"));
    d.age = norms_->asString(QStringLiteral("NAge"));
    d.sex = norms_->asInt(QStringLiteral("NSex"));
    d.sample = norms_->asInt(QStringLiteral("NSmpl"));
    ptsd::NormRows::fromBytes(norms_->asBytes(QStringLiteral("NValue")), &d.rows);
    showSet(d);
    BtnSave->setEnabled(false);
    BtnClear->setEnabled(false);
    changed_ = false;
}

// Fills the fields without counting as an edit. In the stored rows, index 0 is the mean and 1 the
// deviation, one less than their grid rows.
void TFormNorm::showSet(const NormSetData& d) {
    filling_ = true;
    EditMn->setText(d.name);
    EditCom->setText(d.comment);
    EditAge->setText(d.age);
    EditSample->setValue(d.sample);
    if (QAbstractButton* b = RGSex->button(std::clamp(d.sex, 0, 2))) b->setChecked(true);
    for (int s = 0; s < ptsd::kNormSlots; ++s) {
        // The tick is read from the mean alone; collect writes the exclusion into both rows, so
        // the two agree for sets saved here.
        StrGrid->item(0, s)->setCheckState(NormSlotExcluded(d.rows.rows[0][s]) ? Qt::Unchecked : Qt::Checked);
        StrGrid->item(1, s)->setText(NormCellText(d.rows.rows[0][s]));
        StrGrid->item(2, s)->setText(NormCellText(d.rows.rows[1][s]));
    }
    filling_ = false;
}

// Pass true only when the name changed, since only then does renaming have something to store. The
// save button reacts to every edit.
void TFormNorm::markChanged(bool rename) {
    if (filling_) return;
    changed_ = true;
    // Built-in sets stay as shipped: neither saved over nor renamed.
    const bool user = !norms_->isEmpty() && !currentBuiltIn();
    BtnSave->setEnabled(user);
    if (rename) BtnClear->setEnabled(user);
}

// Compares without regard to case and reports a clash itself. The skip index exempts the set being
// saved or renamed, so "abc" may become "ABC"; -1 exempts none, as a new set needs.
bool TFormNorm::nameTaken(int skip) {
    const QString name = EditMn->text().toLower();
    for (int i = 0; i < cbNorm->count(); ++i)
        if (i != skip && cbNorm->itemText(i).toLower() == name) {
            ui::error(this, QStringLiteral("Нормы ") + EditMn->text() +
                                QStringLiteral(" уже существуют. Смените название норм."));
            EditMn->setFocus();
            return true;
        }
    return false;
}

// Checks the name, then the cells, then asks the user, and fills the text fields last. On false
// the output may be half filled and must be thrown away, as saveSet does.
bool TFormNorm::collect(bool asNew, NormSetData& out) {
    if (EditMn->text().trimmed().isEmpty()) {
        ui::error(this, QStringLiteral("Пустое название норм."));
        EditMn->setFocus();
        return false;
    }
    if (nameTaken(asNew ? -1 : listIndex_)) return false;
    for (int row = 1; row <= 2; ++row)
        for (int s = 0; s < ptsd::kNormSlots; ++s) {
            const bool excluded = StrGrid->item(0, s)->checkState() != Qt::Checked;
            // Means are limited to 100 times the slot's maximum, so a maximum of 4 gives 400.
            // Deviations, and slots from kMaxRows on, pass -1 instead of a limit.
            const qint64 upper = row == 1 ? (s < kMaxRows ? 100LL * keys_.maxValues[s] : -1) : -1;
            const QString cell = StrGrid->item(row, s)->text();
            const std::optional<qint32> v = ParseNormCell(cell, upper);
            if (excluded) {
                // An unticked slot keeps its number by adding the offset kNormExcludedValue, so
                // 150 is stored as the offset plus 150. Text that does not parse becomes
                // kNormExcludedEmpty, which means an unticked column cannot block the save.
                out.rows.rows[row - 1][s] = v ? qint32(*v + kNormExcludedValue) : qint32(kNormExcludedEmpty);
            } else if (!v) {
                ui::error(this, QStringLiteral("Значение \"") + cell + QStringLiteral("\" - некорректно."));
                StrGrid->setCurrentCell(row, s);
                return false;
            } else {
                out.rows.rows[row - 1][s] = *v;
            }
        }
    const QString prefix = asNew ? QStringLiteral("Нормы будут сохранены как новые под названием ")
                                 : QStringLiteral("Нормы будут сохранены (перезаписаны) под названием ");
    // Overwriting a stored norm set loses it: a stray Enter must not do that.
    const QString question = prefix + u'"' + EditMn->text() + QStringLiteral("\". Продолжить?");
    if (!(asNew ? ui::confirm(this, question) : ui::confirmDeletion(this, question))) return false;
    out.name = EditMn->text().left(48);
    out.comment = EditCom->text().left(64);
    out.age = EditAge->text().left(8);
    out.sex = RGSex->checkedId();
    out.sample = EditSample->value();
    return true;
}

// Writes the whole set, either over the record under the cursor or as a new one. The built-in
// check comes before collect so that the user is not asked to confirm a save that would be
// refused.
void TFormNorm::saveSet(bool asNew) {
    if (!asNew && (norms_->isEmpty() || currentBuiltIn())) {
        ui::showMessage(this, QStringLiteral("Эти нормы не подлежат изменению. Сохранение невозможно."),
                        ui::Icon::Information);
        return;
    }
    NormSetData d;
    if (!collect(asNew, d)) return;
    // The set goes in whole: its fields and its values with one post.
    try {
        if (asNew) {
            // Record numbers are shared by all batteries, so the highest is sought through a
            // second, unfiltered table, which also leaves the cursor of norms_ alone. If the
            // highest is above the built-in range, say N, the new set gets N + 1; with no user
            // sets it gets the first number after the built-in ones.
            int next = kBuiltInNormCount + 1;
            db::Table all(database_, QStringLiteral("ptsdNorm3.db"));
            all.open();
            all.forEach({QStringLiteral("NoRec")}, [&](const QVariantList& r) {
                next = std::max(next, r.value(0).toInt() + 1);
                return true;
            });
            norms_->append();
            norms_->setValue(QStringLiteral("NoRec"), next);
        } else {
            norms_->edit();
        }
        // Must match the filter of norms_, or a new set would not belong to this battery's view.
        norms_->setValue(QStringLiteral("NoExp"), keys_.noExp);
        norms_->setValue(QStringLiteral("NName"), d.name);
        norms_->setValue(QStringLiteral("NCom"), d.comment);
        norms_->setValue(QStringLiteral("NSex"), d.sex);
        norms_->setValue(QStringLiteral("NAge"), d.age);
        norms_->setValue(QStringLiteral("NSmpl"), d.sample);
        norms_->setBytes(QStringLiteral("NValue"), d.rows.toBytes());
        PostOrCancel(*norms_);
    } catch (const db::Error& e) {
        // Returning before changed_ is cleared keeps the edits on screen and the question on
        // closing.
        ui::error(this, e.message());
        return;
    }
    filling_ = true;
    if (asNew) {
        cbNorm->addItem(d.name);
        // The combo entry was added at the end, so this index fits only while the appended record
        // is the last of the filtered table.
        listIndex_ = norms_->recNo() - 1;
    } else {
        cbNorm->setItemText(listIndex_, d.name);
    }
    cbNorm->setCurrentIndex(listIndex_);
    filling_ = false;
    changed_ = false;
    BtnSave->setEnabled(false);
    BtnClear->setEnabled(false);
}

// Stores the name alone. Edits to the grid and the other fields remain unsaved, so changed_ is not
// cleared here and closing still asks.
void TFormNorm::renameSet() {
    if (norms_->isEmpty() || currentBuiltIn()) {
        ui::showMessage(this, QStringLiteral("Эти нормы не подлежат изменению. Сохранение невозможно."),
                        ui::Icon::Information);
        return;
    }
    if (EditMn->text().trimmed().isEmpty()) {
        ui::error(this, QStringLiteral("Пустое название норм."));
        EditMn->setFocus();
        return;
    }
    if (nameTaken(listIndex_)) return;
    try {
        norms_->edit();
        norms_->setValue(QStringLiteral("NName"), EditMn->text().left(48));
        PostOrCancel(*norms_);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    cbNorm->setItemText(listIndex_, EditMn->text().left(48));
    BtnClear->setEnabled(false);
}

void TFormNorm::deleteSet() {
    if (norms_->isEmpty()) return;
    if (currentBuiltIn()) {
        ui::showMessage(this, QStringLiteral("Эти нормы не подлежат удалению."), ui::Icon::Information);
        return;
    }
    // The main window refers to its set by position, so that set must outlive this dialog.
    if (listIndex_ == inUse_) {
        ui::showMessage(this,
                        QStringLiteral("Эти нормы используются в данный момент в основном окне и поэтому "
                                       "не могут быть удалены."),
                        ui::Icon::Information);
        return;
    }
    if (!ui::confirmDeletion(this, QStringLiteral("Нормы \"") + cbNorm->itemText(listIndex_) +
                            QStringLiteral("\" удаляется. Удалить?"), ui::Icon::Warning))
        return;
    try {
        norms_->remove();
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    // Sets after the deleted one move up by one: with 5 in use, deleting 2 makes it 4. Without
    // this, the check above would later protect the wrong set.
    if (listIndex_ < inUse_) --inUse_;
    cbNorm->removeItem(listIndex_);
    // Selects the set that moved into the gap, or the new last one. Deleting index 4 of five
    // leaves four entries, so min(4, 3) gives 3; an emptied list gives -1, which selectSet
    // accepts.
    selectSet(std::min(listIndex_, cbNorm->count() - 1));
}

// Computes everything before touching the fields, so a database error or too small a sample leaves
// the window as it was. On success the figures are only shown, and storing them is left to the
// save buttons.
bool TFormNorm::createFromSample(int rule) {
    db::Table results(database_, QStringLiteral("ptsdRslt.DB"));
    results.setFilter(QStringLiteral("NoExp=%1").arg(keys_.noExp));
    results.setFiltered(true);
    NormAccumulator acc(keys_);
    try {
        results.open();
        acc = SampleNorms(keys_, subjects_, results, rule);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return false;
    }
    if (acc.rows() < 2) {
        ui::showMessage(this,
                        QStringLiteral("Не может создать нормы по данной выбоке. Число завершенных "
                                       "тестирований должно быть не менее двух."),
                        ui::Icon::Information);
        return false;
    }
    // Change tracking is muted for the fill, so changed_ and the buttons are set by hand
    // afterwards.
    filling_ = true;
    for (int s = 0; s < ptsd::kNormSlots; ++s) {
        StrGrid->item(0, s)->setCheckState(Qt::Checked);
        // collect later parses this text, so rounding to two decimals carries into the stored set:
        // a mean of 1.236 is kept as 1.24.
        StrGrid->item(1, s)->setText(text::format(QStringLiteral("%0.2f"), {acc.mean(s)}));
        StrGrid->item(2, s)->setText(text::format(QStringLiteral("%0.2f"), {acc.sd(s)}));
    }
    EditAge->setText(text::format(QStringLiteral("%0.1f"), {acc.meanAge()}));
    EditSample->setValue(acc.rows());
    if (QAbstractButton* b = RGSex->button(acc.sexIndex())) b->setChecked(true);
    // With seven sets listed the suggestion ends in 8. It is not checked for a clash here;
    // nameTaken does that on saving.
    EditMn->setText(QStringLiteral("Новые нормы №") + QString::number(cbNorm->count() + 1));
    filling_ = false;
    changed_ = true;
    // Keeps the computed figures from going straight over the selected set, while BtnNew stays
    // available. A later manual edit enables this button again if the set is not built-in.
    BtnSave->setEnabled(false);
    BtnClear->setEnabled(!norms_->isEmpty() && !currentBuiltIn());
    StrGrid->setCurrentCell(1, 0);
    return true;
}

// True means the edits may be dropped: there are none, or the user answered No. It guards both
// closing and switching to another set.
bool TFormNorm::confirmClose() {
    if (!changed_) return true;
    // Yes keeps the window open for saving; the default does not drop the edits.
    return ui::showMessage(this, QStringLiteral("Прозошли измениня. Веруться, чтобы сохранить?"),
                           ui::Icon::Question, QMessageBox::Yes | QMessageBox::No, {},
                           QMessageBox::Yes) == QMessageBox::No;
}

// btnClose also arrives here through close(); ignoring the event keeps the dialog open with its
// edits.
void TFormNorm::closeEvent(QCloseEvent* e) {
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace sorbek
