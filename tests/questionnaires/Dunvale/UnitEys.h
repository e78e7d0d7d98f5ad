#pragma once
// The main window of the type indicator on the questionnaires' frame: the card index, the
// subject card and the result rows are the frame's; this window adds the type result (labels,
// the type table and the strength chart with their interpretation topics), its own item
// window, display options, pole statistics, report and text outputs.
//
// The frame keeps one code per item; here a code is the item's answer bits (option 1 = 4,
// option 2 = 2, option 3 = 1, so 1..7) and 8 an unanswered item, so that a stored answer with
// several bits reaches the scoring as it is.

#include "DunvaleScoring.h"
#include "framework/windows/QuestMainWindow.h"

namespace dunvale {

class DunvaleDisplay;

inline const QString kWindowCaption = QStringLiteral("Опросник 16 типов личности");
inline constexpr int kUnansweredCode = 8;

// Answers and the frame's codes, each way.
Answers AnswersOfCodes(const quest::Codes& codes);
quest::Codes CodesOfAnswers(const Answers& answers);

// The frame's description of this program.
quest::QuestProgram DunvaleProgram();

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);

    DunvaleDisplay* display() const { return display_; }
    // The scores of the result shown.
    PoleScores scores() const;

protected:
    void buildDisplay() override;
    quest::RowContent rowContent(const quest::Codes& answers) const override;
    void showResult() override;
    quest::Codes readAnswers(const db::Table& rslt) const override;
    void gridColumnSelected(int column) override;
    QStringList resultTextLines() const override;
    void printReport() override;
    QByteArray exportRowLine(const QVariantList& row) const override;
    QStringList qstnCopyLines() const override;
    void showOptions() override;
    void showStatistics() override;
    UnitSpclScl::TSpclSclTest distributionTest() const override;
    int runTestScreen(quest::Codes& answers, bool testing, int answeredCount) override;
    QString answerWord(int code) const override;

private:
    void showTopic(int context);

    DunvaleDisplay* display_ = nullptr;
};

}  // namespace dunvale
