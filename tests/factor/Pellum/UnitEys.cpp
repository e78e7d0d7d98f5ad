#include "UnitEys.h"

#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QValueAxis>

#include "FactorDefs.h"
#include "FactorDsp.h"
#include "FactorRows.h"
#include "UnitOptn.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/CardIndex.h"
#include "framework/CardRows.h"
#include "framework/UnitC0mm0n.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace pellum {

using namespace UnitC0mm0n;
using factor::variantDef;

namespace {

const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");
const QString kIntComm = QStringLiteral("IntComm");

// Colours of the charts, stored as blue-green-red numbers.
constexpr TColor kProfileColour = 0xF0CAA6;
constexpr TColor kBarColour = 0xC0DCC0;
constexpr TColor kSelectedBarColour = 0xF0FBFF;
constexpr quint32 kMultiColourSeed = 90818912;

// Rows for which the predicate holds are drawn bold and blue: the selected subjects, the
// marked result row.
QFrame* makePanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setAutoFillBackground(true);
    return f;
}

QLabel* makeTitle(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold; "
                                    "padding: 3px;"));
    return l;
}

// A small button showing a symbol; its caption is what it does, for the hint and for screen
// readers.
QToolButton* makeTool(QWidget* parent, const char* name, const QString& symbol,
                      const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(symbol);
    b->setToolTip(caption);
    b->setAccessibleName(caption);
    b->setAutoRaise(true);
    return b;
}

QLineEdit* makeField(QWidget* parent, const char* name, const QString& caption) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    return e;
}

QLabel* makeCaption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: navy;"));
    return l;
}

void paint(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QString windowCaption(int variant) {
    // The caption is spelled with a Latin "e" in its second word.
    return QStringLiteral("Опросник К") + QLatin1Char('e') + QStringLiteral("ттелла для ") +
           variantDef(variant).titleWord;
}

}  // namespace

TFormEys::TFormEys(QWidget* parent)
    : QMainWindow(parent),
      startup_(QString::fromLatin1(kFolderWord), {[] { FltState = TFltState{}; }, {}}) {
    setObjectName(QStringLiteral("FormEys"));
    auto* Pnl000 = new QFrame(this);
    Pnl000->setObjectName(QStringLiteral("Pnl000"));
    paint(Pnl000, QColor(0x40, 0x40, 0x40));
    setCentralWidget(Pnl000);

    buildCardIndex();
    buildSubjectPanel();
    buildDescription();
    buildScores();
    buildCharts();
    buildMenus();

    // The factor panel lies in front of the subject panel while a factor is shown.
    auto* middle = new QWidget(Pnl000);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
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
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 6);
    resize(1280, 780);
}

TFormEys::~TFormEys() {
    // The widgets being destroyed must not reach the event filter of a window half gone.
    for (QObject* o : std::initializer_list<QObject*>{DBGridSbj->viewport(), DBGridDate, EditFind})
        o->removeEventFilter(this);
    // The views go before the tables they show.
    delete centralWidget();
}

// ---- Layout ------------------------------------------------------------------------------------

void TFormEys::buildCardIndex() {
    PnlDb = makePanel(centralWidget(), "PnlDb");
    auto* v = new QVBoxLayout(PnlDb);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(makeTitle(PnlDb, QStringLiteral("  Картотека")), 1);
    btnFilter = makeTool(PnlDb, "btnFilter", QStringLiteral("⚲"), QStringLiteral("Фильтр ..."));
    BtnUndoFilter = makeTool(PnlDb, "BtnUndoFilter", QStringLiteral("⊘"),
                             QStringLiteral("Отменить фильтр"));
    lblSbjCount = new QLabel(PnlDb);
    lblSbjCount->setObjectName(QStringLiteral("lblSbjCount"));
    lblSbjCount->setMinimumWidth(40);
    lblSbjCount->setAlignment(Qt::AlignCenter);
    btnHelpK = makeTool(PnlDb, "btnHelpK", QStringLiteral("?"), QStringLiteral("Помощь"));
    btnExit = makeTool(PnlDb, "btnExit", QStringLiteral("⏏"), QStringLiteral("Выход"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnFilter, BtnUndoFilter, lblSbjCount,
                                                      btnHelpK, btnExit})
        bar->addWidget(w);
    v->addLayout(bar);

    DBGridSbj = new QTableView(PnlDb);
    DBGridSbj->setObjectName(QStringLiteral("DBGridSbj"));
    DBGridSbj->setAccessibleName(QStringLiteral("Картотека"));
    DBGridSbj->verticalHeader()->setDefaultSectionSize(22);
    DBGridSbj->viewport()->installEventFilter(this);
    DBGridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(DBGridSbj, 1);

    auto* find = new QHBoxLayout;
    find->addWidget(makeCaption(PnlDb, QStringLiteral("Найти")));
    EditFind = new QLineEdit(PnlDb);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setAccessibleName(QStringLiteral("Найти"));
    EditFind->installEventFilter(this);
    find->addWidget(EditFind, 1);
    v->addLayout(find);

    connect(btnHelpK, &QToolButton::clicked, this, [this] { showHelp(8); });
    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
    connect(EditFind, &QLineEdit::textChanged, this, &TFormEys::EditFindChange);
    // The subject filter window is not part of this build.
    btnFilter->setEnabled(false);
    BtnUndoFilter->setEnabled(false);
}

