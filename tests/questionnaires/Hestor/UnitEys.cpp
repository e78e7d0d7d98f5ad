/*
 * Fits the questionnaire into QuestMainWindow: its settings, its charts, and the overrides that
 * score, test, export and print. showResult is the hub, computing scores_ from the current answers
 * and filling the grid and charts from it. The result text, the report and the statistics read the
 * same scores_, so they follow what was last scored. selected_ is the sphere highlighted in the
 * bar chart and detailed in the floating rating chart, and select changes it. Spheres count from 1
 * in names and selection but from 0 in the score arrays.
 */
#include "UnitEys.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "HestorReport.h"
#include "HestorRows.h"
#include "HestorStats.h"
#include "HestorText.h"
#include "UnitExp.h"
#include "UnitOptns.h"
#include "QuestStatWindow.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace hestor {

using namespace UnitC0mm0n;

namespace {

const QColor kNoRatings = ToQColor(0x808080);

// Describes the questionnaire to the base window. An item counts as answered only when
// IsItemAnswered accepts its byte. The grid headers are the first three letters of the sphere
// names, so Техника would give Тех.
quest::QuestProgram hestorProgram() {
    quest::QuestProgram p;
    p.shape = {kNoTest, kItemCount, QByteArray()};
    p.coding = {4, 0};
    p.blankCode = kUnrated;
    p.isAnswered = [](quint8 b) { return IsItemAnswered(b); };
    p.folderWord = QStringLiteral("ZANDEL");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("hestorQstn.db");
    p.guide = QStringLiteral("ZANDEL/ZandelHB");
    p.fileFilters = QStringLiteral("Text|*.txt|ОПГ|*.hestor|Все файлы|*.*");
    p.exportHeader = QStringLiteral("ОПГExport");
    p.textWord = QStringLiteral("ОПГ");
    p.emptyTextRefused = true;
    for (int s = 1; s <= kSphereCount; ++s) p.gridHeaders << sphereName(s).left(3);
    p.menu = quest::FileMenuTexts();
    p.help = {1, 6, 8, 7};
    p.dspSettings = LoadDspSettings;
    p.completeCount = false;
    return p;
}

// Fits codes of any length to kItemCount answers: missing items stay blank and surplus ones are
// dropped.
Answers toAnswers(const quest::Codes& codes) {
    Answers a = blankAnswers();
    for (int i = 0; i < kItemCount && i < codes.size(); ++i) a[i] = codes[i];
    return a;
}

// One bar set per sphere, so that each bar keeps its own colour; sphere 1 is the top bar.
QHorizontalStackedBarSeries* sphereSeries() {
    // Each set holds a value for every category. drawSpheres fills just one of them, and as the
    // bars are stacked the zeros add no length.
    auto* series = new QHorizontalStackedBarSeries;
    for (int s = 1; s <= kSphereCount; ++s) {
        auto* set = new QBarSet(sphereName(s));
        for (int i = 0; i < kSphereCount; ++i) set->append(0);
        series->append(set);
    }
    series->setBarWidth(0.95);
    return series;
}

// The bar of sphere s lies at category 5 - s (categories run from the bottom up).
int categoryOf(int sphere) { return kSphereCount - sphere; }

}  // namespace

TFormEys::TFormEys(QWidget* parent) : QuestMainWindow(hestorProgram(), parent) {}

TFormEys::~TFormEys() = default;

