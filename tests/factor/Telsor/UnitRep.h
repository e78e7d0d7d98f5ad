#pragma once
// The adult program's two printed reports: the sten histogram with the text of each scale's
// pole (profile and secondary pages), and the profile by quality groups with the
// interpretation of its marked factors (quality page). Both only read the tables.

#include <QString>
#include <QVector>

#include "FactorReport.h"
#include "db/Database.h"

namespace report {
class Report;
}

namespace telsor {

struct ReportData {
    QString caption;  // the main window's caption
    factor::ReportSubject subject;
    QString education;  // the value of attribute 1 as the subject card shows it
    int variant = 3;
    QVector<int> raw;    // 16
    QVector<int> stens;  // 16 primaries then F1..F4
    db::DatabasePtr database;
};

// TFormRep: title, subject, the histogram of the 16 stens, its caption and the pole texts of
// the 20 scales. Database errors pass on.
void BuildStenReport(report::Report& r, const ReportData& d);

// TFormRepT: title, subject (birth date with the age, education, note when given), the grid of
// the 16 quality positions with their bars, the scale, the captions, the interpretation of the
// marked factors and the reminder for the diagnostician.
void BuildQualityReport(report::Report& r, const ReportData& d);

}  // namespace telsor
