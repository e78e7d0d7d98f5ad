/*
 * Shows how a sample of subjects answered a test's items, option by option, and how well the
 * listed subjects fit that sample or a stored scale. The constructor opens the data and builds the
 * widgets that the settings in test_ ask for; the first show event sets the page ranges and runs
 * the first calculation. A new sample rule or scale goes through recompute, a new level only
 * through evalReference, and both end in afterReference, which refreshes percentages, labels and
 * charts. CurSclNo and CurSclName are shared with the name dialog, while sclLoaded_ tells whether
 * a stored scale is in use.
 */
#include "UnitSpclScl.h"

#include <QAbstractTableModel>
#include <QActionGroup>
#include <numeric>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "framework/core/UnitC0mm0n.h"
#include "SpclSclParts.h"
#include "UnitSave.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitSpclScl {

namespace {

// The scroll bar's range, shownSubjects and selectSubject all count with this page size; if they
// differed, a selected subject could lie off the page shown.
constexpr int kBarsPerPage = 11;
constexpr int kWghtPerPage = 6;

// Colour numbers hold red in the low byte: 0x0000FF is red here, not blue, so they must pass
// through this conversion before they reach Qt.
QColor colorOf(TColor c) { return UnitC0mm0n::ToQColor(c); }

}  // namespace

// The order of steps matters: buildUi hands dist_ to the similarity grid, buildMenu wires actions
// to widgets made by buildUi, and labelPositions needs both the chart and the grouping action.
TFormSpclScl::TFormSpclScl(const TSpclSclTest& test, const db::DatabasePtr& database,
                           const db::Table& subjects, QWidget* owner)
    : QDialog(owner), test_(test), database_(database)
{
    DistributionData data = OpenDistribution(this, test_, database_, subjects);
    sample_ = std::move(data.sample);
    dist_ = std::move(data.dist);
    TblSpScl = std::move(data.scales);
    TblQstn = std::make_unique<db::Table>(database_, test_.QstnTable, this);
    // With no table name, or no such table, TblQstn stays closed, so showItem tests isOpen before
    // it reads an item's text or picture itself.
    if (!test_.QstnTable.isEmpty() && TblQstn->exists()) TblQstn->open();
    // Indexed by item number minus 1; a value above 0 is the item's scale number, anything else
    // means that the item belongs to no scale.
    itemScale_ = test_.itemScales();
    buildUi();
    buildMenu();
    labelPositions(0);
    if (test_.HasLegend)
        drawLegend();
    else
        pnlLgnd->hide();
    // As large as the content asks, within the screen; tall enough that the matrices below the
    // charts get rows of their own on a 1280 x 1024 screen instead of a scroll bar.
    QSize size = QSize(980, 920).expandedTo(PnlContent->sizeHint() + QSize(24, 48));
    // An available area of 1280 x 984 limits the window to 1264 x 944, so the default height of
    // 920 still fits.
    if (const QScreen* sc = screen()) size = size.boundedTo(sc->availableGeometry().size() - QSize(16, 40));
    resize(size);
}

TFormSpclScl::~TFormSpclScl()
{
    // Neither the comparison's thread nor the grid may read a sample that is gone.
    distances_->stop();
    // The members, the sample among them, are destroyed after this body but before the base class
    // deletes the child widgets. The grid would therefore outlive the data its model reads.
    StrGridCM->setModel(nullptr);
}

