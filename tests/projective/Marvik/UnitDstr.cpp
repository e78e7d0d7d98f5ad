/*
 * Runs a dialog that gathers statistics of 48 elements, six series of eight, from a sample of
 * testings and shows them as a stacked bar chart, a pair matrix and a histogram for one chosen
 * base element. Compute rebuilds st_ from the tables and resets the views, and the drawing methods
 * read their figures from st_. The view depends on base_: at 0 the bars and the attribute panel
 * are shown, otherwise the histogram, the series map and the reference list. The first show event
 * begins the sample and computes, and done ends the sample again.
 */
#include "UnitDstr.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "CzColours.h"
#include "CzRows.h"
#include "CzInterp.h"
#include "CzWidgets.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/UnitTextFile.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace marvik {

namespace {

// Yellow marks cells above the diagonal of the matrix and the series map, lime those below it, so
// paintBase must use both in the same sense.
const QColor kYellow(255, 255, 0), kLime(0, 255, 0);
// The order follows the values of st_.bars: the two reds are the bar sets that a click treats as
// sympathetic (index below 2), the two blues are the other pair.
const QColor kSeriesColours[4] = {QColor(255, 0, 0), QColor(128, 0, 0), QColor(0, 0, 255),
                                  QColor(0, 0, 128)};

// The chart is made without a parent. The QChartView it is handed to takes ownership.
QChart* plainChart()
{
    auto* c = new QChart;
    c->legend()->hide();
    c->setMargins(QMargins(2, 2, 2, 2));
    c->setBackgroundRoundness(0);
    return c;
}

}  // namespace

// The results and subjects tables of the context must be set before the dialog is shown, since
// showEvent dereferences them unchecked. The help and toggleMark callbacks and the portraits table
// are tested before use and may be left out.
TFormDstr::TFormDstr(NeedsWindowContext context, QWidget* owner) : QDialog(owner), ctx_(std::move(context))
{
    setObjectName(QStringLiteral("FormDstr"));
    setWindowTitle(QStringLiteral("Статистика потребностей"));
    buildUi();
}

