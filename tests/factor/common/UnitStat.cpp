/*
 * Edits the norm sets of a test: means and SDs per factor, the sten table derived from them, and
 * descriptive fields. The sets are held in list_, whose order matches the entries of cbNorm, and
 * index_ names the set shown, or is -1 when the fields belong to no stored set. Fields are filled
 * under the filling_ flag so that only other changes clear saved_. Saving runs from the fields
 * through readRecord and BuildStenBounds to WriteNormSet, and only a successful write alters
 * list_. Switching sets or creating one from a blank, a sample or a sten table first calls
 * askSaveChanges.
 */
#include "UnitStat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include "FactorDefs.h"
#include "FactorSample.h"
#include "NormCalc.h"
#include "DialogMenus.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using UnitC0mm0n::makeButton;
using UnitC0mm0n::named;

namespace {

const QString kFormatError = QStringLiteral("Неправильный формат");
const QString kChangedQuestion = QStringLiteral("Произошли изменения. Сохранить их? ");

// The table owns the item once setItem() takes it and deletes the one it replaces, so callers may
// refill a grid without cleaning up.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return item;
}

// Rows and height follow the factor count, so no row is hidden behind a scroll bar.
void fitRows(QTableWidget* grid, int rows) {
    grid->setRowCount(rows);
    const int row = grid->verticalHeader()->defaultSectionSize();
    // The header, all rows and 4 pixels for the frame: with a header of 25 pixels and 16 rows of
    // 30 the minimum is 25 + 480 + 4 = 509.
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + row * rows + 4);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace

// The order matters: showSet enables or disables btnSave and mnSave, so window and menu must be
// built first, and it picks from the list that loadList reads.
TFormStat::TFormStat(QWidget* owner, Build build, int variant, db::Table& norms,
                     const db::Table& sbj, const db::Table& rslt, int activeIndex)
    : QDialog(owner), build_(build), variant_(variant), norms_(norms), sbj_(sbj), rslt_(rslt),
      index_(activeIndex) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Редактор норм"));
    buildUi();
    buildMenu();
    loadList();
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. With three sets an index of 7 becomes 2 and -1 becomes 0; with none the result is
    // 0, which showSet treats as out of range and answers with a blank record.
    showSet(std::clamp(index_, 0, std::max(0, int(list_.sets.size()) - 1)));
}

