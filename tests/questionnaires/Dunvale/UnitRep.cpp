/*
 * Lays out the whole report in the constructor, so the object is ready for preview as soon as it
 * exists. The grey chart is filled and sized first, then the subject's data go into one band, the
 * type, preferences, functions and chart into a second, and the description follows below. The
 * report draws a chart that chart_ owns, so both live in the same object.
 */
#include "UnitRep.h"

#include <QBarCategoryAxis>
#include <QFont>
#include <QValueAxis>

#include "DunvaleCharts.h"

namespace dunvale {

TFormRep::TFormRep(const ReportContent& c)
    : QuickRep1(QStringLiteral("16 типов личности")), chart_(std::make_unique<StrengthChart>()) {
    chart_->setPlain(true);
    chart_->setValues(c.bars);
    // The first letter of the title is the Latin C, as the report has always printed it.
    chart_->chart()->setTitle(QStringLiteral("Cтепень выраженности предпочтений"));
    // The runs of spaces set the seven words apart along the axis, so their places depend on the
    // caption's font size and the chart's width.
    chart_->setAxisTitle(
        QStringLiteral("оченьСильно       Сильно         Умеренно           Слабо          "
                       "Умеренно           Сильно        оченьСильно"));
    // The long caption in a smaller type, so it stands whole under the printed axis.
    QFont caption = chart_->valueAxis()->titleFont();
    caption.setPointSize(7);
    chart_->valueAxis()->setTitleFont(caption);
    chart_->resize(760, 300);

    report::TextStyle name;
    name.pointSize = 12;
    name.bold = true;
    QuickRep1.beginBand();
    QuickRep1.addText(c.fio, name);
    QuickRep1.addText(QStringLiteral("Пол ") + c.sex);
    QuickRep1.addText(QStringLiteral("Дата рождения ") + c.bday + QString(6, QLatin1Char(' ')) +
                      c.age + QStringLiteral("      Дата тестирования ") + c.testDate);
    if (!c.note.isEmpty()) QuickRep1.addText(c.note);
    QuickRep1.addLine();
    QuickRep1.endBand();

    report::TextStyle bold;
    bold.bold = true;
    bold.pointSize = 11;
    QuickRep1.beginBand();
    QuickRep1.addRow({{c.typeCaption, 70, Qt::AlignLeft, true}, {c.temperamentCaption, 0, Qt::AlignLeft, true}},
                     bold);
    QuickRep1.addRow({{c.dichotomies[0], 45}, {c.dichotomies[1], 45}, {c.dichotomies[2], 45},
                      {c.dichotomies[3], 0}});
    QuickRep1.addText(QStringLiteral("Доминантная функция: ") + c.dominant);
    QuickRep1.addText(QStringLiteral("Дополнительная функция: ") + c.auxiliary);
    QuickRep1.addSpace(2);
    QuickRep1.addChart(chart_->chart(), 80);
    QuickRep1.endBand();
    QuickRep1.addSpace(3);
    report::TextStyle small;
    small.pointSize = 9;
    QuickRep1.addText(c.description, small);
}

// Defined here and not in the header, where StrengthChart is only declared: unique_ptr needs the
// complete type to delete it.
TFormRep::~TFormRep() = default;

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace dunvale