// Puts the sphere chart in the layout and the rating chart in a hidden frame outside it. The
// series start with zeros because drawSpheres and drawRatings replace values in place and add
// none.
void TFormEys::buildDisplay() {
    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->setSpacing(0);
    QLabel* Panel3 = TitleBar(QStringLiteral("    Сферы деятельности"), displayArea);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    title->addWidget(Panel3, 1);
    btnHelp3 = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), displayArea,
                          QStringLiteral("btnHelp3"));
    title->addWidget(btnHelp3);
    connect(btnHelp3, &QToolButton::clicked, this, [this] { showHelp(10); });
    v->addLayout(title);

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundBrush(ToQColor(PanelColor));
    seriesScl = sphereSeries();
    QStringList labels;
    // Categories run upwards, so the last sphere goes in first; this order has to agree with
    // categoryOf.
    for (int s = kSphereCount; s >= 1; --s) labels << sphereName(s);
    charts::addHorizontalBars(chart, seriesScl, labels, 0, 101);
    charts::setAxisRange(chart, Qt::Horizontal, 0, 101, 0);
    if (QValueAxis* x = charts::valueAxis(chart, Qt::Horizontal)) {
        // Ticks anchored at 0 with a fixed step fall on 0, 10 and so on to 100; dividing 0 to 101
        // evenly would put them on fractions.
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(0);
        // Labels every 10: at steps of 5 they no longer fit the chart's width whole.
        x->setTickInterval(10);
        x->setLabelFormat(QStringLiteral("%d"));
    }
    ChartScl = new QChartView(chart, displayArea);
    ChartScl->setObjectName(QStringLiteral("ChartScl"));
    ChartScl->setAccessibleName(QStringLiteral("Сферы деятельности"));
    ChartScl->setRenderHint(QPainter::Antialiasing);
    ChartScl->setMinimumHeight(200);
    v->addWidget(ChartScl, 1);
    // The click reports a category, and the subtraction undoes categoryOf: with five spheres,
    // index 4 is sphere 1.
    connect(seriesScl, &QHorizontalStackedBarSeries::clicked, this,
            [this](int index, QBarSet*) { sphereClicked(kSphereCount - index); });

    // The rating chart floats over the whole window.
    ChartABC = new QFrame(centralWidget());
    ChartABC->setObjectName(QStringLiteral("ChartABC"));
    ChartABC->setFrameShape(QFrame::Box);
    ChartABC->setAutoFillBackground(true);
    auto* av = new QVBoxLayout(ChartABC);
    av->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    BitBtn2 = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), ChartABC,
                         QStringLiteral("BitBtn2"));
    BitBtn3 = ToolButton(QStringLiteral("×"), QStringLiteral("Скрыть"), ChartABC,
                         QStringLiteral("BitBtn3"));
    bar->addWidget(BitBtn2);
    bar->addWidget(BitBtn3);
    av->addLayout(bar);
    auto* abc = new QChart;
    abc->legend()->hide();
    abc->setTitle(QStringLiteral("Шкалы"));
    SeriesABC = new QBarSeries;
    auto* set = new QBarSet(QString());
    set->append(QList<qreal>{0, 0, 0});
    SeriesABC->append(set);
    abc->addSeries(SeriesABC);
    auto* ax = new QBarCategoryAxis;
    ax->append({QStringLiteral("УМЕН"), QStringLiteral("ОТНОШ"), QStringLiteral("ПОЖЕЛ")});
    auto* ay = new QValueAxis;
    // Five ticks fall on 0, 5, 10, 15 and 20. Ten items with up to 2 points each bring a rating's
    // sum to 20 at most.
    ay->setRange(0, 20);
    ay->setTickCount(5);
    ay->setLabelFormat(QStringLiteral("%d"));
    abc->addAxis(ax, Qt::AlignBottom);
    abc->addAxis(ay, Qt::AlignLeft);
    SeriesABC->attachAxis(ax);
    SeriesABC->attachAxis(ay);
    ChartABCView = new QChartView(abc, ChartABC);
    ChartABCView->setObjectName(QStringLiteral("ChartABCView"));
    ChartABCView->setRenderHint(QPainter::Antialiasing);
    ChartABCView->setCursor(Qt::SizeAllCursor);
    ChartABCView->installEventFilter(this);
    av->addWidget(ChartABCView, 1);
    ChartABC->resize(340, 260);
    ChartABC->move(40, 40);
    ChartABC->hide();
    connect(BitBtn2, &QToolButton::clicked, this, [this] { showHelp(21); });
    connect(BitBtn3, &QToolButton::clicked, this, &TFormEys::toggleRatingChart);

    // "Опции" → "Шкалы" shows and hides it.
    for (QAction* m : menuBar()->actions()) {
        // mnScale is set only when a menu holding mnSetup is found, so the menu bar has to be
        // filled before this runs.
        if (m->menu() && m->menu()->actions().contains(mnSetup)) {
            mnScale = m->menu()->addAction(QStringLiteral("Шкалы"));
            mnScale->setCheckable(true);
            connect(mnScale, &QAction::triggered, this, [this] {
                ChartABC->setVisible(mnScale->isChecked());
                if (ChartABC->isVisible()) {
                    ChartABC->raise();
                    drawRatings();
                }
            });
        }
    }
}