// Builds the widgets and connections without reading any table, so it can run in the constructor.
// Some widgets are later found by object name (PnlHist, lblPictText), so renaming one means
// changing its findChild calls as well.
void TFormDstr::buildUi()
{
    using UnitC0mm0n::makeButton;
    using UnitC0mm0n::makeRadioGroup;
    QFont bold = font();
    bold.setBold(true);
    auto* top = new QGridLayout(this);

    // The sample: subjects, their results and the attributes of the statistics.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 0, 0, 2, 1);
    DBGridSbj = new QTableView(this);
    DBGridSbj->setObjectName(QStringLiteral("DBGridSbj"));
    DBGridSbj->setAccessibleName(QStringLiteral("Испытуемые"));
    DBGridSbj->verticalHeader()->setDefaultSectionSize(18);
    DBGridSbj->setMinimumWidth(230);
    left->addWidget(DBGridSbj, 1);
    DBGridDateD = new QTableView(this);
    DBGridDateD->setObjectName(QStringLiteral("DBGridDateD"));
    DBGridDateD->setAccessibleName(QStringLiteral("Тестирования"));
    DBGridDateD->verticalHeader()->setDefaultSectionSize(18);
    DBGridDateD->setFixedHeight(120);
    // Both the view and its viewport are filtered because key presses arrive at the focused view
    // while double clicks arrive at the viewport. eventFilter turns both into ToggleMark.
    DBGridDateD->installEventFilter(this);
    DBGridDateD->viewport()->installEventFilter(this);
    left->addWidget(DBGridDateD);
    Lblinf0 = new QLabel(this);
    Lblinf0->setObjectName(QStringLiteral("Lblinf0"));
    Lblinf0->setAccessibleName(QStringLiteral("Вид тестирования"));
    Lblinf0->setFont(bold);
    left->addWidget(Lblinf0);
    pnlSlct = panel(this, "pnlSlct");
    auto* sl = new QGridLayout(pnlSlct);
    RGroupPln = makeRadioGroup(pnlSlct, "RGroupPln", QStringLiteral(" План "),
                               {QStringLiteral("передний"), QStringLiteral("задний"), QStringLiteral("оба")}, 1,
                               RGroupPlnButtons);
    RGpTestD = makeRadioGroup(pnlSlct, "RGpTestD", QStringLiteral(" Тестирования "),
                              {QStringLiteral("первые"), QStringLiteral("последние"), QStringLiteral("выбранные"),
                               QStringLiteral("невыбранные"), QStringLiteral("первоплановые"),
                               QStringLiteral("заднеплановые"), QStringLiteral("все")},
                              1, RGpTestDButtons);
    // setChecked from code emits no idClicked, so choosing the starting options does not bring up
    // the Ok button.
    RGroupPlnButtons->button(0)->setChecked(true);
    RGpTestDButtons->button(0)->setChecked(true);
    CBoxSimUn = new QCheckBox(QStringLiteral("симпатия-антипатия"), pnlSlct);
    CBoxSimUn->setObjectName(QStringLiteral("CBoxSimUn"));
    pnlStart = makeButton(pnlSlct, "pnlStart", QStringLiteral("Ок"));
    // The button appears when an attribute or a mark has changed since the last Compute. While it
    // is visible, ChooseBase asks whether to recompute before it goes on.
    pnlStart->hide();
    sl->addWidget(RGroupPln, 0, 0);
    sl->addWidget(RGpTestD, 0, 1, 3, 1);
    sl->addWidget(CBoxSimUn, 1, 0);
    sl->addWidget(pnlStart, 2, 0);
    left->addWidget(pnlSlct);
    // A changed attribute does not recompute at once. It reveals the Ok button, so several options
    // can be set before the sample is read again.
    for (QButtonGroup* g : {RGroupPlnButtons, RGpTestDButtons})
        connect(g, &QButtonGroup::idClicked, this, [this] { attributesChanged(); });
    connect(CBoxSimUn, &QCheckBox::clicked, this, [this] { attributesChanged(); });
    connect(pnlStart, &QPushButton::clicked, this, &TFormDstr::Compute);
    auto* buttons = new QHBoxLayout;
    BitBtnHlp = makeButton(this, "BitBtnHlp", QStringLiteral("Помощь"));
    BitBtnClose = makeButton(this, "BitBtnClose", QStringLiteral("Выход"));
    buttons->addWidget(BitBtnHlp);
    buttons->addWidget(BitBtnClose);
    left->addLayout(buttons);
    connect(BitBtnHlp, &QPushButton::clicked, this, [this] {
        if (ctx_.help)
            ctx_.help();
    });
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The distribution, and the histogram of a base element in its place.
    auto* charts = new QVBoxLayout;
    top->addLayout(charts, 0, 1);
    Chart1 = new QChartView(plainChart(), this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Распределение потребностей (%)"));
    Chart1->chart()->setTitle(QStringLiteral("Распределение потребностей (%)"));
    Chart1->setMinimumSize(620, 250);
    // bars and points drawn anew over the whole view, so no piece of a former state stays
    Chart1->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    Bars = new QStackedBarSeries;
    for (int k = 0; k < 4; ++k) {
        auto* set = new QBarSet(QStringLiteral("Series%1").arg(k + 1));
        set->setColor(kSeriesColours[k]);
        set->setBorderColor(kSeriesColours[k]);
        // The 48 zeros create the slots that fillBars later overwrites, because QBarSet::replace
        // needs an existing index.
        for (int e = 0; e < 48; ++e)
            set->append(0);
        Bars->append(set);
    }
    Bars->setBarWidth(0.8);
    Chart1->chart()->addSeries(Bars);
    auto* ax = new QBarCategoryAxis;
    QStringList labels;
    for (int e = 1; e <= 48; ++e)
        labels << ElementLabel(e);
    ax->append(labels);
    // 48 labels do not fit under the bars: the needs and the series are written below the chart
    ax->setLabelsVisible(false);
    auto* ay = new QValueAxis;
    ay->setRange(-100, 100);
    ay->setLabelFormat(QStringLiteral("%.0f"));
    Chart1->chart()->addAxis(ax, Qt::AlignBottom);
    Chart1->chart()->addAxis(ay, Qt::AlignLeft);
    // A series can be attached to an axis only when both already belong to the chart, so this
    // follows addSeries and addAxis.
    Bars->attachAxis(ax);
    Bars->attachAxis(ay);
    // Bar indexes start at 0 and elements at 1, so a click on bar 9 shows element 10. The position
    // of the set, not its colour, tells which half of the bar was hit.
    connect(Bars, &QAbstractBarSeries::clicked, this, [this](int index, QBarSet* set) {
        ShowBarPortrait(index + 1, Bars->barSets().indexOf(set) < 2);
    });
    charts->addWidget(Chart1, 1);
    auto* seriesBox = new QWidget(this);
    auto* underChart = new QVBoxLayout(seriesBox);
    underChart->setSpacing(0);
    underChart->setContentsMargins(0, 0, 0, 0);
    auto* needRow = new QHBoxLayout;
    needRow->setSpacing(0);
    QFont tiny = font();
    tiny.setPointSize(7);
    for (int e = 1; e <= 48; ++e) {
        auto* l = new QLabel(FactorHead(ElementNeed(e)), seriesBox);
        l->setFont(tiny);
        l->setAlignment(Qt::AlignCenter);
        // A minimum width of 1 lets the layout squeeze a label below the width of its text. With
        // equal stretch, the 48 columns can then follow the bars at any chart width.
        l->setMinimumWidth(1);
        needRow->addWidget(l, 1);
    }
    underChart->addLayout(needRow);
    auto* seriesRow = new QHBoxLayout;
    seriesRow->setSpacing(0);
    underChart->addLayout(seriesRow);
    // the needs and the six series captions stand under the chart's plot area
    connect(Chart1->chart(), &QChart::plotAreaChanged, seriesBox, [this, underChart](const QRectF& plot) {
        // The plot rectangle is inside the view's frame, so the frame width is added on the left
        // and taken off on the right. With a view 620 wide, a frame of 1 and a plot from 40 to
        // 600, the margins are 41 and 19. A plot reaching past the view would give a negative
        // margin, which is cut to 0.
        underChart->setContentsMargins(int(plot.left()) + Chart1->frameWidth(), 0,
                                       std::max(0, Chart1->width() - int(plot.right()) - Chart1->frameWidth()), 0);
    });
    for (int s = 1; s <= 6; ++s) {
        auto* l = new QLabel(QStringLiteral("%1 серия").arg(s), this);
        l->setObjectName(QStringLiteral("StaticText%1").arg(s));
        l->setAlignment(Qt::AlignCenter);
        // Odd and even series swap the two colours, so neighbouring captions can be told apart.
        paintWidget(l, s % 2 == 1 ? 0xFFFFFF : 0x000000);
        paintText(l, s % 2 == 1 ? 0x000000 : 0xFFFFFF);
        seriesRow->addWidget(l, 1);
    }
    charts->addWidget(seriesBox);

    Chart2 = new QChartView(plainChart(), this);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setAccessibleName(QStringLiteral("Гистограмма основания"));
    Chart2->setMinimumSize(620, 250);
    Chart2->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    Series5 = new QLineSeries;
    Series6 = new QLineSeries;
    Shplvl = new QLineSeries;
    Series5->setColor(kYellow);
    Series6->setColor(kLime);
    Series5->setPen(QPen(QColor(200, 200, 0), 2));
    Series6->setPen(QPen(QColor(0, 180, 0), 2));
    Series5->setPointsVisible(true);
    Series6->setPointsVisible(true);
    Shplvl->setPen(QPen(Qt::red, 1, Qt::DashLine));
    for (QLineSeries* s : {Series5, Series6, Shplvl})
        Chart2->chart()->addSeries(s);
    auto* hx = new QValueAxis;
    // Half a unit on each side keeps points 1 and 48 off the edges. Seven ticks over 48 units are
    // 8 apart (0.5, 8.5, up to 48.5), so the grid lines fall between the series.
    hx->setRange(0.5, 48.5);
    hx->setTickCount(7);
    hx->setLabelFormat(QStringLiteral("%.0f"));
    auto* hy = new QValueAxis;
    // The small excess over 1 keeps points at exactly 1 or -1 clear of the border.
    hy->setRange(-1.05, 1.05);
    hy->setLabelFormat(QStringLiteral("%.1f"));
    charts::writeNumbersAsInterface(Chart2->chart());
    Chart2->chart()->addAxis(hx, Qt::AlignBottom);
    Chart2->chart()->addAxis(hy, Qt::AlignLeft);
    for (QLineSeries* s : {Series5, Series6, Shplvl}) {
        s->attachAxis(hx);
        s->attachAxis(hy);
    }
    Chart2->viewport()->installEventFilter(this);
    for (QLineSeries* s : {Series5, Series6})
        connect(s, &QXYSeries::clicked, this, [this](const QPointF& p) {
            // The reported x is a chart coordinate and may lie between two elements, so it is
            // rounded: 12.4 gives element 12. Anything outside 1 to 48 is dropped before it is
            // used as an element number.
            const int e = int(std::lround(p.x()));
            if (e < 1 || e > 48 || base_ == 0)
                return;
            const int b = std::abs(base_);
            const QString label = ElementLabel(e) + QLatin1Char(':') + ElementLabel(b) +
                                  text::format(QStringLiteral("=%0.2f"), {p.y()});
            // Two portraits of 122 by 154 with a gap of 6 make a width of 250, and the second one
            // starts at 122 + 6 = 128. Changing one size means changing all of these numbers.
            QImage both(2 * 122 + 6, 154, QImage::Format_RGB32);
            both.fill(Qt::white);
            QPainter painter(&both);
            painter.drawImage(QRect(0, 0, 122, 154), portrait(e));
            painter.drawImage(QRect(128, 0, 122, 154), portrait(b));
            // Painting must be finished before the image is converted to a pixmap below.
            painter.end();
            lblPict->setPixmap(QPixmap::fromImage(both));
            lblPict->setToolTip(label);
            lblPict->setAccessibleDescription(label);
            pnlPict->findChild<QLabel*>(QStringLiteral("lblPictText"))->setText(label);
            pnlPict->adjustSize();
            pnlPict->show();
            pnlPict->raise();
        });
    auto* hist = new QWidget(this);
    auto* hl = new QVBoxLayout(hist);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* htitle = new QHBoxLayout;
    auto* lc = new QLabel(QStringLiteral(" Коэффициент корреляции  "), hist);
    lc->setObjectName(QStringLiteral("LblC0rr"));
    paintWidget(lc, 0x000000);
    paintText(lc, 0x00FFFF);
    auto* ls = new QLabel(QStringLiteral(" Вероятость соответствия  "), hist);
    ls->setObjectName(QStringLiteral("lblSoot"));
    paintWidget(ls, 0x000000);
    paintText(ls, 0x00FF00);
    lblOsn = new QLabel(hist);
    lblOsn->setObjectName(QStringLiteral("lblOsn"));
    lblOsn->setFont(bold);
    htitle->addWidget(lc);
    htitle->addWidget(ls);
    htitle->addWidget(lblOsn, 1);
    hl->addLayout(htitle);
    hl->addWidget(Chart2, 1);
    hist->setObjectName(QStringLiteral("PnlHist"));
    // The histogram panel shares the column with Chart1. drawHistogram and showAttributes show one
    // and hide the other, so the two do not compete for the space.
    hist->hide();
    charts->addWidget(hist, 1);

    // The matrix of the element pairs, the series map and the reference needs.
    Panel2 = panel(this, "Panel2");
    auto* ml = new QGridLayout(Panel2);
    lblMatrix = new QLabel(QStringLiteral("Матрица корреляций"), Panel2);
    lblMatrix->setObjectName(QStringLiteral("lblMatrix"));
    lblMatrix->setFont(bold);
    ml->addWidget(lblMatrix, 0, 0);
    CBoxSlct = new QCheckBox(QStringLiteral("сериальное представление  "), Panel2);
    CBoxSlct->setObjectName(QStringLiteral("CBoxSlct"));
    ml->addWidget(CBoxSlct, 0, 1);
    StrGridC0rr = new QTableWidget(48, 48, Panel2);
    StrGridC0rr->setObjectName(QStringLiteral("StrGridC0rr"));
    StrGridC0rr->setAccessibleName(QStringLiteral("Матрица корреляций"));
    StrGridC0rr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGridC0rr->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList heads;
    for (int e = 1; e <= 48; ++e)
        heads << QStringLiteral(" ") + ElementLabel(e);
    StrGridC0rr->setHorizontalHeaderLabels(heads);
    StrGridC0rr->setVerticalHeaderLabels(heads);
    StrGridC0rr->horizontalHeader()->setDefaultSectionSize(44);
    StrGridC0rr->verticalHeader()->setDefaultSectionSize(18);
    // Eight rows of 18 plus 30 for the header come to 174, enough to keep one whole series of rows
    // in view.
    StrGridC0rr->setMinimumHeight(8 * 18 + 30);
    ml->addWidget(StrGridC0rr, 1, 0, 1, 2);
    // A row heading passes a positive element and a column heading a negative one: the sixth row
    // gives 6, the sixth column -6. The drawing code takes the absolute value, and 0 stands for no
    // base.
    connect(StrGridC0rr->verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int r) { ChooseBase(r + 1); });
    connect(StrGridC0rr->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int c) { ChooseBase(-(c + 1)); });
    // QTableWidget has no accessor for its corner button, so it is looked up as a child. If the
    // lookup finds nothing, the close button of the reference panel still clears the base.
    if (auto* corner = StrGridC0rr->findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, [this] { ChooseBase(0); });
    // dgMap is created further down. The lambda reads the member when a cell is pressed, so the
    // order does not matter. Integer division gives the block: cell (17, 40) selects map cell (2,
    // 5).
    connect(StrGridC0rr, &QTableWidget::cellPressed, this, [this](int r, int c) {
        // the series map follows the block of the cell
        dgMap->setCurrentCell(r / 8, c / 8);
    });
    // the matrix scrolls by whole series
    for (QScrollBar* bar : {StrGridC0rr->verticalScrollBar(), StrGridC0rr->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [bar](int v) {
            // Rounds to the nearest multiple of 8, with halves going up: 11 becomes 8 and 12
            // becomes 16. This relies on the bar counting rows or columns, not pixels. setValue
            // triggers the handler again, but a multiple of 8 then stays put. A target beyond the
            // maximum is skipped, so the end of the matrix stays reachable.
            const int snapped = (v + 4) / 8 * 8;
            if (snapped != v && snapped <= bar->maximum())
                bar->setValue(snapped);
        });
    connect(CBoxSlct, &QCheckBox::clicked, this, [this] {
        // With a base chosen, its histogram and list belong to the old mode, so Compute rebuilds
        // everything and returns to the view without a base. With no base, only the cell texts and
        // their colours depend on the mode.
        if (base_ != 0) {
            base_ = 0;
            Compute();
        } else {
            fillMatrix();
        }
    });
    dgMap = new QTableWidget(6, 6, Panel2);
    dgMap->setObjectName(QStringLiteral("dgMap"));
    dgMap->setAccessibleName(QStringLiteral("Карта серий"));
    dgMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgMap->horizontalHeader()->setDefaultSectionSize(24);
    dgMap->verticalHeader()->setDefaultSectionSize(20);
    dgMap->setFixedSize(6 * 24 + 30, 6 * 20 + 26);
    dgMap->hide();
    ml->addWidget(dgMap, 1, 2);
    top->addWidget(Panel2, 1, 1);

    PnlRef = panel(this, "PnlRef");
    auto* rl = new QVBoxLayout(PnlRef);
    auto* rtitle = new QLabel(QStringLiteral(" Референтные потребности"), PnlRef);
    rtitle->setFont(bold);
    rl->addWidget(rtitle);
    MemoRef = new QPlainTextEdit(PnlRef);
    MemoRef->setObjectName(QStringLiteral("MemoRef"));
    MemoRef->setAccessibleName(QStringLiteral("Референтные потребности"));
    MemoRef->setReadOnly(true);
    rl->addWidget(MemoRef, 1);
    rl->addWidget(new QLabel(QStringLiteral("Уровень референтности (%)"), PnlRef));
    CBoxLvl = new QComboBox(PnlRef);
    CBoxLvl->setObjectName(QStringLiteral("CBoxLvl"));
    CBoxLvl->setAccessibleName(QStringLiteral("Уровень референтности (%)"));
    CBoxLvl->setEditable(true);
    for (int v = 100; v >= -100; v -= 20)
        CBoxLvl->addItem(QString::number(v));
    // Writing the text emits neither activated nor returnPressed, so ReferenceLevel is not touched
    // here.
    CBoxLvl->setEditText(QStringLiteral("0"));
    rl->addWidget(CBoxLvl);
    connect(CBoxLvl, &QComboBox::activated, this,
            [this](int i) { SetLevel(CBoxLvl->itemText(i).toInt()); });
    connect(CBoxLvl->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { EnterLevel(CBoxLvl->currentText()); });
    auto* close = makeButton(PnlRef, "ImgCloseRef", QStringLiteral("X"));
    close->setAccessibleName(QStringLiteral("Закрыть"));
    connect(close, &QPushButton::clicked, this, [this] { ChooseBase(0); });
    rl->addWidget(close, 0, Qt::AlignRight);
    PnlRef->setFixedWidth(220);
    PnlRef->hide();
    top->addWidget(PnlRef, 0, 2, 2, 1);
    top->setColumnStretch(1, 1);

    // The portraits shown from the charts.
    pnlPict = new QFrame(this);
    // The panel belongs to no layout and floats over the charts. That is why the code that shows
    // it also has to size it and raise it.
    pnlPict->setObjectName(QStringLiteral("pnlPict"));
    pnlPict->setFrameShape(QFrame::Box);
    paintWidget(pnlPict, 0xFFFFFF);
    auto* pl = new QVBoxLayout(pnlPict);
    lblPict = new QLabel(pnlPict);
    lblPict->setObjectName(QStringLiteral("lblPict"));
    auto* text = new QLabel(pnlPict);
    text->setObjectName(QStringLiteral("lblPictText"));
    text->setFont(bold);
    pl->addWidget(lblPict);
    pl->addWidget(text);
    pnlPict->installEventFilter(this);
    pnlPict->hide();
    resize(1200, 800);
}

