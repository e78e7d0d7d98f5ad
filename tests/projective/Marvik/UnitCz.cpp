/*
 * Runs the main window: it builds the controls and menus, opens the tables and shows the testing
 * of the current subject. The constructor makes only the controls, and start() must follow to open
 * the database, link the result rows to the card index and load the stored settings. After that a
 * scroll in either table reaches rowChanged(), and ShowCurrentRslt() reads the row into response
 * and redraws from it. DisplayOn and RefreshOn gate this path; commands that move the tables
 * switch RefreshOn off, then restore it and redraw once. The settings and the response share the
 * card behaviour and background flag, which are copied between them in both directions.
 */
#include "UnitCz.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CzColours.h"
#include "CzWidgets.h"
#include "CzRows.h"
#include "UnitColTB.h"
#include "UnitFace.h"
#include "db/TableModel.h"
#include "framework/core/ResultRows.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

using namespace UnitC0mm0n;

namespace marvik {

namespace {

const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");

QString folderWord()
{
    return TestCatalog::row(kStatusPosition).folderWord;
}

}  // namespace

// buildUi() comes before buildMenus(), because the menus connect to DBGridDate, which buildUi()
// creates. No table is open yet at the end of the constructor.
TFormCz::TFormCz(QWidget* parent) : QMainWindow(parent), startup_(folderWord())
{
    setObjectName(QStringLiteral("FormCz"));
    setWindowTitle(kWindowCaption);
    FactorPositionTable = BuildFactorPositionTable();
    const QScreen* sc = screen();
    // screen() may give null, and the portrait defaults are then worked out for a height of 768.
    settings = DefaultPortraitSettings(sc ? sc->geometry().height() : 768);
    buildUi();
    buildMenus();
}

TFormCz::~TFormCz() = default;

// ---- the window --------------------------------------------------------------------------------

void TFormCz::buildUi()
{
    // The outer grid has the subject card above the card index in column 0 and the results above
    // the profiles in column 1. Row 1 takes the spare height, and the exit button has row 2 across
    // both columns.
    auto* central = new QWidget(this);
    auto* g = new QGridLayout(central);

    // Subject card.
    PanelSBJ = panel(central, "PanelSBJ");
    auto* sl = new QGridLayout(PanelSBJ);
    lblFIO = valueLabel(PanelSBJ, "lblFIO", QStringLiteral("Фамилия Имя Отчество"));
    QFont bold = lblFIO->font();
    bold.setBold(true);
    lblFIO->setFont(bold);
    lblSex = valueLabel(PanelSBJ, "lblSex", QStringLiteral("Пол"));
    lblBDay = valueLabel(PanelSBJ, "lblBDay", QStringLiteral("Дата рождения"));
    lblVoz = new QLabel(PanelSBJ);
    lblVoz->setObjectName(QStringLiteral("lblVoz"));
    lblVoz->setAccessibleName(QStringLiteral("Возраст"));
    sl->addWidget(lblFIO, 0, 0, 1, 4);
    sl->addWidget(new QLabel(QStringLiteral("Пол"), PanelSBJ), 1, 0);
    sl->addWidget(lblSex, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("Дата рождения"), PanelSBJ), 1, 2);
    sl->addWidget(lblBDay, 1, 3);
    sl->addWidget(new QLabel(QStringLiteral("Возраст"), PanelSBJ), 2, 0);
    sl->addWidget(lblVoz, 2, 1, 1, 3);
    // Index k from 0 to 5 gives names numbered from 1 and grid rows from 3: k = 0 makes lblPro01
    // and BoxLbl1 in row 3, k = 5 makes lblPro06 and BoxLbl6 in row 8, just above the help button
    // in row 9. The captions stay blank until start() reads them from tblName, and showSubject()
    // fills the values.
    for (int k = 0; k < 6; ++k) {
        lblPro[k] = new QLabel(PanelSBJ);
        lblPro[k]->setObjectName(QStringLiteral("lblPro0%1").arg(k + 1));
        BoxLbl[k] = valueLabel(PanelSBJ, "", QString());
        BoxLbl[k]->setObjectName(QStringLiteral("BoxLbl%1").arg(k + 1));
        sl->addWidget(lblPro[k], 3 + k, 0, 1, 2);
        sl->addWidget(BoxLbl[k], 3 + k, 2, 1, 2);
    }
    BitBtn1 = makeButton(PanelSBJ, "BitBtn1", QStringLiteral("Помощь"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowTestHelp(6); });
    sl->addWidget(BitBtn1, 9, 3, Qt::AlignRight);
    g->addWidget(PanelSBJ, 0, 0);