void TFormSpclScl::buildUi()
{
    const WindowFrame frame = MakeWindowFrame(this, QMargins(2, 2, 2, 2));
    QVBoxLayout* root = frame.root;
    // Charts, item panel, matrices and the contribution panel together can need more than a
    // 1280 x 1024 screen holds: they scroll rather than being cut.
    PnlContent = new QWidget;
    PnlContent->setObjectName(QStringLiteral("PnlContent"));
    auto* g = new QGridLayout(PnlContent);
    g->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of PnlContent, which was created without a parent. Being
    // resizable, it stretches the content to fill the view and scrolls once the content's minimum
    // size no longer fits.
    scroll->setWidget(PnlContent);
    root->addWidget(scroll, 1);

    lblSclNm = frame.lblSclNm;
    g->addWidget(lblSclNm, 0, 0, 1, 2);

    // The distribution: one line per option on a black plot area.
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setPlotAreaBackgroundBrush(colorOf(test_.PlotColor));
    chart->setPlotAreaBackgroundVisible(true);
    chart->setMargins(QMargins(2, 2, 2, 2));
    QValueAxis* ax = nullptr;
    if (test_.ItemAxisLabel) {
        // Labels of the program's own at the items, e.g. the places 1..8 of each of two choices.
        auto* cat = new QCategoryAxis;
        cat->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Positions are whole numbers, so the first category starts half a step before position 1.
        cat->setStartValue(0.5);
        // The axis cuts a label to "…" when it is wider than its share of the whole axis, even
        // upright; the labels and the title are drawn here, upright, in a strip kept below.
        cat->setLabelsVisible(false);
        cat->setTitleVisible(false);
        const QFontMetrics fm(cat->labelsFont());
        int widest = 0;
        for (int i = 1; i <= test_.ItemCount; ++i)
            widest = std::max(widest, fm.horizontalAdvance(test_.ItemAxisLabel(i)));
        const QFontMetrics tm(cat->titleFont());
        // The labels stand upright, so the widest one sets the height of the strip. A widest label
        // of 20 pixels and a title height of 15 give a bottom margin of 2 + 20 + 15 + 12 = 49.
        chart->setMargins(QMargins(2, 2, 2, 2 + widest + tm.height() + 12));
        // The labels are plain graphics items that do not follow the axis, so they are placed
        // again whenever the plot area moves or changes size.
        connect(chart, &QChart::plotAreaChanged, this, [this] { placePositionLabels(); });
        ax = cat;
    } else {
        ax = new QValueAxis;
        ax->setLabelFormat(QStringLiteral("%d"));
    }
    ax->setTitleText(test_.ItemAxisTitle);
    auto* ay = new QValueAxis;
    ay->setRange(0, 100);
    ay->setLabelFormat(QStringLiteral("%d"));
    ay->setTitleText(QStringLiteral("вероятности  ответов"));
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    for (int o = 0; o < test_.OptCount; ++o) {
        auto* s = new QLineSeries;
        s->setName(test_.OptCaption.value(o));
        QPen pen(colorOf(test_.OptColor.value(o)));
        pen.setWidth(2);
        s->setPen(pen);
        s->setPointsVisible(true);
        s->setMarkerSize(5);
        chart->addSeries(s);
        s->attachAxis(ax);
        s->attachAxis(ay);
        // The index in OptSeries is the option number minus 1; drawDistribution relies on that.
        OptSeries << s;
        connect(s, &QLineSeries::clicked, this,
                [this](const QPointF& p) { showItem(itemAtPosition(p.x())); });
    }
    // The selected subject's answers: one point series per option, in the option's colour.
    for (int o = 0; o < test_.OptCount; ++o) {
        auto* points = new QScatterSeries;
        points->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        points->setMarkerSize(7);
        // With a key: lime for the right answers, red for the wrong ones.
        points->setColor(test_.RightAnswer && o < 2 ? colorOf(o == 0 ? 0x00FF00 : 0x0000FF)
                                                    : colorOf(test_.OptColor.value(o)));
        // The markers carry no outline, so they show just the fill colour set above.
        points->setPen(Qt::NoPen);
        chart->addSeries(points);
        points->attachAxis(ax);
        points->attachAxis(ay);
        connect(points, &QScatterSeries::clicked, this, [this](const QPointF& p) {
            showItem(itemAtPosition(p.x()));
        });
        PointSeries << points;
    }
    // The same object as the first point series, not another one; null if the test has no options.
    Series7 = PointSeries.value(0);
    // The dotted horizontal line at the current level. It is empty here and gets its two end
    // points in afterReference.
    ShLvl = new QLineSeries;
    ShLvl->setPen(QPen(Qt::white, 1, Qt::DotLine));
    chart->addSeries(ShLvl);
    ShLvl->attachAxis(ax);
    ShLvl->attachAxis(ay);
    ChartResp = new QChartView(chart, this);
    ChartResp->setObjectName(QStringLiteral("ChartResp"));
    ChartResp->setAccessibleName(QStringLiteral("Распределение ответов по вопросам"));
    ChartResp->setRenderHint(QPainter::Antialiasing);
    ChartResp->setMinimumSize(520, 260);
    // Mouse events of a graphics view arrive at its viewport, so the filter sits there; on the
    // view itself it would miss the right click that sets the level.
    ChartResp->viewport()->installEventFilter(this);
    g->addWidget(ChartResp, 1, 0, 1, 2);

    scrBarResp = new QScrollBar(Qt::Horizontal, this);
    scrBarResp->setObjectName(QStringLiteral("scrBarResp"));
    g->addWidget(scrBarResp, 2, 0, 1, 2);
    connect(scrBarResp, &QScrollBar::valueChanged, this, &TFormSpclScl::setItemPage);

    const SampleInfo sampleInfo = MakeSampleInfo(this, test_.HomogCaption, test_.RefItemsCaption);
    QGridLayout* info = sampleInfo.layout;
    lblSample = sampleInfo.lblSample;
    lblhomog = sampleInfo.lblhomog;
    EditQSTN = sampleInfo.EditQSTN;
    // A mouse release in this field passes through eventFilter, which takes the selected text as
    // the item to show.
    EditQSTN->installEventFilter(this);
    pnlLgnd = new QLabel(this);
    pnlLgnd->setObjectName(QStringLiteral("pnlLgnd"));
    info->addWidget(pnlLgnd, 0, 3, 3, 1);
    g->addLayout(info, 3, 0, 1, 2);

    const ItemPanel itemPanel = MakeItemPanel(this);
    PnlQstn = itemPanel.PnlQstn;
    if (test_.ItemPanelColor) {
        PnlQstn->setAutoFillBackground(true);
        QPalette pal = PnlQstn->palette();
        pal.setColor(QPalette::Window, colorOf(*test_.ItemPanelColor));
        PnlQstn->setPalette(pal);
    }
    QVBoxLayout* q = itemPanel.layout;
    lblNoQstn = itemPanel.lblNoQstn;
    lblRsp1 = itemPanel.lblRsp1;
    DBText0 = new QLabel(PnlQstn);
    DBText0->setObjectName(QStringLiteral("DBText0"));
    DBText0->setWordWrap(true);
    q->insertWidget(1, DBText0, 1);
    if (test_.ColumnPanel) {
        // Columns of values under one line of captions, the item's text below them.
        DBText0->hide();
        // The label leaves its old place first, because it becomes the first of the value columns
        // below.
        q->removeWidget(lblRsp1);
        lblColumns = new QLabel(PnlQstn);
        lblColumns->setObjectName(QStringLiteral("lblColumns"));
        q->insertWidget(1, lblColumns);
        auto* values = new QHBoxLayout;
        for (int c = 1; c <= test_.OptCount; ++c) {
            QLabel* l = c == 1 ? lblRsp1 : new QLabel(PnlQstn);
            l->setObjectName(QStringLiteral("lblRsp%1").arg(c));
            values->addWidget(l, 1);
            // Index 0 is lblRsp1 itself, so column c of the panel is found at c - 1. showItem
            // fills the columns by that index.
            lblColumn << l;
        }
        q->insertLayout(2, values);
        DBMemo2 = new QPlainTextEdit(PnlQstn);
        DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
        DBMemo2->setReadOnly(true);
        // The panel now runs from the heading at index 0 through captions at 1 and values at 2 to
        // the item's text at 3. The insertions depend on being made in this order.
        q->insertWidget(3, DBMemo2, 1);
    }
    PnlQstn->setMinimumHeight(test_.ItemPictureField.isEmpty() ? 80 : 280);
    if (!test_.ItemPictureField.isEmpty()) DBText0->setAlignment(Qt::AlignCenter);
    g->addWidget(PnlQstn, 4, 0, 1, 2);

    // The fit chart with its corridor, and the matrices beside it.
    const ChartWithBar fit = MakeFitChart(this, QSize(300, 260));
    fitChart_ = fit.chart;
    ChartSBJ = fit.view;
    ScrBarSBJ = fit.bar;
    connect(ScrBarSBJ, &QScrollBar::valueChanged, this, [this] { drawFitPage(); });

    const ContributionPanel contributions = MakeContributionPanel(this, 240, true);
    PnlSclWght = contributions.PnlSclWght;
    wghtChart_ = contributions.chart.chart;
    ChartSclWght = contributions.chart.view;
    scrSclWght = contributions.chart.bar;
    // The value is the first scale shown. With 10 scales it runs from 0 to 4, and 4 shows the last
    // six; with six or fewer there is nothing to scroll.
    scrSclWght->setRange(0, std::max(0, test_.SclCount - kWghtPerPage));
    scrSclWght->setPageStep(kWghtPerPage);
    connect(scrSclWght, &QScrollBar::valueChanged, this, [this] { drawContributions(); });
    btnCls = contributions.btnCls;
    btnCls->setVisible(test_.Contrib != ContribMode::AlwaysShown);
    connect(btnCls, &QPushButton::clicked, this, [this] {
        // Hidden directly, because in ShownUnchecked mode the panel is visible while its menu item
        // is unchecked, and unchecking it again would send no signal. The menu item exists in two
        // of the modes, hence the null test.
        PnlSclWght->hide();
        if (mnSclWght) mnSclWght->setChecked(false);
    });
    PnlSclWght->setVisible(test_.Contrib == ContribMode::AlwaysShown ||
                           test_.Contrib == ContribMode::ShownUnchecked);

    auto* right = new QVBoxLayout;
    right->addLayout(fit.layout, 1);
    right->addWidget(PnlSclWght, 1);
    // The level line reads the level from dist_ on demand and reports a new one to newLevel, so
    // that dist_ remains the one place where it is kept.
    const LevelLine level = MakeLevelLine(
        this, [this] { return dist_->level(); }, [this](int h) { newLevel(h); });
    lblVal = level.lblVal;
    EditHom = level.EditHom;
    lblGenFit = level.lblGenFit;
    distances_ = level.distances;
    right->addLayout(level.layout);
    g->addLayout(right, 0, 2, 4, 1);

    auto* mat = new QVBoxLayout;
    // The grid's model gets a plain pointer to dist_, which therefore has to exist by now and to
    // outlast the model's use in the grid; the destructor detaches the model for that reason.
    const SimilarityBlock similarity = AddSimilarityBlock(
        mat, 1, this, dist_.get(), byRow_, [this](int m) { selectSubject(m); });
    matrix_ = similarity.model;
    StrGridCM = similarity.StrGridCM;
    g->addLayout(mat, 4, 2);

    auto* description = new ScaleDescription(this);
    // PnlEdit always holds this ScaleDescription; showDescription and postDescription cast it back
    // without a check.
    PnlEdit = description;
    DBMemo1 = description->DBMemo1;
    DBNvgtr = description->DBNvgtr;
    btnCloseEdit = description->btnCloseEdit;
    g->addWidget(PnlEdit, 5, 0, 1, 3);
    connect(DBNvgtr, &QToolButton::clicked, this, &TFormSpclScl::postDescription);
    connect(btnCloseEdit, &QPushButton::clicked, this, [this] {
        // Unchecking from code does not emit triggered, the signal mnEdit is connected by, so the
        // panel has to be hidden explicitly.
        mnEdit->setChecked(false);
        showDescription(false);
    });
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    g->setRowStretch(4, 1);
}

