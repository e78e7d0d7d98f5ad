/*
 * The main window of the factor test programs: it browses subjects and their results, scores the
 * current result row and shows interpretation texts for a chosen factor. The constructor builds
 * panels and actions, finishLayout places them, and start opens the database, binds the grids and
 * draws the first row. After that, scrolling a table leads through RegNoChange or DBEditTestChange
 * to ShowCurrentRslt, which decodes the answers, picks the norms and stores the scores in result_.
 * The grid, the additional text and ShowFactorInfo read from result_, so they must run after
 * scoring. RefreshOn and shownNoT_ hold back redraws that are premature or repeated.
 */
#include "FactorEys.h"

#include <QVBoxLayout>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "FactorDefs.h"
#include "FactorDsp.h"
#include "FactorOutputs.h"
#include "FactorRows.h"
#include "UnitOptn.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/SubjectCard.h"
#include "framework/core/CardRows.h"
#include "framework/core/ResultRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using namespace UnitC0mm0n;

namespace {

const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");

// A small button showing a symbol; its caption is what it does, for the hint and for screen
// readers.
QToolButton* makeTool(QWidget* parent, const char* name, const QString& symbol,
                      const QString& caption) {
    return ToolButton(symbol, caption, parent, QLatin1String(name));
}

// The field starts read-only; a caller that wants typing has to lift that, as is done for
// DBEditDate and for the editable subject card.
QLineEdit* makeField(QWidget* parent, const char* name, const QString& caption) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    return e;
}

// Auto-fill is needed because a child widget otherwise lets its parent's background show through.
// Both roles are set, since some widgets paint their background with Button instead of Window.
void paint(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

}  // namespace

// ---- Window -------------------------------------------------------------------------------------

FactorEys::FactorEys(Build build, QWidget* parent)
    : QMainWindow(parent),
      build_(build),
      startup_(QString::fromLatin1(kFolderWord),
               {[] { FltState = TFltState{}; }, [this] { postCard(); }}) {
    setObjectName(QStringLiteral("FormEys"));
    auto* Pnl000 = new QFrame(this);
    Pnl000->setObjectName(QStringLiteral("Pnl000"));
    paint(Pnl000, QColor(0x40, 0x40, 0x40));
    setCentralWidget(Pnl000);
    // The build functions create their panels as children of centralWidget(), so Pnl000 has to be
    // installed before the first of them runs.
    buildCardIndex();
    buildSubjectPanel();
    buildDescription();
    buildScores();
    PageControl1 = new QTabWidget(Pnl000);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    createActions();
}

// The body runs before the members are destroyed, so deleting the central widget here removes the
// grids while the table objects they display still exist.
FactorEys::~FactorEys() {
    // The widgets being destroyed must not reach the event filter of a window half gone.
    for (QObject* o : std::initializer_list<QObject*>{DBGridSbj->viewport(), DBGridDate, EditFind})
        o->removeEventFilter(this);
    // The views go before the tables they show.
    delete centralWidget();
}

// The constructor does not call this. It places panels that the build functions have already made,
// so it belongs after construction.
void FactorEys::finishLayout() {
    // The factor panel lies in front of the subject panel while a factor is shown.
    QWidget* Pnl000 = centralWidget();
    auto* middle = new QWidget(Pnl000);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both panels go into cell (0, 0) and overlap. Showing a factor raises pnlDescript over
    // PanelSBJ, and hiding it uncovers the subject panel without moving the neighbouring columns.
    stack->addWidget(PanelSBJ, 0, 0);
    stack->addWidget(pnlDescript, 0, 0);
    pnlDescript->hide();

    auto* right = new QWidget(Pnl000);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(4);
    rv->addWidget(pnlTest);
    rv->addWidget(PageControl1, 1);
    rv->addWidget(Panel2);

    auto* grid = new QGridLayout(Pnl000);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    grid->addWidget(PnlDb, 0, 0);
    grid->addWidget(middle, 0, 1);
    grid->addWidget(right, 0, 2);
    // The columns share the free width 3:4:6. At 1280 pixels, less 8 for margins and 8 for
    // spacing, 1264 remain, which gives about 292, 389 and 583 unless a panel's minimum size
    // demands more.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 6);
    // findChildren sees the actions that exist at this moment, so a command added to a menu later
    // is not covered.
    for (QAction* a : findChildren<QAction*>()) a->setIconVisibleInMenu(false);
    resize(1280, 780);
}

// BuildCardIndexPanel receives the window itself and has to fill in the grid, the search field and
// the buttons, because the lines after it dereference those members at once.
void FactorEys::buildCardIndex() {
    BuildCardIndexPanel(centralWidget(), *this);
    // Only a card that can be typed over has something to store.
    DBNavigator1->setVisible(cardEditable());
    connect(DBNavigator1, &QToolButton::clicked, this, &FactorEys::postCard);
    DBGridSbj->setAccessibleName(QStringLiteral("Картотека"));
    // Mouse events of an item view arrive at its viewport, key presses at the view itself. That is
    // why this filter sits on the viewport while the one for DBGridDate, which waits for Return,
    // sits on the view.
    DBGridSbj->viewport()->installEventFilter(this);
    DBGridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    EditFind->installEventFilter(this);
    connect(btnHelpK, &QToolButton::clicked, this, [this] { showHelp(8); });
    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
    connect(EditFind, &QLineEdit::textChanged, this, &FactorEys::EditFindChange);
    connect(btnFilter, &QToolButton::clicked, this, &FactorEys::filterClick);
    connect(BtnUndoFltr, &QToolButton::clicked, this, &FactorEys::undoFilter);
    // No filter is active yet; refreshCounts later sets this button and the menu command from
    // FilterOn.
    BtnUndoFltr->setEnabled(false);
}

