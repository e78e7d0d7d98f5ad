/*
 * Turns one colour testing into a printable report that is filled completely at construction, so
 * the preview just shows what is already there. Bands are written in reading order: the subject,
 * then the chart with its values and the two choices, then one band for each interpretation text.
 * The form keeps ownership of the chart and hands the report a plain pointer to it.
 */
#include "UnitRep.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include "text/Format.h"

namespace varnel {

namespace {
// The bars and the row of values under them both follow this order, and the axis captions below
// are written out by hand to match it. A change here needs the same change there.
const IndexSlot kChartOrder[4] = {VK, SO, UK, UT};  // left to right
}

QString IndexPairText(const ColourResult& r, IndexSlot slot)
{
    // k is 0 or 1 for the first or second choice. With 62.5 for a valid first choice and an
    // invalid second one, the label reads "62.5-0.0" plus two spaces, although the invalid bar
    // itself is drawn at 100.
    auto value = [&](int k) {
        return text::format(QStringLiteral("%3.1f"), {r.Valid[k] ? r.Index[k][slot] : 0.0});
    };
    return value(0) + QLatin1Char('-') + value(1) + QStringLiteral("  ");
}

TFormRep::TFormRep(const ColourReportData& data) : QuickRep1(QStringLiteral("Восьмицветовой тест Люшера"))
{
    FillColourReport(data);
}

// Defined here because the header just declares QChart, and unique_ptr needs the complete type to
// delete it.
TFormRep::~TFormRep() = default;

void TFormRep::FillColourReport(const ColourReportData& d)
{
    QuickRep1.setTitle(QStringLiteral("Восьмицветовой тест Люшера"));

    report::TextStyle fio;
    fio.bold = true;
    fio.italic = true;
    fio.pointSize = 12;
    QuickRep1.beginBand();
    QuickRep1.addText(d.subject.fio, fio);
    QuickRep1.addRow({{QStringLiteral("Дата рождения"), 40}, {d.subject.bday}});
    QuickRep1.addRow({{QStringLiteral("Дата тестирования"), 40}, {d.subject.testDate}});
    QuickRep1.addText(d.subject.age);
    report::TextStyle italic;
    italic.italic = true;
    if (!d.subject.note.isEmpty())
        QuickRep1.addText(d.subject.note, italic);
    QuickRep1.addLine();
    QuickRep1.endBand();

    // Silver and gray bars of the two choices; an invalid choice is a black bar of 100.
    chart_ = std::make_unique<QChart>();
    chart_->setTitle(QStringLiteral("                   Интегральные показатели"));
    chart_->legend()->hide();
    auto* series = new QBarSeries;
    const QColor colours[2] = {QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80)};
    for (int k = 0; k < 2; ++k) {
        auto* set = new QBarSet(QStringLiteral("Выбор %1").arg(k + 1));
        const bool valid = d.result.Valid[k];
        for (IndexSlot slot : kChartOrder)
            set->append(valid ? d.result.Index[k][slot] : 100.0);
        set->setColor(valid ? colours[k] : QColor(Qt::black));
        set->setBorderColor(Qt::black);
        series->append(set);
    }
    // The chart takes over the series, as it does the axes below. Both must belong to it before
    // attachAxis can link them; without the link the bars would not follow the 0 to 100 scale.
    chart_->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append({QStringLiteral("ВК"), QStringLiteral("СО"), QStringLiteral("УК"),
                   QStringLiteral("УТ")});
    auto* axisY = new QValueAxis;
    axisY->setRange(0, 100);
    axisY->setLabelFormat(QStringLiteral("%d"));
    chart_->addAxis(axisX, Qt::AlignBottom);
    chart_->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);

    QuickRep1.beginBand();
    QuickRep1.addChart(chart_.get(), 70);
    QList<report::Cell> values;
    for (IndexSlot slot : kChartOrder)  // lbl3, lbl2, lbl1, lbl0
        values << report::Cell{IndexPairText(d.result, slot), 0, Qt::AlignHCenter};
    QuickRep1.addRow(values);
    QuickRep1.addSpace(2);
    // An asterisk marks a choice that was checked for interpretation; the two spaces take its
    // place otherwise.
    for (int k = 0; k < 2; ++k)
        QuickRep1.addRow({{QStringLiteral("%1-й выбор").arg(k + 1), 30},
                          {(d.interpret[k] ? QStringLiteral("* ") : QStringLiteral("  ")) +
                           QString::fromLatin1(d.result.Choice[k])}});
    QuickRep1.addSpace(3);
    report::TextStyle heading;
    heading.bold = true;
    heading.pointSize = 12;
    QuickRep1.addText(QStringLiteral("Функции"), heading);
    QuickRep1.endBand();

    report::TextStyle function;
    function.bold = true;
    for (const InterText& t : d.texts) {
        QuickRep1.beginBand();
        QuickRep1.addSpace(2);
        QuickRep1.addText(t.fnctn, function);
        QuickRep1.addText(t.cntnt);
        QuickRep1.endBand();
    }
}

void TFormRep::preview(QWidget* owner)
{
    QuickRep1.preview(owner);
}

}  // namespace varnel
