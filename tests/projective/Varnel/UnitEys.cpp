/*
 * Runs the main window of the colour test: card index, result rows, choice editor, index chart and
 * the commands that open other windows. Scrolling either table leads to rowChanged, which settles
 * unsaved edits before ShowCurrentLush refills the widgets. Editor changes go into result, then
 * into pending, and reach the database through SaveEdits. Work that moves the tables itself turns
 * handlersOn_ off meanwhile, and the window is brought up to date afterwards. The constructor
 * builds widgets only; the tables exist once start has opened them.
 */
#include "UnitEys.h"

#include <QBarCategoryAxis>
#include <QCheckBox>
#include <QToolButton>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QValueAxis>
#include <QVBoxLayout>

#include "LushOutputs.h"
#include "LushSpclScl.h"
#include "UnitInter.h"
#include "Unitcol.h"
#include "UnitTest.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/CardRows.h"
#include "charts/Charts.h"
#include "framework/core/ResultRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/windows/SubjectCard.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/core/UnitTextFile.h"
#include "framework/windows/Unitslct.h"
#include "text/ColorsGui.h"
#include "text/Dates.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"

using namespace UnitC0mm0n;

namespace varnel {

namespace {
const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");
const QColor kChoiceColour[2] = {QColor(0, 196, 98), QColor(204, 204, 0)};
const QColor kInvalidColour = text::fromBgr(0x000080);
const QString kFilterFirst = QStringLiteral("Эта операция возможна только после сброса фильтра");

// A small help button of a panel, opening the program's help at its context.
QToolButton* helpButton(QWidget* parent, const char* name, int context)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Помощь"));
    b->setAccessibleName(QStringLiteral("Помощь"));
    QObject::connect(b, &QToolButton::clicked, b, [context] {
        UnitC0mm0n::ShowHelpTopic(kStatusPosition, UnitC0mm0n::ProgramDir, context);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    return b;
}

QFrame* panel(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    // A plain frame paints its palette's window colour only with this switched on.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, text::fromBgr(PanelColor));
    f->setPalette(p);
    return f;
}

QLabel* valueLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(80);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}
}  // namespace

TFormEys::TFormEys(QWidget* parent)
    : QMainWindow(parent), startup_(QString::fromLatin1(kFolderWord))
{
    setWindowTitle(kWindowCaption);
    settings = DefaultColourSettings();
    buildUi();
    buildMenus();
}

TFormEys::~TFormEys() = default;

void TFormEys::buildUi()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);

    // Subject card.
    auto* sbjPanel = panel(central);
    sbjPanel->setObjectName(QStringLiteral("PanelSBJ"));
    auto* sl = new QGridLayout(sbjPanel);
    lblTestName = new QLabel(sbjPanel);
    QFont bold = lblTestName->font();
    bold.setBold(true);
    lblTestName->setFont(bold);
    sl->addWidget(lblTestName, 0, 0, 1, 3);
    sl->addWidget(helpButton(sbjPanel, "BitBtn1", 8), 0, 3, Qt::AlignRight);
    DBEditTest = valueLabel(sbjPanel);
    DBEditRegNo = valueLabel(sbjPanel);
    lblFio = valueLabel(sbjPanel);
    lblSex = valueLabel(sbjPanel);
    lblBDay = valueLabel(sbjPanel);
    DBEditDate = new DateField(sbjPanel);
    DBEditDate->setObjectName(QStringLiteral("DBEditDate"));
    DBEditDate->setAccessibleName(QStringLiteral("Дата тестирования"));
    DBEditDate->setMaxLength(10);
    DBEditDate->setFixedWidth(100);
    DBEditDate->installEventFilter(this);
    DBNvgtr = ToolButton(QStringLiteral("✔"), QStringLiteral("Записать дату тестирования"), sbjPanel,
                         QStringLiteral("DBNvgtr"));
    connect(DBNvgtr, &QToolButton::clicked, this, &TFormEys::PostTestingDate);
    // editingFinished also comes when the field merely loses the focus, so only a date changed by
    // typing is posted.
    connect(DBEditDate, &QLineEdit::editingFinished, this, [this] {
        if (DBEditDate->isModified()) PostTestingDate();
    });
    lblAge = new QLabel(QStringLiteral("Возраст"), sbjPanel);
    sl->addWidget(new QLabel(QStringLiteral("Запись №"), sbjPanel), 1, 0);
    sl->addWidget(DBEditTest, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("    Испытуемый №"), sbjPanel), 1, 2);
    sl->addWidget(DBEditRegNo, 1, 3);
    sl->addWidget(lblFio, 2, 0, 1, 4);
    sl->addWidget(new QLabel(QStringLiteral("Пол"), sbjPanel), 3, 0);
    sl->addWidget(lblSex, 3, 1);
    sl->addWidget(new QLabel(QStringLiteral("Дата рождения"), sbjPanel), 3, 2);
    sl->addWidget(lblBDay, 3, 3);
    sl->addWidget(new QLabel(QStringLiteral("Дата тестирования"), sbjPanel), 4, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(1);
    dateRow->addWidget(DBEditDate);
    dateRow->addWidget(DBNvgtr);
    dateRow->addStretch(1);
    sl->addLayout(dateRow, 4, 1);
    sl->addWidget(lblAge, 4, 2, 1, 2);
    for (int k = 0; k < 6; ++k) {
        lblPro[k] = new QLabel(sbjPanel);
        BoxLbl[k] = valueLabel(sbjPanel);
        sl->addWidget(lblPro[k], 5 + k, 0, 1, 2);
        sl->addWidget(BoxLbl[k], 5 + k, 2, 1, 2);
    }
    grid->addWidget(sbjPanel, 0, 0);

    // Card index.
    auto* dbPanel = panel(central);
    dbPanel->setObjectName(QStringLiteral("PnlDB"));
    auto* dl = new QVBoxLayout(dbPanel);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("Найти"), dbPanel));
    EditFind = new QLineEdit(dbPanel);
    EditFind->setAccessibleName(QStringLiteral("Найти"));
    // Typing a name takes the keys away from the choice editor.
    connect(EditFind, &QLineEdit::textChanged, this, [this] { EditorActive = false; });
    findRow->addWidget(EditFind);
    dl->addLayout(findRow);
    DBGridSbj = new QTableView(dbPanel);
    dl->addWidget(DBGridSbj);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("   Картотека"), dbPanel));
    lblSbjCount = new QLabel(dbPanel);
    lblSbjCount->setAccessibleName(QStringLiteral("Число испытуемых"));
    bar->addWidget(lblSbjCount);
    bar->addStretch();
    btnFilter = new QToolButton(dbPanel);
    btnFilter->setText(QStringLiteral("Фильтровать ..."));
    btnUndoFltr = new QToolButton(dbPanel);
    btnUndoFltr->setText(QStringLiteral("Сбросить фильтр"));
    bar->addWidget(btnFilter);
    bar->addWidget(btnUndoFltr);
    bar->addWidget(helpButton(dbPanel, "Btnhlp1", 10));
    dl->addLayout(bar);
    connect(btnFilter, &QToolButton::clicked, this, &TFormEys::FilterCommand);
    connect(btnUndoFltr, &QToolButton::clicked, this, &TFormEys::UndoFilterCommand);
    grid->addWidget(dbPanel, 1, 0);

    // Choice editor.
    auto* edPanel = panel(central);
    edPanel->setObjectName(QStringLiteral("pnlRslt"));
    auto* el = new QVBoxLayout(edPanel);
    auto* edHead = new QHBoxLayout;
    edHead->addWidget(new QLabel(QStringLiteral("    Редактор выборов"), edPanel), 1);
    edHead->addWidget(helpButton(edPanel, "BitBtn2", 9));
    el->addLayout(edHead);
    GridAnsw = new QTableWidget(2, 8, edPanel);
    GridAnsw->setVerticalHeaderLabels({QStringLiteral("Выбор 1"), QStringLiteral("Выбор 2")});
    GridAnsw->horizontalHeader()->hide();
    GridAnsw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAnsw->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 8; ++c)
        GridAnsw->setColumnWidth(c, 34);
    GridAnsw->setFixedHeight(GridAnsw->verticalHeader()->length() + 6);
    GridAnsw->installEventFilter(this);
    el->addWidget(GridAnsw);
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        Pan[i] = new QPushButton(QString::number(i), edPanel);
        Pan[i]->setObjectName(QStringLiteral("Pan0%1").arg(i));
        Pan[i]->setAccessibleName(QStringLiteral("Цвет %1").arg(i));
        Pan[i]->setFixedSize(34, 34);
        // A click on a colour must not take the keyboard focus, or the digit and arrow keys would
        // stop reaching the editor grid.
        Pan[i]->setFocusPolicy(Qt::NoFocus);
        connect(Pan[i], &QPushButton::clicked, this, [this, i] { PlaceOrRemove(i); });
        buttons->addWidget(Pan[i]);
    }
    buttons->addStretch();
    el->addLayout(buttons);
    btnSave = new QPushButton(QStringLiteral("Сохранить"), edPanel);
    btnSave->setEnabled(false);
    connect(btnSave, &QPushButton::clicked, this, &TFormEys::SaveCommand);
    auto* inter = new QHBoxLayout;
    inter->addWidget(btnSave);
    inter->addStretch();
    BtnInter = new QPushButton(QStringLiteral("Интерпретация"), edPanel);
    connect(BtnInter, &QPushButton::clicked, this, &TFormEys::InterpretCommand);
    CBoxCh1 = new QCheckBox(QStringLiteral("Выбор 1"), edPanel);
    CBoxCh1->setObjectName(QStringLiteral("cBoxCh1"));
    cBoxCh2 = new QCheckBox(QStringLiteral("Выбор 2"), edPanel);
    cBoxCh2->setObjectName(QStringLiteral("cBoxCh2"));
    CBoxCh1->setChecked(true);
    cBoxCh2->setChecked(true);
    // Connected after the boxes are ticked, so building the window does not call
    // SetInterpretChoice before buildMenus has made the matching menu items.
    connect(CBoxCh1, &QCheckBox::toggled, this, [this](bool on) { SetInterpretChoice(1, on); });
    connect(cBoxCh2, &QCheckBox::toggled, this, [this](bool on) { SetInterpretChoice(2, on); });
    inter->addWidget(BtnInter);
    inter->addWidget(CBoxCh1);
    inter->addWidget(cBoxCh2);
    el->addLayout(inter);
    el->addStretch();
    grid->addWidget(edPanel, 0, 1);
    connect(GridAnsw, &QTableWidget::cellClicked, this, &TFormEys::selectEditorCell);

    // Results.
    auto* rPanel = panel(central);
    rPanel->setObjectName(QStringLiteral("Panel4"));
    auto* rl = new QVBoxLayout(rPanel);
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("      Интегр. показатели"));
    chart->legend()->setVisible(true);
    bars_ = new QBarSeries(chart);
    chart->addSeries(bars_);
    auto* axisX = new QBarCategoryAxis(chart);
    // The order has to match the one in which drawIndexBars appends its values; the bars carry no
    // names of their own.
    axisX->append({QStringLiteral("ВК"), QStringLiteral("СО"), QStringLiteral("УК"),
                   QStringLiteral("УТ")});
    auto* axisY = new QValueAxis(chart);
    // A fixed range is enough, as no index exceeds 100. ВК peaks when colours 3 and 4 come first
    // and 1 and 2 last: 20 * 15 / 3 = 100.
    axisY->setRange(0, 100);
    charts::setWholeNumberLabels(axisY);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // An axis can be attached to a series only after the chart has been given it, so this follows
    // both addAxis calls.
    bars_->attachAxis(axisX);
    bars_->attachAxis(axisY);
    Chart1 = new QChartView(chart, rPanel);
    Chart1->setMinimumSize(360, 240);
    rl->addWidget(Chart1);
    pnlStart = new QPushButton(QStringLiteral("СТАРТ"), rPanel);
    QFont big = pnlStart->font();
    big.setPointSize(14);
    big.setBold(true);
    pnlStart->setFont(big);
    pnlStart->setMinimumHeight(40);
    connect(pnlStart, &QPushButton::clicked, this, &TFormEys::TestFlow);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(pnlStart, 1);
    startRow->addWidget(helpButton(rPanel, "BtnHelpT", 4));
    rl->addLayout(startRow);
    rl->addWidget(new QLabel(QStringLiteral("   Результаты"), rPanel));
    DBGrid1 = new QTableView(rPanel);
    rl->addWidget(DBGrid1);
    btnAddRec = new QPushButton(QStringLiteral("Добавить запись"), rPanel);
    connect(btnAddRec, &QPushButton::clicked, this, &TFormEys::NewRowCommand);
    rl->addWidget(btnAddRec);
    grid->addWidget(rPanel, 1, 1);

    setCentralWidget(central);
}

