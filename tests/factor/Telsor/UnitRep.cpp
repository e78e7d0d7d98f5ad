/*
 * Lays out two printed reports by queueing titles, rows, bands, texts and drawings on a
 * report::Report that the caller owns. Each builder takes its values from the ReportData and hands
 * its chart over as a callback, which paints into the box it is given using a millimetre scale
 * factor. The callbacks hold their own copy of the stens, so they do not depend on the ReportData
 * staying alive. Drawing heights passed by the builders must agree with the millimetre geometry
 * inside the painting functions.
 */
#include "UnitRep.h"

#include <QPainter>

#include "FactorDefs.h"
#include "TelsorCore.h"
#include "report/Report.h"

namespace telsor {

namespace {

// The size is in points, which Qt scales by the paint device's resolution; positions and line
// widths are scaled by the mm factor instead.
QFont pointFont(double points, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The histogram of the 16 stens over a sten scale: a bar per factor standing on one base line,
// sten 10 reaching the top; the factor under its bar.
void drawHistogram(QPainter& p, const QRectF& box, double mm, const QVector<int>& stens) {
    const QStringList abbr = factor::adultOrder();
    const double left = box.left() + 18 * mm, top = box.top() + 4 * mm;
    const double unit = 5 * mm;  // one sten
    const double step = 9 * mm, barWidth = 5 * mm;
    // Sten 0 lies 4 + 10 * 5 = 54 mm below the box top, and the factor letters end 5 mm lower at
    // 59 mm, inside the 62 mm the report reserves.
    const double base = top + 10 * unit;
    p.setFont(pointFont(7));
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0.2 * mm));
    for (int s = 0; s <= 10; ++s) {
        const double y = base - s * unit;
        p.drawLine(QPointF(left - 2 * mm, y), QPointF(left + 16 * step, y));
        p.setPen(Qt::black);
        p.drawText(QRectF(box.left(), y - 2 * mm, 14 * mm, 4 * mm), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(s));
        // The number was written in black, so the grey pen has to come back before the next scale
        // line.
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0.2 * mm));
    }
    // The weakly marked band 4..7.
    p.fillRect(QRectF(left, base - 7 * unit, 16 * step, 3 * unit), QColor(0xE8, 0xE8, 0xE8));
    // The bars come after the grey band, otherwise it would cover their part between stens 4 and
    // 7.
    p.setFont(pointFont(8, true));
    for (int i = 0; i < 16; ++i) {
        // value() gives 0 for a missing sten, which leaves that factor without a bar, and the
        // clamp keeps the others on the scale. Sten 6 becomes a bar 30 mm high.
        const int sten = std::clamp(stens.value(i), 0, 10);
        const double x = left + i * step + (step - barWidth) / 2;
        p.fillRect(QRectF(x, base - sten * unit, barWidth, sten * unit), Qt::black);
        p.setPen(Qt::black);
        p.drawText(QRectF(left + i * step, base + 1 * mm, step, 4 * mm), Qt::AlignCenter, abbr.value(i));
    }
}

// The grid of the quality report: five columns (label, value, low pole, bar, high pole), the
// group captions in their own rows, a bar per position from the centre of the bar column.
void drawQualityGrid(QPainter& p, const QRectF& box, double mm, const QVector<int>& stens) {
    // The five widths add up to 580, so the columns fill the box exactly; changing one width means
    // changing this divisor or another column.
    const double k = box.width() / 580.0;  // the design's pixels across the page
    const double widths[5] = {60, 40, 140, 200, 140};
    // Column edges as running sums: in design pixels 0, 60, 100, 240, 440 and 580, so column c
    // runs from xs[c] to xs[c + 1].
    double xs[6] = {box.left()};
    for (int c = 0; c < 5; ++c) xs[c + 1] = xs[c] + widths[c] * k;
    const double rowH = 5.2 * mm;
    auto rowTop = [&](int r) { return box.top() + r * rowH; };
    p.setFont(pointFont(7, true));
    p.setPen(Qt::black);
    const QStringList head = {QStringLiteral("ПРИВЕ\nДЕННЫЙ\nфактор"), QStringLiteral("\nФ^"),
                              QStringLiteral("ОТРИЦАТЕЛЬНЫЙ\nполюс"), QString(),
                              QStringLiteral("ПОЛОЖИТЕЛЬНЫЙ\nполюс")};
    for (int c = 0; c < 5; ++c)
        p.drawText(QRectF(xs[c], rowTop(0), xs[c + 1] - xs[c], 2 * rowH), Qt::AlignCenter, head[c]);
    // The scale over the bar column: -5 .. 5.
    const double centre = (xs[3] + xs[4]) / 2, unit = (xs[4] - xs[3]) / 10;
    for (int v = -5; v <= 5; ++v)
        p.drawText(QRectF(centre + v * unit - unit / 2, rowTop(1), unit, rowH), Qt::AlignCenter,
                   QStringLiteral(" %1").arg(v));
    const QVector<QualityPosition>& q = qualityPositions();
    for (int g = 0; g < kGroups; ++g) {
        // Rows 0 and 1 are the header; each group then takes five rows, its caption and four
        // positions, so captions fall on rows 2, 7, 12 and so on.
        const int r = 2 + 5 * g;
        p.setFont(pointFont(8, true));
        p.drawText(QRectF(xs[0], rowTop(r), xs[5] - xs[0], rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   qualityGroupName(g) + QStringLiteral(" КАЧЕСТВА"));
    }
    p.setFont(pointFont(8));
    for (int pos = 0; pos < kPositions; ++pos) {
        // pos / 4 skips the captions of the later groups: position 3 goes to row 6, position 4 to
        // row 5 + 1 + 2 = 8, leaving row 7 to the second caption.
        const int r = (pos + 1) + pos / 4 + 2;
        // Not clamped here, unlike the histogram: a bar stays inside its column only while the
        // value lies within -5..5.
        const int v = qualityValue(pos, stens);
        const QRectF row(xs[0], rowTop(r), xs[5] - xs[0], rowH);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0.1 * mm));
        p.drawLine(row.bottomLeft(), row.bottomRight());
        p.setPen(Qt::black);
        p.drawText(QRectF(xs[0], row.top(), xs[1] - xs[0], rowH), Qt::AlignCenter, q[pos].label + "^");
        p.drawText(QRectF(xs[1], row.top(), xs[2] - xs[1], rowH), Qt::AlignCenter, QString::number(v));
        p.drawText(QRectF(xs[2], row.top(), xs[3] - xs[2], rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   q[pos].shortLow);
        p.drawText(QRectF(xs[4] + 1 * mm, row.top(), xs[5] - xs[4], rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   q[pos].shortHigh);
        const double barTop = row.top() + 1 * mm, barH = rowH - 2 * mm;
        if (v < 0) {
            // The rectangle starts at its left end so that its width is positive: -2 runs from two
            // units left of the centre up to the centre.
            p.fillRect(QRectF(centre + v * unit, barTop, -v * unit, barH), Qt::black);
        } else if (v > 0) {
            p.fillRect(QRectF(centre, barTop, v * unit, barH), QColor(0xC0, 0xC0, 0xC0));
        } else {
            // A zero value would give a bar of no width, so a small white square on the centre
            // line marks it instead.
            p.setPen(QPen(Qt::black, 0.6 * mm));
            p.setBrush(Qt::white);
            const double side = barH * 0.8;
            p.drawRect(QRectF(centre - side / 2, barTop + (barH - side) / 2 + 0.2 * mm, side, side));
            p.setBrush(Qt::NoBrush);
        }
    }
    // Drawn last so that the axis stays visible over the bars and squares; row 22 is the lower
    // edge of the last row, 21.
    p.setPen(QPen(Qt::black, 0.2 * mm));
    p.drawLine(QPointF(centre, rowTop(2)), QPointF(centre, rowTop(22)));
}

}  // namespace