void FactorEys::buildSubjectPanel() {
    PanelSBJ = MainPanel(centralWidget(), QStringLiteral("PanelSBJ"));
    auto* v = new QVBoxLayout(PanelSBJ);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(4);
    lblTestName = new QLabel(PanelSBJ);
    lblTestName->setObjectName(QStringLiteral("lblTestName"));
    lblTestName->setWordWrap(true);
    lblTestName->setAlignment(Qt::AlignCenter);
    lblTestName->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold; font-size: 11pt;"));
    v->addWidget(lblTestName);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(TitleBar(QStringLiteral("  Испытуемый №"), PanelSBJ), 1);
    EditRegNo = makeField(PanelSBJ, "EditRegNo", QStringLiteral("Испытуемый №"));
    EditRegNo->setFixedWidth(70);
    bar->addWidget(EditRegNo);
    btnHelpS = makeTool(PanelSBJ, "btnHelpS", QStringLiteral("?"), QStringLiteral("Помощь"));
    bar->addWidget(btnHelpS);
    v->addLayout(bar);
    connect(btnHelpS, &QToolButton::clicked, this, [this] { showHelp(6); });

    auto* PnlSbj = new QFrame(PanelSBJ);
    PnlSbj->setObjectName(QStringLiteral("PnlSbj"));
    auto* g = new QGridLayout(PnlSbj);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(3);
    // The row counter is captured by reference and advanced by the lambda. The attribute loop
    // below continues with the same counter, so the order of the calls is the order on screen.
    int r = 0;
    auto row = [&](const QString& text, QWidget* w) {
        g->addWidget(CaptionLabel(text, PnlSbj), r, 0);
        g->addWidget(w, r++, 1);
    };
    EditFIO = makeField(PnlSbj, "EditFIO", QStringLiteral("ФИО"));
    row(QStringLiteral("ФИО"), EditFIO);
    EditSex = makeField(PnlSbj, "EditSex", QStringLiteral("Пол"));
    EditSex->setFixedWidth(40);
    EditSex->setMaxLength(1);
    row(QStringLiteral("Пол"), EditSex);
    // A card that can be typed over gets a DateField, a read-only card a plain field. Both are
    // kept in the same QLineEdit pointer, so the code that follows need not tell them apart.
    if (cardEditable()) {
        EditBDay = new DateField(PnlSbj);
        EditBDay->setObjectName(QStringLiteral("EditBDay"));
        EditBDay->setAccessibleName(QStringLiteral("Дата рождения"));
    } else {
        EditBDay = makeField(PnlSbj, "EditBDay", QStringLiteral("Дата рождения"));
    }
    EditBDay->setFixedWidth(100);
    row(QStringLiteral("Дата рождения"), EditBDay);
    // Six attribute rows, numbered from 0 in the arrays and from 1 in the object names and table
    // fields. The captions stay empty until displayInit reads them from TblName; the values come
    // from showAttributes for the current subject.
    for (int k = 0; k < 6; ++k) {
        lblPro[k] = CaptionLabel(QString(), PnlSbj);
        lblPro[k]->setObjectName(QStringLiteral("lblPro%1").arg(k + 1));
        Boxlbl[k] = new QLabel(PnlSbj);
        Boxlbl[k]->setObjectName(QStringLiteral("Boxlbl%1").arg(k + 1));
        Boxlbl[k]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        g->addWidget(lblPro[k], r, 0);
        g->addWidget(Boxlbl[k], r++, 1);
    }
    EditNote = makeField(PnlSbj, "EditNote", QStringLiteral("Комментарий"));
    row(QStringLiteral("Комментарий"), EditNote);
    // makeField left these fields read-only, so this is what opens them for typing. EditRegNo is
    // not in the list and stays read-only in either case, because the number identifies the
    // subject.
    for (QLineEdit* e : {EditFIO, EditSex, EditBDay, EditNote}) e->setReadOnly(!cardEditable());
    // typedCard_ works on these four fields: fillCard loads them through it and postCard asks it
    // whether something was typed. They must therefore exist before it is created.
    typedCard_ = new TypedCardFields(EditFIO, EditSex, EditBDay, EditNote, this);
    g->setColumnStretch(1, 1);
    v->addWidget(PnlSbj);

    auto* rbar = new QHBoxLayout;
    rbar->setSpacing(1);
    rbar->addWidget(TitleBar(QStringLiteral("  Тестирования"), PanelSBJ), 1);
    BtnNewT = makeTool(PanelSBJ, "BtnNewT", QStringLiteral("+"),
                       QStringLiteral("Новое тестирование"));
    btnhlp1 = makeTool(PanelSBJ, "btnhlp1", QStringLiteral("?"), QStringLiteral("Помощь"));
    rbar->addWidget(BtnNewT);
    rbar->addWidget(btnhlp1);
    v->addLayout(rbar);
    connect(BtnNewT, &QToolButton::clicked, this, &FactorEys::BtnNewTClick);
    connect(btnhlp1, &QToolButton::clicked, this, [this] { showHelp(6); });

    DBGridDate = new QTableView(PanelSBJ);
    DBGridDate->setObjectName(QStringLiteral("DBGridDate"));
    DBGridDate->setAccessibleName(QStringLiteral("Тестирования"));
    DBGridDate->verticalHeader()->setDefaultSectionSize(20);
    DBGridDate->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridDate->installEventFilter(this);
    v->addWidget(DBGridDate, 1);
    connect(DBGridDate, &QTableView::doubleClicked, this, [this] { markRow(); });

    DBNvgtr = new QWidget(PanelSBJ);
    DBNvgtr->setObjectName(QStringLiteral("DBNvgtr"));
    auto* nv = new QHBoxLayout(DBNvgtr);
    nv->setContentsMargins(0, 0, 0, 0);
    nv->setSpacing(0);
    const char* navNames[4] = {"navFirst", "navPrior", "navNext", "navLast"};
    const QString navText[4] = {QStringLiteral("|◀"), QStringLiteral("◀"), QStringLiteral("▶"),
                                QStringLiteral("▶|")};
    const QString navCaption[4] = {QStringLiteral("Первая запись"),
                                   QStringLiteral("Предыдущая запись"),
                                   QStringLiteral("Следующая запись"),
                                   QStringLiteral("Последняя запись")};
    for (int i = 0; i < 4; ++i) {
        nav[i] = makeTool(DBNvgtr, navNames[i], navText[i], navCaption[i]);
        nav[i]->setAutoRaise(false);
        nv->addWidget(nav[i]);
        // The index is captured by value, so each button keeps its own direction. tblRslt is
        // looked up at the click, because the table is opened long after the button is made.
        connect(nav[i], &QToolButton::clicked, this, [this, i] {
            switch (i) {
                case 0: tblRslt->first(); break;
                case 1: tblRslt->prior(); break;
                case 2: tblRslt->next(); break;
                default: tblRslt->last(); break;
            }
        });
    }
    auto* nrow = new QHBoxLayout;
    nrow->addWidget(DBNvgtr);
    nrow->addStretch(1);
    nrow->addWidget(CaptionLabel(QStringLiteral("Запись №"), PanelSBJ));
    DBEditTest = makeField(PanelSBJ, "DBEditTest", QStringLiteral("Запись №"));
    DBEditTest->setFixedWidth(70);
    nrow->addWidget(DBEditTest);
    v->addLayout(nrow);

    auto* drow = new QHBoxLayout;
    drow->addWidget(CaptionLabel(QStringLiteral("Дата теста"), PanelSBJ));
    DBEditDate = makeField(PanelSBJ, "DBEditDate", QStringLiteral("Дата теста"));
    // Unlike the other result fields this one accepts typing. The text is handed to postRowDate by
    // the button or by Return, and ShowCurrentRslt overwrites it with the stored date whenever the
    // row is drawn again.
    DBEditDate->setReadOnly(false);
    DBEditDate->setFixedWidth(100);
    drow->addWidget(DBEditDate);
    btnAgePost = makeTool(PanelSBJ, "btnAgePost", QStringLiteral("✔"),
                          QStringLiteral("Пересчитать возраст"));
    btnAgePost->setAutoRaise(false);
    drow->addWidget(btnAgePost);
    drow->addSpacing(8);
    drow->addWidget(CaptionLabel(QStringLiteral("Возраст"), PanelSBJ));
    lblVoz = new QLabel(PanelSBJ);
    lblVoz->setObjectName(QStringLiteral("lblVoz"));
    lblVoz->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    drow->addWidget(lblVoz, 1);
    v->addLayout(drow);
    connect(btnAgePost, &QToolButton::clicked, this, &FactorEys::postRowDate);
    connect(DBEditDate, &QLineEdit::returnPressed, this, &FactorEys::postRowDate);
}

