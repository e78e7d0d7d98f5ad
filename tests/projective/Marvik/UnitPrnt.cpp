/*
 * Draws the two profiles of one testing as a picture and lays out the report around it. cell()
 * turns grid positions in millimetres into pixels, and heads() and ProfilesPicture() place
 * everything through it, so both grids share one geometry. The TFormPrnt constructor fills
 * QuickRep1 from top to bottom: subject, picture, signs, summary lines and, if wanted, the
 * description. preview() then only has to show the finished report.
 */
#include "UnitPrnt.h"

#include <QPainter>

#include "CzInterp.h"
#include "CzText.h"

namespace marvik {

namespace {

constexpr int kPx = 8;          // pixels a millimetre
constexpr int kColumn = 10;     // mm a factor column
constexpr int kRow = 5;         // mm a row
constexpr int kLeftGrid = 5;    // mm: where profile C starts
constexpr int kRightGrid = 100; // mm: where profile B starts
// Fourteen rows of 5 mm and the 2 mm gap make 72 mm, so the image is 1520 by 576 pixels. Both
// grids must fit in it: the right one ends at 100 + 8 * 10 = 180 mm.
constexpr int kPictureWidth = 190, kPictureHeight = 14 * kRow + 2;

const QColor kSymCross(128, 0, 0);   // $000080
const QColor kAntiCross(0, 0, 128);  // $800000
const QColor kSymBar(255, 0, 0);     // $0000FF
const QColor kAntiBar(0, 0, 128);    // $800000

// Column 3 of the right grid in row 8 starts at 100 + 3 * 10 = 130 mm and 8 * 5 + 2 = 42 mm, which
// is pixel 1040, 336. A larger width also widens the step between columns.
QRect cell(int leftMm, int column, int row, int width = kColumn)
{
    // rows: 0 vector heads, 1 factor heads, 2..7 sympathetic, 8..13 antipathetic (2 mm below)
    const int top = row * kRow + (row >= 8 ? 2 : 0);
    return QRect((leftMm + column * width) * kPx, top * kPx, width * kPx, kRow * kPx);
}

void heads(QPainter& p, int leftMm)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(3 * kPx);
    f.setBold(true);
    p.setFont(f);
    for (int k = 0; k < 4; ++k) {
        // Twice the column width puts vector k over factors 2k and 2k + 1.
        const QRect r = cell(leftMm, k, 0, 2 * kColumn);
        p.fillRect(r, QColor(0, 0, 128));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("  ") + QString::fromLatin1(VectorHeads[k]).trimmed());
        p.setPen(Qt::black);
        p.drawRect(r);
    }
    for (int f8 = 0; f8 < 8; ++f8) {
        const QRect r = cell(leftMm, f8, 1);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, FactorHead(f8 + 1));
    }
}

}  // namespace

// Pads signs of one or two characters to three; an empty or longer sign comes back unchanged.
QString PrintedSign(const QString& sign)
{
    if (sign.size() == 1)
        return QStringLiteral("  ") + sign;
    if (sign.size() == 2)
        return QStringLiteral(" ") + sign;
    return sign;
}

QImage ProfilesPicture(const CzPrintout& pr)
{
    QImage image(kPictureWidth * kPx, kPictureHeight * kPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    heads(p, kLeftGrid);
    heads(p, kRightGrid);
    QFont cross(QStringLiteral("Arial"));
    cross.setPixelSize(3 * kPx);
    cross.setBold(true);
    p.setFont(cross);
    for (int f = 0; f < 8; ++f) {
        // the crosses of a column in each grid give the heights of its bars
        int symCount = 0, antiCount = 0;
        for (int r = 0; r < 6; ++r) {
            symCount += pr.sym[r][f];
            antiCount += pr.anti[r][f];
        }
        for (int r = 0; r < 6; ++r) {
            const QRect cs = cell(kLeftGrid, f, 2 + r), ca = cell(kLeftGrid, f, 8 + r);
            p.setPen(kSymCross);
            if (pr.sym[r][f])
                p.drawText(cs, Qt::AlignCenter, QStringLiteral("X"));
            p.setPen(kAntiCross);
            if (pr.anti[r][f])
                p.drawText(ca, Qt::AlignCenter, QStringLiteral("X"));
            p.setPen(Qt::black);
            p.drawRect(cs);
            p.drawRect(ca);
            const QRect bs = cell(kRightGrid, f, 2 + r), ba = cell(kRightGrid, f, 8 + r);
            // Bars grow away from the gap between the halves, sympathetic upwards and antipathetic
            // downwards. A count of 2 fills r = 4 and 5 above the gap, and r = 0 and 1 below it.
            if (r >= 6 - symCount)
                p.fillRect(bs, kSymBar);
            if (r < antiCount)
                p.fillRect(ba, kAntiBar);
            // Outlined after filling, or the fill would cover the lines.
            p.drawRect(bs);
            p.drawRect(ba);
        }
    }
    return image;
}

TFormPrnt::TFormPrnt(const CzPrintout& pr) : QuickRep1(QStringLiteral("Тест Сонди"))
{
    report::Report& r = QuickRep1;
    r.setPageNumbers(true);
    UnitC0mm0n::AddSubjectBand(r, pr.subject);

    r.beginBand();
    report::TextStyle bold;
    bold.bold = true;
    r.addRow({{QStringLiteral("Профиль С"), double(kRightGrid), Qt::AlignLeft, true},
              {QStringLiteral("Профиль В"), 0, Qt::AlignLeft, true}});
    r.addImage(ProfilesPicture(pr), kPictureHeight, kPictureWidth);
    // the signs of the factors under the columns of profile B
    QList<report::Cell> signs{{QString(), double(kRightGrid)}};
    // Cells of 10 mm after the 100 mm blank repeat the column positions of the right grid in the
    // picture.
    for (const QString& s : pr.signs)
        signs << report::Cell{PrintedSign(s), double(kColumn), Qt::AlignLeft, true};
    signs << report::Cell{QString()};
    r.addRow(signs);
    r.addSpace(2);
    r.addText(QStringLiteral("    ") + pr.planText + QStringLiteral(" тестирование"), bold);
    r.addText(QStringLiteral("     ") + pr.completion);
    r.addText(pr.nearestLabel + QStringLiteral(" \"") + pr.nearestName + QLatin1Char('"'), bold);
    r.addText(pr.withDescription ? QStringLiteral(" Феменология и НБСТ") : QString(), bold);
    r.endBand();

    if (!pr.withDescription)
        return;
    report::TextStyle small;
    small.pointSize = 8;
    const auto pages = DescriptionColumns(pr.description);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            r.addPageBreak();
        const auto& page = pages[i];
        // The two columns can differ in length; value() gives an empty string past the end of the
        // shorter one.
        for (int line = 0; line < std::max(page.first.size(), page.second.size()); ++line)
            r.addRow({{page.first.value(line)}, {page.second.value(line)}}, small);
    }
}

void TFormPrnt::preview(QWidget* owner)
{
    QuickRep1.preview(owner, QStringLiteral("Печать"));
}

}  // namespace marvik
