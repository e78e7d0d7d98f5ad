/*
 * Paints three widgets: the hexagon of types with its code, a small picture of the same hexagon
 * that works as a button, and a histogram of scores. The two hexagons share one table of vertices,
 * one path function and the same colours, so a changed vertex moves the outline, the circles, the
 * marks and the click areas together. Setters store the data and ask for a repaint, and the paint
 * methods draw from the stored state. Clicks leave the widgets as signals.
 */
#include "GavrelCharts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "GavrelScoring.h"

namespace gavrel {

namespace {

// Side of the square round a vertex, which holds the letter and the mark; half of it is the click
// radius.
constexpr int kMark = 28;
// The picture of the hexagon is 152 pixels square; a margin round it keeps the marks on its
// outer vertices whole.
constexpr int kMargin = 4;
// Gives 160 pixels. The leftmost vertex lies at 11 + 4 = 15, so its square of half side 14 begins
// at 1 and stays inside the widget.
constexpr int kHexSize = 152 + 2 * kMargin;
const QPoint kShift(kMargin, kMargin);
// Clockwise from the upper left. Types count from 1, so type t stands at index t - 1.
const std::array<QPoint, kTypeCount> kVertices = {
    QPoint(39, 11) + kShift,  QPoint(112, 11) + kShift, QPoint(140, 75) + kShift,
    QPoint(112, 140) + kShift, QPoint(39, 140) + kShift, QPoint(11, 75) + kShift};

// The hexagon through the vertices, scaled about the picture's origin.
QPainterPath hexagonPath(double scale) {
    QPainterPath hex;
    // A scale of 1/5 takes the first vertex from (43, 15) to (8.6, 3).
    hex.moveTo(QPointF(kVertices[0]) * scale);
    for (int t = 1; t < kTypeCount; ++t) hex.lineTo(QPointF(kVertices[t]) * scale);
    hex.closeSubpath();
    return hex;
}

const QColor kHexFill(0x00, 0x60, 0x60);
const QColor kHexEdge(0xC0, 0xC0, 0xC0);
const QColor kVertexFill(0x80, 0x80, 0x00);

}  // namespace

HexagonView::HexagonView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImgHex"));
    setFixedSize(kHexSize, kHexSize);
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    LblCode1 = new QLabel(this);
    LblCode1->setObjectName(QStringLiteral("LblCode1"));
    lblCode2 = new QLabel(this);
    lblCode2->setObjectName(QStringLiteral("lblCode2"));
    for (QLabel* l : {LblCode1, lblCode2}) {
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        // The labels cover part of the hexagon, and their presses are caught in eventFilter, which
        // turns them into codeClicked.
        l->installEventFilter(this);
    }
    LblCode1->setStyleSheet(QStringLiteral("color: gray; background: transparent;"));
    lblCode2->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

// The type must lie between 1 and kTypeCount; at() throws for anything else.
QPoint HexagonView::vertex(int type) { return kVertices.at(type - 1); }

void HexagonView::setCode(const QList<int>& types, const QString& code) {
    // The types are used as vertex numbers without a check when painting and on clicks, so each
    // must lie between 1 and kTypeCount.
    marked_ = types;
    for (QLabel* l : {LblCode1, lblCode2}) {
        l->setText(code);
        // The label must have its new size before it is centred below.
        l->adjustSize();
    }
    // Over the middle, a little above it, the shadow 2 pixels right and down.
    const int h = lblCode2->height();
    // A label 24 pixels high starts at 80 - 18 = 62 and has its middle at 74, 6 above that of the
    // widget.
    lblCode2->move((kHexSize - lblCode2->width()) / 2,
                   kHexSize / 2 - int(std::nearbyint(0.75 * h)));
    LblCode1->move(lblCode2->pos() + QPoint(2, 2));
    lblCode2->raise();
    update();
}

void HexagonView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath hex = hexagonPath(1.0);
    p.fillPath(hex, kHexFill);
    p.setPen(QPen(kHexEdge, 2));
    p.drawPath(hex);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(10);
    p.setFont(f);
    for (int t = 1; t <= kTypeCount; ++t) {
        const QRect box(kVertices[t - 1] - QPoint(kMark / 2, kMark / 2), QSize(kMark, kMark));
        p.setPen(Qt::NoPen);
        p.setBrush(kVertexFill);
        // Cutting 5 pixels from each side leaves a filled circle 18 pixels across, smaller than
        // the mark, which is drawn round it later.
        p.drawEllipse(box.adjusted(5, 5, -5, -5));
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QString(typeLetter(t)));
    }
    // The marks: transparent circles with a white pen 3 pixels wide; a dark edge keeps them
    // visible on a light page.
    p.setBrush(Qt::NoBrush);
    // The dark pen has to come first: the white one, 2 pixels narrower, then leaves a dark rim of
    // one pixel on either side.
    for (const QPen& pen : {QPen(QColor(0x00, 0x40, 0x40), 5), QPen(Qt::white, 3)})
        for (int t : marked_) {
            p.setPen(pen);
            p.drawEllipse(QRect(kVertices[t - 1] - QPoint(kMark / 2, kMark / 2),
                                QSize(kMark, kMark)).adjusted(2, 2, -2, -2));
        }
}