// ---- opening and the statistics ------------------------------------------------------------------

void TFormDstr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_)
        return;
    // A later show event, for example after the dialog was hidden, must not begin the sample or
    // connect afterScroll a second time. The flag also holds back attributesChanged until the
    // dialog has been opened.
    activated_ = true;
    db::Table& rslt = *ctx_.results;
    try {
        // Paired with sample_.end in done. An error here is reported, and opening then carries on.
        sample_.begin(rslt);
        ctx_.subjects->first();
    } catch (const db::Error& err) {
        ui::error(this, err.message());
    }
    UnitC0mm0n::BindTableGrid(DBGridSbj, ctx_.subjects,
                              {{QStringLiteral("FIO"), QStringLiteral("Испытуемые")}});
    UnitC0mm0n::BindTableGrid(DBGridDateD, &rslt,
                              {{QStringLiteral("NoT"), QStringLiteral("№")},
                               {QStringLiteral("Date"), QStringLiteral(" Дата теста")}});
    // The mark is read from the table each time a row is painted, so after a toggle a repaint of
    // the viewport is enough.
    DBGridDateD->setItemDelegate(new UnitC0mm0n::MarkDelegate(
        [this](int r) { return ctx_.results->valueAt(r, QStringLiteral("Mrk")).toBool(); }, this));
    connect(&rslt, &db::Table::afterScroll, this, [this] { refreshKind(); });
    // The test for an empty sample needs the result count, which is known only after this call.
    // refreshKind is called by hand because no scroll has reached the new connection yet.
    Compute();
    refreshKind();
    if (st_.results() == 0) {
        empty_ = true;
        pnlSlct->setEnabled(false);
        Panel2->setEnabled(false);
        ui::info(this, QStringLiteral("Анализ невозможен - пустое множество данных."));
    }
}

