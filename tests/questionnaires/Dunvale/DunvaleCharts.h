#pragma once
// The pictures of a type result: the strength chart (one horizontal bar per preference, to the
// left for E, S, T or J, to the right for I, N, F or P, its length the strength) and the type
// table (the sixteen types in a 4 × 4 table with the pole letters around it, the current type
// framed), each part of which names an interpretation topic.

#include <QChartView>
#include <QColor>
#include <QWidget>
#include <array>

#include "DunvaleScoring.h"

class QBarSet;
class QValueAxis;
class QBarCategoryAxis;

namespace dunvale {

// Bar v (0 = JP at the bottom .. 3 = EI at the top) shows dichotomy 3 - v.
inline int barOfDichotomy(int d) { return 3 - d; }
inline int dichotomyOfBar(int v) { return 3 - v; }

// Colours of dichotomy d, normal and selected.
QColor barColor(int d, bool selected);

class StrengthChart : public QChartView {
    Q_OBJECT
public:
    explicit StrengthChart(QWidget* parent = nullptr);

    // The bars of the scores (all 0 when the pole total is 0).
    void setScores(const PoleScores& scores);
    // The bar values as they stand, bar 0 first.
    std::array<double, 4> values() const { return values_; }
    void setValues(const std::array<double, 4>& values);

    // Draws bar v in its selected colour and the one selected before in its normal colour;
    // -1 selects none.
    void selectBar(int v);
    int selectedBar() const { return selected_; }

    // The printed report's look: every bar grey, no selection.
    void setPlain(bool plain);
    // The title below the bars.
    void setAxisTitle(const QString& title);
    QBarCategoryAxis* leftAxis() const { return left_; }
    QBarCategoryAxis* rightAxis() const { return right_; }
    QValueAxis* valueAxis() const { return axis_; }

    QSize minimumSizeHint() const override;

signals:
    void barClicked(int v);

private:
    void paintBars();

    std::array<QBarSet*, 4> sets_{};
    std::array<double, 4> values_{};
    QValueAxis* axis_ = nullptr;
    QBarCategoryAxis* left_ = nullptr;
    QBarCategoryAxis* right_ = nullptr;
    int selected_ = -1;
    bool plain_ = false;
};

// The type table: side kSide pixels, margins of 16 on the left and top for I/E and S/N, of 32
// on the right and bottom for J/P and T/F, cells of 48.
class TypeTablePicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 240;
    explicit TypeTablePicture(QWidget* parent = nullptr);

    // The type to frame (0..15), -1 for none.
    void setCurrentType(int type);
    int currentType() const { return type_; }
    // Where the frame stands, in the picture's coordinates (empty without a type).
    QRect frameRect() const;

signals:
    // A press names the topic of what is drawn under it.
    void topicPressed(int context);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int type_ = -1;
};

}  // namespace dunvale
