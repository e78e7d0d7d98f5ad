/*
 * Shows how alike a group of test subjects are, pair by pair, in a matrix, and lists the
 * homogeneous groups found among the ticked ones. On first show the dialog reads the subjects with
 * their results, fills the pair matrix and works out the homogeneity of the ticked set, on a
 * worker thread when there are many pairs. Clicking a cell makes that pair current, takes its
 * value as the level and opens the group listing, which may have to wait for the set. Changes to
 * attributes or marks stay pending until the start button recomputes the matrix. Row and column
 * numbers of the current pair count from one, while the lists of subjects, ticks and cells count
 * from zero. The worker must be stopped before a new one starts and before the dialog goes away.
 */
#include "UnitC0rr.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CzColours.h"
#include "CzRows.h"
#include "CzInterp.h"
#include "CzWidgets.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/UnitTextFile.h"
#include "text/Dates.h"
#include "ui/Messages.h"

namespace marvik {

namespace {

// The hex values in the trailing comments are in blue, green, red order, the reverse of QColor's
// arguments: $F0CAA6 is red A6, green CA, blue F0.
const QColor kHigh(0, 128, 128);         // $808000
const QColor kRowHead(0xA6, 0xCA, 0xF0); // $F0CAA6
const QColor kColumnHead(0xC0, 0xDC, 0xC0);

// Turns one row of the results table into a CzResult. The positions are those of kRowFields, so
// the two must change together. A value missing from the list reads as zero, false or an empty
// date.
CzResult resultOf(const QVariantList& r)
{
    // NoT, Date, Summ, Mrk, Resp, Scales
    CzResult x;
    x.noT = r.value(0).toLongLong();
    x.date = r.value(1).toDate();
    x.summ = r.value(2).toInt();
    x.mrk = r.value(3).toBool();
    x.response.loadResp(r.value(4).toByteArray());
    // Set after loadResp, so the count from the Summ column is what stands in the response,
    // whatever the loading left there.
    x.response.PickCount = x.summ;
    // The braces zero the words, so a word that is not filled from the bytes reads as zero rather
    // than as stack garbage.
    ScaleWords w{};
    UnitC0mm0n::BytesToWords(r.value(5).toByteArray(), w.data(), int(w.size()));
    x.counts = UnpackProfileB(w);
    return x;
}

// Fields requested from the results table both at the first reading and when one subject is
// reloaded. resultOf picks them by position, so a new field goes at the end or the indexes there
// shift.
const QStringList kRowFields = {QStringLiteral("NoT"),  QStringLiteral("Date"),
                                QStringLiteral("Summ"), QStringLiteral("Mrk"),
                                QStringLiteral("Resp"), QStringLiteral("Scales")};

}  // namespace

// The matrix of pairwise homogeneities: heads in the headers, the cells from the pair matrix.
class PairMatrixModel : public QAbstractTableModel {
public:
    explicit PairMatrixModel(TFormC0rr* w) : QAbstractTableModel(w), w_(w) {}
    // At least one row and one column are reported, so an empty list still leaves a grid with a
    // single blank cell, and changed() has a valid index to start from.
    int rowCount(const QModelIndex& = {}) const override { return std::max(1, w_->listed()); }
    int columnCount(const QModelIndex& = {}) const override { return std::max(1, w_->listed()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int i = index.row(), j = index.column();
        // Catches the placeholder cell of an empty list: with no subjects, row 0 is already out of
        // range and gets no data.
        if (i >= w_->listed() || j >= w_->listed())
            return {};
        const bool tickedPair = w_->isTicked(i) && w_->isTicked(j);
        switch (role) {
        case Qt::DisplayRole:
            return w_->cellText(i, j);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // The highlight covers the upper triangle and the diagonal, and needs both subjects
            // ticked. The lower triangle stays white although it shows its text as well.
            if (tickedPair && j >= i && high(i, j))
                return kHigh;
            return QColor(Qt::white);
        case Qt::ForegroundRole:
            // Near-white text on the white ground makes the pairs of unticked subjects fade out
            // without removing their values.
            if (!tickedPair)
                return QColor(0xF0, 0xF0, 0xF0);
            // Must use the same test as the background above. If the two drifted apart, white text
            // could land on a white cell.
            if (j >= i && high(i, j))
                return QColor(Qt::white);
            return QColor(Qt::black);
        case Qt::FontRole: {
            if (i != j)
                return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (section >= w_->listed())
            return {};
        // Sections count from zero and the current pair from one, hence the minus one: with row_
        // equal to 3 the vertical section 2 is marked.
        const bool current = o == Qt::Vertical ? section == w_->row_ - 1 : section == w_->column_ - 1;
        switch (role) {
        case Qt::DisplayRole:
            return o == Qt::Vertical ? w_->rowHead(section) : QString::asprintf("%5d", section + 1);
        case Qt::BackgroundRole:
            return current ? QVariant(o == Qt::Vertical ? kRowHead : kColumnHead) : QVariant();
        case Qt::FontRole: {
            if (!current)
                return {};
            QFont f;
            f.setBold(true);
            f.setItalic(true);
            return f;
        }
        default:
            return {};
        }
    }
    // Compares tenths of a percent, the limit included: at a level of 700, which is 70.0 %, a pair
    // of exactly 700 counts as high and one of 699 does not.
    bool high(int i, int j) const { return w_->cells_.at(i, j).share().tenths() >= HomogeneityLevel; }
    // For a changed number of subjects, since it makes the view drop what it knows of the model.
    // For new values in a matrix of the same size, changed() is enough and keeps the scroll
    // position.
    void reset() { beginResetModel(); endResetModel(); }
    // The grid asks again for the cells in sight only.
    void changed() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1); emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    TFormC0rr* w_;
};

// The ticks of the listed subjects, one row per matrix row.
class TickModel : public QAbstractListModel {
public:
    explicit TickModel(TFormC0rr* w) : QAbstractListModel(w), w_(w) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : w_->listed(); }
    // The model stores nothing itself: the ticks live in the window, so the matrix, the group
    // search and this list read the same state.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::CheckStateRole)
            return w_->isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
        // The height of 20 matches the row height that buildUi gives the matrix. A different value
        // would make the ticks drift away from their rows.
        if (role == Qt::SizeHintRole)
            return QSize(20, 20);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    }
    // Hands the new state to SetTicked, which also recounts, sends dataChanged through changed()
    // and recomputes the matrix, so nothing needs to be emitted here.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole)
            return false;
        w_->SetTicked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    void reset() { beginResetModel(); endResetModel(); }
    // Unlike the matrix model, this one can have no rows, and then there is no valid index to
    // report.
    void changed() { if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole}); }

private:
    TFormC0rr* w_;
};

// Builds the widgets and leaves the tables alone. The data is read on the first show, so the
// models are reset there once the subjects are known.
TFormC0rr::TFormC0rr(GroupWindowContext context, QWidget* owner) : QDialog(owner), ctx_(std::move(context))
{
    setObjectName(QStringLiteral("FormC0rr"));
    setWindowTitle(QStringLiteral("Однородные группы"));
    buildUi();
}

// The worker writes into members of this object, and destroying a std::thread that is still
// joinable ends the program, so it is stopped and joined here even when done() was not reached.
TFormC0rr::~TFormC0rr() { stopSet(); }

