/*
 * Builds and runs the main window of a testing program in two forms, told apart by advanced(): one
 * with two item sets, one with scored series and charts. The constructor lays out empty panels and
 * menus; start() then settles the variant from ParamNoTest, opens the tables, binds the views and
 * shows the content. After that, table scrolling drives the display: subjectChanged() and
 * rowChanged() lead to ShowResult(), which loads the current row into the shared Testing object
 * and redraws labels, grid and charts from it. RefreshOn holds that redraw back while start() is
 * still placing the tables.
 */
#include "UnitMain.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "MatricesText.h"
#include "RavNorms.h"
#include "RsltRowIo.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/CardRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "help/Help.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");
// The stored value has blue in its high byte, so $F0CAA6 splits into blue F0, green CA and red A6,
// and QColor takes them in the reverse order.
const QColor kBarColour(0xA6, 0xCA, 0xF0);  // stored as $F0CAA6

// Adds one caption and read-only value to a grid row and returns the edit for later filling. The
// caption doubles as the accessible name; moving on to the next row is up to the caller.
QLineEdit* field(QGridLayout* g, int row, const QString& caption, const QString& name,
                 QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setStyleSheet(QStringLiteral("color: navy;"));
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1);
    return e;
}

QTableView* grid(const QString& name, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->verticalHeader()->setDefaultSectionSize(20);
    return v;
}

}  // namespace

// Nothing here needs a database: the panels are built empty and start() fills them. variant_ has
// to be set before buildMenus(), which reads its title.
TFormR::TFormR(Program program, QWidget* parent)
    : QMainWindow(parent),
      program_(program),
      startup_(QString::fromLatin1(kFolderWord), {[] { FltState = TFltState{}; }, {}}) {
    setObjectName(QStringLiteral("FormR"));
    // Until the form is known the window shows the advanced form's or the first form's names.
    variant_ = advanced() ? &quildenVariant() : &quilmarVariant(1);
    // start() replaces this object once the real variant is known, so no pointer to it may be kept
    // across that call.
    testing_ = std::make_unique<Testing>(*variant_);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    setCentralWidget(central);
    auto* g = new QGridLayout(central);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(4);
    buildCardIndex(central);
    buildSubjectCard(central);
    buildResults(central);
    buildProtocol(central);
    // The panels are looked up by the names given to MainPanel() in the build methods, so both
    // spellings must agree. The left and right panels span both rows; the subject card and the
    // results share the middle column.
    g->addWidget(central->findChild<QFrame*>(QStringLiteral("Panel3")), 0, 0, 2, 1);
    g->addWidget(central->findChild<QFrame*>(QStringLiteral("PanelS")), 0, 1);
    g->addWidget(central->findChild<QFrame*>(QStringLiteral("Panel2")), 1, 1);
    g->addWidget(central->findChild<QFrame*>(QStringLiteral("PanelR")), 0, 2, 2, 1);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 4);
    g->setColumnStretch(2, 4);
    g->setRowStretch(0, 3);
    g->setRowStretch(1, 2);
    buildMenus();
    central->hide();  // shown once the start-up has filled it
    resize(1200, 740);
}

// C++ destroys the members, tables included, before the QWidget base deletes its children. The
// central widget is therefore deleted by hand; left to the base, the views would outlive their
// tables.
TFormR::~TFormR() {
    // The views go before the tables they show.
    delete centralWidget();
}

// ---- Layout ----------------------------------------------------------------------------------

void TFormR::buildCardIndex(QWidget* parent) {
    auto* Panel3 = MainPanel(parent, QStringLiteral("Panel3"));
    auto* v = new QVBoxLayout(Panel3);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("  Картотека"), Panel3), 1);
    lblSbjCount = new QLabel(Panel3);
    lblSbjCount->setObjectName(QStringLiteral("lblSbjCount"));
    bar->addWidget(lblSbjCount);
    auto* exit =
        ToolButton(QStringLiteral("⏏"), QStringLiteral("Выход"), Panel3, QStringLiteral("btnExit"));
    BtnHlp1 = ToolButton(QStringLiteral("?"), QStringLiteral("Справка по картотеке"), Panel3,
                         QStringLiteral("BtnHlp1"));
    BtnFilter = ToolButton(QStringLiteral("Ф"), QStringLiteral("Фильтр"), Panel3,
                           QStringLiteral("BtnFilter"));
    BtnUndoFilter = ToolButton(QStringLiteral("Ф̶"), QStringLiteral("Отменить фильтр"), Panel3,
                               QStringLiteral("BtnUndoFilter"));
    BtnUndoFilter->setEnabled(false);
    for (QToolButton* b : {BtnFilter, BtnUndoFilter, BtnHlp1, exit}) bar->addWidget(b);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    connect(BtnHlp1, &QToolButton::clicked, this, [this] { showHelp(11); });
    connect(BtnFilter, &QToolButton::clicked, this, &TFormR::BtnFilterClick);
    connect(BtnUndoFilter, &QToolButton::clicked, this, &TFormR::mnUndoFilterClick);
    v->addLayout(bar);
    DBGridSbj = grid(QStringLiteral("DBGridSbj"), Panel3);
    v->addWidget(DBGridSbj, 1);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Найти"), Panel3));
    EditFind = new QLineEdit(Panel3);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setAccessibleName(QStringLiteral("Найти"));
    find->addWidget(EditFind, 1);
    v->addLayout(find);
}

