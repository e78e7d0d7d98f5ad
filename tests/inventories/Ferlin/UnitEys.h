#pragma once
// The questionnaire's main window: the framework's inventory frame with this questionnaire's
// chart, scores and levels, scale texts, typical profiles and outputs.

#include "FerlinScoring.h"
#include "FerlinText.h"
#include "framework/InventoryEys.h"

namespace ferlin {

class TFerlinChart;

inline constexpr const char* kFolderWord = "Ferlin";
// The first letter is a Latin C, as the program has always shown it.
inline const QString kWindowCaption = QStringLiteral("Cтиль саморегуляции поведения (ССПМ)");

class TFormEys : public UnitC0mm0n::TInventoryEys {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);

    TFerlinChart* Chart1 = nullptr;

    // The nearest typical profile's text for the subject's total level (after
    // bringNearestUpToDate found one).
    QString nearestLevelText();

protected:
    void resetScoring() override;
    void buildProfile(QBoxLayout* panel) override;
    void loadCurrentRow(int sexCode) override;
    int answeredCount() const override;
    QVector<int> gridValues() const override;
    void drawCharts() override;
    void showMarker(int column) override;
    void showScale(int column) override;
    void prepareAnswers(bool resume) override;
    void runItemScreen(bool testing) override;
    void storeTesting(bool newRow) override;
    QString answerWord(int item) const override;
    void newRow(bool append, int ageMonths) override;
    void deleteRow() override;
    bool loadDspSettings(db::Table* tblInit) override;
    UnitSpclScl::TSpclSclTest spclSclTest() const override;
    void openProfiles() override;
    QVector<int> profileScores() const override;
    void showNearest(bool found) override;
    QByteArray exportRowLine(const QVariantList& row) const override;
    QStringList resultTextLines(const UnitC0mm0n::RsltTextSubject& subject) override;
    void printReport(const UnitC0mm0n::ReportSubject& subject) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::optional<NearestTypicalText> nearestTypical();
};

}  // namespace ferlin
