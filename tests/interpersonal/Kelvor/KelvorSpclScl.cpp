/*
 * Shows how often a sample of testings carries the first mark in each situation and statement
 * cell, and how well each member fits what the sample agrees on. The constructor opens the data
 * and builds widgets and menus; counting waits until the first show. Commands that change the
 * sample or open a scale go through recompute(), which counts, loads a stored scale if CurSclNo
 * names one, and evaluates the reference. Everything derived from the reference is then refreshed
 * by afterReference(), which newLevel() enters directly because a level leaves the counts alone.
 * The selected cell and member are shared state that the drawing methods read, so the selecting
 * methods set them first and redraw afterwards.
 */
#include "KelvorSpclScl.h"

#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/SpclSclParts.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitSave.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace kelvor {

using namespace UnitSpclScl;

namespace {

constexpr int kPerPage = 6;      // situations on the distribution chart at a time
constexpr int kCell = 14;        // the colour matrix's cells
constexpr int kBarsPerPage = 11; // members on the fit chart at a time

QColor colour(qint64 c) { return UnitC0mm0n::ToQColor(c); }

// The distribution numbers its cells from 1, while cellIndex() starts at 0. Arrays of raw answers
// are indexed with cellIndex() itself, so the two must not be mixed.
int item(int situation, int statement) { return cellIndex(situation, statement) + 1; }

// The stored distribution of this test: per cell the testings with the first mark.
std::array<qint16, 1024> storedWords(const TDistribution& d) {
    // Slots beyond kCells stay zero. A count has to fit in qint16, so at most 32767 testings can
    // be represented.
    std::array<qint16, 1024> words{};
    for (int i = 1; i <= kCells; ++i) words[size_t(i - 1)] = qint16(d.count(1, i));
    return words;
}

// The framework's counts of a stored distribution: the first mark and its absence per cell.
std::array<qint16, 1024> countsOf(const std::array<qint16, 1024>& words, int n) {
    // Cell i takes slots 2i and 2i+1, so the 324 cells fill 648 of the 1024 slots. The absence is
    // not stored but derived from the sample size: with n = 20 and a word of 7 the pair becomes 7
    // and 13.
    std::array<qint16, 1024> counts{};
    for (int i = 0; i < kCells; ++i) {
        counts[size_t(2 * i)] = words[size_t(i)];
        counts[size_t(2 * i + 1)] = qint16(n - words[size_t(i)]);
    }
    return counts;
}

QString percentText(int p) { return text::format(QStringLiteral("%1.0f"), {double(p)}); }

}  // namespace

const std::array<int, kSituations>& GroupedSituations() {
    // Built once on first use and shared afterwards. Each statement matches at most one of the
    // four scale values, so n cannot run past the array; the result is a full permutation as long
    // as StatementScale() returns 0 to 3 for every statement.
    static const std::array<int, kSituations> order = [] {
        std::array<int, kSituations> o{};
        int n = 0;
        for (int k : {1, 2, 3, 0})
            for (int j = 1; j <= kStatements; ++j)
                if (StatementScale(j) == k) o[size_t(n++)] = j;
        return o;
    }();
    return order;
}

// Outside the middle band the colour runs from pure red at c = 0 to pure green at c = n, changing
// fastest near the ends. With c = 5 and n = 20, hd is -0.25 and m is 0.375, which gives green 96
// and red 159. An empty sample gets a neutral dark grey, which also avoids dividing by zero.
qint64 CellColour(int c, int n) {
    if (n < 1) return 0x404040;
    const double p = double(c) / n, hd = p - 0.5;
    double m = 0;
    bool olive = false;
    // Tests 3/8 < c/n < 5/8 in whole numbers, so the borders are exact and excluded. For n = 8
    // just c = 4 passes, since 24 < 32 < 40, while c = 3 fails on 24 < 24.
    if (3 * n < 8 * c && 8 * c < 5 * n) {
        m = 2 * c < n ? 30 * hd * hd : 1 - 30 * hd * hd;
        olive = true;
    } else {
        m = 2 * c < n ? 0.5 - 2 * hd * hd : 0.5 + 2 * hd * hd;
    }
    const int r = std::min(255, text::roundHalfEven(255 * std::abs(m)));
    // In the middle band red equals green, giving shades from black to yellow; elsewhere the two
    // add up to 255.
    const int red = olive ? r : 255 - r;
    return qint64(red) | qint64(r) << 8;
}