void TFormEys::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    mnSendRep = file->addAction(QStringLiteral("Послать отчет..."), this,
                                &TFormEys::InterpretCommand);
    mnMethod = file->addAction(QStringLiteral("Руководство..."), this,
                               [this] { OpenGuidePdf(this, QStringLiteral("Varnel/VarnelHB")); });
    file->addSeparator();
    mnExit = file->addAction(QStringLiteral("Выход"), this, &QWidget::close);
    QMenu* test = menuBar()->addMenu(QStringLiteral("Тест"));
    mnTest = test->addAction(QStringLiteral("Тест..."), this, &TFormEys::TestFlow);
    QMenu* rows = menuBar()->addMenu(QStringLiteral("Результаты"));
    mnNewRec = rows->addAction(QStringLiteral("Добавить запись"), this, &TFormEys::NewRowCommand);
    mnFreeCh = rows->addAction(QStringLiteral("Сбросить выбор"), this,
                               &TFormEys::ResetChoiceCommand);
    mnDelRes = rows->addAction(QStringLiteral("Удалить запись..."), this,
                               &TFormEys::DeleteRowCommand);
    mnMarkAll = rows->addAction(QStringLiteral("Пометить все с данной датой"), this,
                                &TFormEys::MarkAllCommand);
    rows->addSeparator();
    QMenu* stat = rows->addMenu(QStringLiteral("Статистика"));
    mnInd = stat->addAction(QStringLiteral("Индивидуальная"), this,
                            [this] { StatisticsCommand(StatMode::Individual); });
    mnInd->setCheckable(true);
    mnInd->setChecked(true);
    mnGroup = stat->addAction(QStringLiteral("Групповая"), this,
                              [this] { StatisticsCommand(StatMode::Group); });
    mnSpclScl = rows->addAction(QStringLiteral("Распределение ответов..."), this,
                                &TFormEys::DistributionCommand);
    QMenu* inter = menuBar()->addMenu(QStringLiteral("Интерпретация"));
    mnInter = inter->addAction(QStringLiteral("ИНТЕРПРЕТАЦИЯ"), this, &TFormEys::InterpretCommand);
    inter->addSeparator();
    mnChoise1 = inter->addAction(QStringLiteral("Выбор 1"));
    mnChoise2 = inter->addAction(QStringLiteral("Выбор 2"));
    for (int k = 1; k <= 2; ++k) {
        QAction* a = k == 1 ? mnChoise1 : mnChoise2;
        a->setObjectName(QStringLiteral("mnChoise%1").arg(k));
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this, k](bool on) { SetInterpretChoice(k, on); });
    }
    QMenu* card = menuBar()->addMenu(QStringLiteral("Картотека"));
    mnExport = card->addAction(QStringLiteral("Экспорт картотеки"), this, &TFormEys::ExportCommand);
    card->addSeparator();
    mnSelect = card->addAction(QStringLiteral("Фильтровать ..."), this, &TFormEys::FilterCommand);
    mnUndoF = card->addAction(QStringLiteral("Сбросить фильтр"), this,
                              &TFormEys::UndoFilterCommand);
    // Filled when the card index is bound to its table.
    mnSort = new QMenu(QStringLiteral("Сортировка"), this);
    card->addMenu(mnSort);
    QMenu* options = menuBar()->addMenu(QStringLiteral("Опции"));
    mnColor = options->addAction(QStringLiteral("Настройка..."), this, &TFormEys::SettingsCommand);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    mm51 = help->addAction(QStringLiteral("???"), this, [this] {
        ShowHelpTopic(kStatusPosition, ProgramDir, 1);
        SetCurrentDir(ProgramDir);
    });

    pupMnRslt = new QMenu(this);
    pupMnRslt->setObjectName(QStringLiteral("pupMnRslt"));
    pupMnRslt->addAction(QStringLiteral("Добавить запись..."), this, &TFormEys::NewRowCommand);
    // The popup shares these actions with the menu bar, so a change to one of them shows in both
    // places.
    pupMnRslt->addAction(mnFreeCh);
    pupMnRslt->addAction(mnDelRes);
    pupMnRslt->addAction(mnMarkAll);
    pupMnRslt->addSeparator();
    pupMnRslt->addAction(mnSendRep);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pupMnRslt->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    DBGridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridSbj, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu lives on the stack for one click. addMenu does not take ownership, so mnSort
        // outlives it and stays in the menu bar.
        QMenu menu;
        menu.addMenu(mnSort);
        menu.exec(DBGridSbj->viewport()->mapToGlobal(p));
    });
}

