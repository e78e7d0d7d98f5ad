/*
 * Draws the sample figures of a HistStat as one bar chart per scale and shows them in a dialog.
 * HistogramChart builds a complete chart from the statistics alone, so it can be used without the
 * window. TFormStat calls it for each scale while it is constructed, lays the views out in a grid
 * and passes the print and help clicks to the caller's functions. The charts are not refreshed
 * afterwards: results added to the statistics later do not appear in them.
 */
#include "QuestStatWindow.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QValueAxis>
#include <QVBoxLayout>

#include "text/Format.h"

namespace quest {

QString HistogramTitle(const HistStat& stat, int scale, const QString& name) {
    // The name is joined on after formatting, so a percent sign in it is not read as a
    // placeholder. The three figures must stay in the order of the X, SD and P places.
    return name + text::format(QStringLiteral(" (X=%1.1f SD=%1.1f P=%1.1f)"),
                               {stat.mean(scale), stat.sd(scale), stat.percentNotAbove(scale)});
}

QChart* HistogramChart(const HistStat& stat, int scale, const QString& name,
                       const QColor& barColour, const QColor& currentColour, bool lines) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(8);
    chart->setTitleFont(titleFont);
    const int top = stat.top(scale);
    auto* x = new QValueAxis;
    // Bars stand at their scores; half a bar of room at both ends shows the outer ones whole.
    x->setRange(-0.5, top + 0.5);
    x->setTickType(QValueAxis::TicksDynamic);
    // Ticks are counted from 0, not from the range's start at -0.5, so the labels fall on whole
    // scores.
    x->setTickAnchor(0);
    // At most eight steps: a chart a third of the window wide has room for no more labels.
    int step = 1;
    // Takes the first step that covers the scale in eight: a top of 30 passes 1 and 2 (8 and 16)
    // and stops at 5 (40), giving labels 0, 5 to 30. A top above 800 keeps the last step, 100.
    for (int round : {1, 2, 5, 10, 20, 25, 50, 100}) {
        step = round;
        if (top <= 8 * round) break;
    }
    x->setTickInterval(step);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(QStringLiteral("сырой балл"));
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    // Six ticks over 0..100 put a label at every 20 percent.
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("% тестов"));
    QFont small = x->labelsFont();
    small.setPointSize(7);
    for (QValueAxis* a : {x, y}) {
        a->setLabelsFont(small);
        a->setTitleFont(small);
    }
    // The axes must belong to the chart before a series can be attached to them, and adding them
    // here also gives an empty sample its scales.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    if (stat.count() == 0) {
        chart->setTitle(name);
        return chart;
    }
    chart->setTitle(HistogramTitle(stat, scale, name));
    // Two stacked sets, one bar per score: the current score's bar is the only one of the second.
    auto* others = new QBarSet(QString());
    auto* own = new QBarSet(QString());
    others->setColor(barColour);
    others->setBorderColor(Qt::gray);
    own->setColor(currentColour);
    own->setBorderColor(currentColour);
    // A current score outside the scale marks the end bar, the same bin where HistStat::add counts
    // such results: with a top of 10, a 12 marks bar 10.
    const int cur = std::clamp(stat.current(scale), 0, top);
    // Values are placed by their index, so both sets need an entry for every score; the 0 in one
    // leaves the full height to the other. If no result has the current score, no marked bar is
    // visible.
    for (int v = 0; v <= top; ++v) {
        const double p = stat.percentAt(scale, v);
        *others << (v == cur ? 0.0 : p);
        *own << (v == cur ? p : 0.0);
    }
    auto* bars = new QStackedBarSeries;
    bars->setBarWidth(1.0);
    bars->append(others);
    bars->append(own);
    chart->addSeries(bars);
    bars->attachAxis(x);
    bars->attachAxis(y);
    if (lines) {
        const QPen pen(QColor(0, 0, 255), 2);
        const double m = stat.mean(scale), sd = stat.sd(scale);
        auto line = [&](QPointF a, QPointF b) {
            auto* s = new QLineSeries;
            s->setPen(pen);
            s->append(a);
            s->append(b);
            // The series has to be in the chart before its axes are attached; without them it
            // would not follow the bars' scale.
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        };
        line({m, 0}, {m, 100});
        // A single result has deviation 0 and gets no line. Otherwise the ends are cut to the
        // scale: mean 3 and SD 4 run from 0 to 7, drawn at 0.5 percent to stay clear of the bottom
        // axis.
        if (stat.count() >= 2)
            line({std::max(m - sd, 0.0), 0.5}, {std::min(m + sd, double(top)), 0.5});
    }
    return chart;
}

TFormStat::TFormStat(const HistStat& stat, const QStringList& names, std::function<void()> print,
                     std::function<void()> help, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Статистика"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* pnlStat = new QWidget(this);
    pnlStat->setObjectName(QStringLiteral("pnlStat"));
    auto* grid = new QGridLayout(pnlStat);
    grid->setContentsMargins(0, 0, 0, 0);
    // Five or more scales go in three columns, filled row by row: the fifth (i = 4) lands in row
    // 1, column 1.
    const int columns = stat.scales() > 4 ? 3 : 2;
    for (int i = 0; i < stat.scales(); ++i) {
        // A scale without a name in the list gets an empty one, as value() tolerates an index past
        // the end. The view takes ownership of the chart.
        auto* view = new QChartView(HistogramChart(stat, i, names.value(i), palette().button().color(),
                                                   QColor(0, 0, 128), true),
                                    pnlStat);
        view->setObjectName(QStringLiteral("Chart%1").arg(i + 1));
        view->setAccessibleName(names.value(i));
        view->setRenderHint(QPainter::Antialiasing);
        // Wide enough for the whole title with its figures.
        const QFontMetrics fm(view->chart()->titleFont());
        view->setMinimumSize(std::max(260, fm.horizontalAdvance(view->chart()->title()) + 48), 240);
        grid->addWidget(view, i / columns, i % columns);
        charts << view;
    }
    v->addWidget(pnlStat, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPrint = new QPushButton(QStringLiteral("Печать"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnPrint, btnHelp, btnClose}) buttons->addWidget(b);
    v->addLayout(buttons);
    // The function is copied into the handler, so it outlives the constructor's argument. An empty
    // one is skipped, since calling it would throw, and the dialog stays open after printing.
    connect(btnPrint, &QPushButton::clicked, this, [print] {
        if (print) print();
    });
    connect(btnHelp, &QPushButton::clicked, this, [help] {
        if (help) help();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 570);
}

}  // namespace quest