TFormSpclScl::TFormSpclScl(const TSpclSclTest& test, const db::DatabasePtr& database,
                           const db::Table& subjects, QVector<QByteArray> pictures,
                           QWidget* owner)
    : QDialog(owner), test_(test), database_(database), pictures_(std::move(pictures)) {
    // The distribution must exist before buildUi(), which hands its raw pointer to the similarity
    // grid. The menu handlers in turn use widgets made by buildUi(), so buildMenu() comes second.
    DistributionData data = OpenDistribution(this, test_, database_, subjects);
    sample_ = std::move(data.sample);
    dist_ = std::move(data.dist);
    TblSpScl = std::move(data.scales);
    buildUi();
    buildMenu();
    resize(1240, 940);
}

// The unique_ptr members are freed before the QDialog base deletes its child widgets, so the grid
// would outlive the distribution for a moment. Stopping the thread and detaching the model first
// closes that gap.
TFormSpclScl::~TFormSpclScl() {
    // Neither the comparison's thread nor the grid may read a sample that is gone.
    distances_->stop();
    StrGridCM->setModel(nullptr);
}

void TFormSpclScl::buildUi() {
    const WindowFrame frame = MakeWindowFrame(this, QMargins(4, 2, 4, 4));
    auto* g = new QGridLayout;
    frame.root->addLayout(g, 1);

    lblSclNm = frame.lblSclNm;
    g->addWidget(lblSclNm, 0, 0, 1, 2);

    // The distribution: one bar series a statement, the situations along the bottom.
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Распределение вероятности утверждений по ситуациям"));
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* series = new QBarSeries;
    series->setBarWidth(0.92);
    // StatementSeries[j - 1] belongs to statement j. Both setPage() and the click handler rely on
    // this order.
    for (int j = 1; j <= kStatements; ++j) {
        auto* set = new QBarSet(QStringLiteral("Series%1").arg(j));
        set->setColor(colour(0xC0C0C0));
        set->setBorderColor(Qt::transparent);
        set->setPen(Qt::NoPen);
        series->append(set);
        StatementSeries << set;
    }
    chart->addSeries(series);
    auto* ax = new QBarCategoryAxis;
    ax->setTitleText(QStringLiteral("с и т у а ц и и"));
    auto* ay = new QValueAxis;
    ay->setRange(0, 100);
    ay->setLabelFormat(QStringLiteral("%d"));
    ay->setTitleText(QStringLiteral("%"));
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    series->attachAxis(ax);
    series->attachAxis(ay);
    ShLvl = new QLineSeries;
    ShLvl->setPen(QPen(Qt::red, 1, Qt::DashLine));
    chart->addSeries(ShLvl);
    ShLvl->attachAxis(ax);
    ShLvl->attachAxis(ay);
    // The bar index counts from 0 within the page, so the scroll value and 1 are added to get a
    // chart position. Scrolled to 6, a click on index 2 means position 9, which situationAt()
    // turns into a situation number.
    connect(series, &QBarSeries::clicked, this, [this](int index, QBarSet* set) {
        const int j = int(StatementSeries.indexOf(set)) + 1;
        selectCell(situationAt(ScrBarResp->value() + index + 1), j);
    });
    ChartResp = new QChartView(chart, this);
    ChartResp->setObjectName(QStringLiteral("ChartResp"));
    ChartResp->setAccessibleName(chart->title());
    ChartResp->setMinimumSize(600, 300);
    // A chart view receives its mouse events on the viewport, so a filter on the view itself would
    // miss the right click.
    ChartResp->viewport()->installEventFilter(this);
    ChartResp->setToolTip(QStringLiteral("Правая кнопка мыши задает уровень согласованности"));
    ScrBarResp = new QScrollBar(Qt::Horizontal, this);
    ScrBarResp->setObjectName(QStringLiteral("ScrBarResp"));
    // The value is the number of positions before the page, 0 to 12, so the last page shows
    // positions 13 to 18.
    ScrBarResp->setRange(0, kSituations - kPerPage);
    ScrBarResp->setPageStep(kPerPage);
    connect(ScrBarResp, &QScrollBar::valueChanged, this, &TFormSpclScl::setPage);

    auto* left = new QVBoxLayout;
    left->addWidget(ChartResp, 1);
    left->addWidget(ScrBarResp);
    const SampleInfo info = MakeSampleInfo(this, QStringLiteral("Cогласованность"),
                                           QStringLiteral("Референтные ситуации"));
    lblSample = info.lblSample;
    lblhomog = info.lblhomog;
    EditQSTN = info.EditQSTN;
    info.layout->setColumnStretch(1, 1);
    left->addLayout(info.layout);

    // The colour matrix with its captions, and the cell's situation and statement beside it.
    auto* matrixRow = new QHBoxLayout;
    auto* sideCaption = new QLabel(QStringLiteral("У\nт\nв\nе\nр\nж\nд\nе\nн\nи\nя"), this);
    sideCaption->setAlignment(Qt::AlignCenter);
    auto* matrixBox = new QVBoxLayout;
    auto* topCaption = new QLabel(QStringLiteral("С и т у а ц и и"), this);
    topCaption->setAlignment(Qt::AlignCenter);
    strGridV = new QLabel(this);
    strGridV->setObjectName(QStringLiteral("strGridV"));
    strGridV->setAccessibleName(QStringLiteral("Матрица ответов"));
    // One extra row and column hold the captions, giving 19 * 14 + 1 = 267 pixels each way. The
    // fixed size lets eventFilter() find a cell by dividing the mouse position by kCell.
    strGridV->setFixedSize((kSituations + 1) * kCell + 1, (kStatements + 1) * kCell + 1);
    strGridV->installEventFilter(this);
    matrixBox->addWidget(topCaption);
    matrixBox->addWidget(strGridV);
    matrixBox->addStretch(1);
    matrixRow->addWidget(sideCaption);
    matrixRow->addLayout(matrixBox);
    const ItemPanel itemPanel = MakeItemPanel(this);
    PnlQstn = itemPanel.PnlQstn;
    lblNoQstn = itemPanel.lblNoQstn;
    lblNoQstn->setText(QStringLiteral("Ситуация и утверждение"));
    lblRsp1 = itemPanel.lblRsp1;
    lblRsp1->setWordWrap(true);
    DBImage1 = new QLabel(PnlQstn);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setAlignment(Qt::AlignCenter);
    DBImage1->setMinimumSize(240, 180);
    DBImage1->hide();
    itemPanel.layout->addWidget(DBImage1, 1);
    matrixRow->addWidget(PnlQstn, 1);
    left->addLayout(matrixRow);
    g->addLayout(left, 1, 0);

    // The members' fits, their similarity and the scales' contributions.
    const ChartWithBar fit = MakeFitChart(this, QSize(420, 280));
    fitChart_ = fit.chart;
    ChartSBJ = fit.view;
    ScrBarSBJ = fit.bar;
    connect(ScrBarSBJ, &QScrollBar::valueChanged, this, [this] { drawFits(); });
    auto* right = new QVBoxLayout;
    right->addLayout(fit.layout, 2);
    const LevelLine level = MakeLevelLine(
        this, [this] { return dist_->level(); }, [this](int h) { newLevel(h); });
    lblVal = level.lblVal;
    lblVal->setMinimumWidth(30);
    EditHom = level.EditHom;
    lblGenFit = level.lblGenFit;
    distances_ = level.distances;
    right->addLayout(level.layout);

    const ContributionPanel contributions = MakeContributionPanel(this, 180, false);
    PnlSclWght = contributions.PnlSclWght;
    wghtChart_ = contributions.chart.chart;
    ChartSclWght = contributions.chart.view;
    // Unticking the menu item hides the panel through its toggled handler, so the menu and the
    // panel stay in step.
    connect(contributions.btnCls, &QPushButton::clicked, this,
            [this] { mnSclWght->setChecked(false); });
    PnlSclWght->hide();
    right->addWidget(PnlSclWght, 1);

    const SimilarityBlock similarity = AddSimilarityBlock(
        right, 2, this, dist_.get(), byRow_, [this](int m) { selectMember(m); });
    matrix_ = similarity.model;
    StrGridCM = similarity.StrGridCM;
    g->addLayout(right, 1, 1);

    auto* description = new ScaleDescription(this);
    // PnlEdit is declared as a plain QFrame, but showDescription() and postDescription() cast it
    // back to ScaleDescription. It must therefore keep pointing to an object of that type.
    PnlEdit = description;
    DscrScl = description->DBMemo1;
    DscrScl->setObjectName(QStringLiteral("DscrScl"));
    DscrScl->setMaximumHeight(120);
    g->addWidget(PnlEdit, 2, 0, 1, 2);
    connect(description->DBNvgtr, &QToolButton::clicked, this, &TFormSpclScl::postDescription);
    // The text is posted before the panel closes. Unticking mnEdit from code does not emit
    // triggered, so the panel has to be hidden explicitly.
    connect(description->btnCloseEdit, &QPushButton::clicked, this, [this] {
        postDescription();
        mnEdit->setChecked(false);
        showDescription(false);
    });
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(1, 1);
}