void TFormEys::buildSubjectPanel() {
    PanelSBJ = makePanel(centralWidget(), "PanelSBJ");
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
    bar->addWidget(makeTitle(PanelSBJ, QStringLiteral("  Испытуемый №")), 1);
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
    int r = 0;
    auto row = [&](const QString& text, QWidget* w) {
        g->addWidget(makeCaption(PnlSbj, text), r, 0);
        g->addWidget(w, r++, 1);
    };
    EditFIO = makeField(PnlSbj, "EditFIO", QStringLiteral("ФИО"));
    row(QStringLiteral("ФИО"), EditFIO);
    EditSex = makeField(PnlSbj, "EditSex", QStringLiteral("Пол"));
    EditSex->setFixedWidth(40);
    row(QStringLiteral("Пол"), EditSex);
    EditBDay = makeField(PnlSbj, "EditBDay", QStringLiteral("Дата рождения"));
    EditBDay->setFixedWidth(100);
    row(QStringLiteral("Дата рождения"), EditBDay);
    for (int k = 0; k < 6; ++k) {
        lblPro[k] = makeCaption(PnlSbj, QString());
        lblPro[k]->setObjectName(QStringLiteral("lblPro%1").arg(k + 1));
        Boxlbl[k] = new QLabel(PnlSbj);
        Boxlbl[k]->setObjectName(QStringLiteral("Boxlbl%1").arg(k + 1));
        Boxlbl[k]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        g->addWidget(lblPro[k], r, 0);
        g->addWidget(Boxlbl[k], r++, 1);
    }
    EditNote = makeField(PnlSbj, "EditNote", QStringLiteral("Комментарий"));
    row(QStringLiteral("Комментарий"), EditNote);
    g->setColumnStretch(1, 1);
    v->addWidget(PnlSbj);

    auto* rbar = new QHBoxLayout;
    rbar->setSpacing(1);
    rbar->addWidget(makeTitle(PanelSBJ, QStringLiteral("  Тестирования")), 1);
    BtnNewT = makeTool(PanelSBJ, "BtnNewT", QStringLiteral("+"),
                       QStringLiteral("Новое тестирование"));
    btnhlp1 = makeTool(PanelSBJ, "btnhlp1", QStringLiteral("?"), QStringLiteral("Помощь"));
    rbar->addWidget(BtnNewT);
    rbar->addWidget(btnhlp1);
    v->addLayout(rbar);
    connect(BtnNewT, &QToolButton::clicked, this, &TFormEys::BtnNewTClick);
    connect(btnhlp1, &QToolButton::clicked, this, [this] { showHelp(6); });

    DBGridDate = new QTableView(PanelSBJ);
    DBGridDate->setObjectName(QStringLiteral("DBGridDate"));
    DBGridDate->setAccessibleName(QStringLiteral("Тестирования"));
    DBGridDate->verticalHeader()->setDefaultSectionSize(20);
    DBGridDate->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridDate->installEventFilter(this);
    v->addWidget(DBGridDate, 1);
    connect(DBGridDate, &QTableView::doubleClicked, this, [this] { toggleMarkedRow(); });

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
    nrow->addWidget(makeCaption(PanelSBJ, QStringLiteral("Запись №")));
    DBEditTest = makeField(PanelSBJ, "DBEditTest", QStringLiteral("Запись №"));
    DBEditTest->setFixedWidth(70);
    nrow->addWidget(DBEditTest);
    v->addLayout(nrow);

    auto* drow = new QHBoxLayout;
    drow->addWidget(makeCaption(PanelSBJ, QStringLiteral("Дата теста")));
    DBEditDate = makeField(PanelSBJ, "DBEditDate", QStringLiteral("Дата теста"));
    DBEditDate->setReadOnly(false);
    DBEditDate->setFixedWidth(100);
    drow->addWidget(DBEditDate);
    btnAgePost = makeTool(PanelSBJ, "btnAgePost", QStringLiteral("✔"),
                          QStringLiteral("Пересчитать возраст"));
    btnAgePost->setAutoRaise(false);
    drow->addWidget(btnAgePost);
    drow->addSpacing(8);
    drow->addWidget(makeCaption(PanelSBJ, QStringLiteral("Возраст")));
    lblVoz = new QLabel(PanelSBJ);
    lblVoz->setObjectName(QStringLiteral("lblVoz"));
    lblVoz->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    drow->addWidget(lblVoz, 1);
    v->addLayout(drow);
    connect(btnAgePost, &QToolButton::clicked, this, &TFormEys::postRowDate);
    connect(DBEditDate, &QLineEdit::returnPressed, this, &TFormEys::postRowDate);
}

void TFormEys::buildDescription() {
    pnlDescript = makePanel(centralWidget(), "pnlDescript");
    paint(pnlDescript, QColor(0xFF, 0xFF, 0xE1));
    auto* v = new QVBoxLayout(pnlDescript);
    v->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    lblFactor = makeTitle(pnlDescript, QString());
    lblFactor->setObjectName(QStringLiteral("lblFactor"));
    lblValue = makeTitle(pnlDescript, QString());
    lblValue->setObjectName(QStringLiteral("lblValue"));
    btnInfoClose = makeTool(pnlDescript, "btnInfoClose", QStringLiteral("✕"),
                            QStringLiteral("Закрыть"));
    bar->addWidget(lblFactor);
    bar->addWidget(lblValue, 1);
    bar->addWidget(btnInfoClose);
    v->addLayout(bar);
    lblScore = new QLabel(pnlDescript);
    lblScore->setObjectName(QStringLiteral("lblScore"));
    lblScore->setWordWrap(true);
    lblScore->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    v->addWidget(lblScore);
    DBMemo1 = new QTextEdit(pnlDescript);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    memo1 = new QTextEdit(pnlDescript);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setReadOnly(true);
    memo1->hide();
    v->addWidget(DBMemo1, 1);
    v->addWidget(memo1, 1);
    connect(btnInfoClose, &QToolButton::clicked, this, &TFormEys::hideDescription);
}

