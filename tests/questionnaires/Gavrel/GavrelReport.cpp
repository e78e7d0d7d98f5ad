/*
 * Builds the whole printed report in the constructor; preview only passes the finished report on.
 * After the subject's band, one band takes the score chart with the code and its levels, and a
 * second takes six sample histograms drawn as one widget. The histograms are children of a widget
 * the form owns, so the public pointers to them are valid only while the form lives.
 */
#include "GavrelReport.h"

#include <QBarSet>
#include <QChart>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QWidget>

#include "GavrelCharts.h"
#include "UnitStat.h"
#include "charts/Charts.h"

namespace gavrel {

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const TypeScores& scores,
                   const GavrelCode& code, const SampleStatistics& stats)
    : QuickRep1(QStringLiteral("Опросник Профессиональных Предпочтений")) {
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);

    QRChart1 = new QChart;
    QRChart1->setTitle(QStringLiteral("     Типы ОПП"));
    QRChart1->legend()->hide();
    auto* set = new QBarSet(QString());
    set->setColor(QColor(0x80, 0x80, 0x80));
    set->setLabelColor(Qt::black);
    QStringList labels;
    for (int t = 1; t <= kTypeCount; ++t) {
        set->append(scores.score[t - 1]);
        labels << typeName(t);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    charts::addHorizontalBars(QRChart1, series, labels, 0, 40);

    report::TextStyle bold;
    bold.bold = true;
    QuickRep1.beginBand();
    QuickRep1.addChart(QRChart1, 70);
    // Without a single "Да" answer both level texts are empty and the code line holds only its
    // caption.
    QuickRep1.addText(code.consistencyText);
    QuickRep1.addText(code.differentiationText);
    QuickRep1.addText(QStringLiteral("Код: ") + code.code, bold);
    QuickRep1.endBand();

    // Six histograms, two to a row; they keep their empty look when the sample is empty.
    distributions_ = std::make_unique<QWidget>();
    distributions_->resize(900, 720);
    auto* grid = new QGridLayout(distributions_.get());
    for (int t = 1; t <= kTypeCount; ++t) {
        auto* h = new TypeHistogram(distributions_.get());
        // Numbering starts at 2 because QRChart1 is the score chart: type 1 becomes QRChart2, type
        // 6 QRChart7.
        h->setObjectName(QStringLiteral("QRChart%1").arg(t + 1));
        h->setTitle(typeName(t) + QStringLiteral(" тип"));
        h->setAxisTitle(QStringLiteral("сырой балл"));
        h->setColours(QColor(0xC0, 0xC0, 0xC0), Qt::black);
        if (stats.count() > 0) FillHistogram(*h, stats, t, scores.score[t - 1]);
        histograms[t - 1] = h;
        // Row and column count from 0, so type 4 lands in row 1, column 1.
        grid->addWidget(h, (t - 1) / 2, (t - 1) % 2);
    }
    distributions_->ensurePolished();
    // The widget is not shown here, so the grid is activated by hand to place the histograms
    // within 900 by 720 before the report receives the widget.
    grid->activate();
    QuickRep1.beginBand();
    QuickRep1.addSpace(3);
    // The first letter is a Latin P, as the program always printed it.
    QuickRep1.addText(QStringLiteral("Pаспределение тестов по сырым баллам"), bold);
    QuickRep1.addWidget(distributions_.get(), 150);
    QuickRep1.endBand();
}

// The histograms go with distributions_; the chart is a raw pointer and is freed here.
TFormRep::~TFormRep() { delete QRChart1; }

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace gavrel