void TFormSpclScl::buildMenu() {
    // Relies on a child menu bar with this object name already being there when buildMenu() runs.
    auto* bar = findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    menus_ = AddScaleMenus(bar, this);
    mnFirst = menus_.mnFirst, mnSlct = menus_.mnSlct, mnLast = menus_.mnLast;
    mnWithDistr = menus_.mnWithDistr, mnOpen = menus_.mnOpen, mnSave = menus_.mnSave;
    mnSaveAs = menus_.mnSaveAs, mnCloseScl = menus_.mnCloseScl, mnDElScl = menus_.mnDElScl;
    mnExit = menus_.mnExit;
    mnFirstA = menus_.mnFirstA, mnSlctA = menus_.mnSlctA, mnLastA = menus_.mnLastA;
    const auto radio = AddRadio;

    QMenu* view = bar->addMenu(QStringLiteral("Вид"));
    auto* viewGroup = new QActionGroup(this);
    mnPositive = radio(view, viewGroup, QStringLiteral("Позитивные утверждения"));
    mnNegative = radio(view, viewGroup, QStringLiteral("Негативные утверждения"));
    mnPositive->setChecked(true);
    view->addSeparator();
    mnGroupScl = view->addAction(QStringLiteral("Группировка по шкалам"));
    mnGroupScl->setCheckable(true);
    mnEdit = view->addAction(QStringLiteral("Описание шкалы"));
    mnEdit->setCheckable(true);
    QMenu* cor = view->addMenu(QStringLiteral("Коридор"));
    auto* corGroup = new QActionGroup(this);
    const QString corridors[3] = {QStringLiteral("Минимакс"), QStringLiteral("SD"),
                                  QStringLiteral("2SD")};
    // The index m is the corridor mode passed to DrawCorridor(): 0 for minimax, 1 for SD, 2 for
    // 2SD. The initial tick on the first entry matches the initial value of corridorMode_.
    for (int m = 0; m < 3; ++m) {
        mnCor[m] = radio(cor, corGroup, corridors[m]);
        connect(mnCor[m], &QAction::triggered, this, [this, m] {
            corridorMode_ = m;
            drawFits();
        });
    }
    mnCor[0]->setChecked(true);
    mnSclWght = view->addAction(QStringLiteral("Вклад шкал в соответствие"));
    mnSclWght->setCheckable(true);
    QMenu* testing = view->addMenu(QStringLiteral("Показать тестирование от"));
    mnTesting = testing->addAction(QString());
    mnTesting->setCheckable(true);
    mnHelp = bar->addAction(QStringLiteral("Помощь"));

    ConnectScaleMenus(menus_, this);
    // The mean distances are part of the fit chart, so it is redrawn at once and also through the
    // callback given to WeighSimilarity().
    connect(mnWithDistr, &QAction::toggled, this, [this](bool on) {
        WeighSimilarity(matrix_, *dist_, on, distances_, meanDist_, [this] { drawFits(); });
        drawFits();
    });
    connect(mnPositive, &QAction::triggered, this, [this] { setNegative(false); });
    connect(mnNegative, &QAction::triggered, this, [this] { setNegative(true); });
    // The selection is kept as a situation number, not a chart position, so it survives a change
    // of order. The page stays where it is, and the selected situation may end up outside it.
    connect(mnGroupScl, &QAction::toggled, this, [this] {
        drawDistribution();
        showCell();
    });
    connect(mnEdit, &QAction::triggered, this, [this] {
        postDescription();
        showDescription(mnEdit->isChecked());
    });
    connect(mnSclWght, &QAction::toggled, this, [this](bool on) {
        PnlSclWght->setVisible(on);
        if (on) drawContributions();
    });
    // Clicking a ticked item would untick it, so the tick is put back and the item works as a
    // plain refresh command.
    connect(mnTesting, &QAction::triggered, this, [this] {
        mnTesting->setChecked(true);
        drawMatrix();
        showCell();
    });
    connect(mnHelp, &QAction::triggered, this, [] {
        UnitC0mm0n::ShowHelpTopic(kNoTest, UnitC0mm0n::ProgramDir, 20);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
}

// ---- Computing ---------------------------------------------------------------------------------

int TFormSpclScl::situationWeight(int situation) const {
    // Adds the reference weights of the situation's 18 cells. An empty sample gives 0 for every
    // situation, so none of them counts as referent.
    int w = 0;
    if (dist_->sampleSize() < 1) return 0;
    for (int j = 1; j <= kStatements; ++j) w += dist_->refWeight(item(situation, j));
    return w;
}

int TFormSpclScl::referentCount() const {
    int n = 0;
    for (int s = 1; s <= kSituations; ++s) n += situationWeight(s) > 0;
    return n;
}

// Out-of-range positions are clamped, so 0 is treated as 1 and 19 as 18. The null test covers
// calls made before buildMenu() has created the action.
int TFormSpclScl::situationAt(int position) const {
    const int p = std::clamp(position, 1, kSituations);
    return mnGroupScl && mnGroupScl->isChecked() ? GroupedSituations()[size_t(p - 1)] : p;
}

bool TFormSpclScl::shownFirst(int situation, int statement) const {
    // With no member shown, or no answers for that member, the result is false, the same as for a
    // cell without the mark.
    const quint8* a = curSbj_ >= 0 ? dist_->answersOf(curSbj_) : nullptr;
    return a && a[cellIndex(situation, statement)] == 1;
}

void TFormSpclScl::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later shows, for example after hiding the dialog, keep the current sample, scale and
    // selection.
    if (activated_) return;
    activated_ = true;
    const int l = dist_->listedCount();
    // The range ends where the last page is full: 30 members give 0 to 19, so the last page holds
    // indices 19 to 29. With 11 members or fewer the bar cannot move.
    ScrBarSBJ->setRange(0, std::max(0, l - kBarsPerPage));
    ScrBarSBJ->setPageStep(kBarsPerPage);
    curSbj_ = l > 0 ? 0 : -1;  // the first member of the card index
    newCurrentSample(SampleRule::First);
}

SampleRule TFormSpclScl::checkedRule() const { return menus_.activeRule(); }

// Counts the members under the ticked rule, then either replaces those counts with a stored
// scale's or evaluates the fresh ones. CurSclNo, which is kept outside this class, decides between
// the two, so callers set it beforehand.
void TFormSpclScl::recompute() {
    distances_->stop();  // it reads the testings and counts about to change
    dist_->setRule(checkedRule());
    dist_->countSample();
    distances_->start(*dist_, mnWithDistr->isChecked(), meanDist_, [this] { drawFits(); });
    matrix_->refresh();
    TSpclScale stored;
    // If loading fails, the other branch resets CurSclNo to 0 and the window goes on with the
    // current sample.
    if (CurSclNo > 0 && LoadScale(*TblSpScl, CurSclNo, stored)) {
        dist_->loadStored(countsOf(stored.ValScl, stored.Smpl), stored.Smpl, stored.Homog,
                          stored.TpScl, stored.Stats);
        sclLoaded_ = true;
        EditHom->setText(QString::number(stored.TpScl));
        // A stored scale keeps the level it was saved with, so the level field is locked.
        // newLevel() tests sclLoaded_ as well, because a right click on the chart does not pass
        // through this field.
        EditHom->setEnabled(false);
        dist_->evalReference(stored.TpScl);
    } else {
        // An empty sample is reported but does not stop the work: the displays below are still
        // redrawn, as empty ones.
        if (dist_->sampleSize() < 1)
            ui::info(this,
                     QStringLiteral("Невозможно создать шкалу на основе этой выборки испытуемых"));
        CurSclNo = 0;
        sclLoaded_ = false;
        EditHom->setEnabled(true);
        dist_->evalReference(dist_->level());
        mnEdit->setChecked(false);
        showDescription(false);
    }
    // The bars depend on the counts and not on the level, which is why they are drawn here and not
    // in afterReference().
    drawDistribution();
    afterReference();
}

// Everything that follows from the reference data: fits, statistics, labels, the displays.
void TFormSpclScl::afterReference() {
    stats_ = dist_->sampleStats();
    // One zero per listed member, so that the list has an entry for each of them even when there
    // are no statistics.
    percent_.assign(size_t(dist_->listedCount()), 0);
    if (stats_) {
        percent_ = stats_->percent;
        // Must come before refreshLabels(), which builds the caption from the stored statistics;
        // scaleToStore() reads them later too.
        if (stats_->stats) dist_->setStoredStats(*stats_->stats);
    }
    lblGenFit->setText(stats_ ? stats_->generalFit : QString());
    ShLvl->clear();
    if (dist_->sampleSize() >= 1) {
        // Categories sit at 0 to 5 on the axis, each half a unit wide to either side, so -0.5 to
        // 5.5 draws the level across the whole page.
        ShLvl->append(-0.5, dist_->level());
        ShLvl->append(kPerPage - 0.5, dist_->level());
    }
    refreshLabels();
    drawMatrix();
    drawFits();
    // A hidden panel is skipped, because the handler of mnSclWght draws it when it is opened.
    if (PnlSclWght->isVisible()) drawContributions();
    lblVal->setText(curSbj_ >= 0 && curSbj_ < int(percent_.size()) ? percentText(percent_[curSbj_])
                                                                    : QString());
}

void TFormSpclScl::refreshLabels() {
    const int n = dist_->sampleSize();
    lblSample->setText(dist_->sampleLabel());
    if (n < 1) {
        lblhomog->setText(QStringLiteral("Cогласованность"));
        EditQSTN->clear();
    } else {
        // The percentage relates the homogeneity sum to all answers, testings times cells. With n
        // = 10 and a sum of 2430 it is 243000 / 3240 = 75. The branch above keeps the divisor from
        // being zero.
        lblhomog->setText(QStringLiteral("Cогласованность ") +
                          QString::number(RoundDiv(dist_->homogSum() * 100, qint64(n) * kCells)) +
                          QStringLiteral("% (") + QString::number(referentCount()) +
                          QStringLiteral(")"));
        QString list;
        for (int s = 1; s <= kSituations; ++s)
            if (situationWeight(s) > 0) list += QLatin1Char(' ') + QString::number(s);
        EditQSTN->setText(referentCount() == kSituations ? QStringLiteral(" Все") : list);
    }
    // The bare name is used when no scale is loaded and there is either no general fit or no
    // testing. A loaded scale brings its own statistics, so its caption shows them even if the
    // present sample is empty.
    const bool hidden = !stats_ || stats_->generalFit.isEmpty();
    const QString name = CurSclNo > 0 ? CurSclName : kCurrentSample;
    lblSclNm->setText((hidden && !sclLoaded_) || (n < 1 && !sclLoaded_)
                          ? name
                          : TDistribution::caption(name, dist_->storedStats()));
}

void TFormSpclScl::refreshMenuState() {
    // After recompute() either a scale is loaded or CurSclNo is 0, and saving is disabled in both
    // cases. It becomes available when a scale number is set while the displayed data still come
    // from the sample.
    mnSave->setEnabled(CurSclNo > 0 && !sclLoaded_);
    mnDElScl->setEnabled(CurSclNo > 0);
    mnEdit->setEnabled(CurSclNo > 0);
    mnCloseScl->setEnabled(sclLoaded_);
    mnOpen->setEnabled(!ListScales(*TblSpScl).isEmpty());
}

// ---- Drawing -----------------------------------------------------------------------------------

void TFormSpclScl::drawDistribution() { setPage(ScrBarResp->value()); }

// Shows positions first + 1 to first + 6 and is also the slot for the scroll bar. The bar sets are
// emptied and refilled, so the chart and its click connection stay in place.
void TFormSpclScl::setPage(int first) {
    const int n = dist_->sampleSize();
    const bool negative = mnNegative && mnNegative->isChecked();
    QStringList categories;
    for (int p = first + 1; p <= first + kPerPage; ++p)
        categories << QString::number(situationAt(p));
    for (int j = 1; j <= kStatements; ++j) {
        QBarSet* set = StatementSeries[j - 1];
        set->remove(0, set->count());
        set->deselectAllBars();
        const bool selected = j == selStatement_;
        // Odd positions silver, even grey; the selected cell's bar aqua.
        set->setSelectedColor(selected ? QColor(Qt::cyan) : colour(0x808080));
        for (int p = first + 1; p <= first + kPerPage; ++p) {
            const int c = n < 1 ? 0 : dist_->count(1, item(situationAt(p), j));
            // For 7 marks among 20 testings the bar is 35, or 65 in the negative view. An empty
            // sample gives zero bars without a division.
            set->append(n < 1 ? 0.0 : 100.0 * (negative ? n - c : c) / n);
            const int index = p - first - 1;
            // Bar selection serves as a second colour. An unselected statement has its even
            // positions selected to turn them grey; the selected statement has just the chosen
            // situation selected, in aqua, and no alternation.
            if (selected ? situationAt(p) == selSituation_ : p % 2 == 0) set->selectBar(index);
        }
    }
    auto* ax = qobject_cast<QBarCategoryAxis*>(ChartResp->chart()->axes(Qt::Horizontal).value(0));
    if (ax) ax->setCategories(categories);
}

void TFormSpclScl::drawMatrix() {
    const int n = dist_->sampleSize();
    QPixmap pm(strGridV->size());
    pm.fill(Qt::black);
    QPainter p(&pm);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    auto number = [](int v) { return v < 10 ? QLatin1Char(' ') + QString::number(v) : QString::number(v); };
    for (int s = 1; s <= kSituations; ++s) {
        const QRect r(s * kCell, 0, kCell, kCell);
        if (s == selSituation_) p.fillRect(r, Qt::blue);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, number(s));
    }
    for (int j = 1; j <= kStatements; ++j) {
        const QRect r(0, j * kCell, kCell, kCell);
        if (j == selStatement_) p.fillRect(r, Qt::blue);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, number(j));
    }
    for (int s = 1; s <= kSituations; ++s)
        for (int j = 1; j <= kStatements; ++j) {
            const QRect r(s * kCell, j * kCell, kCell, kCell);
            const QColor back = colour(CellColour(dist_->count(1, item(s, j)), n));
            p.fillRect(r, back);
            // The plus is drawn in every cell, but takes the background colour and so disappears
            // where the shown member lacks the mark.
            p.setPen(shownFirst(s, j) ? Qt::black : back);
            p.drawText(r, Qt::AlignCenter, QStringLiteral("+"));
            p.setPen(Qt::gray);
            // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle to the
            // right and below, so it is shrunk to stay within the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    // Drawn after all cells, otherwise the grey outlines would cover the white frame.
    if (selSituation_ > 0 && selStatement_ > 0) {
        p.setPen(Qt::white);
        p.drawRect(QRect(selSituation_ * kCell, selStatement_ * kCell, kCell, kCell).adjusted(0, 0, -1, -1));
    }
    // Painting has to finish before the pixmap is handed to the label.
    p.end();
    strGridV->setPixmap(pm);
}