// Brings the window to life in a fixed order: startup check, database, tables, views bound to
// them, settings, then the subject and row to begin with. False means that the window must not be
// used; after a database error the startup object has been closed as well.
bool TFormEys::start(const QString& startParam)
{
    if (!startup_.begin(this, startParam))
        return false;
    database = startup_.openDatabase(this);
    if (!database)
        return false;
    try {
        openTables();
        bindViews();
        // The result is kept for closeEvent, which writes the settings back only if they were
        // found here.
        settingsFound_ = LoadColourSettings(*TblFont, settings, initRecord_);
        startup_.locateSubject(this, *tblSbj);
        startup_.locateResult(*TblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    lblTestName->setText(windowTitle());
    for (int k = 0; k < 6; ++k)
        lblPro[k]->setText(tblName->isEmpty()
                               ? QString()
                               : tblName->asString(QStringLiteral("Fld%1").arg(k + 1)));
    refreshCount();
    updateFilterCommands();
    // Switched on after the lookups above, because rowChanged ignores scrolling until then. The
    // single ShowCurrentLush below draws the row they settled on.
    handlersOn_ = true;
    RefreshOn = true;
    ShowCurrentLush();
    GridAnsw->setFocus();
    return true;
}

void TFormEys::openTables()
{
    // Creates a table and opens it at once. The tables that need a link, a filter or an existence
    // check before opening are created by hand below.
    auto table = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    tblSbj = table(QStringLiteral("tblSubjects.DB"));
    // Linked before opening, so that only the current subject's rows are ever read.
    TblRslt = std::make_unique<db::Table>(database, QStringLiteral("LushRslt.DB"), this);
    TblRslt->setMasterLink(tblSbj.get(), {kNoSbj}, {QStringLiteral("NoSubject")});
    TblRslt->open();
    TblDPSName = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), this);
    tblName = table(QStringLiteral("DPSName.DB"));
    TblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    // The settings table may be absent; it then stays closed and the start goes on.
    if (TblFont->exists())
        TblFont->open();
    // The interpretation texts; the interpretation window keeps only those of its pairs.
    TableInt = std::make_unique<db::Table>(database, QStringLiteral("LushIntTbl"), this);
    TableInt->setFilter(QStringLiteral("id<0"));
    TableInt->setFiltered(true);
    TableInt->open();
}

