/*
 * Builds and previews the printed report of one testing. ReadPoleTexts fetches the descriptions
 * from the database beforehand; the constructor then adds the bands in reading order: subject,
 * chart with the result lines, pole texts. The finished report and its chart live as long as the
 * TFormRep object, and preview only shows them.
 */
#include "TormicReport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QTextDocument>
#include <QValueAxis>

#include "TormicText.h"
#include "db/Table.h"
#include "rtf/Rtf.h"

namespace tormic {

QList<PoleText> ReadPoleTexts(db::Database& database, const QList<int>& rows) {
    db::Table t(database.shared_from_this(), QStringLiteral("EysTblScale.DB"));
    t.open();
    QList<PoleText> out;
    for (int row : rows) {
        // A skipped row makes the result shorter than rows, so positions in the two lists need not
        // match.
        if (!t.locate(QStringLiteral("n0"), row)) continue;
        QTextDocument doc;
        const QByteArray cont = t.asBytes(QStringLiteral("CONT"));
        // CONT that does not load as RTF is taken as the plain string of the field.
        const QString text = rtf::loadRtf(cont, &doc) ? doc.toPlainText()
                                                      : t.asString(QStringLiteral("CONT"));
        out << PoleText{t.asString(QStringLiteral("NMSCALE")), text};
    }
    return out;
}

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const EysScores& scores,
                   const QList<PoleText>& poles)
    : QuickRep1(QStringLiteral("Личностный профиль по Айзенку")) {
    QuickRep1.setPageNumbers(true);
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);

    QRChart1 = new QChart;
    QRChart1->setTitle(QStringLiteral("             Экстраверсия                  Нейротиз       "
                                      "             Психотизм          Ложь"));
    QRChart1->legend()->hide();
    auto* set = new QBarSet(QString());
    set->setColor(QColor(0x80, 0x80, 0x80));
    QStringList labels;
    for (int s = 1; s <= kScaleCount; ++s) {
        const NormScore n = ScoreWithNorms(scores, 's', s);
        // A scale without answers still gets a bar of 0, which keeps the values in step with the
        // axis labels.
        set->append(n.valid ? n.deviation.toDouble() : 0.0);
        labels << scaleAbbr(s);
    }
    auto* series = new QBarSeries;
    series->append(set);
    QRChart1->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    // Deviations run from -100 to 100, so one unit is left at both ends. Ticks are anchored at 0
    // and land on -100, -80 and so on up to 100.
    y->setRange(-101, 101);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(20);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("Cтепень выраженности шкал"));
    QRChart1->addAxis(x, Qt::AlignBottom);
    QRChart1->addAxis(y, Qt::AlignLeft);
    // A series can attach only to axes its chart already holds, hence addSeries and addAxis come
    // first.
    series->attachAxis(x);
    series->attachAxis(y);
    UnitC0mm0n::AddProfileBand(QuickRep1, QRChart1, 90,
                               QStringLiteral("СЫРЫЕ БАЛЛЫ,  ПРОЦЕНТИЛЬНЫЕ ОЦЕНКИ и СВШ"),
                               ReportLines(scores), 1);

    report::TextStyle bold;
    bold.bold = true;
    for (const PoleText& p : poles) {
        QuickRep1.addSpace(3);
        QuickRep1.addText(p.name.trimmed(), bold);
        QuickRep1.addText(p.text);
    }
}

// Deleting the chart also frees the series, bar set and axes handed over to it.
TFormRep::~TFormRep() { delete QRChart1; }

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

}  // namespace tormic
