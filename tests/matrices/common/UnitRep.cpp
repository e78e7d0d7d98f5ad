/*
 * Lays out a printed protocol: a bar chart of the seconds spent per item, and for each block of
 * results its text lines with a pie of the answer counts. ProtocolReport() supplies the figures
 * first, then the constructor builds the charts and adds them to QuickRep1, and preview() shows
 * the finished report. The form owns the charts through timeChart_ and pies_ and gives the report
 * plain pointers to them.
 */
#include "UnitRep.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace matrices {

namespace {

// The index is the category number: 0 skipped, 1 right, 2 wrong. categoryColour(), the bar sets
// and the counts of a block use the same order.
const QString kLegend[3] = {QStringLiteral("Пропуск"), QStringLiteral("Правильно"),
                            QStringLiteral("Неправильно")};

// Right answers' colour is set anew before every layout.
QColor categoryColour(int c) {
    switch (c) {
    case 0: return Qt::white;
    case 1: return QColor(148, 200, 143);
    default: return QColor(0x80, 0, 0);  // $000080
    }
}

}  // namespace

TFormRep::TFormRep(const QString& title, const UnitC0mm0n::ReportSubject& subject,
                   const Testing& t, const QStringList& evaluation)
    : QuickRep1(title) {
    content_ = ProtocolReport(t, evaluation);
    QuickRep1.setTitle(t.twoSets() ? QStringLiteral("Тест Равена: Продвинутые Прогрессивные "
                                                    "Матрицы Равена")
                                   : title);
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);

    // The seconds of every item, one bar each, in the colour of its kind of answer.
    timeChart_ = std::make_unique<QChart>();
    timeChart_->setTitle(QStringLiteral("Время выполнения заданий"));
    timeChart_->legend()->hide();
    auto* bars = new QStackedBarSeries;
    QBarSet* sets[3];
    for (int c = 0; c < 3; ++c) {
        sets[c] = new QBarSet(kLegend[c]);
        sets[c]->setColor(categoryColour(c));
        sets[c]->setBorderColor(Qt::black);
    }
    QStringList labels;
    for (int k = 1; k <= t.itemCount(); ++k) {
        // Items count from 1 in itemSeconds but from 0 in category.
        const int c = content_.category[k - 1];
        // An item above the axis's end is drawn cut at the end.
        const double v = std::min<double>(t.itemSeconds[k], content_.axisMax);
        // Each of the three sets gets a value for every item, so category 1 with 12 seconds adds
        // 0, 12 and 0, and the stacked bar shows a single colour.
        for (int i = 0; i < 3; ++i) sets[i]->append(i == c ? v : 0.0);
        labels << QString::number(t.twoSets() && k > 12 ? k - 12 : k);
    }
    for (QBarSet* s : sets) bars->append(s);
    bars->setBarWidth(0.8);
    timeChart_->addSeries(bars);
    // Set again once the series is in the chart, whose theme may have recoloured it.
    for (int c = 0; c < 3; ++c) {
        sets[c]->setColor(categoryColour(c));
        sets[c]->setBorderColor(Qt::black);
    }
    auto* ax = new QBarCategoryAxis;
    ax->append(labels);
    ax->setTitleText(QStringLiteral("номер задания"));
    QFont small = ax->labelsFont();
    small.setPointSize(t.itemCount() > 40 ? 5 : 7);
    ax->setLabelsFont(small);
    ax->setTruncateLabels(false);
    auto* ay = new QValueAxis;
    // The minimum of 1 keeps the axis from collapsing when axisMax is 0.
    ay->setRange(0, std::max(content_.axisMax, 1));
    ay->setLabelFormat(QStringLiteral("%d"));
    ay->setTickType(QValueAxis::TicksDynamic);
    ay->setTickAnchor(0);
    // The step grows with the scale to keep the marks apart: an axisMax of 35 gives one every 5
    // seconds, 60 one every 10.
    ay->setTickInterval(content_.axisMax <= 10 ? 1 : content_.axisMax <= 40 ? 5 : 10);
    ay->setTitleText(QStringLiteral("время в сек"));
    timeChart_->addAxis(ax, Qt::AlignBottom);
    timeChart_->addAxis(ay, Qt::AlignLeft);
    // A series can be attached to an axis only after both belong to the chart.
    bars->attachAxis(ax);
    bars->attachAxis(ay);

    report::TextStyle result;
    result.pointSize = 11;
    result.bold = true;
    if (t.twoSets()) {
        for (int n = 0; n < 2; ++n) {
            const ReportBlock& b = content_.blocks[n];
            pies_.push_back(makePie(n == 0 ? QStringLiteral("Cерия 1") : QStringLiteral("Cерия 2"), b));
            QuickRep1.beginBand();
            for (const QString& line : b.lines) QuickRep1.addText(line, result);
            QuickRep1.addChart(pies_.back().get(), 55, 110);
            QuickRep1.endBand();
        }
        QuickRep1.addChart(timeChart_.get(), 75);
    } else {
        const ReportBlock& b = content_.blocks[0];
        pies_.push_back(makePie(QStringLiteral("Ответы"), b));
        QuickRep1.beginBand();
        QuickRep1.addChart(timeChart_.get(), 80);
        for (const QString& line : b.lines) QuickRep1.addText(line, result);
        QuickRep1.addChart(pies_.back().get(), 60, 120);
        QuickRep1.endBand();
    }
}

TFormRep::~TFormRep() = default;

// The slices are appended in category order, zero counts included, so the later lookups by index
// hold. The caller receives ownership of the chart, which in turn owns the pie.
std::unique_ptr<QChart> TFormRep::makePie(const QString& title, const ReportBlock& b) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    auto* pie = new QPieSeries;
    // Shares are rounded one by one, so counts of 1, 1 and 1 give 33% three times. A total of 0
    // leaves the labels empty and avoids a division by zero.
    const int total = b.counts[0] + b.counts[1] + b.counts[2];
    for (int c = 0; c < 3; ++c) {
        QPieSlice* slice = pie->append(kLegend[c], b.counts[c]);
        // The slices show their share, the legend the counts.
        slice->setLabel(total > 0 ? QStringLiteral("%1%").arg(qRound(100.0 * b.counts[c] / total))
                                  : QString());
        slice->setLabelVisible(b.counts[c] > 0);
    }
    pie->setPieSize(0.7);
    chart->addSeries(pie);
    // After the chart's theme has coloured the slices.
    for (int c = 0; c < 3; ++c) {
        QPieSlice* slice = pie->slices().at(c);
        slice->setColor(categoryColour(c));
        slice->setBorderColor(Qt::black);
        slice->setBorderWidth(1);
        slice->setLabelColor(Qt::black);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
    // The legend has markers for the pie only once it is in the chart; left alone, their text
    // would follow the slices' percentages.
    const auto markers = chart->legend()->markers(pie);
    for (int c = 0; c < markers.size() && c < 3; ++c)
        markers[c]->setLabel(kLegend[c] + QStringLiteral(" ") + QString::number(b.counts[c]));
    return chart;
}

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace matrices