void TFormDstr::done(int r)
{
    // accept, reject and closing the window all arrive here, so the sample is ended on each way
    // out, before QDialog hides the window and reports the result.
    sample_.end();
    QDialog::done(r);
}

void TFormDstr::Compute()
{
    // The order matters: old figures are cleared, the attributes set, the subjects added one at a
    // time, and finish called last, before any view reads st_.
    st_.clear();
    // checkedId is -1 when no button is checked. The lower bound of 0 then selects the first
    // option.
    st_.plan = std::max(0, RGroupPlnButtons->checkedId());
    st_.choice = std::max(0, RGpTestDButtons->checkedId());
    st_.merge = CBoxSimUn->isChecked();
    try {
        // the sample streamed subject by subject, complete rows only
        UnitC0mm0n::ForEachCardSample(
            *ctx_.subjects, {QStringLiteral("NoSbj")}, *ctx_.results,
            {QStringLiteral("Resp"), QStringLiteral("Mrk"), QStringLiteral("Summ")}, nullptr,
            [&](const UnitC0mm0n::SampleSubject& s) {
                // All rows of a subject are collected and handed over together, so addSubject sees
                // them as one group. The indexes 0, 1 and 2 follow the column list passed above
                // (Resp, Mrk, Summ), so the two must be changed together.
                QVector<NeedsRow> rows;
                for (const QVariantList& r : s.rows) {
                    CzResponse resp;
                    resp.loadResp(r.value(0).toByteArray());
                    rows << NeedsRow{resp.ResponseString, resp.BackgroundOn, r.value(1).toBool(),
                                     r.value(2).toInt()};
                }
                st_.addSubject(rows);
                return true;
            });
    } catch (const db::Error& err) {
        // Subjects added before the error stay in st_. The steps below still run, and the views
        // show what was read so far.
        ui::error(this, err.message());
    }
    st_.finish();
    // Cleared before fillMatrix, which ends by colouring the cells for the current base.
    base_ = 0;
    showAttributes();
    fillBars();
    fillMatrix();
}