void TFormEys::bindViews()
{
    SbjIndex = new SubjectCardIndex(DBGridSbj, EditFind, tblSbj.get(), {}, this);
    SbjIndex->enableMultiSelection();
    const QList<QAction*> sorts = SbjIndex->addSortCommands(mnSort);
    // The actions are taken by position, so this order must follow the one in which
    // addSortCommands returns them, and it must return at least four.
    pmSortRegNo = sorts[0];
    pmSortFIO = sorts[1];
    pmSortBD = sorts[2];
    pmSortSex = sorts[3];
    BindTableGrid(DBGrid1, TblRslt.get(), {{QStringLiteral("Date"), QStringLiteral("      Дата")}});
    // The row the subject's mark names is drawn bold and blue.
    DBGrid1->setItemDelegate(
        new MarkDelegate([this](int row) { return IsMarkedRow(*tblSbj, *TblRslt, row); }, DBGrid1));
    // An item view gets its key events itself, but mouse events arrive at its viewport. The result
    // grid therefore needs the filter on both, while the card index needs it for mouse presses
    // only.
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    DBGridSbj->viewport()->installEventFilter(this);
    // The detail table follows its master first, so one handler sees subject and row together.
    connect(TblRslt.get(), &db::Table::afterScroll, this, &TFormEys::rowChanged);
    connect(tblSbj.get(), &db::Table::afterScroll, this, &TFormEys::rowChanged);
}

qint64 TFormEys::currentNoT() const
{
    // 0 stands for no row, both in comparisons with shownNoT_ and in an edit that has no row to go
    // to yet.
    return TblRslt->isEmpty() ? 0 : TblRslt->asInt64(kNoT);
}

void TFormEys::rowChanged()
{
    if (!handlersOn_ || !RefreshOn)
        return;
    const int sbj = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    // Both tables can signal for one move, and a refresh may end on the same row; without this
    // test the view would be reloaded for nothing.
    if (sbj == shownSbj_ && currentNoT() == shownNoT_)
        return;
    // Edits belong to the row they were typed for. They are stored or dropped here, before
    // ShowCurrentLush overwrites result with the choices of the new row.
    if (pending && (pending->noSbj != sbj || pending->noT != currentNoT()))
        SaveEdits(false);
    ShowCurrentLush();
}

void TFormEys::ShowCurrentLush()
{
    shownSbj_ = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    shownNoT_ = currentNoT();
    // Edits not yet stored win over the Resp in the table, so redrawing the same row does not wipe
    // what was typed. Both the subject and the row number must match, because 0 as a row number
    // can occur for several subjects.
    const bool own = pending && pending->noSbj == shownSbj_ && pending->noT == shownNoT_;
    if (own)
        result.Choice = pending->choices;
    else
        result.LoadLushChoices(TblRslt->isEmpty() ? QByteArray()
                                                  : TblRslt->asBytes(QStringLiteral("Resp")));
    ShowIndices();
    FillEditorRow(1 - EditorRow);
    FillEditorRow(EditorRow);
    const QString test = tblSbj->isEmpty() ? QString() : tblSbj->asString(QStringLiteral("Test"));
    // kStatusPosition counts from 1 and the string from 0. A Test field too short to hold the
    // character reads as '0', the value StatusFromRows gives when no row has two valid choices.
    StatusChar = test.size() >= kStatusPosition ? test.at(kStatusPosition - 1) : QLatin1Char('0');
    DBEditTest->setText(TblRslt->isEmpty() ? QString() : QString::number(shownNoT_));
    DBEditRegNo->setText(tblSbj->isEmpty() ? QString() : QString::number(shownSbj_));
    lblFio->setText(tblSbj->asString(QStringLiteral("FIO")));
    lblSex->setText(tblSbj->asString(QStringLiteral("Sex")));
    lblBDay->setText(text::dateToText(tblSbj->asDate(QStringLiteral("BDay"))));
    DBEditDate->setDate(TblRslt->isEmpty() ? QDate() : TblRslt->asDate(QStringLiteral("Date")));
    DBEditDate->setEnabled(!TblRslt->isEmpty());
    DBNvgtr->setEnabled(!TblRslt->isEmpty());
    showAttributes();
    ShowAgeText();
    btnSave->setEnabled(pending.has_value());
}