// Puts the subject's card and the initially hidden description panel in one frame. The card fields
// are read-only because they mirror the tables: fillCard(), showAge(), showAttributes() and
// ShowResult() write them.
void TFormR::buildSubjectCard(QWidget* parent) {
    auto* PanelS = MainPanel(parent, QStringLiteral("PanelS"));
    auto* v = new QVBoxLayout(PanelS);
    v->setContentsMargins(2, 2, 2, 2);
    lblTestName = new QLabel(PanelS);
    lblTestName->setObjectName(QStringLiteral("lblTestName"));
    lblTestName->setWordWrap(true);
    lblTestName->setAlignment(Qt::AlignCenter);
    lblTestName->setStyleSheet(
        QStringLiteral("color: maroon; font-weight: bold; font-size: 11pt;"));
    v->addWidget(lblTestName);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("  Испытуемый №"), PanelS), 1);
    EditRegNo = new QLineEdit(PanelS);
    EditRegNo->setObjectName(QStringLiteral("EditRegNo"));
    EditRegNo->setAccessibleName(QStringLiteral("Испытуемый №"));
    EditRegNo->setReadOnly(true);
    EditRegNo->setFixedWidth(64);
    bar->addWidget(EditRegNo);
    btnHlp3 = ToolButton(QStringLiteral("?"), QStringLiteral("Справка по анкете испытуемого"),
                         PanelS, QStringLiteral("btnHlp3"));
    bar->addWidget(btnHlp3);
    connect(btnHlp3, &QToolButton::clicked, this, [this] { showHelp(9); });
    v->addLayout(bar);

    auto* PnlAncet = new QWidget(PanelS);
    PnlAncet->setObjectName(QStringLiteral("PnlAncet"));
    auto* g = new QGridLayout(PnlAncet);
    g->setContentsMargins(4, 4, 4, 4);
    // The running row lets a field be inserted without renumbering the others; after the last one,
    // r is the empty row that takes the spare height.
    int r = 0;
    EditFIO = field(g, r++, QStringLiteral("ФИО"), QStringLiteral("EditFIO"), PnlAncet);
    EditBDay = field(g, r++, QStringLiteral("Дата рождения"), QStringLiteral("EditBDay"), PnlAncet);
    DBEditDate =
        field(g, r++, QStringLiteral("Дата тестирования"), QStringLiteral("DBEditDate"), PnlAncet);
    lblAge = new QLabel(PnlAncet);
    lblAge->setObjectName(QStringLiteral("lblAge"));
    g->addWidget(new QLabel(QStringLiteral("Возраст"), PnlAncet), r, 0);
    g->addWidget(lblAge, r++, 1);
    EditSex = field(g, r++, QStringLiteral("Пол"), QStringLiteral("EditSex"), PnlAncet);
    // The attributes count from 1 in names and tables but from 0 in the arrays: k = 0 makes
    // lblPro01 and boxLbl1, filled from Fld1 and Group1. The captions arrive in start(), the
    // values in showAttributes().
    for (int k = 0; k < 6; ++k) {
        lblPro[k] = new QLabel(PnlAncet);
        lblPro[k]->setObjectName(QStringLiteral("lblPro0%1").arg(k + 1));
        lblPro[k]->setStyleSheet(QStringLiteral("color: navy;"));
        BoxLbl[k] = new QLabel(PnlAncet);
        BoxLbl[k]->setObjectName(QStringLiteral("boxLbl%1").arg(k + 1));
        BoxLbl[k]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        g->addWidget(lblPro[k], r, 0);
        g->addWidget(BoxLbl[k], r++, 1);
    }
    EditNote = field(g, r++, QStringLiteral("Комментарий"), QStringLiteral("EditNote"), PnlAncet);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(PnlAncet, 1);

    // Over the card while shown; any click on it hides it again.
    pnlDescr = new QFrame(PanelS);
    pnlDescr->setObjectName(QStringLiteral("pnlDescr"));
    pnlDescr->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlDescr->setAutoFillBackground(true);
    auto* d = new QVBoxLayout(pnlDescr);
    d->setContentsMargins(2, 2, 2, 2);
    lblDescr = TitleBar(QString(), pnlDescr);
    lblDescr->setObjectName(QStringLiteral("lblDescr"));
    MemoDescr = new QPlainTextEdit(pnlDescr);
    MemoDescr->setObjectName(QStringLiteral("MemoDescr"));
    MemoDescr->setAccessibleName(QStringLiteral("Описание серии"));
    MemoDescr->setReadOnly(true);
    d->addWidget(lblDescr);
    d->addWidget(MemoDescr, 1);
    // A plain text edit receives its mouse events in the viewport, so the filter goes there and
    // not on MemoDescr itself.
    for (QWidget* w :
         {static_cast<QWidget*>(pnlDescr), static_cast<QWidget*>(lblDescr), MemoDescr->viewport()})
        w->installEventFilter(this);
    v->addWidget(pnlDescr, 1);
    pnlDescr->hide();
}