    // Card index.
    PnlDB = panel(central, "PnlDB");
    auto* dl = new QVBoxLayout(PnlDB);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("Найти"), PnlDB));
    EditFind = new QLineEdit(PnlDB);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setAccessibleName(QStringLiteral("Найти"));
    findRow->addWidget(EditFind);
    dl->addLayout(findRow);
    DBGridSbj = new QTableView(PnlDB);
    DBGridSbj->setObjectName(QStringLiteral("DBGridSbj"));
    DBGridSbj->setAccessibleName(QStringLiteral("Картотека"));
    DBGridSbj->verticalHeader()->setDefaultSectionSize(20);
    DBGridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    dl->addWidget(DBGridSbj);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Испытуемых:"), PnlDB));
    lblSbjCount = new QLabel(PnlDB);
    lblSbjCount->setObjectName(QStringLiteral("lblSbjCount"));
    lblSbjCount->setAccessibleName(QStringLiteral("Испытуемых"));
    bar->addWidget(lblSbjCount);
    bar->addStretch();
    btnFilter = makeButton(PnlDB, "btnFilter", QStringLiteral("Фильтр"));
    btnUndoFltr = makeButton(PnlDB, "btnUndoFltr", QStringLiteral("Отменить фильтр"));
    Btnhlp1 = makeButton(PnlDB, "Btnhlp1", QStringLiteral("Помощь"));
    connect(btnFilter, &QPushButton::clicked, this, &TFormCz::FilterCommand);
    connect(btnUndoFltr, &QPushButton::clicked, this, &TFormCz::UndoFilter);
    connect(Btnhlp1, &QPushButton::clicked, this, [this] { ShowTestHelp(7); });
    for (QPushButton* b : {btnFilter, btnUndoFltr, Btnhlp1})
        bar->addWidget(b);
    dl->addLayout(bar);
    g->addWidget(PnlDB, 1, 0);

    // Results: the subject's testings and the start.
    pnlRslt = panel(central, "pnlRslt");
    auto* rl = new QGridLayout(pnlRslt);
    auto* datesTitle = new QLabel(QStringLiteral("Тестирования"), pnlRslt);
    datesTitle->setFont(bold);
    rl->addWidget(datesTitle, 0, 0);
    DBGridDate = new QTableView(pnlRslt);
    DBGridDate->setObjectName(QStringLiteral("DBGridDate"));
    DBGridDate->setAccessibleName(QStringLiteral("Тестирования"));
    DBGridDate->verticalHeader()->setDefaultSectionSize(20);
    DBGridDate->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridDate->setFixedWidth(150);
    rl->addWidget(DBGridDate, 1, 0, 5, 1);
    pnlStart = makeButton(pnlRslt, "pnlStart", QStringLiteral("СТАРТ"));
    QFont big = pnlStart->font();
    big.setPointSize(14);
    big.setBold(true);
    pnlStart->setFont(big);
    pnlStart->setMinimumHeight(44);
    // The start button and the new testing button share one handler and differ only in its flag.
    // The menu command mnRAdd passes the same true as btnNewTest.
    connect(pnlStart, &QPushButton::clicked, this, [this] { pnlStartClick(false); });
    rl->addWidget(pnlStart, 1, 1);
    btnNewTest = makeButton(pnlRslt, "btnNewTest", QStringLiteral("Новое тестирование"));
    connect(btnNewTest, &QPushButton::clicked, this, [this] { pnlStartClick(true); });
    rl->addWidget(btnNewTest, 2, 1);
    lblCmpl = new QLabel(pnlRslt);
    lblCmpl->setObjectName(QStringLiteral("lblCmpl"));
    lblCmpl->setAccessibleName(QStringLiteral("Завершенность"));
    lblCmpl->setAlignment(Qt::AlignCenter);
    lblCmpl->setMinimumHeight(44);
    paintWidget(lblCmpl, clBlack);
    paintText(lblCmpl, 0x00FFFF);
    lblCmpl->setFont(bold);
    rl->addWidget(lblCmpl, 3, 1);
    lblNBP = new QLabel(pnlRslt);
    lblNBP->setObjectName(QStringLiteral("lblNBP"));
    // its accessible name is the match it shows
    lblNBP->setAccessibleDescription(QStringLiteral("Наиболее Близкий Стандартный Тип"));
    lblNBP->setAlignment(Qt::AlignCenter);
    lblNBP->setMinimumHeight(26);
    paintWidget(lblNBP, clBlack);
    paintText(lblNBP, 0x00FFFF);
    lblNBP->setFont(bold);
    rl->addWidget(lblNBP, 4, 1);
    BtnHelpT = makeButton(pnlRslt, "BtnHelpT", QStringLiteral("Помощь"));
    connect(BtnHelpT, &QPushButton::clicked, this, [this] { ShowTestHelp(11); });
    rl->addWidget(BtnHelpT, 5, 1, Qt::AlignBottom);
    // Row 5 takes the slack, so the buttons and result labels keep together at the top while the
    // date grid spans rows 1 to 5 beside them.
    rl->setRowStretch(5, 1);
    g->addWidget(pnlRslt, 0, 1);

    // Must stay ahead of the next line, which needs Panel4 to exist.
    buildProfiles(central);
    g->addWidget(Panel4, 1, 1);

    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch();
    btnExit = makeButton(central, "btnExit", QStringLiteral("Выход"));
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    exitRow->addWidget(btnExit);
    g->addLayout(exitRow, 2, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setRowStretch(1, 1);
    setCentralWidget(central);
    buildOverlays(central);
}

