#pragma once
// The printed reports: the result of the current row (the subject, the eight scales' raw scores,
// the profile and the index labels) and the group results of the group window.

#include <QList>
#include <QString>
#include <QStringList>

#include "WexlinText.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QValueAxis;
class QWidget;

namespace wexlin {

// The value axis of the scale charts from 0 to max, with a label at every whole step (one point
// up to 15, two up to 30, ten beyond).
void SetScaleAxis(QValueAxis* axis, double max);

// The profile as bars: the values of scales 1..8 (raw scores or percentages), the axis up to
// axisMax; with groupValues a second series beside the first.
QChart* ReportBarChart(int sub, const QList<double>& values, double axisMax,
                       const QList<double>& groupValues = {});

class TFormRep {
  public:
    // values: the profile as the main window shows it; labels: its index labels.
    TFormRep(int sub, const UnitC0mm0n::ReportSubject& subject, const Scores& scores,
             const QList<double>& values, double axisMax, const ResultLabels& labels);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* QRChart1 = nullptr;  // owned here

    void preview(QWidget* owner);
};

// What the group printout shows, as the group window has it.
struct GroupReport {
    QString subject;
    QString averaging;  // "Усреднение по ..."
    ResultLabels subjectLabels, groupLabels;
    QList<double> subjectValues, groupValues;
    double axisMax = 0;
    QString head;
    QStringList columns;
    QList<QStringList> rows;
};

class TFormRepGR {
  public:
    TFormRepGR(int sub, const GroupReport& r);
    ~TFormRepGR();

    report::Report QuickRep1;
    QChart* QRChart1 = nullptr;  // owned here

    void preview(QWidget* owner);
};

}  // namespace wexlin