// setChecked does not emit triggered, so the menu entry's slot does not run and the visibility is
// set here. The redraw is needed because showResult and select skip a hidden chart.
void TFormEys::toggleRatingChart() {
    mnScale->setChecked(!mnScale->isChecked());
    ChartABC->setVisible(mnScale->isChecked());
    if (ChartABC->isVisible()) {
        ChartABC->raise();
        drawRatings();
    }
}

QList<QWidget*> TFormEys::dropTargets() const {
    return {ChartScl, PnlDb, DBGridSbj, Panel4, PanelSBJ, DBEditNm};
}

// Lets the user drag the rating chart: a left press records the start, moves shift the frame, and
// the release decides where it stays. A right press hides it and unticks the menu entry so that
// the two agree.
bool TFormEys::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ChartABCView) {
        QWidget* parent = ChartABC->parentWidget();
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::RightButton) {
                mnScale->setChecked(false);
                ChartABC->hide();
                return true;
            }
            if (me->button() == Qt::LeftButton) {
                dragging_ = true;
                dragStart_ = ChartABC->pos();
                // The point of the frame that was grabbed. Grabbed at (50, 60) with the pointer at
                // (300, 200) in the content, the frame goes to (250, 140), and that point stays
                // under the pointer.
                dragOffset_ = ChartABCView->mapTo(ChartABC, me->position().toPoint());
                return true;
            }
        }
        if (e->type() == QEvent::MouseMove && dragging_) {
            const auto* me = static_cast<QMouseEvent*>(e);
            ChartABC->move(ChartABCView->mapTo(parent, me->position().toPoint()) - dragOffset_ +
                           (ChartABC->pos() - ChartABC->pos()));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && dragging_) {
            const auto* me = static_cast<QMouseEvent*>(e);
            dragging_ = false;
            // The drop point in the window's content; the chart lands with its corner there
            // when a part of the window takes it, and goes back where it was otherwise.
            const QPoint global = ChartABCView->mapToGlobal(me->position().toPoint());
            const QPoint drop = parent->mapFromGlobal(global);
            bool accepted = false;
            for (QWidget* t : dropTargets()) {
                if (t && t->isVisible() &&
                    QRect(t->mapTo(parent, QPoint(0, 0)), t->size()).contains(drop)) {
                    accepted = true;
                    break;
                }
            }
            QPoint to = accepted ? drop : dragStart_;
            // Keeps the frame inside the content: with a width of 800 and a frame of 340, x stays
            // within 0 to 460. The inner max covers a window narrower than the frame, since
            // std::clamp needs an upper bound not below the lower one.
            to.setX(std::clamp(to.x(), 0, std::max(0, parent->width() - ChartABC->width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, parent->height() - ChartABC->height())));
            ChartABC->move(to);
            return true;
        }
    }
    return QuestMainWindow::eventFilter(watched, e);
}

// Scores the given answers without touching scores_, so the row need not be the one on display.
// Sphere scores go to scales 1 and up; index 0 is not set here.
quest::RowContent TFormEys::rowContent(const quest::Codes& answers) const {
    const Answers a = toAnswers(answers);
    const HestorScores s = CalcHestorSpheres(a);
    quest::RowContent c;
    c.resp = EncodeResp(a);
    c.answered = s.answeredCount;
    for (int i = 0; i < kSphereCount; ++i) c.scales[i + 1] = qint16(s.sphere[i]);
    return c;
}

quest::Codes TFormEys::readAnswers(const db::Table& rslt) const {
    // A row never scored (Summ 0) shows nothing rated.
    Answers a = blankAnswers();
    if (!rslt.isEmpty() && rslt.asInt(QStringLiteral("Summ")) != 0) a = LoadItemAnswers(rslt);
    return quest::Codes(a.begin(), a.end());
}

// The screen edits answers in place while exec blocks, so the grades are there however it closes.
// Browsing hands back the count it was given.
int TFormEys::runTestScreen(quest::Codes& answers, bool testing, int answered) {
    TFormExp screen(this, *tblQstn, answers, testing, answered);
    screen.exec();
    return testing ? screen.answeredCount() : answered;
}