void TFormEys::buildScores() {
    pnlTest = makePanel(centralWidget(), "pnlTest");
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
    connect(Panel7, &QPushButton::clicked, this, &TFormEys::MnTTestClick);
    connect(btnHlpTest, &QToolButton::clicked, this, [this] { showHelp(7); });

    Panel2 = makePanel(centralWidget(), "Panel2");
    auto* g = new QGridLayout(Panel2);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(3);
    auto* bar = new QHBoxLayout;
    bar->addWidget(makeTitle(Panel2, QStringLiteral("  Сырые баллы")), 1);
    btnHElpSt = makeTool(Panel2, "btnHElpSt", QStringLiteral("?"), QStringLiteral("Помощь"));
    bar->addWidget(btnHElpSt);
    g->addLayout(bar, 0, 0, 1, 4);
    connect(btnHElpSt, &QToolButton::clicked, this, [this] { showHelp(7); });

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
    GridScl->setFixedHeight(GridScl->horizontalHeader()->sizeHint().height() + 30);
    g->addWidget(GridScl, 1, 0, 1, 4);
    connect(GridScl, &QTableWidget::cellClicked, this,
            [this](int, int column) { selectFactor(0, column); });

    g->addWidget(makeCaption(Panel2, QStringLiteral("Нормы")), 2, 0);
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
    connect(cbNorm, &QComboBox::activated, this, [this](int index) {
        ActiveNormIndex = index;
        if (!AutoNormChoice) loadBounds(index);
        ShowCurrentRslt();
    });
    connect(NormMatch, &QCheckBox::clicked, this, [this](bool on) {
        AutoNormChoice = on;
        if (on) ShowCurrentRslt();
    });
}