void TFormSpclScl::buildMenu()
{
    // The bar is looked up among the window's children by object name and used without a null
    // test, so it has to exist before this method runs.
    auto* bar = findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    const ScaleMenus m = AddScaleMenus(bar, this, test_.ScalesMenuCaption, test_.DeleteScaleCaption);
    menus_ = m;
    mnFirst = m.mnFirst, mnSlct = m.mnSlct, mnLast = m.mnLast, mnWithDistr = m.mnWithDistr;
    mnOpen = m.mnOpen, mnSave = m.mnSave, mnSaveAs = m.mnSaveAs, mnCloseScl = m.mnCloseScl;
    mnDElScl = m.mnDElScl, mnExit = m.mnExit;
    mnFirstA = m.mnFirstA, mnSlctA = m.mnSlctA, mnLastA = m.mnLastA;

    QMenu* view = bar->addMenu(QStringLiteral("Вид"));
    // The actions for full view, grouping, contributions and testings are made just for tests that
    // ask for them. Otherwise their pointers stay null, which is why the rest of the class tests
    // them before use.
    if (!test_.FullViewCaption.isEmpty()) {
        mnFullView = view->addAction(test_.FullViewCaption);
        mnFullView->setCheckable(true);
    }
    if (test_.HasGroupMenu) {
        mnGroupScl = view->addAction(test_.GroupCaption);
        mnGroupScl->setCheckable(true);
        mnGroupScl->setEnabled(test_.GroupEnabled);
    }
    mnEdit = view->addAction(test_.DescrCaption);
    mnEdit->setCheckable(true);
    QMenu* cor = view->addMenu(test_.CorridorCaption);
    auto* corGroup = new QActionGroup(this);
    for (int m = 0; m < 3; ++m) {
        mnCor[m] = AddRadio(cor, corGroup, test_.CorridorItems.value(m));
        // Connected to triggered, which answers the user's choice only. Checking the first item
        // from code below therefore draws nothing before the data has been calculated.
        connect(mnCor[m], &QAction::triggered, this, [this, m] {
            corridorMode_ = m;
            drawCorridor();
        });
    }
    mnCor[0]->setChecked(true);
    if (test_.Contrib == ContribMode::MenuHidden || test_.Contrib == ContribMode::ShownUnchecked) {
        mnSclWght = view->addAction(QStringLiteral("Вклад шкал в соответствие"));
        mnSclWght->setCheckable(true);
        // Connected to toggled, so it also runs when btnCls unchecks the item. Contributions are
        // not redrawn while the panel is hidden, so they are drawn afresh when it appears.
        connect(mnSclWght, &QAction::toggled, this, [this](bool on) {
            PnlSclWght->setVisible(on);
            if (on) drawContributions();
        });
    }
    if (test_.ShowTestingItem) {
        mnTesting = view->addMenu(QStringLiteral("Показать тестирование от"));
        mnTesting->setObjectName(QStringLiteral("mnTesting"));
    }
    mnHelp = bar->addAction(QStringLiteral("Помощь"));

    ConnectScaleMenus(menus_, this);
    connect(mnWithDistr, &QAction::toggled, this, [this](bool on) {
        // The similarity weighting changes along with this item, and the fit page is redrawn both
        // at once and through the callback given here.
        WeighSimilarity(matrix_, *dist_, on, distances_, meanDist_, [this] { drawFitPage(); });
        drawFitPage();
    });
    if (mnFullView)
        connect(mnFullView, &QAction::toggled, this, [this](bool on) {
            scrBarResp->setVisible(!on);
            // Moving the bar calls setItemPage only if its value changes, so the explicit call
            // below covers a bar that already stands at 0.
            if (on) scrBarResp->setValue(0);
            setItemPage(on ? 0 : scrBarResp->value());
        });
    if (mnGroupScl)
        connect(mnGroupScl, &QAction::toggled, this, [this] {
            // Grouping changes which item stands at which position, so labels, lines and subject
            // points are all rebuilt from the new order. setItemPage comes last because the number
            // of positions may have changed too.
            labelPositions(scrBarResp->value());
            drawDistribution();
            drawSubjectPoints();
            setItemPage(scrBarResp->value());
        });
    connect(mnEdit, &QAction::triggered, this, [this] {
        // Text already typed is posted before the panel is shown or hidden.
        postDescription();
        showDescription(mnEdit->isChecked());
    });
    connect(mnHelp, &QAction::triggered, this, [this] {
        if (test_.ShowHelp) {
            test_.ShowHelp();
            return;
        }
        UnitC0mm0n::ShowHelpTopic(0, UnitC0mm0n::BaseDir, 35);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
}

void TFormSpclScl::drawLegend()
{
    const int rowH = 16;
    // A key adds its right and wrong squares and a line of stars.
    const int keyRows = test_.RightAnswer ? 3 : 0;
    // Wide enough for the longest caption in bold.
    QFont bold = font();
    bold.setBold(true);
    // 170 is the least width. The captions are measured in bold even if they are drawn in normal
    // weight, so either style fits. They start at 34 and end 4 short of the edge, which leaves 6
    // of the 44 extra pixels to spare.
    int width = 170;
    QStringList captions = test_.OptCaption;
    if (keyRows) captions << QStringLiteral("- неправильный ответ");
    for (const QString& c : captions)
        width = std::max(width, QFontMetrics(bold).horizontalAdvance(c) + 44);
    // Four options without a key give a height of 24 + 16 * 4 = 88 pixels; the three key rows make
    // it 136.
    QPixmap pm(width, 24 + rowH * (test_.OptCount + keyRows));
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    QFont f = font();
    p.setFont(f);
    const QString title = QStringLiteral("Условные обозначения");
    p.drawText(QRect(4, 2, pm.width() - 8, rowH),
               (test_.LegendTitleLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, title);
    f.setBold(test_.LegendCaptionsBold);
    p.setFont(f);
    if (keyRows) {
        const QColor marks[2] = {colorOf(0x00FF00), colorOf(0x0000FF)};
        const QString words[2] = {QStringLiteral("- правильный ответ"),
                                  QStringLiteral("- неправильный ответ")};
        for (int r = 0; r < 2; ++r) {
            const int y = 22 + r * rowH;
            p.fillRect(QRect(12, y + 4, 8, 8), marks[r]);
            p.setPen(Qt::white);
            p.drawText(QRect(34, y, pm.width() - 38, rowH), Qt::AlignLeft | Qt::AlignVCenter, words[r]);
        }
        p.drawText(QRect(4, 22 + 2 * rowH, pm.width() - 8, rowH), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("* * *"));
    }
    for (int o = 0; o < test_.OptCount; ++o) {
        const QColor c = colorOf(test_.OptColor.value(o));
        // The middle of the row: the first option without a key is at 22 + 0 + 8 = 30, and its
        // caption's rectangle starts 8 higher, at 22.
        const int y = 22 + (o + keyRows) * rowH + rowH / 2;
        // This pen colours the caption as well as the sample line.
        p.setPen(QPen(c, 2));
        p.drawLine(8, y, 28, y);
        p.drawText(QRect(34, y - rowH / 2, pm.width() - 38, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   test_.OptCaption.value(o));
    }
    // The painter has to let go of the pixmap before it is handed to the label.
    p.end();
    pnlLgnd->setPixmap(pm);
    pnlLgnd->setAccessibleName(title);
}

// ---- Activation and recomputing ----------------------------------------------------------------

void TFormSpclScl::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events come again after the window was hidden or minimised; without this guard they
    // would reset the user's scale, item and level.
    if (activated_) return;
    activated_ = true;
    firstActivation();
}

void TFormSpclScl::firstActivation()
{
    const int l = dist_->listedCount();
    itemsPerPage_ = test_.ItemsPerPage;
    // The range is set for the largest number of positions any order can give, so switching the
    // grouping needs no new range. With 60 positions and 20 on a page, the first position runs
    // from 0 to 40.
    scrBarResp->setVisible(maxPositions() > itemsPerPage_);
    scrBarResp->setRange(0, std::max(0, maxPositions() - itemsPerPage_));
    scrBarResp->setPageStep(itemsPerPage_);
    ScrBarSBJ->setRange(0, std::max(0, l - kBarsPerPage));
    ScrBarSBJ->setPageStep(kBarsPerPage);
    // Sized before anything is drawn, because the fit chart is given both lists along with the
    // numbers of the listed subjects. They hold zeros until the results arrive.
    percent_.assign(size_t(l), 0);
    meanDist_.assign(size_t(l), 0.0);
    // -1 stands for no subject; the drawing methods test for it before they look up answers.
    curSbj_ = l > 0 ? 0 : -1;  // the first subject of the card index
    setItemPage(0);
    reset();
}

SampleRule TFormSpclScl::checkedRule() const { return menus_.activeRule(); }

// Returns the window to the current sample under the first rule. The menu item and CurSclNo are
// set before recompute, which reads the rule from the menus and loads a stored scale whenever
// CurSclNo is above 0. The menu state follows it, since it depends on the sclLoaded_ that
// recompute settles.
void TFormSpclScl::reset()
{
    mnFirst->setChecked(true);
    CurSclNo = 0;
    sclLoaded_ = false;
    recompute();
    curItem_ = 1;
    refreshMenuState();
    mnEdit->setChecked(false);
    showDescription(false);
    drawSubjectPoints();
    if (dist_->listedCount() > 0) showItem(1);
    // The percentage belongs to the selected subject; with an empty list there is none, and the
    // label is cleared.
    lblVal->setText(curSbj_ >= 0 && curSbj_ < int(percent_.size())
                        ? text::format(QStringLiteral("%1.0f"), {double(percent_[curSbj_])})
                        : QString());
}

// Counts the sample under the checked rule, then takes the reference data either from the stored
// scale CurSclNo or from the sample itself. The comparison's thread is stopped before the counts
// change and started again once they are complete. Both branches call evalReference, on which the
// drawing at the end depends.
void TFormSpclScl::recompute()
{
    distances_->stop();  // it reads the testings and counts about to change
    dist_->setRule(checkedRule());
    dist_->countSample();
    distances_->start(*dist_, mnWithDistr->isChecked(), meanDist_, [this] { drawFitPage(); });
    matrix_->refresh();
    // The message is for a current sample only: a stored scale brings its own reference data, so
    // an empty selection does not rule it out.
    if (dist_->sampleSize() < 1 && CurSclNo == 0)
        ui::info(this, QStringLiteral("Невозможно создать шкалу на основе этой выборки испытуемых"));
    TSpclScale stored;
    if (CurSclNo > 0 && LoadScale(*TblSpScl, CurSclNo, stored)) {
        dist_->loadStored(stored.ValScl, stored.Smpl, stored.Homog, stored.TpScl, stored.Stats);
        sclLoaded_ = true;
        EditHom->setText(QString::number(stored.TpScl));
        // The level is part of the stored scale, so it is shown but cannot be edited; newLevel
        // refuses changes in that state as well.
        EditHom->setEnabled(false);
        dist_->evalReference(stored.TpScl);
    } else {
        if (CurSclNo > 0) CurSclNo = 0;  // the row is gone: back to the current sample
        sclLoaded_ = false;
        EditHom->setEnabled(true);
        dist_->evalReference(dist_->level());
        showDescription(false);
        mnEdit->setChecked(false);
    }
    drawDistribution();
    afterReference();
}

// Everything that follows from the reference data: fits, statistics, labels, the level line.
void TFormSpclScl::afterReference()
{
    // The result may be empty; the percentages then keep the zeros assigned below.
    stats_ = dist_->sampleStats();
    // Cleared to the length of the subject list first, so that no percentage of the previous
    // reference data survives an early return.
    percent_.assign(size_t(dist_->listedCount()), 0);
    // An empty sample has no level, labels or fit to show. The fit page is still redrawn, or the
    // previous bars would remain.
    if (dist_->sampleSize() < 1) {
        lblSample->setText(QStringLiteral("Пустая выборка"));
        lblhomog->setText(test_.HomogCaption);
        EditQSTN->clear();
        lblGenFit->hide();
        ShLvl->clear();
        refreshCaption();
        drawFitPage();
        return;
    }
    if (stats_) {
        percent_ = stats_->percent;
        // The statistics go back into dist_ because refreshCaption and scaleToStore read them from
        // there. This has to happen before the caption is refreshed below.
        if (stats_->stats) dist_->setStoredStats(*stats_->stats);
        lblGenFit->setText(stats_->generalFit);
        lblGenFit->setVisible(!stats_->generalFit.isEmpty());
    }
    ShLvl->clear();
    // The line runs from 0 to one past the last possible position, so it crosses the whole plot
    // whichever page is shown.
    ShLvl->append(0, dist_->level());
    ShLvl->append(maxPositions() + 1, dist_->level());
    refreshLabels();
    refreshCaption();
    drawFitPage();
    // A hidden contribution panel is skipped; its menu item draws it when it is opened.
    if (PnlSclWght->isVisible()) drawContributions();
}

void TFormSpclScl::refreshLabels()
{
    lblSample->setText(dist_->sampleLabel());
    lblhomog->setText(dist_->homogLabel());
    EditQSTN->setText(dist_->refItemList());
}

void TFormSpclScl::refreshCaption()
{
    if (dist_->sampleSize() < 1 && !sclLoaded_) {
        lblSclNm->setText(kCurrentSample);
        return;
    }
    // Without a general fit the caption of an unsaved sample is its name alone. A loaded scale is
    // captioned with its statistics in any case.
    const bool hidden = !stats_ || stats_->generalFit.isEmpty();
    const QString name = CurSclNo > 0 ? CurSclName : kCurrentSample;
    lblSclNm->setText(hidden && !sclLoaded_ ? name
                                            : TDistribution::caption(name, dist_->storedStats()));
}

void TFormSpclScl::refreshMenuState()
{
    // A scale can have a number without having been loaded from the table, and only that state
    // allows plain saving here. For a loaded scale, activation enables the item itself after
    // measuring again.
    mnSave->setEnabled(CurSclNo > 0 && !sclLoaded_);
    mnDElScl->setEnabled(CurSclNo > 0);
    mnEdit->setEnabled(CurSclNo > 0);
    mnCloseScl->setEnabled(sclLoaded_);
    // The table is read again on each refresh, so the item follows scales being added and deleted.
    mnOpen->setEnabled(!ListScales(*TblSpScl).isEmpty());
}

// ---- Drawing -----------------------------------------------------------------------------------

int TFormSpclScl::positions() const { return int(itemOrder().size()); }

int TFormSpclScl::maxPositions() const
{
    // When every key slot gets a position, an item keyed in two scales counts twice. 60 items with
    // scales of 30, 25 and 20 keyed slots need 75 positions.
    if (!test_.GroupEverySlot) return test_.ItemCount;
    const std::vector<int> counts = test_.keyedCounts();
    return std::max(test_.ItemCount, int(std::accumulate(counts.begin(), counts.end(), 0)));
}

int TFormSpclScl::itemAtPosition(double x) const
{
    const std::vector<int> order = itemOrder();
    // Rounds to the nearest position and clamps it to the order: 3.4 becomes position 3, index 2.
    // The result may be 0 for a position without an item, which showItem ignores.
    return order.at(size_t(std::clamp(int(std::lround(x)) - 1, 0, int(order.size()) - 1)));
}

// Translates chart positions into item numbers: index 0 holds the item at position 1. The lines,
// points, labels and clicks all go through this order, so they stay in step when the grouping
// changes. The list is never shorter than ItemCount, and 0 fills the positions that have no item.
std::vector<int> TFormSpclScl::itemOrder() const
{
    std::vector<int> order;
    order.reserve(size_t(test_.ItemCount));
    // With 5 items of which 2 and 4 have a scale, the order is 2, 4, 0, 0, 0 after the filling
    // below.
    if (mnGroupScl && mnGroupScl->isChecked() && test_.OptionScale) {
        // Keyed by option: the items that have a scale, in item order.
        for (int i = 1; i <= test_.ItemCount; ++i)
            if (itemScale_[i - 1] > 0) order.push_back(i);
    } else if (mnGroupScl && mnGroupScl->isChecked()) {
        // Items are listed scale by scale in slot order. Slots that hold no valid item number are
        // skipped, and an item that several scales share appears under each of them.
        for (int k = 1; k <= test_.SclCount; ++k)
            for (int s = 1; s <= test_.KeySlots; ++s) {
                const int p = test_.keyItemAt(k, s);
                if (p >= 1 && p <= test_.ItemCount) order.push_back(p);
            }
        // Shared items can make the list longer than the test. It is cut to ItemCount unless every
        // slot is to be shown, the case maxPositions makes room for.
        if (!test_.GroupEverySlot) order.resize(std::min(order.size(), size_t(test_.ItemCount)));
    } else {
        for (int i = 1; i <= test_.ItemCount; ++i) order.push_back(i);
    }
    // Positions left over after the last scale map to no item; keep lookups in range.
    while (int(order.size()) < test_.ItemCount) order.push_back(0);
    return order;
}

void TFormSpclScl::labelPositions(int first)
{
    auto* cat = qobject_cast<QCategoryAxis*>(ChartResp->chart()->axes(Qt::Horizontal).value(0));
    // A plain number axis labels itself, so there is nothing to do for tests without labels of
    // their own.
    if (!cat || !test_.ItemAxisLabel) return;
    // Each position of the page shown is labelled by the item standing there in the order shown.
    // Only the page's: the axis divides its width among all its categories, visible or not.
    for (const QString& l : cat->categoriesLabels()) cat->remove(l);
    const std::vector<int> order = itemOrder();
    const int last = std::min(int(order.size()), first + itemsPerPage_);
    // Categories start at the left edge of the page. With first = 10 and 20 items on a page, the
    // start is 10.5 and the labels belong to positions 11 to 30.
    cat->setStartValue(first + 0.5);
    for (int x = first + 1; x <= last; ++x) {
        QString label = order[x - 1] > 0 ? test_.ItemAxisLabel(order[x - 1]) : QString();
        while (label.isEmpty() || cat->categoriesLabels().contains(label))  // distinct labels
            label = QLatin1Char(' ') + label + QLatin1Char(' ');
        // The axis identifies categories by their label and would not take the same one twice,
        // hence the spaces: a second "A1" becomes " A1 ". placePositionLabels trims them off
        // again.
        cat->append(label, x);
    }
}

void TFormSpclScl::placePositionLabels()
{
    // The plot area can change before buildUi has assigned ChartResp, so the view may still be
    // null here.
    QChart* chart = ChartResp ? ChartResp->chart() : nullptr;
    auto* cat = chart ? qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0)) : nullptr;
    if (!cat || !test_.ItemAxisLabel) return;
    // The labels are made anew each time. Deleting an item also takes it out of the chart, and the
    // list is cleared so that no dead pointers stay in it.
    qDeleteAll(positionLabels_);
    positionLabels_.clear();
    const QRectF plot = chart->plotArea();
    const double span = cat->max() - cat->min();
    if (span <= 0 || plot.width() <= 0) return;
    const auto text = [&](const QString& t, const QFont& font) {
        auto* item = new QGraphicsTextItem(t, chart);
        item->setFont(font);
        item->setDefaultTextColor(cat->labelsBrush().color());
        positionLabels_ << item;
        return item;
    };
    qreal bottom = plot.bottom();
    for (const QString& l : cat->categoriesLabels()) {
        // The end value of a category is the position it was appended with in labelPositions.
        const double x = cat->endValue(l);
        if (x < cat->min() || x > cat->max()) continue;
        QGraphicsTextItem* item = text(l.trimmed(), cat->labelsFont());
        const QRectF r = item->boundingRect();
        // Turned a quarter left about its origin, the text spans (0, -width)..(height, 0).
        item->setRotation(-90);
        // Maps an axis value to a pixel. On a page from 0.5 to 20.5, position 3 lies at 2.5 / 20 =
        // 0.125 of the plot's width.
        const qreal at = plot.left() + (x - cat->min()) / span * plot.width();
        // The origin becomes the lower left corner after the turn. Adding the text's width
        // therefore puts its upper end 2 pixels below the plot, and half its height centres it on
        // the position.
        item->setPos(at - r.height() / 2, plot.bottom() + 2 + r.width());
        bottom = std::max(bottom, plot.bottom() + 2 + r.width());
    }
    QGraphicsTextItem* title = text(cat->titleText(), cat->titleFont());
    // The title goes below the longest label drawn, centred under the plot.
    title->setPos(plot.center().x() - title->boundingRect().width() / 2, bottom + 2);
}

void TFormSpclScl::drawDistribution()
{
    const std::vector<int> order = itemOrder();
    for (int o = 0; o < OptSeries.size(); ++o) {
        QList<QPointF> pts;
        pts.reserve(int(order.size()));
        for (int x = 0; x < int(order.size()); ++x) {
            const int item = order[x];
            // Positions without an item get -100, which lies below the axis range of 0 to 100, so
            // that point is not visible. Keeping it in the series holds the index and the position
            // together.
            pts.append(QPointF(x + 1, item > 0 ? dist_->share(o + 1, item) : -100));
        }
        OptSeries[o]->replace(pts);
    }
}

void TFormSpclScl::drawSubjectPoints()
{
    // One list for each option, all empty at first. Without a subject or a sample they stay empty,
    // and the replace calls at the end clear the old points.
    QVector<QList<QPointF>> pts(test_.OptCount);
    if (curSbj_ >= 0 && dist_->sampleSize() >= 1) {
        const quint8* a = overlaidAnswers();
        const std::vector<int> order = itemOrder();
        for (int x = 0; x < int(order.size()); ++x) {
            const int item = order[x];
            const int o = (a && item > 0) ? a[item - 1] : 0;
            // Codes outside 1 to OptCount, such as the 0 used for no answer, get no point.
            if (o < 1 || o > test_.OptCount) continue;
            // With a key the first two point series are the right and the wrong answers.
            const int series = test_.RightAnswer ? (test_.RightAnswer(item, o) ? 0 : 1) : o - 1;
            // The point is set at the share of the option chosen, so it lies on that option's line
            // even when its series stands for right or wrong answers.
            pts[series].append(QPointF(x + 1, dist_->share(o, item)));
        }
    }
    for (int o = 0; o < test_.OptCount; ++o) PointSeries[o]->replace(pts[o]);
}

void TFormSpclScl::setItemPage(int first)
{
    // QCategoryAxis derives from QValueAxis, so this cast accepts either kind of axis and the next
    // test tells them apart.
    auto* ax = qobject_cast<QValueAxis*>(ChartResp->chart()->axes(Qt::Horizontal).value(0));
    if (!ax) return;
    if (qobject_cast<QCategoryAxis*>(ax)) {
        const int last = std::min(positions(), first + itemsPerPage_);
        labelPositions(first);
        ax->setRange(first + 0.5, last + 0.5);
        // Called directly, because scrolling changes the axis range but need not change the plot
        // area, whose signal would otherwise place the labels.
        placePositionLabels();
        return;
    }
    // Item numbers as labels, spaced so that each stays readable.
    ax->setTickType(QValueAxis::TicksDynamic);
    ax->setTickAnchor(0);
    if (mnFullView && mnFullView->isChecked()) {
        // A twelfth of the positions, rounded up, then rounded up to a multiple of 5. For 60
        // positions this is 5; for 100 it is 9, which becomes 10.
        ax->setTickInterval(((positions() + 11) / 12 + 4) / 5 * 5);
        ax->setRange(0.5, positions() + 0.5);
        return;
    }
    const int last = std::min(positions(), first + itemsPerPage_);
    // Counted from the anchor 0, so the even item positions are labelled.
    ax->setTickInterval(2);
    // Half a step on both sides keeps the first and last points off the edges: with 20 on a page,
    // the first page runs from 0.5 to 20.5 and shows positions 1 to 20.
    ax->setRange(first + 0.5, last + 0.5);
}

QList<int> TFormSpclScl::shownSubjects() const
{
    QList<int> shown;
    const int l = dist_->listedCount();
    const int first = ScrBarSBJ->value();
    // Indices into the subject list, from the scroll bar's value on. The last page ends at the
    // list's end and may hold fewer than a full page.
    for (int b = first; b < std::min(l, first + kBarsPerPage); ++b) shown << b;
    return shown;
}

void TFormSpclScl::drawFitPage()
{
    const QList<int> shown = shownSubjects();
    QBarSet* fit = DrawFitChart(fitChart_, *dist_, shown, percent_, meanDist_, curSbj_);
    // Connected on each redraw to the bar set just returned. The page is captured by value, so a
    // click is resolved against the subjects that were drawn, wherever the scroll bar stands by
    // then.
    connect(fit, &QBarSet::clicked, this, [this, shown](int index) {
        // Bars are numbered from the opposite end of the page: with 11 subjects shown, index 0 is
        // the last of them, at 10.
        const int j = int(shown.size()) - 1 - index;
        if (dist_->sampleSize() <= 0 || j < 0 || j >= shown.size()) return;
        const int b = shown[j];
        // Through the grid, which selects it, as a click there would.
        StrGridCM->setCurrentIndex(byRow_ ? matrix_->index(b, 0) : matrix_->index(0, b));
        selectSubject(b);
    });
    // The corridor is drawn for the number of bars on the page, so it follows the bars.
    drawCorridor();
}

void TFormSpclScl::drawCorridor()
{
    // Without a general fit there is no corridor to show; the flag passes that on.
    DrawCorridor(fitChart_, *dist_, stats_ && !stats_->generalFit.isEmpty(), corridorMode_,
                 int(shownSubjects().size()));
}

void TFormSpclScl::drawContributions()
{
    // Scales from the top down; six at a time, the scroll bar pages through them.
    std::vector<int> order;
    // Holds scale indices from 0 in the order they are drawn. For three scales it is 0, 1, 2, or
    // 2, 1, 0 when the first scale does not belong at the top.
    for (int j = 0; j < test_.SclCount; ++j)
        order.push_back(test_.FirstScaleAtTop ? j : test_.SclCount - 1 - j);
    const int first = scrSclWght->value();
    DrawContributions(wghtChart_, *dist_, curSbj_, order, first,
                      std::min(test_.SclCount, first + kWghtPerPage));
}

// ---- Commands ----------------------------------------------------------------------------------

void TFormSpclScl::newLevel(int h)
{
    // A loaded scale keeps its stored level, and an empty sample has nothing to measure a level
    // against.
    if (sclLoaded_ || dist_->sampleSize() < 1) return;
    // A click in the chart can lie above 100 or below 0.
    h = std::clamp(h, 0, 100);
    EditHom->setText(QString::number(h));
    // The level only decides how the counts are evaluated, so the sample is not counted again.
    // afterReference has to follow before the percentage is read for lblVal.
    dist_->evalReference(h);
    afterReference();
    lblVal->setText(curSbj_ >= 0 ? text::format(QStringLiteral("%1.0f"), {double(percent_[curSbj_])})
                                 : QString());
}

// The answer codes to lay over the chart, indexed by item number minus 1: those of the chosen
// testing where the test offers that choice, otherwise those dist_ holds for the subject. It may
// return null, which callers treat as no answers. Callers check first that a subject is selected.
const quint8* TFormSpclScl::overlaidAnswers() const
{
    if (!test_.ShowTestingItem || curSbj_ < 0) return dist_->answersOf(curSbj_);
    const TSample::Subject& s = sample_->subjects[size_t(curSbj_)];
    if (s.rowCount < 1) return nullptr;
    // A chosen number beyond this subject's testings falls back to the last one: 4 with three
    // testings becomes row 2.
    return sample_->rowCodes(s.firstRow + std::min(chosenTesting_, s.rowCount - 1));
}

// One radio item per testing of the subject shown, captioned with its date; the number chosen
// stays when another subject is shown, the first testing when that one has fewer.
void TFormSpclScl::fillTestingMenu()
{
    if (!mnTesting) return;
    mnTesting->clear();
    if (curSbj_ < 0) return;
    const TSample::Subject& s = sample_->subjects[size_t(curSbj_)];
    // Settled before the items are made, so that exactly the item for the testing in use is
    // checked.
    if (chosenTesting_ >= s.rowCount) chosenTesting_ = 0;
    auto* group = new QActionGroup(mnTesting);
    for (int r = 0; r < s.rowCount; ++r) {
        // The date list may be shorter than the rows of answers; a row beyond its end is captioned
        // as undated.
        const QDate date = sample_->rowDate.size() > size_t(s.firstRow + r)
                               ? sample_->rowDate[size_t(s.firstRow + r)]
                               : QDate();
        QAction* a = mnTesting->addAction(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                                                         : QStringLiteral("без даты"));
        a->setCheckable(true);
        a->setChecked(r == chosenTesting_);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, r] { chooseTesting(r); });
    }
}

