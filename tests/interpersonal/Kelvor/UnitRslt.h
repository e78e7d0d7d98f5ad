#pragma once
// The result matrix window: the whole answer grid of the current result (18 situations by 18
// statements) with the first-mark counts, the scale texts and indices, the statements and scales
// by spheres of activity, and on request a bar chart of the scales over the spheres. It shows the
// result in memory and stores nothing.

#include <QDialog>
#include <QVector>
#include <functional>

#include "KelvorScoring.h"

class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvor {

class MatrixView;

class TFormRslt : public QDialog {
    Q_OBJECT
  public:
    TFormRslt(QWidget* owner, const Cells& cells, const KelvorResult& result,
              const QVector<QByteArray>& pictures, std::function<void()> print,
              std::function<void()> help);

    MatrixView* strGridR = nullptr;
    QLabel *lbl0 = nullptr, *lbl1 = nullptr, *lbl2 = nullptr;
    QLabel *LblOm = nullptr, *lblPH = nullptr;
    QTableWidget* strGridA = nullptr;
    QTableWidget* strGridB = nullptr;
    QChartView* Chart1 = nullptr;
    QLabel* img = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblState = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* BtnPrint = nullptr;

    // A cell of the matrix chosen (column c, row r as the grid counts them).
    void selectMatrixCell(int column, int row);
    // A row of the statements-by-spheres table chosen.
    void selectSphereRow(int row);
    void toggleChart();
    void hideDetails();

  private:
    Cells cells_;
    KelvorResult result_;
    QVector<QByteArray> pictures_;
};

}  // namespace kelvor