void TFormCz::buildMenus()
{
    // The handler is connected to triggered, which Qt emits for a user's choice but not for
    // setChecked(). Code can therefore set a check mark without running the command. The handler
    // may be a member function or a lambda.
    auto add = [this](QMenu* m, const QString& text, const char* name, auto handler) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto menu = [](QMenu* parent, const QString& text, const char* name) {
        QMenu* m = parent->addMenu(text);
        m->setObjectName(QString::fromLatin1(name));
        m->setAccessibleName(text);
        return m;
    };
    auto top = [this](const QString& text, const char* name) {
        QMenu* m = menuBar()->addMenu(text);
        m->setObjectName(QString::fromLatin1(name));
        m->setAccessibleName(text);
        return m;
    };

    QMenu* file = top(QStringLiteral("Файл"), "mnFile");
    QMenu* send = menu(file, QStringLiteral("Послать результат"), "mnFSend");
    mnFSendF = add(send, QStringLiteral("Файл..."), "mnFSendF", &TFormCz::WriteResultText);
    mnFSendP = add(send, QStringLiteral("Принтер..."), "mnFSendP", &TFormCz::PrintResult);
    mnCzHB = add(file, QStringLiteral("Руководство ..."), "mnCzHB",
                 [this] { OpenGuidePdf(this, QStringLiteral("Marvik/CzHB")); });
    file->addSeparator();
    mnFClose = add(file, QStringLiteral("Выйти"), "mnFClose", &QWidget::close);

    QMenu* view = top(QStringLiteral("Вид"), "mnView");
    // The handler is empty because the work hangs on toggled, connected below. That signal also
    // comes when code changes the check mark, so the description follows the mark however it was
    // changed.
    mnFDscr = add(view, QStringLiteral("Показывать феменологию"), "mnFDscr", [] {});
    mnFDscr->setCheckable(true);
    connect(mnFDscr, &QAction::toggled, this, &TFormCz::showDescription);
    mnShowRspns = add(view, QStringLiteral("Показывать профиль ответа"), "mnShowRspns", [] {});
    mnShowRspns->setCheckable(true);
    connect(mnShowRspns, &QAction::toggled, this, &TFormCz::showResponseChart);
    mnoptnShow = add(view, QStringLiteral("Показывать установки перед тестом"), "mnoptnShow",
                     &TFormCz::ToggleShowOptions);
    mnoptnShow->setCheckable(true);
    mnVEditCol = add(view, QStringLiteral("Цвет текстов ..."), "mnVEditCol",
                     &TFormCz::TextColours);

    QMenu* rslt = top(QStringLiteral("Результаты"), "mnRslt");
    QMenu* replay = menu(rslt, QStringLiteral("Просмотр"), "mnView0");
    mnViewStep = add(replay, QStringLiteral("пошаговый"), "mnViewStep",
                     [this] { ReplayCommand(true); });
    mnViewSer = add(replay, QStringLiteral("по сериям"), "mnViewSer",
                    [this] { ReplayCommand(false); });
    mnRAdd = add(rslt, QStringLiteral("Новое тестирование"), "mnRAdd",
                 [this] { pnlStartClick(true); });
    QMenu* rsend = menu(rslt, QStringLiteral("Послать результат"), "mnRSend");
    mnRToFile = add(rsend, QStringLiteral("Файл..."), "mnRToFile", &TFormCz::WriteResultText);
    mnRToPrnt = add(rsend, QStringLiteral("Принтер..."), "mnRToPrnt", &TFormCz::PrintResult);
    mnRDelRec = add(rslt, QStringLiteral("Удалить запись"), "mnRDelRec", &TFormCz::DeleteRecord);

    QMenu* group = top(QStringLiteral("Групповые результаты"), "mnGroup");
    mnGRMatrix = add(group, QStringLiteral("Однородные группы ..."), "mnGRMatrix",
                     [this] { GroupWindow(true); });
    mnGRDistr = add(group, QStringLiteral("Статистика потребностей ..."), "mnGRDistr",
                    [this] { GroupWindow(false); });

    QMenu* card = top(QStringLiteral("Картотека"), "mnCard");
    mnExport = add(card, QStringLiteral("Экспорт картотеки..."), "mnExport",
                   &TFormCz::ExportCardIndex);
    mnSelect = add(card, QStringLiteral("Фильтровать..."), "mnSelect", &TFormCz::FilterCommand);
    mnUndoF = add(card, QStringLiteral("Отменить фильтр"), "mnUndoF", &TFormCz::UndoFilter);

    QMenu* extra = top(QStringLiteral("Дополнительные возможности"), "mnExtra");
    EditTp = add(extra, QStringLiteral("Стандартные типы ..."), "EditTp", &TFormCz::StandardTypes);
    mnFig = add(extra, QStringLiteral("Редактор портретов ..."), "mnFig",
                &TFormCz::PortraitEditor);

    QMenu* opts = top(QStringLiteral("Опции"), "mnOptions");
    mnOptn1 = add(opts, QStringLiteral("Установки..."), "mnOptn1", &TFormCz::SettingsCommand);
    // A second menu item for the setting that mnoptnShow already switches. ToggleShowOptions()
    // sets both marks, so the two menus agree.
    mnOptnShowBefore = add(opts, QStringLiteral("Показывать установки перед тестом"),
                           "mnOptnShowBefore", &TFormCz::ToggleShowOptions);
    mnOptnShowBefore->setCheckable(true);
    mnOptnCol = add(opts, QStringLiteral("Цвет текстов ..."), "mnOptnCol", &TFormCz::TextColours);
    opts->addSeparator();
    // These two commands stand for the single flag NBSTByProfileC: start() checks mmnNBPT when it
    // is set and mmnNBPF when it is not. The mark set here holds until then.
    mmnNBPF = add(opts, QStringLiteral("    НБСТ по профилю В"), "mmnNBPF",
                  [this] { SetNBSTMeasure(false); });
    mmnNBPT = add(opts, QStringLiteral("    НБСТ по профилю С"), "mmnNBPT",
                  [this] { SetNBSTMeasure(true); });
    mmnNBPF->setCheckable(true);
    mmnNBPT->setCheckable(true);
    mmnNBPF->setChecked(true);

    QMenu* help = top(QStringLiteral("Справка"), "mnHelp");
    mnAbout = add(help, QStringLiteral("???"), "mnAbout", [this] { ShowTestHelp(1); });

    PopupRslt = new QMenu(this);
    PopupRslt->setObjectName(QStringLiteral("PopupRslt"));
    pupMn0NewRec = add(PopupRslt, QStringLiteral("Добавить запись ..."), "pupMn0NewRec",
                       &TFormCz::AddEmptyRecord);
    pupMnRDelRec = add(PopupRslt, QStringLiteral("Удалить запись..."), "pupMnRDelRec",
                       &TFormCz::DeleteRecord);
    // A table view reports the position in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid itself would shift the menu by the size of the headers.
    connect(DBGridDate, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupRslt->popup(DBGridDate->viewport()->mapToGlobal(p)); });

    // Left empty here. bindViews() adds the sort commands once the card index exists.
    pmnSort_ = new QMenu(QStringLiteral("Сортировка по"), this);
    pmnSort_->setObjectName(QStringLiteral("pmnSort"));
}

