/*
 * Lets the user choose criteria for the subject table and applies them in up to two stages. All
 * dialogs share one criteria block: fill shows it in the controls, collect reads the controls back
 * into it, and load and save exchange it with the instrument's options record. Applying first sets
 * a filter text on the table; if age or testing status is asked for, it then tests the result rows
 * of the subjects left and narrows the filter to those marked as passing. The caller learns
 * through filterOn_ whether a filter is in force.
 */
#include "UnitFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

#include "PtsdDefs.h"
#include "db/Table.h"
#include "framework/windows/SubjectCard.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/core/UnitTextFile.h"
#include "ui/Messages.h"

namespace sorbek {

using namespace UnitC0mm0n;

// The block is created on the first call, with defaults based on that day's date, and lives until
// the program ends. It is returned by reference, so criteria outlast the dialog and a change is
// seen by all who hold it.
FilterBlock& FilterCriteria() {
    static FilterBlock block = FilterBlock::defaults(QDate::currentDate());
    return block;
}

namespace {

const QString kNotFound =
    QStringLiteral("Испытуемые с такими данными в картотеке не найдены. Фильтрация отменяется.");

}  // namespace

// Builds the controls, then fills them from the shared criteria. The index into CheckBox is the
// same as in FilterBlock::on: 0 to 5 the value groups, 6 sex, 7 birth date, 8 age, 9 testing.
// Changing one order without the other would switch the wrong criterion.
TFormFilter::TFormFilter(QWidget* owner, const db::DatabasePtr& database, db::Table& sbj, int noExp,
                         int noTest, bool& filterOn)
    : QDialog(owner), database_(database), sbj_(sbj), noExp_(noExp), noTest_(noTest),
      filterOn_(filterOn) {
    setObjectName(QStringLiteral("FormFilter"));
    setWindowTitle(QStringLiteral("Фильтрация"));
    auto* v = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    db::Table names(database_, QStringLiteral("DPSName.DB"));
    names.open();
    db::Table values(database_, QStringLiteral("ProGroup3.db"));
    for (int g = 0; g < 6; ++g) {
        auto* box = new QGroupBox(this);
        auto* bv = new QVBoxLayout(box);
        CheckBox[g] = new QCheckBox(names.asString(QStringLiteral("Fld%1").arg(g + 1)), box);
        CListBox[g] = new QListWidget(box);
        CListBox[g]->setAccessibleName(CheckBox[g]->text());
        CListBox[g]->setMinimumHeight(90);
        // One table object serves the six groups in turn; it is pointed at group g + 1 here, and
        // its rows are read out before the next round.
        OpenProGroup(g + 1, values);
        for (values.first(); !values.isEmpty() && !values.eof(); values.next()) {
            auto* item = new QListWidgetItem(values.asString(QStringLiteral("Prof")), CListBox[g]);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
            // The codes are kept parallel to the list rows: row i of list g has code
            // listCodes_[g][i]. fill and collect depend on it, so the list must not be sorted or
            // changed alone.
            listCodes_[g] << values.asInt(QStringLiteral("NoPro"));
        }
        // Connected after the list is filled, so adding the items does not run it. If a tick
        // exceeds the limit, that item is unticked again, which emits itemChanged once more; this
        // nested run finds the count within the limit and ends.
        connect(CListBox[g], &QListWidget::itemChanged, this, [this, g](QListWidgetItem* item) {
            int ticked = 0;
            for (int i = 0; i < CListBox[g]->count(); ++i)
                if (CListBox[g]->item(i)->checkState() == Qt::Checked) ++ticked;
            if (ticked > kMaxFilterValues) {
                item->setCheckState(Qt::Unchecked);
                ui::showMessage(this,
                                QStringLiteral("Число выбранных значений не должно превышать %1.")
                                    .arg(kMaxFilterValues),
                                ui::Icon::Information);
            }
        });
        bv->addWidget(CheckBox[g]);
        bv->addWidget(CListBox[g]);
        groups->addWidget(box, g / 3, g % 3);
    }
    v->addLayout(groups);

    auto* row = new QHBoxLayout;
    auto* sexBox = new QGroupBox(this);
    auto* sv = new QVBoxLayout(sexBox);
    CheckBox[6] = new QCheckBox(QStringLiteral("Пол"), sexBox);
    RGSex = new QButtonGroup(this);
    sv->addWidget(CheckBox[6]);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(i == 0 ? QStringLiteral("мужской") : QStringLiteral("женский"), sexBox);
        // The button id is the value kept in FilterBlock::sex: fill looks the button up by it and
        // collect stores checkedId(). The testing buttons below work the same way with ids 0 to 2
        // and status.
        RGSex->addButton(b, i);
        sv->addWidget(b);
    }
    auto* bdBox = new QGroupBox(this);
    auto* bg = new QGridLayout(bdBox);
    CheckBox[7] = new QCheckBox(QStringLiteral("Дата рождения"), bdBox);
    MaskEdit1 = new DateField(bdBox);
    MaskEdit2 = new DateField(bdBox);
    MaskEdit1->setAccessibleName(QStringLiteral("Дата рождения с"));
    MaskEdit2->setAccessibleName(QStringLiteral("Дата рождения по"));
    bg->addWidget(CheckBox[7], 0, 0, 1, 2);
    bg->addWidget(new QLabel(QStringLiteral("С"), bdBox), 1, 0);
    bg->addWidget(MaskEdit1, 1, 1);
    bg->addWidget(new QLabel(QStringLiteral("ПО"), bdBox), 2, 0);
    bg->addWidget(MaskEdit2, 2, 1);
    auto* ageBox = new QGroupBox(this);
    auto* ag = new QGridLayout(ageBox);
    CheckBox[8] = new QCheckBox(QStringLiteral("Возраст"), ageBox);
    SpinEdit1 = new QSpinBox(ageBox);
    SpinEdit2 = new QSpinBox(ageBox);
    SpinEdit1->setRange(0, 99);
    SpinEdit2->setRange(0, 99);
    ag->addWidget(CheckBox[8], 0, 0, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("С"), ageBox), 1, 0);
    ag->addWidget(SpinEdit1, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("ПО"), ageBox), 2, 0);
    ag->addWidget(SpinEdit2, 2, 1);
    ag->addWidget(new QLabel(QStringLiteral("лет"), ageBox), 2, 2);
    auto* stBox = new QGroupBox(this);
    auto* stv = new QVBoxLayout(stBox);
    CheckBox[9] = new QCheckBox(QStringLiteral("Тестирование "), stBox);
    RGRslt = new QButtonGroup(this);
    stv->addWidget(CheckBox[9]);
    const QStringList st{QStringLiteral("тестированные испытуемые"),
                         QStringLiteral("с завершенным тестированием"),
                         QStringLiteral("нетестированные испытуемые")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(st[i], stBox);
        RGRslt->addButton(b, i);
        stv->addWidget(b);
    }
    for (QGroupBox* b : {sexBox, bdBox, ageBox, stBox}) row->addWidget(b);
    v->addLayout(row);

    auto* buttons = new QHBoxLayout;
    auto* btnFilter = new QPushButton(QStringLiteral("Фильтровать"), this);
    auto* btnLoad = new QPushButton(QStringLiteral("Загрузить фильтры"), this);
    auto* btnSave = new QPushButton(QStringLiteral("Сохранить фильтры"), this);
    auto* btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    auto* btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    for (QPushButton* b : {btnFilter, btnLoad, btnSave, btnHelp, btnClose}) buttons->addWidget(b);
    v->addLayout(buttons);
    connect(btnFilter, &QPushButton::clicked, this, [this] { apply(); });
    connect(btnLoad, &QPushButton::clicked, this, &TFormFilter::load);
    connect(btnSave, &QPushButton::clicked, this, &TFormFilter::save);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(noTest_, ProgramDir, 10);
        SetCurrentDir(ProgramDir);
    });
    // Closing always closes: a wrong date only keeps the criteria of before from being replaced.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        collect();
        accept();
    });
    fill();
}

