/*
 * Edits one subject attribute: its caption, kept in field fld1..fld6 of the caption table, and its
 * list of values, each with a number NoPro and a text Prof. The tables come from the main window,
 * and the grid selection and the value table's cursor are kept on the same row in both directions.
 * Grid edits are posted one by one, whereas the caption waits in the edit box until the post
 * button is pressed or the dialog closes. Deleting a value first checks that no subject card
 * refers to it.
 */
#include "UnitEditPro.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "UnitTest.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

namespace {

const QString kProf = QStringLiteral("Prof");
const QString kNoPro = QStringLiteral("NoPro");

// The value grid edits Prof in place: each change is posted at once.
class ValueModel : public db::TableModel {
public:
    ValueModel(db::Table* t, QWidget* owner) : db::TableModel(t, owner), table_(t), owner_(owner) {}
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Adds editing to whatever the base model allows, since the grid is the place where value
        // texts are changed.
        return db::TableModel::flags(index) | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        try {
            // Model rows count from 0 and records from 1, so row 4 is record 5. The move must come
            // before edit(), which works on the current record.
            table_->setRecNo(index.row() + 1);
            table_->edit();
            table_->setValue(kProf, value.toString());
            UnitC0mm0n::PostOrCancel(*table_);
        } catch (const db::Error& e) {
            ui::showMessage(owner_, e.message(), ui::Icon::Error);
            // False tells the view that the edit was not taken, and dataChanged is not sent.
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }

private:
    db::Table* table_;
    QWidget* owner_;
};

}  // namespace

// k both picks the value table and forms the field names: k = 3 works on fld3 of the caption table
// and Group3 of the subject cards.
TFormEditPro::TFormEditPro(TFormTest& main, int k, QWidget* parent)
    : QDialog(parent), main_(main), k_(k), values_(main.attributeTable(k)), names_(main.captionTable()) {
    setObjectName(QStringLiteral("FormEditPro"));
    setWindowTitle(QStringLiteral("Редактор признаков"));

    auto* nameBox = new QGroupBox(QStringLiteral(" Название признака "), this);
    DBEditName = new QLineEdit(nameBox);
    DBEditName->setObjectName(QStringLiteral("DBEditName"));
    DBEditName->setAccessibleName(QStringLiteral("Название признака"));
    DBEditName->setMaxLength(21);
    try {
        // The caption is read from the first record. An error leaves the box empty and the dialog
        // still opens.
        names_->first();
        DBEditName->setText(names_->asString(QStringLiteral("fld%1").arg(k)));
    } catch (const db::Error&) {
    }
    (new QVBoxLayout(nameBox))->addWidget(DBEditName);

    model_ = new ValueModel(values_, this);
    model_->setColumns({{kProf, QStringLiteral("Значения признака")}});
    DBGridDPS = new QTableView(this);
    DBGridDPS->setObjectName(QStringLiteral("DBGridDPS"));
    DBGridDPS->setAccessibleName(QStringLiteral("Значения признака"));
    DBGridDPS->setModel(model_);
    DBGridDPS->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridDPS->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridDPS->horizontalHeader()->setStretchLastSection(true);
    DBGridDPS->verticalHeader()->hide();
    DBGridDPS->installEventFilter(this);
    // Grid to table: selecting a row moves the cursor. The comparison with recNo() stops the two
    // handlers from calling each other endlessly.
    connect(DBGridDPS->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid() && values_->recNo() != i.row() + 1) values_->setRecNo(i.row() + 1);
                showCurrent();
            });
    // Table to grid: a move made by the navigator or by locate() selects the matching row. A
    // negative row means there is nothing to select.
    connect(model_, &db::TableModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGridDPS->currentIndex().row() != row)
            DBGridDPS->setCurrentIndex(model_->index(row, 0));
        showCurrent();
    });

    DBNo = new QLabel(this);
    DBNo->setObjectName(QStringLiteral("DBNo"));
    auto* noRow = new QHBoxLayout;
    noRow->addWidget(new QLabel(QStringLiteral("#"), this));
    noRow->addWidget(DBNo, 1);

    // The navigator: first, prior, next, last, post, cancel.
    auto* navi = new QHBoxLayout;
    // The position in this array is the case number in the click handler below, so both must be
    // reordered together.
    const struct {
        const char* name;
        QString caption;
        QString text;
    } steps[] = {{"navFirst", QStringLiteral("Первая"), QStringLiteral("|<")},
                 {"navPrior", QStringLiteral("Предыдущая"), QStringLiteral("<")},
                 {"navNext", QStringLiteral("Следующая"), QStringLiteral(">")},
                 {"navLast", QStringLiteral("Последняя"), QStringLiteral(">|")},
                 {"navPost", QStringLiteral("Сохранить"), QStringLiteral("✓")},
                 {"navCancel", QStringLiteral("Отменить"), QStringLiteral("✗")}};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(steps[i].name));
        b->setText(steps[i].text);
        b->setToolTip(steps[i].caption);
        b->setAccessibleName(steps[i].caption);
        navi->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            try {
                switch (i) {
                    case 0: values_->first(); break;
                    case 1: values_->prior(); break;
                    case 2: values_->next(); break;
                    case 3: values_->last(); break;
                    // Post and cancel concern the caption alone, because the grid posts its own
                    // changes at once.
                    case 4: postCaption(); break;
                    // Cancelling reads the stored caption again and drops what was typed.
                    case 5: names_->first(); DBEditName->setText(names_->asString(QStringLiteral("fld%1").arg(k_))); break;
                }
            } catch (const db::Error& e) {
                ui::showMessage(this, e.message(), ui::Icon::Error);
            }
        });
    }
    navi->addStretch();

    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        QPushButton* b = UnitC0mm0n::makeButton(this, name, caption);
        if (!hint.isEmpty()) b->setAccessibleName(hint);
        b->setToolTip(hint);
        // Without this, Enter in the caption box would press one of the buttons, as QDialog does
        // with auto-default ones.
        b->setAutoDefault(false);
        return b;
    };
    btnNewDPS = button("btnNewDPS", QStringLiteral("+"), QStringLiteral("Добавить признак"));
    btnDelDPS = button("btnDelDPS", QStringLiteral("−"), QStringLiteral("Удалить признак"));
    btnOk = button("btnOk", QStringLiteral("Ok"), {});
    btnHelp = button("btnHelp", QStringLiteral("Помощь"), {});
    connect(btnNewDPS, &QPushButton::clicked, this, &TFormEditPro::addValue);
    connect(btnDelDPS, &QPushButton::clicked, this, &TFormEditPro::deleteValue);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { UnitC0mm0n::ShowHelpTopic(0, QDir::currentPath(), 12); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNewDPS);
    buttons->addWidget(btnDelDPS);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnHelp);
    auto* all = new QVBoxLayout(this);
    all->addWidget(nameBox);
    all->addWidget(DBGridDPS, 1);
    all->addLayout(noRow);
    all->addLayout(navi);
    all->addLayout(buttons);
    resize(360, 420);

    // Start on the current subject's value, or on the first one.
    try {
        db::Table* sbj = main_.subjects();
        // With no open table or no card the value stays null, which leads to the first record just
        // as a number missing from the list does. For k = 2 and Group2 = 5 the cursor goes to the
        // record with NoPro 5.
        const QVariant v = sbj->isOpen() && !sbj->isEmpty() ? sbj->value(QStringLiteral("Group%1").arg(k)) : QVariant();
        if (v.isNull() || !values_->locate(kNoPro, v.toInt())) values_->first();
    } catch (const db::Error&) {
    }
    // The selection is set by hand for the first display, and showCurrent() is called as well in
    // case the selection did not change.
    const int row = model_->currentRow();
    if (row >= 0) DBGridDPS->setCurrentIndex(model_->index(row, 0));
    showCurrent();
}

