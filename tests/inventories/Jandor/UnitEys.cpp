#include "UnitEys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "JandorProfiles.h"
#include "JandorRows.h"
#include "UnitSpro.h"
#include "framework/UnitSpclScl.h"
#include "charts/Charts.h"
#include "JandorState.h"
#include "db/Table.h"
#include "framework/CardIndex.h"
#include "framework/CardRows.h"
#include "framework/FormWidgets.h"
#include "framework/MainWindowParts.h"
#include "framework/SubjectCard.h"
#include "framework/UnitC0mm0n.h"
#include "framework/UnitFilter0.h"
#include "framework/UnitOptn.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace jandor {

using namespace UnitC0mm0n;

namespace {

const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");
const QString kIntComm = QStringLiteral("IntComm");

QLabel* titleBar(const QString& text, QWidget* parent) { return TitleBar(text, parent); }

QToolButton* toolButton(const QString& text, const QString& hint, QWidget* parent,
                        const QString& name)
{
    return ToolButton(text, hint, parent, name);
}

QFrame* panel(QWidget* parent, const QString& name) { return MainPanel(parent, name); }

QLabel* caption(const QString& text, QWidget* parent) { return CaptionLabel(text, parent); }

}  // namespace

TFormEys::TFormEys(QWidget* parent)
    : QMainWindow(parent),
      startup_(QString::fromLatin1(kFolderWord),
               {[] { InitScoring(); FltState = TFltState{}; },
                [this] { postCard(); }})
{
    setObjectName(QStringLiteral("FormEys"));
    setWindowTitle(kWindowCaption);

    auto* Pnl000 = new QFrame(this);
    Pnl000->setObjectName(QStringLiteral("Pnl000"));
    Pnl000->setAutoFillBackground(true);
    QPalette black = Pnl000->palette();
    black.setColor(QPalette::Window, Qt::black);
    Pnl000->setPalette(black);
    setCentralWidget(Pnl000);

    buildCardIndex();
    buildSubjectCard();
    buildProfile();
    buildResults();
    buildMenus();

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

TFormEys::~TFormEys()
{
    // The views go before the tables they show, and no longer report to this window.
    destroying_ = true;
    delete centralWidget();
}

// ---- Layout ----------------------------------------------------------------------------------

void TFormEys::buildCardIndex()
{
    BuildCardIndexPanel(centralWidget(), *this);
    connect(DBNavigator1, &QToolButton::clicked, this, &TFormEys::postCard);
    connect(btnHelpK, &QToolButton::clicked, this, [this] { showHelp(7); });
    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
}

void TFormEys::buildSubjectCard()
{
    card_ = new SubjectCardPanel(centralWidget(), QString(), *this, this);
    connect(btnHelpS, &QToolButton::clicked, this, [this] { showHelp(6); });
    connect(DBNvgtr, &QToolButton::clicked, this, [this] {
        postCard();
        if (tblRslt->isEmpty()) return;
        try {
            UpdateRowAges(*TblSbj, *tblRslt);
        } catch (const db::Error& e) {
            reportDbError(e);
        }
        showAge();
    });

    const DescriptionPanel d =
        BuildDescriptionPanel(PanelSBJ, QStringLiteral("Pnl45"), QStringLiteral("memo1"), false);
    Pnl45 = d.frame;
    PnlScl = d.PnlScl;
    PnlScl->setText(QStringLiteral("  Фактор"));
    btnMaxPnl = d.btnMaxPnl;
    lblScore = d.lblScore;
    memo1 = d.text;
    connect(btnMaxPnl, &QToolButton::clicked, this, [this] {
        Pnl45->hide();
        ShMarker1->hide();
    });
    card_->addOverlay(Pnl45);
}

void TFormEys::buildProfile()
{
    Panel2 = panel(centralWidget(), QStringLiteral("Panel2"));
    auto* v = new QVBoxLayout(Panel2);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto* bar = new QHBoxLayout;
    auto* Panel3 = titleBar(QStringLiteral("   Личностный профиль"), Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    bar->addWidget(Panel3, 1);
    auto* BitBtn2 = toolButton(QStringLiteral("?"), QStringLiteral("Помощь"), Panel2,
                               QStringLiteral("BitBtn2"));
    bar->addWidget(BitBtn2);
    v->addLayout(bar);
    connect(BitBtn2, &QToolButton::clicked, this, [this] { showHelp(9); });

    Chart1 = new charts::ProfileChart(Panel2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Личностный профиль"));
    QStringList abbr;
    for (int i = 1; i <= kScaleCount; ++i) abbr << scaleAbbr(i);
    Chart1->setScales(abbr);
    Chart1->axisX()->setTruncateLabels(false);
    Chart1->axisY()->setTruncateLabels(false);
    Chart1->axisY()->setLabelFormat(QStringLiteral("%d"));
    Chart1->setLineColor(QColor(0x40, 0x60, 0x90));
    Chart1->series()->setPointsVisible(true);
    Chart1->series()->setMarkerSize(11);
    v->addWidget(Chart1, 1);
    connect(Chart1, &charts::ProfileChart::pointClicked, this,
            [this](int index) { selectScale(index, true); });

    ShMarker1 = new QFrame(Chart1->viewport());
    ShMarker1->setObjectName(QStringLiteral("ShMarker1"));
    ShMarker1->setFixedSize(19, 19);
    ShMarker1->setStyleSheet(QStringLiteral("border: 2px solid red; background: transparent;"));
    ShMarker1->hide();
    ShMarker1->installEventFilter(this);
    Chart1->viewport()->installEventFilter(this);
}

void TFormEys::buildResults()
{
    Panel4 = panel(centralWidget(), QStringLiteral("Panel4"));
    auto* g = new QGridLayout(Panel4);
    g->setContentsMargins(2, 2, 2, 2);
    g->setSpacing(3);

    auto* Panel6 = new QHBoxLayout;
    Panel6->addWidget(caption(QStringLiteral("Сырые баллы"), Panel4));
    Panel6->addStretch(1);
    lblNoAnsw = new QLabel(QStringLiteral("Число ответов"), Panel4);
    lblNoAnsw->setObjectName(QStringLiteral("lblNoAnsw"));
    lblNoAnsw->setStyleSheet(QStringLiteral("color: maroon;"));
    Panel6->addWidget(lblNoAnsw);
    g->addLayout(Panel6, 0, 0, 1, 3);

    GridScl = new QTableWidget(1, kScaleCount, Panel4);
    GridScl->setObjectName(QStringLiteral("GridScl"));
    GridScl->verticalHeader()->hide();
    GridScl->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridScl->horizontalHeader()->setMinimumSectionSize(24);
    GridScl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridScl->setSelectionMode(QAbstractItemView::SingleSelection);
    GridScl->setFixedHeight(GridScl->horizontalHeader()->sizeHint().height() + 30);
    GridScl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridScl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every scale's column whole at the smallest window: its abbreviation or a raw score.
    {
        const QFontMetrics fm(GridScl->font());
        const int column = fm.horizontalAdvance(QStringLiteral("Wb")) + 8;
        GridScl->horizontalHeader()->setMinimumSectionSize(column);
        GridScl->setMinimumWidth(column * kScaleCount + 2 * GridScl->frameWidth());
    }
    g->addWidget(GridScl, 1, 0, 1, 3);
    connect(GridScl, &QTableWidget::cellClicked, this,
            [this](int, int column) { selectScale(column, false); });

    pnlMaxCorr = panel(Panel4, QStringLiteral("pnlMaxCorr"));
    pnlMaxCorr->setToolTip(
        QStringLiteral("Щелкните здесь, чтобы получить наиболее близкий стандартный профиль"));
    auto* mc = new QVBoxLayout(pnlMaxCorr);
    mc->setContentsMargins(2, 2, 2, 2);
    LblPROFILE = new QLabel(QStringLiteral("НБС"), pnlMaxCorr);
    LblPROFILE->setObjectName(QStringLiteral("LblPROFILE"));
    LblPROFILE->setAlignment(Qt::AlignCenter);
    CBSex = new QCheckBox(QStringLiteral("с учетом пола"), pnlMaxCorr);
    CBSex->setObjectName(QStringLiteral("CBSex"));
    mc->addWidget(LblPROFILE);
    mc->addWidget(CBSex);
    pnlMaxCorr->installEventFilter(this);
    LblPROFILE->installEventFilter(this);
    connect(CBSex, &QCheckBox::toggled, this, [this] { nearestCurrent_ = false; });
    g->addWidget(pnlMaxCorr, 2, 2, 2, 1, Qt::AlignTop);

    pnlStart = new QPushButton(QStringLiteral("СТАРТ"), Panel4);
    pnlStart->setObjectName(QStringLiteral("pnlStart"));
    pnlStart->setToolTip(QStringLiteral("Щелкните здесь, чтобы запустить тестирование"));
    pnlStart->setMinimumHeight(48);
    pnlStart->setStyleSheet(QStringLiteral(
        "QPushButton { background: maroon; color: white; font-weight: bold; font-size: 14pt; }"));
    g->addWidget(pnlStart, 2, 0, 2, 1);
    connect(pnlStart, &QPushButton::clicked, this, &TFormEys::MnTTestClick);

    auto* bar = new QHBoxLayout;
    auto* Panel9 = titleBar(QStringLiteral("  Результаты"), Panel4);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    bar->addWidget(Panel9, 1);
    BtnNewT = toolButton(QStringLiteral("+"), QStringLiteral("Новое тестирование"), Panel4,
                         QStringLiteral("BtnNewT"));
    bar->addWidget(BtnNewT);
    btnHelpRslt = toolButton(QStringLiteral("?"), QStringLiteral("Помощь"), Panel4,
                             QStringLiteral("btnHelpRslt"));
    bar->addWidget(btnHelpRslt);
    g->addLayout(bar, 2, 1);
    connect(BtnNewT, &QToolButton::clicked, this, &TFormEys::mnAddTestClick);
    connect(btnHelpRslt, &QToolButton::clicked, this, [this] { showHelp(11); });

    DBGrid1 = new QTableView(Panel4);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->installEventFilter(this);
    g->addWidget(DBGrid1, 3, 1);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { toggleMarkedRow(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmenuRslt->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

void TFormEys::buildMenus()
{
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
    add(send, QStringLiteral("Файл..."), &mnExpoFile, &TFormEys::mnSendtoFClick);
    add(send, QStringLiteral("Принтер..."), &mnExpoPrinter, &TFormEys::mnSendtoPrntClick);
    add(file, QStringLiteral("Копировать опросник..."), &mnSendQstn, &TFormEys::mnSendQstnClick);
    file->addSeparator();
    add(file, QStringLiteral("Выход"), &MnSExit, &QWidget::close);
    MnSExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* test = menuBar()->addMenu(QStringLiteral("Тестирование"));
    add(test, QStringLiteral("Тест..."), &MnTTest, &TFormEys::MnTTestClick);
    add(test, QStringLiteral("Руководство..."), &mnGuid,
        [this] { OpenGuidePdf(this, QStringLiteral("Jandor/JandorHB")); });

    QMenu* rslt = menuBar()->addMenu(QStringLiteral("Результаты"));
    add(rslt, QStringLiteral("Просмотр записи..."), &mnViewRslt, &TFormEys::mnViewRsltClick);
    QMenu* rsend = rslt->addMenu(QStringLiteral("Послать результат"));
    add(rsend, QStringLiteral("Файл..."), &mnSendtoF, &TFormEys::mnSendtoFClick);
    add(rsend, QStringLiteral("Принтер..."), &mnSendtoPrnt, &TFormEys::mnSendtoPrntClick);
    add(rslt, QStringLiteral("Распределение ответов..."), &mnSpScl, &TFormEys::mnSpSclClick);
    rslt->addSeparator();
    add(rslt, QStringLiteral("Новое тестирование"), &mnAddTest, &TFormEys::mnAddTestClick);
    add(rslt, QStringLiteral("Удалить запись..."), &MnDelRslt, &TFormEys::MnDelRsltClick);
    add(rslt, QStringLiteral("Пометить все с данной датой"), &mnMarkAll,
        &TFormEys::mnMarkAllClick);

    QMenu* card = menuBar()->addMenu(QStringLiteral("Картотека"));
    add(card, QStringLiteral("Экспорт картотеки ..."), &MkExport, &TFormEys::btnExpoKClick);
    add(card, QStringLiteral("Фильтр ..."), &MkFilter, &TFormEys::MkFilterClick);
    add(card, QStringLiteral("Отменить фильтр"), &mnUndoFltR, &TFormEys::BtnUndoFltrClick);
    // Filled when the card index is bound to its table.
    mnSort = card->addMenu(QStringLiteral("Сортировка"));

    QMenu* opts = menuBar()->addMenu(QStringLiteral("Опции"));
    add(opts, QStringLiteral("Настройка..."), &mnSetup, &TFormEys::mnSetupClick);
    add(opts, QStringLiteral("Стандартные профили..."), &mnSPro, &TFormEys::mnSProClick);
    mnfunny = opts->addAction(QStringLiteral("MultiColors"));
    mnfunny->setCheckable(true);
    connect(mnfunny, &QAction::toggled, this, [this] { drawChart(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    add(help, QStringLiteral("???"), &mnHelp, [this] { showHelp(1); });

    pmenuRslt = new QMenu(this);
    pmenuRslt->setObjectName(QStringLiteral("pmenuRslt"));
    pmenuRslt->addAction(mnViewRslt);
    QMenu* psend = pmenuRslt->addMenu(QStringLiteral("Послать результат"));
    psend->addAction(mnSendtoF);
    psend->addAction(mnSendtoPrnt);
    pmenuRslt->addAction(mnAddTest);
    pmenuRslt->addAction(MnDelRslt);
    pmenuRslt->addAction(mnMarkAll);
    Panel4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmenuRslt->popup(Panel4->mapToGlobal(p)); });

    connect(btnFilter, &QToolButton::clicked, this, &TFormEys::MkFilterClick);
    connect(BtnUndoFltr, &QToolButton::clicked, this, &TFormEys::BtnUndoFltrClick);
    updateFilterCommands();
}

// ---- Start-up and close ------------------------------------------------------------------------

bool TFormEys::start(const QString& startParam)
{
    if (!startup_.begin(this, startParam)) return false;
    database = startup_.openDatabase(this);
    if (!database) return false;
    try {
        openTables();
        bindViews();
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    RefreshOn = true;
    startup_.locateSubject(this, *TblSbj);
    startup_.locateResult(*tblRslt);
    RefreshOn = false;
    displayInit();
    started_ = true;
    return true;
}

void TFormEys::openTables()
{
    auto table = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    TblSbj = table(QStringLiteral("tblSubjects.DB"));
    // Linked before opening, so that only the current subject's rows are ever read.
    tblRslt = std::make_unique<db::Table>(
        database, TestCatalog::row(kNoTest).resultTable + QStringLiteral(".db"), this);
    tblRslt->setMasterLink(TblSbj.get(), {kNoSbj}, {QStringLiteral("NoSubject")});
    tblRslt->open();
    TblQstn = table(QStringLiteral("jandorQstn.db"));
    TblScl = table(QStringLiteral("jandorScale.db"));
    tblSpro = table(QStringLiteral("jandorTypes.db"));
    TblDPSName = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), this);
    tblName = table(QStringLiteral("DPSName.DB"));
    TblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    if (TblFont->exists()) TblFont->open();
}

void TFormEys::bindViews()
{
    SbjIndex = new SubjectCardIndex(DBGridSbj, EditFind, TblSbj.get(),
                                    [this] { postCard(); }, this);
    SbjIndex->enableMultiSelection();
    const QList<QAction*> sorts = SbjIndex->addSortCommands(mnSort);
    mnSortRegNo = sorts[0];
    mnSortFIO = sorts[1];
    mnSortBD = sorts[2];
    mnSortSex = sorts[3];

    BindTableGrid(DBGrid1, tblRslt.get(), {{QStringLiteral("Date"), QStringLiteral("      Дата")}});
    DBGrid1->setItemDelegate(new MarkDelegate(
        [this](int row) { return IsMarkedRow(*TblSbj, *tblRslt, row); },
        this));

    // The detail link refreshes first (it connected first), so the handlers see the rows of
    // the subject now current.
    connect(TblSbj.get(), &db::Table::afterScroll, this, &TFormEys::RegNoChange);
    connect(tblRslt.get(), &db::Table::afterScroll, this, &TFormEys::DBEditTestChange);
}

void TFormEys::displayInit()
{
    lblTestName->setText(kWindowCaption);
    Pnl45->hide();
    QStringList abbr;
    for (int i = 1; i <= kScaleCount; ++i) abbr << scaleAbbr(i);
    GridScl->setHorizontalHeaderLabels(abbr);
    card_->showAttributeCaptions(*tblName);
    refreshCounts();
    RefreshOn = true;
    fillCard();
    shownNoT_ = -2;
    ShowCurrentRslt();
    LblPROFILE->setText(QStringLiteral("НБС\r\nПРОФИЛЬ"));
}

void TFormEys::closeEvent(QCloseEvent* e)
{
    startup_.close(TblSbj.get(), tblRslt.get());
    QMainWindow::closeEvent(e);
}

void TFormEys::refreshCounts() { lblSbjCount->setText(QString::number(TblSbj->recordCount())); }

void TFormEys::updateFilterCommands()
{
    mnUndoFltR->setEnabled(FilterOn);
    BtnUndoFltr->setEnabled(FilterOn);
}

void TFormEys::MkFilterClick()
{
    postCard();
    QStringList captions;
    for (QLabel* l : lblPro) captions << l->text();
    RunSubjectFilter(this, *TblSbj, *tblRslt, captions);
    refreshCounts();
    updateFilterCommands();
    fillCard();
    shownNoT_ = -2;
    DBEditTestChange();
}

void TFormEys::BtnUndoFltrClick()
{
    UndoSubjectFilter(*TblSbj, *tblRslt);
    refreshCounts();
    updateFilterCommands();
    fillCard();
    shownNoT_ = -2;
    DBEditTestChange();
}

void TFormEys::mnSetupClick()
{
    TFormOptn dlg(this, TblFont->isOpen() ? TblFont.get() : nullptr,
                  [this] { return LoadDspSettings(TblFont->isOpen() ? TblFont.get() : nullptr); });
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

void TFormEys::reportDbError(const db::Error& e) { ui::error(this, e.message()); }

void TFormEys::showHelp(int context)
{
    ShowHelpTopic(kNoTest, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

// ---- Record changes and the display ------------------------------------------------------------

void TFormEys::RegNoChange()
{
    fillCard();
    if (!RefreshOn) return;
    if (tblRslt->isEmpty()) {
        markedScale_ = -1;
        nearestCurrent_ = false;
        Pnl45->hide();
        shownNoT_ = -1;
        ShowCurrentRslt();
    } else if (tblRslt->recordCount() > 1) {
        tblRslt->locate(kNoT, TblSbj->asInt(kIntComm));
    }
    DBGridSbj->viewport()->update();
}

void TFormEys::DBEditTestChange()
{

    const qint64 noT = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(kNoT);
    if (noT == shownNoT_) return;
    shownNoT_ = noT;
    markedScale_ = -1;
    if (!RefreshOn) return;
    nearestCurrent_ = false;
    Pnl45->hide();
    ShowCurrentRslt();
}

void TFormEys::fillCard() { card_->fill(*TblSbj); }

bool TFormEys::cardDirty() const { return card_->dirty(); }

void TFormEys::postCard()
{
    if (!card_->dirty() || !card_->post(this, *TblSbj, *tblRslt)) return;
    ShowCurrentRslt();
}

int TFormEys::subjectAgeToday() const
{
    if (TblSbj->isEmpty()) return 0;
    return std::max(0, CalcAgeMonths(TblSbj->asDate(QStringLiteral("BDay")), QDate::currentDate()));
}

QString TFormEys::ageText() const { return lblAge->text(); }

void TFormEys::showAge() { card_->showAge(this, *TblSbj, *tblRslt); }

void TFormEys::showAttributes() { card_->showAttributes(*TblSbj, *TblDPSName); }

void TFormEys::ShowCurrentRslt()
{
    if (!displayOn_) return;
    bool older = false;
    ItemAnswers = LoadItemAnswers(*tblRslt, &older);
    SavedAnswers = ItemAnswers;
    SexCode = TblSbj->isEmpty() ? 0 : sexCodeOf(TblSbj->asString(QStringLiteral("Sex")));
    Scores = CalcScaleLevels(ItemAnswers, SexCode);
    AnsweredCount = Scores.answeredCount;

    for (int i = 0; i < kScaleCount; ++i) {
        auto* item = new QTableWidgetItem(QString::number(Scores.raw[i]));
        item->setTextAlignment(Qt::AlignCenter);
        GridScl->setItem(0, i, item);
    }
    showAttributes();
    pnlMaxCorr->setAccessibleName(AnsweredCount < 1 ? QStringLiteral("Нет данных")
                                                    : QStringLiteral("НБС-ПРОФИЛЬ"));
    lblNoAnsw->setText(AnsweredCount == kItemCount
                           ? QStringLiteral("Тест завершен")
                           : text::format(QStringLiteral("Вып. заданий - %d"), {AnsweredCount}));
    DBEditDate->setText(tblRslt->isEmpty() ? QString() : tblRslt->asString(QStringLiteral("Date")));
    showAge();
    drawChart();
    DBGrid1->viewport()->update();
}

void TFormEys::drawChart()
{
    if (!chartOn_) return;
    QRandomGenerator colours(23430590);  // the same colours on every drawing
    QList<double> values;
    QList<QColor> pointColors;
    double lo = 20, hi = 80;
    for (int i = 0; i < kScaleCount; ++i) {
        const double v = profilePointValue(Scores, i);
        values << v;
        lo = std::min(lo, std::floor(v / 10) * 10);
        hi = std::max(hi, std::ceil(v / 10) * 10);
        QColor c = ToQColor(0xF0CAA6);
        if (mnfunny->isChecked()) {
            const int a = colours.bounded(256), b = colours.bounded(256), d = colours.bounded(256);
            c = QColor(d, 255 - b, 255 - a);
        }
        if (AnsweredCount == 0) c = Qt::black;
        pointColors << c;
    }
    // Steps of 10 T, or 20 for a wide range, so the value labels keep their room.
    const double step = hi - lo > 100 ? 20 : 10;
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    Chart1->setRange(lo, hi, int((hi - lo) / step) + 1);
    Chart1->setValues(values);
    Chart1->setPointColors(pointColors);
    // A new drawing unmarks the marked scale.
    selectScale(markedScale_, false);
}

void TFormEys::placeMarker()
{
    if (markedScale_ < 0) return;
    const QPoint view = Chart1->pointPosition(markedScale_);
    ShMarker1->move(view.x() - ShMarker1->width() / 2, view.y() - ShMarker1->height() / 2);
    ShMarker1->show();
    ShMarker1->raise();
}

void TFormEys::selectScale(int index, bool fromChart)
{
    if (index >= 0 && index < kScaleCount && index != markedScale_) {
        if (fromChart) GridScl->setCurrentCell(0, index);
        markedScale_ = index;
        placeMarker();
        Pnl45->show();
        Pnl45->raise();
        showScale(index + 1);
    } else {
        markedScale_ = -1;
        ShMarker1->hide();
        Pnl45->hide();
    }
}

void TFormEys::showScale(int scale)
{
    const int i = scale - 1;
    PnlScl->setText(QStringLiteral(" Шкала ") + scaleName(scale));
    QString text;
    if (TblScl->locate(QStringLiteral("NoScl"), scale) || TblScl->moveBy(scale - TblScl->recNo()))
        text = TblScl->asString(QStringLiteral("cont"));
    if (Scores.answeredKeyed[i] > 0 && Scores.raw[i] >= 0) {
        const int level = Scores.level[i];
        if (level > 0) text += QStringLiteral("\r\n") + TblScl->asString(QStringLiteral("contH"));
        if (level < 0) text += QStringLiteral("\r\n") + TblScl->asString(QStringLiteral("contL"));
        lblScore->setText(text::format(QStringLiteral("Балл %d"), {Scores.raw[i]}) +
                          QStringLiteral("\r\n") +
                          text::format(QStringLiteral("Стандартная оценка:  %1.2f ("),
                                       {Scores.stdScore[i] / 100.0}) +
                          levelName(level) + QStringLiteral(")"));
    } else {
        lblScore->setText(QStringLiteral("Балл\r\nСтандартная оценка"));
    }
    memo1->setPlainText(text);
}

// ---- Card index ----------------------------------------------------------------------------------

bool TFormEys::eventFilter(QObject* watched, QEvent* e)
{
    if (destroying_) return false;
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggleMarkedRow();
            return true;
        }
    } else if (watched == Chart1->viewport() && e->type() == QEvent::Resize) {
        // The points move with the chart's size; the marker follows after the new layout.
        QMetaObject::invokeMethod(this, &TFormEys::placeMarker, Qt::QueuedConnection);
    } else if ((watched == pnlMaxCorr || watched == LblPROFILE) &&
               e->type() == QEvent::MouseButtonRelease) {
        pnlMaxCorrClick();
        return true;
    } else if (watched == ShMarker1 && e->type() == QEvent::MouseButtonPress) {
        selectScale(markedScale_, false);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TFormEys::toggleMarkedRow()
{
    try {
        ToggleMarkedRow(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    DBGrid1->viewport()->update();
}

void TFormEys::mnMarkAllClick()
{
    try {
        MarkRowsOfCurrentDate(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    DBGrid1->viewport()->update();
}

// ---- Standard profiles and answer distribution ----------------------------------------------

bool TFormEys::bringNearestUpToDate()
{
    if (nearestCurrent_) return nearest_.found;
    const QVector<int> subject(Scores.stdScore.begin(), Scores.stdScore.end());
    const QString sex = TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex"));
    try {
        nearest_ = UnitSpro::NearestStdProfile(*tblSpro, ProfileStore(), subject, sex,
                                               CBSex->isChecked());
    } catch (const db::Error& e) {
        reportDbError(e);
        nearest_ = {};
        return false;
    }
    nearestCurrent_ = true;
    return nearest_.found;
}

void TFormEys::pnlMaxCorrClick()
{
    if (AnsweredCount <= 0) return;
    const bool found = bringNearestUpToDate();
    Pnl45->show();
    Pnl45->raise();
    PnlScl->setText(QStringLiteral(" Наиболее близкий стандартный"));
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
void TFormEys::withSelectedSubjects(const std::function<void()>& window)
{
    postCard();
    WithSelectedSubjects(*TblSbj, *tblRslt, window);
    refreshCounts();
    shownNoT_ = -2;
    ShowCurrentRslt();
}

void TFormEys::mnSpSclClick()
{
    withSelectedSubjects([this] {
        UnitSpclScl::TFormSpclScl dlg(SpclSclTest(), database, *TblSbj, this);
        dlg.exec();
    });
}

void TFormEys::mnSProClick()
{
    if (AnsweredCount > 0) bringNearestUpToDate();
    withSelectedSubjects([this] {
        TFormSPro dlg(Scores, database, *TblSbj, *tblSpro,
                      AnsweredCount > 0 ? nearest_.Corr : QHash<int, int>(), this);
        dlg.exec();
    });
    nearestCurrent_ = false;
}

}  // namespace jandor