// The panel holds two text widgets, DBMemo1 for texts read from a table and memo1 for the
// additional interpretation. ShowFactorInfo and setInterpKind hide one before showing the other,
// so they occupy the same place in turn.
void FactorEys::buildDescription() {
    const DescriptionPanel d = BuildDescriptionPanel(centralWidget(), QStringLiteral("pnlDescript"),
                                                     QStringLiteral("DBMemo1"), true);
    pnlDescript = d.frame;
    lblFactor = d.PnlScl;
    lblValue = d.NmScale;
    btnInfoClose = d.btnMaxPnl;
    lblScore = d.lblScore;
    lblScore->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    DBMemo1 = d.text;
    // The additional interpretation has a text of its own in the same place.
    memo1 = new QTextEdit(pnlDescript);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setReadOnly(true);
    memo1->hide();
    pnlDescript->layout()->addWidget(memo1);
    pnlDescript->show();  // the stack in finishLayout hides it again
    connect(btnInfoClose, &QToolButton::clicked, this, &FactorEys::hideDescription);
}

void FactorEys::buildScores() {
    pnlTest = MainPanel(centralWidget(), QStringLiteral("pnlTest"));
    auto* t = new QHBoxLayout(pnlTest);
    t->setContentsMargins(4, 4, 4, 4);
    Panel7 = new QPushButton(QStringLiteral("СТАРТ"), pnlTest);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setAccessibleName(QStringLiteral("СТАРТ"));
    Panel7->setToolTip(QStringLiteral("Щелкните здесь, чтобы запустить тестирование"));
    Panel7->setMinimumSize(160, 44);
    Panel7->setStyleSheet(QStringLiteral(
        "QPushButton { background: maroon; color: white; font-weight: bold; font-size: 14pt; }"
        "QPushButton:disabled { background: gray; }"));
    t->addWidget(Panel7);
    lblNoAns = new QLabel(pnlTest);
    lblNoAns->setObjectName(QStringLiteral("lblNoAns"));
    lblNoAns->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold; font-size: 11pt;"));
    t->addSpacing(12);
    t->addWidget(lblNoAns, 1);
    btnHlpTest = makeTool(pnlTest, "btnHlpTest", QStringLiteral("?"), QStringLiteral("Помощь"));
    t->addWidget(btnHlpTest);
    connect(Panel7, &QPushButton::clicked, this, &FactorEys::MnTTestClick);
    connect(btnHlpTest, &QToolButton::clicked, this, [this] { showHelp(7); });

    Panel2 = MainPanel(centralWidget(), QStringLiteral("Panel2"));
    auto* g = new QGridLayout(Panel2);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(3);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("  Сырые баллы"), Panel2), 1);
    btnHElpSt = makeTool(Panel2, "btnHElpSt", QStringLiteral("?"), QStringLiteral("Помощь"));
    bar->addWidget(btnHElpSt);
    g->addLayout(bar, 0, 0, 1, 4);
    connect(btnHElpSt, &QToolButton::clicked, this, [this] { showHelp(7); });

    // One cell is a placeholder: displayInit sets a column for each primary factor, and
    // ShowCurrentRslt fills the single row with raw scores.
    GridScl = new QTableWidget(1, 1, Panel2);
    GridScl->setObjectName(QStringLiteral("GridScl"));
    GridScl->setAccessibleName(QStringLiteral("Сырые баллы"));
    GridScl->verticalHeader()->hide();
    GridScl->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridScl->horizontalHeader()->setMinimumSectionSize(24);
    GridScl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridScl->setSelectionMode(QAbstractItemView::SingleSelection);
    GridScl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridScl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off and the columns stretched, the height is fixed to the header plus
    // 30 pixels, enough for the one row of scores.
    GridScl->setFixedHeight(GridScl->horizontalHeader()->sizeHint().height() + 30);
    g->addWidget(GridScl, 1, 0, 1, 4);
    connect(GridScl, &QTableWidget::cellClicked, this, [this](int, int column) {
        // On the secondary page a column names a secondary factor; the others name none.
        const int page = PageControl1->currentIndex() == 1 ? 1 : 0;
        // selectFactor ignores a column outside the page's range, so with the secondary page in
        // front a click beyond the first kSecondaryCount columns does nothing.
        selectFactor(page, column);
    });

    g->addWidget(CaptionLabel(QStringLiteral("Нормы"), Panel2), 2, 0);
    cbNorm = new QComboBox(Panel2);
    cbNorm->setObjectName(QStringLiteral("cbNorm"));
    cbNorm->setAccessibleName(QStringLiteral("Нормы"));
    g->addWidget(cbNorm, 2, 1);
    NormMatch = new QCheckBox(QStringLiteral("Автоподбор"), Panel2);
    NormMatch->setObjectName(QStringLiteral("NormMatch"));
    NormMatch->setAccessibleName(QStringLiteral("Автоподбор"));
    NormMatch->setChecked(true);
    g->addWidget(NormMatch, 2, 2);
    btnHelp3 = makeTool(Panel2, "btnHelp3", QStringLiteral("?"), QStringLiteral("Помощь"));
    g->addWidget(btnHelp3, 2, 3);
    g->setColumnStretch(1, 1);
    connect(btnHelp3, &QToolButton::clicked, this, [this] { showHelp(10); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so
    // ShowCurrentRslt can move the list without coming back here. While automatic matching is on,
    // that same call may replace the user's choice with the set matching age and sex.
    connect(cbNorm, &QComboBox::activated, this, [this](int index) {
        ActiveNormIndex = index;
        if (!AutoNormChoice) loadBounds(index);
        ShowCurrentRslt();
    });
    // clicked, unlike toggled, is not emitted by setChecked, so displayInit can tick the box
    // without starting a redraw. Switching matching off leaves the current set and its bounds in
    // force; switching it on matches again at once.
    connect(NormMatch, &QCheckBox::clicked, this, [this](bool on) {
        AutoNormChoice = on;
        if (on) ShowCurrentRslt();
    });
}

// The commands of both programs, named as the menus name them; the program places them.
void FactorEys::createActions() {
    // Creates the action and connects it, but puts it in no menu. Pairs such as mnExpoFile and
    // mnRExpoFile are separate objects running the same handler, so enabling or disabling one
    // leaves the other as it was.
    auto make = [this](const char* name, const QString& text, auto handler) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnExpoFile = make("mnExpoFile", QStringLiteral("Файл..."), [this] { writeResultFile(); });
    mnRExpoFile = make("mnRExpoFile", QStringLiteral("Файл..."), [this] { writeResultFile(); });
    mnExpoPrinter = make("mnExpoPrinter", QStringLiteral("Принтер..."), [this] { printReport(); });
    mnRExpoPrinter = make("mnRExpoPrinter", QStringLiteral("Принтер..."), [this] { printReport(); });
    MnSExit = make("MnSExit", QStringLiteral("Выход"), [this] { close(); });
    MnSExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    MnTTest = make("MnTTest", QStringLiteral("Тест..."), [this] { MnTTestClick(); });
    mnGuid = make("mnGuid", QStringLiteral("Руководство..."),
                  [this] { OpenGuidePdf(this, guideName()); });
    mnView = make("mnView", QStringLiteral("Просмотр записи..."), [this] { mnViewClick(); });
    mnNewTest = make("mnNewTest", QStringLiteral("Новое тестирование"), [this] { BtnNewTClick(); });
    mnDelTest = make("mnDelTest", QStringLiteral("Удалить запись"), [this] { mnDelTestClick(); });
    mnGrRslt = make("mnGrRslt", QStringLiteral("Корреляция результатов..."), [this] { openCorrelation(); });
    mnSpclScl = make("mnSpclScl", QStringLiteral("Распределение ответов..."), [this] { openDistribution(); });
    mnExportK = make("mnExportK", QStringLiteral("Экспорт картотеки"), [this] { exportCardIndex(); });
    mnExp0rtK = make("mnExp0rtK", QStringLiteral("Экспорт картотеки"), [this] { exportCardIndex(); });
    MnFilter = make("MnFilter", QStringLiteral("Фильтр ..."), [this] { filterClick(); });
    mnUndoFilter = make("mnUndoFilter", QStringLiteral("Отменить фильтр"), [this] { undoFilter(); });
    mnUndoFilter->setEnabled(false);
    mnNrm = make("mnNrm", QStringLiteral("Редактор норм"), [this] { openNormEditor(); });
    mnCorr = make("mnCorr", QStringLiteral("Стандартные типы..."), [this] { openStandardTypes(); });
    mnSetting = make("mnSetting", QStringLiteral("Настройка"), [this] { mnSettingClick(); });
    mnEdit = make("mnEdit", QStringLiteral("Редактор"), [this] { openQuestionEditor(); });
    // Qt flips the check mark of a checkable action before it emits triggered, so drawCharts
    // already runs with the new state.
    mnMC = make("mnMC", QStringLiteral("MultiColors"), [this] { drawCharts(); });
    mnMC->setCheckable(true);
    mnHelp = make("mnHelp", QStringLiteral("???"), [this] { showHelp(1); });

    mnInterp = new QMenu(QStringLiteral("Интерпретация"), this);
    mnInterp->setObjectName(QStringLiteral("mnInterp"));
    // The group is exclusive, so checking one kind unchecks the others. The loop index becomes the
    // value of InterpKind: 0 general, 1 detailed, 2 closed, 3 additional.
    auto* kinds = new QActionGroup(this);
    const char* interNames[4] = {"mnInter0", "mnInter1", "mnInter2", "mnInter3"};
    const QString interText[4] = {QStringLiteral("Общая"), QStringLiteral("Детальная"),
                                  QStringLiteral("Закрытая"), QStringLiteral("Дополнительная")};
    for (int k = 0; k < 4; ++k) {
        mnInter[k] = make(interNames[k], interText[k], [this, k] { setInterpKind(k); });
        mnInter[k]->setCheckable(true);
        kinds->addAction(mnInter[k]);
        mnInterp->addAction(mnInter[k]);
    }
    mnInter[0]->setChecked(true);
    // Kind 3 lists rules that matched the scores, so it stays disabled until ShowCurrentRslt finds
    // at least one hit.
    mnInter[3]->setEnabled(false);

    // The result rows' popup menu repeats the row commands.
    pmRslt = new QMenu(this);
    pmRslt->setObjectName(QStringLiteral("pmRslt"));
    pmnView = make("pmnView", QStringLiteral("Просмотр записи..."), [this] { mnViewClick(); });
    pmnNewTest = make("pmnNewTest", QStringLiteral("Новое тестирование"), [this] { BtnNewTClick(); });
    pmDeleteT = make("pmDeleteT", QStringLiteral("Удалить запись"), [this] { mnDelTestClick(); });
    // For a scrolling view the reported point is in viewport coordinates. Mapping it through the
    // view itself would shift the menu by the size of the headers.
    connect(DBGridDate, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmRslt->popup(DBGridDate->viewport()->mapToGlobal(p)); });
    pmSbj = new QMenu(this);
    pmSbj->setObjectName(QStringLiteral("pmSbj"));
    connect(DBGridSbj, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmSbj->popup(DBGridSbj->viewport()->mapToGlobal(p)); });
}

