#pragma once
// The main window of the interpersonal relations questionnaire: the questionnaires' shared
// window (card index, subject card, result rows, testing and saving) with the scale values of
// the three areas, the norm set in force and its editor, the scale texts, the dyad and group
// compatibility windows, the answer distribution, the outputs and the printed report.

#include <memory>

#include "BrantisScoring.h"
#include "MeanSdNorms.h"
#include "NormChoice.h"
#include "framework/windows/QuestMainWindow.h"

class QComboBox;
class QTableWidget;
class QToolButton;

namespace brantis {

inline const QString kWindowCaption = QStringLiteral("Опросник межлистностных отношений");

// The norm editor's parameters in this program.
interpersonal::NormTableSetup NormSetup();
// The answer-distribution window's description of the questionnaire.
UnitSpclScl::TSpclSclTest BrantisDistribution();

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    std::unique_ptr<db::Table> TblScl, TblNorm;

    QTableWidget* ValGrid = nullptr;
    QComboBox* cbN0rms = nullptr;
    QToolButton* btnHelp3 = nullptr;
    QAction *mnNorms = nullptr, *mnDiad = nullptr, *mnGroup = nullptr;

    const RawScores& scores() const { return scores_; }
    const ScaleResult& stens() const { return stens_; }
    const Norms& norms() const { return norms_; }
    int normIndex() const { return normChoice_.index; }
    int normCount() const { return normChoice_.count; }
    int chosenScale() const { return chosen_; }

    // Commands.
    void chooseNorms(int index);  // cbN0rms
    void editNorms();             // "Нормы..."
    void showDyads();             // "Совместимость в диадах..."
    void showGroup();             // "Совместимость c группой..."
    // A click on cell (row, column) of the scale-value grid with the left button.
    void valueCellClicked(int row, int column);

    // The complete testings of the card index as it stands (the norm editor's sample).
    QVector<interpersonal::NormSampleRow> completeTestings() const;

  protected:
    void buildDisplay() override;
    quest::RowContent rowContent(const quest::Codes& answers) const override;
    quest::Codes readAnswers(const db::Table& rslt) const override;
    void showResult() override;
    void resultChanged() override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    QByteArray exportRowLine(const QVariantList& row) const override;
    QStringList qstnCopyLines() const override;
    void showOptions() override;
    UnitSpclScl::TSpclSclTest distributionTest() const override;
    int runTestScreen(quest::Codes& answers, bool testing, int answeredCount) override;
    void storeTesting(const quest::Codes& answers, bool newRow) override;

  private:
    Answers answerArray() const;
    bool readNormRow(int index);
    void showValues();
    void describe(int k);
    void runCompatibility(bool group);

    RawScores scores_;
    ScaleResult stens_;
    Norms norms_ = BuiltInNorms();
    interpersonal::NormChoice normChoice_;
    int chosen_ = 0;
};

}  // namespace brantis
