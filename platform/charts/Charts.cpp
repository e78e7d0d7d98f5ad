/*
 * Draws profiles as a line with markers and distributions as bars shown by the page, and steps
 * value axes so that whole-number labels stay distinct. ProfileChart keeps one line series and
 * reapplies colours, mark and level lines by index, while PagedBarChart keeps the full data and
 * builds a new series for the current page in rebuild(). Layout feeds back into both: a changed
 * plot area makes the profile recompute its axis margin and the bar chart choose its label angle
 * again. An axis given to setWholeNumberLabels has its ticks placed again whenever its range or
 * tick count changes.
 */
#include "Charts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFontMetrics>
#include <QLegend>
#include <QStackedBarSeries>
#include <algorithm>
#include <cmath>

namespace charts {
namespace {

// A category axis drops empty and repeated names; zero-width spaces keep each label its own
// column.
QStringList uniqueLabels(const QStringList& labels) {
    // {"A", "A", "", ""} becomes "A", "A" plus one space, one space, two spaces: four distinct
    // names that look like the originals. ProfileChart::scales() strips the same character again.
    QStringList out;
    for (QString label : labels) {
        if (label.isEmpty()) label = QChar(0x200B);
        while (out.contains(label)) label += QChar(0x200B);
        out << label;
    }
    return out;
}

// Labels too wide for their columns would be cut short ("S..."): they stand upright then.
void fitCategoryLabels(QChart* chart, QBarCategoryAxis* axis) {
    // Before layout the plot has no width and the angle is left alone; plotAreaChanged brings the
    // call back later. With 14 labels on 420 pixels a column has 30, so text wider than 18 is
    // turned.
    const QStringList labels = axis->categories();
    if (labels.isEmpty() || chart->plotArea().width() <= 0) return;
    const QFontMetrics metrics(axis->labelsFont());
    int widest = 0;
    for (const QString& l : labels) widest = std::max(widest, metrics.horizontalAdvance(l));
    const qreal room = chart->plotArea().width() / labels.size();
    // The chart keeps a margin on both sides of each label.
    axis->setLabelsAngle(widest + 12 > room ? -90 : 0);
}

QChart* plainChart() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Mark an axis whose labels follow setWholeNumberLabels, and its bound on the steps.
constexpr char kWholeLabels[] = "ostrelWholeNumberLabels";
constexpr char kMaxSteps[] = "ostrelWholeNumberMaxSteps";

// The tolerance absorbs rounding from the division that yields a step.
bool isWhole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

// The round steps in increasing order: 1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, ...
double roundStep(int index) {
    // The first three entries are used once, since a tenth of 25 would not be whole; the last four
    // repeat per power of ten. Index 6 gives 50, index 7 gives 10 * 10 = 100.
    static const double mantissas[] = {1, 2, 5, 10, 20, 25, 50};
    if (index < 3) return mantissas[index];
    return mantissas[3 + (index - 3) % 4] * std::pow(10.0, (index - 3) / 4);
}

void placeWholeTicks(QValueAxis* axis) {
    const double lo = axis->min(), hi = axis->max();
    const double span = hi - lo;
    // Written as a negation so that a NaN span is turned away along with an empty range: no
    // comparison with NaN holds, so the searches below would never find a step.
    if (!(span > 0)) return;
    const int maxSteps = axis->property(kMaxSteps).toInt();
    double anchor = 0, step = 0;
    // For -100.5..100.5 and 10 steps the span is 201: steps of 20 cover only 200, so 25 is taken.
    // The anchor stays 0, which puts the labels at multiples of the step.
    if (maxSteps > 0) {
        // The whole range, padding included, in no more than maxSteps steps.
        for (int i = 0; step == 0; ++i)
            if (span <= maxSteps * roundStep(i)) step = roundStep(i);
    } else {
        // At least two labels, or the division would be by zero. 0..120 with 5 ticks gives a whole
        // step of 30 and is kept, counted from lo; -11..10 gives 5.25 and goes to the search.
        const int labels = std::max(axis->tickCount(), 2);
        step = span / (labels - 1);
        if (isWhole(lo) && isWhole(step) && step >= 1) {
            anchor = std::round(lo);
            step = std::round(step);
        } else {
            // Ticks at the multiples of the step, so the labels are whole and differ.
            auto shown = [lo, hi](double s) {
                // Counts the multiples of s within the range; the small tolerance keeps an end
                // that rounding has pushed just outside. For -11..10, s = 2 shows 11 labels and s
                // = 5 shows 5.
                return std::floor(hi / s + 1e-9) - std::ceil(lo / s - 1e-9) + 1;
            };
            step = 0;
            for (int i = 0; step == 0; ++i)
                if (shown(roundStep(i)) <= labels) step = roundStep(i);
        }
    }
    // The tick count itself is not overwritten: it remains the limit on labels when a later range
    // is stepped.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(anchor);
    axis->setTickInterval(step);
}

}  // namespace

void setWholeNumberLabels(QValueAxis* axis, int maxSteps) {
    if (!axis) return;
    axis->setLabelFormat(QStringLiteral("%d"));
    // The bound is stored before ticks are placed because placeWholeTicks reads it from the axis.
    // A repeated call only changes the bound: the flag below keeps the signals from being
    // connected twice.
    axis->setProperty(kMaxSteps, std::max(maxSteps, 0));
    if (!axis->property(kWholeLabels).toBool()) {
        axis->setProperty(kWholeLabels, true);
        QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis] { placeWholeTicks(axis); });
        QObject::connect(axis, &QValueAxis::tickCountChanged, axis, [axis] { placeWholeTicks(axis); });
    }
    placeWholeTicks(axis);
}