// Builds the start button, the list of testings and a column of score labels that differs by form.
// Widgets of the other form are not created, so shared code has to check for them, as bindViews()
// does with the set panels.
void TFormR::buildResults(QWidget* parent) {
    auto* Panel2 = MainPanel(parent, QStringLiteral("Panel2"));
    auto* g = new QGridLayout(Panel2);
    g->setContentsMargins(2, 2, 2, 2);
    BtnStart = new QPushButton(QStringLiteral("СТАРТ"), Panel2);
    BtnStart->setObjectName(QStringLiteral("BtnStart"));
    BtnStart->setToolTip(QStringLiteral("Щелкните здесь, чтобы запустить тестирование"));
    BtnStart->setMinimumHeight(44);
    BtnStart->setStyleSheet(QStringLiteral(
        "QPushButton { background: maroon; color: white; font-weight: bold; font-size: 14pt; }"));
    connect(BtnStart, &QPushButton::clicked, this, &TFormR::Mm21Click);
    g->addWidget(BtnStart, 0, 0);

    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("  Результаты"), Panel2), 1);
    BtnNewT = ToolButton(QStringLiteral("+"), QStringLiteral("Новое тестирование"), Panel2,
                         QStringLiteral("BtnNewT"));
    bar->addWidget(BtnNewT);
    btnHlpT = ToolButton(QStringLiteral("?"), QStringLiteral("Справка по результатам"), Panel2,
                         QStringLiteral("btnHlpT"));
    bar->addWidget(btnHlpT);
    connect(BtnNewT, &QToolButton::clicked, this, &TFormR::mnNewTestClick);
    connect(btnHlpT, &QToolButton::clicked, this, [this] { showHelp(8); });
    g->addLayout(bar, 0, 1);
    DBGridDate = grid(QStringLiteral("DBGridDate"), Panel2);
    g->addWidget(DBGridDate, 1, 1, 3, 1);

    auto timer = [Panel2](const QString& name) {
        auto* l = new QLabel(QStringLiteral("⏱"), Panel2);
        l->setObjectName(name);
        l->setToolTip(QStringLiteral("Таймер виден"));
        l->setStyleSheet(QStringLiteral("font-size: 16pt; color: maroon;"));
        return l;
    };
    auto score = [Panel2](const QString& name) {
        auto* l = new QLabel(Panel2);
        l->setObjectName(name);
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
        return l;
    };
    auto intell = [Panel2](const QString& name) {
        auto* l = new QLabel(Panel2);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    auto* labels = new QVBoxLayout;
    if (advanced()) {
        auto* sets = new QHBoxLayout;
        Exper1 = ToolButton(QStringLiteral("I"), QStringLiteral("Серия I"), Panel2,
                            QStringLiteral("Exper1"));
        Exper2 = ToolButton(QStringLiteral("II"), QStringLiteral("Серия II"), Panel2,
                            QStringLiteral("Exper2"));
        for (QToolButton* b : {Exper1, Exper2}) {
            // Checkable, auto-exclusive siblings act as radio buttons. Checking Exper1 from code
            // below does not emit clicked, so Exper1Click() is not run during construction.
            b->setCheckable(true);
            b->setAutoExclusive(true);
            b->setMinimumWidth(48);
            sets->addWidget(b);
        }
        Exper1->setChecked(true);
        connect(Exper1, &QToolButton::clicked, this, [this] { Exper1Click(1); });
        connect(Exper2, &QToolButton::clicked, this, [this] { Exper1Click(2); });
        labels->addLayout(sets);
        // One panel per set; a click on either starts a new testing (a new empty row).
        auto setPanel = [&](int set, const QString& caption, QLabel* score, QLabel* intell,
                            QLabel* timer) {
            auto* p = new QFrame(Panel2);
            p->setObjectName(QStringLiteral("PanelSet%1").arg(set));
            p->setAccessibleName(caption);
            p->setToolTip(QStringLiteral("Новое тестирование"));
            auto* pv = new QVBoxLayout(p);
            pv->setContentsMargins(0, 0, 0, 0);
            // Inside this lambda score, intell and timer are the label parameters and hide the
            // factories of the same names. The labels were made on Panel2 and move into the frame
            // here, which then owns them.
            for (QWidget* w : {static_cast<QWidget*>(new QLabel(caption, p)),
                               static_cast<QWidget*>(score), static_cast<QWidget*>(intell),
                               static_cast<QWidget*>(timer)}) {
                w->setParent(p);
                pv->addWidget(w);
            }
            // A plain frame has no clicked signal, so its clicks have to be caught by the window's
            // event filter.
            p->installEventFilter(this);
            labels->addWidget(p);
            return p;
        };
        SCR1 = score(QStringLiteral("SCR1"));
        Intell1 = intell(QStringLiteral("Intell1"));
        ImgTmr = timer(QStringLiteral("ImgTmr1"));
        PanelSet1 = setPanel(1, QStringLiteral("Балл I"), SCR1, Intell1, ImgTmr);
        SCR2 = score(QStringLiteral("SCR2"));
        intell2 = intell(QStringLiteral("intell2"));
        ImgTmr2 = timer(QStringLiteral("ImgTmr2"));
        PanelSet2 = setPanel(2, QStringLiteral("Балл II"), SCR2, intell2, ImgTmr2);
    } else {
        // This form shows one total in place of two sets, and lblNoAnsw carries the time limit and
        // the progress that showConditions() writes.
        lblNoAnsw = new QLabel(Panel2);
        lblNoAnsw->setObjectName(QStringLiteral("lblNoAnsw"));
        lblNoAnsw->setStyleSheet(QStringLiteral("color: maroon;"));
        labels->addWidget(lblNoAnsw);
        SCR1 = score(QStringLiteral("SCR1"));
        labels->addWidget(SCR1);
        Intell1 = intell(QStringLiteral("Intell1"));
        labels->addWidget(Intell1);
        ImgTmr = timer(QStringLiteral("ImgTmr"));
        labels->addWidget(ImgTmr);
    }
    labels->addStretch(1);
    g->addLayout(labels, 1, 0, 3, 1);
    g->setColumnStretch(1, 1);
}

