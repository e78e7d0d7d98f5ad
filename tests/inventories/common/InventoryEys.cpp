/*
 * Runs the main window shared by the inventories: card index, subject card, result rows, score
 * grid and the commands on them. Construction only names the window; buildWindow creates the
 * widgets and start then opens the tables and connects them. From there, moving to another subject
 * or result row reaches RegNoChange or DBEditTestChange, and both lead to ShowCurrentRslt, which
 * loads the row and redraws. RefreshOn, displayOn_ and chartOn_ hold back parts of that path while
 * a command moves through the tables, and shownNoT_ remembers which row is on screen.
 */
#include "InventoryEys.h"

#include <QVBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/CardRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/SubjectCard.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitFilter0.h"
#include "UnitItemScreen.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitOptn.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/core/ResultRows.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace UnitC0mm0n {

namespace {

// The first is the number of a result row, the second the field of the subject row that
// RegNoChange looks up among those numbers to choose the row to show.
const QString kNoT = QStringLiteral("NoT");
const QString kIntComm = QStringLiteral("IntComm");

}  // namespace

// Two names are derived from the folder word: "Abc" gives the guide "Abc/AbcHB" and the export
// word "AbcExport".
TInventoryParams::TInventoryParams(int noTest, const QString& folderWord, const QString& caption,
                                   int itemCount)
    : NoTest(noTest),
      FolderWord(folderWord),
      Caption(caption),
      ItemCount(itemCount),
      GuideFile(folderWord + QLatin1Char('/') + folderWord + QStringLiteral("HB")),
      ExportWord(folderWord + QStringLiteral("Export"))
{
}

// No widget exists after construction. buildWindow has to run before start, because start fills
// the panels, and startup_ receives the two callbacks that reset the scoring and store an edited
// card.
TInventoryEys::TInventoryEys(const TInventoryParams& params, QWidget* parent)
    : QMainWindow(parent),
      params_(params),
      startup_(params.FolderWord, {[this] {
                                       resetScoring();
                                       FltState = TFltState{};
                                   },
                                   [this] {
                                       if (cardDirty()) postCard();
                                   }})
{
    setObjectName(QStringLiteral("FormEys"));
    setWindowTitle(params_.Caption);
}

void TInventoryEys::buildWindow()
{
    QFrame* Pnl000 = BuildMainGround(this);

    // The order matters: buildMenus attaches the context menu to Panel4 from buildResults,
    // connects the filter buttons and sets their state, so the panels must exist first.
    buildCardIndex();
    buildSubjectCard();
    buildProfilePanel();
    buildResults();
    buildMenus();

    // The card index and the subject card span both rows. The profile lies above the results in
    // the wider third column.
    auto* grid = new QGridLayout(Pnl000);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    grid->addWidget(PnlDb, 0, 0, 2, 1);
    grid->addWidget(PanelSBJ, 0, 1, 2, 1);
    grid->addWidget(Panel2, 0, 2);
    grid->addWidget(Panel4, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 5);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    resize(1200, 720);
}

TInventoryEys::~TInventoryEys()
{
    // The views go before the tables they show, and no longer report to this window.
    destroying_ = true;
    // Left to Qt, the child widgets would be deleted in the base class destructor, after the table
    // members of this class are gone.
    delete centralWidget();
}

// ---- Layout ----------------------------------------------------------------------------------

void TInventoryEys::buildCardIndex()
{
    BuildCardIndexPanel(centralWidget(), *this, CardIndexBar::FiltersFirst);
    connect(DBNavigator1, &QToolButton::clicked, this, &TInventoryEys::postCard);
    connect(btnHelpK, &QToolButton::clicked, this, [this] { showHelp(7); });
    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
}

void TInventoryEys::buildSubjectCard()
{
    card_ = new SubjectCardPanel(centralWidget(), params_.Caption, *this, this);
    // Here the button stores the row's age.
    DBNvgtr->setText(QStringLiteral("✔"));
    DBNvgtr->setToolTip(QStringLiteral("Сохранить запись"));
    DBNvgtr->setAccessibleName(QStringLiteral("Сохранить запись"));
    connect(btnHelpS, &QToolButton::clicked, this, [this] { showHelp(6); });
    connect(DBNvgtr, &QToolButton::clicked, this,
            [this] { card_->updateRowAges(this, *TblSbj, *tblRslt); });

    // The score panel lies over the card's fields when shown.
    const DescriptionPanel d = BuildDescriptionPanel(PanelSBJ, QStringLiteral("Pnl45"),
                                                     QStringLiteral("memo1"), false);
    Pnl45 = d.frame;
    PnlScl = d.PnlScl;
    PnlScl->setText(QStringLiteral("  Фактор"));
    btnMaxPnl = d.btnMaxPnl;
    lblScore = d.lblScore;
    memo1 = d.text;
    // An index of -1 takes the closing branch of selectScale, which removes the mark and hides the
    // panel.
    connect(btnMaxPnl, &QToolButton::clicked, this, [this] { selectScale(-1, false); });
    card_->addOverlay(Pnl45);
}

