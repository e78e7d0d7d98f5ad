/*
 * Runs the dialog that assigns a test, a testing, a password, access and a computer to a list of
 * subjects and then starts their session. One timer drives two stepwise jobs: the connection check
 * visits the work places, collects the reachable ones and then fills the grid, and the session
 * start walks the rows in a checking pass and a writing pass. Between them the column editors, the
 * grid and the presets change cards through applyColumn and assignTesting. The methods share table
 * cursors, so a row's card must be located before it is read or written. The handlers that change
 * assignments do nothing while filled_ is false.
 */
#include "UnitInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/windows/FormWidgets.h"
#include "text/Dates.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

namespace {

// These texts are state as well as display. Cells are compared with kYes, and the presets and the
// copy command search for the marks, so a changed word, bracket or leading space here must be
// matched in applyPreset and in the context menu handler.
const QString kYes = QStringLiteral(" Да");
const QString kNo = QStringLiteral(" Нет");
const QString kNewMark = QStringLiteral(" (*)");
const QString kDoneMark = QStringLiteral(" (+)");
const QString kNoLink = QStringLiteral(" нет привязки");
const QString kNoLine = QStringLiteral(" [нет связи]");

// Column editors (and the grid) report Enter and double clicks, which apply their value.
class EditorFilter : public QObject {
public:
    // The dialog passed as parent owns the filter, so installing one with a bare new leaves
    // nothing to delete by hand.
    EditorFilter(QObject* parent, std::function<void()> apply) : QObject(parent), apply_(std::move(apply)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick ||
            (e->type() == QEvent::KeyPress &&
             (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
              static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter))) {
            apply_();
            // Enter is swallowed once the value is applied, so it goes no further to the widget or
            // the dialog. A double click returns false and still reaches the widget, which keeps
            // its usual reaction to the mouse.
            return e->type() == QEvent::KeyPress;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> apply_;
};

// The presets' list names the current test and computer when it drops down.
class PresetBox : public QComboBox {
public:
    // Called just before the list opens, so item texts that depend on other editors are brought up
    // to date at that moment instead of on every change. It may be left empty.
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

}  // namespace

TFormInfo::TFormInfo(db::DatabasePtr database, QVector<int> subjects, QVector<int> battery,
                     const NetOptions& options, const QString& rootDir, QWidget* parent)
    : QDialog(parent),
      db_(std::move(database)),
      sbj_(db_, QStringLiteral("tblSubjects")),
      pathWp_(db_, QStringLiteral("TblPathWp")),
      options_(options),
      rootDir_(rootDir),
      battery_(std::move(battery)) {
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("Таблица назначений"));
    setAccessibleName(windowTitle());
    // One row is made for each subject, in the given order. The index in rows_ is also the grid
    // row and, during a session start, the index handed to SessionStart, so rows must not be
    // sorted or removed on one side only.
    for (int no : subjects) {
        Row r;
        r.noSbj = no;
        rows_.append(r);
    }
    rslt_.setDatabase(db_);
    // Results are tied to the card on which sbj_ stands, through NoSbj and NoSubject. This is why
    // a subject is located first and the result table of its test is opened afterwards.
    rslt_.setMasterLink(&sbj_, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    sbj_.open();
    pathWp_.setFilter(QStringLiteral("atrWP=true"));
    pathWp_.setFiltered(true);
    pathWp_.open();
    replace_ = options_.autoReplace;

    auto* v = new QVBoxLayout(this);
    auto* title = UnitC0mm0n::named(new QLabel(QStringLiteral("Т а б л и ц а   н а з н а ч е н и й")),
                             QStringLiteral("Label7"), QStringLiteral("Таблица назначений"));
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 4);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);

    // The captions and the column editors over the grid, each as wide as its column.
    static const int widths[6] = {175, 67, 45, 114, 101, 229};
    auto* heads = new QGridLayout;
    heads->setHorizontalSpacing(2);
    const QString captions[6] = {QStringLiteral("Испытуемый"), QStringLiteral("Пароль"),
                                 QStringLiteral("Доступ"),     QStringLiteral("Тест"),
                                 QStringLiteral("Тестирование"), QStringLiteral("Компьютер")};
    const QString labelNames[6] = {QStringLiteral("Label5"), QStringLiteral("Label4"),
                                   QStringLiteral("Label6"), QStringLiteral("Label1"),
                                   QStringLiteral("Label2"), QStringLiteral("Label3")};
    for (int c = 0; c < 6; ++c) {
        auto* b = UnitC0mm0n::named(new QPushButton(captions[c]), labelNames[c], captions[c]);
        b->setFlat(true);
        b->setAutoDefault(false);
        heads->addWidget(b, 0, c);
        // The subject heading works as a switch: with at least one row selected it clears the
        // selection, otherwise it selects all. The password and testing headings do nothing. The
        // remaining headings apply their editor to the selected rows, or to the current row if
        // none is selected, without asking.
        connect(b, &QPushButton::clicked, this, [this, c] {
            if (!filled_) return;
            if (c == ColSbj) {
                bool any = false;
                for (const Row& r : rows_) any = any || r.selected;
                applyPreset(any ? 1 : 0);
            } else if (c != ColPw && c != ColTesting) {
                applyColumn(c, true, false);
            }
        });
    }
    auto* presets = new PresetBox;
    CBoxSbj = UnitC0mm0n::named(static_cast<QComboBox*>(presets), QStringLiteral("CBoxSbj"),
                                QStringLiteral("Отбор испытуемых"));
    presets->beforePopup = [this] {
        // Items 3 and 5 are the presets that compare with the chosen test and computer, so their
        // positions must agree with the cases in applyPreset. A computer name of 13 characters is
        // shown whole, while one of 20 shows its first 12 and three dots.
        CBoxSbj->setItemText(3, QStringLiteral("Тест ") + cBoxTest->currentText());
        QString name = cBoxCmptr->currentText();
        if (name.size() > 13) name = name.left(12) + QStringLiteral("...");
        CBoxSbj->setItemText(5, QStringLiteral("Компьютер ") + name);
    };
    // The position of each text is the case number used by applyPreset, so a new preset belongs at
    // the end or needs the cases renumbered.
    CBoxSbj->addItems({QStringLiteral("Отобрать всех"), QStringLiteral("Отменить отбор"),
                       QStringLiteral("Инвертировать отбор"), QStringLiteral("Испытуемые с тестом"),
                       QStringLiteral("Завершивших тест"), QStringLiteral("Испытуемые с компьютером"),
                       QStringLiteral("Нет связи"), QStringLiteral("Испытуемых с доступом"),
                       QStringLiteral("C доступом ПН"), QStringLiteral("Без привязки"),
                       QStringLiteral("Без пароля"), QStringLiteral("С паролем")});
    CBoxSbj->setCurrentIndex(-1);
    auto* pwBox = new QHBoxLayout;
    EditPW = UnitC0mm0n::named(new QLineEdit, QStringLiteral("EditPW"), QStringLiteral("Пароль"));
    EditPW->setMaxLength(8);
    EditPW->setEchoMode(QLineEdit::Password);
    CBoxPW = UnitC0mm0n::named(new QCheckBox, QStringLiteral("CBoxPW"), QStringLiteral("Пароль"));
    pwBox->addWidget(EditPW);
    pwBox->addWidget(CBoxPW);
    CBoxAccept = UnitC0mm0n::named(new QComboBox, QStringLiteral("CBoxAccept"), QStringLiteral("Доступ"));
    CBoxAccept->addItems({QStringLiteral("Да"), QStringLiteral("Нет")});
    cBoxTest = UnitC0mm0n::named(new QComboBox, QStringLiteral("cBoxTest"), QStringLiteral("Тест"));
    // The test number travels as item data. makeCurrent finds the item by it and applyToRow reads
    // it back, so the order of the battery does not matter.
    for (int n : battery_) cBoxTest->addItem(TestCatalog::row(n).displayName, n);
    cBoxTest->setCurrentIndex(-1);
    cBoxTesting = UnitC0mm0n::named(new QComboBox, QStringLiteral("cBoxTesting"), QStringLiteral("Тестирование"));
    cBoxCmptr = UnitC0mm0n::named(new QComboBox, QStringLiteral("cBoxCmptr"), QStringLiteral("Компьютер"));
    heads->addWidget(CBoxSbj, 1, ColSbj);
    heads->addLayout(pwBox, 1, ColPw);
    heads->addWidget(CBoxAccept, 1, ColAccess);
    heads->addWidget(cBoxTest, 1, ColTest);
    heads->addWidget(cBoxTesting, 1, ColTesting);
    heads->addWidget(cBoxCmptr, 1, ColCmptr);
    for (int c = 0; c < 6; ++c) heads->setColumnMinimumWidth(c, widths[c]);
    v->addLayout(heads);