// Writes the three grade codes side by side with 0 for an unrated one: grades 2, none and 3 give
// 203.
QString TFormEys::answerWord(int code) const {
    QString w;
    for (int r = 1; r <= kRatingCount; ++r) w += QString::number(gradeCode(quint8(code), r));
    return w;
}

// scores_ has to be renewed before the grid and the charts, as they draw from it and not from the
// answers.
void TFormEys::showResult() {
    answers_ = toAnswers(answers());
    scores_ = CalcHestorSpheres(answers_);
    QStringList values;
    for (int s = 0; s < kSphereCount; ++s) values << QString::number(scores_.sphere[s]);
    setGridValues(values);
    if (chartsOn()) drawSpheres();
    if (ChartABC && ChartABC->isVisible()) drawRatings();
}

// Percentages stay unrounded: a score of 34 out of 60 gives a bar of about 56.67, where the result
// text shows 57%.
QList<double> TFormEys::sphereBarValues() const {
    QList<double> v;
    for (int s = 1; s <= kSphereCount; ++s)
        v << (scores_.ratingCounts[s - 1] > 0 ? scores_.sphere[s - 1] * 100.0 / kSphereMax : 0.0);
    return v;
}

// The test for missing ratings comes first, so an unrated sphere stays grey even when selected.
QList<QColor> TFormEys::sphereBarColors() const {
    QList<QColor> c;
    for (int s = 1; s <= kSphereCount; ++s)
        c << (scores_.ratingCounts[s - 1] == 0 ? kNoRatings
              : s == selected_                 ? ToQColor(SphereColors(s).selected)
                                               : ToQColor(SphereColors(s).normal));
    return c;
}

void TFormEys::drawSpheres() {
    if (!seriesScl) return;
    const QList<double> values = sphereBarValues();
    const QList<QColor> colours = sphereBarColors();
    const QList<QBarSet*> sets = seriesScl->barSets();
    for (int s = 1; s <= kSphereCount; ++s) {
        QBarSet* set = sets[s - 1];
        // Rewrites all categories of the set, leaving length only in its own row: with five
        // spheres, sphere 2 has its value at category 3.
        for (int i = 0; i < kSphereCount; ++i)
            set->replace(i, i == categoryOf(s) ? values[s - 1] : 0.0);
        set->setColor(colours[s - 1]);
        set->setBorderColor(colours[s - 1]);
    }
}

// selected_ has to lie in 1 to kSphereCount to index the scores; select keeps it there by
// clamping.
void TFormEys::drawRatings() {
    if (!SeriesABC) return;
    const auto& sums = scores_.ratingSums[selected_ - 1];
    QBarSet* set = SeriesABC->barSets().first();
    for (int r = 0; r < kRatingCount; ++r) set->replace(r, sums[r]);
    set->setColor(ToQColor(SphereColors(selected_).selected));
    ChartABCView->chart()->setTitle(
        QStringLiteral("Шкала ") + sphereName(selected_) + QStringLiteral(" (") +
        QString::number(ratingAgreement(sums[0], sums[1], sums[2])) + QStringLiteral("%)"));
}

void TFormEys::select(int sphere) {
    selected_ = std::clamp(sphere, 1, kSphereCount);
    drawSpheres();
    if (ChartABC->isVisible()) drawRatings();
}

// A sphere without ratings can't be picked from the chart. select is called directly as well as
// moving the cell, so the choice takes hold even when that cell was already current.
void TFormEys::sphereClicked(int sphere) {
    if (sphere < 1 || sphere > kSphereCount || scores_.ratingCounts[sphere - 1] < 1) return;
    GridScl->setCurrentCell(0, sphere - 1);
    select(sphere);
    drawRatings();
}

// Column 0 is sphere 1. Unlike a click on a bar, this also selects a sphere with no ratings.
void TFormEys::gridColumnSelected(int column) {
    if (column < 0 || column >= kSphereCount) return;
    select(column + 1);
}

QStringList TFormEys::resultTextLines() const { return ResultTextSpheres(scores_); }