void TFormEys::PostTestingDate()
{
    // Cleared before the message box can open: the box takes the focus, the field then reports
    // editingFinished again, and the date would be posted a second time.
    DBEditDate->setModified(false);
    try {
        const QString problem = StoreTypedTestingDate(*tblSbj, *TblRslt, DBEditDate->text());
        if (!problem.isEmpty()) {
            ui::error(this, problem);
            // The typed text stays in the field for correction. On the other ways out
            // ShowCurrentLush replaces it with the date held in the table.
            return;
        }
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    ShowCurrentLush();
}

void TFormEys::showAttributes()
{
    for (int n = 1; n <= 6; ++n)
        BoxLbl[n - 1]->setText(SubjectAttribute(*tblSbj, n, *TblDPSName));
}

void TFormEys::ShowAgeText()
{
    lblAge->setText(QStringLiteral("Возраст"));
    // Without a subject, a row or a testing date there is no age to work out, so the bare caption
    // set above remains.
    if (TblRslt->isEmpty() || tblSbj->isEmpty() || TblRslt->isNull(QStringLiteral("Date")))
        return;
    const int age = ResultRowAge(*tblSbj, *TblRslt);
    if (age < 0) {
        ui::error(this, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return;
    }
    // Shown from the dates, never written: showing a row is a read.
    lblAge->setText(QStringLiteral("Возраст  ") + text::ageText(age));
}

void TFormEys::ShowIndices()
{
    // Off while aside has a window open, so that the bars drawn by showStatBar are not replaced by
    // those of the current row.
    if (!chartOn_)
        return;
    std::array<std::array<double, 4>, 2> values{};
    std::array<bool, 2> valid{};
    for (int k = 1; k <= 2; ++k) {
        // An invalid choice leaves its values at zero here; drawIndexBars ignores them and goes by
        // the valid flag.
        valid[k - 1] = result.CalcNormDeviation(k);
        if (valid[k - 1]) {
            result.CalcLateMainColours(k);
            result.CalcEarlyExtraColours(k);
            values[k - 1] = result.Index[k - 1];
        }
    }
    drawIndexBars(values, valid);
}

void TFormEys::drawIndexBars(const std::array<std::array<double, 4>, 2>& values,
                             const std::array<bool, 2>& valid)
{
    // clear deletes the old sets, and append hands the new ones to the series, so nothing here has
    // to free them.
    bars_->clear();
    for (int k = 0; k < 2; ++k) {
        auto* set = new QBarSet(QStringLiteral("Выбор %1").arg(k + 1));
        if (valid[k]) {
            const auto& idx = values[k];
            *set << idx[VK] << idx[SO] << idx[UK] << idx[UT];
            set->setColor(kChoiceColour[k]);
        } else {
            *set << 100 << 100 << 100 << 100;
            set->setColor(kInvalidColour);
        }
        bars_->append(set);
    }
}

void TFormEys::FillEditorRow(int r)
{
    // A reference, so the padding to eight characters goes back into result and the loop below can
    // read every place.
    ColourChoice& ch = result.Choice[r];
    ch = ch.leftJustified(8, ' ', true);
    // 0 means that no place has been chosen in this row yet; the search then starts at place 1.
    if (EditorCursor[r] == 0)
        EditorCursor[r] = NextFreePosition(ch, EditorCursor[r]);
    for (int i = 0; i < 8; ++i) {
        const char c = ch.at(i);
        const bool digit = c >= '0' && c <= '7';
        auto* item = new QTableWidgetItem(QStringLiteral("  ") +
                                          (digit ? QString(QLatin1Char(c)) : QStringLiteral(" ")));
        // The table takes the item over and deletes the one it replaces.
        GridAnsw->setItem(r, i, item);
    }
    // The colour buttons and the current cell belong to the row being edited, so filling the other
    // row must leave them alone.
    if (r != EditorRow)
        return;
    for (int i = 0; i < 8; ++i) {
        const bool used = ch.contains(char('0' + i));
        const QColor face = text::fromBgr(used ? EditorPalette[8] : EditorPalette[i]);
        const QColor ink = used || i == 4 ? QColor(Qt::gray) : QColor(Qt::white);
        // a style sheet paints the face solid in every widget style
        Pan[i]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; "
                                             "border: 2px %3 #808080; }")
                                  .arg(face.name(), ink.name(),
                                       used ? QStringLiteral("inset") : QStringLiteral("outset")));
    }
    GridAnsw->setCurrentCell(r, EditorCursor[r] - 1);
}

void TFormEys::MarkEditsPending()
{
    if (tblSbj->isEmpty())
        return;
    // The subject and row are noted at the first change only. Later changes replace the choices,
    // so the edit stays tied to the row where it began.
    if (!pending) {
        pending = LushEdit{};
        pending->noSbj = tblSbj->asInt(kNoSbj);
        pending->noT = currentNoT();
    }
    pending->choices = result.Choice;
    btnSave->setEnabled(true);
}

void TFormEys::PlaceOrRemove(int colour)
{
    if (tblSbj->isEmpty())
        return;
    EditorActive = true;
    ColourChoice& ch = result.Choice[EditorRow];
    const EditorStep step = PlaceOrRemoveColour(ch, EditorCursor[EditorRow], colour);
    // Nothing changes when the colour is unused but the cursor stands on a filled place; no edit
    // is then recorded.
    if (!step.changed)
        return;
    EditorCursor[EditorRow] = step.cursor;
    MarkEditsPending();
    FillEditorRow(EditorRow);
}

void TFormEys::selectEditorCell(int row, int column)
{
    EditorActive = true;
    EditorCursor[row] = column + 1;
    // Within one row only the cursor moves. Another row has other colours in use, so the buttons
    // must be repainted for it.
    if (row != EditorRow) {
        EditorRow = row;
        FillEditorRow(row);
    }
}

