/*
 * Runs the dialog that keeps standard profiles in two database tables and compares the current
 * result with them. Rows are read into groups_ and types_, shown in the grids and charts, and
 * edits go back through readGrid and writeValues. The indexes group_, type_ and page_ say what is
 * in view, saved_ marks pending edits, and filling_ tells the change handlers that the window
 * itself is writing to its widgets. Pending edits belong to types_[type_], so they must be settled
 * through SaveTypeChanges before type_ moves or the lists are reloaded.
 */
#include "UnitCorr.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>

#include "FactorDefs.h"
#include "FactorSample.h"
#include "NormCalc.h"
#include "Profiles.h"
#include "charts/Charts.h"
#include "DialogMenus.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Colors.h"
#include "text/ColorsGui.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using UnitC0mm0n::makeButton;
using UnitC0mm0n::named;

namespace {

// Shared by the paging in fillChart and by the page_ = type_ / kBarsPerPage steps. Type index 17
// falls on page 1, at position 1 of that page.
constexpr int kBarsPerPage = 16;
const QColor kBarColour = text::fromBgr(0xF0CAA6);

// Factor values are held as integers scaled by 100, so a stored 725 is shown as 7.25. readGrid
// does the reverse.
QString hundredths(qint64 v) {
    return text::format(QStringLiteral("%1.2f"), {double(v) / 100.0});
}

}  // namespace

// host is copied, so stens and bounds are those passed at opening, while the sbj and rslt pointers
// must stay valid as long as the dialog can run its commands.
TFormCorr::TFormCorr(QWidget* owner, const TypesHost& host) : QDialog(owner), host_(host) {
    setObjectName(QStringLiteral("FormCorr"));
    setWindowTitle(adult() ? QStringLiteral("Стандартные профили") : QStringLiteral("Стандартные типы"));
    const VariantDef& d = variantDef(host_.variant);
    groupTable_ = std::make_unique<db::Table>(host_.database, QString(), this);
    typeTable_ = std::make_unique<db::Table>(host_.database, QString(), this);
    // A failed open is reported but does not stop construction. loadGroups and loadTypes test
    // isOpen, so the dialog then comes up with empty lists.
    if (!UnitC0mm0n::OpenRsltTable(0, host_.database, *groupTable_, d.groupTable) ||
        !UnitC0mm0n::OpenRsltTable(0, host_.database, *typeTable_, d.typeTable))
        ui::error(this, QStringLiteral("Таблица стандартных типов не найдена."));
    // Gives one sten per factor even when the host passed an empty list; added entries are 0.
    // drawDiff takes its number of points from this size.
    host_.stens.resize(d.factors);
    // The order matters: loadGroups ends in fillGrid and setSaved, which use the widgets from
    // buildUi and the mnSaveType action from buildMenu.
    buildUi();
    buildMenu();
    loadGroups();
}

// Defined here because the unique_ptr members need the complete db::Table to delete it, and the
// header has just a forward declaration.
TFormCorr::~TFormCorr() = default;

// The range test covers group_ == -1, the state while groups are being reloaded or when there are
// none.
bool TFormCorr::builtInGroup() const {
    return group_ >= 0 && group_ < groups_.size() && groups_[group_].builtIn;
}

// Callers pass the current count plus one, so after a deletion a name may repeat. That does no
// harm to lookups, which go by the NoType key.
QString TFormCorr::typeName(int n) const {
    return adult() ? QStringLiteral("Новый тип - %1").arg(n) : QStringLiteral("Новый тип %1").arg(n);
}

void TFormCorr::dbError(const db::Error& e) { ui::error(this, e.message()); }

