#pragma once
// What the achievement-motivation method draws and prints: the answer matrix of 18 situations by
// 18 statements (in the result matrix window and in the report), the result report with the
// stanine chart, scale texts, indices and the sphere table, and the test materials (each
// situation's picture over the 18 statements with an empty square, as a paper answer form).

#include <QByteArray>
#include <QColor>
#include <QVector>

#include "KelvorScoring.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QPainter;
class QWidget;

namespace kelvor {

// How a matrix is drawn: squares of `square` pixels at a pitch of `pitch`; the first-mark counts
// in column 0 (the report) or in column 19 (the window); the colour of a second mark.
struct MatrixStyle {
    int pitch = 18;
    int square = 19;
    bool countsLeft = true;
    QColor second = QColor(221, 204, 204);
};
// The window's style: 20-pixel squares at a pitch of 19, the counts at the right.
MatrixStyle WindowMatrixStyle();

// The matrix at the painter's origin: situation numbers along row 0, statement numbers in the
// header column, each cell "1" on green for a first mark, "0" for a second mark, blank on white,
// and per statement the situations with its first mark.
void DrawAnswerMatrix(QPainter& p, const Cells& cells, const KelvorScores& scores,
                      const MatrixStyle& style);

class TFormRep {
  public:
    // sex: "м" gives "Пол: мужской", anything else "Пол: женский".
    TFormRep(const UnitC0mm0n::ReportSubject& subject, const QString& sex, const Cells& cells,
             const KelvorResult& result);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* QRDBChart1 = nullptr;  // owned here

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);
};

// The test materials: A4 landscape, two situations side by side.
class TFormPQ {
  public:
    explicit TFormPQ(const QVector<QByteArray>& pictures);

    report::Report QuickRep1;

    // The print preview, caption "Материалы МДРШ".
    void preview(QWidget* owner);
};

}  // namespace kelvor