void TFormSpclScl::chooseTesting(int index)
{
    chosenTesting_ = std::max(0, index);
    // Rebuilding the menu also corrects a number beyond the subject's testings before the points
    // and the item are drawn from it.
    fillTestingMenu();
    drawSubjectPoints();
    showItem(curItem_);
}

void TFormSpclScl::selectSubject(int listed)
{
    if (listed < 0 || listed >= dist_->listedCount()) return;
    curSbj_ = listed;
    // Comes before the drawing, because it may set chosenTesting_ back to the first testing.
    fillTestingMenu();
    lblVal->setText(text::format(QStringLiteral("%1.0f"), {double(percent_[listed])}));
    // Bring the bar onto the shown page.
    const int first = ScrBarSBJ->value();
    if (listed < first || listed >= first + kBarsPerPage)
        ScrBarSBJ->setValue(std::min(listed, ScrBarSBJ->maximum()));
    // Needed even if the page did not move, since the bar of the selected subject is marked anew.
    drawFitPage();
    if (PnlSclWght->isVisible()) drawContributions();
    drawSubjectPoints();
    showItem(curItem_);
}

void TFormSpclScl::showItem(int item)
{
    // Turns away the 0 of positions without an item, so a click there keeps the item shown.
    if (item < 1 || item > test_.ItemCount) return;
    curItem_ = item;
    const quint8* a = curSbj_ >= 0 ? overlaidAnswers() : nullptr;
    const int o = a ? a[item - 1] : 0;
    // Three ways to fill the panel, tried in this order: columns of values, a caption made by the
    // test, or the general heading with the item's text. The first two return early.
    if (test_.ColumnPanel) {
        const ItemColumns c = test_.ColumnPanel(*TblQstn, item, a);
        lblNoQstn->setText(c.heading);
        lblColumns->setText(c.captions);
        for (int k = 0; k < lblColumn.size(); ++k) {
            lblColumn[k]->setText(c.values.value(k));
            // Tests may supply fewer colours than columns; the rest are drawn in black.
            const std::optional<qint64> colour = c.colours.value(k);
            lblColumn[k]->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                            .arg(colour ? colorOf(*colour).name()
                                                        : QStringLiteral("black")));
        }
        DBMemo2->setPlainText(c.text);
        return;
    }
    if (test_.DescribeItem) {
        const ItemCaption caption = test_.DescribeItem(item, o);
        lblNoQstn->setText(caption.heading);
        lblNoQstn->setStyleSheet(
            caption.headingBack
                ? QStringLiteral("font-weight: bold; color: white; background: %1;")
                      .arg(colorOf(*caption.headingBack).name())
                : QStringLiteral("font-weight: bold; background: white;"));
        lblRsp1->setText(caption.detail);
        DBText0->clear();
        if (!test_.ItemPictureField.isEmpty() && TblQstn->isOpen() &&
            TblQstn->recordCount() >= item) {
            TblQstn->setRecNo(item);
            const QImage picture =
                QImage::fromData(TblQstn->asBytes(test_.ItemPictureField));
            // Whole, as large as the panel leaves room for.
            if (!picture.isNull())
                DBText0->setPixmap(QPixmap::fromImage(
                    picture.scaled(DBText0->contentsRect().size().expandedTo(QSize(120, 120)),
                                   Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        return;
    }
    const bool answered = o >= 1 && o <= test_.OptCount;
    QString heading = QStringLiteral("Вопрос ") + QString::number(item);
    if (test_.ScaleInHeading) {
        const int k = itemScale_[item - 1];
        heading += QLatin1Char(' ') + (k > 0 ? test_.SclAbbr.value(k - 1) : QString());
    }
    // Item 5 with scale abbreviation X and answer 2 reads "Вопрос 5 X (2)"; without an answer the
    // brackets stay empty.
    heading += QStringLiteral(" (") + (answered ? QString::number(o) : QString()) +
               QStringLiteral(")");
    lblNoQstn->setText(heading);
    ItemPanelTexts texts;
    if (answered) texts.answer = test_.OptCaption.value(o - 1);
    // The offset shifts items against records: with an offset of 1, item 5 is read from record 6.
    const int record = item + test_.ItemRecordOffset;
    if (TblQstn->isOpen() && TblQstn->recordCount() >= record) {
        TblQstn->setRecNo(record);
        // PanelTexts replaces the whole structure, including the answer caption set above.
        if (test_.PanelTexts)
            texts = test_.PanelTexts(*TblQstn, item, answered ? o : 0);
        else
            texts.item = TblQstn->asString(test_.ItemTextField);
    }
    DBText0->setText(texts.item);
    lblRsp1->setText(texts.answer);
    if (answered)
        lblRsp1->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                   .arg(colorOf(test_.OptColor.value(o - 1)).name()));
}

void TFormSpclScl::pickRefItem(const QString& selected)
{
    if (dist_->sampleSize() < 1 || dist_->refCount() == test_.ItemCount) return;
    const bool labelled = test_.RefListByLabel && test_.ItemAxisLabel;
    QString t = selected;
    // Ignores selections too long to be one entry: up to 4 characters pass, or 5 where labels may
    // carry a letter.
    if (t.isEmpty() || t == QStringLiteral(" ") || t.size() >= (labelled ? 6 : 5)) return;
    if (t.endsWith(QLatin1Char(' '))) t.chop(1);
    // A labelled entry may end in its letter: the entry with the letter names the item.
    const QString entry = t.trimmed();
    // For a selected "12a", entry keeps "12a" while t becomes "12", so the number can be parsed
    // and the letter is still known.
    if (labelled && !t.isEmpty() && t.back().isLetter()) t.chop(1);
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (!ok || t.trimmed().isEmpty()) {
        ui::error(this, QStringLiteral("Неправильно выделен вопрос."));
        return;
    }
    int item = n;
    if (labelled && entry != t.trimmed()) {
        // The letter makes the label decisive, not the number: the item whose label equals the
        // entry is looked up, and 0 remains if there is none.
        item = 0;
        for (int i = 1; i <= test_.ItemCount && item == 0; ++i)
            if (test_.ItemAxisLabel(i) == entry) item = i;
    }
    // Only items that carry weight in the reference data are shown; others get the message below.
    if (item > 0 && item <= test_.ItemCount && dist_->refWeight(item) > 0) {
        showItem(item);
        return;
    }
    ui::error(this, QStringLiteral("Вопрос № ") + QString::number(n) +
                        QStringLiteral(" не является референтным."));
}

TSpclScale TFormSpclScl::scaleToStore(bool* fits) const
{
    // Collects the state of dist_ as a record for the table. The statistics are those that
    // afterReference put there, and fits reports whether the scale values could be converted to
    // their stored form.
    TSpclScale s;
    s.Smpl = dist_->sampleSize();
    s.Homog = int(dist_->homogSum());
    s.TpScl = dist_->level();
    s.Stats = dist_->storedStats();
    *fits = dist_->toValScl(s.ValScl);
    return s;
}

void TFormSpclScl::saveAs()
{
    bool fits = true;
    const TSpclScale s = scaleToStore(&fits);
    // Nothing is written, and no name is asked for, if the values do not fit.
    if (!fits) {
        ui::error(this, QStringLiteral("Не может сохранить шкалу. "));
        return;
    }
    SaveScaleAsNamed(this, *TblSpScl, test_.NoTest, s);
    // The caption and the menu items depend on the shared scale number and name, which saving can
    // change.
    refreshCaption();
    refreshMenuState();
}

void TFormSpclScl::save()
{
    bool fits = true;
    SaveOpenScale(this, *TblSpScl, scaleToStore(&fits));
    refreshCaption();
    refreshMenuState();
}

void TFormSpclScl::loadScale()
{
    // Nothing in the window has changed yet if the choice is cancelled. Otherwise recompute loads
    // the scale through CurSclNo.
    if (!ChooseScale(this, *TblSpScl)) return;
    postDescription();
    recompute();
    // Comes after recompute, which still takes the sample rule from these menu items.
    menus_.uncheckSample();
    refreshMenuState();
    drawSubjectPoints();
    showItem(curItem_);
    lblVal->setText(curSbj_ >= 0 ? text::format(QStringLiteral("%1.0f"), {double(percent_[curSbj_])})
                                 : QString());
}

void TFormSpclScl::closeScale()
{
    // The description belongs to CurSclNo, which reset sets to 0, so it has to be posted first.
    postDescription();
    reset();
}

void TFormSpclScl::deleteScale()
{
    // Nothing is reset unless a scale was really deleted.
    if (DeleteOpenScale(this, *TblSpScl)) reset();
}

void TFormSpclScl::newCurrentSample(SampleRule rule)
{
    menus_.check(rule);
    // Posted while CurSclNo still names the scale that the text belongs to; the next step drops
    // it.
    postDescription();
    CurSclNo = 0;
    recompute();
    refreshMenuState();
    drawSubjectPoints();
    showItem(curItem_);
    lblVal->setText(curSbj_ >= 0 ? text::format(QStringLiteral("%1.0f"), {double(percent_[curSbj_])})
                                 : QString());
}

void TFormSpclScl::activation(SampleRule rule)
{
    // Without a loaded scale, the second set of rule items acts like the first and takes a new
    // current sample.
    if (!sclLoaded_) {
        newCurrentSample(rule);
        return;
    }
    QAction* act[3] = {mnFirstA, mnSlctA, mnLastA};
    // The array is indexed by the rule's value, so its order has to match that of SampleRule.
    act[int(rule)]->setChecked(true);
    // The stored scale measured again on the listed subjects under the new rule.
    recompute();
    refreshMenuState();
    // refreshMenuState disables saving for a loaded scale, so this has to come after it.
    mnSave->setEnabled(true);
    drawSubjectPoints();
    showItem(curItem_);
    lblVal->setText(curSbj_ >= 0 ? text::format(QStringLiteral("%1.0f"), {double(percent_[curSbj_])})
                                 : QString());
}

// ---- Description ---------------------------------------------------------------------------------

void TFormSpclScl::showDescription(bool on)
{
    static_cast<ScaleDescription*>(PnlEdit)->showFor(*TblSpScl, CurSclNo, on);
}

void TFormSpclScl::postDescription()
{
    static_cast<ScaleDescription*>(PnlEdit)->post(*TblSpScl, CurSclNo);
}

// ---- Events ------------------------------------------------------------------------------------

bool TFormSpclScl::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ChartResp->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            newLevel(LevelAt(ChartResp, me));
            // The release is consumed, so the chart view does not react to the right button as
            // well.
            return true;
        }
    } else if (watched == EditQSTN && e->type() == QEvent::MouseButtonRelease) {
        pickRefItem(EditQSTN->selectedText());
    }
    // Reached by the item field too, so the line edit still handles its own mouse release.
    return QDialog::eventFilter(watched, e);
}

void TFormSpclScl::mouseReleaseEvent(QMouseEvent* e)
{
    if (test_.ModalCodesOnClick && e->button() == Qt::LeftButton) {
        QString codes;
        // Appends the most frequent option's code for each item to the title; three items could
        // add " 1 3 2".
        for (int i = 1; i <= test_.ItemCount; ++i)
            codes += QLatin1Char(' ') + QString::number(dist_->modalOption(i));
        setWindowTitle(windowTitle() + codes);
    }
    QDialog::mouseReleaseEvent(e);
}

void TFormSpclScl::closeEvent(QCloseEvent* e)
{
    // Closing is the last chance to store text typed into the description.
    postDescription();
    QDialog::closeEvent(e);
}

}  // namespace UnitSpclScl