// Copies the shared criteria into the controls, overwriting whatever was entered. The sex and
// status values must be ids of existing buttons, as QButtonGroup::button returns null for others.
void TFormFilter::fill() {
    const FilterBlock& b = FilterCriteria();
    for (int g = 0; g < 6; ++g) {
        // Ticking from code would otherwise run the limit check for each changed item and could
        // bring up its message.
        QSignalBlocker block(CListBox[g]);
        for (int i = 0; i < CListBox[g]->count(); ++i)
            CListBox[g]->item(i)->setCheckState(b.values[g].contains(listCodes_[g].value(i)) ? Qt::Checked
                                                                                            : Qt::Unchecked);
    }
    for (int i = 0; i < 10; ++i) CheckBox[i]->setChecked(b.on[i]);
    RGSex->button(b.sex)->setChecked(true);
    MaskEdit1->setDate(b.birthFrom);
    MaskEdit2->setDate(b.birthTo);
    SpinEdit1->setValue(b.ageFrom);
    SpinEdit2->setValue(b.ageTo);
    RGRslt->button(b.status)->setChecked(true);
}

// Reads the controls into a copy and replaces the shared criteria only at the end. On a wrong date
// it puts the focus in that field and returns false, leaving the earlier criteria whole instead of
// half changed.
bool TFormFilter::collect() {
    FilterBlock b = FilterCriteria();
    for (int i = 0; i < 10; ++i) b.on[i] = CheckBox[i]->isChecked();
    for (int g = 0; g < 6; ++g) {
        b.values[g].clear();
        for (int i = 0; i < CListBox[g]->count(); ++i)
            if (CListBox[g]->item(i)->checkState() == Qt::Checked) b.values[g] << listCodes_[g].value(i);
    }
    b.sex = RGSex->checkedId();
    b.status = RGRslt->checkedId();
    b.ageFrom = SpinEdit1->value();
    b.ageTo = SpinEdit2->value();
    // Both dates are checked even if the birth date box is not ticked, so a text such as
    // 31.02.1980 stops the collecting in any case. The date pointers lead into the local copy b.
    for (auto [edit, date] : {std::pair{MaskEdit1, &b.birthFrom}, std::pair{MaskEdit2, &b.birthTo}}) {
        const QDate d = QDate::fromString(edit->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid()) {
            edit->setFocus();
            return false;
        }
        *date = d;
    }
    FilterCriteria() = b;
    return true;
}

