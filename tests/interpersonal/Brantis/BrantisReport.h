#pragma once
// The printed reports of the interpersonal relations questionnaire: a subject's result (scale
// values of the three areas, each scale's name, level, score and text), and the dyad and group
// compatibility of the card index.

#include <QList>
#include <QString>
#include <QStringList>

#include "BrantisScoring.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

namespace db {
class Table;
}

namespace brantis {

struct ReportScale {
    QString label;  // NMSCALE + ". " + the scale's text
    QString text;   // its interpretation text for its level
};
// The six scales' labels and texts from the scale-text table (rows 1..6); db::Error passes.
QList<ReportScale> ReadReportScales(db::Table& scl, const RawScores& scores,
                                    const ScaleResult& result);

// The lines of the scale-value table: the heading and one line per area.
QStringList ReportValueLines(const RawScores& scores);

class TFormRep {
  public:
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const QString& sex,
             const RawScores& scores, const QList<ReportScale>& scales);
    void preview(QWidget* owner);
    bool savePdf(const QString& path) { return QuickRep1.savePdf(path); }
    report::Report QuickRep1;
};

// What a compatibility report shows of its window.
struct CompReportContent {
    QString title;        // the report's title
    QString heading;      // the grid's caption
    QString reference;    // the reference's name (dyads), empty for the group
    QStringList names;    // the grid's rows
    QList<std::array<QString, 3>> cells;
    std::array<int, 3> levels{};
    QString groupCaption; // the group's caption and cells (group report only)
    std::array<QString, 3> groupCells;
    QString compCaption;  // "Разные типы совместимости [%] по областям"
    QString pairCaption;  // the dyad or the group the percentages belong to
    QStringList compRows; // the kinds' titles
    QList<std::array<QString, 3>> compCells;
};

class TFormRepD {
  public:
    explicit TFormRepD(const CompReportContent& c);
    void preview(QWidget* owner) { QuickRep1.preview(owner); }
    bool savePdf(const QString& path) { return QuickRep1.savePdf(path); }
    report::Report QuickRep1;
};

}  // namespace brantis