void TInventoryEys::buildProfilePanel()
{
    Panel2 = MainPanel(centralWidget(), QStringLiteral("Panel2"));
    auto* v = new QVBoxLayout(Panel2);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto* bar = new QHBoxLayout;
    auto* Panel3 = TitleBar(QStringLiteral("   Личностный профиль"), Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    bar->addWidget(Panel3, 1);
    auto* BitBtn2 = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), Panel2,
                               QStringLiteral("BitBtn2"));
    bar->addWidget(BitBtn2);
    v->addLayout(bar);
    connect(BitBtn2, &QToolButton::clicked, this, [this] { showHelp(9); });

    buildProfile(v);
}

void TInventoryEys::buildResults()
{
    Panel4 = MainPanel(centralWidget(), QStringLiteral("Panel4"));
    auto* g = new QGridLayout(Panel4);
    g->setContentsMargins(2, 2, 2, 2);
    g->setSpacing(3);

    const RawScoreParts raw =
        BuildRawScores(Panel4, g, int(params_.ScaleAbbr.size()), 3, QStringLiteral("Wb"), {});
    lblNoAnsw = raw.lblNoAnsw;
    lblNoAnsw->setText(QStringLiteral("Число ответов"));
    GridScl = raw.GridScl;
    // The grid has one column per scale, so the column is the scale index and the row is ignored.
    // A click on the column already marked closes the score panel.
    connect(GridScl, &QTableWidget::cellClicked, this,
            [this](int, int column) { selectScale(column, false); });

    pnlMaxCorr = MainPanel(Panel4, QStringLiteral("pnlMaxCorr"));
    pnlMaxCorr->setToolTip(params_.MaxCorrHint);
    auto* mc = new QVBoxLayout(pnlMaxCorr);
    mc->setContentsMargins(2, 2, 2, 2);
    LblPROFILE = new QLabel(params_.MaxCorrCaption, pnlMaxCorr);
    LblPROFILE->setObjectName(QStringLiteral("LblPROFILE"));
    LblPROFILE->setAlignment(Qt::AlignCenter);
    mc->addWidget(LblPROFILE);
    if (params_.SexRuleBox) {
        CBSex = new QCheckBox(QStringLiteral("с учетом пола"), pnlMaxCorr);
        CBSex->setObjectName(QStringLiteral("CBSex"));
        mc->addWidget(CBSex);
        // The box decides which standard profiles are compared, so a result found under the other
        // setting must not be reused.
        connect(CBSex, &QCheckBox::toggled, this, [this] { nearestCurrent_ = false; });
    }
    // The label covers part of the panel and gets the mouse events there itself, so both are
    // watched for the click.
    pnlMaxCorr->installEventFilter(this);
    LblPROFILE->installEventFilter(this);
    g->addWidget(pnlMaxCorr, 2, 2, 2, 1, Qt::AlignTop);

    pnlStart = BuildStartButton(Panel4);
    g->addWidget(pnlStart, 2, 0, 2, 1);
    connect(pnlStart, &QPushButton::clicked, this, &TInventoryEys::MnTTestClick);

    const ResultRowsParts rows = BuildResultRows(Panel4, g, QStringLiteral("  Результаты"),
                                                 QStringLiteral("btnHelpRslt"),
                                                 QStringLiteral("DBGrid1"), this);
    rows.title->setObjectName(QStringLiteral("Panel9"));
    BtnNewT = rows.BtnNewT;
    btnHelpRslt = rows.help;
    DBGrid1 = rows.rows;
    connect(BtnNewT, &QToolButton::clicked, this, &TInventoryEys::mnAddTestClick);
    connect(btnHelpRslt, &QToolButton::clicked, this, [this] { showHelp(11); });
    // The menu is fetched through a function because pmenuRslt is created later, in buildMenus;
    // passing the pointer here would hand over its value from before that.
    WireResultRows(DBGrid1, [this] { toggleMarkedRow(); }, [this] { return pmenuRslt; });
}