QValueAxis* valueAxis(QChart* chart, Qt::Orientation orientation) {
    if (!chart) return nullptr;
    for (QAbstractAxis* axis : chart->axes(orientation))
        if (auto* value = qobject_cast<QValueAxis*>(axis)) return value;
    return nullptr;
}

void setAxisRange(QChart* chart, Qt::Orientation orientation, double min, double max,
                  int tickCount) {
    QValueAxis* axis = valueAxis(chart, orientation);
    if (!axis) return;
    // Range first, then count: on an axis with whole-number labels each change places the ticks
    // again, so the last placement sees both values.
    axis->setRange(min, max);
    if (tickCount >= 2) axis->setTickCount(tickCount);
}

// ---------------------------------------------------------------------------------------------

ProfileChart::ProfileChart(QWidget* parent) : QChartView(parent) {
    setChart(plainChart());
    setRenderHint(QPainter::Antialiasing);
    // Markers reach past the series' own area; a partial update would leave pieces of the
    // previous profile behind.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    series_ = new QLineSeries;
    series_->setPointsVisible(true);
    series_->setMarkerSize(9);
    axisX_ = new QBarCategoryAxis;
    axisY_ = new QValueAxis;
    // The series and both axes must belong to the chart before attachAxis can join them; the chart
    // then owns them.
    chart()->addSeries(series_);
    chart()->addAxis(axisX_, Qt::AlignBottom);
    chart()->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    // Points sit at x = index, so rounding x recovers the index; the bounds check keeps a stray
    // value from being reported.
    connect(series_, &QXYSeries::clicked, this, [this](const QPointF& p) {
        const int index = qRound(p.x());
        if (index >= 0 && index < series_->count()) emit pointClicked(index);
    });
    // The margin is a number of pixels turned into values, so it has to follow the plot's height.
    connect(chart(), &QChart::plotAreaChanged, this, [this] { padRange(); });
}

double ProfileChart::markerReach() const {
    // The factor must match the one in applyColors. A marker of 9 reaches 5.5 pixels, or 9.1 once
    // a point is marked.
    double size = series_->markerSize();
    if (marked_ >= 0) size *= 1.8;
    return size / 2 + 1;
}