    GridSbj = UnitC0mm0n::named(new QTableWidget(rows_.size(), 6), QStringLiteral("GridSbj"),
                         QStringLiteral("Таблица назначений"));
    GridSbj->horizontalHeader()->hide();
    GridSbj->verticalHeader()->hide();
    GridSbj->verticalHeader()->setDefaultSectionSize(19 * logicalDpiY() / 96 + 2);
    GridSbj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSbj->setSelectionMode(QAbstractItemView::NoSelection);
    GridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    // The two extra pixels stand for the horizontal spacing of the editor row above, which keeps
    // each editor over its column. The last column has no gap after it and stretches.
    for (int c = 0; c < 6; ++c) GridSbj->setColumnWidth(c, widths[c] + (c == 5 ? 0 : 2));
    GridSbj->horizontalHeader()->setStretchLastSection(true);
    GridSbj->setMinimumSize(760, 300);
    v->addWidget(GridSbj, 1);

    auto* wpRow = new QHBoxLayout;
    wpRow->addWidget(new QLabel(QStringLiteral("Сетевой адрес рабочего места")));
    lblWp = UnitC0mm0n::named(new QLabel, QStringLiteral("lblWp"), QStringLiteral("Сетевой адрес рабочего места"));
    wpRow->addWidget(lblWp, 1);
    lblMark = UnitC0mm0n::named(new QLabel, QStringLiteral("lblMark"), QStringLiteral("Отобрано испытуемых"));
    wpRow->addWidget(lblMark);
    v->addLayout(wpRow);