void BuildStenReport(report::Report& r, const ReportData& d) {
    r.setTitle(d.caption);
    factor::AddSubjectLines(r, d.subject);
    r.beginBand();
    const QVector<int> stens = d.stens;
    r.addDrawing(62, [stens](QPainter& p, const QRectF& box, double mm) { drawHistogram(p, box, mm, stens); });
    report::TextStyle caption;
    caption.bold = caption.italic = true;
    r.addText(QStringLiteral("Факторы со значениями от 4 до 7 являются слабовыраженными"), caption);
    r.endBand();
    r.addSpace(3);
    // The variant picks the table the pole texts are read from, so it must be the form that raw
    // and stens were scored for.
    factor::AddScaleTexts(r, d.database, factor::variantDef(d.variant).scaleTable,
                          factor::PrintedScales(factor::Build::Adult, d.variant, d.raw, d.stens));
}

void BuildQualityReport(report::Report& r, const ReportData& d) {
    r.setTitle(d.caption);
    report::TextStyle big;
    big.pointSize = 11;
    r.beginBand();
    r.addRow({{d.subject.fio, 95, Qt::AlignLeft, true, true}}, big);
    r.addRow({{factor::ReportSexLine(d.subject.sex), 35},
              {QStringLiteral("Дата рождения ") + d.subject.bday + QStringLiteral(" (") + d.subject.age +
                   QStringLiteral(")"),
               75},
              {QStringLiteral("Дата теста ") + d.subject.testDate, 0}});
    r.addRow({{QStringLiteral("Образование: ") + d.education, 0}});
    if (!d.subject.note.isEmpty()) r.addRow({{d.subject.note, 0, Qt::AlignLeft, false, true}});
    r.addLine();
    r.endBand();

    report::TextStyle title;
    title.bold = true;
    title.pointSize = 11;
    title.align = Qt::AlignHCenter;
    r.beginBand();
    r.addText(QStringLiteral("Профиль личности по группам качеств"), title);
    const QVector<int> stens = d.stens;
    // 22 rows of 5.2 mm plus 2 mm spare, 116.4 mm in all. Both numbers repeat the grid's own row
    // count and row height and must change together with them.
    r.addDrawing(22 * 5.2 + 2,
                 [stens](QPainter& p, const QRectF& box, double mm) { drawQualityGrid(p, box, mm, stens); });
    report::TextStyle note;
    note.bold = note.italic = true;
    r.addText(QStringLiteral("Факторы со значениями Ф^  от  -2  до +2 являются  слабовыраженными"), note);
    r.endBand();
    r.addSpace(3);
    report::TextStyle heading;
    heading.bold = true;
    r.addText(QStringLiteral("Детальная интерпретация (выраженные факторы):"), heading);
    // Line ends are reduced to a bare \n, and trimming drops blank lines at both ends so that only
    // the spacing set here separates the sections.
    r.addText(qualityReportMemo(d.stens).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    r.addSpace(4);
    r.addText(QStringLiteral("Памятка для диагноста-врача"), heading);
    // The reminder's own texts and pictures ship with the real installation.
    r.addText(QStringLiteral("[Заполнитель: пояснительные тексты и иллюстрации памятки в поставку "
                             "не входят.] Отрицательные значения Ф^ указывают на неблагоприятный "
                             "полюс фактора, положительные - на благоприятный."));
}

}  // namespace telsor