void HexagonView::mousePressEvent(QMouseEvent* e) {
    for (int t : marked_) {
        const QPoint d = e->position().toPoint() - kVertices[t - 1];
        // Compares squared distances, so no root is needed: an offset of (10, 9) gives 181 and
        // hits, (10, 10) gives 200 and misses the limit of 196. Vertices without a mark do not
        // react, and any mouse button counts.
        if (d.x() * d.x() + d.y() * d.y() <= (kMark / 2) * (kMark / 2)) {
            emit markClicked(t);
            return;
        }
    }
}

bool HexagonView::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == LblCode1 || watched == lblCode2) && e->type() == QEvent::MouseButtonPress) {
        emit codeClicked();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

CodePicture::CodePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImgCode"));
    setAccessibleName(QStringLiteral("Пояснение к коду"));
    setToolTip(accessibleName());
    setCursor(Qt::PointingHandCursor);
    // One fifth of the large view, 32 pixels square, to match the scale in paintEvent.
    setFixedSize(kHexSize / 5, kHexSize / 5);
}

void CodePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 1.0 / 5;
    const QPainterPath hex = hexagonPath(scale);
    p.fillPath(hex, kHexFill);
    p.setPen(QPen(kHexEdge, 1));
    p.drawPath(hex);
    p.setPen(Qt::NoPen);
    p.setBrush(kVertexFill);
    for (const QPoint& v : kVertices) p.drawEllipse(QPointF(v) * scale, 2.5, 2.5);
}

void CodePicture::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
}

TypeHistogram::TypeHistogram(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Гистограмма"));
}

void TypeHistogram::setTitle(const QString& title) {
    title_ = title;
    setAccessibleName(title);
    update();
}

void TypeHistogram::setData(const QList<double>& bars, int subject, double mean, double sd) {
    // Index s of the bars is the score s. A subject that equals no index, such as -1, leaves all
    // bars in the common colour, and a negative sd leaves out the spread line. Until the first
    // call no mean is drawn.
    bars_ = bars;
    subject_ = subject;
    mean_ = mean;
    sd_ = sd;
    hasMean_ = true;
    update();
}

void TypeHistogram::setColours(const QColor& bar, const QColor& subject) {
    bar_ = bar;
    subjectColour_ = subject;
    update();
}

void TypeHistogram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm(font());
    const int titleH = fm.height() + 4;
    p.setPen(Qt::black);
    p.drawText(QRect(0, 2, width(), titleH), Qt::AlignCenter, title_);

    // The percent axis reaches the next ten above the highest bar, so no bar is cut.
    double top = 10;
    // A highest bar of 34 gives an axis up to 40 and one of exactly 40 also 40; without bars it
    // stays at 10.
    for (double b : bars_) top = std::max(top, std::ceil(b / 10) * 10);
    const int left = fm.horizontalAdvance(QStringLiteral("100")) + 8;
    const int bottomH = fm.height() + (axisTitle_.isEmpty() ? 4 : fm.height() + 6);
    const QRect plot(left, titleH + 6, width() - left - 8, height() - titleH - 6 - bottomH);
    // Below 37 pixels a score would have less than one pixel of width, so only the title is shown.
    if (plot.width() < 37 || plot.height() < 10) return;
    p.drawRect(plot);
    const auto yOf = [&](double v) { return plot.bottom() - v / top * plot.height(); };
    const double slot = plot.width() / 37.0;
    // The half slot puts a score in the middle of its bar: with slots of 10 pixels, score 6 lies
    // 65 pixels from the left edge.
    const auto xOf = [&](double score) { return plot.left() + (score + 0.5) * slot; };
    p.drawText(QRect(0, plot.top() - fm.height() / 2, left - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(top));
    p.drawText(QRect(0, plot.bottom() - fm.height() / 2, left - 4, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    for (int s = 0; s <= kMaxTypeScore; s += 6)
        p.drawText(QRectF(xOf(s) - 15, plot.bottom() + 2, 30, fm.height()), Qt::AlignCenter,
                   QString::number(s));
    if (!axisTitle_.isEmpty())
        p.drawText(QRect(plot.left(), plot.bottom() + fm.height() + 4, plot.width(), fm.height()),
                   Qt::AlignCenter, axisTitle_);

    // Bars beyond the highest score are ignored, as the plot has no slot for them.
    for (int s = 0; s < bars_.size() && s <= kMaxTypeScore; ++s) {
        if (bars_[s] <= 0) continue;
        // One pixel is left free on each side of the slot, but a bar keeps at least one pixel of
        // width in a narrow plot.
        const QRectF bar(plot.left() + s * slot + 1, yOf(bars_[s]), std::max(1.0, slot - 2),
                         plot.bottom() - yOf(bars_[s]));
        p.fillRect(bar, s == subject_ ? subjectColour_ : bar_);
        p.setPen(Qt::gray);
        p.drawRect(bar);
    }
    if (!hasMean_) return;
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(QPointF(xOf(mean_), plot.bottom()), QPointF(xOf(mean_), plot.top()));
    if (sd_ >= 0) {
        // The spread is cut at the ends of the scale: mean 4 with sd 6 runs from 0 to 10, not from
        // -2.
        const double lo = std::max(mean_ - sd_, 0.0), hi = std::min(mean_ + sd_, 36.0);
        p.drawLine(QPointF(xOf(lo), plot.bottom() - 1), QPointF(xOf(hi), plot.bottom() - 1));
    }
}

}  // namespace gavrel
