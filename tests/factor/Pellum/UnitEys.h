#pragma once
// The main window of the children's and teenagers' factor questionnaire, on the family's frame:
// its two chart pages (the sten profile and the secondary factors), its menus, the rows marked
// by date and its printed report.

#include "FactorEys.h"

class QBarSet;
class QChartView;
class QHorizontalBarSeries;

namespace charts {
class ProfileChart;
}

namespace pellum {

using factor::kFolderWord;

class TFormEys : public factor::FactorEys {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);

    charts::ProfileChart* ChartScl = nullptr;
    QChartView* Chart1 = nullptr;
    QHorizontalBarSeries* SeriesSec = nullptr;
    QBarSet* BarsSec = nullptr;
    QAction *mnPrntM = nullptr, *mnPrntF = nullptr, *mnMarkAll = nullptr, *pmnMarkAll = nullptr;

    void mnMarkAllClick();
    void toggleMarkedRow() { markRow(); }

  protected:
    QString windowCaption() const override;
    bool acceptsTest(int noTest) const override { return noTest == 1 || noTest == 2; }
    void drawCharts() override;
    void printReport() override;
    QString guideName() const override;
    bool mayStartTesting() override;

  private:
    void buildCharts();
    void buildMenus();
};

}  // namespace pellum