void TFormDstr::fillBars()
{
    // The axis is kept symmetrical around 0 because the last two bar values are drawn on the
    // negative side.
    const int h = st_.barScale();
    if (auto* ay = qobject_cast<QValueAxis*>(Chart1->chart()->axes(Qt::Vertical).value(0)))
        ay->setRange(-h, h);
    const QList<QBarSet*> sets = Bars->barSets();
    for (int e = 1; e <= 48; ++e) {
        const auto v = st_.bars(e);
        for (int k = 0; k < 4; ++k)
            sets[k]->replace(e - 1, v[k]);
    }
}

void TFormDstr::fillMatrix()
{
    const bool serial = CBoxSlct->isChecked();
    // Only pairs with i up to j are visited, and each result fills two mirrored cells, so 48 * 47
    // / 2 = 1128 pairs are worked out rather than twice that. For i = 3 and j = 10, the upper text
    // goes to row 2, column 9 and the lower text to row 9, column 2, counted from 0.
    for (int i = 1; i <= 48; ++i)
        for (int j = i; j <= 48; ++j) {
            if (i == j) {
                StrGridC0rr->setItem(i - 1, i - 1, new QTableWidgetItem(QStringLiteral("   *")));
                continue;
            }
            const NeedsCells cells = PairCells(st_.pair(i, j), i, j, serial);
            StrGridC0rr->setItem(i - 1, j - 1, new QTableWidgetItem(cells.upper));
            StrGridC0rr->setItem(j - 1, i - 1, new QTableWidgetItem(cells.lower));
        }
    // setItem deletes the former items and their colours, so the marking has to be painted again
    // after a refill.
    paintBase();
}

