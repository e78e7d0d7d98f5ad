#pragma once
// The main window of the achievement-motivation method: the interpersonal pair's frame (card
// index, subject card, result rows, testing and saving, the norm set in force and its editor,
// the scale texts) with the raw scores of the three scales, the stanine chart whose bars open
// the scale descriptions, the situation screen, the result matrix, the outputs and the two
// printed reports.

#include <memory>

#include "KelvorScoring.h"
#include "NormedQuestWindow.h"

class QChartView;

namespace kelvor {

inline const QString kWindowCaption =
    QStringLiteral("Методика исследования мотивации достижения у детей");

// What the shared norm editor needs to know of this program's norm table.
interpersonal::NormTableSetup NormSetup();

class TFormEys : public interpersonal::NormedQuestWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);

    QChartView* ValChart = nullptr;
    QAction* mnMatrix = nullptr;

    // The result of the current row (or testing) with the norm set in force.
    const KelvorResult& result() const { return result_; }
    const KelvorNormValues& norms() const { return norms_; }
    Cells cells() const;
    // The bar shown lime (bar i belongs to scale 3 − i), -1 for none.
    int highlightedBar() const { return highlighted_; }

    // Commands.
    void showDistribution();      // "Распределение ответов..."
    void barClicked(int index);   // bar index i of the stanine chart
    void showMatrix();            // "Матрица результатов"
    void printMaterials();        // "Копировать  опросник..."
    void printRsltReport();       // the result report, also from the matrix window

    // The 18 situation pictures, situation n at n - 1.
    QVector<QByteArray> pictures() const;

  protected:
    void buildNormedDisplay() override;
    bool readNormRow(int index) override;
    void normsChanged() override;
    void showResult() override;
    void resultChanged() override { highlighted_ = -1; }
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    void showOptions() override;
    int testScreen(quest::Codes& answers, bool testing, int answeredCount) override;

  private:
    void drawChart();
    void describe(int scale);

    KelvorResult result_;
    KelvorNormValues norms_ = BuiltInNorms();
    int highlighted_ = -1;
    int described_ = 0;  // scale 1..3 of the description shown
};

}  // namespace kelvor