void TFormR::buildProtocol(QWidget* parent) {
    auto* PanelR = MainPanel(parent, QStringLiteral("PanelR"));
    auto* v = new QVBoxLayout(PanelR);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("  Протокол"), PanelR), 1);
    SBExport = ToolButton(QStringLiteral("Файл"), QStringLiteral("Экспортировать протокол"), PanelR,
                          QStringLiteral("SBExport"));
    SBPrint = ToolButton(QStringLiteral("Печать"), QStringLiteral("Печать протокола"), PanelR,
                         QStringLiteral("SBPrint"));
    SBStat = ToolButton(QStringLiteral("Стат."), QStringLiteral("Статистика"), PanelR,
                        QStringLiteral("SBStat"));
    SBIntell = ToolButton(QStringLiteral("IQ"), QStringLiteral("Оценка интеллекта"), PanelR,
                          QStringLiteral("SBIntell"));
    btnHlp2 = ToolButton(QStringLiteral("?"), QStringLiteral("Справка по протоколу"), PanelR,
                         QStringLiteral("btnHlp2"));
    for (QToolButton* b : {SBExport, SBPrint, SBStat, SBIntell, btnHlp2}) bar->addWidget(b);
    connect(SBExport, &QToolButton::clicked, this, &TFormR::mnSendtoFileClick);
    connect(SBPrint, &QToolButton::clicked, this, &TFormR::mnSendtoPrinterClick);
    connect(SBStat, &QToolButton::clicked, this, &TFormR::mnStatistClick);
    connect(SBIntell, &QToolButton::clicked, this, &TFormR::mnIntellClick);
    connect(btnHlp2, &QToolButton::clicked, this, [this] { showHelp(10); });
    v->addLayout(bar);
    // The column count follows from this list, five or four, so the cells AnswerGridRows() returns
    // for a form have to match it in order and number.
    const QStringList heads = advanced()
                                  ? QStringList{QStringLiteral("Серия"), QStringLiteral("Задание"),
                                                QStringLiteral("Ответ"), QStringLiteral("праОтвет"),
                                                QStringLiteral("Время")}
                                  : QStringList{QStringLiteral("Зад"), QStringLiteral("Отв"),
                                                QStringLiteral("Пра"), QStringLiteral("Время")};
    StrGrid = new QTableWidget(0, int(heads.size()), PanelR);
    StrGrid->setObjectName(advanced() ? QStringLiteral("StrGrid1") : QStringLiteral("StrGrid"));
    StrGrid->setHorizontalHeaderLabels(heads);
    StrGrid->verticalHeader()->hide();
    StrGrid->verticalHeader()->setDefaultSectionSize(16);
    StrGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(StrGrid, 1);
    if (!advanced()) {
        Chart1 = new charts::PagedBarChart(5, PanelR);
        Chart1->setObjectName(QStringLiteral("Chart1"));
        Chart1->chart()->setTitle(QStringLiteral("Баллы по сериям"));
        // Scores run to 12; labels every second point stay legible at this height.
        Chart1->setRange(0, 14, 8);
        Chart2 = new charts::PagedBarChart(5, PanelR);
        Chart2->setObjectName(QStringLiteral("Chart2"));
        Chart2->chart()->setTitle(QStringLiteral("Время по сериям"));
        // Times are charted as shares of the total, hence the range to 100. Counting labels as for
        // Chart1, five of them fall at 0, 25, 50, 75 and 100.
        Chart2->setRange(0, 100, 5);
        for (auto* c : {Chart1, Chart2}) {
            charts::setWholeNumberLabels(c->axisY());
            c->chart()->legend()->hide();
            c->chart()->setMargins(QMargins(2, 2, 2, 2));
            v->addWidget(c, 1);
        }
        Chart1->setMinimumHeight(200);
        Chart2->setMinimumHeight(170);
        // Bars count from 0 and series from 1, so a click on the third bar, i = 2, passes 3.
        connect(Chart1, &charts::PagedBarChart::barClicked, this,
                [this](int i) { Chart1ClickSeries(i + 1); });
        connect(Chart2, &charts::PagedBarChart::barClicked, this,
                [this](int i) { Chart1ClickSeries(i + 1); });
    }
}

