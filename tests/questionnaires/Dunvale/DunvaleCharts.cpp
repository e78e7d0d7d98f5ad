/*
 * Draws the two pictures of a type result and turns mouse presses on them into signals. In
 * StrengthChart, scores become four signed bar values in setScores and reach the bar sets through
 * setValues, while the selection and the plain look are only stored and then turned into colours
 * by paintBars. TypeTablePicture stores a single type index and redraws the whole table from it.
 * Bars are numbered from the bottom and dichotomies from the top, so code that has one and needs
 * the other converts it with barOfDichotomy or dichotomyOfBar.
 */
#include "DunvaleCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include "DunvaleText.h"

namespace dunvale {

QColor barColor(int d, bool selected) {
    // EI navy/blue, SN green/lime, TF olive/yellow, JP maroon/red.
    static const QColor normal[4] = {QColor(0, 0, 0x80), QColor(0, 0x80, 0), QColor(0x80, 0x80, 0),
                                     QColor(0x80, 0, 0)};
    static const QColor bright[4] = {QColor(0, 0, 0xFF), QColor(0, 0xFF, 0),
                                     QColor(0xFF, 0xFF, 0), QColor(0xFF, 0, 0)};
    // d is used as an index unchecked, so it must be 0..3.
    return selected ? bright[d] : normal[d];
}

StrengthChart::StrengthChart(QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setTitle(QStringLiteral("Степень выраженности шкал"));
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);

    // One set per bar, holding only its own category, so that each bar keeps its own colour.
    auto* series = new QHorizontalStackedBarSeries;
    series->setBarWidth(0.6);
    for (int v = 0; v < 4; ++v) {
        sets_[v] = new QBarSet(QString());
        // Every set gets a zero for each of the four categories, because setValues replaces the
        // entry at index v, which has to exist already.
        for (int k = 0; k < 4; ++k) *sets_[v] << 0.0;
        sets_[v]->setBorderColor(Qt::black);
        series->append(sets_[v]);
        // The index a click brings is the category's. Set v has a length only in category v, so
        // that index is also the bar's number.
        connect(sets_[v], &QBarSet::clicked, this, [this](int index) { emit barClicked(index); });
    }
    chart->addSeries(series);

    axis_ = new QValueAxis;
    axis_->setRange(-101, 101);
    axis_->setTickType(QValueAxis::TicksDynamic);
    // Ticks are counted from 0 in steps of 50, which puts them at -100, -50, 0, 50 and 100.
    // Counted from the range's start at -101 they would miss the centre line.
    axis_->setTickAnchor(0);
    axis_->setTickInterval(50);
    axis_->setLabelFormat(QStringLiteral("%d"));
    setAxisTitle(QStringLiteral("  Сильно    Умеренно       Слабо       Умеренно    Сильно"));
    chart->addAxis(axis_, Qt::AlignBottom);
    series->attachAxis(axis_);
    // The first pole's letter of each bar on the left, the second's on the right.
    left_ = new QBarCategoryAxis;
    // The first category stands at the bottom, so the letters run from JP up to EI, in the order
    // of the bar numbers.
    left_->append({QStringLiteral("J"), QStringLiteral("T"), QStringLiteral("S"),
                   QStringLiteral("E")});
    right_ = new QBarCategoryAxis;
    right_->append({QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("N"),
                    QStringLiteral("I")});
    for (QBarCategoryAxis* a : {left_, right_}) {
        QFont f = a->labelsFont();
        f.setBold(true);
        a->setLabelsFont(f);
        a->setGridLineVisible(false);
    }
    chart->addAxis(left_, Qt::AlignLeft);
    chart->addAxis(right_, Qt::AlignRight);
    // An axis can be attached to the series only after both have been added to the chart.
    series->attachAxis(left_);
    series->attachAxis(right_);
    paintBars();
}

// The title's runs of blanks place its words under the ranges they name; the chart would
// collapse them, so they are kept as fixed blanks.
void StrengthChart::setAxisTitle(const QString& title) {
    QString fixed = title;
    axis_->setTitleText(fixed.replace(QLatin1Char(' '), QChar(0x00A0)));
}

QSize StrengthChart::minimumSizeHint() const { return {260, 200}; }

void StrengthChart::setScores(const PoleScores& scores) {
    std::array<double, 4> v{};
    // With a pole total of 0 strengthBar is not called and the bars stay at 0. Otherwise the order
    // is turned round: EI, dichotomy 0, goes to v[3], the top bar.
    if (poleTotal(scores) > 0)
        for (int d = 0; d < 4; ++d) v[barOfDichotomy(d)] = strengthBar(scores, d);
    setValues(v);
}

