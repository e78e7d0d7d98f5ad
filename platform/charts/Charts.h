#pragma once
// Chart views for the profiles and distributions the programs draw again and again.

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QLineSeries>
#include <QList>
#include <QPen>
#include <QStringList>
#include <QValueAxis>

class QAbstractBarSeries;

namespace charts {

// The first value axis of the chart in that orientation (nullptr when none).
QValueAxis* valueAxis(QChart* chart, Qt::Orientation orientation);
// Sets its range, and the number of ticks when tickCount >= 2.
void setAxisRange(QChart* chart, Qt::Orientation orientation, double min, double max,
                  int tickCount = -1);

// Labels a value axis with whole numbers ("%d") at whole, distinct, round values only, kept so
// whenever the range or the tick count changes. With maxSteps 0 the axis' tick count is kept
// where its ticks fall on whole values, otherwise the roundest step (1, 2, 5, 10, 20, 25, 50,
// 100, ...) that shows no more labels takes its place. With maxSteps > 0 the labels stand at
// the multiples of the roundest step of which at most maxSteps cover the axis' whole range.
void setWholeNumberLabels(QValueAxis* axis, int maxSteps = 0);
// Writes the chart's numbers (axis and value labels) as the interface writes them: a decimal
// comma under the Russian locale.
void writeNumbersAsInterface(QChart* chart);
// Empties a chart: every series and every axis removed and freed.
void clearChart(QChart* chart);
// Adds horizontal bars to a chart: categories from the bottom up along the left, values along
// the bottom from min to max; labelPoints > 0 sets the category labels' size (many bars share
// the height). Value labels the series shows (set visible before) are written in the default
// locale.
void addHorizontalBars(QChart* chart, QAbstractBarSeries* series, const QStringList& labels,
                       double min, double max, int labelPoints = 0);

// A profile: one point per scale, the scale abbreviations along the bottom, values upwards,
// points coloured one by one, horizontal level lines; a click on a point reports its index.
class ProfileChart : public QChartView {
    Q_OBJECT
public:
    explicit ProfileChart(QWidget* parent = nullptr);

    void setScales(const QStringList& abbreviations);
    QStringList scales() const;
    // Values of the scales in order; fewer values than scales leave the rest without a point.
    void setValues(const QList<double>& values);
    QList<double> values() const;
    // Per point; an invalid colour (or a missing entry) keeps the line's colour.
    void setPointColors(const QList<QColor>& colors);
    void setLineColor(const QColor& color);
    // Horizontal lines across the whole profile at these values.
    void setLevelLines(const QList<double>& levels, const QPen& pen = QPen(Qt::gray, 1, Qt::DashLine));
    // The value range [min, max]; with tickCount >= 2 the labels stand at min, max and evenly
    // between. Once laid out, the axis reaches a little beyond, so points at min or max are
    // drawn whole.
    void setRange(double min, double max, int tickCount = -1);
    // Marks one point (drawn larger) as the selected scale; -1 marks none.
    void setMarkedPoint(int index);
    int markedPoint() const { return marked_; }

    QLineSeries* series() const { return series_; }
    QValueAxis* axisY() const { return axisY_; }
    QBarCategoryAxis* axisX() const { return axisX_; }
    QList<QLineSeries*> levelSeries() const { return levels_; }
    // Where point index sits in the view's coordinates (for pointing at it).
    QPoint pointPosition(int index) const;

    // Wide enough that no two scale labels run together and every point shows whole; high
    // enough for the value labels.
    QSize minimumSizeHint() const override;

signals:
    void pointClicked(int index);

private:
    void applyColors();
    void stretchLevels();
    void padRange();
    double markerReach() const;  // half the largest marker, plus a pixel, in pixels

    QLineSeries* series_;
    QValueAxis* axisY_;
    QBarCategoryAxis* axisX_;
    QList<QLineSeries*> levels_;
    QList<double> levelValues_;
    QList<QColor> colors_;
    int marked_ = -1;
    double min_ = 0, max_ = 0;
    bool rangeSet_ = false;
};

// Bars with labels shown a page at a time (barsPerPage bars per page), each bar its own colour
// if wished; a click on a bar reports its index in the whole data.
class PagedBarChart : public QChartView {
    Q_OBJECT
public:
    explicit PagedBarChart(int barsPerPage, QWidget* parent = nullptr);

    void setData(const QStringList& labels, const QList<double>& values,
                 const QList<QColor>& colors = {});
    void setBarsPerPage(int n);
    int barsPerPage() const { return perPage_; }
    int pageCount() const;
    int page() const { return page_; }
    // Shows page (0-based; clamped); next/previous return false at the ends.
    void setPage(int page);
    bool nextPage();
    bool previousPage();
    // The range of the value axis; without one it fits the whole data (all pages alike).
    void setRange(double min, double max, int tickCount = -1);

    // The labels and values on the current page.
    QStringList pageLabels() const;
    QList<double> pageValues() const;
    QAbstractBarSeries* barSeries() const { return bars_; }
    QValueAxis* axisY() const { return axisY_; }
    QBarCategoryAxis* axisX() const { return axisX_; }

signals:
    void barClicked(int index);
    void pageChanged(int page);

private:
    void rebuild();

    int perPage_;
    int page_ = 0;
    QStringList labels_;
    QList<double> values_;
    QList<QColor> colors_;
    bool fixedRange_ = false;
    QAbstractBarSeries* bars_ = nullptr;
    QValueAxis* axisY_;
    QBarCategoryAxis* axisX_;
};

}  // namespace charts