void TFormEys::keyPressEvent(QKeyEvent* e)
{
    if (EditorActive && !EditFind->hasFocus()) {
        const int key = e->key();
        // Digits from the numeric keypad are left to the default handling; only the main digit
        // keys place colours.
        if (key >= Qt::Key_0 && key <= Qt::Key_7 && !(e->modifiers() & Qt::KeypadModifier)) {
            PlaceOrRemove(key - Qt::Key_0);
            return;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            EditorRow = 1 - EditorRow;
            FillEditorRow(EditorRow);
            return;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            int& c = EditorCursor[EditorRow];
            // The cursor stops at places 1 and 8, unlike NextFreePosition, which wraps around.
            c = std::clamp(c + (key == Qt::Key_Left ? -1 : 1), 1, 8);
            GridAnsw->setCurrentCell(EditorRow, c - 1);
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

bool TFormEys::eventFilter(QObject* watched, QEvent* e)
{
    // the editor grid would take digits and arrows for itself
    if (watched == GridAnsw && e->type() == QEvent::KeyPress) {
        // The event counts as handled even when the editor has no use for the key, so the grid
        // never moves its current cell by itself and stays in step with EditorCursor.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    // A double click or Enter on a result row marks it (or takes the mark away).
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        ToggleMarkedRow();
        return true;
    }
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ToggleMarkedRow();
            return true;
        }
    }
    // Typing the testing date takes the keys away from the choice editor.
    if (watched == DBEditDate && e->type() == QEvent::FocusIn)
        EditorActive = false;
    // Work in the card index takes the keys away from the choice editor.
    if (watched == DBGridSbj->viewport() && e->type() == QEvent::MouseButtonPress)
        EditorActive = false;
    // The focus and mouse cases above fall through to here, so the date field and the card index
    // still receive their events.
    return QMainWindow::eventFilter(watched, e);
}

// Rereads both tables without rowChanged running in between, then goes to row noT if it is above
// 0. The caller has to redraw, since no scroll signal is acted on here.
void TFormEys::refreshTablesAt(qint64 noT)
{
    handlersOn_ = false;
    tblSbj->refresh();
    TblRslt->refresh();
    if (noT > 0)
        TblRslt->locate(kNoT, noT);
    handlersOn_ = true;
}

// Returns true when nothing stands in the way of going on: no edits, edits stored, or edits given
// up by the operator. False means that storing failed and the edits are still pending, so a
// command that is about to move or change rows should stop.
bool TFormEys::SaveEdits(bool silent)
{
    if (!pending)
        return true;
    // Any answer but Yes, closing the box included, gives the edits up. The silent form never asks
    // and always tries to store.
    if (!silent &&
        ui::showMessage(this, QStringLiteral("Результаты не сохранены. Сохранить?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        pending.reset();
        btnSave->setEnabled(false);
        return true;
    }
    // The table may already stand on another row than the edits, since rowChanged calls this after
    // the move.
    const qint64 here = currentNoT();
    const bool sameRow = pending->noT == here && !tblSbj->isEmpty() &&
                         pending->noSbj == tblSbj->asInt(kNoSbj);
    qint64 written = 0;
    try {
        ColourResult stored;
        written = StoreLushEdit(database, *pending, false, stored);
    } catch (const db::Error& e) {
        reportDbError(e);  // the edits stay pending, so nothing typed is lost
        return false;
    }
    pending.reset();
    btnSave->setEnabled(false);
    // Stays where the operator is. Edits of row 12 saved after a move to row 15 return to 15;
    // edits of the current row, or a save with no current row, go to the row just written.
    refreshTablesAt(sameRow || here == 0 ? written : here);
    return true;
}

void TFormEys::SaveCommand()
{
    // Without pending edits the choices on screen are taken as the edit. With no subject
    // MarkEditsPending does nothing, and SaveEdits then returns true at once.
    if (!pending)
        MarkEditsPending();
    if (SaveEdits(true))
        ShowCurrentLush();
}

void TFormEys::ResetChoiceCommand()
{
    if (tblSbj->isEmpty())
        return;
    // Clears the row under the editor cursor only. The other choice goes into the edit as it
    // stands, and the save follows without a question.
    result.Choice[EditorRow] = BlankChoice();
    EditorCursor[EditorRow] = 1;
    MarkEditsPending();
    SaveEdits(true);
    ShowCurrentLush();
    GridAnsw->setCurrentCell(EditorRow, 0);
}

void TFormEys::NewRowCommand()
{
    if (tblSbj->isEmpty() || !SaveEdits(false))
        return;
    writeRows([this] { NewLushRow(true, *TblRslt, 0); });
}

// Runs work that adds or removes result rows with scrolling ignored. Whether it succeeds or ends
// in a database error, the editor returns to the first place of choice 1 and the view is loaded
// again, since the current row may be a different one.
void TFormEys::writeRows(const std::function<void()>& work)
{
    handlersOn_ = false;
    try {
        work();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    handlersOn_ = true;
    EditorCursor = {1, 1};
    EditorRow = 0;
    ShowCurrentLush();
}

void TFormEys::DeleteRowCommand()
{
    if (!CheckRowDeletable(this, *TblRslt))
        return;
    // Noted before the deletion, after which the current row is another one.
    const qint64 noT = currentNoT();
    // edits typed for another row are stored (or dropped by the operator) before it goes
    if (pending && pending->noT != noT && !SaveEdits(false))
        return;
    if (!ui::confirmDeletion(this, QStringLiteral("Данная запись удаляется из картатеки. Удалить?")))
        return;
    writeRows([&] {
        DeleteLushRow(*tblSbj, *TblRslt);
        // An edit of the deleted row must go with it, or the next save would be aimed at a row
        // that no longer exists.
        if (pending && pending->noT == noT)
            pending.reset();
    });
}

void TFormEys::TestFlow()
{
    // Pending edits are settled last, so the operator is not asked about them when no testing can
    // begin anyway.
    if (tblSbj->isEmpty() || !CheckTestingAllowed(this) || !SaveEdits(false))
        return;
    const bool wasActive = EditorActive;
    EditorActive = false;
    SaveChoice = 0;
    static CardRandom random;  // one generator for the run: a fixed seed repeats its orders
    random.SeedRandom(settings.Seed, QTime::currentTime());
    ColourRun run(random, settings.CardsToPick);
    run.start();
    CurRsltSumm = TblRslt->isEmpty() ? 0 : TblRslt->asInt(QStringLiteral("Summ"));
    CurRsltDate = TblRslt->isEmpty() ? QString()
                                     : text::dateToText(TblRslt->asDate(QStringLiteral("Date")));
    centralWidget()->hide();
    {
        // The test window works on run and is destroyed at the end of this block; run lives on, so
        // its buffers can be read below.
        TFormTest screen(run, settings, this);
        screen.exec();
    }
    centralWidget()->show();
    // The choices are passed on even if the run was broken off; places not taken are blanks.
    SaveAfterColourTest({run.Buffer[0], run.Buffer[1]});
    EditorActive = wasActive;
}

void TFormEys::SaveAfterColourTest(const std::array<ColourChoice, 2>& choices)
{
    // A subject filter once threw the finished testing away here; it is stored like any other,
    // and the filter stays as it was.
    if (tblSbj->isEmpty())
        return;
    qint64 noT = 0;
    TestingSave save;
    save.hasRow = !TblRslt->isEmpty();
    // Called back with the operator's decision. Replacing uses the current row number; any other
    // action that stores passes 0, the mark for no existing row. The number written comes back
    // through noT, so the tables can be moved to it afterwards.
    save.store = [&](SaveAction action) {
        LushEdit edit;
        edit.noSbj = tblSbj->asInt(kNoSbj);
        edit.noT = action == SaveAction::ReplaceRow ? currentNoT() : 0;
        edit.choices = choices;
        ColourResult stored;
        noT = StoreLushEdit(database, edit, true, stored);
    };
    // one line per choice: the colour numbers in the order picked
    save.answersText = [&] {
        // The line number i counts from 1. Trimming drops the blanks that an unfinished choice has
        // at its end.
        return AnswerLines(2, [&](int i) { return QString::fromLatin1(choices[i - 1]).trimmed(); });
    };
    // Nothing was written, so the tables and the editor stay as they were.
    if (SaveTesting(this, save) == SaveAction::Discard)
        return;
    try {
        refreshTablesAt(noT);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    EditorCursor = {1, 1};
    EditorRow = 0;
    ShowCurrentLush();
}

void TFormEys::SettingsCommand()
{
    TFormSColor dialog(settings, this);
    dialog.exec();
    // Taken over however the dialog was closed. They are in force from the next testing and reach
    // the database in closeEvent.
    settings = dialog.settings();
}

void TFormEys::closeEvent(QCloseEvent* e)
{
    // A window can get more than one close event; the questions, the writing and the closing of
    // the tables must happen once.
    if (!closing_) {
        closing_ = true;
        // Comes before startup_.close, because storing the edits still needs the open tables.
        SaveEdits(false);
        if (settingsFound_) {
            try {
                StoreColourSettings(*TblFont, settings, initRecord_);
            } catch (const db::Error& err) {
                reportDbError(err);
            }
        }
        startup_.close(tblSbj.get(), TblRslt.get());
    }
    QMainWindow::closeEvent(e);
}

void TFormEys::reportDbError(const db::Error& e)
{
    ui::error(this, e.message());
}

// ---- Card index: counts, filter, marks ----------------------------------------------------------

void TFormEys::refreshCount()
{
    lblSbjCount->setText(QString::number(tblSbj->recordCount()));
}

void TFormEys::updateFilterCommands()
{
    mnUndoF->setEnabled(FilterOn);
    btnUndoFltr->setEnabled(FilterOn);
}

void TFormEys::FilterCommand()
{
    // The filter can move the card index to another subject, so edits are settled while their row
    // is still the current one.
    if (!SaveEdits(false))
        return;
    QStringList captions;
    for (QLabel* l : lblPro)
        captions << l->text();
    quietly([&] {
        RunSubjectFilter(this, *tblSbj, *TblRslt, captions);
        // The card index is filtered; the subject's rows all stay in view.
        if (FilterOn)
            TblRslt->setFiltered(false);
    });
    refreshCount();
    updateFilterCommands();
    shownSbj_ = -1;
    ShowCurrentLush();
}

void TFormEys::UndoFilterCommand()
{
    quietly([this] { UndoSubjectFilter(*tblSbj, *TblRslt); });
    refreshCount();
    updateFilterCommands();
    shownSbj_ = -1;
    ShowCurrentLush();
}

// Runs work with scrolling ignored and reports a database error instead of passing it on, so
// handlersOn_ is switched on again in that case too. Unlike writeRows it redraws nothing and
// leaves the editor cursor alone; the caller does what is needed.
void TFormEys::quietly(const std::function<void()>& work)
{
    handlersOn_ = false;
    try {
        work();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    handlersOn_ = true;
}

void TFormEys::ToggleMarkedRow()
{
    // The qualifier is needed: inside the class the plain name finds this method, not the function
    // that does the work.
    quietly([this] { UnitC0mm0n::ToggleMarkedRow(*tblSbj, *TblRslt); });
    // MarkDelegate asks for the mark while painting, so a repaint is enough and no row has to be
    // read into the editor again.
    DBGrid1->viewport()->update();
}

void TFormEys::MarkAllCommand()
{
    if (!SaveEdits(false))
        return;
    quietly([this] { MarkRowsOfCurrentDate(*tblSbj, *TblRslt); });
    DBGrid1->viewport()->update();
}

// ---- Windows over the card index ----------------------------------------------------------------

void TFormEys::aside(const std::function<void()>& window)
{
    // -1 notes an empty table, for which there is no position to restore.
    const qint64 sbjKey = tblSbj->isEmpty() ? -1 : tblSbj->currentKey();
    const qint64 rsltKey = TblRslt->isEmpty() ? -1 : TblRslt->currentKey();
    handlersOn_ = false;
    chartOn_ = false;
    try {
        window();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // A separate try, so the positions are restored even if the window ended in a database error.
    // The subject goes first: the result table is linked to it and holds only that subject's rows.
    try {
        if (sbjKey >= 0)
            tblSbj->locateKey(sbjKey);
        if (rsltKey >= 0)
            TblRslt->locateKey(rsltKey);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // Must be on again before ShowCurrentLush, or ShowIndices would return early and leave the
    // last statistics bars on the chart.
    chartOn_ = true;
    handlersOn_ = true;
    SetCurrentDir(ProgramDir);
    shownSbj_ = -1;
    ShowCurrentLush();
}

void TFormEys::StatisticsCommand(StatMode mode)
{
    if (!SaveEdits(false))
        return;
    statMode = mode;
    // The click has already flipped the mark of this checkable action, so it is set again from the
    // mode that was chosen.
    mnInd->setChecked(mode == StatMode::Individual);
    // Only the individual statistics depend on the current subject having rows; the group mode
    // goes on without them.
    if (mode == StatMode::Individual && TblRslt->isEmpty()) {
        ui::showMessage(this, QStringLiteral("Операция невозможна. Пустая таблица результов"),
                        ui::Icon::None, QMessageBox::Ok);
        return;
    }
    aside([&] {
        EditorActive = false;
        TFormStat dlg(mode, *tblSbj, *TblRslt,
                      [this](StatMode m, const StatBar& bar) { showStatBar(m, bar); }, this);
        // over the card index
        dlg.move(DBGridSbj->mapToGlobal(QPoint(0, 0)));
        dlg.exec();
        EditorActive = true;
    });
}

void TFormEys::showStatBar(StatMode mode, const StatBar& bar)
{
    // The label has two meanings. For one subject it is the bar's number 1, 2, ... in row order
    // and serves as the record number; for the group it is the subject's NoSbj.
    if (mode == StatMode::Individual)
        TblRslt->setRecNo(bar.label);
    else
        tblSbj->locate(kNoSbj, bar.label);
    // Drawn directly, because ShowIndices is switched off while the statistics window is open. The
    // age is renewed for the row or subject just reached.
    drawIndexBars(bar.value, bar.valid);
    ShowAgeText();
}

void TFormEys::DistributionCommand()
{
    if (!SaveEdits(false))
        return;
    aside([&] {
        // The sample is the card index as the selection restricts it.
        WithSelectedSubjects(*tblSbj, *TblRslt, [&] {
            // The dialog runs inside the callback, so the restriction to the selected subjects
            // holds for as long as it is open.
            UnitSpclScl::TFormSpclScl dlg(LushSpclScl(settings), database, *tblSbj, this);
            dlg.exec();
        });
    });
    refreshCount();
}

void TFormEys::ExportCommand()
{
    if (!SaveEdits(false))
        return;
    {
        TFormExport dlg(this);
        dlg.helpContext = 16;
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope))
        return;
    // The low four bits choose the subjects: 0 the current one, 1 those in SlctSbj, 2 the whole
    // card index. Higher bits are masked off, so 17 also gives 1.
    const int scope = ExportScope & 15;
    QVector<int> only;
    if (scope == 0 && !tblSbj->isEmpty())
        only << tblSbj->asInt(kNoSbj);
    if (scope == 1)
        only = SlctSbj;
    SaveNameRule rule;
    rule.overwriteQuestion = QStringLiteral("Файл %1 уже существует! Перезаписать ?");
    WriteTextFile(
        this, QStringLiteral("Люшер-файлы|*.lus|Текстовые|*.txt|Все файлы|*.*"), 1,
        [&](TextFileWriter& out) {
            try {
                // A null list stands for no restriction. An empty list is something else and is
                // passed on as such, for example for the current subject when the card index has
                // none.
                return WriteColourExport(OpenCardSample(*tblSbj, ExportCardFields(), *TblRslt,
                                                        LushExportRowFields(),
                                                        scope == 2 ? nullptr : &only),
                                         out);
            } catch (const db::Error& e) {
                reportDbError(e);
                // The error has been reported, so the writer is told that there is no content and
                // the exception goes no further.
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Нет испытуемых для экспорта."), rule);
}

// ---- Interpretation ------------------------------------------------------------------------------

void TFormEys::SetInterpretChoice(int k, bool on)
{
    InterpretChoice[k - 1] = on;
    QCheckBox* box = k == 1 ? CBoxCh1 : cBoxCh2;
    QAction* item = k == 1 ? mnChoise1 : mnChoise2;
    // The box and the menu item mirror each other. Changing one sends toggled and enters this
    // method again, but by then the states agree, which ends the exchange.
    if (box && box->isChecked() != on)
        box->setChecked(on);
    if (item && item->isChecked() != on)
        item->setChecked(on);
}

void TFormEys::InterpretCommand()
{
    if (tblSbj->isEmpty())
        return;
    // Stored without a question, since the interpretation must describe what is in the table. If
    // storing fails, the command stops and the edits stay.
    if (pending && !SaveEdits(true))
        return;
    ShowCurrentLush();
    if (!InterpretChoice[0] && !InterpretChoice[1]) {
        ui::warning(this, QStringLiteral("Установите флажки напротив выборов, по которым вы "
                                         "хотите получить интерпретацию."));
        return;
    }
    bool any = false;
    for (int k = 0; k < 2; ++k) {
        const bool valid = IsValidChoice(result.Choice[k]);
        if (!valid)
            ui::warning(this, QStringLiteral("Выбор%1: [").arg(k + 1) +
                                  QString::fromLatin1(result.Choice[k]) +
                                  QStringLiteral("] некорректен"));
        // One choice must be both valid and ticked. With choice 1 faulty and choice 2 valid but
        // not ticked, any stays false and nothing is interpreted. The warning above appears for a
        // faulty choice even if it is not ticked.
        any = any || (valid && InterpretChoice[k]);
    }
    if (!any) {
        ui::error(this, QStringLiteral("Интерпретация невозможна"));
        return;
    }
    ColourReportData data;
    data.subject.fio = tblSbj->asString(QStringLiteral("FIO"));
    data.subject.sex = tblSbj->asString(QStringLiteral("Sex"));
    data.subject.bday = text::dateToText(tblSbj->asDate(QStringLiteral("BDay")));
    data.subject.note = tblSbj->asString(QStringLiteral("Note"));
    if (!TblRslt->isEmpty()) {
        data.subject.testDate = text::dateToText(TblRslt->asDate(QStringLiteral("Date")));
        data.subject.age = text::ageText(TblRslt->asInt(QStringLiteral("Age")));
    }
    data.result = result;
    // Works on the copy, and after it is made: IndexLines also fills in Valid and the indices,
    // which the dialog receives together with the lines.
    const QStringList lines = IndexLines(data.result);
    data.interpret = InterpretChoice;
    try {
        TFormInter dlg(data, lines, *TableInt, this);
        dlg.exec();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    SetCurrentDir(ProgramDir);
    EditorActive = true;
    ShowCurrentLush();
    GridAnsw->setFocus();
}

}  // namespace varnel
