#pragma once
// The profile B chart of the portrait test: per factor a sympathetic bar upward and an
// antipathetic bar downward on an axis from −6 to 6, the eight factor columns parted by
// vertical lines. The main window and the standard types editor draw with it.

#include <QChartView>
#include <array>

class QBarSet;
class QLineSeries;
class QStackedBarSeries;
class QValueAxis;
class QBarCategoryAxis;

namespace marvik {

class FactorBarsChart : public QChartView {
    Q_OBJECT
public:
    explicit FactorBarsChart(QWidget* parent = nullptr);

    // sym[f] upward in symColour, anti[f] downward in antiColour.
    void setBars(const std::array<int, 8>& sym, const std::array<int, 8>& anti,
                 const QColor& symColour, const QColor& antiColour);
    std::array<int, 8> sym() const { return sym_; }
    std::array<int, 8> anti() const { return anti_; }

    // The factor column (0..7) under a point of the view, −1 outside the eight columns.
    int factorAt(const QPoint& at) const;
    // The axis value at the height of a point of the view.
    double valueAt(const QPoint& at) const;
    // The rectangle around a factor's two bars, two pixels wider than the bar, in view pixels.
    QRect factorRect(int factor) const;
    // The plot area in view pixels.
    QRect plotRect() const;

signals:
    void pressed(const QPoint& at, Qt::MouseButton button);
    void released();
    // The plot area took its place after a resize (heads above the chart follow it).
    void plotPlaced(const QRect& plot);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QStackedBarSeries* series_;
    QBarSet* symSet_;
    QBarSet* antiSet_;
    QValueAxis* axisY_;
    QBarCategoryAxis* axisX_;
    std::array<int, 8> sym_{}, anti_{};
};

// The response profile: the code of each of the 48 portraits as a point in its colour, the
// portraits' numbers along the bottom from 0 to 48 in steps of 4. A click on a point reports
// the portrait's number and its value.
class ResponseChart : public QChartView {
    Q_OBJECT
public:
    explicit ResponseChart(QWidget* parent = nullptr);
    void setPoints(const QList<double>& values, const QList<QColor>& colours);
    QList<double> values() const;
    QLineSeries* series() const { return series_; }
    // Where portrait n's point sits in the view.
    QPoint pointPosition(int n) const;

signals:
    void pointClicked(int n, double value);

private:
    QLineSeries* series_;
};

}  // namespace marvik