// Lays out the attributes, thresholds and test lists on the left and the matrix with the group
// listing on the right, and connects them. Initial values are mostly set before the connections,
// so that filling a control does not count as a user's choice.
void TFormC0rr::buildUi()
{
    using UnitC0mm0n::makeButton;
    using UnitC0mm0n::makeRadioGroup;
    auto* top = new QHBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);

    // Left: the attributes, the thresholds and the pair of subjects.
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    PnlAtr = panel(this, "PnlAtr");
    auto* al = new QGridLayout(PnlAtr);
    RGrPln = makeRadioGroup(PnlAtr, "RGrPln", QStringLiteral(" План "),
                            {QStringLiteral("передний"), QStringLiteral("задний"), QStringLiteral("оба плана")},
                            1, RGrPlnButtons);
    RGrPF = makeRadioGroup(PnlAtr, "RGrPF", QStringLiteral(" Профиль  "),
                           {QStringLiteral("профиль С "), QStringLiteral("профиль В"), QStringLiteral("профиль О")},
                           1, RGrPFButtons);
    RGpTest = makeRadioGroup(PnlAtr, "RGpTest", QStringLiteral(" Тестирования "),
                             {QStringLiteral("первые"), QStringLiteral("последние"), QStringLiteral("выбранные"),
                              QStringLiteral("невыбранные"), QStringLiteral("все")},
                             1, RGpTestButtons);
    RGrPlnButtons->button(0)->setChecked(true);
    // Profile 1 in the context preselects the second button; other values fall back to the first.
    RGrPFButtons->button(ctx_.profile == 1 ? 1 : 0)->setChecked(true);
    RGpTestButtons->button(0)->setChecked(true);
    al->addWidget(RGrPln, 0, 0);
    al->addWidget(RGrPF, 0, 1);
    al->addWidget(RGpTest, 1, 0, 2, 1);
    btnAdd = makeButton(PnlAtr, "btnAdd", QStringLiteral("Дополнительно"));
    al->addWidget(btnAdd, 1, 1);
    pnlStart = makeButton(PnlAtr, "pnlStart", QStringLiteral("Ок"));
    pnlStart->hide();
    al->addWidget(pnlStart, 2, 1);
    PnlAdd = panel(PnlAtr, "PnlAdd");
    auto* addl = new QGridLayout(PnlAdd);
    CListBoxP = new QListWidget(PnlAdd);
    CListBoxP->setObjectName(QStringLiteral("CListBoxP"));
    CListBoxP->setAccessibleName(QStringLiteral(" Потребности "));
    // Row f - 1 of the list stands for factor f. choice() reads the ticks by row, so the order of
    // insertion is part of the contract.
    for (int f = 1; f <= 8; ++f) {
        auto* item = new QListWidgetItem(FactorHead(f), CListBoxP);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    CListBoxS = new QListWidget(PnlAdd);
    CListBoxS->setObjectName(QStringLiteral("CListBoxS"));
    CListBoxS->setAccessibleName(QStringLiteral(" Серии  "));
    // Series 1 to 6 sit in rows 0 to 5, which is how choice() reads them back.
    for (int s = 1; s <= 6; ++s) {
        auto* item = new QListWidgetItem(QString::number(s), CListBoxS);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    addl->addWidget(new QLabel(QStringLiteral(" Потребности "), PnlAdd), 0, 0);
    addl->addWidget(new QLabel(QStringLiteral(" Серии  "), PnlAdd), 0, 1);
    btnCloseAdd = makeButton(PnlAdd, "btnCloseAdd", QStringLiteral("X"));
    btnCloseAdd->setAccessibleName(QStringLiteral("Закрыть"));
    btnCloseAdd->setFixedWidth(28);
    addl->addWidget(btnCloseAdd, 0, 2);
    addl->addWidget(CListBoxP, 1, 0);
    addl->addWidget(CListBoxS, 1, 1, 1, 2);
    CListBoxP->setFixedHeight(8 * 18 + 6);
    CListBoxS->setFixedHeight(8 * 18 + 6);
    PnlAdd->hide();
    al->addWidget(PnlAdd, 3, 0, 1, 2);
    for (QListWidget* box : {CListBoxP, CListBoxS}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QListWidget::itemChanged, this, [this] { ElementChoiceChanged(); });
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& p) {
            QMenu menu(this);
            QAction* all = menu.addAction(QStringLiteral("отобрать все"));
            menu.addAction(QStringLiteral("инвертировать"));
            QAction* chosen = menu.exec(box->viewport()->mapToGlobal(p));
            if (!chosen)
                return;
            // Without the blocker each changed item would raise itemChanged and announce a new
            // choice. The list is altered silently and ElementChoiceChanged is called once after
            // the loop.
            const QSignalBlocker block(box);
            for (int i = 0; i < box->count(); ++i) {
                QListWidgetItem* it = box->item(i);
                // For the first action the left side is true, so the item becomes ticked. For the
                // second the old state decides: a ticked item is cleared and a cleared one ticked.
                it->setCheckState(chosen == all || it->checkState() != Qt::Checked ? Qt::Checked : Qt::Unchecked);
            }
            ElementChoiceChanged();
        });
    }
    // The button and the panel with the extra lists replace each other: opening the panel hides
    // the button, closing it brings the button back.
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        btnAdd->hide();
        PnlAdd->show();
    });
    connect(btnCloseAdd, &QPushButton::clicked, this, [this] {
        PnlAdd->hide();
        btnAdd->show();
    });
    // idClicked comes from the user's clicks and not from setChecked, so preselecting a button in
    // code does not mark the attributes as changed.
    for (QButtonGroup* g : {RGrPlnButtons, RGrPFButtons, RGpTestButtons})
        connect(g, &QButtonGroup::idClicked, this, [this] { ElementChoiceChanged(); });
    connect(pnlStart, &QPushButton::clicked, this, &TFormC0rr::ApplyAttributes);
    left->addWidget(PnlAtr);

    auto* thresholds = panel(this, "PnlM");
    auto* tl = new QGridLayout(thresholds);
    CheckBoxAvto = new QCheckBox(QStringLiteral("Автовыбор"), thresholds);
    CheckBoxAvto->setObjectName(QStringLiteral("CheckBoxAvto"));
    // clicked, unlike toggled, is not raised by setChecked. SetAuto, SetTicked and showEvent can
    // therefore set the box without calling SetAuto again.
    connect(CheckBoxAvto, &QCheckBox::clicked, this, &TFormC0rr::SetAuto);
    CBoxGrpSz = new QComboBox(thresholds);
    CBoxGrpSz->setObjectName(QStringLiteral("CBoxGrpSz"));
    CBoxGrpSz->setAccessibleName(QStringLiteral("Размер групп"));
    CBoxGrpSz->addItems({QStringLiteral("фиксированный размер"), QStringLiteral("минимальный размер")});
    EditSz = new QLineEdit(thresholds);
    EditSz->setObjectName(QStringLiteral("EditSz"));
    EditSz->setAccessibleName(QStringLiteral("Размер групп"));
    auto* lblMin = new QLabel(QStringLiteral("минимальная однородность"), thresholds);
    // eventFilter recognises this label and lblLevel by object name, as neither is kept in a
    // member. Renaming one here disables its double click.
    lblMin->setObjectName(QStringLiteral("lblMinGrpOdno"));
    EditMinGrpOdno = new QLineEdit(thresholds);
    EditMinGrpOdno->setObjectName(QStringLiteral("EditMinGrpOdno"));
    EditMinGrpOdno->setAccessibleName(QStringLiteral("минимальная однородность"));
    auto* lblLevel = new QLabel(QStringLiteral("Уровень  однородности"), thresholds);
    lblLevel->setObjectName(QStringLiteral("lblLevel"));
    EditLevel = new QLineEdit(thresholds);
    EditLevel->setObjectName(QStringLiteral("EditLevel"));
    EditLevel->setAccessibleName(QStringLiteral("Уровень  однородности"));
    tl->addWidget(CheckBoxAvto, 0, 0);
    tl->addWidget(CBoxGrpSz, 1, 0);
    tl->addWidget(EditSz, 1, 1);
    tl->addWidget(lblMin, 2, 0);
    tl->addWidget(EditMinGrpOdno, 2, 1);
    tl->addWidget(lblLevel, 3, 0);
    tl->addWidget(EditLevel, 3, 1);
    for (QLineEdit* e : {EditSz, EditMinGrpOdno, EditLevel})
        e->setMaximumWidth(70);
    // The three thresholds take effect on Enter, or on a double click through eventFilter. Text
    // that is merely typed changes nothing yet.
    connect(EditLevel, &QLineEdit::returnPressed, this, [this] { SetLevel(EditLevel->text()); });
    connect(EditMinGrpOdno, &QLineEdit::returnPressed, this,
            [this] { SetMinHomogeneity(EditMinGrpOdno->text()); });
    connect(EditSz, &QLineEdit::returnPressed, this, [this] { SetGroupSize(EditSz->text()); });
    // Remembers a choice made by the user. The listing is not redone here: the new mode counts at
    // the next listGroups, which reads the box itself.
    connect(CBoxGrpSz, &QComboBox::activated, this, [this](int i) { GroupSizeMode = i; });
    for (QWidget* w : {static_cast<QWidget*>(EditSz), static_cast<QWidget*>(EditMinGrpOdno),
                       static_cast<QWidget*>(EditLevel), static_cast<QWidget*>(lblMin),
                       static_cast<QWidget*>(lblLevel), static_cast<QWidget*>(CBoxGrpSz)})
        w->installEventFilter(this);
    lblMx = new QLabel(thresholds);
    lblMx->setObjectName(QStringLiteral("lblMx"));
    lblMx->setAccessibleName(QStringLiteral("Однородность множества"));
    lblMx->setFont(bold);
    tl->addWidget(new QLabel(QStringLiteral("Однородность множества:"), thresholds), 4, 0);
    tl->addWidget(lblMx, 4, 1);
    left->addWidget(thresholds);

    PnlSlctTest = panel(this, "PnlSlctTest");
    auto* pl = new QGridLayout(PnlSlctTest);
    auto* head = new QLabel(QStringLiteral("Выбор тестирований "), PnlSlctTest);
    head->setFont(bold);
    pl->addWidget(head, 0, 0, 1, 2);
    lblSbj1 = new QLabel(PnlSlctTest);
    lblSbj1->setObjectName(QStringLiteral("lblSbj1"));
    lblSbj2 = new QLabel(PnlSlctTest);
    lblSbj2->setObjectName(QStringLiteral("lblSbj2"));
    lblRslt1 = new QLabel(PnlSlctTest);
    lblRslt1->setObjectName(QStringLiteral("lblRslt1"));
    lblRslt2 = new QLabel(PnlSlctTest);
    lblRslt2->setObjectName(QStringLiteral("lblRslt2"));
    DBGridDate1 = new QTableView(PnlSlctTest);
    DBGridDate1->setObjectName(QStringLiteral("DBGridDate1"));
    DBGridDate2 = new QTableView(PnlSlctTest);
    DBGridDate2->setObjectName(QStringLiteral("DBGridDate2"));
    for (QTableView* g : {DBGridDate1, DBGridDate2}) {
        g->setFixedHeight(110);
        g->setMinimumWidth(190);  // the number and the whole date
        g->verticalHeader()->setDefaultSectionSize(18);
        // Both filters are needed: key presses arrive at the table itself, while mouse events
        // arrive at its viewport.
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    pl->addWidget(lblSbj1, 1, 0);
    pl->addWidget(lblSbj2, 1, 1);
    pl->addWidget(lblRslt1, 2, 0);
    pl->addWidget(lblRslt2, 2, 1);
    pl->addWidget(DBGridDate1, 3, 0);
    pl->addWidget(DBGridDate2, 3, 1);
    auto* lbld = new QLabel(QStringLiteral("Вероятность совпадения тестов"), PnlSlctTest);
    lbld->setFont(bold);
    pl->addWidget(lbld, 4, 0, 1, 2);
    StrGrdD = new QTableWidget(PnlSlctTest);
    StrGrdD->setObjectName(QStringLiteral("StrGrdD"));
    StrGrdD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrdD->setFixedHeight(110);
    StrGrdD->verticalHeader()->setDefaultSectionSize(18);
    StrGrdD->horizontalHeader()->setDefaultSectionSize(54);
    pl->addWidget(StrGrdD, 5, 0, 1, 2);
    left->addWidget(PnlSlctTest);
    auto* buttons = new QHBoxLayout;
    btnHelpK = makeButton(this, "btnHelpK", QStringLiteral("Помощь"));
    btnExit = makeButton(this, "btnExit", QStringLiteral("Выход"));
    buttons->addStretch();
    buttons->addWidget(btnHelpK);
    buttons->addWidget(btnExit);
    left->addLayout(buttons);
    connect(btnHelpK, &QPushButton::clicked, this, [this] {
        if (ctx_.help)
            ctx_.help();
    });
    // Asks for confirmation when the second result table is open and holds rows; otherwise the
    // dialog closes at once. accept() ends in done(), which does the clearing up.
    connect(btnExit, &QPushButton::clicked, this, [this] {
        if (tblRslt2 && tblRslt2->isOpen() && !tblRslt2->isEmpty() &&
            !ui::confirm(this, QStringLiteral("Вы, действительно, хотите выйти ?")))
            return;
        accept();
    });

    // Right: the matrix with the ticks of its subjects, and the group listing over it.
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* title = new QLabel(QStringLiteral("Матрица парных однородностей"), this);
    title->setObjectName(QStringLiteral("Label2"));
    title->setFont(bold);
    title->installEventFilter(this);
    right->addWidget(title);
    auto* matrixRow = new QHBoxLayout;
    matrixRow->setSpacing(0);
    auto* ticks = new QVBoxLayout;
    ticks->setSpacing(0);
    CLBMrkSbj = new QListView(this);
    ticks_ = new TickModel(this);
    CLBMrkSbj->setModel(ticks_);
    CLBMrkSbj->setUniformItemSizes(true);
    CLBMrkSbj->setObjectName(QStringLiteral("CLBMrkSbj"));
    CLBMrkSbj->setAccessibleName(QStringLiteral("Отобранные испытуемые"));
    CLBMrkSbj->setFixedWidth(26);
    // The bar is hidden because the list is moved by the scroll bar of the matrix, connected
    // below.
    CLBMrkSbj->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CLBMrkSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    StrGrdC = new QTableView(this);
    StrGrdC->setObjectName(QStringLiteral("StrGrdC"));
    StrGrdC->setAccessibleName(QStringLiteral("Матрица парных однородностей"));
    StrGrdC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current pair is shown by the coloured, bold headings from the model, so the ordinary
    // cell selection is switched off.
    StrGrdC->setSelectionMode(QAbstractItemView::NoSelection);
    StrGrdC->verticalHeader()->setDefaultSectionSize(20);
    StrGrdC->horizontalHeader()->setDefaultSectionSize(48);
    StrGrdC->verticalHeader()->setMinimumWidth(182);
    StrGrdC->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model_ = new PairMatrixModel(this);
    StrGrdC->setModel(model_);
    // Leaves room as high as the column heading plus one pixel, so that the first tick stands
    // beside the first row of the matrix.
    ticks->addSpacing(StrGrdC->horizontalHeader()->sizeHint().height() + 1);
    ticks->addWidget(CLBMrkSbj);
    matrixRow->addLayout(ticks);
    matrixRow->addWidget(StrGrdC, 1);
    right->addLayout(matrixRow, 1);
    // Scrolling the matrix carries the ticks along, which keeps each tick next to its subject.
    connect(StrGrdC->verticalScrollBar(), &QScrollBar::valueChanged, CLBMrkSbj->verticalScrollBar(),
            &QScrollBar::setValue);
    // Model indexes count from zero and SelectPair from one.
    connect(StrGrdC, &QTableView::clicked, this,
            [this](const QModelIndex& i) { SelectPair(i.row() + 1, i.column() + 1); });
    // The first click has already run SelectPair and may have opened the listing; the double click
    // closes it again.
    connect(StrGrdC, &QTableView::doubleClicked, this, [this] { ClosePanel(); });
    // Chooses a column without choosing a pair: the level is cleared, the listing closed and the
    // ticks unlocked. Clicking the fifth heading gives c = 4 and column_ = 5. It is ignored while
    // the search is paused.
    connect(StrGrdC->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (search_.paused)
            return;
        HomogeneityLevel = kThresholdUnset;
        column_ = c + 1;
        // Tells the next SelectPair that the pair is being put together by headings. That click
        // then neither takes the level from the cell nor opens the listing, and it clears the
        // flag.
        headClicked_ = true;
        ClosePanel();
        CLBMrkSbj->setEnabled(true);
        showThresholds();
    });
    // The same for a row heading, with row_ in place of column_.
    connect(StrGrdC->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int r) {
        if (search_.paused)
            return;
        HomogeneityLevel = kThresholdUnset;
        row_ = r + 1;
        headClicked_ = true;
        ClosePanel();
        CLBMrkSbj->setEnabled(true);
        showThresholds();
    });
    // QTableView offers no accessor for its corner button, so it is looked up by type. Should none
    // be found, the connection is simply left out.
    if (auto* corner = StrGrdC->findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, [this] {
            ClosePanel();
            CLBMrkSbj->setEnabled(true);
        });
    connect(CLBMrkSbj, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        QAction* all = menu.addAction(QStringLiteral("отобрать всех"));
        QAction* invert = menu.addAction(QStringLiteral("инвертировать"));
        QAction* chosen = menu.exec(CLBMrkSbj->viewport()->mapToGlobal(p));
        // The ticks may change just while the list is enabled, and that is tested again after the
        // menu has closed.
        if (!chosen || !CLBMrkSbj->isEnabled())
            return;
        // Writes exactly 0 or 1 into each tick. SetTicked counts the entries equal to 1, so
        // another non-zero value would be ticked yet not counted.
        for (char& t : ticked_)
            t = chosen == all || !t;
        (void)invert;
        // Index -1 touches no single tick. The call is there for the rest of SetTicked: recount,
        // repaint and one recomputation for the whole change.
        SetTicked(-1, true);
    });

    PnlRef = panel(this, "PnlRef");
    auto* rl = new QVBoxLayout(PnlRef);
    auto* rtop = new QHBoxLayout;
    auto* rtitle = new QLabel(QStringLiteral("Однородные группы"), PnlRef);
    rtitle->setFont(bold);
    rtop->addWidget(rtitle);
    rtop->addStretch();
    PnlBack = makeButton(PnlRef, "PnlBack", QStringLiteral("Назад"));
    PnlContinue = makeButton(PnlRef, "PnlContinue", QStringLiteral("Вперед"));
    ImgCloseRef = makeButton(PnlRef, "ImgCloseRef", QStringLiteral("X"));
    ImgCloseRef->setAccessibleName(QStringLiteral("Закрыть"));
    ImgCloseRef->setFixedWidth(28);
    for (QPushButton* b : {PnlBack, PnlContinue, ImgCloseRef})
        rtop->addWidget(b);
    rl->addLayout(rtop);
    MemoRef = new QPlainTextEdit(PnlRef);
    MemoRef->setObjectName(QStringLiteral("MemoRef"));
    MemoRef->setAccessibleName(QStringLiteral("Однородные группы"));
    MemoRef->setReadOnly(true);
    paintWidget(MemoRef, TColor(ctx_.textBkColour));
    paintText(MemoRef, TColor(ctx_.textColour));
    rl->addWidget(MemoRef, 1);
    ProgrBar = new QProgressBar(PnlRef);
    ProgrBar->setObjectName(QStringLiteral("ProgrBar"));
    rl->addWidget(ProgrBar);
    auto* setRow = new QHBoxLayout;
    prgSet = new QProgressBar(this);
    prgSet->setObjectName(QStringLiteral("prgSet"));
    // The bar runs in thousandths, the scale pollSet computes its value in.
    prgSet->setRange(0, 1000);
    prgSet->setFormat(QStringLiteral("Однородность множества: %p%"));
    prgSet->setAccessibleName(QStringLiteral("Вычисление однородности множества"));
    btnCancelSet = makeButton(this, "btnCancelSet", QStringLiteral("Отмена"));
    setRow->addWidget(prgSet, 1);
    setRow->addWidget(btnCancelSet);
    prgSet->hide();
    btnCancelSet->hide();
    right->addLayout(setRow);
    setTimer_ = new QTimer(this);
    // The worker does not touch the widgets. This timer looks at its progress ten times a second
    // from the window's own thread and takes over the result there.
    setTimer_->setInterval(100);
    connect(setTimer_, &QTimer::timeout, this, &TFormC0rr::pollSet);
    connect(btnCancelSet, &QPushButton::clicked, this, &TFormC0rr::CancelSet);
    PnlRef->hide();
    right->addWidget(PnlRef, 1);
    connect(ImgCloseRef, &QPushButton::clicked, this, &TFormC0rr::ClosePanel);
    connect(PnlContinue, &QPushButton::clicked, this, &TFormC0rr::Forward);
    connect(PnlBack, &QPushButton::clicked, this, &TFormC0rr::Back);
    resize(1150, 760);
}