void TFormStat::buildUi() {
    const VariantDef& d = variantDef(variant_);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 8);
    auto* form = new QGridLayout;
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    EditName = named(new QLineEdit(this), QStringLiteral("EditName"), QStringLiteral("Название"));
    EditName->setMaxLength(32);
    EditAge = named(new QLineEdit(this), QStringLiteral("EditAge"), QStringLiteral("Возраст"));
    // Five characters hold two ages of two digits and the dash, such as 10-15.
    EditAge->setMaxLength(5);
    EditAge->setFixedWidth(70);
    cbSex = named(new QComboBox(this), QStringLiteral("cbSex"), QStringLiteral("Пол"));
    // The index of the entry is the value stored in the record, so the order of these texts must
    // not change.
    cbSex->addItems({QStringLiteral("м"), QStringLiteral("ж"), QStringLiteral("м+ж")});
    EditVal = named(new QLineEdit(this), QStringLiteral("EditVal"), QStringLiteral("Объем выборки"));
    EditVal->setFixedWidth(70);
    EditCom = named(new QLineEdit(this), QStringLiteral("EditCom"), QStringLiteral("Комментарий"));
    EditCom->setMaxLength(32);
    cbNorm = named(new QComboBox(this), QStringLiteral("cbNorm"), QStringLiteral("Нормы"));
    form->addWidget(label(QStringLiteral("Нормы")), 0, 0);
    form->addWidget(cbNorm, 0, 1, 1, 5);
    form->addWidget(label(QStringLiteral("Название")), 1, 0);
    form->addWidget(EditName, 1, 1, 1, 5);
    form->addWidget(label(QStringLiteral("Возраст")), 2, 0);
    form->addWidget(EditAge, 2, 1);
    form->addWidget(label(QStringLiteral("Пол")), 2, 2);
    form->addWidget(cbSex, 2, 3);
    form->addWidget(label(QStringLiteral("Объем выборки")), 2, 4);
    form->addWidget(EditVal, 2, 5);
    form->addWidget(label(QStringLiteral("Комментарий")), 3, 0);
    form->addWidget(EditCom, 3, 1, 1, 5);
    form->setColumnStretch(1, 1);
    grid->addLayout(form, 0, 0, 1, 2);

    const QStringList abbr = d.abbr.mid(0, d.factors);
    QStringList rows;
    for (const QString& a : abbr) rows << QStringLiteral("     ") + a;
    GridX = named(new QTableWidget(this), QStringLiteral("GridX"), QStringLiteral("Среднее и SD"));
    GridX->setColumnCount(2);
    GridX->setHorizontalHeaderLabels({QStringLiteral("    X"), QStringLiteral("   SD")});
    // Sets the row count before the labels are given, because setVerticalHeaderLabels() only
    // labels rows that exist. The same holds for GridStans below.
    fitRows(GridX, d.factors);
    GridX->setVerticalHeaderLabels(rows);
    GridX->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridX->setMinimumWidth(190);
    GridStans = named(new QTableWidget(this), QStringLiteral("GridStans"),
                      QStringLiteral("Таблица стенов"));
    GridStans->setColumnCount(10);
    QStringList stens;
    for (int i = 1; i <= 10; ++i) stens << QStringLiteral("    %1").arg(i);
    GridStans->setHorizontalHeaderLabels(stens);
    fitRows(GridStans, d.factors);
    GridStans->setVerticalHeaderLabels(rows);
    GridStans->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridStans->setMinimumWidth(560);
    grid->addWidget(GridX, 1, 0);
    grid->addWidget(GridStans, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    btnSave = makeButton(this, "btnSave", QStringLiteral("Сохранить"));
    btnDel = makeButton(this, "btnDel", QStringLiteral("Удалить"));
    btnAddN = makeButton(this, "btnAddN", QStringLiteral("Новая норма"));
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    btnClose = makeButton(this, "btnClose", QStringLiteral("Закрыть"));
    for (QPushButton* b : {btnSave, btnDel, btnAddN}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnClose);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(btnSave, &QPushButton::clicked, this, [this] { saveCurrent(); });
    connect(btnDel, &QPushButton::clicked, this, &TFormStat::deleteNorm);
    connect(btnAddN, &QPushButton::clicked, this, &TFormStat::newNorm);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(UnitC0mm0n::ParamNoTest, UnitC0mm0n::ProgramDir, 16);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    // Any change but the window's own filling counts: an on-screen keyboard sets the text through
    // the accessibility interface, without the key presses that textEdited reports.
    for (QLineEdit* e : {EditName, EditAge, EditVal, EditCom})
        connect(e, &QLineEdit::textChanged, this, &TFormStat::changed);
    // activated reports only a choice by the user, so filling the box in showRecord does not count
    // as a change.
    connect(cbSex, &QComboBox::activated, this, &TFormStat::changed);
    // itemChanged is emitted for setItem() too, hence the check of filling_. GridStans has no such
    // connection: typing there does not mark the set as changed, and saving computes the bounds
    // from the means and SDs.
    connect(GridX, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) changed();
    });
    // The box already shows the new entry when this runs, so it is set back to index_ if saving
    // the old set failed. A set saved as new on the way is appended at the end, which leaves i
    // pointing at the same entry.
    connect(cbNorm, &QComboBox::activated, this, [this](int i) {
        if (i == index_) return;
        if (!askSaveChanges()) {
            cbNorm->setCurrentIndex(index_);
            return;
        }
        showSet(i);
    });
    // A row chosen in one grid is chosen in the other.
    connect(GridX, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && GridStans->currentRow() != row)
            GridStans->setCurrentCell(row, std::max(0, GridStans->currentColumn()));
    });
    connect(GridStans, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && GridX->currentRow() != row)
            GridX->setCurrentCell(row, std::max(0, GridX->currentColumn()));
    });
}

