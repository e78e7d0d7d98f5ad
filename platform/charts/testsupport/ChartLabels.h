#pragma once
// What a chart shows in a test: the numbers its value axis labels and the texts it draws.

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QStringList>
#include <QTest>
#include <algorithm>

namespace charts::testsupport {

// The labels drawn beside the plot area on the left (Qt::Vertical, top to bottom) or below it
// (Qt::Horizontal, left to right) that read as whole numbers. The view is shown at `size`
// first when it is not visible yet.
inline QStringList axisNumbers(QChartView& view, Qt::Orientation orientation,
                               QSize size = QSize(480, 360)) {
    if (!view.isVisible()) {
        view.resize(size);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) return {QStringLiteral("<not shown>")};
    }
    QApplication::processEvents();
    const QRectF plot = view.chart()->mapRectToScene(view.chart()->plotArea());
    QList<QGraphicsTextItem*> items;
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* t = dynamic_cast<QGraphicsTextItem*>(item);
        if (!t || !t->isVisible()) continue;
        bool number = false;
        t->toPlainText().toInt(&number);
        const QRectF at = t->sceneBoundingRect();
        const bool beside = orientation == Qt::Vertical ? at.right() <= plot.left() + 1
                                                        : at.top() >= plot.bottom() - 1;
        if (number && beside) items << t;
    }
    std::sort(items.begin(), items.end(), [](QGraphicsTextItem* a, QGraphicsTextItem* b) {
        const QPointF pa = a->sceneBoundingRect().center(), pb = b->sceneBoundingRect().center();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList out;
    for (QGraphicsTextItem* t : items) out << t->toPlainText();
    return out;
}

// Every text the chart draws as it is laid out now (titles and labels, cut ones as cut), with
// non-breaking spaces read as blanks.
inline QStringList drawnTexts(QChart* chart) {
    QStringList out;
    if (!chart || !chart->scene()) return out;
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            out << t->toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
    return out;
}

}  // namespace charts::testsupport
