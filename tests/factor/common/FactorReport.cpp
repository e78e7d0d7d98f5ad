/*
 * Prints two portions of a report through report::Report: the personal lines of a subject and, for
 * a list of chosen records, texts read from a scale table. Rows go between beginBand and endBand,
 * so each printed scale forms a band of its own. The order of the scales list decides the order in
 * print, whatever the order of the table.
 */
#include "FactorReport.h"

#include "FactorDefs.h"
#include "db/Table.h"
#include "report/Report.h"

namespace factor {

QString ReportSexLine(const QString& sex) {
    return sex.compare(kMale, Qt::CaseInsensitive) == 0 ? QStringLiteral("Пол: мужской")
                                                       : QStringLiteral("Пол: женский");
}

void AddSubjectLines(report::Report& r, const ReportSubject& s) {
    r.beginBand();
    report::TextStyle big;
    big.pointSize = 11;
    r.addRow({{s.fio, 95, Qt::AlignLeft, true, true}, {s.note, 0, Qt::AlignLeft, false, true}}, big);
    r.addRow({{ReportSexLine(s.sex), 35},
              {QStringLiteral("Дата рождения ") + s.bday, 55},
              {QStringLiteral("Возраст ") + s.age, 45},
              {QStringLiteral("Дата теста ") + s.testDate, 0}});
    r.addLine();
    r.endBand();
}

void AddScaleTexts(report::Report& r, const db::DatabasePtr& database, const QString& scaleTable,
                   const QVector<PrintedScale>& scales) {
    db::Table t(database, scaleTable);
    t.open();
    report::TextStyle heading, name, body;
    heading.bold = heading.italic = true;
    heading.pointSize = 10;
    name.bold = true;
    body.pointSize = 9;
    for (const PrintedScale& p : scales) {
        // Record numbers start at 1, so 0 or a number past the end of the table skips that scale
        // alone; the scales after it still print.
        if (p.record < 1 || p.record > t.recordCount()) continue;
        t.setRecNo(p.record);
        r.beginBand();
        r.addRow({{t.asString(QStringLiteral("Fctr")), 60, Qt::AlignLeft, true, true},
                  {p.score, 30},
                  {t.asString(QStringLiteral("Name")), 0, Qt::AlignLeft, true, false}});
        r.addText(t.asString(QStringLiteral("Cont")), body);
        r.addSpace(2);
        r.endBand();
    }
}

}  // namespace factor