QMenu* FactorEys::topMenu(const char* name, const QString& title) {
    QMenu* m = menuBar()->addMenu(title);
    m->setObjectName(QLatin1String(name));
    return m;
}

QMenu* FactorEys::subMenu(QMenu* parent, const char* name, const QString& title) {
    QMenu* m = parent->addMenu(title);
    m->setObjectName(QLatin1String(name));
    return m;
}

// Differs from the make helper in createActions: the action is created by the menu, belongs to it
// and appears there at once, in the order of the calls.
QAction* FactorEys::command(QMenu* menu, const char* name, const QString& text,
                            const std::function<void()>& handler) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
}

// ---- Start-up and close ------------------------------------------------------------------------

bool FactorEys::start(const QString& startParam) {
    // The steps depend on one another: the start parameter is processed before the variant and
    // test number are read, the variant fixes item count and scorer, and the tables need both
    // variant and database. If begin refuses, nothing further is done; each failure after it
    // closes startup_ before returning false.
    if (!startup_.begin(this, startParam)) return false;
    const int variant = startup_.subTest();
    if (!acceptsTest(ParamNoTest)) {
        ui::error(this, QStringLiteral("Неверный параметр запуска: тест № %1 не проводится этой "
                                       "программой.")
                            .arg(ParamNoTest));
        startup_.close(nullptr);
        return false;
    }
    // Set before the tables are opened, because openTables and displayInit look up their table
    // names, factor count and captions through variantDef(FactorVariant).
    FactorVariant = variant;
    CurAnswers = ItemAnswers(variantDef(variant).items);
    AnsweredCount = 0;
    scorer_ = std::make_unique<Scorer>(build_, variant);
    database = startup_.openDatabase(this);
    if (!database) {
        startup_.close(nullptr);
        return false;
    }
    // One handler covers all four steps, so a table missing in openTables also keeps the views
    // from being bound. bindViews must follow openTables, since it connects to the table objects
    // created there.
    try {
        openTables();
        bindViews();
        displayInit();
        tablesOpened();
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    // From here on a scroll redraws the window. It is set after displayInit, whose own search for
    // the subject would otherwise start a display before norms and settings are loaded.
    RefreshOn = true;
    startup_.locateSubject(this, *tblSbj);
    startup_.locateResult(*tblRslt);
    fillCard();
    // -1 stands for "no result row", so -2 differs from that too: the next scroll signal is
    // treated as a change, whatever the two locate calls above left behind. The first drawing is
    // done directly by the next line.
    shownNoT_ = -2;
    ShowCurrentRslt();
    refreshCounts();
    // Set last, because closeEvent writes the display settings back only after a complete start.
    started_ = true;
    return true;
}

void FactorEys::openTables() {
    const VariantDef& d = variantDef(FactorVariant);
    // Opens a required table, or throws so that start gives up with a message. The optional hook
    // runs on the unopened table, which is where an index and a master link have to be set.
    auto open = [this](const QString& name, const std::function<void(db::Table&)>& before = {}) {
        auto t = std::make_unique<db::Table>(database, QString(), this);
        if (before) before(*t);
        if (!OpenRsltTable(0, database, *t, name))
            throw db::Error(QStringLiteral("Таблица %1 не найдена.").arg(name));
        return t;
    };
    // The subject table comes first because it is the master of the result table: the link below
    // takes its pointer.
    tblSbj = open(QStringLiteral("tblSubjects.DB"));
    // Linked before opening, so that only the current subject's rows are ever read.
    tblRslt = open(d.rsltTable, [this](db::Table& t) {
        t.setIndexName(QStringLiteral("IndxNoS"));
        t.setMasterLink(tblSbj.get(), {kNoSbj}, {QStringLiteral("NoSubject")});
    });
    tblQstn = open(d.qstnTable);
    TblScl = open(d.scaleTable);
    // Records which file TblScl has open. OpenTextTable compares against this name and skips
    // reopening when the general texts are asked for first.
    textTable_ = d.scaleTable;
    textField_ = QStringLiteral("Cont");
    tblNorms = open(d.normTable);
    TblName = open(QStringLiteral("DPSName.DB"));
    TblDPSName = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), this);
    // The settings table is optional. If it does not exist it stays closed, displayInit keeps the
    // defaults and closeEvent skips writing.
    tblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    if (tblFont->exists()) tblFont->open();
}