    auto* buttons = new QHBoxLayout;
    btnReset = UnitC0mm0n::named(new QPushButton(QStringLiteral("Проверка связи")), QStringLiteral("btnReset"),
                          QStringLiteral("Проверка связи"));
    const QString change = QStringLiteral("Проверка ") + QLatin1Char('c') + QStringLiteral(" заменой");
    btnChng = UnitC0mm0n::named(new QPushButton(change), QStringLiteral("btnChng"), change);
    BtnNet = UnitC0mm0n::named(new QPushButton(QStringLiteral("Старт экспериментальной сессии")),
                        QStringLiteral("BtnNet"), QStringLiteral("Старт экспериментальной сессии"));
    BtnNotNet = UnitC0mm0n::named(new QPushButton(QStringLiteral("Выход")), QStringLiteral("BtnNotNet"),
                           QStringLiteral("Выход"));
    BitBtn1 = UnitC0mm0n::named(new QPushButton(QStringLiteral("Помощь")), QStringLiteral("BitBtn1"),
                         QStringLiteral("Помощь"));
    for (QPushButton* b : {btnReset, btnChng, BtnNet, BtnNotNet, BitBtn1}) {
        // Without this a QPushButton in a dialog may become the default button, and Enter pressed
        // in an editor could then press it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    BtnNet->setStyleSheet(QStringLiteral("QPushButton:enabled{background:#0000FF;color:#00FFFF;font-weight:bold}"
                                         "QPushButton:disabled{background:#000080;color:#C0C0C0}"));
    v->addLayout(buttons);

    PopupMenu = new QMenu(this);
    pmnCopy = PopupMenu->addAction(QStringLiteral("Копировать условия"));
    pmnPaste = PopupMenu->addAction(QStringLiteral("Вставить условия"));
    pmnCopy->setObjectName(QStringLiteral("pmnCopy"));
    pmnPaste->setObjectName(QStringLiteral("pmnPaste"));

    connect(&TimerFnctn, &QTimer::timeout, this, &TFormInfo::timerTick);
    // Each tick handles one work place or one row, and the window gets its events between ticks,
    // so the progress can be seen while the job runs.
    TimerFnctn.setInterval(100);
    connect(btnReset, &QPushButton::clicked, this, [this] { startCheck(false); });
    connect(btnChng, &QPushButton::clicked, this, [this] { startCheck(true); });
    connect(BtnNet, &QPushButton::clicked, this, &TFormInfo::startSession);
    connect(BtnNotNet, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { UnitC0mm0n::ShowHelpTopic(0, rootDir_, 48); });
    connect(GridSbj, &QTableWidget::cellClicked, this, [this](int r, int c) {
        const bool toggle = c == ColSbj && (QApplication::keyboardModifiers() & Qt::ControlModifier);
        const bool extend = c == ColSbj && (QApplication::keyboardModifiers() & Qt::ShiftModifier);
        // The previous row must be taken before makeCurrent replaces it, because Shift extends
        // from there. With row 2 current, Shift and a click on row 5 select rows 2 to 5; rows
        // already selected elsewhere stay selected. Ctrl flips only the clicked row.
        const int previous = current_;
        makeCurrent(r);
        if (!filled_) return;
        if (toggle) rows_[r].selected = !rows_[r].selected;
        if (extend && previous >= 0)
            for (int i = std::min(previous, r); i <= std::max(previous, r); ++i) rows_[i].selected = true;
        if (toggle || extend) updateMark();
    });
    connect(GridSbj, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (!filled_) return;
        makeCurrent(r);
        if (c == ColSbj) {
            rows_[r].selected = !rows_[r].selected;
            updateMark();
        } else if (c == ColTesting) {
            showConditions(r);
        } else {
            // A double click takes the value of the column's editor for this row alone, even when
            // other rows are selected, and asks nothing.
            applyColumn(c, false, false);
        }
    });
    connect(GridSbj, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex idx = GridSbj->indexAt(pos);
        if (!filled_ || !idx.isValid() || idx.column() == ColPw) return;
        makeCurrent(idx.row());
        const int family = idx.column() == ColTesting ? conditionsFamily(idx.row()) : 0;
        const QString testing = cell(idx.row(), ColTesting);
        // Copying needs a test that has conditions and a testing that is not marked as new.
        // Pasting needs conditions copied from a test of the same family, because a code from
        // another family would not fit.
        pmnCopy->setEnabled(family > 0 && !testing.isEmpty() && !testing.contains(QStringLiteral("(*)")));
        pmnPaste->setEnabled(family > 0 && copiedFamily_ == family);
        PopupMenu->popup(GridSbj->viewport()->mapToGlobal(pos));
    });
    connect(pmnCopy, &QAction::triggered, this, &TFormInfo::copyConditions);
    connect(pmnPaste, &QAction::triggered, this, &TFormInfo::pasteConditions);
    // QComboBox emits activated only for a choice made by the user. makeCurrent can therefore set
    // the test and testing editors from code without writing anything back to a card.
    connect(CBoxSbj, qOverload<int>(&QComboBox::activated), this, &TFormInfo::applyPreset);
    // Choosing a test here only opens its results. The card is changed later, when Enter, a double
    // click or the column heading applies the editor.
    connect(cBoxTest, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        curNoTest_ = cBoxTest->itemData(i).toInt();
        openResults(curNoTest_);
    });
    connect(cBoxTesting, qOverload<int>(&QComboBox::activated), this, &TFormInfo::chooseTesting);
    connect(CBoxPW, &QCheckBox::toggled, this, [this] {
        if (current_ >= 0) setCell(current_, ColPw, cell(current_, ColPw));
    });
    for (auto [w, c] : {std::pair<QWidget*, int>{EditPW, ColPw}, {CBoxAccept, ColAccess},
                        {cBoxTest, ColTest}, {cBoxCmptr, ColCmptr}}) {
        const int col = c;
        // Applying from an editor goes to all selected rows and asks first. The loop variable is
        // copied to col because a structured binding cannot be captured by a lambda before C++20.
        w->installEventFilter(new EditorFilter(this, [this, col] { applyColumn(col, true, true); }));
    }
    // Enter in the grid applies the current column's value to the current row.
    GridSbj->installEventFilter(new EditorFilter(this, [this] {
        const int col = GridSbj->currentColumn();
        if (col == ColPw || col == ColAccess || col == ColTest || col == ColCmptr) applyColumn(col, false, false);
    }));
    connect(this, &QDialog::finished, this, [] {
        if (UnitC0mm0n::HelpOpened) UnitC0mm0n::CloseHelpWindows();
    });
    resize(sizeHint().expandedTo(QSize(820, 560)));
}

TFormInfo::~TFormInfo() = default;

// The check starts by itself on the first showing only. From startCheck on, counter_ is no longer
// 0, and after the filling filled_ is true, so hiding and showing the dialog again does not repeat
// it.
void TFormInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!filled_ && !TimerFnctn.isActive() && counter_ == 0) startCheck(replace_);
}

// Yields the shown text, leading space included, which matters to callers that compare it. For the
// password it yields the real text kept in rows_, so writing the result back through setCell does
// not mask the mask. A cell without an item gives an empty string.
QString TFormInfo::cell(int row, int col) const {
    const QTableWidgetItem* it = GridSbj->item(row, col);
    if (!it) return {};
    // The password column shows a mask; its real text is the row's.
    return col == ColPw ? rows_[row].password : it->text();
}

// Writes the text and derives the colour from it or from the row's state. Calling it with the
// cell's own text is the way to repaint, which makeCurrent and updateMark use for the subject
// column after a selection has changed. Access turns green only on an exact match with kYes.
void TFormInfo::setCell(int row, int col, const QString& text) {
    auto* it = GridSbj->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        GridSbj->setItem(row, col, it);
    }
    if (col == ColPw) {
        rows_[row].password = text;
        it->setText(MaskedPassword(text));
        it->setBackground(text.isEmpty() ? QBrush(Qt::white) : QBrush(QColor(255, 196, 196)));
        return;
    }
    it->setText(text);
    if (col == ColAccess) it->setBackground(text == kYes ? QBrush(QColor(0, 204, 0)) : QBrush(Qt::white));
    if (col == ColSbj)
        it->setBackground(rows_[row].selected ? QBrush(QColor(166, 202, 240)) : QBrush(Qt::white));
}

// Puts sbj_ on the card of a grid row, after a refresh. The methods that write a card rely on this
// position and do not check it. False means that the row is out of range or its card was not
// found, and the caller then has to leave the row alone.
bool TFormInfo::locate(int row) {
    if (row < 0 || row >= rows_.size()) return false;
    sbj_.refresh();
    return sbj_.locate(QStringLiteral("NoSbj"), rows_[row].noSbj);
}

void TFormInfo::post() { UnitC0mm0n::PostOrCancel(sbj_); }

bool TFormInfo::openResults(int noTest) { return OpenSbjRsltTable(noTest, rslt_); }