// ---- start-up and close ------------------------------------------------------------------------

bool TFormCz::start(const QString& startParam)
{
    // A false from begin() ends the start at once. After it has succeeded, both failure paths
    // below call startup_.close(nullptr) before returning false, and a new early return needs the
    // same call.
    if (!startup_.begin(this, startParam))
        return false;
    database = startup_.openDatabase(this);
    if (!database) {
        startup_.close(nullptr);
        return false;
    }
    try {
        openTables();
        bindViews();
        // The shell's subject and row: a testing is stored for the subject the shell named.
        startup_.locateSubject(this, *TblSbj);
        // Has to follow the subject: tblRslt holds the rows of the current subject alone, so a
        // search made earlier would look among another subject's testings.
        startup_.locateResult(*tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    // The six captions come from Fld1 to Fld6, so k = 0 reads Fld1. An empty table gives blank
    // captions. FilterCommand() later reads these texts back from the labels.
    for (int k = 0; k < 6; ++k)
        lblPro[k]->setText(tblName->isEmpty()
                               ? QString()
                               : tblName->asString(QStringLiteral("Fld%1").arg(k + 1)));

    // The stored settings of the screen, over the defaults.
    settingsRecord = LoadCzRecord(tblFont.get(), settings);
    // The record itself is kept in settingsRecord, because OpenSettings() hands it to the dialog
    // together with the settings filled from it.
    LoadFromRecord(settingsRecord.rec, settings);
    mnoptnShow->setChecked(settings.ShowOptionsBeforeTest);
    mnOptnShowBefore->setChecked(settings.ShowOptionsBeforeTest);
    // Waits for the settings to be loaded, since the reset takes the card behaviour and background
    // flag from them.
    response.ResetResponseState(0, settings.CardBehaviour, settings.BackgroundOn);
    applyFrameColours();
    applyTextColours();
    lblSbjCount->setText(QString::number(TblSbj->recordCount()));
    mmnNBPF->setChecked(!NBSTByProfileC);
    mmnNBPT->setChecked(NBSTByProfileC);

    // DisplayOn lets ShowCurrentRslt() draw at all, while RefreshOn lets table scrolls call it.
    // The first draw is made by hand between the two, when the captions, settings and colours are
    // ready.
    DisplayOn = true;
    ShowCurrentRslt();
    RefreshOn = true;
    return true;
}

void TFormCz::openTables()
{
    // For tables that can be opened straight away. Those that need an index and a link, or that
    // may be absent, are built by hand below. A failure to open throws db::Error, which start()
    // catches.
    auto table = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    TblSbj = table(QStringLiteral("tblSubjects.DB"));
    tblRslt = std::make_unique<db::Table>(database, QStringLiteral("czRslt.DB"), this);
    // The index is set before the link and the opening. The link matches NoSbj of the card index
    // with NoSubject here: while subject 12 is current, the table gives the rows whose NoSubject
    // is 12.
    tblRslt->setIndexName(QStringLiteral("IndxNoS"));
    // Linked before opening, so that only the current subject's rows are ever read.
    tblRslt->setMasterLink(TblSbj.get(), {kNoSbj}, {QStringLiteral("NoSubject")});
    tblRslt->open();
    // Constructed but not opened here. showSubject() passes it to OpenProGroup() for groups 1 to 6
    // in turn, so one table object serves all six value lists.
    TblDPSName = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), this);
    tblName = table(QStringLiteral("DPSName.DB"));
    Tblfig = table(QStringLiteral("CzFig.DB"));
    tblType = table(QStringLiteral("czTypes.DB"));
    reloadTypes();
    // The description texts are read once; a missing table leaves them empty.
    tblDscrptn = std::make_unique<db::Table>(database, QStringLiteral("CzDscrptn.DB"), this);
    // Takes the fields of the current record whose names begin with fld in any letter case. The
    // key in Texts is the field name as the table spells it, not folded to one case.
    if (tblDscrptn->exists()) {
        tblDscrptn->open();
        if (!tblDscrptn->isEmpty())
            for (const QString& f : tblDscrptn->fieldNames())
                if (f.startsWith(QLatin1String("fld"), Qt::CaseInsensitive))
                    Texts.insert(f, tblDscrptn->asString(f));
    }
    // If tblInit.DB is absent the object still exists but stays closed, and start() passes it to
    // LoadCzRecord() in that state.
    tblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    if (tblFont->exists())
        tblFont->open();
}