void TFormEys::buildCharts() {
    PageControl1 = new QTabWidget(centralWidget());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ChartScl = new charts::ProfileChart(PageControl1);
    ChartScl->setObjectName(QStringLiteral("ChartScl"));
    ChartScl->setAccessibleName(QStringLiteral("Личностный профиль"));
    // A little room beyond 0 and 10, so that the points at the ends are drawn whole.
    ChartScl->setRange(-0.4, 10.4);
    ChartScl->axisY()->setTickType(QValueAxis::TicksDynamic);
    ChartScl->axisY()->setTickAnchor(0);
    ChartScl->axisY()->setTickInterval(1);
    ChartScl->axisY()->setLabelFormat(QStringLiteral("%d"));
    ChartScl->setLineColor(ToQColor(kProfileColour).darker(160));
    ChartScl->setLevelLines({3.5, 7.5});
    PageControl1->addTab(ChartScl, QStringLiteral("Личностный профиль"));
    connect(ChartScl, &charts::ProfileChart::pointClicked, this,
            [this](int index) { selectFactor(0, index); });

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    SeriesSec = new QHorizontalBarSeries;
    BarsSec = new QBarSet(QString());
    BarsSec->setColor(ToQColor(kBarColour));
    BarsSec->setBorderColor(QColor(0x40, 0x60, 0x40));
    BarsSec->setSelectedColor(ToQColor(kSelectedBarColour));
    BarsSec->append(QList<qreal>{0, 0, 0, 0});
    SeriesSec->append(BarsSec);
    SeriesSec->setBarWidth(0.6);
    chart->addSeries(SeriesSec);
    auto* axisY = new QBarCategoryAxis;
    axisY->append({QStringLiteral("Фактор F1"), QStringLiteral("Фактор F2"),
                   QStringLiteral("Фактор F3"), QStringLiteral("Фактор F4")});
    auto* axisX = new QValueAxis;
    axisX->setRange(0, 10);
    axisX->setTickCount(11);
    axisX->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->addAxis(axisX, Qt::AlignBottom);
    SeriesSec->attachAxis(axisY);
    SeriesSec->attachAxis(axisX);
    Chart1 = new QChartView(chart, PageControl1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Вторичные факторы"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    PageControl1->addTab(Chart1, QStringLiteral("Вторичные факторы"));
    connect(SeriesSec, &QHorizontalBarSeries::clicked, this,
            [this](int index, QBarSet*) { selectFactor(1, index); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (SelectedFactor[page] >= 0 && descriptionShown()) {
            shownPage_ = page;
            ShowFactorInfo();
        }
    });
}

void TFormEys::buildMenus() {
    auto add = [this](QMenu* m, const char* name, const QString& text, QAction** slot,
                      auto handler) {
        QAction* a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (slot) *slot = a;
        if constexpr (!std::is_same_v<decltype(handler), std::nullptr_t>)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false);  // its window is not part of this build
        return a;
    };
    auto submenu = [](QMenu* parent, const char* name, const QString& title) {
        QMenu* m = parent->addMenu(title);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto top = [this](const char* name, const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(QLatin1String(name));
        return m;
    };

    QMenu* file = top("mnFile", QStringLiteral("Файл"));
    QMenu* send = submenu(file, "mnSend", QStringLiteral("Послать результат"));
    add(send, "mnExpoFile", QStringLiteral("Файл..."), &mnExpoFile, nullptr);
    add(send, "mnExpoPrinter", QStringLiteral("Принтер..."), &mnExpoPrinter, nullptr);
    QMenu* copy = submenu(file, "mnQstnCopy", QStringLiteral("Копия опросника"));
    add(copy, "mnPrntM", QStringLiteral("мальчики"), &mnPrntM, nullptr);
    add(copy, "mnPrntF", QStringLiteral("девочки"), &mnPrntF, nullptr);
    file->addSeparator();
    add(file, "MnSExit", QStringLiteral("Выход"), &MnSExit, &QWidget::close);
    MnSExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* test = top("mnTest", QStringLiteral("Тестирование"));
    add(test, "MnTTest", QStringLiteral("Тест..."), &MnTTest, &TFormEys::MnTTestClick);
    add(test, "mnGuid", QStringLiteral("Руководство..."), &mnGuid, [this] {
        OpenGuidePdf(this, QStringLiteral("Fraskel/") +
                               (FactorVariant == 1 ? QStringLiteral("CatCPQHB")
                                                   : QStringLiteral("CatHSPQHB")));
    });

    QMenu* rslt = top("mnRslt", QStringLiteral("Результаты"));
    add(rslt, "mnView", QStringLiteral("Просмотр записи..."), &mnView, &TFormEys::mnViewClick);
    QMenu* rsend = submenu(rslt, "mnRSend", QStringLiteral("Послать результат"));
    add(rsend, "mnRExpoFile", QStringLiteral("Файл..."), &mnRExpoFile, nullptr);
    add(rsend, "mnRExpoPrinter", QStringLiteral("Принтер..."), &mnRExpoPrinter, nullptr);
    rslt->addSeparator();
    add(rslt, "mnNewTest", QStringLiteral("Новое тестирование"), &mnNewTest,
        &TFormEys::BtnNewTClick);
    add(rslt, "mnDelTest", QStringLiteral("Удалить запись"), &mnDelTest,
        &TFormEys::mnDelTestClick);
    add(rslt, "mnMarkAll", QStringLiteral("Пометить все с данной датой"), &mnMarkAll,
        &TFormEys::mnMarkAllClick);
    rslt->addSeparator();
    add(rslt, "mnGrRslt", QStringLiteral("Корреляция результатов..."), &mnGrRslt, nullptr);
    add(rslt, "mnSpclScl", QStringLiteral("Распределение ответов..."), &mnSpclScl, nullptr);

    QMenu* card = top("mnCard", QStringLiteral("Картотека"));
    add(card, "mnExportK", QStringLiteral("Экспорт картотеки"), &mnExportK, nullptr);
    add(card, "MnFilter", QStringLiteral("Фильтр ..."), &MnFilter, nullptr);
    add(card, "mnUndoFilter", QStringLiteral("Отменить фильтр"), &mnUndoFilter, nullptr);
    QMenu* sort = submenu(card, "mnSort", QStringLiteral("Сортировка"));

    QMenu* interp = top("mnInterp", QStringLiteral("Интерпретация"));
    auto* kinds = new QActionGroup(this);
    const char* interNames[4] = {"mnInter0", "mnInter1", "mnInter2", "mnInter3"};
    const QString interText[4] = {QStringLiteral("Общая"), QStringLiteral("Детальная"),
                                  QStringLiteral("Закрытая"), QStringLiteral("Дополнительная")};
    for (int k = 0; k < 4; ++k) {
        mnInter[k] = add(interp, interNames[k], interText[k], nullptr,
                         [this, k] { setInterpKind(k); });
        mnInter[k]->setCheckable(true);
        kinds->addAction(mnInter[k]);
    }
    mnInter[0]->setChecked(true);
    mnInter[3]->setEnabled(false);

    QMenu* opts = top("mnOptions", QStringLiteral("Опции"));
    add(opts, "mnNrm", QStringLiteral("Редактор норм"), &mnNrm, nullptr);
    add(opts, "mnCorr", QStringLiteral("Стандартные типы..."), &mnCorr, nullptr);
    add(opts, "mnSetting", QStringLiteral("Настройка"), &mnSetting, &TFormEys::mnSettingClick);
    add(opts, "mnEdit", QStringLiteral("Редактор"), &mnEdit, nullptr);
    mnMC = add(opts, "mnMC", QStringLiteral("MultiColors"), nullptr, [this] { drawCharts(); });
    mnMC->setCheckable(true);

    QMenu* help = top("mnHelpMenu", QStringLiteral("Справка"));
    add(help, "mnHelp", QStringLiteral("???"), &mnHelp, [this] { showHelp(1); });

    // The result rows' popup menu repeats the row commands.
    pmRslt = new QMenu(this);
    pmRslt->setObjectName(QStringLiteral("pmRslt"));
    add(pmRslt, "pmnView", QStringLiteral("Просмотр записи..."), &pmnView, &TFormEys::mnViewClick);
    add(pmRslt, "pmnNewTest", QStringLiteral("Новое тестирование"), &pmnNewTest,
        &TFormEys::BtnNewTClick);
    add(pmRslt, "pmDeleteT", QStringLiteral("Удалить запись"), &pmDeleteT,
        &TFormEys::mnDelTestClick);
    add(pmRslt, "pmnMarkAll", QStringLiteral("Пометить все с данной датой"), &pmnMarkAll,
        &TFormEys::mnMarkAllClick);
    connect(DBGridDate, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmRslt->popup(DBGridDate->viewport()->mapToGlobal(p)); });

    pmSbj = new QMenu(this);
    pmSbj->setObjectName(QStringLiteral("pmSbj"));
    QMenu* psort = submenu(pmSbj, "pmSort", QStringLiteral("Сортировка"));
    add(pmSbj, "mnExp0rtK", QStringLiteral("Экспорт картотеки"), &mnExp0rtK, nullptr);
    connect(DBGridSbj, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmSbj->popup(DBGridSbj->viewport()->mapToGlobal(p)); });

    // Both menus' items of the order in force carry the tick.
    auto* menuOrders = new QActionGroup(this);
    auto* popupOrders = new QActionGroup(this);
    const struct {
        const char *name, *popupName;
        QString text, index;
        QAction **slot, **popupSlot;
    } sorts[] = {
        {"mnSortRegNo", "pmSortRegNo", QStringLiteral("Регистрационный номер"), QString(),
         &mnSortRegNo, &pmSortRegNo},
        {"mnSortFio", "pmSortFIO", QStringLiteral("ФИО"), QStringLiteral("IndxFIO"), &mnSortFio,
         &pmSortFIO},
        {"mnSortBD", "pmSortBD", QStringLiteral("Дата рождения"), QStringLiteral("IndxBDay"),
         &mnSortBD, &pmSortBD},
        {"mnSortSex", "pmSortSex", QStringLiteral("Пол"), QStringLiteral("IndxSex"), &mnSortSex,
         &pmSortSex},
    };
    for (const auto& s : sorts) {
        QAction* a = add(sort, s.name, s.text, s.slot, nullptr);
        QAction* p = add(psort, s.popupName, s.text, s.popupSlot, nullptr);
        for (QAction* x : {a, p}) {
            x->setEnabled(true);
            x->setCheckable(true);
        }
        menuOrders->addAction(a);
        popupOrders->addAction(p);
        const QString index = s.index;
        for (QAction* x : {a, p})
            connect(x, &QAction::triggered, this, [this, index, a, p] { sortBy(index, a, p); });
    }
    mnSortRegNo->setChecked(true);
    pmSortRegNo->setChecked(true);
    connect(DBGridSbj->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { sortBy(QStringLiteral("IndxFIO"), mnSortFio, pmSortFIO); });

    for (QAction* a : findChildren<QAction*>()) a->setIconVisibleInMenu(false);
}

