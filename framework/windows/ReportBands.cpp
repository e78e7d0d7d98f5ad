/*
 * Adds the shared parts of a printed report to the report it is given. The subject and profile
 * functions open a band, fill it and close it again, while the nearest-profile functions only add
 * a gap and text, without a band of their own.
 */
#include "framework/windows/ReportBands.h"

#include "report/Report.h"
#include "text/Format.h"

namespace UnitC0mm0n {

void AddSubjectBand(report::Report& r, const ReportSubject& s) {
    r.beginBand();
    r.addRow({{s.fio, 95, Qt::AlignLeft, true, true}, {s.note, 0, Qt::AlignLeft, false, true}},
             {11});
    r.addRow({{u"Пол "_qs + s.sex, 25}, {u"Дата рождения "_qs + s.bday, 55},
              {u"Возраст "_qs + s.age, 55}, {u"Дата теста "_qs + s.testDate, 0}});
    r.addLine();
    r.endBand();
}

void AddSubjectBand(report::Report& r, const ReportSubject& s, bool female) {
    report::TextStyle name;
    name.bold = name.italic = true;
    name.pointSize = 12;
    r.beginBand();
    r.addText(s.fio, name);
    r.addRow({{female ? u"Пол: женский"_qs : u"Пол: мужской"_qs, 35},
              {u"Дата рождения "_qs + s.bday, 55},
              {u"Дата теста "_qs + s.testDate, 50},
              {u"Возраст "_qs + s.age, 0}});
    // An empty note adds no text at all, so the line follows the details directly.
    if (!s.note.isEmpty()) {
        report::TextStyle note;
        note.italic = true;
        r.addText(s.note, note);
    }
    r.addLine();
    r.endBand();
}

void AddProfileBand(report::Report& r, QChart* chart, double heightMm, const QString& heading,
                    const QStringList& lines, int columns) {
    r.beginBand();
    // The chart may be null; the band then begins with the heading.
    if (chart) r.addChart(chart, heightMm);
    report::TextStyle head;
    head.bold = true;
    head.underline = true;
    r.addText(heading, head);
    // Rounded up so that no line is lost: 7 lines in 3 columns give (7 + 2) / 3 = 3 rows. With 0
    // columns or fewer there is no division and only the heading is printed.
    const int perColumn = columns > 0 ? int(lines.size() + columns - 1) / columns : 0;
    for (int row = 0; row < perColumn; ++row) {
        QList<report::Cell> cells;
        for (int c = 0; c < columns; ++c) cells << report::Cell{lines.value(c * perColumn + row)};
        r.addRow(cells);
    }
    r.endBand();
}

void AddNearestProfileBand(report::Report& r, const QString& heading, const QString& text)
{
    report::TextStyle bold;
    bold.bold = true;
    r.addSpace(4);
    r.addText(heading, bold);
    r.addText(text);
}

void AddNearestProfileBand(report::Report& r, const QString& name, double corr,
                           const QString& description)
{
    // The name and the coefficient form one heading with a line break inside, so both come out
    // bold.
    AddNearestProfileBand(r,
                          QStringLiteral("Наиболее близкий стандартный профиль: ") + name.toUpper() +
                              QStringLiteral("\n") +
                              text::format(QStringLiteral("Коэффициент корреляции %0.2f"), {corr}),
                          description);
}

}  // namespace UnitC0mm0n