void FactorEys::bindViews() {
    sbjModel_ = BindTableGrid(DBGridSbj, tblSbj.get(),
                              {{QStringLiteral("FIO"), QStringLiteral("Фамилия Имя Отчество")}},
                              [this] { postCard(); });
    // The delegate asks at painting time whether a row is marked, so a change of SlctSbj shows
    // after a repaint of the viewport. Code that changes the selection therefore has to call
    // update(), as subjectClicked does. The row passed in counts from 0.
    DBGridSbj->setItemDelegate(new MarkDelegate(
        [this](int row) {
            return !SlctSbj.isEmpty() && FindSlctSbj(tblSbj->valueAt(row, kNoSbj).toInt()) >= 0;
        },
        this));

    rsltModel_ = BindTableGrid(DBGridDate, tblRslt.get(),
                               {{QStringLiteral("Date"), QStringLiteral("Дата")}});
    DBGridDate->setItemDelegate(new MarkDelegate(
        [this](int row) { return IsMarkedRow(*tblSbj, *tblRslt, row); }, this));

    // The detail link refreshes first (it connected first), so the handlers see the rows of
    // the subject now current.
    connect(tblSbj.get(), &db::Table::afterScroll, this, &FactorEys::RegNoChange);
    connect(tblRslt.get(), &db::Table::afterScroll, this, &FactorEys::DBEditTestChange);
}

void FactorEys::displayInit() {
    const VariantDef& d = variantDef(FactorVariant);
    const QString caption = windowCaption();
    setWindowTitle(caption);
    lblTestName->setText(caption);

    // abbr holds the primary factors first and the secondary ones after them, which is also how
    // selectedFactor numbers them. The grid shows raw scores, so it takes just the first d.factors
    // names.
    const QStringList primaries = d.abbr.mid(0, d.factors);
    GridScl->setColumnCount(d.factors);
    GridScl->setHorizontalHeaderLabels(primaries);

    const QColor panelColour = ToQColor(PanelColor);
    for (QWidget* w : std::initializer_list<QWidget*>{PanelSBJ, PnlDb, pnlTest, Panel2})
        paint(w, panelColour);
    for (QHeaderView* h : {DBGridSbj->horizontalHeader(), DBGridDate->horizontalHeader(),
                           GridScl->horizontalHeader()})
        h->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; }")
                             .arg(panelColour.name()));

    // The norm list; until a result says otherwise, the set of the subject's sex.
    const bool female = ParamNoSbj > 0 && tblSbj->locate(kNoSbj, ParamNoSbj) &&
                        SexCode(tblSbj->asString(QStringLiteral("Sex"))) == 1;
    // Must precede loadBounds and the list selection below, which index into the sets read here.
    loadNorms();
    ActiveNormIndex = female ? 1 : 0;
    loadBounds(ActiveNormIndex);
    // With an empty list the minimum is -1, which Qt takes as no selection.
    cbNorm->setCurrentIndex(std::min(ActiveNormIndex, int(cbNorm->count()) - 1));
    AutoNormChoice = true;
    NormMatch->setChecked(true);

    // Display settings of the test screen: the family's defaults, then the test's record.
    DefDspSettings = FillDefaultDspSettings();
    // The current settings start as a copy of the defaults, so they are complete even without a
    // stored record. DspRowFound remembers whether a record was loaded; without one, closeEvent
    // writes nothing back.
    CurDspSettings = DefDspSettings;
    DspRowFound = tblFont->isOpen() &&
                  LoadDspRecord(*tblFont, FactorVariant, DefDspSettings, CurDspSettings);
    Samples = FindSampleTexts(*tblQstn);

    for (int k = 0; k < 6; ++k)
        lblPro[k]->setText(TblName->isEmpty()
                               ? QString()
                               : TblName->asString(QStringLiteral("Fld%1").arg(k + 1)));
}

void FactorEys::loadNorms() {
    norms_ = LoadNormSets(*tblNorms, build_, FactorVariant);
    cbNorm->clear();
    // The list gets one entry per set in the same order, so a list index is also an index into
    // norms_.sets. loadBounds and ActiveNormIndex rely on this; sorting or filtering the list
    // alone would pair names with the wrong bounds.
    for (const NormSet& s : norms_.sets) cbNorm->addItem(s.rec.name);
    // An unreadable set is named and left out; the sets after it stay usable.
    if (!norms_.unreadableRows.isEmpty()) ui::error(this, unreadableMessage(norms_));
}

void FactorEys::closeEvent(QCloseEvent* e) {
    SlctSbj.clear();
    norms_ = {};
    InterpKind = 0;
    // Written back only after a complete start and when a record was found at the start, so an
    // aborted start cannot overwrite stored settings.
    if (started_ && DspRowFound && tblFont && tblFont->isOpen()) {
        try {
            // The settings record is found by position: record number FactorVariant belongs to
            // this variant.
            tblFont->setRecNo(FactorVariant);
            WriteDspSettings(*tblFont, CurDspSettings);
        } catch (const db::Error& err) {
            // A failed write can leave the table in the middle of an edit. Cancelling brings it
            // back to browsing before the tables are closed.
            if (tblFont->state() != db::TableState::Browse) tblFont->cancel();
            reportDbError(err);
        }
    }
    // Comes after the settings have been written, while their table is still open.
    startup_.close(tblSbj.get(), tblRslt.get());
    QMainWindow::closeEvent(e);
}

// Accepts a subject table that is not open yet and then shows 0. Call it after the filter changes,
// since it also switches both undo commands according to FilterOn.
void FactorEys::refreshCounts() {
    lblSbjCount->setText(QString::number(tblSbj ? tblSbj->recordCount() : 0));
    const bool filtered = FilterOn;
    BtnUndoFltr->setEnabled(filtered);
    mnUndoFilter->setEnabled(filtered);
}

void FactorEys::reportDbError(const db::Error& e) { ui::error(this, e.message()); }

void FactorEys::showHelp(int context) {
    ShowHelpTopic(ParamNoTest, ProgramDir, context);
    // Restores the working directory, so that a change made while showing the topic does not
    // affect later relative paths.
    SetCurrentDir(ProgramDir);
}

QStringList FactorEys::attributeCaptions() const {
    QStringList out;
    for (QLabel* l : lblPro) out << l->text();
    return out;
}

// Returns what showAge last put into the label, so it is empty for a row without a date or with
// dates that give no valid age.
QString FactorEys::ageText() const { return lblVoz->text(); }

