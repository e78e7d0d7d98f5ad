/*
 * Runs the dialog that keeps a list of up to 32 work places and assigns test subjects to them. The
 * first showing marks the occupied rows of pathWp_, then a timer loads one row per tick into
 * slots_, whose index is also the row in ListBoxWP. After loading, selecting a slot shows the
 * result held at that place, which can then be imported. A subject's assignment is the work place
 * number in its Atr field. The methods share the cursors of pathWp_ and sbj_, so a record must be
 * located again after any helper that moves them.
 */
#include "UnitWP.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "UnitMon.h"
#include "WpExchange.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

using UnitC0mm0n::named;

namespace {

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

TFormWP::TFormWP(db::DatabasePtr database, QVector<int> subjects, const QString& rootDir,
                 QWidget* parent)
    : QDialog(parent),
      db_(std::move(database)),
      pathWp_(db_, QStringLiteral("TblPathWp")),
      sbj_(db_, QStringLiteral("tblSubjects")),
      rootDir_(rootDir),
      subjects_(std::move(subjects)) {
    setObjectName(QStringLiteral("FormWP"));
    setWindowTitle(QStringLiteral("Рабочие места"));
    setAccessibleName(windowTitle());
    rslt_.setDatabase(db_);
    // Ties rslt_ to the current sbj_ record through NoSbj and NoSubject, so the subject has to be
    // located before rslt_ is searched or written. rslt_ is not opened here because its table
    // depends on the test; importResult does that through OpenSbjRsltTable.
    rslt_.setMasterLink(&sbj_, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    pathWp_.open();
    sbj_.open();

    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Загрузка данных о состоянии сети")), QStringLiteral("Label1"),
                   QStringLiteral("Компьютер"));
    left->addWidget(Label1);
    ProgressBar1 = named(new QProgressBar, QStringLiteral("ProgressBar1"), QStringLiteral("Загрузка"));
    // The range matches the 32 ticks of loadStep, which sets the bar to the row number it is
    // trying.
    ProgressBar1->setRange(0, 32);
    left->addWidget(ProgressBar1);
    ListBoxWP = named(new QListWidget, QStringLiteral("ListBoxWP"), QStringLiteral("Компьютер"));
    ListBoxWP->setMinimumSize(240, 300);
    // Stays hidden until the last loading tick, with Label1 and the progress bar standing in its
    // place; loadStep then swaps them and turns Label1 into the list's heading.
    ListBoxWP->hide();
    left->addWidget(ListBoxWP, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Число рабочих мест:")));
    lblNoCmptr = named(new QLabel(QStringLiteral("0")), QStringLiteral("lblNoCmptr"),
                       QStringLiteral("Число рабочих мест:"));
    count->addWidget(lblNoCmptr);
    count->addStretch();
    left->addLayout(count);
    left->addWidget(new QLabel(QStringLiteral("Сетевой адрес рабочего места (РМ)")));
    EditWP = named(new QLineEdit, QStringLiteral("EditWP"), QStringLiteral("Сетевой адрес рабочего места (РМ)"));
    EditWP->setReadOnly(true);
    left->addWidget(EditWP);
    EditCompName = named(new QLineEdit, QStringLiteral("EditCompName"), QStringLiteral("Имя рабочего места"));
    EditCompName->hide();
    left->addWidget(EditCompName);
    auto* wpButtons = new QHBoxLayout;
    btnAdd = named(new QPushButton(QStringLiteral("Добавить РМ")), QStringLiteral("btnAdd"),
                   QStringLiteral("Добавить РМ"));
    btnDel = named(new QPushButton(QStringLiteral("Удалить PM")), QStringLiteral("btnDel"),
                   QStringLiteral("Удалить PM"));
    wpButtons->addWidget(btnAdd);
    wpButtons->addWidget(btnDel);
    left->addLayout(wpButtons);
    left->addWidget(new QLabel(QStringLiteral("Информация на компьютере:")));
    lblExp = named(new QLabel, QStringLiteral("lblExp"), QStringLiteral("Информация на компьютере:"));
    // Leaves room for the three lines that showContent writes: subject, test with date, and number
    // of completed tasks.
    lblExp->setMinimumHeight(lblExp->fontMetrics().height() * 3 + 6);
    lblExp->setWordWrap(true);
    left->addWidget(lblExp);
    lblImport = named(new QPushButton(QStringLiteral("Импорт")), QStringLiteral("lblImport"),
                      QStringLiteral("Импорт"));
    // A push button in spite of its name. showContent enables it once it has read a result with a
    // valid test number.
    lblImport->setEnabled(false);
    left->addWidget(lblImport);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    linkList = named(new QTableWidget(subjects_.size(), 2), QStringLiteral("linkList"),
                     QStringLiteral("Привязка испытуемых"));
    linkList->setHorizontalHeaderLabels({QStringLiteral("ФИО"), QStringLiteral("Компьютер")});
    linkList->verticalHeader()->hide();
    linkList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    linkList->setSelectionBehavior(QAbstractItemView::SelectRows);
    linkList->setSelectionMode(QAbstractItemView::SingleSelection);
    linkList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    linkList->setColumnWidth(1, 180);
    linkList->setMinimumSize(460, 300);
    right->addWidget(linkList, 1);
    auto* linkButtons = new QHBoxLayout;
    btnLink = named(new QPushButton(QStringLiteral("Привязать к ")), QStringLiteral("btnLink"),
                    QStringLiteral("Привязать к "));
    btnDelLink = named(new QPushButton(QStringLiteral("Удалить привязку")), QStringLiteral("btnDelLink"),
                       QStringLiteral("Удалить привязку"));
    linkButtons->addWidget(btnLink);
    linkButtons->addWidget(btnDelLink);
    right->addLayout(linkButtons);
    auto* auto_ = new QHBoxLayout;
    auto_->addWidget(new QLabel(QStringLiteral("Привязка ")));
    auto_->addWidget(new QLabel(QStringLiteral("Автопривязка")));
    CBoxAvtoLink = named(new QComboBox, QStringLiteral("CBoxAvtoLink"), QStringLiteral("Автопривязка"));
    CBoxAvtoLink->addItems({QStringLiteral("испытуемый - компьютер"),
                            QStringLiteral("блок испытуемых - компьютер")});
    // Nothing is preselected, because picking an entry starts the automatic assignment rather than
    // storing a setting.
    CBoxAvtoLink->setCurrentIndex(-1);
    auto_->addWidget(CBoxAvtoLink, 1);
    right->addLayout(auto_);
    grid->addLayout(right, 0, 1);

    auto* bottom = new QHBoxLayout;
    btnHelp = named(new QPushButton(QStringLiteral("Помощь")), QStringLiteral("btnHelp"), QStringLiteral("Помощь"));
    Button1 = named(new QPushButton(QStringLiteral("Закрыть")), QStringLiteral("Button1"), QStringLiteral("Закрыть"));
    // Push buttons in a QDialog are auto-default, so Enter in EditCompName would also press one of
    // them. With this off, Enter just finishes the edit and stores the name.
    for (QPushButton* b : {btnAdd, btnDel, lblImport, btnLink, btnDelLink, btnHelp, Button1}) b->setAutoDefault(false);
    bottom->addStretch();
    bottom->addWidget(btnHelp);
    bottom->addWidget(Button1);
    grid->addLayout(bottom, 1, 0, 1, 2);

    // All 32 items are created up front and stay for the life of the dialog. Adding and deleting
    // work places changes their text and check state, so a list row can be used directly as an
    // index into slots_.
    for (int i = 0; i < 32; ++i) {
        auto* item = new QListWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        ListBoxWP->addItem(item);
    }
    // The subjects' names; the computers follow when the work places are loaded.
    for (int r = 0; r < subjects_.size(); ++r) {
        // Both cells of each row must exist from here on, since later code calls item(r, 1)
        // without testing for null. A subject that cannot be located still gets a row, with an
        // empty name, which keeps table rows in step with subjects_.
        linkList->setItem(r, 0, new QTableWidgetItem(locateSubject(r) ? sbj_.asString(QStringLiteral("FIO")) : QString()));
        linkList->setItem(r, 1, new QTableWidgetItem);
    }

    Timer000.setInterval(50);
    connect(&Timer000, &QTimer::timeout, this, &TFormWP::loadStep);
    connect(ListBoxWP, &QListWidget::currentRowChanged, this, [this](int r) {
        // updating_ marks changes made by the code itself, and loaded_ holds the handlers back
        // until slots_ is filled. Without these tests, loading the list would write each check
        // state back to the database.
        if (!loaded_ || updating_ || r < 0) return;
        renameWorkPlace();  // a name typed for the slot being left is kept, not dropped
        // Must come after the rename: selected_ still points at the slot being left until
        // selectSlot changes it and overwrites EditCompName.
        selectSlot(r);
    });
    connect(ListBoxWP, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!loaded_ || updating_) return;
        setActive(ListBoxWP->row(item), item->checkState() == Qt::Checked);
    });
    connect(ListBoxWP, &QListWidget::itemDoubleClicked, this, [this] { linkSubject(); });
    connect(linkList, &QTableWidget::cellDoubleClicked, this, [this] { linkSubject(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        int free = 0;
        while (free < 32 && slots_[free] != 0) ++free;
        if (free >= 32) {
            ui::showMessage(this, QStringLiteral("Число рабочих мест не может превосходить %1.").arg(32),
                            ui::Icon::Information);
            return;
        }
        // Stores a pending name while selected_ still means the old slot; addWorkPlace moves the
        // selection to the new one.
        renameWorkPlace();
        const QString file = ui::askOpenFileName(this, QStringLiteral("Добавить РМ"),
                                                 QStringLiteral("Velmore (Velmore)"));
        if (!file.isEmpty()) addWorkPlace(file);
    });
    connect(btnDel, &QPushButton::clicked, this, &TFormWP::deleteWorkPlace);
    // A typed name is stored however the operator leaves the edit (Enter, a click elsewhere,
    // closing the window), so the assignment table shows it rather than the folder path.
    connect(EditCompName, &QLineEdit::editingFinished, this, &TFormWP::renameWorkPlace);
    connect(btnLink, &QPushButton::clicked, this, &TFormWP::linkSubject);
    connect(btnDelLink, &QPushButton::clicked, this, &TFormWP::unlinkSubject);
    // activated fires on a choice by the operator even when the entry is already current, so the
    // same assignment can be applied twice in a row. It does not fire for setCurrentIndex in code.
    connect(CBoxAvtoLink, qOverload<int>(&QComboBox::activated), this, &TFormWP::autoLink);
    connect(lblImport, &QPushButton::clicked, this, &TFormWP::importResult);
    connect(btnHelp, &QPushButton::clicked, this, [this] { UnitC0mm0n::ShowHelpTopic(0, rootDir_, 47); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        renameWorkPlace();
        accept();
    });
    // finished is emitted for accept and reject alike, so a pending name is also kept when the
    // dialog is left with Escape. The second call after the close button does nothing, because
    // renameWorkPlace returns when the name is unchanged.
    connect(this, &QDialog::finished, this, [this] {
        renameWorkPlace();
        if (UnitC0mm0n::HelpOpened) UnitC0mm0n::CloseHelpWindows();
    });
    resize(sizeHint().expandedTo(QSize(820, 560)));
}

TFormWP::~TFormWP() = default;

void TFormWP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be hidden and shown again. Loading twice would append the same work places to
    // slots_ a second time.
    if (started_) return;
    started_ = true;
    // The rows holding a work place are marked with their own numbers.
    try {
        for (pathWp_.first(); !pathWp_.eof(); pathWp_.next()) {
            pathWp_.edit();
            // NoUser serves as the occupied mark: the row's own NoWP when a path is stored, 0 when
            // it is free. loadStep skips rows with 0 and addWorkPlace searches for 0, so this pass
            // has to finish before the timer starts.
            pathWp_.setValue(QStringLiteral("NoUser"),
                             pathWp_.asString(QStringLiteral("PathWp")).isEmpty() ? 0 : pathWp_.asInt(QStringLiteral("NoWP")));
            UnitC0mm0n::PostOrCancel(pathWp_);
        }
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    // loadStep increments before use, so starting from 0 makes the first tick handle work place 1.
    loadRow_ = 0;
    Timer000.start();
}

// Moves the pathWp_ cursor to the given work place, and callers read their fields from there. Zero
// stands for an empty slot and is refused without a search, leaving the cursor where it was.
bool TFormWP::locateWp(int noWp) {
    return noWp > 0 && pathWp_.locate(QStringLiteral("NoWP"), noWp);
}

bool TFormWP::locateSubject(int row) {
    if (row < 0 || row >= subjects_.size()) return false;
    // Refreshed before each search, so Atr and the other fields are read from the table's present
    // contents. The call also moves the shared sbj_ cursor, which callers depend on for the edit
    // that follows.
    sbj_.refresh();
    return sbj_.locate(QStringLiteral("NoSbj"), subjects_[row]);
}

// Returns an empty string for number 0, for an unknown number and for a freed row, so an
// unassigned subject gets a blank computer cell. Moves the pathWp_ cursor.
QString TFormWP::nameOf(int noWp) {
    return locateWp(noWp) && !pathWp_.asString(QStringLiteral("PathWp")).isEmpty()
               ? pathWp_.asString(QStringLiteral("CompName"))
               : QString();
}

bool TFormWP::isActive(int noWp) {
    for (int i = 0; i < 32; ++i)
        if (slots_[i] == noWp) return ListBoxWP->item(i)->checkState() == Qt::Checked;
    return false;
}

// Handles one work place number per timer tick, which lets the window repaint between connection
// checks. At 50 ms a tick, the 32 rows take at least 1.6 seconds. The last tick also finishes the
// setup of the window.
void TFormWP::loadStep() {
    try {
        ++loadRow_;
        ProgressBar1->setValue(loadRow_);
        if (loadRow_ <= 32 && locateWp(loadRow_) && pathWp_.asInt(QStringLiteral("NoUser")) > 0) {
            // Occupied rows are packed together in number order. With rows 2 and 5 in use,
            // slots_[0] becomes 2, slots_[1] becomes 5 and registered_ ends at 2.
            const int slot = registered_++;
            slots_[slot] = loadRow_;
            bool on = pathWp_.asBool(QStringLiteral("atrWp"));
            if (on) {
                // A place stored as active is tested again and the answer is written back, so one
                // that has gone offline starts unticked. A place stored as inactive is not
                // contacted at all.
                on = IsWpReachable(pathWp_.asString(QStringLiteral("PathWp")));
                pathWp_.edit();
                pathWp_.setValue(QStringLiteral("atrWp"), on);
                UnitC0mm0n::PostOrCancel(pathWp_);
            }
            updating_ = true;
            ListBoxWP->item(slot)->setText(pathWp_.asString(QStringLiteral("CompName")));
            ListBoxWP->item(slot)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            updating_ = false;
            // Adds 1 or 0 from the bool, so active_ counts ticked places while registered_ counts
            // all occupied ones.
            active_ += on;
        }
    } catch (const db::Error&) {
    }
    if (loadRow_ < 32) return;
    Timer000.stop();
    ProgressBar1->hide();
    Label1->setText(QStringLiteral("Компьютер"));
    ListBoxWP->show();
    EditCompName->show();
    // Has to be set before the cells are filled below, because colourLinks returns at once while
    // it is false.
    loaded_ = true;
    refreshCounts();
    for (int r = 0; r < subjects_.size(); ++r) {
        try {
            if (!locateSubject(r)) continue;
            const int atr = sbj_.asInt(QStringLiteral("Atr"));
            // A negative Atr is stored back as its absolute value, for example -7 becomes 7, and
            // the work place number itself is unchanged.
            if (atr < 0) {
                sbj_.edit();
                sbj_.setValue(QStringLiteral("Atr"), -atr);
                UnitC0mm0n::PostOrCancel(sbj_);
            }
            setComputerCell(r, nameOf(std::abs(atr)));
        } catch (const db::Error&) {
        }
    }
    ListBoxWP->setCurrentRow(0);
    selectSlot(0);
}

void TFormWP::refreshCounts() {
    lblNoCmptr->setText(QString::number(active_));
    lblNoCmptr->setAccessibleName(lblNoCmptr->text());
}

void TFormWP::setComputerCell(int row, const QString& text) {
    linkList->item(row, 1)->setText(text);
    colourLinks();
}

// Shows assignments to ticked work places in black and the others in grey. It walks sbj_ through
// all the subjects, so after this call, or after setComputerCell, the cursor is no longer on the
// row the caller had located.
void TFormWP::colourLinks() {
    if (!loaded_) return;
    for (int r = 0; r < subjects_.size(); ++r) {
        int noWp = 0;
        if (locateSubject(r)) noWp = std::abs(sbj_.asInt(QStringLiteral("Atr")));
        linkList->item(r, 1)->setForeground(isActive(noWp) ? QBrush(Qt::black) : QBrush(QColor(128, 128, 128)));
    }
}

void TFormWP::selectSlot(int slot) {
    if (slot < 0 || slot >= 32) return;
    selected_ = slot;
    const int noWp = slots_[slot];
    const QString path = locateWp(noWp) ? pathWp_.asString(QStringLiteral("PathWp")) : QString();
    EditWP->setText(path);
    // Reads from the record that locateWp placed the cursor on two lines above. The test for zero
    // matters because an empty slot leaves the cursor on some earlier work place.
    EditCompName->setText(noWp ? pathWp_.asString(QStringLiteral("CompName")) : QString());
    btnLink->setText(QStringLiteral("Привязать к ") + EditCompName->text());
    showContent();
}

// Reads the result table at the selected place and keeps its subject and test in the wp fields for
// importResult. Everything is cleared first, so an early return leaves import disabled and no data
// from the previously selected place.
void TFormWP::showContent() {
    lblImport->setEnabled(false);
    wpNoSubject_ = wpNoTest_ = wpDest_ = 0;
    wpFio_.clear();
    lblExp->clear();
    const QString path = EditWP->text();
    if (path.isEmpty()) return;
    if (!IsWpReachable(path)) {
        ui::showMessage(this, QStringLiteral("Нет связи с компьютером ") + quoted(path) + QStringLiteral("."),
                        ui::Icon::Information);
        // The guard keeps this from reaching setActive through itemChanged, so the tick is removed
        // on screen without a write to atrWp.
        updating_ = true;
        ListBoxWP->item(selected_)->setCheckState(Qt::Unchecked);
        updating_ = false;
        return;
    }
    db::Table wp;
    try {
        // A table that cannot be opened is turned into the same error as a failed read, so both
        // end in the handler below.
        if (!OpenPathTable(WpDataPath(path), QStringLiteral("tblRslt"), wp)) throw db::Error(QString());
        wp.first();
        wpDest_ = wp.asInt(QStringLiteral("DestTstng"));
        wpNoSubject_ = wp.asInt(QStringLiteral("NoSubject"));
        wpFio_ = wp.asString(QStringLiteral("Fio"));
        wpNoTest_ = std::abs(wp.asInt(QStringLiteral("WPlace")));
        int summ = wp.asInt(QStringLiteral("Summ"));
        // For test 10 Summ holds two numbers in its two low bytes, and the text shows their total.
        // A stored 1283 is 0x0503, which gives 3 + 5 = 8.
        if (wpNoTest_ == 10) summ = (summ & 0xFF) + ((summ >> 8) & 0xFF);
        const QString date = text::dateToText(wp.asDate(QStringLiteral("Date")));
        if (TestCatalog::isValidTest(wpNoTest_)) {
            lblExp->setText(QStringLiteral("Испытуемый - ") + wpFio_ + QStringLiteral("\nТест - ") +
                            TestCatalog::row(wpNoTest_).displayName + QStringLiteral(" от ") + date +
                            QStringLiteral(".\nВыполненных заданий - ") + QString::number(summ));
            lblImport->setEnabled(true);
        }
    } catch (const db::Error&) {
        updating_ = true;
        // Checked before the box is cleared, so a place that was already unticked is not
        // subtracted from the count.
        if (ListBoxWP->item(selected_)->checkState() == Qt::Checked) --active_;
        ListBoxWP->item(selected_)->setCheckState(Qt::Unchecked);
        updating_ = false;
        refreshCounts();
        wpNoTest_ = 0;
        lblExp->setText(QStringLiteral("C данным компьютером нет связи."));
    }
    lblExp->setAccessibleDescription(lblExp->text());
}

// Stores a tick changed by the operator. The box has already changed when this runs, so each
// refusal has to put it back, and updating_ stops that correction from calling this method again.
void TFormWP::setActive(int slot, bool on) {
    const int noWp = slots_[slot];
    QListWidgetItem* item = ListBoxWP->item(slot);
    updating_ = true;
    // An empty slot has no work place to activate, so its tick is simply undone.
    if (noWp == 0) {
        item->setCheckState(Qt::Unchecked);
        updating_ = false;
        return;
    }
    try {
        locateWp(noWp);
        const QString path = pathWp_.asString(QStringLiteral("PathWp"));
        // The connection is tested for switching on but not for switching off, so an unreachable
        // place can still be deactivated.
        if (on && !IsWpReachable(path)) {
            item->setCheckState(Qt::Unchecked);
            // Cleared before the message opens; otherwise the list handlers would go on ignoring
            // the operator.
            updating_ = false;
            ui::showMessage(this,
                            QStringLiteral("Связь с компьютером ") + quoted(path) +
                                QStringLiteral(" отсутствует. Это рабочее место нельзя активизировать."),
                            ui::Icon::Information);
            return;
        }
        pathWp_.edit();
        pathWp_.setValue(QStringLiteral("atrWp"), on);
        UnitC0mm0n::PostOrCancel(pathWp_);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        active_ += on ? 1 : -1;
    } catch (const db::Error& e) {
        // The write failed, so the box returns to the opposite of what was asked, and active_ was
        // not yet touched.
        item->setCheckState(on ? Qt::Unchecked : Qt::Checked);
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    updating_ = false;
    refreshCounts();
    colourLinks();
}

void TFormWP::addWorkPlace(const QString& programFile) {
    if (registered_ >= 32) {
        ui::showMessage(this, QStringLiteral("Число рабочих мест не может превосходить %1.").arg(32),
                        ui::Icon::Information);
        return;
    }
    // The search runs on a lower-cased copy with forward slashes, while the folder is cut from the
    // text in its original case. For a file under D:/Lab/ with the match at index 6, left(6) keeps
    // D:/Lab.
    const int cut = QDir::fromNativeSeparators(programFile).toLower().indexOf(QStringLiteral("/velmore"));
    const QString folder = cut >= 0 ? QDir::fromNativeSeparators(programFile).left(cut) : QString();
    for (int i = 0; i < registered_; ++i) {
        if (locateWp(slots_[i]) && pathWp_.asString(QStringLiteral("PathWp")) == folder) {
            ui::showMessage(this, QStringLiteral("Рабочее место ") + quoted(folder) + QStringLiteral(" уже существует."),
                            ui::Icon::Information);
            return;
        }
    }
    if (!IsWpReachable(folder)) {
        ui::showMessage(this, QStringLiteral("Нет связи с компьютером ") + quoted(folder) + QStringLiteral("."),
                        ui::Icon::Information);
        return;
    }
    try {
        // The lowest free row takes the work place.
        if (!pathWp_.locate(QStringLiteral("NoUser"), 0)) throw db::Error(QStringLiteral("Нет свободной записи."));
        const int noWp = pathWp_.asInt(QStringLiteral("NoWP"));
        pathWp_.edit();
        // Writing the row's own number into NoUser takes it out of the search for free rows and
        // makes loadStep pick it up next time.
        pathWp_.setValue(QStringLiteral("NoUser"), noWp);
        pathWp_.setValue(QStringLiteral("PathWp"), folder);
        // The folder serves as the name until the operator types another one, which
        // renameWorkPlace then stores.
        pathWp_.setValue(QStringLiteral("CompName"), folder);
        pathWp_.setValue(QStringLiteral("atrWp"), true);
        UnitC0mm0n::PostOrCancel(pathWp_);
        const int slot = registered_++;
        slots_[slot] = noWp;
        // Setting the text, the tick and the current row would each trigger a list handler. They
        // are held back here, and selectSlot is called once afterwards, which also covers the case
        // where the new row was already current and no signal would come.
        updating_ = true;
        ListBoxWP->item(slot)->setText(folder);
        ListBoxWP->item(slot)->setCheckState(Qt::Checked);
        ListBoxWP->setCurrentRow(slot);
        updating_ = false;
        active_ = std::min(active_ + 1, 32);
        refreshCounts();
        selectSlot(slot);
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

void TFormWP::deleteWorkPlace() {
    const int noWp = slots_[selected_];
    if (noWp == 0 || !locateWp(noWp)) return;
    const QString path = pathWp_.asString(QStringLiteral("PathWp"));
    if (!ui::confirmDeletion(this, QStringLiteral("Удаляется рабочее место ") + quoted(path) + QStringLiteral(".\nУдалить?")))
        return;
    // Read before the items are shifted, because afterwards this row shows the state of the next
    // work place.
    const bool wasActive = ListBoxWP->item(selected_)->checkState() == Qt::Checked;
    try {
        // Clearing the assignments and freeing the row belong together: the freed number can be
        // given to the next work place added, and a subject still holding it would then be
        // assigned to the wrong computer.
        db::Transaction tx(*db_);
        for (int r = 0; r < subjects_.size(); ++r) {
            if (!locateSubject(r) || std::abs(sbj_.asInt(QStringLiteral("Atr"))) != noWp) continue;
            sbj_.edit();
            sbj_.setValue(QStringLiteral("Atr"), 0);
            UnitC0mm0n::PostOrCancel(sbj_);
            linkList->item(r, 1)->setText(QString());
        }
        locateWp(noWp);
        pathWp_.edit();
        pathWp_.setValue(QStringLiteral("NoUser"), 0);
        pathWp_.setValue(QStringLiteral("PathWp"), QString());
        pathWp_.setValue(QStringLiteral("CompName"), QString());
        pathWp_.setValue(QStringLiteral("atrWp"), false);
        UnitC0mm0n::PostOrCancel(pathWp_);
        tx.commit();
    } catch (const db::Error& e) {
        db_->touch();
        pathWp_.refresh();
        ui::showMessage(this, e.message(), ui::Icon::Error);
        // Leaves before slots_ and the list are shifted, so they still match the table when the
        // deletion was not committed.
        return;
    }
    updating_ = true;
    // Moves the later slots down one place so occupied ones stay contiguous and registered_
    // remains the index of the next free slot. Deleting index 1 from 3, 5, 8 leaves 3, 8, 0. The
    // loop stops at 30 because it reads i + 1; slot 31 is cleared separately.
    for (int i = selected_; i < 31; ++i) {
        slots_[i] = slots_[i + 1];
        ListBoxWP->item(i)->setText(ListBoxWP->item(i + 1)->text());
        ListBoxWP->item(i)->setCheckState(ListBoxWP->item(i + 1)->checkState());
    }
    slots_[31] = 0;
    ListBoxWP->item(31)->setText(QString());
    ListBoxWP->item(31)->setCheckState(Qt::Unchecked);
    updating_ = false;
    --registered_;
    if (wasActive) --active_;
    refreshCounts();
    // The current row has not changed, so the list sends no signal, yet the slot now holds another
    // work place or none. The edits and the result text must be loaded again.
    selectSlot(selected_);
}

// Stores the text of EditCompName for the selected slot. Several events can call it for the same
// edit, such as leaving the field and then closing the window; the comparison with the stored name
// makes the repeats harmless.
void TFormWP::renameWorkPlace() {
    const int noWp = slots_[selected_];
    if (!loaded_ || noWp == 0 || !locateWp(noWp)) return;
    const QString old = pathWp_.asString(QStringLiteral("CompName"));
    const QString name = EditCompName->text().trimmed();
    if (name == old) return;
    // A blank name is not accepted; the edit goes back to the stored one without a message.
    if (name.isEmpty()) {
        EditCompName->setText(old);
        return;
    }
    try {
        pathWp_.edit();
        pathWp_.setValue(QStringLiteral("CompName"), name);
        UnitC0mm0n::PostOrCancel(pathWp_);
    } catch (const db::Error& e) {
        EditCompName->setText(old);
        ui::showMessage(this, e.message(), ui::Icon::Error);
        return;
    }
    for (int r = 0; r < subjects_.size(); ++r)
        if (linkList->item(r, 1)->text() == old) linkList->item(r, 1)->setText(name);
    ListBoxWP->item(selected_)->setText(name);
    btnLink->setText(QStringLiteral("Привязать к ") + name);
}

// Assigns the current subject to the selected work place, which must be occupied and ticked. The
// operator is asked first if the subject already belongs to a different place; choosing the same
// one again needs no question.
void TFormWP::linkSubject() {
    const int row = linkList->currentRow();
    const int noWp = slots_[selected_];
    if (!loaded_ || row < 0 || noWp == 0 || ListBoxWP->item(selected_)->checkState() != Qt::Checked) return;
    try {
        if (!locateSubject(row)) return;
        const int atr = std::abs(sbj_.asInt(QStringLiteral("Atr")));
        const QString name = nameOf(noWp);
        if (atr != 0 && atr != noWp) {
            const QString question = QStringLiteral("Испытуемый ") + sbj_.asString(QStringLiteral("FIO")) +
                                     QStringLiteral(" уже связан с компьютером ") + quoted(nameOf(atr)) +
                                     QStringLiteral("\nИзменить привязку?");
            if (ui::showMessage(this, question, ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) !=
                QMessageBox::Yes)
                return;
            // Located again after the question, so that the edit starts from a refreshed record
            // and the right row even if the cursor moved while the message was open.
            locateSubject(row);
        }
        sbj_.edit();
        sbj_.setValue(QStringLiteral("Atr"), noWp);
        UnitC0mm0n::PostOrCancel(sbj_);
        setComputerCell(row, name);
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

void TFormWP::unlinkSubject() {
    const int row = linkList->currentRow();
    try {
        // With no row selected currentRow is -1, which locateSubject refuses, so nothing happens.
        if (!locateSubject(row)) return;
        const int atr = std::abs(sbj_.asInt(QStringLiteral("Atr")));
        if (atr == 0) return;
        const QString question = QStringLiteral("Удаляется привязка испытуемого ") +
                                 sbj_.asString(QStringLiteral("FIO")) + QStringLiteral(" к компьютеру ") +
                                 quoted(nameOf(atr)) + QStringLiteral("\nУдалить?");
        if (!ui::confirmDeletion(this, question))
            return;
        locateSubject(row);
        sbj_.edit();
        sbj_.setValue(QStringLiteral("Atr"), 0);
        UnitC0mm0n::PostOrCancel(sbj_);
        setComputerCell(row, QString());
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

// Replaces the assignments of the listed subjects by spreading them over the ticked work places.
// Mode is the index in CBoxAvtoLink: 0 goes subject by subject, 1 assigns in blocks.
void TFormWP::autoLink(int mode) {
    QVector<int> wps;
    for (int i = 0; i < 32; ++i)
        if (slots_[i] && ListBoxWP->item(i)->checkState() == Qt::Checked && !ListBoxWP->item(i)->text().isEmpty())
            wps.append(slots_[i]);
    if (wps.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Отсутствуют рабочие места. Привязка невозможна."),
                        ui::Icon::Information, QMessageBox::Yes | QMessageBox::No);
        return;
    }
    if (ui::showMessage(this,
                        QStringLiteral("Существующая привязка испытуемых к компьютерам будет заменена на "
                                       "стандартную\nЗаменить?"),
                        ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int n = subjects_.size();
    try {
        db::Transaction tx(*db_);
        for (int j = 1; j <= n; ++j) {
            if (!locateSubject(j - 1)) continue;
            // AutoLinkWp is given subject positions from 1 and its result is used as a position
            // from 1 as well, hence j - 1 for the table row and - 1 for the index into wps.
            const int noWp = wps[AutoLinkWp(j, n, wps.size(), mode == 1) - 1];
            sbj_.edit();
            sbj_.setValue(QStringLiteral("Atr"), noWp);
            UnitC0mm0n::PostOrCancel(sbj_);
            // Writes the cell directly instead of through setComputerCell, which would walk all
            // the subjects to recolour the table for each one. One colourLinks call at the end
            // does it once.
            linkList->item(j - 1, 1)->setText(nameOf(noWp));
        }
        tx.commit();
    } catch (const db::Error& e) {
        db_->touch();
        sbj_.refresh();
        // Some cells may already show new names when the error comes, so the column is filled
        // again from the stored Atr values.
        for (int r = 0; r < n; ++r)
            linkList->item(r, 1)->setText(locateSubject(r) ? nameOf(std::abs(sbj_.asInt(QStringLiteral("Atr")))) : QString());
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    colourLinks();
}

// Copies the result shown by showContent into the subject's own results. It relies on the wp
// fields set there, and sbj_ must stay on the subject located below until the import call, since
// both rslt_ and the expected value depend on it.
void TFormWP::importResult() {
    if (!TestCatalog::isValidTest(wpNoTest_)) return;
    const QString testName = TestCatalog::row(wpNoTest_).displayName;
    // The subject must be among those this dialog was opened with; indexOf gives -1 otherwise and
    // the import is refused.
    const int row = subjects_.indexOf(wpNoSubject_);
    if (row < 0 || !locateSubject(row)) {
        ui::showMessage(this,
                        QStringLiteral("Среди отобранных испытуемых ") + wpFio_ +
                            QStringLiteral(" не найден. Импорт не возможен."),
                        ui::Icon::Error);
        return;
    }
    if (!OpenSbjRsltTable(wpNoTest_, rslt_)) {
        ui::showMessage(this,
                        QStringLiteral("Не удается найти базу данных теста ") + testName +
                            QStringLiteral(". Импорт не возможен."),
                        ui::Icon::Error);
        return;
    }
    const QString path = EditWP->text();
    try {
        db::Table wp;
        if (OpenPathTable(WpDataPath(path), QStringLiteral("tblRslt"), wp)) {
            wp.first();
            // A result counts as already imported when noT, Date and Summ all agree. The stored
            // Summ is compared, not the byte total that showContent displays for test 10. A match
            // leads to a question rather than a refusal, so a repeat import is possible.
            if (rslt_.locate({QStringLiteral("noT"), QStringLiteral("Date"), QStringLiteral("Summ")},
                             {std::abs(wpDest_), wp.value(QStringLiteral("Date")), wp.value(QStringLiteral("Summ"))}) &&
                ui::showMessage(this,
                                QStringLiteral("Результаты этого теста испытуемого ") + wpFio_ +
                                    QStringLiteral(" уже содержатся в базе данных.\nВы уверены, что хотите "
                                                   "импортировать их повторно?"),
                                ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
        }
    } catch (const db::Error&) {
    }
    const int expected = std::abs(sbj_.asInt(QStringLiteral("DestTstng")));
    QString fault;
    const int code = ImportWpResult(sbj_, rslt_, path, expected, TFormMon::askCreateRow(this), &fault);
    // These two codes come with an explanation in fault, which goes into the refusal text. Other
    // nonzero codes are worded by WpErrorText, and 0 means success.
    if (code == -9 || code == -10) {
        ui::showMessage(this, WpResultRefusal(EditCompName->text(), wpFio_, fault), ui::Icon::Error);
        return;
    }
    if (code != 0) {
        ui::showMessage(this, WpErrorText(code, wpFio_) + QStringLiteral(" Импорт не возможен."), ui::Icon::Error);
        return;
    }
    ui::showMessage(this, QStringLiteral("Импорт успешно заверш") + QLatin1Char('e') + QStringLiteral("н"),
                    ui::Icon::Information);
    // Reads the work place again, so the text and the import button reflect what it holds after
    // the import.
    showContent();
}

}  // namespace shell
