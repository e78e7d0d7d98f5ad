#pragma once
// The inventory's main window: the framework's inventory frame with this inventory's profile
// chart, raw scores, scale texts, standard profiles and outputs.

#include "JandorScoring.h"
#include "JandorState.h"
#include "UnitExp.h"
#include "InventoryForm.h"

class QFrame;

namespace charts {
class ProfileChart;
}

namespace jandor {

inline constexpr const char* kFolderWord = "Jandor";
inline const QString kWindowCaption =
    QStringLiteral("Калифорнийский психологический опросник (Jandor)");

class TFormEys : public UnitC0mm0n::TInventoryForm<Answers, JandorScores, TFormExp> {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);

    charts::ProfileChart* Chart1 = nullptr;  // one coloured point per scale
    QFrame* ShMarker1 = nullptr;

protected:
    void buildProfile(QBoxLayout* panel) override;
    QVector<int> gridValues() const override;
    void drawCharts() override;
    void showMarker(int column) override;
    void showScale(int column) override;
    void openProfiles() override;
    QVector<int> profileScores() const override;
    QStringList resultTextLines(const UnitC0mm0n::RsltTextSubject& subject) override;
    void printReport(const UnitC0mm0n::ReportSubject& subject) override;
};

}  // namespace jandor