void TFormStat::buildMenu() {
    QMenuBar* bar = DialogMenuBar(this);
    auto add = [this](QMenu* m, const char* name, const QString& text, auto handler) {
        return AddCommand(m, name, text, this, handler);
    };
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    // Stores the fields as they stand as a further set, whereas mnNew starts from a blank record.
    mnAdd = add(file, "mnAdd", QStringLiteral("Добавить норму"), [this] { addAsNew(); });
    mnDelete = add(file, "mnDelete", QStringLiteral("Удалить норму"), [this] { deleteNorm(); });
    mnSave = add(file, "mnSave", QStringLiteral("Сохранить изменения"), [this] { saveCurrent(); });
    file->addSeparator();
    mnExit = add(file, "mnExit", QStringLiteral("Выход"), [this] { close(); });
    QMenu* create = bar->addMenu(QStringLiteral("Создать"));
    mnNew = add(create, "mnNew", QStringLiteral("новую норму"), [this] { newNorm(); });
    mnBySample = add(create, "mnBySample", QStringLiteral("норму по выборке"), [this] { normBySample(); });
    mnByStens = add(create, "mnByStens", QStringLiteral("норму по стеновой таблице"),
                    [this] { normByStenTable(); });
    mnStens = add(create, "mnStens", QStringLiteral("таблицу стенов"), [this] { stenTable(); });
    QMenu* view = bar->addMenu(QStringLiteral("Вид"));
    mnAlign = add(view, "mnAlign", QStringLiteral("выравнить влево"), [this] { alignCells(false); });
    mnAlignShift = add(view, "mnAlignShift", QStringLiteral("выравнить влево со сдвигом"),
                       [this] { alignCells(true); });
    QMenu* help = bar->addMenu(QStringLiteral("Справка"));
    mnHelp = add(help, "mnHelp", QStringLiteral("Справка"), [this] { btnHelp->click(); });
}

// On a database error the list is left empty and the editor still opens. Items are added in list
// order, which is what lets the box's index serve as an index into list_.sets.
void TFormStat::loadList() {
    try {
        list_ = LoadNormSets(norms_, build_, variant_);
    } catch (const db::Error& e) {
        list_ = {};
        ui::error(this, e.message());
    }
    if (!list_.unreadableRows.isEmpty()) ui::error(this, unreadableMessage(list_));
    cbNorm->clear();
    for (const NormSet& s : list_.sets) cbNorm->addItem(s.rec.name);
}

// An index outside the list, including -1, shows a blank record that counts as saved, so leaving
// it untouched raises no question.
void TFormStat::showSet(int index) {
    if (index < 0 || index >= list_.sets.size()) {
        index_ = -1;
        showRecord(blankRecord(), {});
        setSaved(true);
        return;
    }
    index_ = index;
    // A reference, so that reading the row again updates the list entry itself and not a copy. If
    // the reading fails, the error is shown and the fields are filled from the entry all the same.
    NormSet& set = list_.sets[index];
    // The row as stored now: another operator may have changed it since the list was read.
    if (!ReadNormSet(norms_, build_, variant_, set)) ui::error(this, QStringLiteral("Ошибка чтения."));
    cbNorm->setCurrentIndex(index);
    showRecord(set.rec, set.bounds);
    setSaved(true);
}

// Fills the fields and both grids with filling_ raised, since setText() emits textChanged just as
// typing does. The saved state is left alone; callers set it where they need to.
void TFormStat::showRecord(const NormRecord& rec, const QVector<StenBounds>& bounds) {
    filling_ = true;
    EditName->setText(rec.name);
    EditCom->setText(rec.comment);
    EditAge->setText(QStringLiteral("%1-%2").arg(rec.ageFrom()).arg(rec.ageTo()));
    // A stored value outside 0 to 2 is brought to the nearest entry instead of leaving the box
    // without a selection.
    cbSex->setCurrentIndex(std::clamp(rec.sex, 0, 2));
    EditVal->setText(QString::number(rec.sampleSize));
    fillGridX(rec.means, rec.sds, rec.divisor);
    showStens(bounds);
    filling_ = false;
}

void TFormStat::fillGridX(const QVector<qint32>& means, const QVector<qint32>& sds, qint32 divisor) {
    // Called from within showRecord, so the earlier value is restored; plain false would end the
    // protection before the caller has finished.
    const bool was = filling_;
    filling_ = true;
    for (int f = 0; f < GridX->rowCount(); ++f) {
        // A number is an integer over the common divisor: 57 with divisor 10 stands for 5.7.
        // value(f) yields 0 where the vector is shorter than the grid.
        GridX->setItem(f, 0, cell(DecimalText(means.value(f), divisor)));
        GridX->setItem(f, 1, cell(DecimalText(sds.value(f), divisor)));
    }
    filling_ = was;
}