void TInventoryEys::buildMenus()
{
    // Adds one command and, when slot is given, stores the action so that other menus and methods
    // can use it. A handler of nullptr leaves the command visible but disabled.
    auto add = [this](QMenu* m, const QString& text, QAction** slot, auto handler) {
        QAction* a = m->addAction(text);
        if (slot) *slot = a;
        if constexpr (!std::is_same_v<decltype(handler), std::nullptr_t>)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false);  // its window is not part of this build yet
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    QMenu* send = file->addMenu(QStringLiteral("Послать результат"));
    add(send, QStringLiteral("Файл..."), &mnExpoFile, &TInventoryEys::mnSendtoFClick);
    add(send, QStringLiteral("Принтер..."), &mnExpoPrinter, &TInventoryEys::mnSendtoPrntClick);
    add(file, QStringLiteral("Копировать опросник..."), &mnSendQstn, &TInventoryEys::mnSendQstnClick);
    file->addSeparator();
    add(file, QStringLiteral("Выход"), &MnSExit, &QWidget::close);
    MnSExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* test = menuBar()->addMenu(QStringLiteral("Тестирование"));
    add(test, QStringLiteral("Тест..."), &MnTTest, &TInventoryEys::MnTTestClick);
    add(test, QStringLiteral("Руководство..."), &mnGuid,
        [this] { OpenGuidePdf(this, params_.GuideFile); });

    QMenu* rslt = menuBar()->addMenu(QStringLiteral("Результаты"));
    add(rslt, QStringLiteral("Просмотр записи..."), &mnViewRslt, &TInventoryEys::mnViewRsltClick);
    QMenu* rsend = rslt->addMenu(QStringLiteral("Послать результат"));
    add(rsend, QStringLiteral("Файл..."), &mnSendtoF, &TInventoryEys::mnSendtoFClick);
    add(rsend, QStringLiteral("Принтер..."), &mnSendtoPrnt, &TInventoryEys::mnSendtoPrntClick);
    add(rslt, QStringLiteral("Распределение ответов..."), &mnSpScl, &TInventoryEys::mnSpSclClick);
    rslt->addSeparator();
    add(rslt, QStringLiteral("Новое тестирование"), &mnAddTest, &TInventoryEys::mnAddTestClick);
    add(rslt, QStringLiteral("Удалить запись..."), &MnDelRslt, &TInventoryEys::MnDelRsltClick);
    // Without this option mnMarkAll is not assigned, which is why the context menu below tests it
    // before adding it.
    if (params_.MarkAllByDate)
        add(rslt, QStringLiteral("Пометить все с данной датой"), &mnMarkAll,
            &TInventoryEys::mnMarkAllClick);

    const CardIndexMenu card = AddCardIndexMenu(
        menuBar(), this, [this] { btnExpoKClick(); }, [this] { MkFilterClick(); },
        [this] { BtnUndoFltrClick(); });
    MkExport = card.MkExport;
    MkFilter = card.MkFilter;
    mnUndoFltR = card.mnUndoFltR;
    mnSort = card.mnSort;  // filled when the card index is bound to its table

    // When the configured menu name is "Опции" the profiles command goes into the options menu.
    // Any other name gets a menu of its own, created first so that it stands to the left of
    // "Опции".
    const bool ownMenu = params_.ProfilesMenu != QStringLiteral("Опции");
    if (ownMenu) profilesMenu_ = menuBar()->addMenu(params_.ProfilesMenu);
    QMenu* opts = menuBar()->addMenu(QStringLiteral("Опции"));
    add(opts, QStringLiteral("Настройка..."), &mnSetup, &TInventoryEys::mnSetupClick);
    if (!ownMenu) profilesMenu_ = opts;
    add(profilesMenu_, params_.ProfilesCaption, &mnSPro, &TInventoryEys::mnSProClick);
    mnfunny = opts->addAction(params_.MultiColorCaption);
    mnfunny->setCheckable(true);
    connect(mnfunny, &QAction::toggled, this, [this] { drawChartsAndReselect(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    add(help, QStringLiteral("???"), &mnHelp, [this] { showHelp(1); });

    pmenuRslt = new QMenu(this);
    pmenuRslt->setObjectName(QStringLiteral("pmenuRslt"));
    // The context menu reuses the action objects of the menu bar, so text, handler and enabled
    // state stay the same in both places.
    pmenuRslt->addAction(mnViewRslt);
    QMenu* psend = pmenuRslt->addMenu(QStringLiteral("Послать результат"));
    psend->addAction(mnSendtoF);
    psend->addAction(mnSendtoPrnt);
    pmenuRslt->addAction(mnAddTest);
    pmenuRslt->addAction(MnDelRslt);
    if (mnMarkAll) pmenuRslt->addAction(mnMarkAll);
    Panel4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmenuRslt->popup(Panel4->mapToGlobal(p)); });

    connect(btnFilter, &QToolButton::clicked, this, &TInventoryEys::MkFilterClick);
    connect(BtnUndoFltr, &QToolButton::clicked, this, &TInventoryEys::BtnUndoFltrClick);
    updateFilterCommands();
}

// ---- Start-up and close ------------------------------------------------------------------------

bool TInventoryEys::start(const QString& startParam)
{
    // The tables are opened and bound inside the callback handed to OpenProgram. When that call
    // reports failure, the window stays unfilled and started_ is not set here.
    if (!OpenProgram(startup_, this, startParam, database, [this] {
            openTables();
            bindViews();
        }))
        return false;
    // With RefreshOn set, moving to the starting subject runs the full RegNoChange. It is cleared
    // before displayInit, which sets it again and draws the first result.
    RefreshOn = true;
    // The subject is located first because the result table holds the rows of the current subject.
    startup_.locateSubject(this, *TblSbj);
    startup_.locateResult(*tblRslt);
    RefreshOn = false;
    displayInit();
    started_ = true;
    return true;
}

void TInventoryEys::openTables()
{
    auto table = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    OpenSubjectTables(database, TestCatalog::row(params_.NoTest).resultTable + QStringLiteral(".db"),
                      this, TblSbj, tblRslt);
    TblQstn = table(params_.QstnTable);
    TblScl = table(params_.ScaleTable);
    // An inventory without standard profiles leaves tblSpro empty, and bringNearestUpToDate then
    // reports that nothing was found.
    if (!params_.TypesTable.isEmpty()) tblSpro = table(params_.TypesTable);
    OpenAttributeTables(database, this, TblDPSName, tblName);
    TblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    // The settings table may be absent. It then stays closed and fontTable returns null for it.
    if (TblFont->exists()) TblFont->open();
}

void TInventoryEys::bindViews()
{
    SbjIndex = new SubjectCardIndex(DBGridSbj, EditFind, TblSbj.get(),
                                    [this] {
                                        if (cardDirty()) postCard();
                                    },
                                    this);
    SbjIndex->enableMultiSelection();
    const QList<QAction*> sorts = SbjIndex->addSortCommands(mnSort);
    mnSortRegNo = sorts[0];
    mnSortFIO = sorts[1];
    mnSortBD = sorts[2];
    mnSortSex = sorts[3];

    BindTableGrid(DBGrid1, tblRslt.get(), {{QStringLiteral("Date"), QStringLiteral("      Дата")}});
    if (params_.DrawMarkedRow)
        DBGrid1->setItemDelegate(new MarkDelegate(
            [this](int row) { return IsMarkedRow(*TblSbj, *tblRslt, row); },
            this));

    // The detail link refreshes first (it connected first), so the handlers see the rows of
    // the subject now current.
    connect(TblSbj.get(), &db::Table::afterScroll, this, &TInventoryEys::RegNoChange);
    connect(tblRslt.get(), &db::Table::afterScroll, this, &TInventoryEys::DBEditTestChange);
}

void TInventoryEys::displayInit()
{
    Pnl45->hide();
    GridScl->setHorizontalHeaderLabels(params_.ScaleAbbr);
    card_->showAttributeCaptions(*tblName);
    refreshCounts();
    RefreshOn = true;
    fillCard();
    // The value -2 matches neither a row number nor the -1 that stands for no rows, so the next
    // DBEditTestChange cannot take the row for one already shown.
    shownNoT_ = -2;
    ShowCurrentRslt();
}

void TInventoryEys::closeEvent(QCloseEvent* e)
{
    startup_.close(TblSbj.get(), tblRslt.get());
    QMainWindow::closeEvent(e);
}

void TInventoryEys::refreshCounts() { lblSbjCount->setText(QString::number(TblSbj->recordCount())); }

void TInventoryEys::updateFilterCommands()
{
    mnUndoFltR->setEnabled(FilterOn);
    BtnUndoFltr->setEnabled(FilterOn);
}

void TInventoryEys::MkFilterClick()
{
    // An edited card is stored before the filter can move the table to another subject. The same
    // step opens the other commands that change the current row or read the stored card.
    if (cardDirty()) postCard();
    QStringList captions;
    for (QLabel* l : lblPro) captions << l->text();
    RunSubjectFilter(this, *TblSbj, *tblRslt, captions);
    refreshCounts();
    updateFilterCommands();
    fillCard();
    shownNoT_ = -2;
    DBEditTestChange();
}

void TInventoryEys::BtnUndoFltrClick()
{
    UndoSubjectFilter(*TblSbj, *tblRslt);
    refreshCounts();
    updateFilterCommands();
    fillCard();
    shownNoT_ = -2;
    DBEditTestChange();
}

void TInventoryEys::mnSetupClick()
{
    TFormOptn dlg(this, fontTable(),
                  [this] { return LoadInventoryDspSettings(fontTable(), params_.NoTest); });
    dlg.exec();
    // Puts the process directory back in case the dialog changed it. The other commands that open
    // windows end the same way.
    SetCurrentDir(ProgramDir);
}

db::Table* TInventoryEys::fontTable() const { return TblFont->isOpen() ? TblFont.get() : nullptr; }

void TInventoryEys::reportDbError(const db::Error& e) { ui::error(this, e.message()); }

void TInventoryEys::showHelp(int context)
{
    ShowHelpTopic(params_.NoTest, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

// ---- Record changes and the display ------------------------------------------------------------

void TInventoryEys::RegNoChange()
{
    // The card follows the subject even while RefreshOn is false; the steps below are left to the
    // command that cleared the flag.
    fillCard();
    if (!RefreshOn) return;
    if (params_.ClearOnEverySubject) {
        markedScale_ = -1;
        showMarker(-1);
        nearestCurrent_ = false;
        Pnl45->hide();
    }
    // With no result rows there is no row to move to, so the display is reset here and -1 is
    // recorded as the row shown.
    if (tblRslt->isEmpty()) {
        markedScale_ = -1;
        nearestCurrent_ = false;
        Pnl45->hide();
        shownNoT_ = -1;
        ShowCurrentRslt();
    } else if (tblRslt->recordCount() > 1) {
        // With several rows, the one whose number the subject row names is made current. That move
        // emits afterScroll, and DBEditTestChange draws the row if it is not the one on screen.
        tblRslt->locate(kNoT, TblSbj->asInt(kIntComm));
    }
    DBGridSbj->viewport()->update();
}

void TInventoryEys::DBEditTestChange()
{

    // Several signals can arrive for one row, so the number is compared and a row already shown is
    // neither loaded nor drawn again. An empty table counts as row -1.
    const qint64 noT = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(kNoT);
    if (noT == shownNoT_) return;
    shownNoT_ = noT;
    markedScale_ = -1;
    // The row number is recorded and the mark dropped before this test, so a command that clears
    // RefreshOn must call ShowCurrentRslt itself afterwards; a later signal for the same row draws
    // nothing.
    if (!RefreshOn) return;
    nearestCurrent_ = false;
    Pnl45->hide();
    ShowCurrentRslt();
}

void TInventoryEys::fillCard() { card_->fill(*TblSbj); }

bool TInventoryEys::cardDirty() const { return card_->dirty(); }

void TInventoryEys::postCard()
{
    // Without a subject row there is nothing to store into. A clean card returns here too, so the
    // guard the callers use is repeated at no cost.
    if (!cardDirty() || TblSbj->isEmpty()) return;
    // A refused card stays as typed; after a store, or a failed one, the row is shown anew.
    if (card_->post(this, *TblSbj, *tblRslt) == SubjectCardPanel::Post::Refused) return;
    ShowCurrentRslt();
}

QString TInventoryEys::ageText() const { return lblAge->text(); }

void TInventoryEys::showAge() { card_->showAge(this, *TblSbj, *tblRslt); }

// Brings the window in line with the current row: it loads the row for the subject's sex, then
// fills the grid, the answer count, the date and the age, and draws the charts last. It does not
// compare row numbers, so calling it forces a reload of the same row.
void TInventoryEys::ShowCurrentRslt()
{
    if (!displayOn_) return;
    // With no subject the sex code passed is 0, so the loading step has a defined value to work
    // with.
    loadCurrentRow(TblSbj->isEmpty() ? 0 : SexCode(TblSbj->asString(QStringLiteral("Sex"))));
    // Scores read again (after a save into the same row, say): the nearest profile is found anew.
    nearestCurrent_ = false;
    const int answered = answeredCount();
    const QVector<int> values = gridValues();
    // The shorter of the value list and the column count sets the end. Each cell gets a new item;
    // the table widget owns it and deletes the one it replaces.
    for (int i = 0; i < values.size() && i < GridScl->columnCount(); ++i) {
        auto* item = new QTableWidgetItem(QString::number(values[i]));
        item->setTextAlignment(Qt::AlignCenter);
        GridScl->setItem(0, i, item);
    }
    card_->showAttributes(*TblSbj, *TblDPSName);
    const QString state = answered < 1 ? QStringLiteral("Нет данных") : params_.MaxCorrAnswered;
    pnlMaxCorr->setAccessibleName(state);
    if (params_.MaxCorrShowsState) LblPROFILE->setText(state);
    // The comparison is for equality with the full item count: with 377 items, 376 answers still
    // show as "Вып. заданий - 376".
    lblNoAnsw->setText(answered == params_.ItemCount
                           ? QStringLiteral("Тест завершен")
                           : text::format(QStringLiteral("Вып. заданий - %d"), {answered}));
    card_->showTestingDate(*tblRslt);
    showAge();
    drawChartsAndReselect();
    DBGrid1->viewport()->update();
}

void TInventoryEys::drawChartsAndReselect()
{
    // The export clears this flag while it runs; drawing and unmarking are then both skipped.
    if (!chartOn_) return;
    drawCharts();
    // A new drawing unmarks the marked scale.
    selectScale(markedScale_, false);
}

void TInventoryEys::selectScale(int index, bool fromChart)
{
    // Works as a toggle. With scale 3 marked, a call with 5 moves the mark to 5, while a second
    // call with 3, a negative index or one beyond the last column removes the mark and closes the
    // panel.
    if (index >= 0 && index < GridScl->columnCount() && index != markedScale_) {
        // A click in the grid has already set the current cell. Setting it for a chart click does
        // not emit cellClicked, so this method is not entered again.
        if (fromChart) GridScl->setCurrentCell(0, index);
        markedScale_ = index;
        showMarker(index);
        Pnl45->show();
        Pnl45->raise();
        showScale(index);
    } else {
        markedScale_ = -1;
        showMarker(-1);
        Pnl45->hide();
    }
}

// Markers registered here react to a mouse press in eventFilter, which closes the score panel;
// views given to watchChart are watched for a change of size.
void TInventoryEys::watchMarker(QWidget* marker)
{
    markers_ << marker;
    marker->installEventFilter(this);
}

void TInventoryEys::watchChart(QWidget* viewport)
{
    chartViews_ << viewport;
    viewport->installEventFilter(this);
}

// ---- Card index ----------------------------------------------------------------------------------

bool TInventoryEys::eventFilter(QObject* watched, QEvent* e)
{
    // While the destructor deletes the widgets, events still arrive here, and the members used
    // below may already point to deleted children.
    if (destroying_) return false;
    if (chartViews_.contains(watched) && e->type() == QEvent::Resize) {
        // The points move with the chart's size; the marker follows after the new layout.
        QMetaObject::invokeMethod(
            this, [this] { if (markedScale_ >= 0) showMarker(markedScale_); },
            Qt::QueuedConnection);
    } else if ((watched == pnlMaxCorr || watched == LblPROFILE) &&
               e->type() == QEvent::MouseButtonRelease) {
        // Returning true ends the event here, so neither the panel nor the label handles the
        // release a second time.
        pnlMaxCorrClick();
        return true;
    } else if (markers_.contains(watched) && e->type() == QEvent::MouseButtonPress) {
        // Passing the scale that is already marked takes the closing branch of selectScale, so a
        // press on the marker removes it.
        selectScale(markedScale_, false);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TInventoryEys::toggleMarkedRow()
{
    try {
        ToggleMarkedRow(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // Repainted after a failure as well, so the list shows the mark as the tables hold it.
    DBGrid1->viewport()->update();
}

void TInventoryEys::mnMarkAllClick()
{
    try {
        MarkRowsOfCurrentDate(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    DBGrid1->viewport()->update();
}

// ---- Standard profiles and answer distribution ----------------------------------------------

bool TInventoryEys::bringNearestUpToDate()
{
    // The stored result includes "none found", so a search without a match is not repeated until
    // something clears the flag.
    if (nearestCurrent_) return nearest_.found;
    if (!params_.ProfileStore || !tblSpro) return false;
    const QString sex = TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex"));
    try {
        // The sex rule applies only when the box exists and is checked. Inventories without the
        // box search with the rule off.
        nearest_ = UnitSpro::NearestStdProfile(*tblSpro, *params_.ProfileStore, profileScores(),
                                               sex, CBSex && CBSex->isChecked());
    } catch (const db::Error& e) {
        reportDbError(e);
        nearest_ = {};
        // nearestCurrent_ stays false after an error, so the next request searches again instead
        // of reusing the emptied result.
        return false;
    }
    nearestCurrent_ = true;
    return nearest_.found;
}

std::optional<NearestProfileText> TInventoryEys::nearestText()
{
    // The answer count is tested first, so no search is run for a row without answers; the text
    // output then leaves the profile section out.
    if (answeredCount() < 1 || !bringNearestUpToDate()) return std::nullopt;
    return NearestProfileText{nearest_.SName, nearest_.r, nearest_.SDescr};
}

void TInventoryEys::pnlMaxCorrClick()
{
    if (answeredCount() <= 0) return;
    // The search runs before the panel is shown, so an error message from it appears before the
    // panel changes.
    const bool found = bringNearestUpToDate();
    Pnl45->show();
    Pnl45->raise();
    showNearest(found);
}

void TInventoryEys::showNearest(bool found)
{
    PnlScl->setText(QStringLiteral(" Наиболее близкий стандартный"));
    // The panel may still hold the text of a scale or of an earlier profile, so both fields are
    // overwritten even when there is nothing to name.
    if (!found) {
        // No profile takes part (the sex rule skipped them all): none is named.
        lblScore->setText(QStringLiteral("Нет данных"));
        memo1->clear();
        return;
    }
    lblScore->setText(nearest_.SName + QStringLiteral("\r\n") +
                      text::format(QStringLiteral("Коэффициент корреляции: %0.2f"), {nearest_.r}));
    memo1->setPlainText(nearest_.SDescr);
}

// Runs a window over the card index restricted to the selected subjects; positions, filter
// and the display come back afterwards.
void TInventoryEys::withSelectedSubjects(const std::function<void()>& window)
{
    if (cardDirty()) postCard();
    WithSelectedSubjects(*TblSbj, *tblRslt, window);
    refreshCounts();
    // The row current afterwards may be the one shown before, so the remembered number is dropped
    // and the row is drawn again.
    shownNoT_ = -2;
    ShowCurrentRslt();
}

void TInventoryEys::mnSpSclClick()
{
    withSelectedSubjects([this] {
        UnitSpclScl::TFormSpclScl dlg(params_.Rows.SpclSclTest(), database, *TblSbj, this);
        dlg.exec();
    });
}

void TInventoryEys::mnSProClick()
{
    // Before the card index is restricted: the search reads the current subject's card.
    if (answeredCount() > 0) bringNearestUpToDate();
    withSelectedSubjects([this] { openProfiles(); });
    // The search result is dropped when the window closes, because the set of profiles it was
    // compared with may have changed there.
    nearestCurrent_ = false;
}

// ---- Testing and saving ----------------------------------------------------------------------

void TInventoryEys::MnTTestClick()
{
    // The steps depend on their order: the card is stored, permission and the choice between
    // resuming and starting over are settled, the answers are prepared for that choice, and only
    // then does the item screen run. Stopping at either question leaves the answers untouched.
    if (cardDirty()) postCard();
    if (!CheckTestingAllowed(this)) return;
    const TestingStart start = AskTestingStart(
        this, answeredCount(), params_.ItemCount, params_.CompletionMessage,
        QStringLiteral("Предыдущее тестирование не было полностью завершено. Завершить?"), *tblRslt);
    if (start == TestingStart::Stop) return;
    prepareAnswers(start == TestingStart::Resume);
    runItemScreen(true);
    SetCurrentDir(ProgramDir);
    SaveAfterTesting();
}

// Hands SaveTesting what it needs as callbacks: whether a row exists, how to store into the
// current or a new row, and how to list the answers as text. The display is off meanwhile and is
// brought up to date once at the end.
void TInventoryEys::SaveAfterTesting()
{
    // ShowCurrentRslt returns at once while this is false, so a table move during the save cannot
    // call loadCurrentRow before storeTesting has run.
    displayOn_ = false;
    TestingSave save;
    save.hasRow = !tblRslt->isEmpty();
    save.store = [&](SaveAction action) { storeTesting(action == SaveAction::NewRow); };
    save.answersText = [&] {
        return AnswerLines(params_.ItemCount, [&](int i) { return answerWord(i); });
    };
    RefreshOn = false;
    SaveTesting(this, save);
    RefreshOn = true;
    displayOn_ = true;
    // The number is recorded here because the save may have added a row. A later signal for that
    // row then finds it already shown.
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TInventoryEys::mnAddTestClick()
{
    // A row for whoever happens to be current would be a row of the wrong subject.
    if (TblSbj->isEmpty() || !CheckTestingAllowed(this)) return;
    // With RefreshOn cleared, the table moves caused by the new row do not redraw. The single
    // redraw comes after the flag is set again, and that also happens when the insert fails.
    RefreshOn = false;
    try {
        params_.Rows.NewRow(true, *tblRslt, UnitC0mm0n::AgeToday(*TblSbj));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TInventoryEys::MnDelRsltClick()
{
    if (!CheckRowDeletable(this, *tblRslt)) return;
    // The question names the date shown in the card's date field, so that field must still belong
    // to the row about to be deleted.
    const QString question = QStringLiteral("Запись от ") + DBEditDate->text() +
                             QStringLiteral(" удаляется из картатеки. Удалить?");
    if (!ui::confirmDeletion(this, question))
        return;
    RefreshOn = false;
    try {
        params_.Rows.DeleteRow(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TInventoryEys::mnViewRsltClick()
{
    // False opens the item screen for viewing: no answers are prepared before it and nothing is
    // saved after it, unlike in MnTTestClick.
    runItemScreen(false);
    SetCurrentDir(ProgramDir);
}

// ---- Outputs -------------------------------------------------------------------------------------

void TInventoryEys::btnExpoKClick()
{
    if (cardDirty()) postCard();
    {
        // The inner block destroys the dialog before the file dialog opens. The choices are read
        // afterwards from ExportScope and SlctSbj, not from the dialog.
        TFormExport dlg(this);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope)) return;
    // The low four bits choose the subjects: 0 takes the current one, 1 the selected list, and 2
    // passes no list, which means no restriction. A value of 18, for instance, is 16 + 2 and gives
    // 2.
    const int scope = ExportScope & 15;
    QVector<int> only;
    if (scope == 0 && !TblSbj->isEmpty()) only << TblSbj->asInt(QStringLiteral("NoSbj"));
    if (scope == 1) only = SlctSbj;
    // Reading the sample can move the tables; with the flag cleared, drawChartsAndReselect does
    // nothing until the export is over.
    chartOn_ = false;
    WriteTextFile(
        this, params_.TextFilters, 1,
        [&](TextFileWriter& out) {
            try {
                return WriteCardExport(
                    OpenCardSample(*TblSbj, ExportCardFields(), *tblRslt, ExportRowFields(),
                                   scope == 2 ? nullptr : &only),
                    params_.ExportWord,
                    params_.Rows.ExportRowLine, out);
            } catch (const db::Error& e) {
                // Nothing is reported as written after an error, so the caller treats the export
                // as empty.
                reportDbError(e);
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
    chartOn_ = true;
}

void TInventoryEys::mnSendtoFClick()
{
    if (cardDirty()) postCard();
    // Read after the card is stored, so the head of the text carries what was just typed.
    const RsltTextSubject subject = card_->textSubject(*TblSbj, *tblRslt);
    QStringList lines;
    try {
        // The lines are complete before a file is asked for, so a database error ends the command
        // without starting the file.
        lines = RsltTextHeader(params_.FolderWord, subject) + resultTextLines(subject);
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    WriteTextFile(this, params_.TextFilters, 2, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

void TInventoryEys::mnSendtoPrntClick()
{
    // Printing needs at least one answer. The text file above has no such condition and can be
    // written for an empty row.
    if (answeredCount() < 1) return;
    if (cardDirty()) postCard();
    printReport(card_->reportSubject(*TblSbj, *tblRslt));
}

void TInventoryEys::mnSendQstnClick()
{
    QStringList items;
    try {
        // Questions are collected in table order, one field per row; returning true asks for the
        // next row.
        TblQstn->forEach({QStringLiteral("Field1")}, [&](const QVariantList& r) {
            items << r[0].toString();
            return true;
        });
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    // The title and the answer line come from the parameters, so the same command serves
    // inventories with different answer choices.
    const QStringList lines = QstnCopyLines(params_.QstnCopyTitle, params_.QstnCopyAnswers, items);
    WriteTextFile(this, params_.TextFilters, 2, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

}  // namespace UnitC0mm0n