void TFormR::buildMenus() {
    // Takes a member function or a lambda alike. Menu entries share their handlers with the panel
    // buttons, so a check such as the one for an active filter belongs in the handler, not at one
    // of its callers.
    auto add = [this](QMenu* m, const QString& text, auto handler) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    mnSend = file->addMenu(QStringLiteral("Послать протокол"));
    mnSendtoFile = add(mnSend, QStringLiteral("Файл"), &TFormR::mnSendtoFileClick);
    mnSendtoPrinter = add(mnSend, QStringLiteral("Принтер"), &TFormR::mnSendtoPrinterClick);
    mnExit = add(file, QStringLiteral("Выход"), &QWidget::close);
    mnExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* test = menuBar()->addMenu(QStringLiteral("Тестирование"));
    mnTest = add(test, QStringLiteral("Тест"), &TFormR::Mm21Click);
    QMenu* guide = test->addMenu(QStringLiteral("Руководство"));
    // The process is put back in ProgramDir afterwards, whatever opening the document did to the
    // current directory.
    mnGuidG = add(guide, QStringLiteral("Общие сведения..."), [this] {
        OpenGuidePdf(this, QStringLiteral("Ulbrek/RHB"));
        SetCurrentDir(ProgramDir);
    });
    // Outside the advanced form this text is provisional, as variant_ is still a default, and
    // start() corrects it. The lambda reads variant_ when clicked, so it opens the guide of the
    // variant then in force.
    mnGuidS =
        add(guide,
            advanced() ? QStringLiteral("Продвинутые прогрессивные матрицы...") : variant_->title,
            [this] {
                OpenGuidePdf(this, QStringLiteral("Ulbrek/") + variant_->guide);
                SetCurrentDir(ProgramDir);
            });

    QMenu* rslt = menuBar()->addMenu(QStringLiteral("Результаты"));
    mnStatist = add(rslt, QStringLiteral("Статистика ..."), &TFormR::mnStatistClick);
    QMenu* send = rslt->addMenu(QStringLiteral("Послать протокол"));
    add(send, QStringLiteral("Файл..."), &TFormR::mnSendtoFileClick);
    add(send, QStringLiteral("Принтер..."), &TFormR::mnSendtoPrinterClick);
    mnIntell = add(rslt, QStringLiteral("Оценка интеллекта..."), &TFormR::mnIntellClick);
    mnSpScl = add(rslt, QStringLiteral("Распределение ответов..."), &TFormR::mnSpSclClick);
    mnNewTest = add(rslt, QStringLiteral("Новое тестирование"), &TFormR::mnNewTestClick);
    mnDelRslt = add(rslt, QStringLiteral("Удалить запись..."), &TFormR::mnDelRsltClick);

    QMenu* card = menuBar()->addMenu(QStringLiteral("Картотека"));
    MnExport = add(card, QStringLiteral("Экспорт картотеки..."), &TFormR::MnExportClick);
    MkFilter = add(card, QStringLiteral("Фильтр..."), &TFormR::BtnFilterClick);
    mnUndoFilter = add(card, QStringLiteral("Отменить фильтр"), &TFormR::mnUndoFilterClick);
    mnSort = card->addMenu(QStringLiteral("Сортировка"));

    QMenu* norms = menuBar()->addMenu(QStringLiteral("Нормы"));
    MkNorms = add(norms,
                  advanced() ? QStringLiteral("Редактор норм...") : QStringLiteral("Редактор норм"),
                  &TFormR::MkNormsClick);
    // The percentiles of the result in hand are what the evaluation window charts.
    if (!advanced())
        mnPercentiles = add(norms, QStringLiteral("Процентили"), &TFormR::mnIntellClick);

    QMenu* opts = menuBar()->addMenu(QStringLiteral("Опции"));
    mnSetUp = add(opts, QStringLiteral("Установки..."), &TFormR::mnSetUpClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    mnHelp = add(help, QStringLiteral("???"), [this] {
        if (advanced())
            ShowHelpTopic(10, ProgramDir, 1);
        else
            help::openHelpFile(this, ProgramDir, QStringLiteral("Ravhelp.hlp"), 0);
        SetCurrentDir(ProgramDir);
    });
}

// ---- Start-up and close ------------------------------------------------------------------------

bool TFormR::start(const QString& startParam) {
    // The order is fixed: the start parameter first, then the variant, which names the tables,
    // then the database, and the views last. Every failure returns before the central widget is
    // shown, so after false the window is not ready for use.
    if (!startup_.begin(this, startParam)) return false;
    variant_ = advanced() ? (ParamNoTest == quildenVariant().noTest ? &quildenVariant() : nullptr)
                          : quilmarVariantForTest(ParamNoTest);
    if (!variant_) {
        // The shell names its tests by number; a number of another test must not run here.
        ui::showMessage(this,
                        QStringLiteral("Тест № %1 не проводится этой программой.\r\n"
                                       "Работа программы завершена.")
                            .arg(ParamNoTest),
                        ui::Icon::Error);
        // The run flag is cleared directly because this path returns without calling
        // startup_.close().
        ClearRunFlag(BaseDir);
        return false;
    }
    ParamNoTest = variant_->noTest;
    // Made anew because the first object was built for a default variant, and the series and
    // scores are worked out from the variant it holds.
    testing_ = std::make_unique<Testing>(*variant_);
    database = startup_.openDatabase(this);
    if (!database) return false;
    // Opening and binding share one handler, since a view may only be bound to a table that has
    // been opened. On failure close() gets null instead of the subject table, which may not have
    // been set up yet.
    try {
        openTables();
        bindViews();
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    const QByteArray key = readAnswerKey(database, variant_->noTest);
    // A missing key is reported but does not stop the start, so the window still opens on the
    // stored results.
    if (key.isEmpty())
        ui::showMessage(this,
                        QStringLiteral("Ключ ответов теста не найден в базе данных.\r\n"
                                       "Баллы не могут быть подсчитаны."),
                        ui::Icon::Error);
    testing_->setAnswerKey(key);

    const QString caption = QStringLiteral("Тест Равена: ") + variant_->title;
    setWindowTitle(caption);
    lblTestName->setText(caption);
    if (!advanced()) mnGuidS->setText(variant_->title);
    for (int k = 0; k < 6; ++k)
        lblPro[k]->setText(
            tblName->isEmpty() ? QString() : tblName->asString(QStringLiteral("Fld%1").arg(k + 1)));
    testing_->packOptns();

    // Placing the two tables can make them scroll; with RefreshOn off the handlers return before
    // drawing a result for a half-placed pair. The card and the result are then drawn once by
    // hand, and only after that is the flag turned on.
    RefreshOn = false;
    startup_.locateSubject(this, *TblSbj);
    startup_.locateResult(*TblScore);
    showSubjectCount();
    if (!advanced() && TblScore->isEmpty()) testing_->clearAnswers();
    fillCard();
    ShowResult();
    RefreshOn = true;
    centralWidget()->show();
    started_ = true;
    return true;
}

void TFormR::openTables() {
    // Tables that may be missing from an installation stay closed; the program goes on.
    auto optional = [this](const QString& name) {
        // The table object is made in either case, so users of it have to test isOpen() and not
        // just the pointer, as IntellText() does with tblNorms.
        auto t = std::make_unique<db::Table>(database, name, this);
        if (t->exists()) t->open();
        return t;
    };
    OpenSubjectTables(database, variant_->resultTable() + QStringLiteral(".db"), this, TblSbj,
                      TblScore);
    tblFig = optional(variant_->figTable());
    tblNorms = optional(variant_->normTable);
    OpenAttributeTables(database, this, TblDPSName, tblName);
}

void TFormR::bindViews() {
    SbjIndex = new SubjectCardIndex(DBGridSbj, EditFind, TblSbj.get(), {}, this);
    // Ctrl and Shift choose the subjects that the export's second scope writes.
    SbjIndex->enableMultiSelection();
    // The card index's pop-up menu repeats the sort entries, the result panels' pop-up menu
    // the protocol, new-testing and delete entries.
    const QList<QAction*> sorts =
        SbjIndex->addSortCommands(mnSort, QStringLiteral("Регистрационный номер"));
    DBGridSbj->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGridSbj->addActions(sorts);
    for (QWidget* w : {static_cast<QWidget*>(DBGridDate), static_cast<QWidget*>(StrGrid),
                       static_cast<QWidget*>(PanelSet1), static_cast<QWidget*>(PanelSet2)}) {
        // The set panels exist in the advanced form alone, so null entries are skipped.
        if (!w) continue;
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addActions({mnSend->menuAction(), mnNewTest, mnDelRslt});
    }
    rsltModel_ = BindTableGrid(DBGridDate, TblScore.get(),
                               {{QStringLiteral("Date"), QStringLiteral("Дата")}});
    // The marked row of the subject is drawn bold and blue; a double click or Enter marks.
    DBGridDate->setItemDelegate(new MarkDelegate(
        [this](int row) { return IsMarkedRow(*TblSbj, *TblScore, row); }, DBGridDate));
    // Mouse events arrive at the viewport and key events at the view itself, so a double click and
    // Enter each need their own filter.
    DBGridDate->viewport()->installEventFilter(this);
    DBGridDate->installEventFilter(this);
    // The detail link refreshes first (it connected first), so the handlers see the rows of
    // the subject now current.
    connect(TblSbj.get(), &db::Table::afterScroll, this, &TFormR::subjectChanged);
    // Connected after the tables are open, so scrolling during opening does not reach the
    // handlers; the scrolling in start() does, and RefreshOn holds it back.
    connect(TblScore.get(), &db::Table::afterScroll, this, &TFormR::rowChanged);
}

void TFormR::closeEvent(QCloseEvent* e) {
    startup_.close(TblSbj.get(), TblScore.get());
    QMainWindow::closeEvent(e);
}

void TFormR::reportDbError(const db::Error& e) {
    if (advanced()) writeErrorSeen_ = true;
    ui::showMessage(this, QStringLiteral("Ошибка записи.\r\nВозможно, надиске не хватает места."),
                    ui::Icon::Error);
    Q_UNUSED(e);
}

// ---- Record changes and the display ------------------------------------------------------------

void TFormR::subjectChanged() {
    // The card follows the subject even while RefreshOn is off; the result waits for the flag.
    fillCard();
    if (!RefreshOn) return;
    hideDescription();
    // With one testing or none there is no row to choose. Otherwise LocateMarkedRow() may scroll
    // TblScore, which runs rowChanged() and so ShowResult(). Comparing keys tells whether it did:
    // a move from key 5 to 9 has already drawn the result, while staying on 5 has not and needs
    // the call below. Without the check a moved row would be drawn twice.
    if (TblScore->recordCount() > 1) {
        const qint64 before = TblScore->currentKey();
        LocateMarkedRow(*TblSbj, *TblScore);
        if (TblScore->currentKey() != before) return;  // the row change refreshes
    }
    ShowResult();
}

void TFormR::rowChanged() {
    if (!RefreshOn) return;
    hideDescription();
    ShowResult();
}

// Every field is rewritten on each call, with blanks for an empty table, so nothing of the
// previous subject stays on the card. The testing date and the age depend on the result row and
// are set by ShowResult().
void TFormR::fillCard() {
    const bool has = !TblSbj->isEmpty();
    EditRegNo->setText(has ? TblSbj->asString(kNoSbj) : QString());
    EditFIO->setText(has ? TblSbj->asString(QStringLiteral("FIO")) : QString());
    EditSex->setText(has ? TblSbj->asString(QStringLiteral("Sex")) : QString());
    EditBDay->setText(has ? text::dateToText(TblSbj->asDate(QStringLiteral("BDay"))) : QString());
    EditNote->setText(has ? TblSbj->asString(QStringLiteral("Note")) : QString());
}

// Turns the subject's codes Group1 to Group6 into texts. One table object, TblDPSName, is reused
// for all six groups, so its position means nothing afterwards. Each label is cleared first, so a
// code that is not found shows as empty.
void TFormR::showAttributes() {
    for (int k = 0; k < 6; ++k) {
        BoxLbl[k]->clear();
        if (TblSbj->isEmpty()) continue;
        // The try sits inside the loop so that one group failing does not cost the others their
        // text.
        try {
            OpenProGroup(k + 1, *TblDPSName);
            if (TblDPSName->locate(QStringLiteral("NoPro"),
                                   TblSbj->asInt(QStringLiteral("Group%1").arg(k + 1))))
                BoxLbl[k]->setText(TblDPSName->asString(QStringLiteral("Prof")));
        } catch (const db::Error&) {
            // A missing value table leaves the label empty, as a missing value does.
        }
    }
}

void TFormR::showAge() {
    lblAge->clear();
    // With no testing, no valid date or no birth date the label just stays blank; the message
    // below is kept for two dates that contradict each other.
    if (TblScore->isEmpty() || TblSbj->isEmpty()) return;
    const QDate date = TblScore->asDate(QStringLiteral("Date"));
    if (!date.isValid() || TblSbj->isNull(QStringLiteral("BDay"))) return;
    // Shown from the dates, never written: the stored Age is set when the row is made or saved
    // and when the birth date changes. A testing dated before the birth has no age.
    const int age = UnitC0mm0n::ResultRowAge(*TblSbj, *TblScore);
    if (age < 0) {
        ui::showMessage(this, QStringLiteral("Дата теста либо дня рождения некорректны"),
                        ui::Icon::Error);
        return;
    }
    lblAge->setText(AgeText(age));
}

// Loads the current row into testing_ and then calls the show methods, most of which read testing_
// and not the table, so loading has to come first. Does nothing while displayOn_ is off or before
// the result table exists.
void TFormR::ShowResult() {
    if (!displayOn_ || !TblScore) return;
    Testing& t = *testing_;
    const bool noRow = TblScore->isEmpty();
    if (advanced()) {
        readRsltRow(t, *TblScore);
        // With no row, both sets are reset after the read, so the labels show zeros and not an
        // earlier result. Sets count from 1, which is why setAnswered has three places for two
        // sets.
        if (noRow) {
            t.clearSet(1);
            t.clearSet(2);
            t.setAnswered = {0, 0, 0};
            t.setScore.fill(0);
            t.setTime.fill(0);
        }
        t.answeredCount = t.setAnswered[1] + t.setAnswered[2];
    } else if (noRow) {
        t.answeredCount = 0;
        t.clearAnswers();
    } else {
        readRsltRow(t, *TblScore);
    }
    DBEditDate->setText(noRow ? QString()
                              : text::dateToText(TblScore->asDate(QStringLiteral("Date"))));
    showAttributes();
    showAge();
    showConditions();
    ShowAnswersGrid();
    if (advanced()) {
        ShowSetLabels();
    } else {
        // No answers and a zero total count as no data, and the norms are not consulted. A row
        // with a score but no answers is still evaluated.
        Intell1->setText(QStringLiteral("Интеллект: ") +
                         (t.answeredCount > 0 || t.seriesScore[0] > 0
                              ? IntellText(1)
                              : QStringLiteral("Нет данных")));
        ShowScoreCharts();
    }
}

// Finds the norms for one series and returns the text that follows the caption. It also changes
// state, storing the choice in chosenNormIndex_ and chosenGroup_. The index is set to -1 first, so
// an early return leaves it marked as no choice.
QString TFormR::IntellText(int series) {
    chosenNormIndex_[series] = -1;
    if (!tblNorms || !tblNorms->isOpen() || TblScore->isEmpty())
        return QStringLiteral("\r\nНормы отсутствуют");
    const Testing& t = *testing_;
    NormQuery q;
    // Scores count from 1 and limits from 0. In the advanced form series 2 takes tmLmt[1] and
    // setScore[2]; the other form takes tmLmt[0] and seriesScore[0], the total over its series.
    q.series = series;
    q.quilden = advanced();
    q.ageMonths = TblScore->asInt(QStringLiteral("Age"));
    q.limitMinutes = t.cond.tmLmt[advanced() ? series - 1 : 0];
    q.score = advanced() ? t.setScore[series] : t.seriesScore[0];
    q.maxScore = advanced() ? setItemCount(series) : t.itemCount();
    NormChoice c;
    try {
        c = ChooseNormSet(*tblNorms, q);
    } catch (const db::Error& e) {
        reportDbError(e);
        return QStringLiteral("\r\nНормы отсутствуют");
    }
    chosenNormIndex_[series] = c.chosenNormIndex;
    chosenGroup_ = c.chosenGroup;
    // A damaged set is said once a run, not at every row shown.
    QStringList fresh;
    // If key 7 was reported before and 7 and 9 come now, only 9 is fresh, and one message follows.
    for (qint64 key : c.unreadable)
        if (!reportedNorms_.contains(key)) {
            reportedNorms_.insert(key);
            fresh << QString::number(key);
        }
    // The message waits for the event loop, as a modal box here would stop ShowResult() halfway
    // through its redraw. With this as context the call is dropped if the window goes first. The
    // sets are read again for the text, and if that read fails nothing is shown.
    if (!fresh.isEmpty())
        QTimer::singleShot(0, this, [this] {
            try {
                const QString text = UnreadableSetsText(ReadNormSets(*tblNorms));
                if (!text.isEmpty()) ui::showMessage(this, text, ui::Icon::Warning);
            } catch (const db::Error&) {
            }
        });
    return c.text;
}

void TFormR::showConditions() {
    const Testing& t = *testing_;
    if (advanced()) {
        ImgTmr->setVisible(t.cond.timerVisible[0]);
        ImgTmr2->setVisible(t.cond.timerVisible[1]);
        return;
    }
    // The text changes when the count reaches itemCount(): with 60 items, 59 answers read as 59 of
    // 60, and 60 as completed.
    lblNoAnsw->setText(
        t.answeredCount == t.itemCount()
            ? text::format(QStringLiteral("Ограничение - %d\r\nТест завершен"), {t.cond.tmLmt[0]})
            : text::format(QStringLiteral("Ограничение - %d\r\nВып. заданий - %d из %d "),
                           {t.cond.tmLmt[0], t.answeredCount, t.itemCount()}));
    ImgTmr->setVisible(t.cond.timerVisible[0]);
}

void TFormR::ShowAnswersGrid() {
    const QList<QStringList> rows = AnswerGridRows(*testing_);
    // Dropping all rows deletes the old items, so a shorter protocol leaves nothing behind. The
    // table owns the items set below.
    StrGrid->setRowCount(0);
    for (const QStringList& cells : rows) {
        const int row = StrGrid->rowCount();
        StrGrid->insertRow(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            StrGrid->setItem(row, c, item);
        }
    }
    // An empty protocol still gets one blank row, so the row count is no measure of the answers.
    if (StrGrid->rowCount() == 0) StrGrid->setRowCount(1);
}

void TFormR::ShowScoreCharts() {
    Testing& t = *testing_;
    // Scores are recomputed before the labels and charts read them. Index 0 holds the total and 1
    // upwards the series; a total time of 754 seconds shows as 12 min 34.
    t.scoreSeries();
    const int total = t.seriesTime[0];
    SCR1->setText(QStringLiteral("Балл: ") + QString::number(t.seriesScore[0]) +
                  QStringLiteral("\r\n") +
                  text::format(QStringLiteral("Время: %d мин %d\""), {total / 60, total % 60}));
    QList<double> scores, times;
    for (int s = 1; s <= t.variant().seriesCount(); ++s) {
        scores << t.seriesScore[s];
        // 30 of 120 seconds gives 25.0. A total of zero gives 0 and avoids a division by zero.
        times << (total > 0 ? t.seriesTime[s] * 100.0 / total : 0.0);
    }
    QList<QColor> colours(t.variant().seriesCount(), kBarColour);
    // selectedSeries_ counts from 1, so 3 recolours entry 2; a value below 1 or beyond the series
    // count leaves all bars alike.
    if (selectedSeries_ > 0 && selectedSeries_ <= colours.size())
        colours[selectedSeries_ - 1] = QColor(0xFF, 0xFF, 0xE1);  // clInfoBk
    // With a zero total the chart gets no bars at all instead of a row of zeros. Score and time
    // are judged separately, so one chart can be empty while the other is not.
    Chart1->setData(t.seriesScore[0] > 0 ? t.variant().seriesNames : QStringList(),
                    t.seriesScore[0] > 0 ? scores : QList<double>(), colours);
    Chart2->setData(total > 0 ? t.variant().seriesNames : QStringList(),
                    total > 0 ? times : QList<double>(), colours);
}

// Fills the labels of both sets from testing_, which ShowResult() has loaded. Local arrays let one
// loop serve both, set s being element s - 1. A time of 125 seconds shows as 2 min 5.
void TFormR::ShowSetLabels() {
    const Testing& t = *testing_;
    QLabel* labels[2] = {SCR1, SCR2};
    for (int i = 1; i <= 2; ++i) {
        labels[i - 1]->setText(QStringLiteral("Балл - ") + QString::number(t.setScore[i]) +
                               QStringLiteral("\r\nВремя - ") + QString::number(t.setTime[i] / 60) +
                               QStringLiteral(" мин ") + QString::number(t.setTime[i] % 60) +
                               QLatin1Char('"'));
    }
    QLabel* intell[2] = {Intell1, intell2};
    for (int s = 1; s <= 2; ++s) {
        // A set without answers and without a score skips the norm lookup, but its limit and
        // progress are still shown.
        const bool data = t.setAnswered[s] != 0 || t.setScore[s] != 0;
        intell[s - 1]->setText(
            QStringLiteral("Интеллект: ") +
            (data ? IntellText(s) + QStringLiteral("\r\n")
                  : QStringLiteral("\r\nДанные отсутствуют\r\n")) +
            QStringLiteral("\r\n") +
            text::format(QStringLiteral("Ограничение - %d"), {t.cond.tmLmt[s - 1]}) +
            QStringLiteral("\r\n") +
            text::format(QStringLiteral("Вып. заданий - %d из %d"),
                         {t.setAnswered[s], setItemCount(s)}));
    }
}

void TFormR::mnDelRsltClick() {
    if (!FilterCheck()) return;
    if (TblScore->isEmpty()) {
        ui::showMessage(this,
                        advanced() ? QStringLiteral("Пустое множество тестирований")
                                   : QStringLiteral("Пустое множество тестирований."),
                        ui::Icon::Information);
        return;
    }
    // The date is the text ShowResult() last put in the field, so the question names the testing
    // on display.
    const QString question = QStringLiteral("Запись от ") + DBEditDate->text() +
                             QStringLiteral(" удаляется из картатеки. Удалить?");
    if (!ui::confirmDeletion(this, question)) {
        if (!advanced()) ShowResult();
        return;
    }
    // An error is reported and the method goes on, so the redraw at the end shows whatever row the
    // table is then on.
    try {
        UnitC0mm0n::DeleteRsltRow(*TblSbj, *TblScore, ParamNoTest);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    if (TblScore->isEmpty()) {
        testing_->answeredCount = 0;
        testing_->setAnswered = {0, 0, 0};
    }
    ShowResult();
}

}  // namespace matrices