// ---- opening ------------------------------------------------------------------------------------

bool TFormC0rr::readSample()
{
    // Rebuilds the list in the order the cards arrive. That order gives the subjects their index,
    // which the ticks and the matrix cells share.
    subjects_.clear();
    UnitC0mm0n::ForEachCardSample(
        *ctx_.subjects, {QStringLiteral("NoSbj"), QStringLiteral("FIO")}, *ctx_.results, kRowFields,
        nullptr, [&](const UnitC0mm0n::SampleSubject& s) {
            // A subject without result rows is left out of the list, so it gets no row or column
            // in the matrix.
            if (s.rows.isEmpty())
                return true;
            ListedSubject l;
            // Card values come in the order requested above: the number first, then the name.
            l.noSbj = s.card.value(0).toInt();
            l.fio = s.card.value(1).toString();
            for (const QVariantList& r : s.rows)
                l.rows << resultOf(r);
            subjects_ << l;
            return true;
        });
    return true;
}

// Loads the data on the first show: opens the second pair of tables, reads the sample, binds the
// two date lists, ticks everyone and computes the matrix.
void TFormC0rr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_)
        return;
    // Set before the loading, so a later show event does not start it again, even after a failure.
    activated_ = true;
    db::Table& sbj = *ctx_.subjects;
    db::Table& rslt = *ctx_.results;
    try {
        // Matched by sample_.end() in done(), so each way out of the dialog has to pass through
        // there.
        sample_.begin(rslt);
        // the second card index: the subjects the card index shows, each with its complete rows
        TblSbj2 = std::make_unique<db::Table>(sbj.database(), QStringLiteral("tblSubjects.DB"));
        // Copies the filter of the main subject table, so the second one offers the same subjects
        // for the column side of a pair.
        if (UnitC0mm0n::FilterOn && sbj.filtered()) {
            TblSbj2->setFilter(sbj.filter());
            TblSbj2->setFiltered(true);
        }
        TblSbj2->open();
        tblRslt2 = std::make_unique<db::Table>(sbj.database(), QStringLiteral("czRslt.DB"));
        tblRslt2->setIndexName(QStringLiteral("IndxNoS"));
        // Moving TblSbj2 to a subject narrows these rows to that subject. The column side can thus
        // be positioned independently of the shared tables, which serve the row side.
        tblRslt2->setMasterLink(TblSbj2.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        tblRslt2->setFilter(kCompleteRowsFilter);
        tblRslt2->setFiltered(true);
        tblRslt2->open();
        readSample();
    } catch (const db::Error& err) {
        ui::error(this, err.message());
        // Closing is queued because the dialog is still inside its own show event; reject() runs
        // once control is back in the event loop.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    model1_ = UnitC0mm0n::BindTableGrid(DBGridDate1, &rslt,
                                        {{QStringLiteral("NoT"), QStringLiteral("  №")},
                                         {QStringLiteral("Date"), QStringLiteral("     Дата")}});
    model2_ = UnitC0mm0n::BindTableGrid(DBGridDate2, tblRslt2.get(),
                                        {{QStringLiteral("NoT"), QStringLiteral("  №")},
                                         {QStringLiteral("Date"), QStringLiteral("     Дата")}});
    DBGridDate1->setItemDelegate(new UnitC0mm0n::MarkDelegate(
        [this](int r) { return ctx_.results->valueAt(r, QStringLiteral("Mrk")).toBool(); }, this));
    DBGridDate2->setItemDelegate(new UnitC0mm0n::MarkDelegate(
        [this](int r) { return tblRslt2->valueAt(r, QStringLiteral("Mrk")).toBool(); }, this));
    // Moving to another test in either list updates the labels and the highlighted cell of the
    // test-pair table.
    connect(&rslt, &db::Table::afterScroll, this, [this] { refreshPairLabels(); });
    connect(tblRslt2.get(), &db::Table::afterScroll, this, [this] { refreshPairLabels(); });

    const int n = listed();
    // One tick per listed subject, all set at first. The vector must stay as long as the subject
    // list, since both are read with the same index.
    ticked_ = QVector<char>(n, 1);
    tickedCount_ = n;
    // The models were attached while the list was empty, so they are reset now that the number of
    // rows is known.
    ticks_->reset();
    model_->reset();
    CheckBoxAvto->setChecked(n <= 20);
    CBoxGrpSz->setCurrentIndex(GroupSizeMode);
    showThresholds();
    row_ = column_ = 1;
    computeMatrix();
    pnlStart->hide();
    EditLevel->setEnabled(true);
    // The ticks stay locked while pairs are being examined. A click on a heading or the corner, or
    // a change of attributes, unlocks them.
    CLBMrkSbj->setEnabled(false);
    StrGrdC->setEnabled(true);
    if (n > 0) {
        try {
            ctx_.subjects->locate(QStringLiteral("NoSbj"), subjects_[0].noSbj);
            TblSbj2->locate(QStringLiteral("NoSbj"), subjects_[0].noSbj);
        } catch (const db::Error&) {
        }
        refreshPairLabels();
        ClosePanel();
        search_.resetPaging();
    } else {
        // With no subjects the attribute panel is switched off, and this flag makes
        // ElementChoiceChanged ignore changes.
        empty_ = true;
        PnlAtr->setEnabled(false);
        ui::info(this, QStringLiteral("Анализ невозможен - пустое множество данных. "));
    }
}