// Returns true, closing the dialog, only when a filter is in force. Any earlier filter is taken
// off first, even if the input then proves wrong, and filterOn_ turns true only on the two
// successful ways out; so after a refusal the table is left unfiltered.
bool TFormFilter::apply() {
    const bool collected = collect();
    filterOn_ = false;
    sbj_.setFiltered(false);
    if (!collected) {
        ui::showMessage(this, QStringLiteral("Фильтрация невозможна. Неправильный ввод даты."),
                        ui::Icon::Information);
        return false;
    }
    const FilterBlock& b = FilterCriteria();
    const QString text = BuildFilterText(b);
    // Age and testing status are judged on result rows, so these two criteria need the second
    // stage; the filter text alone is not enough for them.
    const bool rows = b.on[8] || b.on[9];
    try {
        if (!text.isEmpty()) {
            sbj_.setFilter(text);
            sbj_.setFiltered(true);
            if (sbj_.isEmpty()) {
                ui::showMessage(this, kNotFound, ui::Icon::Information);
                sbj_.setFiltered(false);
                return false;
            }
            // With no row criteria the text filter is the whole answer, and the walk over the
            // results is skipped.
            if (!rows) {
                filterOn_ = true;
                accept();
                return true;
            }
        } else if (!rows) {
            // Neither a text nor a row criterion: there is nothing to filter by. An empty text
            // with a row criterion goes on to the walk over all subjects.
            ui::showMessage(this,
                            QStringLiteral("Фильтрация невозможна. Не установлены фильтры на блоках, "
                                           "где есть данные."),
                            ui::Icon::Information);
            return false;
        }
        // The row test over the subjects the text leaves, in one streamed walk; the outcome goes
        // into StrComm, written only where it changes.
        db::Table results(database_, QStringLiteral("ptsdRslt.DB"));
        results.setFilter(QStringLiteral("NoExp=%1").arg(noExp_));
        results.setFiltered(true);
        results.open();
        QSet<int> passing;
        // sbj_ still carries the text filter here, so passing collects subjects that meet both
        // stages. The lists of field names fix the positions read below: card value 0 is NoSbj,
        // row values 0, 1 and 2 are Cmplt, Summ and Age.
        ForEachCardSample(sbj_, {QStringLiteral("NoSbj")}, results,
                          {QStringLiteral("Cmplt"), QStringLiteral("Summ"), QStringLiteral("Age")}, nullptr,
                          [&](const SampleSubject& s) {
                              QVector<FilterRow> rs;
                              for (const QVariantList& r : s.rows)
                                  rs.append({r.value(0).toBool(), r.value(1).toInt(), r.value(2).toInt()});
                              if (SubjectPassesRows(b, rs)) passing.insert(s.card.value(0).toInt());
                              return true;
                          });
        // Checked before marking, so an empty outcome leaves the marks of an earlier run
        // untouched.
        if (passing.isEmpty()) {
            ui::showMessage(this, kNotFound, ui::Icon::Information);
            sbj_.setFiltered(false);
            return false;
        }
        MarkSubjects(database_, QStringLiteral("tblSubjects"),
                     [&](int noSbj, const QString&) { return passing.contains(noSbj); });
        // The brackets keep the text together as one condition: "A or B" must become "(A or B) and
        // (StrComm=1)", since without them the mark would bind to B alone. The text is repeated
        // because setFilter replaces the earlier filter.
        sbj_.setFilter(text.isEmpty() ? QStringLiteral("(StrComm=1)")
                                      : u'(' + text + QStringLiteral(") and (StrComm=1)"));
        sbj_.setFiltered(true);
        // The marks were written through MarkSubjects and not through sbj_, hence the refresh as
        // the last step.
        sbj_.refresh();
    } catch (const db::Error& e) {
        // An error at any stage ends with the filter off; filterOn_ is still false from the start
        // of the method.
        sbj_.setFiltered(false);
        ui::error(this, e.message());
        return false;
    }
    filterOn_ = true;
    accept();
    return true;
}