void TFormDstr::paintBase()
{
    const int b = std::abs(base_);
    const bool serial = CBoxSlct->isChecked();
    // Normally the row and the column of the base are marked. In serial mode a cell is marked when
    // both its elements have the same need and at least one is in the base's series, which gives
    // diagonal lines through that series' blocks.
    auto marked = [&](int e1, int e2) {
        if (b == 0)
            return false;
        if (serial)
            return ElementNeed(e1) == ElementNeed(e2) &&
                   (ElementSeries(e1) == ElementSeries(b) || ElementSeries(e2) == ElementSeries(b));
        return e1 == b || e2 == b;
    };
    for (int i = 1; i <= 48; ++i)
        for (int j = 1; j <= 48; ++j) {
            QTableWidgetItem* item = StrGridC0rr->item(i - 1, j - 1);
            if (!item)
                continue;
            QColor colour = Qt::white;
            // The diagonal compares an element with itself and stays white even in the base's own
            // row.
            if (marked(i, j) && i != j)
                colour = j > i ? kYellow : kLime;
            item->setBackground(colour);
            item->setForeground(Qt::black);
        }
    // the series map: the base's series row and column, the block in view framed
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            // The map cells are created on the first pass and only recoloured afterwards.
            auto* item = dgMap->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                dgMap->setItem(r, c, item);
            }
            QColor colour = Qt::white;
            if (b != 0 && r != c && (r == ElementSeries(b) - 1 || c == ElementSeries(b) - 1))
                colour = c > r ? kYellow : kLime;
            item->setBackground(colour);
        }
}

void TFormDstr::showAttributes()
{
    // Restores the view without a base, undoing what ChooseBase and drawHistogram have shown or
    // hidden. It does not change base_, so callers set that to 0 themselves.
    pnlSlct->show();
    pnlStart->hide();
    dgMap->hide();
    findChild<QWidget*>(QStringLiteral("PnlHist"))->hide();
    Chart1->show();
    PnlRef->hide();
    pnlPict->hide();
    lblMatrix->setText(QStringLiteral("Матрица корреляций"));
    StrGridC0rr->setCornerButtonEnabled(true);
}

