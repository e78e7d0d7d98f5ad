/*
 * Builds the printed pages for one subject's result and for dyad or group compatibility.
 * ReadReportScales pairs the computed levels with wording from the scale-text table, and TFormRep
 * prints those entries below the raw value lines. TFormRepD works from strings its caller has
 * already formatted and adds just the marks, which ReportMark parses back out of the cell text.
 * Both constructors fill QuickRep1 completely, so preview and savePdf act on a finished report.
 */
#include "BrantisReport.h"

#include "db/Table.h"
#include "text/Format.h"

namespace brantis {

namespace {

const QString kAreaLine = QStringLiteral("Включение                    Контроль                       Аффект");

// A name of the compatibility lists, cut to 25 characters.
QString shortName(const QString& name) {
    // A name of exactly 25 characters stays whole; one of 26 keeps its first 25 and gains the
    // dots, 28 in all.
    return name.size() > 25 ? name.left(25) + QStringLiteral("...") : name;
}

}  // namespace

QList<ReportScale> ReadReportScales(db::Table& scl, const RawScores& scores,
                                    const ScaleResult& result) {
    QList<ReportScale> out;
    for (int k = 0; k < kScaleCount; ++k) {
        ReportScale s;
        QString name = ScaleAbbreviations()[k];
        // Table rows count scales from 1 while k counts from 0. Without a matching row the label
        // falls back to the abbreviation and the text stays empty, which TFormRep then leaves out.
        if (scl.locate(QStringLiteral("NoScl"), k + 1)) {
            name = scl.asString(QStringLiteral("NMSCALE"));
            // The two middle levels share a caption but part here: raw 4 with sten 4 is level 2
            // and takes Small, raw 4 with sten 5 is level 3 and takes Big.
            s.text = scl.asString(result.level[k] <= 2 ? QStringLiteral("Small")
                                                       : QStringLiteral("Big"));
        }
        s.label = name + QStringLiteral(". ") + ScaleText(scores, result, k);
        out << s;
    }
    return out;
}

QStringList ReportValueLines(const RawScores& scores) {
    QStringList lines{QStringLiteral("     e    w     e+w    e-w")};
    const char* letters[3] = {"I ", "C", "A"};
    for (int a = 0; a < 3; ++a) {
        // Scales lie in e, w pairs, so area 1 reads raw[2] and raw[3]. Unanswered scales print as
        // 0 here, whereas AreaRow leaves them blank.
        const int e = scores.raw[2 * a], w = scores.raw[2 * a + 1];
        lines << QString::fromLatin1(letters[a]) +
                     text::format(QStringLiteral("   %3d   %3d     %3d     %3d"),
                                  {e, w, e + w, e - w});
    }
    return lines;
}

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const QString& sex,
                   const RawScores& scores, const QList<ReportScale>& scales)
    : QuickRep1(QStringLiteral("Опросник межличностных отношений")) {
    QuickRep1.setPageNumbers(true);
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject, sex != QStringLiteral("м"));

    report::TextStyle mono;
    mono.family = QStringLiteral("Liberation Mono");
    QuickRep1.beginBand();
    for (const QString& l : ReportValueLines(scores)) QuickRep1.addText(l, mono);
    QuickRep1.endBand();

    report::TextStyle label;
    label.bold = true;
    for (const ReportScale& s : scales) {
        QuickRep1.addSpace(2);
        QuickRep1.beginBand();
        QuickRep1.addText(s.label, label);
        if (!s.text.isEmpty()) QuickRep1.addText(s.text);
        QuickRep1.endBand();
    }
}

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

TFormRepD::TFormRepD(const CompReportContent& c) : QuickRep1(c.title) {
    QuickRep1.setPageNumbers(true);
    report::TextStyle bold;
    bold.bold = true;
    QuickRep1.addText(c.heading, bold);
    if (!c.reference.isEmpty()) QuickRep1.addText(c.reference, bold);
    QuickRep1.addSpace(2);
    QuickRep1.addRow({{QString(), 55}, {kAreaLine, 0}}, bold);
    for (int r = 0; r < c.names.size(); ++r) {
        QList<report::Cell> row{{shortName(c.names[r]), 55}};
        for (int a = 0; a < 3; ++a) {
            // value(r) yields three empty strings when cells has fewer rows than names, so such a
            // row prints its name with blank cells and no marks.
            const QString cell = c.cells.value(r)[a];
            const QString mark = ReportMark(cell, c.levels[a]);
            row << report::Cell{cell.isEmpty() ? QString() : cell + QStringLiteral(" ") + mark, 45};
        }
        QuickRep1.addRow(row);
    }
    if (!c.groupCaption.isEmpty()) {
        QuickRep1.addSpace(3);
        QuickRep1.addText(c.groupCaption, bold);
        QString line;
        for (int a = 0; a < 3; ++a) {
            // The group's cells are marked against the same three levels as the grid rows above.
            const QString cell = c.groupCells[a];
            line += cell + QStringLiteral(" ") + ReportMark(cell, c.levels[a]) + QStringLiteral("    ");
        }
        QuickRep1.addText(line);
    }
    QuickRep1.addSpace(3);
    QuickRep1.addText(c.compCaption, bold);
    QuickRep1.addText(c.pairCaption);
    QList<report::Cell> head{{QString(), 55}};
    const QStringList areas = {QStringLiteral("Включение"), QStringLiteral("Контроль"),
                               QStringLiteral("Аффект")};
    for (int a = 0; a < 3; ++a)
        head << report::Cell{QStringLiteral("  ") + areas[a] +
                                 text::format(QStringLiteral(" [%d]"), {c.levels[a]}),
                             45};
    QuickRep1.addRow(head, bold);
    for (int n = 0; n < c.compRows.size(); ++n) {
        QList<report::Cell> row{{c.compRows[n], 55}};
        for (int a = 0; a < 3; ++a) row << report::Cell{c.compCells.value(n)[a], 45};
        QuickRep1.addRow(row);
    }
}

}  // namespace brantis
