#pragma once
// The questionnaire's profile chart: the seven scores as percentages of their maxima, an area
// under them in one colour or, with "MultiColors", a colour per point; a click on a point
// selects its scale and a marker shows the selected one. The printed report draws the same
// chart in grey.

#include <QChartView>
#include <QColor>
#include <QList>

#include "FerlinScoring.h"

class QScatterSeries;
class QValueAxis;

namespace ferlin {

// Scales 1..6 as a percentage of 9, the total as a percentage of 46.
QList<double> chartPercentages(const FerlinScores& scores);
// The colour of each of the seven points: all $F0CAA6, or with multi RGB(x3, x2, x1) for three
// successive draws of a generator reseeded with 90818912 on every drawing.
QList<QColor> chartColors(bool multi);

class TFerlinChart : public QChartView {
    Q_OBJECT
public:
    explicit TFerlinChart(QWidget* parent = nullptr);

    // One colour per point; a single colour fills the whole area.
    void setValues(const QList<double>& values, const QList<QColor>& colors);
    QList<double> values() const { return values_; }
    QList<QColor> colors() const { return colors_; }
    // The selected scale (0-based), -1 none.
    void setMarked(int index);
    int marked() const { return marked_; }
    // Where point index sits in the view's coordinates.
    QPoint pointPosition(int index) const;

signals:
    void pointClicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void redraw();

    QList<double> values_;
    QList<QColor> colors_;
    int marked_ = -1;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QScatterSeries* points_ = nullptr;
    QScatterSeries* marker_ = nullptr;
};

}  // namespace ferlin