QSize ProfileChart::minimumSizeHint() const {
    // Depends on the scales, fonts, marker size, mark and tick count, so ask for it after these
    // are set. The value labels' width comes from a fixed sample, not from the range.
    const QFontMetrics labels(axisX_->labelsFont());
    int widest = 0;
    for (const QString& s : axisX_->categories()) widest = qMax(widest, labels.horizontalAdvance(s));
    // Each scale's column holds its label with a gap, and a whole point at either end.
    const int column = qMax(widest + labels.averageCharWidth(), int(std::ceil(2 * markerReach())));
    const QFontMetrics values(axisY_->labelsFont());
    const int valueLabels = values.horizontalAdvance(QStringLiteral("-000")) + 16;
    const QMargins m = chart()->margins();
    const int frame = 2 * frameWidth() + m.left() + m.right() + 20;
    const int ticks = qMax(axisY_->tickCount(), 2);
    return QSize(frame + valueLabels + column * qMax(axisX_->count(), 1),
                 2 * frameWidth() + m.top() + m.bottom() + 30 + labels.height() +
                     ticks * (values.height() + 2));
}

void ProfileChart::setScales(const QStringList& abbreviations) {
    // Points keep their positions; only the level lines depend on the number of categories and
    // have to be stretched again.
    axisX_->clear();
    axisX_->append(uniqueLabels(abbreviations));
    stretchLevels();
}

QStringList ProfileChart::scales() const {
    QStringList out = axisX_->categories();
    for (QString& s : out) s.remove(QChar(0x200B));
    return out;
}

void ProfileChart::setValues(const QList<double>& values) {
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i) points << QPointF(i, values[i]);
    series_->replace(points);
    // Colours and mark belong to positions, not values, so they are put back on the new points.
    applyColors();
}

QList<double> ProfileChart::values() const {
    QList<double> out;
    for (const QPointF& p : series_->points()) out << p.y();
    return out;
}

void ProfileChart::setPointColors(const QList<QColor>& colors) {
    colors_ = colors;
    applyColors();
}

void ProfileChart::setLineColor(const QColor& color) { series_->setColor(color); }

void ProfileChart::applyColors() {
    // Clearing first removes colours and a mark left from an earlier call. The size is then added
    // beside the point's colour. A mark beyond the last point stays stored and is drawn once
    // enough values return.
    series_->clearPointsConfiguration();
    for (int i = 0; i < colors_.size() && i < series_->count(); ++i) {
        if (colors_[i].isValid())
            series_->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colors_[i]);
    }
    if (marked_ >= 0 && marked_ < series_->count())
        series_->setPointConfiguration(marked_, QXYSeries::PointConfiguration::Size,
                                       series_->markerSize() * 1.8);
}

void ProfileChart::setMarkedPoint(int index) {
    marked_ = index >= 0 ? index : -1;
    applyColors();
    // A marked point is larger and needs a wider margin at the ends of the range.
    padRange();
}

void ProfileChart::setLevelLines(const QList<double>& levels, const QPen& pen) {
    // removeSeries hands ownership back to the caller, so the old lines are deleted here.
    for (QLineSeries* s : levels_) {
        chart()->removeSeries(s);
        delete s;
    }
    levels_.clear();
    // Runs parallel to levels_: stretchLevels reads both by the same index and gives the new,
    // still empty lines their points.
    levelValues_ = levels;
    for (int i = 0; i < levels.size(); ++i) {
        auto* s = new QLineSeries;
        s->setPen(pen);
        chart()->addSeries(s);
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
        levels_ << s;
    }
    stretchLevels();
}

void ProfileChart::stretchLevels() {
    // Across the whole width: categories stand at 0..n-1, half a step inside the axis ends.
    const double right = qMax(axisX_->count(), 1) - 0.5;
    for (int i = 0; i < levels_.size(); ++i)
        levels_[i]->replace({QPointF(-0.5, levelValues_[i]), QPointF(right, levelValues_[i])});
}

void ProfileChart::setRange(double min, double max, int tickCount) {
    // The range is kept as asked for, so that padRange starts from it each time and margins do not
    // add up. With max <= min no margin is applied.
    min_ = min;
    max_ = max;
    rangeSet_ = max > min;
    if (tickCount >= 2 && rangeSet_) {
        // Labels at the given values, whatever margin the axis gets beyond them.
        axisY_->setTickType(QValueAxis::TicksDynamic);
        axisY_->setTickAnchor(min);
        axisY_->setTickInterval((max - min) / (tickCount - 1));
        // Ticks now follow the interval, but minimumSizeHint still reads this count to reserve
        // height.
        axisY_->setTickCount(tickCount);
    }
    axisY_->setRange(min, max);
    padRange();
}