// ---- Start-up and close ------------------------------------------------------------------------

bool TFormEys::start(const QString& startParam) {
    if (!startup_.begin(this, startParam)) return false;
    const int variant = startup_.subTest();
    if (ParamNoTest != 1 && ParamNoTest != 2) {
        ui::error(this, QStringLiteral("Неверный параметр запуска: тест № %1 не проводится этой "
                                       "программой.")
                            .arg(ParamNoTest));
        startup_.close(nullptr);
        return false;
    }
    FactorVariant = variant;
    ItemAnswers = factor::ItemAnswers(variantDef(variant).items);
    AnsweredCount = 0;
    scorer_ = std::make_unique<Scorer>(variant);
    database = startup_.openDatabase(this);
    if (!database) {
        startup_.close(nullptr);
        return false;
    }
    try {
        openTables();
        bindViews();
        displayInit();
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    RefreshOn = true;
    startup_.locateSubject(this, *tblSbj);
    startup_.locateResult(*tblRslt);
    fillCard();
    shownNoT_ = -2;
    ShowCurrentRslt();
    refreshCounts();
    started_ = true;
    return true;
}

void TFormEys::openTables() {
    const factor::VariantDef& d = variantDef(FactorVariant);
    auto open = [this](const QString& name, const std::function<void(db::Table&)>& before = {}) {
        auto t = std::make_unique<db::Table>(database, QString(), this);
        if (before) before(*t);
        if (!OpenRsltTable(0, database, *t, name))
            throw db::Error(QStringLiteral("Таблица %1 не найдена.").arg(name));
        return t;
    };
    tblSbj = open(QStringLiteral("tblSubjects.DB"));
    // Linked before opening, so that only the current subject's rows are ever read.
    tblRslt = open(d.rsltTable, [this](db::Table& t) {
        t.setIndexName(QStringLiteral("IndxNoS"));
        t.setMasterLink(tblSbj.get(), {kNoSbj}, {QStringLiteral("NoSubject")});
    });
    tblQstn = open(d.qstnTable);
    TblScl = open(d.scaleTable);
    textTable_ = d.scaleTable;
    textField_ = QStringLiteral("Cont");
    tblNorms = open(d.normTable);
    TblName = open(QStringLiteral("DPSName.DB"));
    TblDPSName = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), this);
    tblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    if (tblFont->exists()) tblFont->open();
}

void TFormEys::bindViews() {
    sbjModel_ = BindTableGrid(DBGridSbj, tblSbj.get(),
                              {{QStringLiteral("FIO"), QStringLiteral("Фамилия Имя Отчество")}});
    DBGridSbj->setItemDelegate(new MarkDelegate(
        [this](int row) {
            return !SlctSbj.isEmpty() && FindSlctSbj(tblSbj->valueAt(row, kNoSbj).toInt()) >= 0;
        },
        this));

    rsltModel_ = BindTableGrid(DBGridDate, tblRslt.get(),
                               {{QStringLiteral("Date"), QStringLiteral("Дата")}});
    DBGridDate->setItemDelegate(new MarkDelegate(
        [this](int row) { return IsMarkedRow(*tblSbj, *tblRslt, row); },
        this));

    // The detail link refreshes first (it connected first), so the handlers see the rows of
    // the subject now current.
    connect(tblSbj.get(), &db::Table::afterScroll, this, &TFormEys::RegNoChange);
    connect(tblRslt.get(), &db::Table::afterScroll, this, &TFormEys::DBEditTestChange);
}

