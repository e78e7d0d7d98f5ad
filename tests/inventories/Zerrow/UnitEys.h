#pragma once
// The multiphasic inventory's main window: the framework's inventory frame with the validity
// and clinical profile charts, the corrected scores, the interpretation of a selected scale,
// the nearest standard profile and the outputs.

#include <QStringList>

#include "ZerrowScoring.h"
#include "ZerrowState.h"
#include "UnitExp.h"
#include "InventoryForm.h"

class QFrame;

namespace charts {
class PagedBarChart;
}

namespace zerrow {

inline constexpr const char* kFolderWord = "Zerrow";
inline const QString kWindowCaption = QStringLiteral("Методика многостороннего исследования личности");

class TFormEys : public UnitC0mm0n::TInventoryForm<Answers, ZerrowScores, TFormExp> {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);

    charts::PagedBarChart* Chart1 = nullptr;    // validity scales L, F, K
    charts::PagedBarChart* ChartScl = nullptr;  // clinical scales "1".."0"
    QFrame* ShMarker1 = nullptr;
    QFrame* ShMarker2 = nullptr;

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

private:
    const QStringList& scaleTexts();
    QStringList texts_;
    bool textsRead_ = false;
};

}  // namespace zerrow