void ProfileChart::padRange() {
    if (!rangeSet_) return;
    // A margin of half a marker in value units: pad = reach * span / (height - 2 * reach).
    const double height = chart()->plotArea().height();
    const double reach = markerReach();
    // With range 20..80, height 200 and reach 5.5, pad = 5.5 * 60 / 189, about 1.75. A plot not
    // yet laid out or too low gets none, which also keeps the divisor positive.
    const double pad = height > 4 * reach ? reach * (max_ - min_) / (height - 2 * reach) : 0;
    const double near = (max_ - min_) * 1e-9;
    // Setting the range can alter the labels and so the plot area, which calls this method again;
    // stopping when nothing would change ends that cycle.
    if (std::abs(axisY_->min() - (min_ - pad)) < near && std::abs(axisY_->max() - (max_ + pad)) < near)
        return;
    axisY_->setRange(min_ - pad, max_ + pad);
}

QPoint ProfileChart::pointPosition(int index) const {
    // An index without a point yields (0, 0). Otherwise the position goes from values to chart,
    // then scene, then view coordinates, and holds only for the current layout.
    if (index < 0 || index >= series_->count()) return {};
    const QPointF inChart = chart()->mapToPosition(series_->at(index), series_);
    return mapFromScene(chart()->mapToScene(inChart));
}

// ---------------------------------------------------------------------------------------------

PagedBarChart::PagedBarChart(int barsPerPage, QWidget* parent)
    : QChartView(parent), perPage_(qMax(1, barsPerPage)) {
    setChart(plainChart());
    setRenderHint(QPainter::Antialiasing);
    axisX_ = new QBarCategoryAxis;
    axisY_ = new QValueAxis;
    chart()->addAxis(axisX_, Qt::AlignBottom);
    chart()->addAxis(axisY_, Qt::AlignLeft);
    connect(chart(), &QChart::plotAreaChanged, this, [this] { fitCategoryLabels(chart(), axisX_); });
}

void PagedBarChart::setData(const QStringList& labels, const QList<double>& values,
                            const QList<QColor>& colors) {
    labels_ = labels;
    values_ = values;
    while (labels_.size() < values_.size()) labels_ << QString::number(labels_.size() + 1);
    colors_ = colors;
    // Fewer values can leave the page past the end. The correction is silent: pageChanged comes
    // from setPage alone.
    page_ = qBound(0, page_, pageCount() - 1);
    rebuild();
}

void PagedBarChart::setBarsPerPage(int n) {
    // perPage_ divides in pageCount, so it must not drop below 1.
    perPage_ = qMax(1, n);
    page_ = qBound(0, page_, pageCount() - 1);
    rebuild();
}

int PagedBarChart::pageCount() const {
    // Rounds up: 25 values at 10 per page give 34 / 10 = 3. No data still counts as one page, so
    // page 0 is valid.
    return qMax(1, static_cast<int>((values_.size() + perPage_ - 1) / perPage_));
}

void PagedBarChart::setPage(int page) {
    page = qBound(0, page, pageCount() - 1);
    if (page == page_) return;
    page_ = page;
    // Rebuilt before the signal, so receivers already find the new page's bars.
    rebuild();
    emit pageChanged(page_);
}

bool PagedBarChart::nextPage() {
    if (page_ + 1 >= pageCount()) return false;
    setPage(page_ + 1);
    return true;
}

bool PagedBarChart::previousPage() {
    if (page_ == 0) return false;
    setPage(page_ - 1);
    return true;
}

void PagedBarChart::setRange(double min, double max, int tickCount) {
    // From here on rebuild leaves the axis range alone, whether data came before or comes later.
    fixedRange_ = true;
    axisY_->setRange(min, max);
    if (tickCount >= 2) axisY_->setTickCount(tickCount);
    // Ticks on whole values read as whole numbers ("100", not "100.0" with a point).
    const double step = tickCount >= 2 ? (max - min) / (tickCount - 1) : 0;
    if (step > 0 && std::floor(min) == min && std::floor(step) == step)
        axisY_->setLabelFormat(QStringLiteral("%d"));
}