// ---- connection check -------------------------------------------------------------------------

void TFormInfo::startCheck(bool replace) {
    TimerFnctn.stop();
    replace_ = replace;
    // All results of the last check are dropped together. reachable_, reachableNames_ and the
    // items of cBoxCmptr are filled in step, so the same index means the same computer in the
    // first two, and rotation_ must start inside the new list.
    reachable_.clear();
    reachableNames_.clear();
    unreachable_ = 0;
    rotation_ = 0;
    cBoxCmptr->clear();
    sessionMode_ = false;
    for (QPushButton* b : {BtnNet, btnReset, btnChng}) b->setEnabled(false);
    // Locks the editing handlers until fillRows has finished, since the cells and the list of
    // computers are not valid in between. fillRows enables BtnNet again and makeCurrent the two
    // check buttons.
    filled_ = false;
    counter_ = 1;
    try {
        pathWp_.refresh();
        pathWp_.first();
    } catch (const db::Error&) {
    }
    TimerFnctn.start();
}

void TFormInfo::timerTick() {
    if (sessionMode_)
        sessionStep();
    else
        checkStep();
    GridSbj->viewport()->update();
}

// Tests one work place per tick and moves on, and ends the check at the end of the table or when
// the table is not open. Only the reachable ones enter the lists, so the computer editor never
// offers an unreachable one.
void TFormInfo::checkStep() {
    try {
        if (!pathWp_.isOpen() || pathWp_.eof() || pathWp_.isEmpty()) {
            finishCheck();
            return;
        }
        const int noWp = pathWp_.asInt(QStringLiteral("NoWP"));
        const bool ok = IsWpReachable(pathWp_.asString(QStringLiteral("PathWp")));
        if (ok) {
            reachable_.append(noWp);
            reachableNames_.append(pathWp_.asString(QStringLiteral("CompName")));
            cBoxCmptr->addItem(reachableNames_.last(), noWp);
        }
        pathWp_.edit();
        // The outcome is also kept in the work place's own record: 0 when it answers, its own
        // number when it does not. Work place 7 gets 0 if reachable and 7 otherwise.
        pathWp_.setValue(QStringLiteral("NoUser"), ok ? 0 : noWp);
        UnitC0mm0n::PostOrCancel(pathWp_);
        pathWp_.next();
    } catch (const db::Error& e) {
        // The timer stops before the message because a modal box runs its own event loop, in which
        // further ticks would enter this method again.
        TimerFnctn.stop();
        ui::showMessage(this, e.message(), ui::Icon::Error);
        finishCheck();
    }
}

void TFormInfo::finishCheck() {
    TimerFnctn.stop();
    // The rows are filled before the two flags are cleared, because fillRow reads firstFill_ and
    // tryReplacement reads replace_. The filling also counts unreachable_, which chooses the
    // message below. A replacement therefore lasts for one check only.
    fillRows();
    firstFill_ = false;
    replace_ = false;
    if (unreachable_ > 0)
        ui::showMessage(this,
                        QStringLiteral("Существуют проблемы с некоторыми компьютерами \nСм. колонку "
                                       "\"Компьютер\""),
                        ui::Icon::Information);
    else
        ui::showMessage(this, QStringLiteral("Проверка прошла успешно."), ui::Icon::Information);
}

void TFormInfo::fillRows() {
    for (int r = 0; r < rows_.size(); ++r) {
        try {
            if (locate(r)) fillRow(r);
        } catch (const db::Error&) {
            // A card that cannot be read keeps its row empty; the rest are filled.
        }
    }
    BtnNet->setEnabled(!rows_.isEmpty());
    // Set before makeCurrent, which enables the check buttons only when the table is filled.
    filled_ = true;
    if (!rows_.isEmpty()) makeCurrent(0);
}

// Stores the computer on the card under sbj_. A positive number is a usable link; a negative one
// remembers the computer but marks it as not available, and 0 is no link. As reachable_ holds the
// numbers of work places, a negated link fails the later tests with contains, and access shows as
// refused.
void TFormInfo::setAtr(int row, int atr, const QString& text) {
    sbj_.edit();
    sbj_.setValue(QStringLiteral("Atr"), atr);
    post();
    setCell(row, ColCmptr, text);
    if (atr < 1) setCell(row, ColAccess, kNo);
}

// Deals out the reachable computers in turn, so that the replaced subjects are spread evenly. With
// 3, 5 and 8 reachable, four rows in need of a replacement get 3, 5, 8 and 3. Returns false,
// changing nothing, when replacement was not asked for or no computer answers.
bool TFormInfo::tryReplacement(int row) {
    if (!replace_ || reachable_.isEmpty()) return false;
    const int k = rotation_;
    rotation_ = (rotation_ + 1) % reachable_.size();
    setAtr(row, reachable_[k], QStringLiteral(" ") + reachableNames_[k] + QStringLiteral(" <->"));
    return true;
}

// Tries in this order: the card's own computer, a replacement, and last the negated link. The sign
// is ignored on reading, so a card left at -7 by an earlier check returns to 7 once work place 7
// answers. Only a known computer that does not answer counts as unreachable; a card without a
// link, or with one not found, is shown as such and is not counted.
void TFormInfo::resolveComputer(int row) {
    const int atr = sbj_.asInt(QStringLiteral("Atr"));
    const int idx = reachable_.indexOf(std::abs(atr));
    if (atr != 0 && idx >= 0) {
        setAtr(row, std::abs(atr), QStringLiteral(" ") + reachableNames_[idx]);
        return;
    }
    QString name;
    bool active = false;
    if (atr != 0 && pathWp_.locate(QStringLiteral("NoWP"), std::abs(atr))) {
        active = true;
        name = pathWp_.asString(QStringLiteral("CompName"));
    }
    if (tryReplacement(row)) return;
    if (active) {
        ++unreachable_;
        setAtr(row, -std::abs(atr), QStringLiteral(" ") + name + kNoLine);
    } else {
        setAtr(row, -std::abs(atr), kNoLink);
    }
}