void TFormDstr::attributesChanged()
{
    // Before the first opening, or with an empty sample, there is nothing to recompute, so the Ok
    // button stays hidden.
    if (!activated_ || empty_)
        return;
    pnlStart->show();
}

void TFormDstr::refreshKind()
{
    const db::Table& t = *ctx_.results;
    // With no current record there is no response to load, so the label shows the text for an
    // unfinished testing.
    if (!t.isOpen() || t.isEmpty()) {
        Lblinf0->setText(QStringLiteral("Незаконченное\r\nтестирование"));
        return;
    }
    CzResponse r;
    r.loadResp(t.asBytes(QStringLiteral("Resp")));
    Lblinf0->setText(r.BackgroundOn ? QStringLiteral("Заднеплановое\r\nтестирование")
                                    : QStringLiteral("Переднеплановое\r\nтестирование"));
}

// ---- a base element -------------------------------------------------------------------------------

QString TFormDstr::baseText() const
{
    // Meaningful only with a base chosen. ChooseBase sets base_ before calling this, and
    // listReference returns early when it is 0.
    const int b = std::abs(base_);
    if (CBoxSlct->isChecked())
        return QStringLiteral(" [ ") + QString::number(ElementSeries(b)) + QStringLiteral(" серия ] ");
    return QStringLiteral(" [ ") + ElementLabel(b) + QStringLiteral(" ] ");
}

void TFormDstr::ChooseBase(int element)
{
    if (element == 0) {
        base_ = 0;
        showAttributes();
        paintBase();
        return;
    }
    // Refusing leaves the present base and view as they were. Accepting recomputes first, so the
    // histogram is drawn from figures that match the attributes.
    if (pnlStart->isVisible()) {
        if (!ui::confirm(this, QStringLiteral(" Атрибуты статистики были изменены,\r\n но сама "
                                              "станистика не получена (кнопка [Ок] активна).\r\n "
                                              "Получить статистику при данных атрибутах и продолжить?")))
            return;
        Compute();
    }
    // Must come after Compute, which resets base_ to 0. The drawing calls and baseText below all
    // read it.
    base_ = element;
    // The attributes are hidden while a base is shown, so they cannot be changed under the
    // histogram.
    pnlSlct->hide();
    drawHistogram();
    paintBase();
    lblOsn->setText(baseText());
    lblMatrix->setText(QStringLiteral("Матрица корреляций по основанию ") + baseText());
    listReference();
}

void TFormDstr::drawHistogram()
{
    const int b = std::abs(base_);
    QList<QPointF> r, p;
    if (!CBoxSlct->isChecked()) {
        for (int i = 1; i <= 48; ++i) {
            const ElementPair pair = st_.pair(b, i);
            // The base paired with itself is plotted as 1, and a pair without a defined
            // coefficient as 0, so the line keeps one point for each of the 48 elements.
            r << QPointF(i, i == b ? 1.0 : (pair.defined ? pair.r : 0.0));
            p << QPointF(i, i == b ? 1.0 : pair.p.value());
        }
    } else {
        // In serial mode the base's whole series is compared with each series need by need.
        const int sb = ElementSeries(b);
        for (int t = 1; t <= 6; ++t)
            for (int f = 1; f <= 8; ++f) {
                const int x = (t - 1) * 8 + f;
                // Both elements take the same place f in their series. With sb = 2, t = 4 and f =
                // 3, the pair is 11 and 27, plotted at x = 27.
                const ElementPair pair = st_.pair((sb - 1) * 8 + f, x);
                r << QPointF(x, t == sb ? 1.0 : (pair.defined ? pair.r : 0.0));
                p << QPointF(x, t == sb ? 1.0 : pair.p.value());
            }
    }
    // Replacing the whole list redraws the series once, where appending points would update it for
    // each one.
    Series5->replace(r);
    Series6->replace(p);
    // The level is a percentage and the axis runs from -1 to 1, so 40 is drawn at 0.4. The clamp
    // affects the line only; ReferenceLevel keeps its value.
    const double level = std::clamp(ReferenceLevel, -100, 100) / 100.0;
    Shplvl->replace({QPointF(0.5, level), QPointF(48.5, level)});
    Chart1->hide();
    findChild<QWidget*>(QStringLiteral("PnlHist"))->show();
    dgMap->show();
    PnlRef->show();
}

void TFormDstr::listReference()
{
    if (base_ == 0)
        return;
    MemoRef->setPlainText(
        ReferenceLines(st_, std::abs(base_), ReferenceLevel, CBoxSlct->isChecked(), baseText())
            .join(QLatin1Char('\n')));
}

void TFormDstr::SetLevel(int level)
{
    // Stores the level, moves the dashed line and lists the needs again. The text in CBoxLvl is
    // left alone, so a caller whose level did not come from the box writes it there itself.
    ReferenceLevel = level;
    const double y = std::clamp(level, -100, 100) / 100.0;
    Shplvl->replace({QPointF(0.5, y), QPointF(48.5, y)});
    listReference();
}