// Needs the tables from openTables() and the empty sort menu from buildMenus(), so start() calls
// it after both have run.
void TFormCz::bindViews()
{
    SbjIndex = new SubjectCardIndex(DBGridSbj, EditFind, TblSbj.get(), {}, this);
    SbjIndex->enableMultiSelection();
    const QList<QAction*> sorts =
        SbjIndex->addSortCommands(pmnSort_, QStringLiteral("Регистрационному номеру"));
    // The list must hold at least four actions, as its fourth is renamed here and the first four
    // are kept in mnSort.
    sorts[3]->setText(QStringLiteral("Полу"));
    for (int i = 0; i < 4; ++i)
        mnSort[i] = sorts[i];
    connect(DBGridSbj, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmnSort_->popup(DBGridSbj->viewport()->mapToGlobal(p));
    });
    rsltModel_ = BindTableGrid(DBGridDate, tblRslt.get(),
                               {{QStringLiteral("Date"), QStringLiteral("Дата")}});
    // The detail follows its master first, so one handler sees subject and row together.
    connect(tblRslt.get(), &db::Table::afterScroll, this, &TFormCz::rowChanged);
    connect(TblSbj.get(), &db::Table::afterScroll, this, &TFormCz::rowChanged);
}

// closing_ lets startup_.close() run once, even if a second close event arrives. Here it is given
// both tables, whereas a failed start passes nullptr.
void TFormCz::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        closing_ = true;
        startup_.close(TblSbj.get(), tblRslt.get());
    }
    QMainWindow::closeEvent(e);
}