// Brings the card in line with the check and then shows it. The computer is resolved first because
// that rewrites Atr, on which the access decision below depends. sbj_ must already stand on the
// row's card.
void TFormInfo::fillRow(int r) {
    resolveComputer(r);
    setCell(r, ColSbj, QStringLiteral(" ") + sbj_.asString(QStringLiteral("FIO")));
    setCell(r, ColPw, sbj_.asString(QStringLiteral("PssWrd")));
    const int wplace = sbj_.asInt(QStringLiteral("WPlace"));
    // The sign of WPlace as it was when the dialog opened feeds the preset for subjects with
    // access at that time. Later checks leave the flag alone; granting or refusing access and
    // assigning a testing update it.
    if (firstFill_) rows_[r].positive = wplace > 0;
    const bool reachable = reachable_.contains(sbj_.asInt(QStringLiteral("Atr")));
    // Without a test there can be no testing or access, so leftovers of both are cleared on the
    // card too, not just in the grid.
    if (wplace == 0) {
        setCell(r, ColTest, QString());
        setCell(r, ColTesting, QString());
        sbj_.edit();
        sbj_.setValue(QStringLiteral("DestTstng"), 0);
        sbj_.setValue(QStringLiteral("NetAccept"), false);
        post();
        setCell(r, ColAccess, kNo);
        return;
    }
    const int noTest = std::abs(wplace);
    setCell(r, ColTest, TestCatalog::isValidTest(noTest)
                            ? QStringLiteral(" ") + TestCatalog::row(noTest).displayName
                            : QString());
    // DestTstng carries the state in its sign: testing 4 is stored as 4 while it can go on and as
    // -4 once it is complete. If the result row is not found the value falls to 0, which stands
    // for a new testing.
    int dest = std::abs(sbj_.asInt(QStringLiteral("DestTstng")));
    bool complete = false;
    if (openResults(noTest) && dest != 0 && rslt_.locate(QStringLiteral("noT"), dest)) {
        complete = rslt_.asBool(QStringLiteral("Cmplt"));
        if (complete) dest = -dest;
    } else {
        dest = 0;
    }
    // An earlier permission is kept only while the computer is reachable and the testing is not
    // complete. The check can take access away but never grants it.
    const bool accept = sbj_.asBool(QStringLiteral("NetAccept")) && dest >= 0 && reachable && !complete;
    sbj_.edit();
    sbj_.setValue(QStringLiteral("DestTstng"), dest);
    sbj_.setValue(QStringLiteral("NetAccept"), accept);
    post();
    setCell(r, ColAccess, accept ? kYes : kNo);
    const QString date = text::dateToText(sbj_.asDate(QStringLiteral("DateTstng")));
    if (dest == 0)
        setCell(r, ColTesting, QStringLiteral(" ") + text::dateToText(QDate::currentDate()) + kNewMark);
    else
        setCell(r, ColTesting, QStringLiteral(" ") + date + (complete ? kDoneMark : QString()));
}

// ---- current row and the values of the columns --------------------------------------------------

void TFormInfo::makeCurrent(int row) {
    // Moves the current row and loads its card into the editors, the address line and the list of
    // testings. It writes nothing to the database, so other methods call it after a change to
    // bring the editors back in step. An index outside the rows is ignored.
    if (row < 0 || row >= rows_.size()) return;
    const int old = current_;
    current_ = row;
    GridSbj->setCurrentCell(row, GridSbj->currentColumn() < 0 ? 0 : GridSbj->currentColumn());
    // Repaints the subject cell of the row being left, so that its colour matches its selection.
    if (old >= 0 && old < rows_.size() && GridSbj->item(old, ColSbj))
        setCell(old, ColSbj, cell(old, ColSbj));
    try {
        if (!locate(row)) return;
        const int atr = std::abs(sbj_.asInt(QStringLiteral("Atr")));
        QString path;
        if (atr > 0 && pathWp_.locate(QStringLiteral("NoWP"), atr)) path = pathWp_.asString(QStringLiteral("PathWp"));
        lblWp->setText(path);
        if (filled_) {
            btnReset->setEnabled(true);
            btnChng->setEnabled(true);
        }
        curNoTest_ = std::abs(sbj_.asInt(QStringLiteral("WPlace")));
        if (curNoTest_ > 0) {
            openResults(curNoTest_);
            const int i = cBoxTest->findData(curNoTest_);
            if (i >= 0) cBoxTest->setCurrentIndex(i);
        }
        loadTestingList();
    } catch (const db::Error&) {
    }
}

int TFormInfo::currentNoTest() const { return curNoTest_; }

// Rebuilds the testings of the current subject from rslt_. Item 0 is always the new testing with
// number 0, the meaning assignTesting gives to choice 0, and it stays chosen if no row matches the
// card. A finished testing shows its date with the done mark, an open one its Summ, for example "
// (12)".
void TFormInfo::loadTestingList() {
    cBoxTesting->clear();
    cBoxTesting->addItem(QStringLiteral("Новое"), 0);
    if (!rslt_.isOpen()) return;
    const int dest = std::abs(sbj_.asInt(QStringLiteral("DestTstng")));
    rslt_.forEach({QStringLiteral("noT"), QStringLiteral("Date"), QStringLiteral("Cmplt"),
                   QStringLiteral("Summ")},
                  [&](const QVariantList& r) {
                      const QString text =
                          text::dateToText(r[1].toDate()) +
                          (r[2].toBool() ? kDoneMark : QStringLiteral(" (%1)").arg(r[3].toInt()));
                      cBoxTesting->addItem(text, r[0].toInt());
                      if (r[0].toInt() == dest)
                          cBoxTesting->setCurrentIndex(cBoxTesting->count() - 1);
                      return true;
                  });
}