// ---- Record changes and the display --------------------------------------------------------------

void FactorEys::RegNoChange() {
    // The card is filled even while RefreshOn is off, so the fields follow the subject during
    // moves that suppress the rest of the display.
    fillCard();
    if (!RefreshOn) return;
    // A subject without results has no row to scroll to, so the empty display is drawn directly.
    // Otherwise LocateMarkedRow moves the result table, and the drawing follows from that table's
    // own scroll signal.
    if (tblRslt->isEmpty()) {
        hideDescription();
        shownNoT_ = -1;
        ShowCurrentRslt();
    } else {
        LocateMarkedRow(*tblSbj, *tblRslt);
    }
    DBGridSbj->viewport()->update();
}

void FactorEys::DBEditTestChange() {
    const qint64 noT = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(kNoT);
    // Several signals can end on the same row, and this draws it once. The reverse also holds: if
    // the data of the current row changes while its number stays, the caller must run
    // ShowCurrentRslt itself, as postCard does.
    if (noT == shownNoT_) return;
    // Stored before RefreshOn is tested, so a row reached with refreshing off already counts as
    // shown. Whoever turns refreshing on again has to redraw explicitly, as start does.
    shownNoT_ = noT;
    if (!RefreshOn) return;
    hideDescription();
    if (build_ == Build::Adult) {
        // A new current row starts over with the general interpretation.
        InterpKind = 0;
        // InterpKind and the check mark are set directly instead of through setInterpKind, because
        // that would open the description panel again when a factor is still selected.
        mnInter[0]->setChecked(true);
        memo1->hide();
        DBMemo1->show();
    }
    ShowCurrentRslt();
}

void FactorEys::fillCard() {
    const bool has = !tblSbj->isEmpty();
    auto field = [&](const char* name) {
        return has ? tblSbj->asString(QLatin1String(name)) : QString();
    };
    EditRegNo->setText(field("NoSbj"));
    typedCard_->fill(*tblSbj);
}

void FactorEys::postCard() {
    // Returns at once when nothing was typed, so callers can run this before moving to another
    // subject without testing for changes first.
    if (!typedCard_->dirty()) return;
    // A refused card stays as typed; after a store, or a failed one, the card is shown anew
    // and the age and the norms follow it.
    if (typedCard_->post(this, *tblSbj, *tblRslt) == TypedCardFields::Post::Refused) return;
    fillCard();
    ShowCurrentRslt();
}

void FactorEys::showAttributes() {
    for (int k = 0; k < 6; ++k) Boxlbl[k]->setText(SubjectAttribute(*tblSbj, k + 1, *TblDPSName));
}

