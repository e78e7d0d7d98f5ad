/*
 * Lays out two printed reports, one for a single result and one for a subject against the group.
 * Their constructors fill QuickRep1 from top to bottom, so the order of the calls is the order on
 * paper, and preview then shows the finished report. Both draw their bars with ReportBarChart,
 * whose axis comes from SetScaleAxis, which the group window uses too. The chart is passed to the
 * report by pointer but deleted by the report class, so that object has to outlive the preview.
 */
#include "UnitRep.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include "charts/Charts.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "text/Format.h"

namespace wexlin {

using UnitC0mm0n::ToQColor;

namespace {

// The single report keeps the bold default for its index lines; the group report passes false,
// which leaves bold to its headings.
report::TextStyle colored(qint64 color, bool bold = true) {
    report::TextStyle s;
    s.bold = bold;
    s.color = ToQColor(color);
    return s;
}

// A label of the screen as one line of the report (its line breaks become blanks).
QString oneLine(const QString& text) {
    // simplified trims both ends and turns any run of white space into one blank, so "A\n  B"
    // becomes "A B".
    return text.simplified();
}

}  // namespace

void SetScaleAxis(QValueAxis* axis, double max) {
    // More labels than eleven do not fit the profile's height and would be cut to dots; the
    // axis still ends at max itself.
    axis->setRange(0, max);
    charts::setWholeNumberLabels(axis, 11);
}

// The caller owns the returned chart; the series, sets and axes belong to the chart. Values are
// matched to scales by position, entry 0 standing over the label of scale 1, so both lists need
// the order of the scales.
QChart* ReportBarChart(int sub, const QList<double>& values, double axisMax,
                       const QList<double>& groupValues) {
    auto* chart = new QChart;
    auto* series = new QBarSeries;
    auto* set = new QBarSet(QStringLiteral("испытуемого"));
    set->setColor(ToQColor(0xF0CAA6));
    set->setBorderColor(Qt::black);
    set->append(values);
    series->append(set);
    if (!groupValues.isEmpty()) {
        auto* g = new QBarSet(QStringLiteral("группы"));
        g->setColor(QColor(0x40, 0x40, 0x90));
        g->append(groupValues);
        series->append(g);
    }
    // The series and each axis must be in the chart before attachAxis, which fails for an axis or
    // a series the chart does not hold.
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    QStringList labels;
    for (int k = 1; k <= kScaleCount; ++k) labels << scaleAbbr(sub, k);
    x->append(labels);
    x->setTitleText(QStringLiteral("Шкалы"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    SetScaleAxis(y, axisMax);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // One series needs no legend; it appears when the group's bars stand beside the subject's.
    chart->legend()->setVisible(!groupValues.isEmpty());
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

TFormRep::TFormRep(int sub, const UnitC0mm0n::ReportSubject& subject, const Scores& scores,
                   const QList<double>& values, double axisMax, const ResultLabels& labels)
    : QuickRep1(subTest(sub).title) {
    QuickRep1.setPageNumbers(true);
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);
    QuickRep1.beginBand();
    // Scales count from 1 and scores.raw from 0, hence k - 1.
    for (int k = 1; k <= kScaleCount; ++k)
        QuickRep1.addText(ReportScaleLine(sub, k, scores.raw[size_t(k - 1)]));
    QuickRep1.endBand();
    QuickRep1.addSpace(3);
    QRChart1 = ReportBarChart(sub, values, axisMax);
    QuickRep1.addChart(QRChart1, 70);
    QuickRep1.addSpace(3);
    QuickRep1.beginBand();
    if (sub == 0) QuickRep1.addText(oneLine(labels.agr.text), colored(labels.agr.color));
    QuickRep1.addText(oneLine(labels.host.text), colored(labels.host.color));
    QuickRep1.endBand();
}

// Runs before the member QuickRep1 is destroyed, so the report still holds the pointer for a
// moment but is not used again.
TFormRep::~TFormRep() { delete QRChart1; }

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

// Takes its numbers and grid texts ready-made from GroupReport and works nothing out, so the
// printout cannot differ from what the caller collected.
TFormRepGR::TFormRepGR(int sub, const GroupReport& r)
    : QuickRep1(subTest(sub).title + QStringLiteral(": Групповые результаты")) {
    QuickRep1.setPageNumbers(true);
    report::TextStyle bold;
    bold.bold = true;
    QuickRep1.beginBand();
    QuickRep1.addText(QStringLiteral("Испытуемый: ") + r.subject.trimmed(), bold);
    QuickRep1.addText(r.averaging);
    QuickRep1.addText(QStringLiteral("Средние характеристики"), bold);
    QuickRep1.addRow({{QStringLiteral("испытуемого:"), 40},
                      {oneLine(r.subjectLabels.agr.text), 0}},
                     colored(r.subjectLabels.agr.color, false));
    // The second index exists for sub-test 0 only; its empty first cell keeps it aligned under the
    // first index.
    if (sub == 0)
        QuickRep1.addRow({{QString(), 40}, {oneLine(r.subjectLabels.host.text), 0}},
                         colored(r.subjectLabels.host.color, false));
    QuickRep1.addRow({{QStringLiteral("группы:"), 40}, {oneLine(r.groupLabels.agr.text), 0}},
                     colored(r.groupLabels.agr.color, false));
    if (sub == 0)
        QuickRep1.addRow({{QString(), 40}, {oneLine(r.groupLabels.host.text), 0}},
                         colored(r.groupLabels.host.color, false));
    QuickRep1.endBand();
    QuickRep1.addSpace(2);
    QuickRep1.beginBand();
    // Prints the subject's mean with the group's in brackets, such as 4.5 (3.2). value() gives 0
    // for a missing entry, so a short list prints 0.0 and does not fail.
    for (int k = 1; k <= kScaleCount; ++k)
        QuickRep1.addText(scaleAbbr(sub, k) + QStringLiteral("  [") + scaleName(sub, k) +
                          text::format(QStringLiteral("] - %1.1f (%1.1f)"),
                                       {r.subjectValues.value(k - 1), r.groupValues.value(k - 1)}));
    QuickRep1.endBand();
    QRChart1 = ReportBarChart(sub, r.subjectValues, r.axisMax, r.groupValues);
    QuickRep1.addChart(QRChart1, 70);
    QuickRep1.addSpace(3);
    QuickRep1.addText(r.head, bold);
    QList<report::Cell> header;
    // The header and the rows below use the same widths, 70 for the name and 40 for each index;
    // changing one place alone would put the columns out of line.
    for (int c = 0; c < r.columns.size(); ++c) header << report::Cell{r.columns[c], c == 0 ? 70.0 : 40.0};
    QuickRep1.addRow(header, bold);
    for (const QStringList& row : r.rows) {
        QList<report::Cell> cells;
        for (int c = 0; c < row.size(); ++c) cells << report::Cell{row[c], c == 0 ? 70.0 : 40.0};
        QuickRep1.addRow(cells);
        QuickRep1.addLine();
    }
}

TFormRepGR::~TFormRepGR() { delete QRChart1; }

void TFormRepGR::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace wexlin