void TFormSpclScl::drawFits() {
    QList<int> shown;
    const int first = ScrBarSBJ->value();
    for (int b = first; b < std::min(dist_->listedCount(), first + kBarsPerPage); ++b) shown << b;
    QBarSet* fit = DrawFitChart(fitChart_, *dist_, shown, percent_, meanDist_, curSbj_);
    // The list is captured by value, so a click refers to the members that were on the chart when
    // it was drawn.
    connect(fit, &QBarSet::clicked, this, [this, shown](int index) {
        // Bars are numbered from the end of the list: with 11 members shown, bar 0 is the last of
        // them and bar 10 the first.
        const int j = int(shown.size()) - 1 - index;
        if (j < 0 || j >= shown.size()) return;
        const int b = shown[j];
        // The same member is a row or a column of the grid depending on byRow_. The grid is moved
        // here because selectMember() does not touch it.
        StrGridCM->setCurrentIndex(byRow_ ? matrix_->index(b, 0) : matrix_->index(0, b));
        selectMember(b);
    });
    DrawCorridor(fitChart_, *dist_, stats_ && !stats_->generalFit.isEmpty(), corridorMode_,
                 int(shown.size()));
}

void TFormSpclScl::drawContributions() {
    DrawContributions(wghtChart_, *dist_, curSbj_, {0, 1, 2}, 0, kScaleCount);
}