// Returns the age in months, or -1 when there is no row, no date or no valid age. On -1
// ShowCurrentRslt skips the automatic choice and scores with the bounds already loaded.
int FactorEys::showAge() {
    lblVoz->clear();
    if (tblRslt->isEmpty() || tblRslt->isNull(QStringLiteral("Date"))) return -1;
    const int months = UnitC0mm0n::ResultRowAge(*tblSbj, *tblRslt);
    if (months < 0) {
        ui::error(this, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return -1;
    }
    // Shown from the dates, never written: showing a row is a read.
    lblVoz->setText(text::ageText(months));
    return months;
}

// An index outside the list, including -1, empties the bounds instead of keeping those of the
// previous set, so scores are not computed with norms that are no longer selected.
void FactorEys::loadBounds(int index) {
    if (index >= 0 && index < norms_.sets.size())
        bounds_ = norms_.sets[index].bounds;
    else
        bounds_.clear();
}

// Redraws all that depends on the current row. The order matters: the answers are decoded first,
// then the age selects the norm set, then the scorer combines both into result_, and after that
// come the additional text, the charts and the factor description, which read it. It does nothing
// while displayOn_ is off or before start has created the scorer.
void FactorEys::ShowCurrentRslt() {
    if (!displayOn_ || !scorer_) return;
    beforeShowResult();
    const VariantDef& d = variantDef(FactorVariant);
    const bool hasRows = !tblRslt->isEmpty();
    btnAgePost->setEnabled(hasRows);
    DBEditDate->setEnabled(hasRows);
    for (QToolButton* b : nav) b->setEnabled(hasRows);
    DBEditTest->setText(hasRows ? tblRslt->asString(kNoT) : QString());
    DBEditDate->setText(hasRows ? text::dateToText(tblRslt->asDate(QStringLiteral("Date")))
                                : QString());

    // A Summ of 0 marks a row without answers. It is given a blank answer set instead of being
    // decoded, so nothing of the previously shown row remains.
    if (hasRows && tblRslt->asInt(QStringLiteral("Summ")) != 0) {
        const DecodedResp r = LoadItemAnswers(*tblRslt, FactorVariant);
        CurAnswers = r.answers;
        AnsweredCount = r.answered;
    } else {
        CurAnswers = ItemAnswers(d.items);
        AnsweredCount = 0;
    }
    const QString status = tblSbj->isEmpty() ? QString() : tblSbj->asString(QStringLiteral("Test"));
    // The Test field holds one character per test, counted from 1: test 3 reads index 2. A field
    // too short for this test gives a null character.
    StatusChar = ParamNoTest >= 1 && ParamNoTest <= status.size() ? status.at(ParamNoTest - 1)
                                                                  : QChar();
    showAttributes();

    const int months = showAge();
    // Matching needs a valid age and at least two sets to choose from; otherwise the bounds loaded
    // earlier stay in use. The norm list is moved along so that it names the set actually applied.
    if (months >= 0 && AutoNormChoice && norms_.sets.size() >= 2) {
        const bool female = SexCode(tblSbj->asString(QStringLiteral("Sex"))) == 1;
        ActiveNormIndex = ChooseNormSet(normChoiceEntries(norms_), months, female);
        loadBounds(ActiveNormIndex);
        cbNorm->setCurrentIndex(ActiveNormIndex);
    }

    // The stens come from this row alone; a row without answers has none.
    result_ = scorer_->score(CurAnswers, bounds_);
    // The table widget owns its items and deletes the old one when a new one is set, so nothing
    // has to be freed here.
    for (int f = 0; f < d.factors; ++f) {
        auto* item = new QTableWidgetItem(QString::number(result_.raw.raw.value(f)));
        item->setTextAlignment(Qt::AlignCenter);
        GridScl->setItem(0, f, item);
    }
    lblNoAns->setText(answeredText(AnsweredCount, d.items));

    if (build_ == Build::Adult) {
        mnInterp->setEnabled(AnsweredCount > 0);
        // With no answers this resets the kind and cannot open the description, because
        // setInterpKind shows it only when AnsweredCount is above 0.
        if (AnsweredCount == 0) setInterpKind(0);
    }
    WriteAddInfo();
    // The rules matched depend on the row just scored. If the additional kind was active and the
    // new row matches none, the next line falls back to the general text, as kind 3 would have
    // nothing to show.
    mnInter[3]->setEnabled(!result_.ruleHits.isEmpty());
    if (result_.ruleHits.isEmpty() && InterpKind == 3) setInterpKind(0);
    drawCharts();
    // An open description is filled again for the new scores; a row without answers closes it,
    // since it has no stens to interpret.
    if (AnsweredCount > 0 && descriptionShown())
        ShowFactorInfo();
    else if (AnsweredCount == 0)
        hideDescription();
    DBGridDate->viewport()->update();
}

// Turns page and position into one index over all factors, as used for abbr and the stens. With 12
// primary factors, position 2 on the secondary page becomes 2 + 1 * 12 = 14. Returns -1 when no
// page or no factor is chosen.
int FactorEys::selectedFactor() const {
    if (shownPage_ < 0 || shownPage_ > 1) return -1;
    const int k = SelectedFactor[shownPage_];
    return k < 0 ? -1 : k + shownPage_ * variantDef(FactorVariant).factors;
}

// isHidden is asked instead of isVisible, because a panel counts as not visible while the window
// itself is not yet shown, even if it has been opened.
bool FactorEys::descriptionShown() const { return !pnlDescript->isHidden(); }

void FactorEys::hideDescription() {
    pnlDescript->hide();
    PanelSBJ->show();
}

// Opens the description for factor k of a page, 0 for primary and 1 for secondary. Choosing the
// factor already shown closes the panel, so a second click works as a toggle. Requests without
// answers or outside the page's range are ignored.
void FactorEys::selectFactor(int page, int k) {
    if (AnsweredCount <= 0 || page < 0 || page > 1 || k < 0) return;
    const int count = page == 0 ? variantDef(FactorVariant).factors : kSecondaryCount;
    if (k >= count) return;
    // In the additional mode the adult program keeps the text up and searches it again.
    if (k == SelectedFactor[page] && shownPage_ == page && descriptionShown() &&
        !(build_ == Build::Adult && InterpKind == 3)) {
        hideDescription();
        return;
    }
    // Each page remembers its own selection, and shownPage_ says which of them the description
    // refers to. Both are set before drawCharts and ShowFactorInfo, which would otherwise work
    // with the previous factor.
    SelectedFactor[page] = k;
    shownPage_ = page;
    // The grid's columns stand for primary factors, so a secondary choice leaves its current cell
    // alone. Setting the cell in code does not emit cellClicked, so this does not call back.
    if (page == 0) GridScl->setCurrentCell(0, k);
    drawCharts();
    pnlDescript->show();
    pnlDescript->raise();
    ShowFactorInfo();
}

// TblScl serves the general and the detailed texts in turn and is reopened only when the file
// changes. The field is set on every call, because detailed texts for different levels lie in
// different columns of the same file.
void FactorEys::OpenTextTable(const QString& table, const QString& field) {
    if (table != textTable_) {
        TblScl->close();
        TblScl->setTableName(table);
        TblScl->open();
        textTable_ = table;
    }
    textField_ = field;
}

void FactorEys::ShowFactorInfo() {
    if (!started_ && !RefreshOn) return;
    const int s = selectedFactor();
    if (s < 0) return;
    const VariantDef& d = variantDef(FactorVariant);
    const int sten = result_.stens.value(s);
    // A primary factor shows its raw score with the sten in brackets, for example "  14 (7)". For
    // a secondary factor just the sten is shown.
    const QString values = shownPage_ == 0
                               ? text::format(QStringLiteral("  %d (%d)"), {result_.raw.raw.value(s), sten})
                               : QStringLiteral("  ") + QString::number(sten);
    if (build_ == Build::Adult) {
        // The adult panel shows the values after the caption.
        lblFactor->setText(factorCaption(d.abbr.value(s), sten) + values);
        lblValue->clear();
    } else {
        lblFactor->setText(factorCaption(d.abbr.value(s), sten));
        lblValue->setText(values);
    }
    // An empty title bar would stand as a bare strip beside the caption.
    lblValue->setVisible(!lblValue->text().isEmpty());
    lblScore->setText(PoleText(build_, FactorVariant, true, s, sten));
    // The additional text is already in memo1, written by WriteAddInfo, so this branch reads no
    // table and merely moves to the factor's next mention. The caption has to be set before,
    // because the search takes its token from it.
    if (InterpKind == 3) {
        DBMemo1->hide();
        memo1->show();
        FindFactorInAddText();
        return;
    }
    memo1->hide();
    DBMemo1->show();
    int record = 0;
    try {
        if (InterpKind == 0) {
            OpenTextTable(d.scaleTable, QStringLiteral("Cont"));
            record = generalTextRecord(s, sten);
        } else {
            // The level selects the text column, so level 2 reads field scr2. Level 0 has no
            // column: the old text is cleared so that it does not stand beside the new factor's
            // caption.
            const int level = StenLevel(sten);
            if (level == 0) {
                DBMemo1->clear();
                ui::showMessage(this, QStringLiteral("Интерпретация не найдена"),
                                ui::Icon::Information);
                return;
            }
            OpenTextTable(QStringLiteral("CatFactor.db"), QStringLiteral("scr%1").arg(level));
            // Detailed and closed texts share the file and the column; the closed ones start
            // kClosedTextOffset records further on.
            record = FactorTextRecord(FactorVariant, s) + (InterpKind == 2 ? kClosedTextOffset : 0);
        }
        QString text;
        // A number past the end of the table leaves the text empty, which clears the memo instead
        // of keeping the previous factor's text.
        if (record <= TblScl->recordCount()) {
            TblScl->setRecNo(record);
            text = TblScl->asString(textField_);
        }
        DBMemo1->setPlainText(text);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void FactorEys::setInterpKind(int kind) {
    // By the time the handler runs, the action group has already moved the check mark to the
    // clicked item. Refusing the change therefore means checking the kind still in force again.
    if (kind == 3 && result_.ruleHits.isEmpty()) {
        mnInter[InterpKind]->setChecked(true);
        return;
    }
    InterpKind = kind;
    mnInter[kind]->setChecked(true);
    // A change of kind starts the search in the additional text from the top again.
    addSearchFrom_ = 0;
    if (kind == 3) {
        DBMemo1->hide();
        memo1->show();
        pnlDescript->show();
        pnlDescript->raise();
        if (selectedFactor() >= 0) {
            ShowFactorInfo();
        } else {
            // No factor chosen yet: the caption names the text instead of standing empty.
            lblFactor->setText(QStringLiteral("Дополнительная информация"));
            lblValue->clear();
            lblValue->hide();
            lblScore->clear();
        }
        return;
    }
    // Without a chosen factor or without answers just the kind is stored; it takes effect with the
    // next selectFactor.
    if (selectedFactor() >= 0 && AnsweredCount > 0) {
        pnlDescript->show();
        pnlDescript->raise();
        ShowFactorInfo();
    }
}

// Reads through a table object of its own, so the position of TblScl and the text on screen are
// not disturbed. A record outside 1..recordCount gives an empty string. Database errors are not
// caught here and reach the caller.
QString FactorEys::textOf(const QString& table, const QString& field, int record) {
    db::Table t(database, table);
    t.open();
    if (record < 1 || record > t.recordCount()) return {};
    t.setRecNo(record);
    return t.asString(field);
}

// Rebuilds the additional text from the rule hits in result_. It clears the old text and search
// position first, so a row without hits leaves an empty memo.
void FactorEys::WriteAddInfo() {
    memo1->clear();
    addSearchFrom_ = 0;
    const QVector<AddInfoLine> lines = addInfoLines(result_.ruleHits);
    if (lines.isEmpty()) return;
    QHash<int, QString> texts;
    try {
        db::Table add(database, QStringLiteral("CatFactorAdd.db"));
        add.open();
        // A rule number is also the number of its record in the text table. Rules beyond the end
        // of the table get no entry and are later listed without a text.
        for (int r : result_.ruleHits)
            if (r <= add.recordCount()) {
                add.setRecNo(r);
                texts.insert(r, add.asString(QStringLiteral("Cont")));
            }
    } catch (const db::Error&) {
        // Without the text table the rules are listed by their patterns alone.
    }
    QTextCursor c(memo1->document());
    QTextCharFormat bold, plain;
    bold.setFontWeight(QFont::Bold);
    plain.setFontWeight(QFont::Normal);
    for (int i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first, which avoids an empty paragraph at the
        // end.
        if (i > 0) c.insertBlock();
        c.insertText(lines[i].text, lines[i].bold ? bold : plain);
        // Lines with a rule number above 0 get that rule's text appended in normal weight; value()
        // returns an empty string for a rule whose text was not found.
        if (lines[i].rule > 0) c.insertText(QStringLiteral("  ") + texts.value(lines[i].rule), plain);
    }
    memo1->moveCursor(QTextCursor::Start);
}

// Selects the next mention of the current factor. Because the end of the last match is kept,
// calling it again for the same factor moves on through the text.
void FactorEys::FindFactorInAddText() {
    // The first two characters of the caption serve as the search token, so ShowFactorInfo must
    // have set lblFactor before.
    const QString token = lblFactor->text().left(2);
    // The qualifier is required: inside this method the plain name means the method itself, which
    // hides the free function.
    const int at = factor::FindFactorInAddText(memo1->toPlainText(), token, addSearchFrom_);
    if (at < 0) {
        // After the last mention the start returns to 0, so the next call begins at the top again.
        addSearchFrom_ = 0;
        return;
    }
    QTextCursor c(memo1->document());
    // Plain-text offsets can be used as document positions, because a paragraph break counts as
    // one character in both. Moving with KeepAnchor then selects the token.
    c.setPosition(at);
    c.setPosition(at + int(token.size()), QTextCursor::KeepAnchor);
    memo1->setTextCursor(c);
    memo1->ensureCursorVisible();
    memo1->setFocus();
    // A two-character token found at 40 makes the next search start at 42, so the same place is
    // not found twice.
    addSearchFrom_ = at + int(token.size());
}

// ---- Card index ------------------------------------------------------------------------------

void FactorEys::addSortCommands(QMenu* menu, QMenu* popup, const QString& popupNumberCaption) {
    // Menu and popup each need their own exclusive group. In a shared one, checking an item in the
    // menu would uncheck its counterpart in the popup.
    auto* menuOrders = new QActionGroup(this);
    auto* popupOrders = new QActionGroup(this);
    const struct {
        const char *name, *popupName;
        QString text, popupText, index;
        QAction **slot, **popupSlot;
    } sorts[] = {
        {"mnSortRegNo", "pmSortRegNo", QStringLiteral("Регистрационный номер"), popupNumberCaption,
         QString(), &mnSortRegNo, &pmSortRegNo},
        {"mnSortFio", "pmSortFIO", QStringLiteral("ФИО"), QStringLiteral("ФИО"),
         QStringLiteral("IndxFIO"), &mnSortFio, &pmSortFIO},
        {"mnSortBD", "pmSortBD", QStringLiteral("Дата рождения"), QStringLiteral("Дата рождения"),
         QStringLiteral("IndxBDay"), &mnSortBD, &pmSortBD},
        {"mnSortSex", "pmSortSex", QStringLiteral("Пол"), QStringLiteral("Пол"),
         QStringLiteral("IndxSex"), &mnSortSex, &pmSortSex},
    };
    for (const auto& s : sorts) {
        QAction* a = menu->addAction(s.text);
        QAction* p = popup->addAction(s.popupText);
        a->setObjectName(QLatin1String(s.name));
        p->setObjectName(QLatin1String(s.popupName));
        *s.slot = a;
        *s.popupSlot = p;
        for (QAction* x : {a, p}) x->setCheckable(true);
        menuOrders->addAction(a);
        popupOrders->addAction(p);
        // Copied for the lambdas, because the sorts array is gone when an item is clicked.
        const QString index = s.index;
        for (QAction* x : {a, p})
            connect(x, &QAction::triggered, this, [this, index, a, p] { sortBy(index, a, p); });
    }
    mnSortRegNo->setChecked(true);
    pmSortRegNo->setChecked(true);
    // The subject grid has the name as its one column, so a click on its header sorts by name. The
    // actions are read from the members at the click.
    connect(DBGridSbj->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { sortBy(QStringLiteral("IndxFIO"), mnSortFio, pmSortFIO); });
}

// Checks both items itself, because the call may come from the other menu or from the grid header.
// setChecked does not emit triggered, so this does not run twice.
void FactorEys::sortBy(const QString& index, QAction* menuItem, QAction* popupItem) {
    menuItem->setChecked(true);
    popupItem->setChecked(true);
    try {
        tblSbj->setIndexName(index);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void FactorEys::EditFindChange() {
    const QString t = EditFind->text();
    // An emptied search field leaves the current subject where it is.
    if (t.isEmpty()) return;
    // Typed card data is stored before the search moves to another subject, while the card still
    // belongs to the current one.
    postCard();
    db::LocateOptions o;
    // Matches the beginning of the name, so the search narrows with each letter typed.
    o.partialKey = true;
    tblSbj->locate(QStringLiteral("FIO"), t, o);
}

void FactorEys::subjectClicked(Qt::KeyboardModifiers modifiers) {
    SubjectRangeClick(*tblSbj, modifiers);
    DBGridSbj->viewport()->update();
}

bool FactorEys::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DBGridSbj->viewport()) {
        // Handled on release, when the view has already processed the press and its row selection.
        // The event is not consumed, so the view still gets it.
        if (e->type() == QEvent::MouseButtonRelease) {
            subjectClicked(static_cast<QMouseEvent*>(e)->modifiers());
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            // A double click drops the whole multiple selection and its range ends; the repaint
            // removes the marks.
            SlctSbj.clear();
            SlctFrom = SlctTo = 0;
            DBGridSbj->viewport()->update();
        }
    } else if (watched == DBGridDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            markRow();
            // The key is consumed so that the grid does not also react to it. Other keys go on to
            // the base class.
            return true;
        }
    } else if (watched == EditFind && e->type() == QEvent::MouseButtonPress) {
        // A click into the field repeats the search for the text already there, which returns to
        // that subject after browsing elsewhere.
        EditFindChange();
    }
    return QMainWindow::eventFilter(watched, e);
}

// The children's program toggles the mark; the adult program marks the row it is on.
void FactorEys::markRow() {
    if (tblRslt->isEmpty() || tblSbj->isEmpty()) return;
    try {
        // recNo counts from 1 and IsMarkedRow from 0, so record 3 is tested as row 2. In the adult
        // build a row already marked is skipped, because toggling it would remove the mark.
        if (build_ == Build::Children || !IsMarkedRow(*tblSbj, *tblRslt, tblRslt->recNo() - 1)) {
            ToggleMarkedRow(*tblSbj, *tblRslt);
        }
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // Repainted after a failure as well, so the marks on screen follow what the tables hold.
    DBGridDate->viewport()->update();
}

}  // namespace factor