void TFormCz::reportDbError(const db::Error& e)
{
    ui::error(this, e.message());
}

void TFormCz::ShowTestHelp(int context)
{
    ShowHelpTopic(kStatusPosition, ProgramDir, context);
    // Puts the current directory back to ProgramDir once the help call returns. The portrait
    // editor and the filter dialog are followed by the same step, so relative paths keep their
    // meaning afterwards.
    SetCurrentDir(ProgramDir);
}

// ---- display -----------------------------------------------------------------------------------

bool TFormCz::hasRows() const
{
    // The tests run from left to right, so the call is valid before openTables() has made tblRslt
    // and while the table is closed. Both cases count as having no rows.
    return tblRslt && tblRslt->isOpen() && !tblRslt->isEmpty();
}

// Connected to afterScroll of both tables. Commands that refresh or filter the tables switch
// RefreshOn off first; otherwise the scrolls in between would redraw from a half-changed state.
void TFormCz::rowChanged()
{
    if (!RefreshOn)
        return;
    ShowCurrentRslt();
}

// Order matters here: the response is settled first, either read from the row or reset, and the
// completion text, the settings, the pick counts and the profiles are then taken from it. A caller
// that has changed the tables with RefreshOn off must call this itself.
void TFormCz::ShowCurrentRslt()
{
    if (!DisplayOn)
        return;
    MarkFactor(-1);
    // A row whose Summ is 0 is shown as no testing, the same as having no row, although
    // DeleteRecord() can still delete it. With Summ at 0 the response is reset and ScalesBuf is
    // cleared, so the figures of the row shown before do not linger.
    const bool row = hasRows() && tblRslt->asInt(QStringLiteral("Summ")) != 0;
    bool complete = false;
    if (!row) {
        if (hasRows())
            ReadCzRow(*tblRslt, response);  // an empty row still carries its settings
        response.ResetResponseState(0, 0, response.BackgroundOn);
        ScalesBuf.fill(0);
    } else {
        complete = ReadCzRow(*tblRslt, response);
    }
    lblCmpl->setText(CompletionText(row, response, complete));
    syncSettingsFromResponse();
    showSubject();
    // showAge() can put up an error message, and with RefreshOn off a scroll that arrives
    // meanwhile cannot start a second redraw inside this one. The old value is restored instead of
    // true, because start() makes its first draw before it switches the flag on.
    const bool refresh = RefreshOn;
    RefreshOn = false;
    showAge();
    RefreshOn = refresh;
    // Counts the picks of the response settled above, so it may not move ahead of the read or the
    // reset.
    response.CountPicksByClass();
    FillProfileC();
    FillProfileB();
}