// Applies a column's value to a set of rows. From an editor or heading these are the selected
// rows; from the grid, or with nothing selected, it is the current row. The question appears only
// when selected rows would be changed.
void TFormInfo::applyColumn(int col, bool fromEditor, bool confirm) {
    if (!filled_ || current_ < 0) return;
    QVector<int> targets;
    if (fromEditor)
        for (int r = 0; r < rows_.size(); ++r)
            if (rows_[r].selected) targets.append(r);
    if (targets.size() > 0 && confirm) {
        QString what, value, tail = QStringLiteral(" будет назначено всем отобранным испытуемым.");
        switch (col) {
            case ColTest:
                what = QStringLiteral("Тест ");
                value = cBoxTest->currentText();
                tail = QStringLiteral(" будет назначен всем отобранным испытуемым.");
                break;
            case ColPw:
                what = QStringLiteral("Пароль ");
                value = MaskedPassword(EditPW->text());
                tail = QStringLiteral(" будет назначен всем отобранным испытуемым.");
                break;
            case ColCmptr:
                what = QStringLiteral("Рабочее место ");
                value = cBoxCmptr->currentText();
                break;
            default:
                what = QStringLiteral("Значение доступа ");
                value = CBoxAccept->currentText();
        }
        if (ui::showMessage(this,
                            what + QLatin1Char('"') + value + QLatin1Char('"') + tail +
                                QStringLiteral("\nНазначить?"),
                            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (targets.isEmpty()) {
        targets.append(current_);
        // From the grid, access toggles the row's value.
        if (col == ColAccess && !fromEditor)
            CBoxAccept->setCurrentIndex(cell(current_, ColAccess) == kYes ? 1 : 0);
    }
    const int keep = current_;
    // Each row is located and posted by itself. The first database error drops the pending edit
    // and ends the loop, so rows before it keep the new value and those after it keep the old one.
    for (int r : targets) {
        try {
            if (locate(r)) applyToRow(col, r);
        } catch (const db::Error& e) {
            sbj_.cancel();
            ui::showMessage(this, e.message(), ui::Icon::Error);
            break;
        }
    }
    // The loop leaves sbj_ and rslt_ on the last target, so the current row is loaded again to
    // match the cursors and editors to it.
    makeCurrent(keep);
}

// Writes one column's editor value to the card on which sbj_ stands, and to the grid row. It can
// leave the row as it was, for example when no computer is chosen or when access cannot be
// granted.
void TFormInfo::applyToRow(int col, int r) {
    switch (col) {
        case ColPw: {
            const QString pw = EditPW->text().left(8);
            sbj_.edit();
            sbj_.setValue(QStringLiteral("PssWrd"), pw);
            post();
            setCell(r, ColPw, pw);
            break;
        }
        case ColTest: {
            const int noTest = curNoTest_ = cBoxTest->currentData().toInt();
            if (!TestCatalog::isValidTest(noTest)) return;
            const int old = sbj_.asInt(QStringLiteral("WPlace"));
            sbj_.edit();
            // The new test number keeps the sign that stood for access. This is only an
            // intermediate state: assignTesting reads the number back from the card and sets the
            // sign anew, so the post has to come before that call.
            sbj_.setValue(QStringLiteral("WPlace"), old < 1 ? -noTest : noTest);
            post();
            openResults(noTest);
            setCell(r, ColTest, QStringLiteral(" ") + TestCatalog::row(noTest).displayName);
            assignTesting(r, 0);
            break;
        }
        case ColCmptr: {
            const int i = cBoxCmptr->currentIndex();
            if (i < 0) return;
            setAtr(r, cBoxCmptr->itemData(i).toInt(), QStringLiteral(" ") + cBoxCmptr->itemText(i));
            break;
        }
        case ColAccess: {
            const bool yes = CBoxAccept->currentIndex() == 0;
            const int wplace = std::abs(sbj_.asInt(QStringLiteral("WPlace")));
            // Refusal keeps the test and negates its number, so 5 becomes -5 and a later
            // permission can restore it. Permission needs a reachable computer, a testing that is
            // not complete and a test; if one of them is lacking the card and cell stay unchanged.
            if (!yes) {
                sbj_.edit();
                sbj_.setValue(QStringLiteral("NetAccept"), false);
                sbj_.setValue(QStringLiteral("WPlace"), -wplace);
                post();
                setCell(r, ColAccess, kNo);
            } else if (reachable_.contains(sbj_.asInt(QStringLiteral("Atr"))) &&
                       sbj_.asInt(QStringLiteral("DestTstng")) >= 0 && wplace > 0) {
                sbj_.edit();
                sbj_.setValue(QStringLiteral("NetAccept"), true);
                sbj_.setValue(QStringLiteral("WPlace"), wplace);
                post();
                setCell(r, ColAccess, kYes);
            }
            rows_[r].positive = sbj_.asInt(QStringLiteral("WPlace")) > 0;
            break;
        }
        default:
            break;
    }
}

void TFormInfo::chooseTesting(int index) {
    if (!filled_ || current_ < 0 || !locate(current_)) return;
    try {
        assignTesting(current_, index);
    } catch (const db::Error& e) {
        sbj_.cancel();
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    // Loads the list again even if nothing was assigned, so after a declined question the editor
    // goes back to the testing that the card really has.
    makeCurrent(current_);
}

// Sets the testing of the card under sbj_. The choice is an index in cBoxTesting, with 0 for a new
// one. An unfinished testing is continued with its own number and date. A finished one can only
// lead to a new testing, after a question, and a refusal there returns before the card is touched.
void TFormInfo::assignTesting(int r, int choice) {
    const int noTest = std::abs(sbj_.asInt(QStringLiteral("WPlace")));
    if (noTest == 0) {
        ui::showMessage(this, QStringLiteral("Тестирование не может быть установлено.\nВыберите тест."),
                        ui::Icon::Information);
        return;
    }
    if (!openResults(noTest)) return;
    int noT = 0;
    QDate date = QDate::currentDate();
    bool isNew = true;
    const int chosenNoT = choice > 0 ? cBoxTesting->itemData(choice).toInt() : 0;
    if (chosenNoT > 0 && rslt_.locate(QStringLiteral("noT"), chosenNoT)) {
        if (!rslt_.asBool(QStringLiteral("Cmplt"))) {
            noT = chosenNoT;
            date = rslt_.asDate(QStringLiteral("Date"));
            isNew = false;
        } else if (ui::showMessage(this,
                                   QStringLiteral("Данное тестирование завершено и не может быть "
                                                  "продолжено.\nНазначить новое тестирование?"),
                                   ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) !=
                   QMessageBox::Yes) {
            return;
        }
    }
    // A result row with Summ 0 is taken over with today's date, so repeated assignments do not
    // pile up empty rows. isNew stays true and the cell still gets the new mark. If there is none,
    // noT remains 0 and the card waits without a result row.
    if (isNew && rslt_.locate(QStringLiteral("Summ"), 0)) {
        // A row that was never started is reused for the new testing.
        rslt_.edit();
        rslt_.setValue(QStringLiteral("Date"), date);
        UnitC0mm0n::PostOrCancel(rslt_);
        noT = rslt_.asInt(QStringLiteral("noT"));
    }
    const bool reachable = reachable_.contains(sbj_.asInt(QStringLiteral("Atr")));
    sbj_.edit();
    sbj_.setValue(QStringLiteral("DestTstng"), noT);
    sbj_.setValue(QStringLiteral("DateTstng"), date);
    sbj_.setValue(QStringLiteral("WPlace"), reachable ? noTest : -noTest);
    sbj_.setValue(QStringLiteral("NetAccept"), true);
    post();
    rows_[r].positive = reachable;
    if (IsTimedTest(noTest)) {
        // The card takes the conditions of the chosen result row so that a continued testing keeps
        // them; defaults serve when there is no row. Test 8 holds its code as a yes or no field,
        // which becomes 1 or 0.
        TestConditions c = DefaultConditions(noTest);
        if (noT > 0 && rslt_.locate(QStringLiteral("noT"), noT)) {
            c.code = noTest == 8 ? int(rslt_.asBool(QStringLiteral("atrTm")))
                                 : rslt_.asInt(QStringLiteral("Optns"));
            c.limit = rslt_.asInt(QStringLiteral("TmLmt"));
        }
        storeConditions(r, c);
    }
    if (reachable) {
        setCell(r, ColAccess, kYes);
        CBoxAccept->setCurrentIndex(0);
    }
    setCell(r, ColTesting, QStringLiteral(" ") + text::dateToText(date) + (isNew || noT == 0 ? kNewMark : QString()));
}

// Writes limit and code to the card under sbj_, so the caller must have located it. currentPair_
// follows only after the post, and so matches the card if the post throws.
void TFormInfo::storeConditions(int, const TestConditions& c) {
    sbj_.edit();
    sbj_.setValue(QStringLiteral("TmLmtStng"), c.limit);
    sbj_.setValue(QStringLiteral("CodeStng"), c.code);
    post();
    currentPair_ = c;
}

// ---- selection ----------------------------------------------------------------------------------

void TFormInfo::updateMark() {
    int n = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        // A bool adds 1 or 0 here. The subject cells are rewritten in the same pass because their
        // colour depends on the selection.
        n += rows_[r].selected;
        if (GridSbj->item(r, ColSbj)) setCell(r, ColSbj, cell(r, ColSbj));
    }
    lblMark->setText(QStringLiteral(" Отобрано испытуемых - %1 ").arg(n));
    lblMark->setAccessibleName(lblMark->text());
}

// Sets the selection of every row anew from its cells, so presets do not add up; only item 2
// starts from the present state. An unknown item changes nothing.
void TFormInfo::applyPreset(int item) {
    if (!filled_) return;
    for (int r = 0; r < rows_.size(); ++r) {
        bool& s = rows_[r].selected;
        const QString col5 = cell(r, ColCmptr);
        switch (item) {
            case 0: s = true; break;
            case 1: s = false; break;
            case 2: s = !s; break;
            case 3: s = cell(r, ColTest) == QStringLiteral(" ") + cBoxTest->currentText(); break;
            case 4: s = cell(r, ColTesting).contains(QStringLiteral("(+)")); break;
            // The test for an empty name is needed because the search text would otherwise be a
            // single space, which the computer cells begin with. A search is used instead of
            // equality since the cell may carry a mark after the name.
            case 5: s = !cBoxCmptr->currentText().isEmpty() &&
                        col5.contains(QStringLiteral(" ") + cBoxCmptr->currentText()); break;
            case 6: s = col5.contains(kNoLine); break;
            case 7: s = cell(r, ColAccess) == kYes; break;
            case 8: s = rows_[r].positive; break;
            case 9: s = col5.contains(kNoLink); break;
            case 10: s = cell(r, ColPw).isEmpty(); break;
            case 11: s = !cell(r, ColPw).isEmpty(); break;
            default: break;
        }
    }
    updateMark();
    lblMark->setVisible(item != 1);
}

// ---- testing conditions -------------------------------------------------------------------------

int TFormInfo::conditionsFamily(int row) const {
    // Works back from the shown test name to the test, first in the battery and then in the whole
    // catalogue, so a subject may hold a test outside this battery. 0 means that no test was
    // recognised, and the menu then offers neither copying nor pasting.
    const QString test = cell(row, ColTest).trimmed();
    for (int n : battery_)
        if (TestCatalog::row(n).displayName == test) return ConditionsFamily(n);
    for (const TestCatalog::Row& r : TestCatalog::rows())
        if (r.displayName == test) return ConditionsFamily(r.noTest);
    return 0;
}

void TFormInfo::showConditions(int row) {
    if (!locate(row)) return;
    const int noTest = std::abs(sbj_.asInt(QStringLiteral("WPlace")));
    if (!TestCatalog::isValidTest(noTest)) {
        ui::showMessage(this, QStringLiteral("Тест не установлен."), ui::Icon::Information);
        return;
    }
    const int limit = sbj_.asInt(QStringLiteral("TmLmtStng"));
    // A negative limit means that the card has no conditions yet. The defaults are then written to
    // the card, so merely showing the conditions can change it.
    if (limit < 0) {
        storeConditions(row, DefaultConditions(noTest));
    } else {
        currentPair_ = {sbj_.asInt(QStringLiteral("CodeStng")), limit};
    }
    QString text = QStringLiteral("Тест ") + TestCatalog::row(noTest).displayName + QStringLiteral("\n\n");
    const QString testing = cell(row, ColTesting);
    const int dest = sbj_.asInt(QStringLiteral("DestTstng"));
    if (testing.isEmpty()) {
        text += QStringLiteral("Тестирование не установлено.");
    } else if (dest != 0) {
        QString summ = QStringLiteral("0");
        bool complete = false;
        // The number is taken without its sign, because a completed testing is stored negated on
        // the card.
        if (openResults(noTest) && rslt_.locate(QStringLiteral("noT"), std::abs(dest))) {
            int s = rslt_.asInt(QStringLiteral("Summ"));
            // For test 10 two counts share the number, one in each of the low bytes, and their sum
            // is shown. A value of 0x0203 gives 3 + 2 = 5.
            if (noTest == 10) s = (s & 0xFF) + ((s >> 8) & 0xFF);
            summ = QString::number(s);
            complete = rslt_.asBool(QStringLiteral("Cmplt"));
        }
        text += QStringLiteral("Вып. заданий - ") + summ;
        if (complete) text += QStringLiteral(". Тестирование завершено");
    } else {
        text += QStringLiteral("Новое тестирование");
    }
    if (!testing.isEmpty()) text += QStringLiteral("\n\n") + ConditionsText(noTest, currentPair_);
    if (cell(row, ColAccess) != kYes) text += QStringLiteral("\n\nДоступ отсутствует");
    ui::showMessage(this, text, ui::Icon::Information);
}

void TFormInfo::copyConditions() {
    if (current_ < 0 || !locate(current_)) return;
    const int limit = sbj_.asInt(QStringLiteral("TmLmtStng"));
    if (limit >= 0) currentPair_ = {sbj_.asInt(QStringLiteral("CodeStng")), limit};
    copiedPair_ = currentPair_;
    // The family is kept with the pair, so the conditions may go to another test of that family
    // but not outside it.
    copiedFamily_ = conditionsFamily(current_);
}

// The pasted pair goes into the testing's result row as well as into the card: the work place
// receives the conditions of the row.
void TFormInfo::pasteConditions() {
    if (current_ < 0 || !locate(current_) || copiedFamily_ == 0 ||
        conditionsFamily(current_) != copiedFamily_)
        return;
    const int noTest = std::abs(sbj_.asInt(QStringLiteral("WPlace")));
    try {
        if (!openResults(noTest)) return;
        const int dest = std::abs(sbj_.asInt(QStringLiteral("DestTstng")));
        if (dest > 0 && rslt_.locate(QStringLiteral("noT"), dest)) {
            const int summ = rslt_.asInt(QStringLiteral("Summ"));
            // Conditions may change only while nothing has been done under them, so a testing with
            // finished tasks is refused.
            if (summ != 0) {
                ui::showMessage(this,
                                QStringLiteral("Условия этого тестирования не могут быть изменены,\n"
                                               "т.к. оно содержит выполненные задания (%1)")
                                    .arg(summ),
                                ui::Icon::Information);
                return;
            }
        } else {
            // A new testing has no result row to hold the conditions, so one is created now. The
            // cell then shows the card's date without the new mark.
            CreateTestingRow(sbj_, rslt_, noTest);
            setCell(current_, ColTesting,
                    QStringLiteral(" ") + text::dateToText(sbj_.asDate(QStringLiteral("DateTstng"))));
        }
        // The result row and the card must agree on the conditions, so both are written in one
        // transaction.
        UnitC0mm0n::InTransaction(sbj_, rslt_, [&] {
            WriteRowConditions(rslt_, noTest, copiedPair_);
            storeConditions(current_, copiedPair_);
        });
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
}

// ---- session start ------------------------------------------------------------------------------

void TFormInfo::startSession() {
    // Checks the ground and hands the work to the timer. Nothing starts if SharedComputerMessage
    // has an objection or there are no rows. filled_ goes to false to lock the editing handlers,
    // and savedRow_ lets finishStart return to the row that was current.
    if (!filled_) return;
    TimerFnctn.stop();
    const QString shared = SharedComputerMessage(sbj_, reachable_);
    if (!shared.isEmpty()) {
        ui::showMessage(this, shared);
        return;
    }
    if (rows_.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Отсутствуют испытуемые с доступом"));
        return;
    }
    BtnNet->setEnabled(false);
    savedRow_ = current_;
    QVector<int> numbers;
    for (const Row& r : rows_) numbers.append(r.noSbj);
    start_ = std::make_unique<SessionStart>(db_, numbers, reachable_);
    sessionMode_ = true;
    writePass_ = false;
    counter_ = 0;
    filled_ = false;
    TimerFnctn.start();
}

// Handles one row per tick; which pass it belongs to depends on writePass_. A text that comes back
// replaces the computer cell. In the checking pass the card is read after checkRow, and a card
// without NetAccept is shown as refused.
void TFormInfo::sessionStep() {
    if (counter_ >= rows_.size()) {
        finishStart();
        return;
    }
    GridSbj->setCurrentCell(counter_, ColCmptr);
    const QString text = writePass_ ? start_->writeRow(counter_) : start_->checkRow(counter_);
    if (!text.isEmpty()) setCell(counter_, ColCmptr, text);
    if (!writePass_ && locate(counter_) && !sbj_.asBool(QStringLiteral("NetAccept")))
        setCell(counter_, ColAccess, kNo);
    ++counter_;
}

// Ends either pass. After the checking pass it goes straight on to writing if there were subjects
// and no errors, asks if there were errors, and gives up if there are no subjects. After the
// writing pass it closes the dialog with success, provided that subjects remain.
void TFormInfo::finishStart() {
    TimerFnctn.stop();
    const int total = start_->total();
    if (!writePass_) {
        // Nothing is written before the operator agrees to a session with errors.
        bool go = total > 0;
        if (total == 0) {
            ui::showMessage(this, QStringLiteral("Нет испытуемых с доступом.\nЧисло ошибок записи\\чтения - %1")
                                      .arg(start_->writeErrors()),
                            ui::Icon::Information);
        } else if (start_->accessErrorWps() + start_->writeErrors() > 0) {
            go = ui::showMessage(this,
                                 QStringLiteral("Число ошибок сетевого доступа - %1\nЧисло ошибок "
                                                "записи\\чтения - %2\n\nНачать мониторинг "
                                                "экспериментальной сессии?")
                                     .arg(start_->accessErrorWps())
                                     .arg(start_->writeErrors()),
                                 ui::Icon::Error, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        }
        if (go) {
            writePass_ = true;
            // The second pass runs over the same rows from the start with the same SessionStart
            // object, which holds the results of the first.
            counter_ = 0;
            TimerFnctn.start();
            return;
        }
    } else if (total > 0) {
        if (start_->writeErrors() > 0)
            ui::showMessage(this, QStringLiteral("Число ошибок записи\\чтения - %1").arg(start_->writeErrors()),
                            ui::Icon::Information);
        started_ = true;
        accept();
        return;
    } else {
        ui::showMessage(this, QStringLiteral("Нет испытуемых с доступом.\nЧисло ошибок записи\\чтения - %1")
                                  .arg(start_->writeErrors()),
                        ui::Icon::Information);
    }
    // Reached when no session starts. The timer goes back to the check mode and the table is
    // unlocked before the saved row is loaded.
    sessionMode_ = false;
    BtnNet->setEnabled(true);
    filled_ = true;
    makeCurrent(savedRow_);
}

// Before startSession has built start_ these give empty values. After a start that was broken off
// start_ still exists, so a result here does not prove that a session began; started_ is set only
// for that case.
QVector<int> TFormInfo::sessionWpList() const { return start_ ? start_->sessionWpList() : QVector<int>{}; }
WpQueue TFormInfo::sessionQueue() const { return start_ ? start_->queue() : WpQueue{}; }
QVector<int> TFormInfo::sessionSubjects() const { return start_ ? start_->sessionSubjects() : QVector<int>{}; }
int TFormInfo::sessionTotal() const { return start_ ? start_->total() : 0; }

}  // namespace shell
