/*
 * Opens, saves and deletes named test batteries stored as rows of BatteryTest, a name in Name and
 * the battery's bytes in Bat. The name in the edit box decides which row is meant: a click in the
 * grid only fills the box, and each action looks the name up again, which also puts the cursor on
 * the row to be read, written or removed. mode_ settles whether act() loads, overwrites or adds a
 * row.
 */
#include "UnitFileOp.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "BatteryBits.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

namespace {
const QString kName = QStringLiteral("Name");
const QString kBat = QStringLiteral("Bat");
}  // namespace

// The table is opened here with no handler around it, so a db::Error from opening leaves the
// constructor and reaches the caller.
TFormFileOp::TFormFileOp(const db::DatabasePtr& database, int mode, QByteArray& bits,
                         QString& batteryName, QWidget* parent)
    : QDialog(parent), mode_(mode), bits_(bits), batteryName_(batteryName) {
    setObjectName(QStringLiteral("FormFileOp"));
    tblBat = new db::Table(database, QStringLiteral("BatteryTest"), this);
    tblBat->open();

    model_ = new db::TableModel(tblBat, this);
    model_->setColumns({{kName, QStringLiteral("Название")}});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Батареи"));
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Grid rows count from 0 and records from 1; the cursor must move before the name is read.
        tblBat->setRecNo(i.row() + 1);
        EditName->setText(tblBat->asString(kName));
    });

    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setAccessibleName(QStringLiteral("Название"));
    EditName->setMaxLength(24);
    auto* nameLabel = new QLabel(QStringLiteral("Название"), this);
    nameLabel->setBuddy(EditName);

    const QString action = mode == ModeOpen ? QStringLiteral("Открыть") : QStringLiteral("Сохранить");
    auto button = [this](const char* name, const QString& caption) {
        QPushButton* b = UnitC0mm0n::makeButton(this, name, caption);
        b->setAutoDefault(false);
        return b;
    };
    btnSave = button("btnSave", action);
    btnDel = button("btnDel", QStringLiteral("Удалить"));
    btnExit = button("btnExit", QStringLiteral("Выход"));
    btnHelp = button("btnHelp", QStringLiteral("Помощь"));
    connect(btnSave, &QPushButton::clicked, this, &TFormFileOp::act);
    connect(btnDel, &QPushButton::clicked, this, &TFormFileOp::deleteBattery);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        UnitC0mm0n::ShowHelpTopic(0, QDir::currentPath(), 11);
    });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnSave, btnDel, btnExit, btnHelp}) buttons->addWidget(b);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addWidget(nameLabel);
    left->addWidget(EditName);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    resize(380, 300);

    setWindowTitle(mode == ModeSaveAs ? action + QStringLiteral(" как...") : action);
    EditName->setText(batteryName_);
    // Puts the cursor on the battery in use. Its absence is no error here, so the result is not
    // looked at.
    if (!batteryName_.isEmpty()) findBattery(batteryName_, false);
    found_ = false;
}

// Tries the whole name first, so an exact "Ab" wins over a longer "Abc". The looser second search
// is left out for an empty name, which would otherwise fit any row.
bool TFormFileOp::findBattery(const QString& name, bool prefix) {
    if (tblBat->locate(kName, name)) return true;
    return prefix && !name.isEmpty() &&
           tblBat->locate(kName, name, db::LocateOptions{false, true});
}

bool TFormFileOp::askOverwrite(const QString& name) {
    return ui::showMessage(this, QStringLiteral("Файл \"%1\" уже существует. Перезаписать?").arg(name),
                           ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Replaces the bytes of the row under the cursor and leaves its name alone, so a successful
// findBattery() has to come first.
void TFormFileOp::writeBits() {
    tblBat->edit();
    tblBat->setBytes(kBat, bits_);
    tblBat->post();
}

void TFormFileOp::act() {
    const QString name = EditName->text();
    try {
        // Only opening accepts the beginning of a name. Saving needs the exact one, or typing "Ab"
        // could overwrite "Abc".
        const bool hit = findBattery(name, mode_ == ModeOpen);
        // An unknown name is fine for ModeSaveAs alone, which goes on to add a row below.
        if (!hit && mode_ != ModeSaveAs) {
            ui::showMessage(this, QStringLiteral("Файл \"%1\" не найден. Операция невозможна.").arg(name),
                            ui::Icon::Error);
            return;
        }
        if (mode_ == ModeOpen) {
            // Takes at most kBatteryBitsLength bytes; a shorter stored value stays short.
            bits_ = tblBat->asBytes(kBat).left(kBatteryBitsLength);
            batteryName_ = name;
            found_ = true;
            accept();
        } else if (hit) {
            // Saving a battery under its own name needs no question. Any other existing name does,
            // and answering No leaves the dialog open with nothing written.
            if (mode_ == ModeSave && name == batteryName_) {
                writeBits();
                accept();
            } else if (askOverwrite(name)) {
                writeBits();
                accept();
            }
        } else {
            tblBat->append();
            tblBat->setBytes(kBat, bits_);
            tblBat->setValue(kName, name);
            tblBat->post();
            batteryName_ = name;
        }
    } catch (const db::Error& e) {
        // An error between edit() or append() and post() leaves the row pending. Cancelling it
        // returns the table to browsing, so the next lookup or save does not start in the middle
        // of an edit.
        if (tblBat->state() != db::TableState::Browse) tblBat->cancel();
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

void TFormFileOp::deleteBattery() {
    const QString name = EditName->text();
    try {
        // The exact name is required, so the beginning of a name deletes nothing. An unknown name
        // ends quietly, and a hit leaves the cursor on the row that remove() takes.
        if (!findBattery(name, false)) return;
        if (ui::confirmDeletion(this, QStringLiteral("Файл \"%1\" удаляется. Удалить?").arg(name)))
            tblBat->remove();
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

}  // namespace shell
