/*
 * Turns scores into percentages and point colours and draws them as an area with clickable points.
 * A point's index is its x coordinate and its percentage its y, and drawing, pointPosition and
 * click handling all rely on that. The constructor builds the axes once; setValues then stores new
 * data and calls redraw, which replaces every series and ends in setMarked. Calling setMarked by
 * itself moves just the marker and leaves the other series alone.
 */
#include "FerlinChart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>

#include "framework/core/TestCatalog.h"
#include "text/Random.h"

namespace ferlin {

namespace {

constexpr int kMaxScaleScore = 9;
constexpr quint32 kColourSeed = 90818912;
const QColor kAreaColour(0xA6, 0xCA, 0xF0);  // $F0CAA6

}  // namespace

// The total has its own divisor, the item count, so it is handled after the loop: a scale score of
// 7 gives 700 / 9 = 77.8, a total of 26 gives 2600 / 46 = 56.5. The factor 100.0 makes the
// division a floating-point one.
QList<double> chartPercentages(const FerlinScores& scores)
{
    QList<double> v;
    for (int s = 1; s < kTotalScale; ++s) v << scores.score[s - 1] * 100.0 / kMaxScaleScore;
    v << scores.score[kTotalScale - 1] * 100.0 / kItemCount;
    return v;
}

QList<QColor> chartColors(bool multi)
{
    QList<QColor> c;
    // The generator is local and starts from the fixed seed, so each call repeats the same
    // sequence and a redrawn or printed chart keeps its colours.
    text::LcgRandom random(kColourSeed);
    for (int i = 0; i < kScaleCount; ++i) {
        if (!multi) {
            c << kAreaColour;
            continue;
        }
        // Separate declarators fix the order of the draws. Inside the QColor call the order would
        // be up to the compiler, and the colours could differ between builds.
        const int x1 = random.draw(256), x2 = random.draw(256), x3 = random.draw(256);
        c << QColor(x3, x2, x1);
    }
    return c;
}

TFerlinChart::TFerlinChart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    setChart(chart);

    // Scale abbreviations centred under their points; the value axis 0..100 with room beyond
    // so that points at the ends are drawn whole.
    auto* labels = new QCategoryAxis;
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    // The first category runs from -0.5 to 0.5 and the next ends at 1.5, so each centred label
    // falls on a whole x, where its point is.
    labels->setStartValue(-0.5);
    const QStringList abbr = TestCatalog::scaleAbbreviations(kNoTest);
    for (int i = 0; i < abbr.size(); ++i) labels->append(abbr[i], i + 0.5);
    labels->setRange(-0.5, kScaleCount - 0.5);
    labels->setTruncateLabels(false);
    chart->addAxis(labels, Qt::AlignBottom);
    // The series attach to this hidden axis, while the category axis just carries the labels. Both
    // ranges must stay equal, or labels and points drift apart.
    axisX_ = new QValueAxis;
    axisX_->setRange(-0.5, kScaleCount - 0.5);
    axisX_->setVisible(false);
    chart->addAxis(axisX_, Qt::AlignBottom);
    axisY_ = new QValueAxis;
    axisY_->setRange(-4, 105);
    // Ticks counted from the anchor fall on 0, 20 and so on to 100; evenly divided ticks would
    // start at the range's odd lower end, -4.
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    axisY_->setTickInterval(20);
    axisY_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axisY_, Qt::AlignLeft);
    setMinimumSize(320, 200);
    // Creates points_ and marker_ even without values, so setMarked and the mouse handler have
    // series to work with before the first setValues.
    redraw();
}

void TFerlinChart::setValues(const QList<double>& values, const QList<QColor>& colors)
{
    values_ = values;
    colors_ = colors;
    redraw();
}

void TFerlinChart::setMarked(int index)
{
    // An index outside the values clears the mark for good: if a shorter list drops it, a longer
    // one later does not bring it back.
    marked_ = index >= 0 && index < values_.size() ? index : -1;
    marker_->clear();
    if (marked_ >= 0) marker_->append(marked_, values_[marked_]);
}

// Every drawing starts from an empty chart, so nothing of an earlier one stays behind.
void TFerlinChart::redraw()
{
    QChart* c = chart();
    // series() returns a list of its own, so removing from the chart does not disturb the loop.
    // removeSeries hands ownership back, hence the delete; points_ and marker_ dangle from here
    // until they are reassigned below.
    for (QAbstractSeries* s : c->series()) {
        c->removeSeries(s);
        delete s;
    }
    auto attach = [&](QAbstractSeries* s) {
        // The series must belong to the chart before an axis can be attached to it.
        c->addSeries(s);
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
    };
    const bool oneColour = colors_.size() <= 1 || std::all_of(colors_.begin(), colors_.end(),
                                                               [&](const QColor& x) { return x == colors_[0]; });
    // One area, or one piece per point: from the point to the next one in the point's colour.
    const int pieces = oneColour ? (values_.isEmpty() ? 0 : 1) : int(values_.size()) - 1;
    // Seven values make one area over 0..6 in one colour, or six pieces 0-1 to 5-6 otherwise, the
    // last colour starting no piece. Without values the count is 0 or -1 and nothing is drawn.
    for (int k = 0; k < pieces; ++k) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        const int from = oneColour ? 0 : k, to = oneColour ? int(values_.size()) - 1 : k + 1;
        for (int i = from; i <= to; ++i) {
            upper->append(i, values_[i]);
            lower->append(i, 0);
        }
        auto* area = new QAreaSeries(upper, lower);
        const QColor colour = colors_.value(oneColour ? 0 : k, kAreaColour);
        area->setColor(colour);
        area->setBorderColor(colour.darker(140));
        attach(area);
    }
    points_ = new QScatterSeries;
    points_->setMarkerSize(9);
    points_->setColor(QColor(0x40, 0x40, 0x40));
    points_->setBorderColor(Qt::white);
    for (int i = 0; i < values_.size(); ++i) points_->append(i, values_[i]);
    attach(points_);
    marker_ = new QScatterSeries;
    marker_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    marker_->setMarkerSize(13);
    marker_->setColor(Qt::red);
    attach(marker_);
    // Checks the kept mark against the new values and puts it at the new height.
    setMarked(marked_);
}

QPoint TFerlinChart::pointPosition(int index) const
{
    // The null point returned for a bad index equals (0, 0), so callers cannot tell it from a real
    // position there.
    if (index < 0 || index >= values_.size()) return {};
    const QPointF scene = chart()->mapToPosition(QPointF(index, values_[index]), points_);
    return mapFromScene(scene);
}

void TFerlinChart::mouseReleaseEvent(QMouseEvent* e)
{
    QChartView::mouseReleaseEvent(e);
    // The nearest point within its scale's column, however small the marker.
    const QPointF v = chart()->mapToValue(mapToScene(e->position().toPoint()), points_);
    // Rounding gives each point half a unit on either side: x = 2.4 selects 2, x = 2.6 selects 3.
    const int index = int(std::lround(v.x()));
    // Clicks on the axis labels also round to a valid index, so the plot area is tested too. The
    // mark itself does not move here; that is left to whoever receives the signal.
    if (index >= 0 && index < values_.size() && chart()->plotArea().contains(mapToScene(e->position().toPoint())))
        emit pointClicked(index);
}

}  // namespace ferlin
