#pragma once
// The printed report of an adjustment-inventory result: the subject with the age, the profile
// of the six scales in percent of their maximum, per scale its level line and the
// interpretation text of its level, and the distributions of the six raw scores over the sample.

#include <QList>
#include <QString>

#include "OrvathScoring.h"
#include "QuestStat.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace db {
class Database;
}

namespace orvath {

struct ScaleText {
    QString name;  // NMSCALE
    QString text;  // the interpretation text of the scale's level
};
// Per scale 1..6 its row of OrvathtblScale (NoScl = s) with the text of its level; a scale
// whose row is missing keeps the program's name and no text, and rows beyond the sixth scale
// are not read. Throws db::Error.
QList<ScaleText> ReadScaleTexts(db::Database& database, const ScaleLevels& levels);

// The report's label of scale s: its name, ". " and the level line.
QString ReportScaleLabel(const QString& name, const OrvathScores& scores, const ScaleLevels& levels,
                         int scale);

class TFormRep {
  public:
    // sexCode: UnitC0mm0n::SexCode of the card, the rule the norms follow.
    TFormRep(const UnitC0mm0n::ReportSubject& subject, int sexCode, const OrvathScores& scores,
             const ScaleLevels& levels, const QList<ScaleText>& texts, const quest::HistStat& stat);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* QRDBChart1 = nullptr;      // the profile, owned here
    QList<QChart*> distributions;      // QRDBChart2..QRDBChart7, owned here

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);
};

}  // namespace orvath