void StrengthChart::setValues(const std::array<double, 4>& values) {
    values_ = values;
    // Only entry v of set v changes. Its other three entries stay 0 and so add nothing to the bars
    // stacked in those categories.
    for (int v = 0; v < 4; ++v) sets_[v]->replace(v, values[v]);
}

void StrengthChart::selectBar(int v) {
    // A number outside 0..3 becomes -1, which matches no bar in paintBars, so all bars return to
    // their normal colours.
    selected_ = v >= 0 && v < 4 ? v : -1;
    paintBars();
}

void StrengthChart::setPlain(bool plain) {
    plain_ = plain;
    paintBars();
}

void StrengthChart::paintBars() {
    for (int v = 0; v < 4; ++v) {
        // Grey hides the selection but does not clear it: after setPlain(false) the selected bar
        // is bright again.
        const QColor c = plain_ ? QColor(0x80, 0x80, 0x80)
                                : barColor(dichotomyOfBar(v), v == selected_);
        sets_[v]->setColor(c);
    }
}

// ---- Type table --------------------------------------------------------------------------------

TypeTablePicture::TypeTablePicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Таблица типов"));
}

void TypeTablePicture::setCurrentType(int type) {
    type_ = type >= 0 && type < 16 ? type : -1;
    update();
}

QRect TypeTablePicture::frameRect() const {
    if (type_ < 0) return {};
    // The frame is one pixel larger than the cell on each side. Type 6 is in column 2, row 1: with
    // a margin of 16 and cells of 48 the frame starts at x = 15 + 96 = 111, y = 15 + 48 = 63 and
    // is 50 wide.
    return QRect(kTypeTableMargin - 1 + kTypeCell * (type_ % 4),
                 kTypeTableMargin - 1 + kTypeCell * (type_ / 4), kTypeCell + 2, kTypeCell + 2);
}

void TypeTablePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int m = kTypeTableMargin, c = kTypeCell;
    // The cells shaded by temperament (SJ, SP, NF, NT), dark enough for the yellow frame.
    static const QColor shade[4] = {QColor(0x46, 0x64, 0xA0), QColor(0x3C, 0x82, 0x50),
                                    QColor(0x96, 0x5A, 0x28), QColor(0x78, 0x3C, 0x78)};
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(9);
    p.setFont(f);
    for (int k = 0; k < 16; ++k) {
        const QRect cell(m + c * (k % 4), m + c * (k / 4), c, c);
        p.fillRect(cell, shade[temperamentOfType(k)]);
        p.setPen(Qt::white);
        // drawRect draws its right and bottom lines one pixel beyond the rectangle's size, so the
        // outline is shortened to stay inside the cell.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.drawText(cell, Qt::AlignCenter, typeCode(k));
    }
    // The pole letters beside the rows and columns they belong to.
    p.setPen(QColor(0, 0, 0x80));
    const auto letter = [&](const QRect& r, QChar ch) { p.drawText(r, Qt::AlignCenter, ch); };
    letter(QRect(0, m, m, 2 * c), QLatin1Char('I'));
    letter(QRect(0, m + 2 * c, m, 2 * c), QLatin1Char('E'));
    letter(QRect(m, 0, 2 * c, m), QLatin1Char('S'));
    letter(QRect(m + 2 * c, 0, 2 * c, m), QLatin1Char('N'));
    // The right and bottom edge of the table, 16 + 4 * 48 = 208. The 32 pixels left up to kSide
    // are the 2 * m given to the outer letters.
    const int far = m + 4 * c;
    letter(QRect(far, m, 2 * m, c), QLatin1Char('J'));
    letter(QRect(far, m + c, 2 * m, 2 * c), QLatin1Char('P'));
    letter(QRect(far, m + 3 * c, 2 * m, c), QLatin1Char('J'));
    letter(QRect(m, far, c, 2 * m), QLatin1Char('T'));
    letter(QRect(m + c, far, 2 * c, 2 * m), QLatin1Char('F'));
    letter(QRect(m + 3 * c, far, c, 2 * m), QLatin1Char('T'));
    if (type_ >= 0) {
        p.setPen(QPen(Qt::yellow, 2));
        p.setBrush(Qt::NoBrush);
        // Drawn last, so that no neighbouring cell covers it. The pen is two pixels wide and
        // centred on the line; moving the line in by one keeps the stroke within frameRect().
        p.drawRect(frameRect().adjusted(1, 1, -1, -1));
    }
}

void TypeTablePicture::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit topicPressed(typeTablePressTopic(at.x(), at.y(), width()));
}

}  // namespace dunvale
