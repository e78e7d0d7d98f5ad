/*
 * Draws two charts, paired bars for eight factors around a zero line and a line of numbered
 * points, and turns positions in them back into factors, axis values or point numbers. In the bar
 * chart the geometry methods start from plotRect(), so hit testing and the marking rectangle
 * follow the same plot area after a resize. Callers pass data in through setBars() or setPoints()
 * and hear about the mouse through signals. Both constructors put series and axes into the chart
 * before attaching one to the other, an order Qt Charts needs.
 */
#include "CzCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace marvik {

FactorBarsChart::FactorBarsChart(QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    // the separators and bars are drawn anew over the whole view, never in pieces
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    series_ = new QStackedBarSeries;
    series_->setBarWidth(0.7);
    symSet_ = new QBarSet(QString());
    antiSet_ = new QBarSet(QString());
    // Eight zero values are put in now because setBars() only replaces values by index and never
    // appends.
    for (int f = 0; f < 8; ++f) {
        symSet_->append(0);
        antiSet_->append(0);
    }
    series_->append(symSet_);
    series_->append(antiSet_);
    chart->addSeries(series_);
    axisX_ = new QBarCategoryAxis;
    axisX_->append({QStringLiteral("h"), QStringLiteral("s"), QStringLiteral("e"),
                    QStringLiteral("hy"), QStringLiteral("k"), QStringLiteral("p"),
                    QStringLiteral("d"), QStringLiteral("m")});
    // Hidden, since the column heads come from outside the chart; the axis still has to exist, as
    // its eight categories give each factor an equal column.
    axisX_->setVisible(false);
    axisY_ = new QValueAxis;
    axisY_->setRange(-6, 6);
    // a label at every second value: thirteen labels would not fit the height and be elided
    axisY_->setTickCount(7);
    axisY_->setMinorTickCount(1);
    axisY_->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    setMinimumSize(220, 180);
    connect(chart, &QChart::plotAreaChanged, this, [this] { emit plotPlaced(plotRect()); });
}

void FactorBarsChart::setBars(const std::array<int, 8>& sym, const std::array<int, 8>& anti,
                              const QColor& symColour, const QColor& antiColour)
{
    // The counts are kept as given, both positive; only the bar set receives the antipathetic ones
    // negated, which makes the stacked series draw them below zero. With sym 3 and anti 2 the bars
    // run from 0 to 3 and from 0 to -2, while anti() still returns 2.
    sym_ = sym;
    anti_ = anti;
    for (int f = 0; f < 8; ++f) {
        symSet_->replace(f, sym[f]);
        antiSet_->replace(f, -anti[f]);
    }
    symSet_->setColor(symColour);
    symSet_->setBorderColor(symColour);
    antiSet_->setColor(antiColour);
    antiSet_->setBorderColor(antiColour);
    viewport()->update();
}

QRect FactorBarsChart::plotRect() const
{
    // the chart fills the view from its origin: chart coordinates are the viewport's
    const QRectF area = chart()->plotArea();
    return area.toRect().translated(frameWidth(), frameWidth());
}

int FactorBarsChart::factorAt(const QPoint& at) const
{
    const QRect r = plotRect();
    if (r.width() <= 0 || at.x() < r.left() || at.x() > r.right())
        return -1;
    // Multiplying before dividing keeps the integer result exact to the column: with left 40 and
    // width 400, x = 190 gives 150 * 8 / 400 = 3. The last pixel, x = 439, gives 399 * 8 / 400 =
    // 7, so the right edge stays in the last column.
    const int f = (at.x() - r.left()) * 8 / r.width();
    return f >= 0 && f < 8 ? f : -1;
}

double FactorBarsChart::valueAt(const QPoint& at) const
{
    const QRect r = plotRect();
    if (r.height() <= 0)
        return 0;
    // The 12 units of the axis are spread over the height with y growing downward: the top gives
    // 6, the middle 0. The result is not clamped, so a point above or below the plot gives a value
    // beyond 6 or -6.
    return 6.0 - 12.0 * (at.y() - r.top()) / r.height();
}

