/*
 * Builds the printable report of one result from scores, levels and texts computed beforehand.
 * ReadScaleTexts fetches the names and interpretation texts for the levels reached, and the
 * TFormRep constructor lays out the subject, the profile chart, the text of each scale and, when
 * there is a sample, its histograms. The finished report is then shown with preview. The charts
 * belong to TFormRep and live as long as it does.
 */
#include "OrvathReport.h"

#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>

#include "OrvathText.h"
#include "QuestStatWindow.h"
#include "charts/Charts.h"
#include "db/Table.h"

namespace orvath {

QList<ScaleText> ReadScaleTexts(db::Database& database, const ScaleLevels& levels) {
    // shared_from_this needs the database to be held by a shared_ptr already; one on the stack
    // would throw here.
    db::Table t(database.shared_from_this(), QStringLiteral("OrvathtblScale.DB"));
    t.open();
    QList<ScaleText> out;
    for (int s = 1; s <= kScaleCount; ++s) {
        if (!t.locate(QStringLiteral("NoScl"), s)) {
            out << ScaleText{scaleName(s), {}};
            continue;
        }
        // The level picks the column to read: level 0 reads "small", 1 "middle" and 2 "big".
        out << ScaleText{t.asString(QStringLiteral("NMSCALE")),
                         t.asString(levelTextField(levels.level[s - 1]))};
    }
    return out;
}

QString ReportScaleLabel(const QString& name, const OrvathScores& scores, const ScaleLevels& levels,
                         int scale) {
    return name + QStringLiteral(". ") + LevelScoreText(scores, levels, scale);
}

// Bands are added in printing order, so moving a block here moves it on paper.
TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, int sexCode,
                   const OrvathScores& scores, const ScaleLevels& levels,
                   const QList<ScaleText>& texts, const quest::HistStat& stat)
    : QuickRep1(QStringLiteral("Опросник приспособленности")) {
    QuickRep1.setPageNumbers(true);
    // Code 1 is the value for which NormGrade takes the women's grades, so the sex line and the
    // norms agree.
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject, sexCode == 1);

    // The profile: scale 1 at the top, so the series runs from scale 6 up.
    QRDBChart1 = new QChart;
    QRDBChart1->legend()->hide();
    auto* set = new QBarSet(QString());
    set->setColor(QColor(0x80, 0x80, 0x80));
    QStringList labels;
    for (int s = kScaleCount; s >= 1; --s) {
        // Percent of the scale's own maximum makes scales of different length comparable: raw 14
        // on scale 1, whose maximum is 35, gives 40. A scale without answers is drawn as 0.
        set->append(scores.answered[s - 1] < 1 ? 0.0
                                               : scores.raw[s - 1] * 100.0 / ScaleMax(s));
        labels << scaleName(s);
    }
    auto* series = new QHorizontalBarSeries;
    series->setBarWidth(0.8);
    series->append(set);
    charts::addHorizontalBars(QRDBChart1, series, labels, 0, 100);
    QuickRep1.addChart(QRDBChart1, 60);

    report::TextStyle label;
    label.bold = label.italic = true;
    for (int s = 1; s <= kScaleCount; ++s) {
        // A list shorter than the number of scales falls back to the built-in name and no text
        // instead of reading out of range.
        const ScaleText t = texts.value(s - 1, ScaleText{scaleName(s), {}});
        QuickRep1.addSpace(2);
        QuickRep1.beginBand();
        QuickRep1.addText(ReportScaleLabel(t.name, scores, levels, s), label);
        // The text wraps at the page's width: a memo that does not wrap would lose its ends.
        if (!t.text.isEmpty()) QuickRep1.addText(t.text);
        QuickRep1.endBand();
    }

    if (stat.count() > 0) {
        QuickRep1.addSpace(4);
        report::TextStyle title;
        title.bold = true;
        title.align = Qt::AlignHCenter;
        for (int i = 0; i < kScaleCount; ++i) {
            QChart* c = quest::HistogramChart(stat, i, scaleName(i + 1), QColor(0xC0, 0xC0, 0xC0),
                                              Qt::black, false);
            // The title as text over the chart, so that it reads (and searches) as text.
            c->setTitle(QString());
            // Stored at once, because the destructor frees the histograms through this list.
            distributions << c;
            QuickRep1.beginBand();
            QuickRep1.addText(quest::HistogramTitle(stat, i, scaleName(i + 1)), title);
            QuickRep1.addChart(c, 50);
            QuickRep1.endBand();
        }
    }
}

TFormRep::~TFormRep() {
    delete QRDBChart1;
    qDeleteAll(distributions);
}

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace orvath