// Replaces the shared criteria with the ones stored for this instrument and shows them; the table
// is not filtered until apply runs. A missing options row is thrown as db::Error to share the path
// of a read failure, where the criteria fall back to the defaults and the earlier ones are lost.
void TFormFilter::load() {
    db::Table optn(database_, QStringLiteral("ptsdOptn.db"));
    try {
        optn.open();
        if (!optn.locate(QStringLiteral("NoRec"), ptsd::optnRecordNo(noExp_)))
            throw db::Error(QStringLiteral("Запись настроек теста не найдена."));
        FilterCriteria() = FilterBlock::fromBytes(
            ptsd::OptnRecord::fromBytes(optn.asBytes(QStringLiteral("SclScrVal"))).filterBlock,
            QDate::currentDate());
        fill();
        ui::showMessage(this, QStringLiteral("Фильтры установлены."), ui::Icon::Information);
    } catch (const db::Error&) {
        ui::showMessage(this, QStringLiteral("Не удалось загрузить фильтр. Ошибка чтения."),
                        ui::Icon::Information);
        FilterCriteria() = FilterBlock::defaults(QDate::currentDate());
        fill();
    }
}

// Collects first, so saving also makes the entered criteria the current ones, even if the write
// then fails. A wrong date stops it before the database is touched.
void TFormFilter::save() {
    if (!collect()) {
        ui::error(this, QStringLiteral("Неправильный ввод даты."));
        return;
    }
    db::Table optn(database_, QStringLiteral("ptsdOptn.db"));
    try {
        optn.open();
        if (!optn.locate(QStringLiteral("NoRec"), ptsd::optnRecordNo(noExp_)))
            throw db::Error(QStringLiteral("Запись настроек теста не найдена."));
        // The filter block is one part of the options record, so the stored record is read, that
        // part replaced and the whole written back. Building a fresh record here would wipe the
        // instrument's other settings.
        ptsd::OptnRecord rec = ptsd::OptnRecord::fromBytes(optn.asBytes(QStringLiteral("SclScrVal")));
        rec.filterBlock = FilterCriteria().toBytes();
        optn.edit();
        optn.setBytes(QStringLiteral("SclScrVal"), rec.toBytes());
        PostOrCancel(optn);
        ui::showMessage(this, QStringLiteral("Фильтр сохранен."), ui::Icon::Information);
    } catch (const db::Error&) {
        ui::showMessage(this, QStringLiteral("Не удалось сохранить фильтр. Ошибка записи."),
                        ui::Icon::Information);
    }
}

}  // namespace sorbek
