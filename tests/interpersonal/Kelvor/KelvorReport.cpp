/*
 * Draws the answer matrix and builds two printable reports, the result and the test materials.
 * Both constructors fill their report in page order, and preview then shows what was built. The
 * matrix and the answer forms are callbacks handed to the report, which fit themselves to the box
 * they receive. The matrix routine also serves the window through MatrixStyle, while the result
 * drawing places its other parts at fixed offsets that rely on the default style.
 */
#include "KelvorReport.h"

#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QPainter>

#include "charts/Charts.h"

namespace kelvor {

namespace {

const QColor kFirstGreen(0, 128, 0);
// The drawing area is 708 by 398 units; its 22 rows are the header, 18 statements and three
// scales. The report scales this area to the page, so an added row or column must be counted here
// too, or it would run past the box.
constexpr int kMatrixWidth = 392 + 28 + 6 * 48;  // matrix, the vertical word, the sphere table
constexpr int kMatrixHeight = 22 * 18 + 2;

void cellText(QPainter& p, const QRect& r, const QString& text, int dx = 3) {
    p.drawText(r.adjusted(dx, 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void square(QPainter& p, const QRect& r, const QColor& fill, const QColor& ink, const QString& text,
            int dx = 3) {
    // The pen is black for the border and takes the ink colour only for the text.
    p.setPen(Qt::black);
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(ink);
    cellText(p, r, text, dx);
}

// The result report's drawing: the matrix, under it the three scales in a grey box, the word
// "Утверждения" one letter a line, and the sphere table.
void drawReportImage(QPainter& p, const Cells& cells, const KelvorResult& r) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(10);
    p.setFont(f);
    DrawAnswerMatrix(p, cells, r.scores, MatrixStyle{});
    const SphereCounts spheres = CalcSphereCounts(cells);
    const QColor grey(128, 128, 128);
    QFont bold = f;
    bold.setBold(true);
    for (int k = 1; k <= kScaleCount; ++k) {
        // The scale rows follow straight after statement row 18: scale 1 starts at 18 * 19 = 342.
        // The width of 361 spans the matrix's 20 columns, 20 * 18 + 1.
        const QRect box(0, 18 * (18 + k), 361, 19);
        p.setFont(bold);
        square(p, box, grey, Qt::white, QStringLiteral(" ") + scaleAbbr(k) + ScaleLevelText(r, k));
    }
    p.setFont(bold);
    p.setPen(Qt::black);
    const QString word = QStringLiteral("Утверждения");
    const int h = p.fontMetrics().height();
    for (int g = 1; g <= word.size(); ++g) {
        // Centres the letters on the matrix height. With a font height of 12 they step by 16 and
        // the 11 letters take 176, so the first gets y = 92 + 16 - 8 = 100 and its baseline at
        // 112.
        const int y = (360 - int(word.size()) * (h + 4)) / 2 + g * (h + 4) - 8;
        p.drawText(QPoint(372, y + h), word.mid(g - 1, 1));
    }
    p.setFont(f);
    const int x0 = 392;
    // The rows share the matrix's pitch of 18, so each statement's counts line up with its matrix
    // row.
    for (int row = 0; row <= 21; ++row) {
        const QRect first(x0, 18 * row, 29, 19);
        if (row == 0) square(p, first, Qt::white, Qt::black, QString());
        else if (row <= 18) square(p, first, Qt::white, Qt::black, QString::number(row));
        else {
            p.setFont(bold);
            square(p, first, grey, Qt::white, scaleAbbr(row - 18));
            p.setFont(f);
        }
        for (int m = 1; m <= kSpheres; ++m) {
            const QRect cell(x0 + 28 + 48 * (m - 1), 18 * row, 49, 19);
            if (row == 0) square(p, cell, Qt::white, Qt::black, sphereName(m).left(7));
            else if (row <= 18)
                square(p, cell, Qt::white, Qt::black,
                       QStringLiteral("    ") + QString::number(spheres[m - 1][row - 1]));
            else {
                p.setFont(bold);
                // Scale counts follow the statement counts in the same list: row 19 reads index 18
                // and row 21 index 20.
                square(p, cell, grey, Qt::white,
                       QStringLiteral("    ") + QString::number(spheres[m - 1][kStatements + row - 19]));
                p.setFont(f);
            }
        }
    }
}

}  // namespace

MatrixStyle WindowMatrixStyle() { return MatrixStyle{19, 20, false, QColor(221, 136, 136)}; }

// Squares in both styles are a pixel larger than the pitch, so neighbours overlap and a later
// square paints over the edge of an earlier one. Columns 0 and 19 swap roles with countsLeft,
// while the situations keep columns 1 to 18.
void DrawAnswerMatrix(QPainter& p, const Cells& cells, const KelvorScores& scores,
                      const MatrixStyle& st) {
    const auto at = [&](int c, int r) { return QRect(st.pitch * c, st.pitch * r, st.square, st.square); };
    // The header column with the statement numbers and the column with the counts.
    const int numbers = st.countsLeft ? 19 : 0, counts = st.countsLeft ? 0 : 19;
    square(p, at(counts, 0), Qt::white, Qt::black,
           st.countsLeft ? QStringLiteral(" S") : QStringLiteral("S"));
    if (!st.countsLeft) square(p, at(numbers, 0), Qt::white, Qt::black, QString());
    for (int s = 1; s <= kSituations; ++s)
        square(p, at(s, 0), Qt::white, Qt::black, QString::number(s));
    for (int j = 1; j <= kStatements; ++j) {
        square(p, at(numbers, j), Qt::white, Qt::black, QString::number(j));
        square(p, at(counts, j), Qt::white, Qt::black,
               QString::number(scores.statementFirstMarks[j - 1]));
        for (int s = 1; s <= kSituations; ++s) {
            // A cell past the end of a short list counts as blank, so an incomplete set of answers
            // can still be drawn.
            const quint8 c = cells.value(cellIndex(s, j), kBlank);
            if (c == kFirst) square(p, at(s, j), kFirstGreen, Qt::white, QStringLiteral("1"), 6);
            else if (c == kSecond) square(p, at(s, j), st.second, Qt::black, QStringLiteral("0"), 6);
            else square(p, at(s, j), Qt::white, Qt::black, QString(), 6);
        }
    }
}

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const QString& sex,
                   const Cells& cells, const KelvorResult& result)
    : QuickRep1(QStringLiteral("МД-Решетка Шмальта")) {
    QuickRep1.setMargins(10);
    report::TextStyle name;
    name.bold = true;
    name.pointSize = 12;
    QuickRep1.beginBand();
    QuickRep1.addText(subject.fio, name);
    QuickRep1.addRow(
        {{sex == QStringLiteral("м") ? QStringLiteral("Пол: мужской") : QStringLiteral("Пол: женский"), 35},
         {QStringLiteral("Дата рождения ") + subject.bday, 50},
         {QStringLiteral("Возраст ") + subject.age, 45},
         {QStringLiteral("Дата теста ") + subject.testDate, 0}});
    if (!subject.note.isEmpty()) QuickRep1.addText(subject.note);
    QuickRep1.addLine();
    QuickRep1.endBand();

    // The stanines, НУ at the top, all three bars teal.
    QRDBChart1 = new QChart;
    QRDBChart1->legend()->hide();
    QRDBChart1->setTitle(QStringLiteral("Шкалы мотивации достяжения"));
    auto* set = new QBarSet(QString());
    set->setColor(QColor(0, 128, 128));
    QStringList labels;
    for (int k = kScaleCount; k >= 1; --k) {
        // A scale without marks gets a bar of zero, whatever its stanine holds. Bar and label are
        // added in the same pass so that they stay paired.
        set->append(result.scores.scaleMarked[k - 1] ? double(result.stanine[k - 1]) : 0.0);
        labels << scaleName(k);
    }
    auto* series = new QHorizontalBarSeries;
    series->setBarWidth(0.7);
    series->append(set);
    charts::addHorizontalBars(QRDBChart1, series, labels, 0, 9);
    if (QValueAxis* axis = charts::valueAxis(QRDBChart1, Qt::Horizontal)) {
        // Ten ticks over 0 to 9 give one tick per stanine.
        axis->setTickCount(10);
        axis->setTitleText(QStringLiteral("станайны"));
    }
    QuickRep1.addChart(QRDBChart1, 55);

    report::TextStyle bold;
    bold.bold = true;
    QuickRep1.beginBand();
    for (int k = 1; k <= kScaleCount; ++k)
        QuickRep1.addText(scaleName(k) + QStringLiteral(":") + ScaleLevelText(result, k));
    const KelvorIndices i = CalcIndices(result);
    QuickRep1.addText(motivationText(i), bold);
    QuickRep1.addText(netHopeText(i), bold);
    QuickRep1.endBand();

    QuickRep1.addSpace(3);
    QuickRep1.beginBand();
    QuickRep1.addRow({{QStringLiteral("С и т у а ц и и"), 95}, {QStringLiteral("Сферы активности"), 0}},
                     bold);
    const double widthMm = 190;
    // The height keeps the drawing's proportions: 190 * 398 / 708 is about 106.8 mm.
    const double heightMm = widthMm * kMatrixHeight / kMatrixWidth;
    // The callback holds copies, so it does not need the constructor's arguments to be alive when
    // it runs.
    QuickRep1.addDrawing(heightMm, [cells, result](QPainter& p, const QRectF& box, double) {
        p.save();
        p.translate(box.topLeft());
        // The smaller factor keeps the whole drawing inside the box without distorting it.
        const double scale = std::min(box.width() / kMatrixWidth, box.height() / kMatrixHeight);
        p.scale(scale, scale);
        drawReportImage(p, cells, result);
        p.restore();
    });
    QuickRep1.endBand();
}

TFormRep::~TFormRep() { delete QRDBChart1; }

void TFormRep::preview(QWidget* owner) { QuickRep1.preview(owner); }

TFormPQ::TFormPQ(const QVector<QByteArray>& pictures) : QuickRep1(QStringLiteral("МДРШ Опросник")) {
    QuickRep1.setOrientation(QPageLayout::Landscape);
    QuickRep1.setMargins(10);
    QuickRep1.setPageNumbers(true);
    const QStringList& statements = KelvorStatements();
    // Two situations a page, side by side: the picture, under it the paper answer form.
    for (int s = 1; s <= pictures.size(); s += 2) {
        QVector<QImage> images;
        // With an odd number of pictures the last page holds one situation.
        for (int k = s; k <= std::min<int>(s + 1, int(pictures.size())); ++k)
            images << QImage::fromData(pictures[k - 1]);
        // The 165 mm hold the tallest column: 6 for the caption, at most 70 + 3 for the picture
        // and 18 * 4.6 = 82.8 for the statements, 161.8 in all. The callback's mm is the number of
        // painter units in a millimetre.
        QuickRep1.addDrawing(165, [images, statements, s](QPainter& p, const QRectF& box, double mm) {
            const double colW = box.width() / 2;
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(std::max(6, int(3.4 * mm)));
            p.setFont(f);
            for (int c = 0; c < images.size(); ++c) {
                const double x = box.left() + c * colW + 3 * mm;
                const double w = colW - 6 * mm;
                double y = box.top();
                p.setPen(Qt::black);
                p.drawText(QPointF(x, y + 4 * mm), QStringLiteral("Ситуация %1").arg(s + c));
                y += 6 * mm;
                // 0.625 is the inverse of 1.6, so the picture stays within the column and is drawn
                // at 1.6 to 1 whatever its own proportions. A picture that does not decode leaves
                // its space empty, and the statements keep their place.
                const double imgH = std::min(70 * mm, w * 0.625);
                if (!images[c].isNull()) p.drawImage(QRectF(x, y, imgH * 1.6, imgH), images[c]);
                y += imgH + 3 * mm;
                const double line = 4.6 * mm;
                for (int j = 0; j < statements.size(); ++j) {
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRectF(x, y + 0.6 * mm, 3.4 * mm, 3.4 * mm));
                    p.drawText(QRectF(x + 5 * mm, y, w - 5 * mm, line),
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                               statements[j].trimmed());
                    y += line;
                }
            }
        });
        // The last page gets no break after it: with 18 pictures s = 15 still adds one, s = 17
        // does not.
        if (s + 2 <= pictures.size()) QuickRep1.addPageBreak();
    }
}

void TFormPQ::preview(QWidget* owner) {
    QuickRep1.preview(owner, QStringLiteral("Материалы МДРШ"));
}

}  // namespace kelvor