void TFormCorr::buildUi() {
    const VariantDef& d = variantDef(host_.variant);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 6);

    // Groups (kinds) on the left.
    auto* left = new QVBoxLayout;
    GridGr = named(new QTableWidget(0, 1, this), QStringLiteral("GridGr"),
                   adult() ? QStringLiteral("Виды стандартных типов")
                           : QStringLiteral("Группы стандартных типов"));
    GridGr->setHorizontalHeaderLabels({adult() ? QStringLiteral("Вид") : QStringLiteral("Группа")});
    GridGr->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridGr->verticalHeader()->hide();
    GridGr->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridGr->setSelectionMode(QAbstractItemView::SingleSelection);
    GridGr->setMinimumWidth(200);
    left->addWidget(GridGr, 1);
    auto* gb = new QHBoxLayout;
    btnAdd = makeButton(this, "btnAdd", adult() ? QStringLiteral("Новый вид") : QStringLiteral("Новая группа"));
    btnDel = makeButton(this, "btnDel", QStringLiteral("Удалить"));
    btnOk = makeButton(this, "btnOk", QStringLiteral("Сохранить"));
    for (QPushButton* b : {btnAdd, btnDel, btnOk}) gb->addWidget(b);
    left->addLayout(gb);
    grid->addLayout(left, 0, 0, 3, 1);

    // The types of the group as correlation bars.
    auto* chartBox = new QVBoxLayout;
    pnlType = named(new QLabel(this), QStringLiteral("pnlType"), QStringLiteral("Тип"));
    pnlType->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold; padding: 3px;"));
    pnlCorrN = named(new QLabel(this), QStringLiteral("pnlCorrN"), QStringLiteral("Корреляция"));
    pnlCorrN->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    auto* head = new QHBoxLayout;
    head->addWidget(pnlType, 1);
    head->addWidget(pnlCorrN);
    chartBox->addLayout(head);
    barChart_ = new QChart;
    barChart_->legend()->hide();
    barChart_->setMargins(QMargins(2, 2, 2, 2));
    Chart1 = named(new QChartView(barChart_, this), QStringLiteral("Chart1"),
                   QStringLiteral("Корреляции с типами"));
    Chart1->setMinimumSize(420, 260);
    // A QChartView receives mouse presses on its viewport, so the filter is installed there and
    // not on the view. eventFilter notes the button for the bar click handler.
    Chart1->viewport()->installEventFilter(this);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(Chart1, 1);
    scrTypes = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("scrTypes"),
                     QStringLiteral("Страницы типов"));
    chartRow->addWidget(scrTypes);
    chartBox->addLayout(chartRow, 1);
    grid->addLayout(chartBox, 0, 1);

    // The type's name, comment and values.
    auto* fields = new QGridLayout;
    DBEditN = named(new QLineEdit(this), QStringLiteral("DBEditN"), QStringLiteral("Название"));
    DBEditCom = named(new QLineEdit(this), QStringLiteral("DBEditCom"), QStringLiteral("Комментарий"));
    fields->addWidget(new QLabel(adult() ? QStringLiteral("Название ") : QStringLiteral("Название"), this), 0, 0);
    fields->addWidget(DBEditN, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Комментарий"), this), 1, 0);
    fields->addWidget(DBEditCom, 1, 1);
    // One column per factor, with row 0 for the abbreviations and row 1 for the values. The loops
    // in fillGrid, readGrid and appendType rely on columnCount being the factor count.
    GridVal = named(new QTableWidget(2, d.factors, this), QStringLiteral("GridVal"),
                    QStringLiteral("Значения типа"));
    GridVal->horizontalHeader()->hide();
    GridVal->verticalHeader()->hide();
    GridVal->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridVal->horizontalHeader()->setMinimumSectionSize(36);
    GridVal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridVal->setFixedHeight(2 * GridVal->verticalHeader()->defaultSectionSize() + 6);
    GridVal->installEventFilter(this);
    for (int f = 0; f < d.factors; ++f) {
        auto* item = new QTableWidgetItem(d.abbr[f]);
        // Leaving out the editable and selectable flags keeps the abbreviation row fixed, so user
        // edits can reach just row 1.
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        GridVal->setItem(0, f, item);
    }
    fields->addWidget(GridVal, 2, 0, 1, 2);
    auto* tb = new QHBoxLayout;
    btnNewTp = makeButton(this, "btnNewTp", adult() ? QStringLiteral("Новый") : QStringLiteral("Новый тип"));
    btnAddTp = makeButton(this, "btnAddTp", QStringLiteral("Добавить"));
    btnSaveTp = makeButton(this, "btnSaveTp", QStringLiteral("Сохранить"));
    btnDelTp = makeButton(this, "btnDelTp", QStringLiteral("Удалить"));
    for (QPushButton* b : {btnNewTp, btnAddTp, btnSaveTp, btnDelTp}) tb->addWidget(b);
    tb->addStretch(1);
    fields->addLayout(tb, 3, 0, 1, 2);
    grid->addLayout(fields, 1, 1);

    // The difference of the profile from the type, or the description.
    auto* lower = new QVBoxLayout;
    auto* gnm = new QHBoxLayout;
    pnlGNm = named(new QLabel(this), QStringLiteral("pnlGNm"), QStringLiteral("Разность"));
    pnlGNm->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold; padding: 3px;"));
    btnDiff = named(new QToolButton(this), QStringLiteral("btnDiff"),
                    QStringLiteral("Профиль - Стандарт"));
    btnDiff->setText(QStringLiteral("±"));
    btnDiff->setCheckable(true);
    // Set before the toggled handler is connected, so nothing is drawn yet. The state agrees with
    // the initial diffOn_ of true.
    btnDiff->setChecked(true);
    gnm->addWidget(pnlGNm, 1);
    gnm->addWidget(btnDiff);
    lower->addLayout(gnm);
    auto* diffChart = new QChart;
    diffChart->legend()->hide();
    diffChart->setMargins(QMargins(2, 2, 2, 2));
    Series2 = new QLineSeries;
    Series2->setColor(kBarColour.darker(150));
    Series2->setPointsVisible(true);
    diffChart->addSeries(Series2);
    auto* ax = new QBarCategoryAxis;
    // abbr is cut to the factor count so that category f lines up with point x = f added by
    // drawDiff.
    ax->append(d.abbr.mid(0, d.factors));
    auto* ay = new QValueAxis;
    ay->setRange(-11, 10);
    charts::setWholeNumberLabels(ay);
    diffChart->addAxis(ax, Qt::AlignBottom);
    diffChart->addAxis(ay, Qt::AlignLeft);
    Series2->attachAxis(ax);
    Series2->attachAxis(ay);
    ChartDiff = named(new QChartView(diffChart, this), QStringLiteral("ChartDiff"),
                      QStringLiteral("Профиль - Стандарт"));
    ChartDiff->setMinimumHeight(200);
    lower->addWidget(ChartDiff, 1);

    pnlDscr = new QWidget(this);
    pnlDscr->setObjectName(QStringLiteral("pnlDscr"));
    auto* dv = new QVBoxLayout(pnlDscr);
    dv->setContentsMargins(0, 0, 0, 0);
    auto* dh = new QHBoxLayout;
    PnlDDD = named(new QLabel(adult() ? QStringLiteral(" Описание типа") : QStringLiteral("  Описание типа"), pnlDscr),
                   QStringLiteral("PnlDDD"), QStringLiteral("Описание типа"));
    PnlDDD->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold; padding: 3px;"));
    DBNvgtr = makeButton(pnlDscr, "DBNvgtr", QStringLiteral("Записать описание"));
    btnCloseD = makeButton(pnlDscr, "btnCloseD", QStringLiteral("Закрыть"));
    dh->addWidget(PnlDDD, 1);
    dh->addWidget(DBNvgtr);
    dh->addWidget(btnCloseD);
    dv->addLayout(dh);
    DBMemoD = named(new QPlainTextEdit(pnlDscr), QStringLiteral("DBMemoD"), QStringLiteral("Описание типа"));
    dv->addWidget(DBMemoD, 1);
    lower->addWidget(pnlDscr, 1);
    // The description shares the lower area with the difference chart. drawDiff hides the chart
    // while this panel is visible.
    pnlDscr->hide();
    grid->addLayout(lower, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);

    // filling_ blocks the signals caused by loadGroups and by setCurrentCell in selectGroup.
    // Without it the selection would call back into selectGroup halfway through a reload.
    connect(GridGr, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0 && row != group_) selectGroup(row);
    });
    connect(GridGr, &QTableWidget::itemChanged, this, [](QTableWidgetItem*) {});
    // fillGrid replaces the items of row 1 and so fires this signal too. The flag keeps a plain
    // display of a type from counting as an edit.
    connect(GridVal, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) setSaved(false);
    });
    // Any change but the window's own filling counts: an on-screen keyboard sets the text through
    // the accessibility interface, without the key presses that textEdited reports.
    for (QLineEdit* e : {DBEditN, DBEditCom})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!filling_) setSaved(false);
        });
    // A page change redraws the bars and leaves type_ alone, so the current type may lie on a page
    // that is not in view.
    connect(scrTypes, &QScrollBar::valueChanged, this, [this](int v) {
        page_ = v;
        fillChart();
    });
    connect(btnDiff, &QToolButton::toggled, this, [this](bool on) {
        diffOn_ = on;
        drawDiff();
    });
    connect(btnNewTp, &QPushButton::clicked, this, &TFormCorr::newEmptyType);
    connect(btnAddTp, &QPushButton::clicked, this, &TFormCorr::addType);
    // The click is itself the request to save, so no question is asked. The lambda also keeps the
    // button's checked argument from being taken as ask.
    connect(btnSaveTp, &QPushButton::clicked, this, [this] { SaveTypeChanges(false); });
    connect(btnDelTp, &QPushButton::clicked, this, &TFormCorr::deleteType);
    connect(btnAdd, &QPushButton::clicked, this, &TFormCorr::newGroup);
    connect(btnDel, &QPushButton::clicked, this, &TFormCorr::deleteGroup);
    connect(btnOk, &QPushButton::clicked, this, &TFormCorr::saveGroup);
    connect(btnCloseD, &QPushButton::clicked, this, [this] { showDescription(false, false); });
    // The description is posted separately from the name, comment and values: typing in DBMemoD
    // does not change saved_, and writeValues does not write Cont.
    connect(DBNvgtr, &QPushButton::clicked, this, [this] {
        if (type_ < 0 || type_ >= types_.size() || types_[type_].builtIn) return;
        try {
            if (typeTable_->locateKey(types_[type_].noType)) {
                typeTable_->edit();
                typeTable_->setValue(QStringLiteral("Cont"), DBMemoD->toPlainText());
                UnitC0mm0n::PostOrCancel(*typeTable_);
                // The copy in types_ is updated after the post, since fillGrid takes the text from
                // there when the type is shown again.
                types_[type_].cont = DBMemoD->toPlainText();
            }
        } catch (const db::Error& e) {
            dbError(e);
        }
    });
    resize(1000, 720);
}