QRect FactorBarsChart::factorRect(int factor) const
{
    const QRect r = plotRect();
    const double column = r.width() / 8.0;
    const double bar = column * series_->barWidth();
    // The bar sits centred in its column. With left 40 and width 400 a column is 50 and a bar 35
    // wide, so factor 0 starts at int(40 + 7.5) - 2 = 45 and the rectangle is 39 wide.
    const int left = int(r.left() + column * factor + (column - bar) / 2) - 2;
    return QRect(left, r.top(), int(bar) + 4, r.height());
}

void FactorBarsChart::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    // seven lines between the eight factor columns, from +6 to −6
    const QRectF area = chart()->plotArea();
    painter->save();
    painter->setPen(QPen(Qt::gray, 1));
    for (int i = 1; i < 8; ++i) {
        const double x = area.left() + area.width() * i / 8.0;
        // The painter works in scene coordinates here while the plot area is in the chart's own,
        // hence the mapping of both ends.
        painter->drawLine(chart()->mapToScene(QPointF(x, area.top())),
                          chart()->mapToScene(QPointF(x, area.bottom())));
    }
    painter->restore();
}

void FactorBarsChart::mousePressEvent(QMouseEvent* e)
{
    // Listeners are told before the base class handles the press, so their reaction does not
    // depend on what the chart view does with the event.
    emit pressed(e->position().toPoint(), e->button());
    QChartView::mousePressEvent(e);
}

void FactorBarsChart::mouseReleaseEvent(QMouseEvent* e)
{
    emit released();
    QChartView::mouseReleaseEvent(e);
}

ResponseChart::ResponseChart(QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    series_ = new QLineSeries;
    series_->setPointsVisible(true);
    series_->setMarkerSize(9);
    series_->setColor(Qt::darkGray);
    chart->addSeries(series_);
    // half a step beyond the first and the last portrait and the values, so every point is whole
    auto* ax = new QValueAxis;
    ax->setRange(-0.6, 48.6);
    ax->setTickType(QValueAxis::TicksDynamic);
    ax->setTickAnchor(0);
    ax->setTickInterval(4);
    ax->setLabelFormat(QStringLiteral("%.0f"));
    auto* ay = new QValueAxis;
    ay->setRange(-0.6, 8.6);
    ay->setTickType(QValueAxis::TicksDynamic);
    ay->setTickAnchor(0);
    ay->setTickInterval(1);
    ay->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    series_->attachAxis(ax);
    series_->attachAxis(ay);
    connect(series_, &QXYSeries::clicked, this, [this](const QPointF& p) {
        // The click's x is rounded to the nearest point number, 12.4 to 12, and the value reported
        // is the stored one rather than the height clicked. The range check keeps n - 1 a valid
        // index, as rounding near the left end can give 0.
        const int n = int(std::lround(p.x()));
        if (n >= 1 && n <= series_->count())
            emit pointClicked(n, series_->at(n - 1).y());
    });
}

void ResponseChart::setPoints(const QList<double>& values, const QList<QColor>& colours)
{
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i)
        points << QPointF(i + 1, values[i]);
    series_->replace(points);
    // Point colours are stored by index apart from the points, so those of the previous response
    // are dropped first. If fewer colours than values come in, the remaining points keep the
    // series colour.
    series_->clearPointsConfiguration();
    for (int i = 0; i < colours.size() && i < points.size(); ++i)
        series_->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colours[i]);
}

QList<double> ResponseChart::values() const
{
    QList<double> out;
    for (const QPointF& p : series_->points())
        out << p.y();
    return out;
}

QPoint ResponseChart::pointPosition(int n) const
{
    if (n < 1 || n > series_->count())
        return {};
    // Goes from series values to chart coordinates, then to the scene, then to the viewport. A
    // number without a point has already returned the null point (0, 0).
    const QPointF inChart = chart()->mapToPosition(series_->at(n - 1), series_);
    return mapFromScene(chart()->mapToScene(inChart));
}

}  // namespace marvik