// Accepting and rejecting both come through here. The worker is joined first, then the size mode
// is kept and the sample released before the dialog closes.
void TFormC0rr::done(int r)
{
    stopSet();
    GroupSizeMode = CBoxGrpSz->currentIndex();
    sample_.end();
    QDialog::done(r);
}

// ---- the matrix ----------------------------------------------------------------------------------

QString TFormC0rr::rowHead(int i) const
{
    // Shorter numbers get more leading blanks so that the names roughly line up: index 0 gives
    // five blanks and "1. ", index 9 three blanks and "10. ", index 99 no blanks and "100. ". An
    // index outside the list yields a heading without a name.
    const int n = i + 1;
    const QString prefix = n <= 9 ? QStringLiteral("     ") : (n <= 99 ? QStringLiteral("   ") : QString());
    return prefix + QString::asprintf("%d. ", n) + subjects_.value(i).fio;
}

// Zero-based indexes of the ticked subjects in ascending order. Ticks 1, 0, 1 give 0 and 2.
QVector<int> TFormC0rr::tickedIndexes() const
{
    QVector<int> out;
    out.reserve(tickedCount_);
    for (int i = 0; i < ticked_.size(); ++i)
        if (ticked_[i])
            out << i;
    return out;
}

QString TFormC0rr::cellText(int row, int column) const
{
    // The last test matters while loading: the subjects are known before the cells are reset, and
    // a grid that asks in between gets an empty text.
    if (row < 0 || column < 0 || row >= listed() || column >= listed() || row >= cells_.size())
        return {};
    return MatrixCellText(cells_.at(row, column).share());
}