void TFormCorr::buildMenu() {
    QMenuBar* bar = DialogMenuBar(this);
    auto add = [this](QMenu* m, const char* name, const QString& text, auto handler) {
        return AddCommand(m, name, text, this, handler);
    };
    QMenu* groups = bar->addMenu(adult() ? QStringLiteral("Виды") : QStringLiteral("Группы"));
    mnNewGroup = add(groups, "mnNewGroup",
                     adult() ? QStringLiteral("Новая группа") : QStringLiteral("Новая группа типов"),
                     [this] { newGroup(); });
    mnSaveGroup = add(groups, "mnSaveGroup", QStringLiteral("Сохранить изменения"), [this] { saveGroup(); });
    mnDelGroup = add(groups, "mnDelGroup", QStringLiteral("Удалить"), [this] { deleteGroup(); });
    groups->addSeparator();
    mnExit = add(groups, "mnExit", QStringLiteral("Выйти"), [this] { reject(); });
    QMenu* types = bar->addMenu(QStringLiteral("Типы"));
    QMenu* create = types->addMenu(adult() ? QStringLiteral("Новый тип") : QStringLiteral("Создать новый тип"));
    mnEmpty = add(create, "mnEmpty", QStringLiteral("пустой"), [this] { newEmptyType(); });
    mnByNorm = add(create, "mnByNorm", QStringLiteral("по норме"), [this] { typeByNorm(); });
    mnBySample = add(create, "mnBySample", QStringLiteral("по выборке"), [this] { typeBySample(); });
    mnAddType = add(types, "mnAddType", QStringLiteral("Добавить"), [this] { addType(); });
    mnSaveType = add(types, "mnSaveType", QStringLiteral("Сохранить изменения"),
                     [this] { SaveTypeChanges(false); });
    // This command passes editing as false, so switching it on shows the text read-only and clears
    // the tick of mnEditDescr.
    mnShowDescr = add(types, "mnShowDescr", QStringLiteral("Показать описание типа"),
                      [this](bool on) { showDescription(on, false); });
    mnShowDescr->setCheckable(true);
    // Switching this off passes false for both arguments, which closes the whole panel instead of
    // falling back to read-only.
    mnEditDescr = add(types,
                      "mnEditDescr",
                      adult() ? QStringLiteral("Редактировать описания типа")
                              : QStringLiteral("Редактировать описание типа"),
                      [this](bool on) { showDescription(on, on); });
    mnEditDescr->setCheckable(true);
    mnDelType = add(types, "mnDelType", QStringLiteral("Удалить"), [this] { deleteType(); });
    QMenu* help = bar->addMenu(QStringLiteral("Справка"));
    mnHelp = add(help, "mnHelp", QStringLiteral("Справка"), [] {
        UnitC0mm0n::ShowHelpTopic(UnitC0mm0n::ParamNoTest, UnitC0mm0n::ProgramDir, 24);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
}

// ---- Reading --------------------------------------------------------------------------------

void TFormCorr::loadGroups(qint64 keepNoG) {
    groups_.clear();
    try {
        if (groupTable_->isOpen()) {
            // A database made before the mark existed has nothing marked.
            QStringList fields = {QStringLiteral("NoG"), QStringLiteral("NameG")};
            if (groupTable_->hasField(kBuiltInField)) fields << kBuiltInField;
            groupTable_->forEach(fields, [&](const QVariantList& r) {
                // value(2) yields an invalid QVariant when the mark column was not requested, and
                // that converts to false. Indexing with r[2] would go past the end of a two-field
                // row.
                groups_.append({r[0].toLongLong(), r[1].toString(), r.value(2).toBool()});
                return true;
            });
        }
    } catch (const db::Error& e) {
        dbError(e);
    }
    filling_ = true;
    GridGr->setRowCount(int(groups_.size()));
    int keep = 0;
    for (int g = 0; g < groups_.size(); ++g) {
        auto* item = new QTableWidgetItem(groups_[g].name);
        // Taking away the editable flag stops a built-in group from being renamed in place;
        // saveGroup skips such groups as well.
        if (groups_[g].builtIn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        GridGr->setItem(g, 0, item);
        if (groups_[g].noG == keepNoG) keep = g;
    }
    filling_ = false;
    // With group_ at -1, selectGroup sees a change even if the same index is chosen again, and it
    // does not offer to save edits against the reloaded list.
    group_ = -1;
    selectGroup(groups_.isEmpty() ? -1 : keep);
}

// Loads the types of the current group and makes the one with key keepNoType current. If no row
// matches, type_ stays 0, the first type.
void TFormCorr::loadTypes(qint64 keepNoType) {
    types_.clear();
    type_ = 0;
    // With no valid group or no open table the views are still refreshed, so they show an empty
    // state and not the previous group's data.
    if (group_ < 0 || group_ >= groups_.size() || !typeTable_->isOpen()) {
        fillGrid();
        fillChart();
        return;
    }
    const int p = variantDef(host_.variant).factors;
    QStringList fields = {QStringLiteral("NoType"), QStringLiteral("ShortN"), QStringLiteral("Com"),
                          QStringLiteral("Cont")};
    for (int f = 1; f <= p; ++f) fields << QStringLiteral("Fctr%1").arg(f);
    const bool marked = typeTable_->hasField(kBuiltInField);
    if (marked) fields << kBuiltInField;
    try {
        // The filter limits forEach to the current group. deleteGroup depends on this, as it
        // treats types_ as the full list of types to remove with the group.
        typeTable_->setFilter(QStringLiteral("NoG=%1").arg(groups_[group_].noG));
        typeTable_->setFiltered(true);
        typeTable_->forEach(fields, [&](const QVariantList& r) {
            Type t;
            t.noType = r[0].toLongLong();
            t.shortN = r[1].toString();
            t.com = r[2].toString();
            t.cont = r[3].toString();
            // The row follows the order of fields: four fixed columns, then p factors, then the
            // optional mark. With p = 12 the factors would be r[4] to r[15] and the mark r[16].
            for (int f = 0; f < p; ++f) t.values.append(r[4 + f].toLongLong());
            t.builtIn = marked && r[4 + p].toBool();
            // The size before the append is the index this row is about to get.
            if (t.noType == keepNoType) type_ = int(types_.size());
            types_.append(t);
            return true;
        });
    } catch (const db::Error& e) {
        dbError(e);
    }
    page_ = type_ / kBarsPerPage;
    fillGrid();
    fillChart();
}

// ---- Showing --------------------------------------------------------------------------------

QList<int> TFormCorr::correlations() const {
    QList<int> out;
    for (const Type& t : types_) out << TypeCorrelation(host_.stens, t.values);
    return out;
}

// Shows the stored copy of the current type and marks it saved. Calling it again therefore
// discards whatever was typed, which SaveTypeChanges uses when the answer is No.
void TFormCorr::fillGrid() {
    filling_ = true;
    const bool has = type_ >= 0 && type_ < types_.size();
    // Without a type there is nothing to write to, so the fields are locked just as they are for a
    // built-in type.
    const bool locked = !has || types_[type_].builtIn;
    for (int f = 0; f < GridVal->columnCount(); ++f) {
        // values.value(f) gives 0 for a missing entry, so a short list does not read out of
        // bounds.
        auto* item = new QTableWidgetItem(has ? hundredths(types_[type_].values.value(f)) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        if (locked) item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        GridVal->setItem(1, f, item);
    }
    DBEditN->setText(has ? types_[type_].shortN : QString());
    DBEditCom->setText(has ? types_[type_].com : QString());
    DBEditN->setReadOnly(locked);
    DBEditCom->setReadOnly(locked);
    DBMemoD->setPlainText(has ? types_[type_].cont : QString());
    filling_ = false;
    setSaved(true);
}

// Rebuilds the bar chart for page_ from scratch, then refreshes the captions and the difference
// chart through showType.
void TFormCorr::fillChart() {
    charts::clearChart(barChart_);
    const QList<int> corr = correlations();
    // Rounds up, with at least one page: 0 types give max(1, 15 / 16) = 1, 16 types give 31 / 16 =
    // 1, and 17 types give 32 / 16 = 2.
    const int pages = std::max(1, int((types_.size() + kBarsPerPage - 1) / kBarsPerPage));
    // The group may have shrunk since page_ was set, so it is brought back into range before it is
    // used to index types_.
    page_ = std::clamp(page_, 0, pages - 1);
    // setRange and setValue can emit valueChanged, whose handler calls fillChart again. Blocking
    // the signals prevents that recursion.
    scrTypes->blockSignals(true);
    scrTypes->setRange(0, pages - 1);
    scrTypes->setValue(page_);
    scrTypes->setVisible(pages > 1);
    scrTypes->blockSignals(false);
    auto* series = new QHorizontalStackedBarSeries;
    // Two stacked sets give the current type its own colour: each row has its correlation in one
    // set and 0 in the other, so it looks like a single bar.
    auto* normal = new QBarSet(QString());
    auto* current = new QBarSet(QString());
    normal->setColor(kBarColour);
    current->setColor(text::fromBgr(text::clInfoBk));
    current->setBorderColor(Qt::black);
    QStringList labels;
    const int first = page_ * kBarsPerPage;
    // The first type stands at the top, as the list reads.
    for (int i = std::min(int(types_.size()), first + kBarsPerPage) - 1; i >= first; --i) {
        QString label = types_[i].shortN;
        while (labels.contains(label)) label += QLatin1Char(' ');
        // Qt category axes need distinct texts, while type names may repeat. Equal names have been
        // padded with trailing spaces by this point, so each row keeps its own category.
        labels << label;
        normal->append(i == type_ ? 0 : corr[i]);
        current->append(i == type_ ? corr[i] : 0);
    }
    series->append(normal);
    series->append(current);
    series->setBarWidth(0.7);
    charts::addHorizontalBars(barChart_, series, labels, -101, 100);
    connect(series, &QHorizontalStackedBarSeries::clicked, this, [this, first](int index) {
        const int shown = std::min(int(types_.size()), first + kBarsPerPage) - first;
        // Undoes the reversed order of the loop above. With first = 16 and 20 types, shown is 4,
        // so bar index 0 is type 16 + 3 = 19 and index 3 is type 16.
        const int i = first + (shown - 1 - index);
        // The clicked signal carries no mouse button, so the one noted by eventFilter at the press
        // is used. A right click selects the type and opens its description.
        if (lastButton_ == Qt::RightButton) {
            selectType(i);
            showDescription(true, mnEditDescr->isChecked());
            return;
        }
        // A click on the bar that is already current brings the difference chart back, by way of
        // the toggled handler of btnDiff.
        if (i == type_)
            btnDiff->setChecked(true);
        else
            selectType(i);
    });
    showType();
}

void TFormCorr::showType() {
    const bool has = type_ >= 0 && type_ < types_.size();
    const QString label = has ? types_[type_].shortN : QString();
    const QString groupName = group_ >= 0 && group_ < groups_.size() ? groups_[group_].name : QString();
    if (adult())
        pnlType->setText(QStringLiteral("  Тип \"") + label + QStringLiteral("\""));
    else
        pnlType->setText(QStringLiteral(" Тип: ") + label + QStringLiteral("  Группа: ") + groupName);
    pnlCorrN->setText(has ? QStringLiteral("Корреляция %1%").arg(TypeCorrelation(host_.stens, types_[type_].values))
                          : QString());
    // The caption names the type, so it has to follow each change of selection while the panel is
    // open.
    if (pnlDscr->isVisible())
        PnlDDD->setText(QStringLiteral("  Описание типа: ") + label);
    drawDiff();
}

void TFormCorr::drawDiff() {
    if (adult())
        pnlGNm->setText(diffOn_ ? QStringLiteral(" Профиль - Стандарт") : QStringLiteral(" Виды стандартных типов"));
    else
        pnlGNm->setText(diffOn_ ? QStringLiteral(" Профиль - Стандарт")
                                : QStringLiteral(" Группы стандартных типов"));
    // The chart needs both the switch to be on and the description to be closed. showDescription
    // changes the panel before it gets here through showType.
    ChartDiff->setVisible(diffOn_ && !pnlDscr->isVisible());
    Series2->clear();
    const bool has = type_ >= 0 && type_ < types_.size();
    for (int f = 0; f < host_.stens.size(); ++f) {
        // Without a type the plain stens.
        const double v = host_.stens[f] - (has ? types_[type_].values.value(f) / 100.0 : 0.0);
        Series2->append(f, v);
    }
}

// The one place that changes saved_, so the save button and the menu command stay enabled exactly
// while edits are pending.
void TFormCorr::setSaved(bool saved) {
    saved_ = saved;
    btnSaveTp->setEnabled(!saved);
    mnSaveType->setEnabled(!saved);
}

void TFormCorr::selectGroup(int index) {
    if (index == group_) return;
    // Runs while group_ and type_ still point at the old type, since the edits in the grid belong
    // to it. After a reload group_ is -1 and the step is skipped.
    if (group_ >= 0) SaveTypeChanges(true);
    // Must come before loadTypes, which takes the filter key from groups_[group_].
    group_ = index;
    filling_ = true;
    if (index >= 0) GridGr->setCurrentCell(index, 0);
    filling_ = false;
    loadTypes();
}

void TFormCorr::selectType(int index) {
    if (index == type_) return;
    // False means the save was asked for but could not be done. The selection then stays put, so
    // the typed values remain in the grid for correction.
    if (!SaveTypeChanges(true)) return;
    // An index out of range falls back to the first type. With an empty list type_ becomes 0,
    // which fillGrid and showType treat as no type.
    if (index < 0 || index >= types_.size()) index = 0;
    type_ = index;
    page_ = type_ / kBarsPerPage;
    fillGrid();
    fillChart();
}

// Opens or closes the description panel and brings both menu ticks into line, whichever command or
// click led here.
void TFormCorr::showDescription(bool on, bool editing) {
    pnlDscr->setVisible(on);
    mnShowDescr->setChecked(on);
    mnEditDescr->setChecked(on && editing);
    // Editing needs an existing type that is not built in. Otherwise the text is read-only and the
    // post button stays hidden even when editing is true.
    const bool locked = type_ < 0 || type_ >= types_.size() || types_[type_].builtIn;
    DBMemoD->setReadOnly(!editing || locked);
    DBNvgtr->setVisible(editing && !locked);
    // Comes last because showType and drawDiff ask pnlDscr whether it is visible.
    showType();
}

// ---- Writing ----------------------------------------------------------------------------------

bool TFormCorr::readGrid(QVector<qint64>* values) {
    values->clear();
    for (int f = 0; f < GridVal->columnCount(); ++f) {
        const QTableWidgetItem* it = GridVal->item(1, f);
        QString t = TrimNumberText(it ? it->text() : QString());
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        // A text that is not a number is given -1 and so takes the same path as a negative value;
        // -0.5 scales to -50 and is refused too.
        const qint64 scaled = ok ? text::roundHalfEven64(v * 100) : -1;
        if (!ok || scaled < 0) {
            ui::error(this, QStringLiteral("Неправильный формат"));
            GridVal->setFocus();
            GridVal->setCurrentCell(1, f);
            return false;
        }
        values->append(scaled);
    }
    return true;
}

// Writes the values, name and comment of the current type. type_ must be a valid index, which
// SaveTypeChanges checks before the call.
bool TFormCorr::writeValues(const QVector<qint64>& values) {
    Type& t = types_[type_];
    if (t.builtIn) return false;
    try {
        if (!typeTable_->locateKey(t.noType)) return false;
        typeTable_->edit();
        for (int f = 0; f < values.size(); ++f) typeTable_->setValue(QStringLiteral("Fctr%1").arg(f + 1), values[f]);
        typeTable_->setValue(QStringLiteral("ShortN"), DBEditN->text());
        typeTable_->setValue(QStringLiteral("Com"), DBEditCom->text());
        UnitC0mm0n::PostOrCancel(*typeTable_);
    } catch (const db::Error& e) {
        dbError(e);
        return false;
    }
    // The copy in memory changes after the post has gone through, so a database error leaves
    // types_ as it was and the edits still pending.
    t.values = values;
    t.shortN = DBEditN->text();
    t.com = DBEditCom->text();
    return true;
}

// Returns true when the caller may go on: nothing was pending, the edits were dropped, or they
// were stored. False means the edits could not be stored and the caller should stay on this type.
bool TFormCorr::SaveTypeChanges(bool ask) {
    if (saved_) return true;
    if (ask && ui::showMessage(this, QStringLiteral("Произошли изменения. Сохранить их?"),
                               ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        fillGrid();  // the stored type comes back
        return true;
    }
    if (type_ < 0 || type_ >= types_.size()) {
        setSaved(true);
        return true;
    }
    QVector<qint64> values;
    if (!readGrid(&values)) return false;
    if (!writeValues(values)) return false;
    setSaved(true);
    // New values change the correlation and a new name changes the label, so the bars are redrawn.
    fillChart();
    return true;
}

bool TFormCorr::appendType(const QString& name, const QVector<qint64>& values) {
    if (group_ < 0 || group_ >= groups_.size()) return false;
    qint64 key = 0;
    try {
        typeTable_->append();
        typeTable_->setValue(QStringLiteral("NoG"), groups_[group_].noG);
        typeTable_->setValue(QStringLiteral("ShortN"), name);
        typeTable_->setValue(QStringLiteral("Com"), QString());
        for (int f = 0; f < GridVal->columnCount(); ++f)
            typeTable_->setValue(QStringLiteral("Fctr%1").arg(f + 1), values.value(f));
        UnitC0mm0n::PostOrCancel(*typeTable_);
        // Read straight after the post, while the new record is current. loadTypes uses the key to
        // find the new type wherever it comes in the list.
        key = typeTable_->currentKey();
    } catch (const db::Error& e) {
        dbError(e);
        return false;
    }
    loadTypes(key);
    return true;
}

void TFormCorr::newEmptyType() {
    if (!SaveTypeChanges(true)) return;
    // An empty list makes appendType store 0 for each factor. The cursor then goes to the first
    // value, ready for typing.
    if (appendType(typeName(int(types_.size()) + 1), {})) GridVal->setCurrentCell(1, 0);
}

// Common end of both sample commands. The means are already scaled by 100, so they are stored
// unchanged; an empty list stands for a sample without usable results.
void TFormCorr::newTypeFrom(const QVector<qint32>& means100) {
    if (means100.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Пустое множество испытуемых"));
        return;
    }
    QVector<qint64> values;
    for (qint32 v : means100) values << v;
    appendType(typeName(int(types_.size()) + 1), values);
}

void TFormCorr::typeByNorm() {
    if (!SaveTypeChanges(true)) return;
    try {
        // Uses the bounds handed over by the host. sbj and rslt are dereferenced here, so both
        // must be set.
        newTypeFrom(SampleMeanStens(*host_.sbj, *host_.rslt, host_.variant, host_.bounds));
    } catch (const db::Error& e) {
        dbError(e);
    }
}

void TFormCorr::typeBySample() {
    if (!SaveTypeChanges(true)) return;
    try {
        // Norms made from the sample itself; the norm set in force is left as it was.
        const RawNorm norm = SampleRawNorm(*host_.sbj, *host_.rslt, host_.variant);
        // With nobody counted there is nothing to build norms from. The empty list leads
        // newTypeFrom to its message.
        if (norm.count == 0) {
            newTypeFrom({});
            return;
        }
        const QVector<StenBounds> own = BuildStenBounds(host_.variant, norm.means100, norm.sds100, 100);
        newTypeFrom(SampleMeanStens(*host_.sbj, *host_.rslt, host_.variant, own));
    } catch (const db::Error& e) {
        dbError(e);
    }
}

// Stores what the fields now show as a new type. No save is offered first, because the edits are
// meant for the new record; the type they started from keeps its stored values. The comment is not
// carried over, as appendType writes an empty one.
void TFormCorr::addType() {
    QVector<qint64> values;
    if (!readGrid(&values)) return;
    QString name = DBEditN->text().trimmed();
    if (name.isEmpty()) name = typeName(int(types_.size()) + 1);
    appendType(name, values);
}

void TFormCorr::deleteType() {
    if (type_ < 0 || type_ >= types_.size()) return;
    // A reference into types_, valid until loadTypes clears the list, so the reload has to stay at
    // the end.
    const Type& t = types_[type_];
    if (t.builtIn) {
        ui::error(this, QStringLiteral("Этот стандартный тип поставляется с программой и не "
                                       "подлежит удалению."));
        return;
    }
    if (!ui::confirmDeletion(this, QStringLiteral("Стандартный тип \"") + t.shortN +
                            QStringLiteral("\" удаляется.  Удалить?")))
        return;
    try {
        if (typeTable_->locateKey(t.noType)) typeTable_->remove();
    } catch (const db::Error& e) {
        dbError(e);
        return;
    }
    // Picks the neighbour to select by key, as indexes shift after the removal. Of 5 types,
    // deleting index 4 selects the key of index 3, and deleting index 2 selects the key of index
    // 3, which moves up to 2. Deleting the sole type leaves key 0.
    const int keep = type_ == types_.size() - 1 && type_ > 0 ? type_ - 1 : type_;
    const qint64 keepKey = keep < types_.size() && keep != type_ ? types_[keep].noType
                           : type_ + 1 < types_.size()       ? types_[type_ + 1].noType
                                                             : 0;
    loadTypes(keepKey);
}

void TFormCorr::newGroup() {
    // Saves without asking, since the reload below would otherwise drop the edits.
    if (!SaveTypeChanges(false)) return;
    saveGroup();
    const int n = int(groups_.size()) + 1;
    qint64 key = 0;
    try {
        groupTable_->append();
        groupTable_->setValue(QStringLiteral("NameG"), adult() ? QStringLiteral("Новый вид - %1").arg(n)
                                                               : QStringLiteral("Новая группа %1").arg(n));
        UnitC0mm0n::PostOrCancel(*groupTable_);
        key = groupTable_->currentKey();
    } catch (const db::Error& e) {
        dbError(e);
        return;
    }
    // Makes the new group current, which appendType relies on: it adds the first type to whichever
    // group is in view.
    loadGroups(key);
    appendType(typeName(1), {});
}

void TFormCorr::saveGroup() {
    // The names typed into the grid; the shipped group keeps its name.
    for (int g = 0; g < groups_.size(); ++g) {
        const QTableWidgetItem* it = GridGr->item(g, 0);
        // Skips names that have not changed, so just the edited groups are written.
        if (!it || it->text() == groups_[g].name || groups_[g].builtIn) continue;
        // The error is caught inside the loop, so a failure on one group does not keep the others
        // from being saved.
        try {
            if (groupTable_->locateKey(groups_[g].noG)) {
                groupTable_->edit();
                groupTable_->setValue(QStringLiteral("NameG"), it->text());
                UnitC0mm0n::PostOrCancel(*groupTable_);
                groups_[g].name = it->text();
            }
        } catch (const db::Error& e) {
            dbError(e);
        }
    }
    showType();
}

void TFormCorr::deleteGroup() {
    if (group_ < 0 || group_ >= groups_.size()) return;
    if (groups_.size() <= 1) {
        ui::error(this, QStringLiteral("Последнюю группу нельзя удалить, ее можно только модефицировать"));
        return;
    }
    // The built-in test comes before the question, so the user is not asked to confirm something
    // that will be refused.
    if (builtInGroup()) {
        ui::error(this, QStringLiteral("Эта группа поставляется с программой и не подлежит удалению."));
        return;
    }
    const QString question = (adult() ? QStringLiteral("Вид \"") : QStringLiteral("Группа \"")) +
                             groups_[group_].name +
                             QStringLiteral("\" удаляется. Вместе с ней будут удалены все входящие в "
                                            "нее типы. Удалить?");
    if (!ui::confirmDeletion(this, question))
        return;
    try {
        // The types and their group are removed in one transaction, types first, so that no type
        // is left pointing at a group that is gone.
        db::Transaction tx(*host_.database);
        for (const Type& t : types_)
            if (typeTable_->locateKey(t.noType)) typeTable_->remove();
        if (groupTable_->locateKey(groups_[group_].noG)) groupTable_->remove();
        tx.commit();
    } catch (const db::Error& e) {
        // By now tx has been destroyed by the unwinding, so the tables are refreshed after the
        // transaction object has ended.
        typeTable_->refresh();
        groupTable_->refresh();
        dbError(e);
    }
    // Runs after success and failure alike, so the lists show what the tables hold. Without a key
    // the first group is selected.
    loadGroups();
}

// QDialog sends Escape and the window's close button here, and mnExit calls it too. If the edits
// cannot be stored, the dialog stays open.
void TFormCorr::reject() {
    if (SaveTypeChanges(true)) QDialog::reject();
}

bool TFormCorr::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Chart1->viewport() && e->type() == QEvent::MouseButtonPress)
        lastButton_ = static_cast<QMouseEvent*>(e)->button();
    if (watched == GridVal && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        QTableWidgetItem* it = GridVal->currentItem();
        // Delete puts 0 in an editable value cell, and the itemChanged handler then marks the type
        // as changed. The flag test leaves built-in types alone.
        if (it && GridVal->currentRow() == 1 && (it->flags() & Qt::ItemIsEditable)) it->setText(QStringLiteral("0"));
        // The key is consumed even when no cell was changed, so the table does not handle it
        // further.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace factor
