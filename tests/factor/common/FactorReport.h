#pragma once
// The parts of the factor programs' printed reports that both share: the subject lines and the
// interpretation of each scale's pole (heading, score, pole name and text), read from the
// scale-text table without changing it.

#include <QString>
#include <QVector>

#include "FactorOutputs.h"
#include "db/Database.h"

namespace report {
class Report;
}

namespace factor {

struct ReportSubject {
    QString fio, sex, bday, age, testDate, note;
};

// "Пол: мужской" for "м" (either letter case), else "Пол: женский".
QString ReportSexLine(const QString& sex);

// The subject's name (bold italic) and note, then sex, birth date, age and testing date; a line
// below.
void AddSubjectLines(report::Report& r, const ReportSubject& s);

// One pole record per scale as PrintedScales chose it: its heading Fctr (bold italic), the
// score, the pole name (bold) and the text Cont. Database errors pass on.
void AddScaleTexts(report::Report& r, const db::DatabasePtr& database, const QString& scaleTable,
                   const QVector<PrintedScale>& scales);

}  // namespace factor