// Reads the chosen needs, series, plan and profile from the controls as they stand now, applied or
// not. The matrix keeps the copy it was given in computeMatrix.
ElementChoice TFormC0rr::choice() const
{
    ElementChoice c;
    for (int f = 0; f < 8; ++f)
        c.needs[f] = CListBoxP->item(f)->checkState() == Qt::Checked;
    for (int s = 0; s < 6; ++s)
        c.series[s] = CListBoxS->item(s)->checkState() == Qt::Checked;
    // checkedId() is -1 when no button is checked; that counts as the first choice.
    c.plan = std::max(0, RGrPlnButtons->checkedId());
    c.profile = std::max(0, RGrPFButtons->checkedId());
    return c;
}

// The cells are worked out as the grid shows them; the set's homogeneity needs every ticked
// pair: at once for a small set, else on a thread while the window stays usable.
void TFormC0rr::computeMatrix()
{
    // The old worker has to be joined first: startSet may assign a new thread to worker_, and
    // assigning over a joinable std::thread ends the program.
    stopSet();
    QVector<QVector<CzResult>> rows;
    rows.reserve(listed());
    for (const ListedSubject& s : subjects_)
        rows << s.rows;
    // The cells come before startSet, which takes its subjects and choices from them.
    cells_.reset(std::move(rows), choice(), std::max(0, RGpTestButtons->checkedId()));
    startSet();
    paintMatrix();
}