// OpenSettings() copies the same two fields the other way after its dialog. Without this step the
// settings would keep the values of the row shown before.
void TFormCz::syncSettingsFromResponse()
{
    // every stored testing carries the card behaviour and background flag it was made with
    settings.CardBehaviour = response.CardBehaviour;
    settings.BackgroundOn = response.BackgroundOn;
}

void TFormCz::showSubject()
{
    // With an empty card index no field is read and the labels are blanked.
    const bool any = !TblSbj->isEmpty();
    lblFIO->setText(any ? TblSbj->asString(QStringLiteral("FIO")) : QString());
    lblSex->setText(any ? TblSbj->asString(QStringLiteral("Sex")) : QString());
    lblBDay->setText(any ? text::dateToText(TblSbj->asDate(QStringLiteral("BDay"))) : QString());
    // For n = 3 the loop opens value list 3, looks for the subject's Group3 number in NoPro and
    // shows the Prof found there in BoxLbl[2]. The value starts empty for every group and the try
    // block lies inside the loop, so one list that fails or has no match leaves the others
    // showing.
    for (int n = 1; n <= 6; ++n) {
        QString value;
        try {
            OpenProGroup(n, *TblDPSName);
            if (any && TblDPSName->locate(QStringLiteral("NoPro"),
                                          TblSbj->asInt(QStringLiteral("Group%1").arg(n))))
                value = TblDPSName->asString(QStringLiteral("Prof"));
        } catch (const db::Error&) {
            // a missing value table shows no value
        }
        BoxLbl[n - 1]->setText(value);
    }
}

