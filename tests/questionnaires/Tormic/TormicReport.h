#pragma once
// The printed report of the current result: the subject, the chart of the ten scale
// deviations with the thirteen result lines, and the descriptions of the poles that apply.

#include <QList>
#include <QString>

#include "TormicScoring.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace db {
class Database;
}

namespace tormic {

struct PoleText {
    QString name, text;  // NMSCALE and CONT as plain text
};
// The descriptions of EysTblScale rows n0 in rows, in that order; a row that is missing is
// left out. Throws db::Error.
QList<PoleText> ReadPoleTexts(db::Database& database, const QList<int>& rows);

class TFormRep {
  public:
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const EysScores& scores,
             const QList<PoleText>& poles);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* QRChart1 = nullptr;  // the deviations, owned here

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);
};

}  // namespace tormic