QByteArray TFormEys::exportRowLine(const QVariantList& row) const { return ExportRowLine(row); }

QStringList TFormEys::qstnCopyLines() const { return QstnCopyText(itemTexts()); }

// The card is posted before SampleOfCardIndex goes through the tables, so that the sample rests on
// stored data.
void TFormEys::printReport() {
    if (refusedAsEmpty()) return;
    postCard();
    try {
        TFormRep rep(reportSubject(), scores_, SampleOfCardIndex(*TblSbj, *tblRslt, scores_));
        rep.preview(this);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void TFormEys::showOptions() {
    QStringList items;
    try {
        // Read before the dialog is built, so a database error ends the command without opening
        // it.
        items = itemTexts();
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    TFormOptns dlg(this, settingsTable(), items,
                   [this] { showHelp(4); });
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

void TFormEys::showStatistics() {
    if (answeredCount() <= 0) return;
    // Copied before the subjects are gone through, so the window and report keep the subject on
    // display even if scores_ changes meanwhile.
    const HestorScores current = scores_;
    const ReportSubject subject = reportSubject();
    // Over the selected subjects, as the window's card index is restricted while it is open.
    withSelectedSubjects([&] {
        try {
            // The window and the report opened from it share this sample, so their figures rest on
            // the same subjects. The lambdas hold it by reference, which works because exec
            // returns before it goes out of scope.
            const SphereSample sample = SampleOfCardIndex(*TblSbj, *tblRslt, current);
            QStringList names;
            for (int s = 1; s <= kSphereCount; ++s) names << sphereName(s);
            quest::TFormStat dlg(
                sample.stat(), names,
                [&] {
                    TFormRep rep(subject, current, sample);
                    rep.preview(this);
                },
                [this] { showHelp(16); }, this);
            dlg.exec();
        } catch (const db::Error& e) {
            reportDbError(e);
        }
    });
}

// Describes each sphere as a set of positions, three per item and counted from 1: item 7 gives 19,
// 20 and 21. RatingPositions has to lay out the codes in the same order, as the key only points
// into them.
UnitSpclScl::TSpclSclTest TFormEys::distributionTest() const {
    std::vector<int> key;
    QStringList abbr;
    for (int s = 1; s <= kSphereCount; ++s) {
        for (int item : SphereItems(s))
            for (int r = 1; r <= kRatingCount; ++r) key.push_back((item - 1) * kRatingCount + r);
        abbr << sphereAbbr(s);
    }
    UnitSpclScl::TSpclSclTest t = UnitSpclScl::HestorSpclScl(std::move(key), abbr, &RatingPositions);
    // The item of a position with its three ratings side by side, and its text.
    t.ColumnPanel = [colours = t.OptColor](db::Table& qstn, int position, const quint8* codes) {
        // Undoes the position formula: 19, 20 and 21 all give item 7, so each of them shows the
        // same panel.
        const int item = (position - 1) / kRatingCount + 1;
        UnitSpclScl::ItemColumns c;
        c.heading = QStringLiteral("Вопрос %1 (%2)").arg(item).arg(sphereName(sphereOf(item)));
        c.captions = QStringLiteral("УМЕНЕЕ        ОТНОШЕНИЕ         ПОЖЕЛАНИЕ");
        for (int r = 1; r <= kRatingCount; ++r) {
            // The codes array counts from 0, hence the - 1. Without codes a rating reads as 0 and
            // shows a dash with no colour.
            const int v = codes ? codes[(item - 1) * kRatingCount + r - 1] : 0;
            const bool rated = v >= 1 && v <= kRatingCount;
            c.values << (rated ? QString::number(v) : QStringLiteral("-"));
            c.colours << (rated ? std::optional<qint64>(colours.value(v - 1)) : std::nullopt);
        }
        // A closed or too short table leaves the text empty; otherwise the table is left standing
        // on the item's record.
        if (qstn.isOpen() && qstn.recordCount() >= item) {
            qstn.setRecNo(item);
            c.text = qstn.asString(QStringLiteral("Field1"));
        }
        return c;
    };
    t.ShowHelp = [] {
        ShowHelpTopic(22, ProgramDir, 20);
        SetCurrentDir(ProgramDir);
    };
    return t;
}

}  // namespace hestor