void TFormCz::showAge()
{
    // Cleared first, so that the early returns below leave no age from the row shown before.
    lblVoz->clear();
    if (!hasRows() || TblSbj->isEmpty() || tblRslt->isNull(QStringLiteral("Date")))
        return;
    const int age = UnitC0mm0n::ResultRowAge(*TblSbj, *tblRslt);
    // A negative result marks dates that give no valid age. The user is told and the label stays
    // blank.
    if (age < 0) {
        ui::error(this, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return;
    }
    // Shown from the dates, never written: showing a row is a read.
    lblVoz->setText(text::ageText(age));
}

// Runs from start() and again after the settings dialog. The cells get their ink one by one as
// well, since an item's own foreground takes precedence over the colour of its table.
void TFormCz::applyFrameColours()
{
    paintText(StrGrid1, settings.SympathyColor);
    paintText(StrGrid2, settings.AntipathyColor);
    QFont f = StrGrid1->font();
    f.setBold(true);
    for (QTableWidget* g : {StrGrid1, StrGrid2}) {
        g->setFont(f);
        const QColor ink = toQColor(g == StrGrid1 ? settings.SympathyColor : settings.AntipathyColor);
        // item() gives null for a cell that was never filled, so both grids need an item in all 6
        // by 8 cells before this runs.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c)
                g->item(r, c)->setForeground(ink);
    }
}

// ---- commands ----------------------------------------------------------------------------------

void TFormCz::ToggleShowOptions()
{
    // The setting is the master and both marks are set from it. If it is false and the user ticks
    // one menu item, Qt has already checked that item; the setting turns true and the other item
    // is checked to match. setChecked() does not emit triggered, so this does not call itself
    // again.
    settings.ShowOptionsBeforeTest = !settings.ShowOptionsBeforeTest;
    mnoptnShow->setChecked(settings.ShowOptionsBeforeTest);
    mnOptnShowBefore->setChecked(settings.ShowOptionsBeforeTest);
}

void TFormCz::TextColours()
{
    {
        // The result of exec() is not needed: the dialog writes the shared colours itself when
        // left by its exit button, and otherwise the repainting below uses the old ones.
        TFormColTB dialog(this);
        dialog.exec();
    }
    applyTextColours();
}

// The three widgets do not follow the shared colours by themselves, so this must be called after
// any change to them.
void TFormCz::applyTextColours()
{
    for (QWidget* w : QList<QWidget*>{MemoD, LblVlech, pnlVlech}) {
        paintWidget(w, DescrBkColor);
        paintText(w, DescrTextColor);
    }
}

void TFormCz::OpenSettings(const OptnContext& context)
{
    // the card behaviour and background flag are those of the response in hand
    settings.CardBehaviour = response.CardBehaviour;
    settings.BackgroundOn = response.BackgroundOn;
    {
        // The dialog changes settings in place, and the context tells it where it was called from.
        TFormOptnCz dialog(settings, settingsRecord, context, this);
        dialog.exec();
    }
    mnoptnShow->setChecked(settings.ShowOptionsBeforeTest);
    mnOptnShowBefore->setChecked(settings.ShowOptionsBeforeTest);
    // Copied back without a look at the result of exec(). If the dialog left the two fields alone,
    // this returns the values copied in above and changes nothing.
    response.CardBehaviour = settings.CardBehaviour;
    response.BackgroundOn = settings.BackgroundOn;
    applyFrameColours();
}

void TFormCz::SettingsCommand()
{
    OpenSettings(OptnContext{});
    // OpenSettings() repaints the frame colours but not the result, so the redraw is done here.
    ShowCurrentRslt();
}

void TFormCz::PortraitEditor()
{
    {
        // The editor works on the Tblfig opened at the start. The inner block destroys the dialog
        // before the current directory is reset.
        TFormFace dialog(*Tblfig, DefaultPortraitFolder(BaseDir, ProgramDir), this);
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
}

void TFormCz::DeleteRecord()
{
    // The checks run from the cheapest refusal to the question: no deletion under a filter, none
    // without a row, and none without the user's consent. UndoFilter() clears FilterOn and so
    // allows deletion again.
    if (FilterOn) {
        ui::showMessage(this, QStringLiteral("Сбросьте фильтр и повторите операцию"),
                        ui::Icon::Information);
        return;
    }
    if (!hasRows()) {
        ui::showMessage(this, QStringLiteral("Нет данных"), ui::Icon::Information);
        return;
    }
    if (!ui::confirmDeletion(this, QStringLiteral("Данная запись удаляется из картатеки. Удалить?")))
        return;
    // From here to the final redraw the tables scroll without redrawing. A database error is
    // reported and the code goes on, so the tables are refreshed and RefreshOn is restored after a
    // failed deletion too.
    RefreshOn = false;
    try {
        DeleteCzRow(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // The card index is refreshed before its detail, because the rows of tblRslt depend on which
    // subject is current.
    TblSbj->refresh();
    tblRslt->refresh();
    RefreshOn = true;
    ShowCurrentRslt();
}

// FilterOn is set before the dialog and tested again after it, instead of being taken as still
// true. The redraw waits until the dialog is gone and the result rows are unfiltered.
void TFormCz::FilterCommand()
{
    hideResponseChart();
    FilterOn = true;
    QStringList captions;
    for (QLabel* l : lblPro)
        captions << l->text();
    RefreshOn = false;
    {
        TFormFilter0 dialog(this, *TblSbj, *tblRslt, captions);
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
    // the filter picks subjects; their rows are all shown
    if (FilterOn)
        tblRslt->setFiltered(false);
    RefreshOn = true;
    // Counted after the dialog, so the label shows the number of subjects within the new filter.
    lblSbjCount->setText(QString::number(TblSbj->recordCount()));
    ShowCurrentRslt();
}

// Drops the filter of both tables with RefreshOn off, so the two changes lead to one redraw, then
// counts the subjects anew.
void TFormCz::UndoFilter()
{
    hideResponseChart();
    FilterOn = false;
    MarkFactor(-1);
    RefreshOn = false;
    TblSbj->setFiltered(false);
    tblRslt->setFiltered(false);
    RefreshOn = true;
    lblSbjCount->setText(QString::number(TblSbj->recordCount()));
    ShowCurrentRslt();
}

}  // namespace marvik
