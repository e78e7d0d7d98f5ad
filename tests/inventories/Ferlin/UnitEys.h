#pragma once
// The questionnaire's main window: the framework's inventory frame with this questionnaire's
// chart, scores and levels, scale texts, typical profiles and outputs.

#include "FerlinScoring.h"
#include "FerlinState.h"
#include "FerlinText.h"
#include "UnitExp.h"
#include "InventoryForm.h"

namespace ferlin {

class TFerlinChart;

inline constexpr const char* kFolderWord = "Ferlin";
// The first letter is a Latin C, as the program has always shown it.
inline const QString kWindowCaption = QStringLiteral("Cтиль саморегуляции поведения (ССПМ)");

class TFormEys : public UnitC0mm0n::TInventoryForm<Answers, FerlinScores, TFormExp> {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);

    TFerlinChart* Chart1 = nullptr;

    // The nearest typical profile's text for the subject's total level (after
    // bringNearestUpToDate found one).
    QString nearestLevelText();

protected:
    void buildProfile(QBoxLayout* panel) override;
    QVector<int> gridValues() const override;
    void drawCharts() override;
    void showMarker(int column) override;
    void showScale(int column) override;
    QString answerWord(int item) const override;
    void openProfiles() override;
    QVector<int> profileScores() const override;
    void showNearest(bool found) override;
    QStringList resultTextLines(const UnitC0mm0n::RsltTextSubject& subject) override;
    void printReport(const UnitC0mm0n::ReportSubject& subject) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::optional<NearestTypicalText> nearestTypical();
};

}  // namespace ferlin