// Starts working out the homogeneity of the ticked set. The progress and cancel flags are cleared
// before a thread exists, so it cannot see values of the previous run.
void TFormC0rr::startSet()
{
    const QVector<int> members = tickedIndexes();
    const qint64 n = members.size();
    total_ = n;
    wholeReady_ = false;
    lblMx->clear();
    cancel_ = false;
    finished_ = false;
    done_ = 0;
    // Counts the pairs with the diagonal included: 20 subjects make 20 * 21 / 2 = 210. Up to the
    // limit the sum is done right here and whole_ is ready on return, with no thread involved.
    if (n * (n + 1) / 2 <= atOnce_) {
        SummariseSet(cells_.subjects(), members, cells_.choice(), cells_.testChoice(), whole_, cancel_, done_);
        wholeReady_ = true;
        lblMx->setText(whole_.sums.share().percentText() + QLatin1Char('%'));
        return;
    }
    // the thread reads its own snapshot of the rows, never the window's
    worker_ = std::thread([this, subjects = cells_.subjects(), members, c = cells_.choice(),
                           t = cells_.testChoice()] {
        // The result goes to running_, which the window does not read until the thread is joined;
        // whole_ keeps its former contents until then.
        SummariseSet(subjects, members, c, t, running_, cancel_, done_);
        // Must be the last step, since pollSet takes it as the sign that running_ is complete and
        // the thread can be joined without a long wait.
        finished_ = true;
    });
    prgSet->setValue(0);
    prgSet->show();
    btnCancelSet->show();
    setTimer_->start();
}

// Called by the timer and by FinishSet. While the worker runs it moves the progress bar; once it
// has finished, it joins the thread, takes over the result and resumes a listing that was waiting.
void TFormC0rr::pollSet()
{
    if (!worker_.joinable())
        return;
    if (!finished_) {
        // the upper triangle's rows shrink: done rows of n cover this share of its pairs
        const double n = double(std::max<qint64>(1, total_)), k = double(done_);
        // With n = 100 and k = 10 rows done, 10 * 191 = 1910 is set against 100 * 101 = 10100, so
        // the bar shows 189 of 1000, although a tenth of the rows is done.
        prgSet->setValue(int(1000.0 * (k * (2 * n - k + 1)) / (n * (n + 1))));
        return;
    }
    worker_.join();
    setTimer_->stop();
    prgSet->hide();
    btnCancelSet->hide();
    // A cancelled run may have stopped halfway, so its sums are not taken over and wholeReady_
    // stays false.
    if (cancel_)
        return;
    whole_ = running_;
    wholeReady_ = true;
    lblMx->setText(whole_.sums.share().percentText() + QLatin1Char('%'));
    // The flag is cleared before the call because listGroups may set it again itself.
    if (listingWaits_) {
        listingWaits_ = false;
        listGroups();
    }
}

// Cancels the worker and waits for it, throwing its result away even if it had just finished. It
// may be called when no worker exists; a waiting listing is forgotten in that case too.
void TFormC0rr::stopSet()
{
    listingWaits_ = false;
    if (!worker_.joinable())
        return;
    cancel_ = true;
    worker_.join();
    setTimer_->stop();
    prgSet->hide();
    btnCancelSet->hide();
}

void TFormC0rr::CancelSet()
{
    stopSet();
    // An open panel with no text means a listing was waiting for the set. The matrix is enabled so
    // that the user can go on from there.
    if (PnlRef->isVisible() && MemoRef->toPlainText().isEmpty())
        StrGrdC->setEnabled(true);
}