bool TFormDstr::EnterLevel(const QString& text)
{
    bool ok = false;
    // Spaces around the number are accepted, but empty text, fractions such as 12.5 and words
    // clear ok. A refused entry leaves the level and the list unchanged.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < -100 || v > 100) {
        ui::info(this, QStringLiteral("Значение должно быть целым и \r\nлежать в пределах от -100 до 100"));
        return false;
    }
    SetLevel(v);
    return true;
}

void TFormDstr::ToggleMark()
{
    // Without a record or a callback there is nothing to mark.
    if (ctx_.results->isEmpty() || !ctx_.toggleMark)
        return;
    ctx_.toggleMark(*ctx_.results);
    DBGridDateD->viewport()->update();
    // Compute reads the Mrk column, so a changed mark can make the shown statistics out of date
    // just as a changed option does.
    attributesChanged();
}

QImage TFormDstr::portrait(int element) const
{
    const int s = ElementSeries(element), f = ElementNeed(element);
    // Portraits are stored series by series, and the table from FactorPositions turns a need into
    // its place within the series. Series 3 with place 5 gives record 2 * 8 + 5 = 21.
    const int record = (s - 1) * 8 + FactorPositions()[s - 1][f - 1];
    QImage image;
    if (ctx_.portraits && ctx_.portraits->isOpen() && ctx_.portraits->recordCount() >= record) {
        // This moves the current record of the portraits table although the method is const, so
        // other users of that table should not count on its position.
        ctx_.portraits->setRecNo(record);
        image = QImage::fromData(ctx_.portraits->asBytes(QStringLiteral("Fig")));
    }
    // Reached when the table is absent, closed or too short, and also when the stored bytes do not
    // decode as an image. The grey picture gives callers something to draw in each case.
    if (image.isNull()) {
        image = QImage(193, 250, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
    }
    return image;
}

void TFormDstr::ShowBarPortrait(int element, bool sympathetic)
{
    // the matrix scrolls to the element's series
    const int s = ElementSeries(element);
    // The target is the first cell of the series' block on the diagonal: series 4 scrolls to row
    // and column 24.
    StrGridC0rr->scrollToItem(StrGridC0rr->item((s - 1) * 8, (s - 1) * 8), QAbstractItemView::PositionAtTop);
    const auto v = st_.bars(element);
    // The lower half of the bar holds negative values, so its sum is negated to show a positive
    // figure. With values 10, 5, -8 and -4, the upper half shows 15.0 and the lower one 12.0.
    const double value = sympathetic ? v[0] + v[1] : -(v[2] + v[3]);
    lblPict->setPixmap(QPixmap::fromImage(portrait(element)).scaled(122, 154));
    auto* text = pnlPict->findChild<QLabel*>(QStringLiteral("lblPictText"));
    text->setText(ElementLabel(element) + text::format(QStringLiteral(" %0.1f"), {value}));
    paintText(text, s % 2 == 1 ? 0x000000 : 0x800000);
    pnlPict->adjustSize();
    // Needs the final size, so it follows adjustSize. The chart and the panel are both children of
    // the dialog, so their coordinates match.
    pnlPict->move(Chart1->geometry().center() - QPoint(pnlPict->width() / 2, pnlPict->height() / 2));
    pnlPict->show();
    pnlPict->raise();
}

bool TFormDstr::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    // A click anywhere on the panel itself closes it.
    if (watched == pnlPict && t == QEvent::MouseButtonPress) {
        pnlPict->hide();
        return true;
    }
    if (watched == DBGridDateD->viewport() && t == QEvent::MouseButtonDblClick) {
        ToggleMark();
        return true;
    }
    if (watched == DBGridDateD && t == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return is consumed here because QDialog would otherwise use it to press its default
        // button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ToggleMark();
            return true;
        }
    }
    if (watched == Chart2->viewport() && t == QEvent::MouseButtonPress && base_ != 0) {
        // a click on the background sets the level there; one left of the plot, on the axis,
        // sets it to −100 without relisting
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QRectF plot = Chart2->chart()->plotArea();
        // The mouse position is in view coordinates and has to pass through the scene first.
        // Series5 names the axes used for the conversion; the other lines share them.
        const QPointF value = Chart2->chart()->mapToValue(Chart2->mapToScene(at), Series5);
        if (at.x() < plot.left()) {
            ReferenceLevel = -100;
            Shplvl->replace({QPointF(0.5, -1.0), QPointF(48.5, -1.0)});
            CBoxLvl->setEditText(QStringLiteral("-100"));
        } else if (plot.contains(Chart2->mapToScene(at))) {
            // The axis reaches slightly past 1, so a click at 1.04 gives 104 and is cut to 100. A
            // click at 0.374 gives 37.
            const int level = std::clamp(text::roundHalfEven(value.y() * 100), -100, 100);
            CBoxLvl->setEditText(QString::number(level));
            SetLevel(level);
        }
    }
    // The press on the chart is passed on, because the series still need it to emit clicked and
    // show the portraits.
    return QDialog::eventFilter(watched, e);
}

}  // namespace marvik
