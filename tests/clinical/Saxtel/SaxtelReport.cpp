/*
 * Builds the whole printed result in the constructor, so that preview and savePdf only hand over a
 * finished report. ReportChartBars first turns the scores into parallel lists of labels, values
 * and colours; the constructor then draws them as a stacked bar chart between the subject's
 * heading and the texts. Rows appear on paper in the order they are added here.
 */
#include "SaxtelReport.h"

#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>

#include "SaxtelText.h"
#include "charts/Charts.h"
#include "text/ColorsGui.h"

namespace saxtel {

ReportBars ReportChartBars(const Result& r, bool raw) {
    ReportBars b;
    for (int i = 1; i <= kTypes; ++i) {
        b.labels << ScaleAbbr(i);
        b.values << (raw ? r.scores.raw[i] : r.scores.full[i]);
        // The colour depends on the full score even when raw values are drawn, so a type keeps its
        // colour in both charts. A raw 5 with a full 7 counts as 7 here.
        b.colours << (r.scores.full[i] < TypeThreshold(i) ? 0x808080 : 0xC0C0C0);
    }
    for (int i = 13; i <= 20; ++i) {
        b.labels << ScaleAbbr(i);
        b.values << r.scores.raw[i];
        b.colours << 0xC0C0C0;
    }
    return b;
}

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const Result& r, bool raw,
                   const QString& typeText)
    : QuickRep1(QStringLiteral("Патохарактерологический диагностический опросник для подростков")) {
    QuickRep1.setPageNumbers(true);
    report::TextStyle bold;
    bold.bold = true;
    report::TextStyle italic;
    italic.italic = true;

    QuickRep1.beginBand();
    QuickRep1.addRow({{QStringLiteral("Дата рождения: ") + subject.bday, 55},
                      {subject.fio, 0, Qt::AlignLeft, true},
                      {subject.testDate, 30, Qt::AlignRight}});
    if (!subject.note.isEmpty()) QuickRep1.addText(subject.note, italic);
    QuickRep1.addLine();
    QuickRep1.endBand();

    // One stacked set per colour gives every bar its own colour.
    const ReportBars bars = ReportChartBars(r, raw);
    QRDBChart1 = new QChart;
    QRDBChart1->legend()->hide();
    auto* series = new QStackedBarSeries;
    QList<qint64> distinct;
    for (qint64 c : bars.colours)
        if (!distinct.contains(c)) distinct << c;
    // Starting at 1 gives the axis some height when no value is above zero; it then ends at 1.5.
    double top = 1;
    for (double v : bars.values) top = std::max(top, v);
    for (qint64 c : distinct) {
        auto* set = new QBarSet(QString());
        set->setColor(text::fromBgr(c));
        set->setBorderColor(Qt::black);
        // Sets are matched to categories by position, so each set needs a value for every bar. A
        // bar of another colour gets 0, which adds nothing to the stack.
        for (int i = 0; i < bars.values.size(); ++i)
            set->append(bars.colours[i] == c ? bars.values[i] : 0.0);
        series->append(set);
    }
    QRDBChart1->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(bars.labels);
    QRDBChart1->addAxis(x, Qt::AlignBottom);
    // The axis has to be added to the chart before a series can be attached to it.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Scores can be negative, so the axis starts at the lowest value if that is below zero.
    y->setRange(std::min(0.0, *std::min_element(bars.values.begin(), bars.values.end())),
                top + 0.5);
    charts::setWholeNumberLabels(y, 10);
    QRDBChart1->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    QuickRep1.beginBand();
    QuickRep1.addText(raw ? QStringLiteral("Сырые баллы") : QStringLiteral("Полные баллы"), bold);
    QuickRep1.addChart(QRDBChart1, 70);
    QString label = TypeLabel(r.diagnosis).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const int n = int(r.diagnosis.letters.size());
    // The letters are added for a single type or a pair; with none, or more than two, the label
    // stands alone.
    if (n == 1 || n == 2) label += QStringLiteral(": ") + r.diagnosis.letters;
    QuickRep1.addText(label, bold);
    if (!typeText.isEmpty()) QuickRep1.addText(typeText);
    QuickRep1.endBand();

    auto text = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    QuickRep1.addSpace(3);
    QuickRep1.addText(QStringLiteral("Дополнительные шкалы"), bold);
    QuickRep1.addText(text(r.extraText));
    QuickRep1.addSpace(3);
    QuickRep1.addText(QStringLiteral("Спецальные шкалы"), bold);
    QuickRep1.addText(text(r.specialText));
}

// Deleting the chart also deletes the series, bar sets and axes it has taken over.
TFormRep::~TFormRep() { delete QRDBChart1; }

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace saxtel