// Blocks the caller until the worker has finished and then lets pollSet take over the result,
// along with a listing that waits for it. With no worker it returns at once.
void TFormC0rr::FinishSet()
{
    while (worker_.joinable() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pollSet();
}

void TFormC0rr::paintMatrix()
{
    model_->changed();
}

// Marks the attributes as changed without recomputing. The start button appears, the level is
// locked, and SelectPair refuses new pairs while that button is visible.
void TFormC0rr::ElementChoiceChanged()
{
    // Leaves out changes made before the first show and those in an empty window, where there is
    // nothing to recompute.
    if (!activated_ || empty_)
        return;
    pnlStart->show();
    EditLevel->setEnabled(false);
    CLBMrkSbj->setEnabled(true);
    attributesPending_ = true;
}

void TFormC0rr::ApplyAttributes()
{
    const ElementChoice c = choice();
    const bool anyNeed = std::any_of(c.needs.begin(), c.needs.end(), [](bool b) { return b; });
    const bool anySeries = std::any_of(c.series.begin(), c.series.end(), [](bool b) { return b; });
    // A refused start returns before the button is hidden, so the change stays pending and the
    // user can correct the choice.
    if (!anyNeed || !anySeries) {
        ui::info(this, QStringLiteral("Операция невозможна.\r\nНе выбраны потребности или серии"));
        return;
    }
    if (ticked() == 0) {
        ui::info(this, QStringLiteral("Операция невозможна - не выбраны испытуемые"));
        return;
    }
    pnlStart->hide();
    attributesPending_ = false;
    EditLevel->setEnabled(true);
    computeMatrix();
}

// Sets one tick and brings everything that depends on the ticks up to date. An index outside the
// list changes no tick but still does the rest, which the context menu relies on.
void TFormC0rr::SetTicked(int index, bool on)
{
    if (index >= 0 && index < ticked_.size())
        ticked_[index] = on;
    tickedCount_ = int(std::count(ticked_.begin(), ticked_.end(), char(1)));
    ticks_->changed();
    const int n = ticked();
    // The automatic search follows the number of ticks and overrides the user's setting: going
    // from 21 ticked subjects to 20 switches it on, going back switches it off.
    CheckBoxAvto->setChecked(n <= 20);
    computeMatrix();
}

// Refuses the automatic search above 20 ticked subjects; exactly 20 is still accepted. Switching
// it off needs no check.
void TFormC0rr::SetAuto(bool on)
{
    if (on && ticked() > 20) {
        CheckBoxAvto->setChecked(false);
        ui::info(this, QStringLiteral("Автовыбор однородных групп возможен только при\r\nчисле "
                                      "отобранных испытуемых, не привышающем 20"));
    }
}

// ---- a pair and the groups -------------------------------------------------------------------------

void TFormC0rr::SelectPair(int row, int column, bool fromLevel)
{
    // While changed attributes wait for the start button, the matrix still shows the old choice,
    // so no pair is taken from it.
    if (pnlStart->isVisible()) {
        ui::info(this, QStringLiteral("Закончите выбор атрибутов статистики и\r\nнажмите кнопку \"Ok\""));
        return;
    }
    if (row < 1 || column < 1 || row > listed() || column > listed())
        return;
    row_ = row;
    column_ = column;
    // With the listing open, a click in the matrix just moves the marked headings. The level, the
    // tables and the listing stay as they are unless the call comes from a newly entered level.
    if (PnlRef->isVisible() && !fromLevel) {
        paintMatrix();
        return;
    }
    pnlStart->hide();
    EditLevel->setEnabled(true);
    CLBMrkSbj->setEnabled(false);
    // The clicked cell supplies the level: a pair at 68.4 % sets it to 684, so that pair itself
    // counts as high. A level typed in, or a pair begun by a heading, keeps its own value.
    if (!headClicked_ && !fromLevel)
        HomogeneityLevel = cells_.at(row - 1, column - 1).share().tenths();
    try {
        // The row subject is sought in the shared table and the column subject in the second one,
        // which is what lets both test lists be seen side by side.
        ctx_.subjects->locate(QStringLiteral("NoSbj"), subjects_[row - 1].noSbj);
        TblSbj2->locate(QStringLiteral("NoSbj"), subjects_[column - 1].noSbj);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    // the test pairs of the two subjects
    TestsMatrix tests;
    const QVector<CzResult>& a = subjects_[row - 1].rows;
    const QVector<CzResult>& b = subjects_[column - 1].rows;
    // Called here for the texts it puts into tests, one per pair of tests; the pooled value it
    // returns is not needed, as the matrix has its own.
    PoolSubjects(a, b, choice(), std::max(0, RGpTestButtons->checkedId()), &tests);
    StrGrdD->clear();
    // One row and one column more than there are tests; the extra ones get blank headings below.
    StrGrdD->setRowCount(int(a.size()) + 1);
    StrGrdD->setColumnCount(int(b.size()) + 1);
    QStringList rowHeads, columnHeads;
    // The leading blank is part of the text that refreshPairLabels compares to find the current
    // tests, so both places must keep it.
    for (const CzResult& r : a)
        rowHeads << QStringLiteral(" ") + QString::number(r.noT);
    for (const CzResult& r : b)
        columnHeads << QStringLiteral(" ") + QString::number(r.noT);
    StrGrdD->setVerticalHeaderLabels(rowHeads << QString());
    StrGrdD->setHorizontalHeaderLabels(columnHeads << QString());
    for (int i = 0; i < tests.cells.size(); ++i)
        for (int j = 0; j < tests.cells[i].size(); ++j)
            StrGrdD->setItem(i, j, new QTableWidgetItem(tests.cells[i][j]));
    // After a click on a heading the first cell click just shows the pair, and the next one opens
    // the listing. A typed level opens it in either case.
    if (!headClicked_ || fromLevel) {
        showThresholds();
        // A value above 1000 lies outside 0 to 100 % and means that no minimum has been set, so
        // the level is used for it.
        if (MinGroupHomogeneity > 1000)
            MinGroupHomogeneity = HomogeneityLevel;
        showThresholds();
        PnlRef->show();
        listGroups();
    }
    headClicked_ = false;
    refreshPairLabels();
    paintMatrix();
}

// Passes the ticked subjects and the thresholds to the group search and shows its text. Without
// the automatic search the ticked set is tried as a single group, which needs the finished
// homogeneity of the whole set.
void TFormC0rr::listGroups()
{
    if (row_ < 1 || column_ < 1)
        return;
    StrGrdC->setEnabled(false);
    const QVector<int> members = tickedIndexes();
    if (members.isEmpty() && !search_.paused) {
        ui::info(this, QStringLiteral("Множество отобранных испытемых пусто"));
        CLBMrkSbj->setEnabled(true);
        StrGrdC->setEnabled(false);
        return;
    }
    search_.autoSearch = CheckBoxAvto->isChecked() && members.size() <= 20;
    // the ticked set as one group needs every pair: it waits for the set under way
    if (!search_.autoSearch && !wholeReady_) {
        MemoRef->clear();
        // While the worker runs, pollSet calls this method again when it is done. If the
        // calculation was cancelled there is no worker, nothing waits, and the text stays empty.
        listingWaits_ = worker_.joinable();
        StrGrdC->setEnabled(true);
        return;
    }
    search_.matrix = nullptr;
    // The search receives addresses, not copies, so cells_ and whole_ have to remain in place for
    // as long as it is used.
    search_.cells = &cells_;
    // The automatic search can start before the set is finished; it then gets a null pointer here
    // instead of stale sums.
    search_.whole = wholeReady_ ? &whole_ : nullptr;
    search_.ticked = members;
    search_.listed = listed();
    search_.head = [this](int i) { return rowHead(i); };
    search_.autoSearch = CheckBoxAvto->isChecked() && members.size() <= 20;
    search_.level = HomogeneityLevel;
    search_.minHomogeneity = MinGroupHomogeneity;
    search_.minSize = MinGroupSize;
    search_.sizeMode = CBoxGrpSz->currentIndex();
    search_.sizeModeText = CBoxGrpSz->currentText();
    search_.minHomogeneityText = EditMinGrpOdno->text();
    search_.sizeText = EditSz->text();
    // The matrix stays locked while an automatic search is on a later page, so that the pair
    // behind the listing cannot be changed.
    if (!(search_.autoSearch && search_.page > 0))
        StrGrdC->setEnabled(true);
    ProgrBar->setRange(0, std::max(1, listed()));
    const QStringList memo = search_.run();
    ProgrBar->setValue(ProgrBar->maximum());
    if (!search_.autoSearch) {
        // the ticked set was tried as one group of its own size
        MinGroupSize = search_.minSize;
        // Index 0 is the fixed size, which fits a single group of known size. Setting it in code
        // does not raise activated, so GroupSizeMode is left alone until done() reads the box.
        CBoxGrpSz->setCurrentIndex(0);
        EditSz->setText(QString::number(MinGroupSize));
    }
    showMemo(memo);
}

// The paging buttons are refreshed with the text, since each step of the search can change which
// directions are open.
void TFormC0rr::showMemo(const QStringList& lines)
{
    MemoRef->setPlainText(lines.join(QLatin1Char('\n')));
    updatePaging();
}

void TFormC0rr::updatePaging()
{
    PnlContinue->setVisible(search_.pagingShown());
    PnlBack->setVisible(search_.pagingShown());
    PnlContinue->setEnabled(search_.forwardEnabled());
    PnlBack->setEnabled(search_.backEnabled());
}

// The state is tested again here, so a direct call does nothing when there is no further page.
void TFormC0rr::Forward()
{
    if (!search_.forwardEnabled())
        return;
    showMemo(search_.forward());
}

void TFormC0rr::Back()
{
    if (!search_.backEnabled())
        return;
    showMemo(search_.back());
}

// Hides the listing and sends the search back to its start, so the next listing does not continue
// an old one. The matrix is unlocked in the same step.
void TFormC0rr::ClosePanel()
{
    PnlRef->hide();
    search_.resetPaging();
    updatePaging();
    StrGrdC->setEnabled(true);
    paintMatrix();
}

// Rewrites the three fields from the stored values, which also replaces text that was typed but
// not entered.
void TFormC0rr::showThresholds()
{
    EditLevel->setText(ThresholdText(HomogeneityLevel));
    EditMinGrpOdno->setText(ThresholdText(MinGroupHomogeneity));
    EditSz->setText(QString::number(MinGroupSize));
}

// Reads a percentage as tenths, so 72.5 % becomes 725, and accepts 0 to 1000. The paging is reset
// even if the text is refused. tenths may have been written before a refusal, so callers read into
// a local variable first.
bool TFormC0rr::readPercent(const QString& text, int& tenths)
{
    search_.resetPaging();
    if (!ParsePercentTenths(text, tenths)) {
        ui::error(this, QStringLiteral("Неправильный формат ввода"));
        return false;
    }
    if (tenths < 0 || tenths > 1000) {
        ui::info(this, QStringLiteral("Значение выходит за допустимые границы: от 0 до 100 %"));
        return false;
    }
    return true;
}

void TFormC0rr::SetLevel(const QString& text)
{
    int v = 0;
    if (!readPercent(text, v))
        return;
    HomogeneityLevel = v;
    // Passing true keeps the level just entered from being replaced by the value of the cell and
    // forces the listing to be redone.
    SelectPair(row_, column_, true);
}

void TFormC0rr::SetMinHomogeneity(const QString& text)
{
    int v = 0;
    if (!readPercent(text, v))
        return;
    MinGroupHomogeneity = v;
    // With no level set yet, the new minimum serves for both. A level that was already chosen is
    // kept.
    if (HomogeneityLevel > 1000)
        HomogeneityLevel = MinGroupHomogeneity;
    showThresholds();
    PnlRef->show();
    listGroups();
}

void TFormC0rr::SetGroupSize(const QString& text)
{
    search_.resetPaging();
    bool ok = false;
    // Blanks around the number are allowed, but text that is not a whole number is refused as a
    // format error. A size of 1 is well formed and fails the next test, as a group needs two
    // members.
    const int v = text.trimmed().toInt(&ok);
    if (!ok) {
        ui::error(this, QStringLiteral("Неправильный формат ввода"));
        return;
    }
    if (v < 2) {
        ui::info(this, QStringLiteral("Размер групп не может быть меньше 2"));
        return;
    }
    MinGroupSize = v;
    if (HomogeneityLevel > 1000)
        HomogeneityLevel = MinGroupHomogeneity;
    showThresholds();
    PnlRef->show();
    listGroups();
}

// ---- the test lists ---------------------------------------------------------------------------------

void TFormC0rr::reloadSubjectRows(int index)
{
    if (index < 0 || index >= listed())
        return;
    // The shared table stands on the row subject and the second one on the column subject, so
    // index has to be one of these two. If both are the same, the shared table is read.
    db::Table& t = index == row_ - 1 ? *ctx_.results : *tblRslt2;
    QVector<CzResult> rows;
    t.forEach(kRowFields, [&](const QVariantList& r) {
        rows << resultOf(r);
        return true;
    });
    // Replaces the stored rows only. The matrix works on the copy it was given and follows at the
    // next computeMatrix.
    subjects_[index].rows = rows;
}

// Switches the mark of the current test on side 1, the row subject, or side 2, the column subject.
// The change itself is made by the context's callback; afterwards the rows are read again and the
// recomputation is left to the start button.
void TFormC0rr::ToggleMark(int side)
{
    if (PnlRef->isVisible()) {
        ui::info(this, QStringLiteral("Для этой операции необходимо закрыть панель\r\n\"Однородный контингент\""));
        return;
    }
    db::Table& t = side == 1 ? *ctx_.results : *tblRslt2;
    if (t.isEmpty())
        return;
    if (ctx_.toggleMark)
        ctx_.toggleMark(t);
    // The rows have to be read after the callback, or the old mark would go into the next
    // computation.
    reloadSubjectRows(side == 1 ? row_ - 1 : column_ - 1);
    // the same subject on both sides shows its marks on both
    if (row_ == column_)
        (side == 1 ? *tblRslt2 : *ctx_.results).refresh();
    DBGridDate1->viewport()->update();
    DBGridDate2->viewport()->update();
    pnlStart->show();
    EditLevel->setEnabled(false);
    CLBMrkSbj->setEnabled(true);
}

// Adds double clicks on the threshold fields, their labels and the test lists, plus keys in those
// lists. Events handled for the lists are consumed; the others go on to their widget as usual.
bool TFormC0rr::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonDblClick) {
        if (watched == EditLevel)
            SetLevel(EditLevel->text());
        else if (watched == EditMinGrpOdno)
            SetMinHomogeneity(EditMinGrpOdno->text());
        else if (watched == EditSz || watched == CBoxGrpSz)
            SetGroupSize(EditSz->text());
        else if (watched->objectName() == QLatin1String("lblMinGrpOdno") && HomogeneityLevel <= 1000) {
            // A double click on a label copies the other threshold into this one, provided the
            // other is set, that is, not above 1000. The listing is not redone.
            MinGroupHomogeneity = HomogeneityLevel;
            showThresholds();
        } else if (watched->objectName() == QLatin1String("lblLevel") && MinGroupHomogeneity <= 1000) {
            HomogeneityLevel = MinGroupHomogeneity;
            showThresholds();
        } else if (watched == DBGridDate1->viewport() || watched == DBGridDate2->viewport()) {
            ToggleMark(watched == DBGridDate1->viewport() ? 1 : 2);
            return true;
        }
    }
    if (t == QEvent::KeyPress && (watched == DBGridDate1 || watched == DBGridDate2)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // With the listing open, these keys close it instead of changing a mark, which
            // ToggleMark would refuse at that moment.
            if (PnlRef->isVisible())
                ClosePanel();
            else
                ToggleMark(watched == DBGridDate1 ? 1 : 2);
            return true;
        }
    }
    if (t == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("Label2"))
        ClosePanel();
    return QDialog::eventFilter(watched, e);
}