// Shows the number of the value under the cursor. The label is blank for a closed or empty table,
// where there is no record to read from.
void TFormEditPro::showCurrent() {
    DBNo->setText(values_->isOpen() && !values_->isEmpty() ? QString::number(values_->asInt(kNoPro)) : QString());
}

// Stores the caption if it differs from the stored one, so closing the dialog untouched writes
// nothing. Errors pass to the caller: the navigator and done() each show them.
void TFormEditPro::postCaption() {
    const QString field = QStringLiteral("fld%1").arg(k_);
    names_->first();
    if (names_->asString(field) == DBEditName->text()) return;
    names_->edit();
    names_->setValue(field, DBEditName->text());
    UnitC0mm0n::PostOrCancel(*names_);
}

void TFormEditPro::addValue() {
    try {
        // Counted before append() so that the new row is not included: with k = 2 and three values
        // the new text is "Признак2 4". The number NoPro is not set here.
        const int count = values_->recordCount();
        values_->append();
        values_->setValue(kProf, QStringLiteral("Признак%1 %2").arg(k_).arg(count + 1));
        UnitC0mm0n::PostOrCancel(*values_);
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

// Goes through its checks from the cheapest to the search of all cards, and asks for confirmation
// last, when nothing else stands in the way.
void TFormEditPro::deleteValue() {
    try {
        // Either sign of a filter on the card index stops the deletion. Answering Yes lifts the
        // filter and goes on; any other answer leaves everything as it was.
        if (main_.SbjFilterOn || main_.subjects()->filtered()) {
            if (ui::showMessage(this, QStringLiteral("Операция невозможна при активном фильтре картотеки.\r\nСбросить фильтр ?"),
                                ui::Icon::Error, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            main_.UndoSubjectFilter();
        }
        if (values_->isEmpty()) return;
        // Number and text are taken once here and used for the search and for the messages below.
        const int noPro = values_->asInt(kNoPro);
        const QString prof = values_->asString(kProf);
        // The value numbered 1 is kept even when no card uses it.
        if (noPro == 1) {
            ui::showMessage(this, QStringLiteral("Это значение признака не подлежит удалению."), ui::Icon::Information);
            return;
        }
        // Every card counts, whatever the card index shows.
        db::Table users(main_.database(), QStringLiteral("tblSubjects"));
        // For k = 3 and value 5 the filter is "Group3=5". A table object of its own keeps the
        // filter and cursor of the main window's card index out of this, and one matching card is
        // enough to refuse.
        users.setFilter(QStringLiteral("Group%1=%2").arg(k_).arg(noPro));
        users.setFiltered(true);
        users.open();
        if (!users.isEmpty()) {
            ui::showMessage(this, QStringLiteral("В картотеке числится испытуемый с признаком \"%1\". Удаление невозможно").arg(prof),
                            ui::Icon::Information);
            return;
        }
        if (ui::confirmDeletion(this, QStringLiteral("Признак \"%1\" удаляется из картотеки. Удалить?").arg(prof)))
            values_->remove();
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

bool TFormEditPro::eventFilter(QObject* watched, QEvent* event) {
    // Down on the last row adds no row.
    if (watched == DBGridDPS && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && values_->recNo() >= values_->recordCount())
        return true;
    return QDialog::eventFilter(watched, event);
}

// Both accepting and rejecting a QDialog end here, so Esc stores the typed caption too; only the
// cancel button drops it. A failed write is reported, and the dialog closes all the same.
void TFormEditPro::done(int result) {
    try {
        postCaption();
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    QDialog::done(result);
}

}  // namespace shell