void TFormEys::displayInit() {
    const factor::VariantDef& d = variantDef(FactorVariant);
    const QString caption = windowCaption(FactorVariant);
    setWindowTitle(caption);
    lblTestName->setText(caption);

    const QStringList primaries = d.abbr.mid(0, d.factors);
    GridScl->setColumnCount(d.factors);
    GridScl->setHorizontalHeaderLabels(primaries);
    ChartScl->setScales(primaries);

    const QColor panelColour = ToQColor(PanelColor);
    for (QWidget* w : std::initializer_list<QWidget*>{PanelSBJ, PnlDb, pnlTest, Panel2})
        paint(w, panelColour);
    for (QChartView* c : {static_cast<QChartView*>(ChartScl), Chart1})
        c->chart()->setBackgroundBrush(panelColour);
    for (QHeaderView* h : {DBGridSbj->horizontalHeader(), DBGridDate->horizontalHeader(),
                           GridScl->horizontalHeader()})
        h->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; }")
                             .arg(panelColour.name()));

    // The norm list; until a result says otherwise, the set of the subject's sex.
    const bool female =
        ParamNoSbj > 0 && tblSbj->locate(kNoSbj, ParamNoSbj) &&
        tblSbj->asString(QStringLiteral("Sex")) == factor::kFemale;
    norms_ = LoadNormList(*tblNorms, FactorVariant);
    cbNorm->clear();
    for (const NormSet& s : norms_.sets) cbNorm->addItem(s.rec.name);
    if (norms_.readError) ui::error(this, QStringLiteral("Ошибка чтения."));
    ActiveNormIndex = female ? 1 : 0;
    loadBounds(ActiveNormIndex);
    cbNorm->setCurrentIndex(std::min(ActiveNormIndex, int(cbNorm->count()) - 1));
    AutoNormChoice = true;
    NormMatch->setChecked(true);

    // Display settings of the test screen: the family's defaults, then the test's record.
    DefDspSettings = factor::FillDefaultDspSettings();
    CurDspSettings = DefDspSettings;
    DspRowFound = tblFont->isOpen() &&
                  LoadDspRecord(*tblFont, FactorVariant, DefDspSettings, CurDspSettings);
    Samples = FindSampleTexts(*tblQstn);

    for (int k = 0; k < 6; ++k)
        lblPro[k]->setText(TblName->isEmpty()
                               ? QString()
                               : TblName->asString(QStringLiteral("Fld%1").arg(k + 1)));
}

void TFormEys::closeEvent(QCloseEvent* e) {
    SlctSbj.clear();
    norms_ = {};
    if (started_ && DspRowFound && tblFont && tblFont->isOpen()) {
        try {
            tblFont->setRecNo(FactorVariant);
            WriteDspSettings(*tblFont, CurDspSettings);
        } catch (const db::Error& err) {
            if (tblFont->state() != db::TableState::Browse) tblFont->cancel();
            reportDbError(err);
        }
    }
    startup_.close(tblSbj.get(), tblRslt.get());
    QMainWindow::closeEvent(e);
}

void TFormEys::refreshCounts() {
    lblSbjCount->setText(QString::number(tblSbj ? tblSbj->recordCount() : 0));
}

void TFormEys::reportDbError(const db::Error& e) { ui::error(this, e.message()); }