// Sten i stands in column i - 1. Factors without bounds get empty cells, so an empty vector clears
// the table.
void TFormStat::showStens(const QVector<StenBounds>& bounds) {
    for (int f = 0; f < GridStans->rowCount(); ++f)
        for (int i = 1; i <= 10; ++i)
            GridStans->setItem(f, i - 1, cell(f < bounds.size()
                                                  ? StenCellText(bounds[f], i, maxRawScore(variant_, f))
                                                  : QString()));
}

void TFormStat::setSaved(bool saved) {
    saved_ = saved;
    btnSave->setEnabled(!saved);
    mnSave->setEnabled(!saved);
}

void TFormStat::changed() {
    if (!filling_) setSaved(false);
}

// True tells the caller that it may replace the fields: nothing was unsaved, the save succeeded or
// the edits were dropped. False means that the save failed, and the caller has to leave everything
// as it is.
bool TFormStat::askSaveChanges() {
    if (saved_) return true;
    if (ui::showMessage(this, kChangedQuestion, ui::Icon::Warning,
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        return saveCurrent();
    // The edits are dropped: the set as stored comes back.
    showSet(index_);
    return true;
}

// Returns the cells as integers over one divisor. The outputs are written only when all cells
// could be read; at the first bad one it reports the format, selects that cell and returns false.
bool TFormStat::readGridX(QVector<qint32>* means, QVector<qint32>* sds, qint32* divisor) {
    QVector<DecimalNumber> cells;
    // Column by column, so all means come before all SDs. With 16 factors the 32 values split into
    // 0 to 15 for the means and 16 to 31 for the SDs.
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < GridX->rowCount(); ++f) {
            const QTableWidgetItem* it = GridX->item(f, c);
            const std::optional<DecimalNumber> n = ParseDecimalCell(it ? it->text() : QString());
            if (!n) {
                ui::error(this, kFormatError);
                GridX->setFocus();
                GridX->setCurrentCell(f, c);
                return false;
            }
            cells.append(*n);
        }
    // Both columns are scaled in one call because a record has a single divisor for means and SDs.
    const ScaledValues v = ScaleDecimals(cells);
    const int p = GridX->rowCount();
    *means = v.values.mid(0, p);
    *sds = v.values.mid(p, p);
    *divisor = v.divisor;
    return true;
}

// Turns the fields into a record. The first field that fails gets the message and the focus, and
// *rec stays untouched until all checks have passed.
bool TFormStat::readRecord(NormRecord* rec, bool forNew) {
    const QString name = EditName->text().trimmed();
    if (name.isEmpty()) {
        ui::error(this, QStringLiteral("Введите название нормы"));
        EditName->setFocus();
        return false;
    }
    // For a new set the name is compared with that of the set index_ points to, and the user may
    // keep it after confirming. With index_ at -1 no question is asked.
    if (forNew && index_ >= 0 && index_ < list_.sets.size() &&
        name == list_.sets[index_].rec.name &&
        ui::showMessage(this,
                        QStringLiteral("Норма с таким названием уже существует. Сохранить под "
                                       "данным названием?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        EditName->setFocus();
        return false;
    }
    const std::optional<RangeText> age = ParseRangeText(EditAge->text());
    // The upper age must fit into one byte, because both ages are packed into one number below.
    if (!age || age->none || age->to > 255) {
        ui::error(this, kFormatError);
        EditAge->setFocus();
        return false;
    }
    bool ok = false;
    const int sample = EditVal->text().trimmed().toInt(&ok);
    // Empty text makes toInt() fail and is refused, while a sample size of 0 is accepted.
    if (!ok || sample < 0) {
        ui::error(this, kFormatError);
        EditVal->setFocus();
        return false;
    }
    NormRecord r;
    if (!readGridX(&r.means, &r.sds, &r.divisor)) return false;
    const int n = normFactorCount(build_);
    // The grid has a row per factor of the variant, but the record holds normFactorCount values
    // for the build. Resizing fits the vectors to that length, and added places are 0.
    r.means.resize(n);
    r.sds.resize(n);
    r.name = name.left(32);
    r.comment = EditCom->text().left(32);
    // The lower age goes into the high byte: 10-15 becomes 10 * 256 + 15 = 2575.
    r.ageRange = age->from * 256 + age->to;
    r.sex = cbSex->currentIndex();
    r.sampleSize = sample;
    r.reserved = 0;
    *rec = r;
    return true;
}

// Writes the fields to the table, as a new set when index is negative and over the entry at index
// otherwise. Until WriteNormSet reports success neither list_ nor index_ is changed, so after a
// failure the edits remain on screen and can be saved again.
bool TFormStat::store(int index) {
    const bool fresh = index < 0;
    NormRecord rec;
    if (!readRecord(&rec, fresh)) return false;
    NormSet set;
    // Starts from the list entry so that its key and its built-in mark go along to WriteNormSet;
    // only record and bounds are replaced.
    if (!fresh) set = list_.sets[index];
    set.rec = rec;
    // The bounds are computed from the means and SDs just read, so the stored sten table agrees
    // with them whatever the grid showed.
    set.bounds = BuildStenBounds(variant_, rec.means, rec.sds, rec.divisor);
    qint64 key = 0;
    switch (WriteNormSet(norms_, build_, set, &key)) {
        case NormWrite::BuiltIn:
            ui::error(this, QStringLiteral("Эти нормы поставляются с программой и не подлежат "
                                           "изменению. Сохраните их как новую норму."));
            return false;
        case NormWrite::Failed:
            ui::error(this, QStringLiteral("Нормы не сохранены: ошибка записи в таблицу норм."));
            return false;
        case NormWrite::Written:
            break;
    }
    if (fresh) {
        // The key under which the row was written is kept, so that later saves and a deletion can
        // find it.
        set.key = key;
        set.builtIn = false;
        list_.sets.append(set);
        cbNorm->addItem(set.rec.name);
        // The set and its box entry were both appended, so the last position is right for each of
        // them.
        index_ = int(list_.sets.size()) - 1;
    } else {
        list_.sets[index] = set;
        cbNorm->setItemText(index, set.rec.name);
    }
    cbNorm->setCurrentIndex(index_);
    filling_ = true;
    // Brings the table on screen into line with the bounds that were stored.
    showStens(set.bounds);
    filling_ = false;
    setSaved(true);
    return true;
}

// A set that has no place in the list yet, such as one fitted to a sten table, is stored as new.
bool TFormStat::saveCurrent() {
    if (index_ < 0) return store(-1);
    return store(index_);
}

bool TFormStat::addAsNew() { return store(-1); }

// The suggested name counts on from the list: with five sets it ends in 6. Means and SDs start as
// zeros in the length the build requires.
NormRecord TFormStat::blankRecord() const {
    NormRecord r;
    r.name = QStringLiteral("Новая норма №%1").arg(list_.sets.size() + 1);
    r.sex = 0;
    r.ageRange = 0;
    r.sampleSize = 0;
    r.divisor = 10;
    r.means = QVector<qint32>(normFactorCount(build_), 0);
    r.sds = r.means;
    return r;
}

// The blank record is stored at once and passes through the same checks as typed input. On success
// store moves index_ to the new set, which the user then fills in and saves.
void TFormStat::newNorm() {
    if (!askSaveChanges()) return;
    showRecord(blankRecord(), {});
    addAsNew();
}

// Takes the norm from the results of the tested persons and stores it at once as a new set.
void TFormStat::normBySample() {
    if (!askSaveChanges()) return;
    RawNorm sample;
    try {
        sample = SampleRawNorm(sbj_, rslt_, variant_);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    // With nobody in the sample there is nothing to compute, and the fields are left as they are.
    if (sample.count < 1) return;
    NormRecord r = blankRecord();
    r.sampleSize = sample.count;
    // The sample's means and SDs are in hundredths, so 1234 stands for 12.34.
    r.divisor = 100;
    r.means = sample.means100;
    r.sds = sample.sds100;
    showRecord(r, BuildStenBounds(variant_, r.means, r.sds, r.divisor));
    addAsNew();
}

// Works back from the sten table to a mean and an SD for each factor. All rows are read before the
// fields are replaced, so a bad cell ends the command without a half-built norm.
void TFormStat::normByStenTable() {
    if (!askSaveChanges()) return;
    const int p = GridStans->rowCount();
    QVector<qint32> means, sds;
    for (int f = 0; f < p; ++f) {
        QStringList cells;
        for (int i = 0; i < 10; ++i) {
            const QTableWidgetItem* it = GridStans->item(f, i);
            cells << (it ? it->text() : QString());
        }
        const int maxRaw = maxRawScore(variant_, f);
        const TypedStenRow row = ReadStenRow(cells, maxRaw);
        if (row.badSten > 0) {
            ui::error(this, kFormatError);
            GridStans->setFocus();
            // badSten counts from 1 and the columns from 0; a bad sten 3 selects column 2.
            GridStans->setCurrentCell(f, row.badSten - 1);
            return;
        }
        const FittedNorm fit = FitToStenTable(row.bounds, maxRaw);
        means << fit.mean;
        sds << fit.sd;
    }
    NormRecord r = blankRecord();
    r.divisor = 10;
    r.means = means;
    r.sds = sds;
    r.means.resize(normFactorCount(build_));
    r.sds.resize(normFactorCount(build_));
    index_ = -1;  // a new set, saved when the user saves it
    // The table is rebuilt from the fitted values, so its cells may differ from those that were
    // typed.
    showRecord(r, BuildStenBounds(variant_, r.means, r.sds, r.divisor));
    // Must come after showRecord, whose filling does not count as a change; without it the save
    // commands could stay disabled.
    setSaved(false);
}

// Recomputes the sten table from the means and SDs on screen without writing anything or touching
// the saved state.
void TFormStat::stenTable() {
    QVector<qint32> means, sds;
    qint32 divisor = 10;
    if (!readGridX(&means, &sds, &divisor)) return;
    showStens(BuildStenBounds(variant_, means, sds, divisor));
}

void TFormStat::deleteNorm() {
    if (index_ < 0 || index_ >= list_.sets.size()) {
        ui::error(this, QStringLiteral(" Нормы не найдены"));
        return;
    }
    // A reference into the list, valid only until removeAt below; name and key are used before
    // that.
    const NormSet& set = list_.sets[index_];
    const bool adult = build_ == Build::Adult;
    // The adult program looks for the row before it looks at the protection.
    if (!adult && set.builtIn) {
        ui::error(this, QStringLiteral("Эти нормы не подлежат удалению."));
        return;
    }
    const QString question = QStringLiteral("Нормы \"") + set.rec.name + QStringLiteral("\" ") +
                             (adult ? QStringLiteral("удаляется. Удалить?")
                                    : QStringLiteral("удаляются. Удалить?"));
    // A built-in set of the adult program skips the question and goes straight to DeleteNormSet,
    // whose result decides which message appears.
    if (!(adult && set.builtIn) &&
        !ui::confirmDeletion(this, question, ui::Icon::Warning))
        return;
    switch (DeleteNormSet(norms_, set)) {
        case NormDelete::BuiltIn:
            ui::error(this, QStringLiteral("Эти нормы не подлежат удалению."));
            return;
        case NormDelete::Missing:
            ui::error(this, QStringLiteral(" Нормы не найдены"));
            return;
        case NormDelete::Failed:
            ui::error(this, QStringLiteral("Нормы не удалены: ошибка записи в таблицу норм."));
            return;
        case NormDelete::Deleted:
            break;
    }
    list_.sets.removeAt(index_);
    cbNorm->removeItem(index_);
    // The next set moves up into the freed place, so index_ changes only when the last one was
    // removed. Of three sets, deleting index 2 leads to 1 and deleting index 0 stays at 0.
    // Deleting the only set gives -1, and showSet then shows a blank record.
    if (index_ >= list_.sets.size()) --index_;
    showSet(index_);
}

// Old blanks are trimmed before the shift is added, so repeating the command does not push the
// text further.
void TFormStat::alignCells(bool shift) {
    for (int f = 0; f < GridStans->rowCount(); ++f)
        for (int i = 0; i < 10; ++i)
            if (QTableWidgetItem* it = GridStans->item(f, i))
                it->setText((shift ? QStringLiteral("  ") : QString()) + it->text().trimmed());
}

// Closing by the button, the frame or Escape: unsaved changes are offered for saving first.
void TFormStat::reject() {
    if (!saved_ && ui::showMessage(this, kChangedQuestion, ui::Icon::Warning,
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // The changes are saved and the editor stays open.
        saveCurrent();
        return;
    }
    // The edits are given up here; with the flag set, a further call of reject() during closing
    // would not ask again.
    saved_ = true;
    QDialog::reject();
}


}  // namespace factor
