#pragma once
// The printed result of the character-type questionnaire: the subject, the chart of the eleven
// types (raw or full scores) and of scales 13 to 20, the diagnosed type with its description,
// and the texts of the further and the special scales.

#include <QString>

#include "SaxtelDiagnosis.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;

namespace saxtel {

// The chart band's bars: 11 types then scales 13..20 (raw values), their labels and colours
// (grey below a type's threshold, silver otherwise).
struct ReportBars {
    QStringList labels;
    QList<double> values;
    QList<qint64> colours;
};
ReportBars ReportChartBars(const Result& r, bool raw);

class TFormRep {
  public:
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const Result& r, bool raw,
             const QString& typeText);
    ~TFormRep();

    void preview(QWidget* owner);
    bool savePdf(const QString& path) { return QuickRep1.savePdf(path); }

    report::Report QuickRep1;
    QChart* QRDBChart1 = nullptr;
};

}  // namespace saxtel