void TFormEys::showHelp(int context) {
    ShowHelpTopic(ParamNoTest, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

// ---- Record changes and the display --------------------------------------------------------------

void TFormEys::RegNoChange() {
    fillCard();
    if (!RefreshOn) return;
    if (tblRslt->isEmpty()) {
        hideDescription();
        shownNoT_ = -1;
        ShowCurrentRslt();
    } else if (tblRslt->recordCount() > 1) {
        tblRslt->locate(kNoT, tblSbj->asInt(kIntComm));
    }
    DBGridSbj->viewport()->update();
}

void TFormEys::DBEditTestChange() {
    const qint64 noT = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(kNoT);
    if (noT == shownNoT_) return;
    shownNoT_ = noT;
    if (!RefreshOn) return;
    hideDescription();
    ShowCurrentRslt();
}

void TFormEys::fillCard() {
    const bool has = !tblSbj->isEmpty();
    auto field = [&](const char* name) {
        return has ? tblSbj->asString(QLatin1String(name)) : QString();
    };
    EditRegNo->setText(field("NoSbj"));
    EditFIO->setText(field("FIO"));
    EditSex->setText(field("Sex"));
    EditBDay->setText(has ? text::dateToText(tblSbj->asDate(QStringLiteral("BDay"))) : QString());
    EditNote->setText(field("Note"));
    for (QLineEdit* e : {EditFIO, EditNote}) e->setCursorPosition(0);
}

void TFormEys::showAttributes() {
    for (int k = 0; k < 6; ++k) {
        Boxlbl[k]->clear();
        if (tblSbj->isEmpty()) continue;
        try {
            OpenProGroup(k + 1, *TblDPSName);
            if (TblDPSName->locate(QStringLiteral("NoPro"),
                                   tblSbj->asInt(QStringLiteral("Group%1").arg(k + 1))))
                Boxlbl[k]->setText(TblDPSName->asString(QStringLiteral("Prof")));
        } catch (const db::Error&) {
            // A missing value table leaves the label empty, as a missing value does.
        }
    }
}

int TFormEys::showAge() {
    lblVoz->clear();
    if (tblRslt->isEmpty() || tblRslt->isNull(QStringLiteral("Date"))) return -1;
    const int months = factor::rowAgeMonths(*tblSbj, *tblRslt);
    if (months < 0) {
        ui::error(this, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return -1;
    }
    // The stored age follows the dates: the norm choice and the filters read it.
    if (tblRslt->asInt(QStringLiteral("Age")) != months) {
        try {
            tblRslt->edit();
            tblRslt->setValue(QStringLiteral("Age"), months);
            tblRslt->post();
        } catch (const db::Error& e) {
            tblRslt->cancel();
            reportDbError(e);
        }
    }
    lblVoz->setText(text::ageText(months));
    return months;
}

void TFormEys::loadBounds(int index) {
    if (index >= 0 && index < norms_.sets.size())
        bounds_ = norms_.sets[index].bounds;
    else
        bounds_.clear();
}

void TFormEys::ShowCurrentRslt() {
    if (!displayOn_ || !scorer_) return;
    const factor::VariantDef& d = variantDef(FactorVariant);
    const bool hasRows = !tblRslt->isEmpty();
    btnAgePost->setEnabled(hasRows);
    DBEditDate->setEnabled(hasRows);
    for (QToolButton* b : nav) b->setEnabled(hasRows);
    DBEditTest->setText(hasRows ? tblRslt->asString(kNoT) : QString());
    DBEditDate->setText(hasRows ? text::dateToText(tblRslt->asDate(QStringLiteral("Date")))
                                : QString());

    if (hasRows && tblRslt->asInt(QStringLiteral("Summ")) != 0) {
        const factor::DecodedResp r = factor::LoadItemAnswers(*tblRslt, FactorVariant);
        ItemAnswers = r.answers;
        AnsweredCount = r.answered;
    } else {
        ItemAnswers = factor::ItemAnswers(d.items);
        AnsweredCount = 0;
    }
    const QString status = tblSbj->isEmpty() ? QString() : tblSbj->asString(QStringLiteral("Test"));
    StatusChar = ParamNoTest >= 1 && ParamNoTest <= status.size() ? status.at(ParamNoTest - 1)
                                                                  : QChar();
    showAttributes();

    const int months = showAge();
    if (months >= 0 && AutoNormChoice && norms_.sets.size() >= 2) {
        const bool female = tblSbj->asString(QStringLiteral("Sex")) == factor::kFemale;
        ActiveNormIndex = factor::ChooseNormSet(normChoiceEntries(norms_), months, female);
        loadBounds(ActiveNormIndex);
        cbNorm->setCurrentIndex(ActiveNormIndex);
    }

    result_ = scorer_->score(ItemAnswers, bounds_);
    for (int f = 0; f < d.factors; ++f) {
        auto* item = new QTableWidgetItem(QString::number(result_.raw.raw.value(f)));
        item->setTextAlignment(Qt::AlignCenter);
        GridScl->setItem(0, f, item);
    }
    lblNoAns->setText(answeredText(AnsweredCount, d.items));

    WriteAddInfo();
    mnInter[3]->setEnabled(!result_.ruleHits.isEmpty());
    if (result_.ruleHits.isEmpty() && InterpKind == 3) setInterpKind(0);
    drawCharts();
    if (AnsweredCount > 0 && descriptionShown())
        ShowFactorInfo();
    else if (AnsweredCount == 0)
        hideDescription();
    DBGridDate->viewport()->update();
}

void TFormEys::drawCharts() {
    const int p = variantDef(FactorVariant).factors;
    QList<double> values;
    QList<QColor> colours;
    QRandomGenerator random(kMultiColourSeed);  // the same colours on every drawing
    for (int f = 0; f < p; ++f) {
        values << result_.stens.value(f);
        if (AnsweredCount == 0)
            colours << QColor(Qt::green);
        else if (mnMC->isChecked())
            colours << QColor(random.bounded(256), random.bounded(256), random.bounded(256));
        else
            colours << ToQColor(kProfileColour);
    }
    ChartScl->setValues(values);
    ChartScl->setPointColors(colours);
    const int marked = SelectedFactor[0];
    ChartScl->setMarkedPoint(marked >= 0 && result_.raw.raw.value(marked) > 0 ? marked : -1);

    QList<qreal> sec;
    for (int j = 0; j < factor::kSecondaryCount; ++j) sec << result_.stens.value(p + j);
    for (int j = 0; j < sec.size(); ++j) BarsSec->replace(j, sec[j]);
    BarsSec->deselectAllBars();
    if (SelectedFactor[1] >= 0) BarsSec->selectBar(SelectedFactor[1]);
}

int TFormEys::selectedFactor() const {
    const int k = SelectedFactor[shownPage_];
    return k < 0 ? -1 : k + shownPage_ * variantDef(FactorVariant).factors;
}

bool TFormEys::descriptionShown() const { return !pnlDescript->isHidden(); }

void TFormEys::hideDescription() {
    pnlDescript->hide();
    PanelSBJ->show();
}

void TFormEys::selectFactor(int page, int k) {
    if (AnsweredCount <= 0 || page < 0 || page > 1 || k < 0) return;
    const int count = page == 0 ? variantDef(FactorVariant).factors : factor::kSecondaryCount;
    if (k >= count) return;
    if (k == SelectedFactor[page] && shownPage_ == page && descriptionShown()) {
        hideDescription();
        return;
    }
    SelectedFactor[page] = k;
    shownPage_ = page;
    if (page == 0) GridScl->setCurrentCell(0, k);
    drawCharts();
    pnlDescript->show();
    pnlDescript->raise();
    ShowFactorInfo();
}

void TFormEys::OpenTextTable(const QString& table, const QString& field) {
    if (table != textTable_) {
        TblScl->close();
        TblScl->setTableName(table);
        TblScl->open();
        textTable_ = table;
    }
    textField_ = field;
}

void TFormEys::ShowFactorInfo() {
    if (!started_ && !RefreshOn) return;
    const int s = selectedFactor();
    if (s < 0) return;
    const factor::VariantDef& d = variantDef(FactorVariant);
    const int sten = result_.stens.value(s);
    lblValue->setText(shownPage_ == 0
                          ? text::format(QStringLiteral("  %d (%d)"), {result_.raw.raw.value(s), sten})
                          : QStringLiteral("  ") + QString::number(sten));
    lblFactor->setText(factorCaption(d.abbr.value(s), sten));
    lblScore->setText(factor::PoleText(factor::Build::Children, FactorVariant, true, s, sten));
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
            const int level = factor::StenLevel(sten);
            if (level == 0) {
                DBMemo1->clear();
                ui::showMessage(this, QStringLiteral("Интерпретация не найдена"),
                                ui::Icon::Information);
                return;
            }
            OpenTextTable(QStringLiteral("CatFactor.db"), QStringLiteral("scr%1").arg(level));
            record = FactorTextRecord(FactorVariant, s) + (InterpKind == 2 ? kClosedTextOffset : 0);
        }
        QString text;
        if (record <= TblScl->recordCount()) {
            TblScl->setRecNo(record);
            text = TblScl->asString(textField_);
        }
        DBMemo1->setPlainText(text);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void TFormEys::setInterpKind(int kind) {
    if (kind == 3 && result_.ruleHits.isEmpty()) {
        mnInter[InterpKind]->setChecked(true);
        return;
    }
    InterpKind = kind;
    mnInter[kind]->setChecked(true);
    addSearchFrom_ = 0;
    if (kind == 3) {
        DBMemo1->hide();
        memo1->show();
        pnlDescript->show();
        pnlDescript->raise();
        if (selectedFactor() >= 0) ShowFactorInfo();
        return;
    }
    if (selectedFactor() >= 0 && AnsweredCount > 0) {
        pnlDescript->show();
        pnlDescript->raise();
        ShowFactorInfo();
    }
}

void TFormEys::WriteAddInfo() {
    memo1->clear();
    addSearchFrom_ = 0;
    const QVector<factor::AddInfoLine> lines = factor::addInfoLines(result_.ruleHits);
    if (lines.isEmpty()) return;
    QHash<int, QString> texts;
    try {
        db::Table add(database, QStringLiteral("CatFactorAdd.db"));
        add.open();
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
        if (i > 0) c.insertBlock();
        c.insertText(lines[i].text, lines[i].bold ? bold : plain);
        if (lines[i].rule > 0) c.insertText(QStringLiteral("  ") + texts.value(lines[i].rule), plain);
    }
    memo1->moveCursor(QTextCursor::Start);
}

void TFormEys::FindFactorInAddText() {
    const QString token = lblFactor->text().left(2);
    const int at = factor::FindFactorInAddText(memo1->toPlainText(), token, addSearchFrom_);
    if (at < 0) {
        addSearchFrom_ = 0;
        return;
    }
    QTextCursor c(memo1->document());
    c.setPosition(at);
    c.setPosition(at + int(token.size()), QTextCursor::KeepAnchor);
    memo1->setTextCursor(c);
    memo1->ensureCursorVisible();
    memo1->setFocus();
    addSearchFrom_ = at + int(token.size());
}

// ---- Card index ------------------------------------------------------------------------------

void TFormEys::sortBy(const QString& index, QAction* menuItem, QAction* popupItem) {
    menuItem->setChecked(true);
    popupItem->setChecked(true);
    try {
        tblSbj->setIndexName(index);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void TFormEys::EditFindChange() {
    const QString t = EditFind->text();
    if (t.isEmpty()) return;
    db::LocateOptions o;
    o.partialKey = true;
    tblSbj->locate(QStringLiteral("FIO"), t, o);
}

void TFormEys::subjectClicked(Qt::KeyboardModifiers modifiers) {
    SubjectRangeClick(*tblSbj, modifiers);
    DBGridSbj->viewport()->update();
}

bool TFormEys::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DBGridSbj->viewport()) {
        if (e->type() == QEvent::MouseButtonRelease) {
            subjectClicked(static_cast<QMouseEvent*>(e)->modifiers());
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            SlctSbj.clear();
            SlctFrom = SlctTo = 0;
            DBGridSbj->viewport()->update();
        }
    } else if (watched == DBGridDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggleMarkedRow();
            return true;
        }
    } else if (watched == EditFind && e->type() == QEvent::MouseButtonPress) {
        EditFindChange();
    }
    return QMainWindow::eventFilter(watched, e);
}

void TFormEys::toggleMarkedRow() {
    try {
        ToggleMarkedRow(*tblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    DBGridDate->viewport()->update();
}

void TFormEys::mnMarkAllClick() {
    try {
        MarkRowsOfCurrentDate(*tblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    DBGridDate->viewport()->update();
}

}  // namespace pellum