QStringList PagedBarChart::pageLabels() const { return labels_.mid(page_ * perPage_, perPage_); }

QList<double> PagedBarChart::pageValues() const { return values_.mid(page_ * perPage_, perPage_); }

void PagedBarChart::rebuild() {
    // The series is replaced as a whole, so a pointer from barSeries() is valid only until the
    // next rebuild.
    if (bars_) {
        chart()->removeSeries(bars_);
        delete bars_;
        bars_ = nullptr;
    }
    const QList<double> values = pageValues();
    const int first = page_ * perPage_;
    // One set per colour stacked on zeros elsewhere gives each bar its own colour.
    QList<QColor> distinct;
    // Red, green, red, blue with values 5, 6, 7, 8 give three sets, the red one holding 5, 0, 7,
    // 0. Bars without an entry share an invalid colour and keep the series' default.
    for (int i = 0; i < values.size(); ++i) {
        const QColor c = colors_.value(first + i);
        if (!distinct.contains(c)) distinct << c;
    }
    const bool coloured = !colors_.isEmpty();
    // Stacking keeps the bars at full width; a plain bar series would set the colours side by side
    // within each category.
    QAbstractBarSeries* series =
        coloured ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                 : static_cast<QAbstractBarSeries*>(new QBarSeries);
    if (coloured) {
        for (const QColor& c : distinct) {
            auto* set = new QBarSet(QString());
            if (c.isValid()) set->setColor(c);
            for (int i = 0; i < values.size(); ++i)
                set->append(colors_.value(first + i) == c ? values[i] : 0.0);
            series->append(set);
        }
    } else {
        auto* set = new QBarSet(QString());
        for (double v : values) set->append(v);
        series->append(set);
    }
    bars_ = series;
    chart()->addSeries(series);
    axisX_->clear();
    axisX_->append(uniqueLabels(pageLabels()));
    series->attachAxis(axisX_);
    series->attachAxis(axisY_);
    // New labels may need another angle even when the plot area, and with it the signal, does not
    // change.
    fitCategoryLabels(chart(), axisX_);
    if (!fixedRange_) {
        // The same scale on every page, so pages compare.
        double lo = 0, hi = 1;
        for (double v : values_) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        axisY_->setRange(lo, hi);
    }
    // The series counts bars within the page: with 10 per page, bar 3 on page 2 is reported as 23.
    // The connection ends when the series is deleted.
    connect(series, &QAbstractBarSeries::clicked, this,
            [this, first](int index, QBarSet*) { emit barClicked(first + index); });
}

void clearChart(QChart* chart)
{
    // removeAllSeries frees the series, but removeAxis only releases an axis, hence the delete.
    // Pointers to either are dangling afterwards.
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

void writeNumbersAsInterface(QChart* chart)
{
    // Takes the default locale at the time of the call; it affects numbers only with localizing
    // switched on.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);
}

void addHorizontalBars(QChart* chart, QAbstractBarSeries* series, const QStringList& labels,
                       double min, double max, int labelPoints)
{
    // The bars' value labels are written as the interface writes numbers (a decimal comma),
    // like the grids beside them.
    if (series->isLabelsVisible()) writeNumbersAsInterface(chart);
    chart->addSeries(series);
    auto* ay = new QBarCategoryAxis;
    ay->append(labels);
    if (labelPoints > 0) {
        QFont f = ay->labelsFont();
        f.setPointSize(labelPoints);
        ay->setLabelsFont(f);
    }
    auto* ax = new QValueAxis;
    ax->setRange(min, max);
    // The axis' own tick count sets the limit: -101..100 with 5 ticks would step by 50.25, so
    // labels stand at multiples of 50 from -100 to 100.
    setWholeNumberLabels(ax);
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    series->attachAxis(ax);
    series->attachAxis(ay);
}

}  // namespace charts
