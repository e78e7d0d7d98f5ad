#pragma once
// The main window of the interpersonal relations questionnaire: the interpersonal pair's frame
// (card index, subject card, result rows, testing and saving, the norm set in force and its
// editor, the scale texts) with the scale values of the three areas, the dyad and group
// compatibility windows, the answer distribution, the outputs and the printed report.

#include <memory>

#include "BrantisScoring.h"
#include "NormedQuestWindow.h"

class QTableWidget;

namespace brantis {

inline const QString kWindowCaption = QStringLiteral("Опросник межлистностных отношений");

// The norm editor's parameters in this program.
interpersonal::NormTableSetup NormSetup();
// The answer-distribution window's description of the questionnaire.
UnitSpclScl::TSpclSclTest BrantisDistribution();

class TFormEys : public interpersonal::NormedQuestWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);

    QTableWidget* ValGrid = nullptr;
    QAction *mnDiad = nullptr, *mnGroup = nullptr;

    const RawScores& scores() const { return scores_; }
    const ScaleResult& stens() const { return stens_; }
    const Norms& norms() const { return norms_; }
    int chosenScale() const { return chosen_; }

    // Commands.
    void showDyads();             // "Совместимость в диадах..."
    void showGroup();             // "Совместимость c группой..."
    // A click on cell (row, column) of the scale-value grid with the left button.
    void valueCellClicked(int row, int column);

  protected:
    void buildNormedDisplay() override;
    bool readNormRow(int index) override;
    void normsChanged() override;
    void showResult() override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    void storeTesting(const quest::Codes& answers, bool newRow) override;

  private:
    Answers answerArray() const;
    void showValues();
    void describe(int k);
    void runCompatibility(bool group);

    RawScores scores_;
    ScaleResult stens_;
    Norms norms_ = BuiltInNorms();
    int chosen_ = 0;
};

}  // namespace brantis