// Brings the names, the test descriptions and the highlighted test pair in line with the current
// rows of both result tables. It runs on each move in either table as well as after a new pair is
// chosen.
void TFormC0rr::refreshPairLabels()
{
    if (listed() == 0)
        return;
    lblSbj1->setText(rowHead(row_ - 1) + QStringLiteral("  "));
    lblSbj2->setText(rowHead(column_ - 1));
    // Describes the current row of a table. An asterisk at the end marks a test whose Cmplt field
    // is false.
    auto text = [](const db::Table& t) {
        if (!t.isOpen() || t.isEmpty())
            return QStringLiteral("тестирование не проводилось\r\nили незакончено");
        return QStringLiteral("Тест №") + QString::number(t.asInt64(QStringLiteral("NoT"))) +
               QStringLiteral(" от ") + text::dateToText(t.asDate(QStringLiteral("Date"))) +
               QStringLiteral("\r\n Выполнено ") + QString::number(t.asInt(QStringLiteral("Summ"))) +
               (t.asBool(QStringLiteral("Cmplt")) ? QStringLiteral(" ") : QStringLiteral("*"));
    };
    lblRslt1->setText(text(*ctx_.results));
    if (tblRslt2)
        lblRslt2->setText(text(*tblRslt2));
    // the pair of current rows in the test-pair matrix
    const QString a = ctx_.results->isEmpty() ? QString() : QStringLiteral(" ") + QString::number(ctx_.results->asInt64(QStringLiteral("NoT")));
    // Built exactly like the headings in SelectPair, leading blank included, because the cell is
    // found by comparing texts.
    const QString b = !tblRslt2 || tblRslt2->isEmpty() ? QString() : QStringLiteral(" ") + QString::number(tblRslt2->asInt64(QStringLiteral("NoT")));
    for (int i = 0; i < StrGrdD->rowCount(); ++i)
        for (int j = 0; j < StrGrdD->columnCount(); ++j) {
            QTableWidgetItem* item = StrGrdD->item(i, j);
            if (!item)
                continue;
            const bool current = StrGrdD->verticalHeaderItem(i) && StrGrdD->horizontalHeaderItem(j) &&
                                 StrGrdD->verticalHeaderItem(i)->text() == a &&
                                 StrGrdD->horizontalHeaderItem(j)->text() == b && !a.isEmpty();
            // The colours of the other cells are written as well, which removes the highlight from
            // the pair that was current before.
            item->setBackground(current ? QColor(128, 128, 128) : QColor(Qt::white));
            item->setForeground(current ? QColor(Qt::white) : QColor(Qt::black));
        }
}

}  // namespace marvik