void TFormSpclScl::showCell() {
    if (selSituation_ < 1 || selStatement_ < 1) return;
    const int k = StatementScale(selStatement_);
    // A filler statement has scale 0 and is shown without an abbreviation.
    lblNoQstn->setText(QStringLiteral("Ситуация %1 ").arg(selSituation_) +
                       (k ? scaleAbbr(k) : QString()) +
                       QStringLiteral(" (%1)").arg(selStatement_));
    lblRsp1->setText(KelvorStatements().value(selStatement_ - 1).trimmed());
    lblRsp1->setStyleSheet(shownFirst(selSituation_, selStatement_)
                               ? QStringLiteral("color: #008000; font-weight: bold;")
                               : QStringLiteral("color: #800000; font-weight: bold;"));
    // A missing picture yields empty bytes and therefore a null image; the label is then cleared
    // so that the previous situation's picture does not remain.
    const QImage picture = QImage::fromData(pictures_.value(selSituation_ - 1));
    if (!picture.isNull())
        DBImage1->setPixmap(QPixmap::fromImage(picture.scaled(
            QSize(240, 180), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        DBImage1->clear();
    DBImage1->show();
}

// ---- Commands ----------------------------------------------------------------------------------

void TFormSpclScl::newLevel(int h) {
    // Without testings there is nothing to evaluate, and a loaded scale must keep its stored
    // level.
    if (sclLoaded_ || dist_->sampleSize() < 1) return;
    h = std::clamp(h, 0, 100);
    EditHom->setText(QString::number(h));
    dist_->evalReference(h);
    afterReference();
}

void TFormSpclScl::selectCell(int situation, int statement) {
    // This also filters clicks on the matrix captions, which arrive as 0, and on the outermost
    // pixel, where 266 / 14 gives 19.
    if (situation < 1 || situation > kSituations || statement < 1 || statement > kStatements)
        return;
    selSituation_ = situation;
    selStatement_ = statement;
    // The chart scrolls to the situation when it is not on the page.
    int position = 1;
    while (position < kSituations && situationAt(position) != situation) ++position;
    // Position 10 with the page at 0 scrolls to 9, so the situation comes first on the page.
    // Position 17 is limited to the maximum of 12 and appears further right.
    const int first = ScrBarResp->value();
    if (position <= first || position > first + kPerPage)
        ScrBarResp->setValue(std::min(position - 1, ScrBarResp->maximum()));
    // Needed even after scrolling: if the page did not move, the scroll bar emits nothing and the
    // old highlight would stay.
    drawDistribution();
    drawMatrix();
    showCell();
}

void TFormSpclScl::selectMember(int listed) {
    if (listed < 0 || listed >= dist_->listedCount()) return;
    curSbj_ = listed;
    lblVal->setText(listed < int(percent_.size()) ? percentText(percent_[listed]) : QString());
    const int first = ScrBarSBJ->value();
    // With 30 members, index 25 lies beyond the first page and scrolls to 19, the last possible
    // start. A member already in view leaves the page alone.
    if (listed < first || listed >= first + kBarsPerPage)
        ScrBarSBJ->setValue(std::min(listed, ScrBarSBJ->maximum()));
    drawFits();
    if (PnlSclWght->isVisible()) drawContributions();
    // The plus signs in the matrix and the colour of the statement text belong to the member
    // shown, so both follow the new choice.
    drawMatrix();
    showCell();
}

// Ticks the action for calls from code as well. The menu handlers listen to triggered, which
// setChecked() does not emit, so this does not call itself again.
void TFormSpclScl::setNegative(bool on) {
    (on ? mnNegative : mnPositive)->setChecked(true);
    drawDistribution();
}

void TFormSpclScl::newCurrentSample(SampleRule rule) {
    menus_.check(rule);
    // Edited text is posted under CurSclNo, so this has to happen before the number is cleared.
    postDescription();
    CurSclNo = 0;
    recompute();
    refreshMenuState();
    showCell();
}

void TFormSpclScl::activation(SampleRule rule) {
    // Without a loaded scale, a new rule simply starts a new sample and drops any scale number.
    // With one, CurSclNo is kept so that recompute() loads the same scale again.
    if (!sclLoaded_) {
        newCurrentSample(rule);
        return;
    }
    menus_.check(rule);
    // The stored scale measured again on the members under the new rule.
    recompute();
    refreshMenuState();
    showCell();
}

// The counterpart of the loading in recompute(): the level goes into TpScl, and the marks alone
// are stored because countsOf() restores the absences from Smpl.
TSpclScale TFormSpclScl::scaleToStore() const {
    TSpclScale s;
    s.Smpl = dist_->sampleSize();
    s.Homog = int(dist_->homogSum());
    s.TpScl = dist_->level();
    s.Stats = dist_->storedStats();
    s.ValScl = storedWords(*dist_);
    return s;
}

void TFormSpclScl::saveAs() {
    if (SaveScaleAsNamed(this, *TblSpScl, test_.NoTest, scaleToStore())) {
        refreshLabels();
        refreshMenuState();
        // refreshMenuState() disables saving while a scale is loaded, so this line must follow it.
        mnSave->setEnabled(true);
    } else {
        refreshMenuState();
    }
}

void TFormSpclScl::save() {
    SaveOpenScale(this, *TblSpScl, scaleToStore());
    refreshLabels();
    refreshMenuState();
}

void TFormSpclScl::loadScale() {
    if (!ChooseScale(this, *TblSpScl)) return;
    postDescription();
    recompute();
    // The sample tick is removed after recompute(), which still needs the active rule to choose
    // the members.
    menus_.uncheckSample();
    refreshMenuState();
    showCell();
}

void TFormSpclScl::closeScale() {
    postDescription();
    // Closing returns to the First rule, whichever rule was active before.
    newCurrentSample(SampleRule::First);
}

void TFormSpclScl::deleteScale() {
    if (DeleteOpenScale(this, *TblSpScl)) newCurrentSample(checkedRule());
}

// ---- Description -------------------------------------------------------------------------------

void TFormSpclScl::showDescription(bool on) {
    static_cast<ScaleDescription*>(PnlEdit)->showFor(*TblSpScl, CurSclNo, on);
}

void TFormSpclScl::postDescription() {
    static_cast<ScaleDescription*>(PnlEdit)->post(*TblSpScl, CurSclNo);
}

// ---- Events ------------------------------------------------------------------------------------

bool TFormSpclScl::eventFilter(QObject* watched, QEvent* e) {
    // Other event types pass through untouched; after this test the cast to a mouse event is
    // valid.
    if (e->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, e);
    auto* me = static_cast<QMouseEvent*>(e);
    if (watched == ChartResp->viewport() && me->button() == Qt::RightButton) {
        newLevel(LevelAt(ChartResp, me));
        return true;
    }
    if (watched == strGridV && me->button() == Qt::LeftButton) {
        // Pixel (30, 15) gives situation 2 and statement 1. Captions give 0, which selectCell()
        // ignores.
        const int s = int(me->position().x()) / kCell, j = int(me->position().y()) / kCell;
        selectCell(s, j);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFormSpclScl::closeEvent(QCloseEvent* e) {
    // Posts the description still in the editor before the dialog closes.
    postDescription();
    QDialog::closeEvent(e);
}

}  // namespace kelvor
