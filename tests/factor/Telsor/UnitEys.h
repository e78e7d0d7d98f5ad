#pragma once
// The main window of the adult factor questionnaire (forms A and B) on the family's frame: the
// profile, the secondary factors and the profile by quality groups with its explanation panel,
// its menus, the bar palette read from the instruction check, and its two printed reports.

#include "FactorEys.h"
#include "TelsorCore.h"

class QBarSet;
class QChartView;
class QHorizontalStackedBarSeries;
class QLabel;

namespace charts {
class PagedBarChart;
class ProfileChart;
}

namespace report {
class Report;
}

namespace telsor {

using factor::kFolderWord;

class TFormEys : public factor::FactorEys {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);

    // "A" for form A (test 3), "B" for form B.
    QString FormLetter() const;

    charts::ProfileChart* ChartScl = nullptr;
    QChartView* Chart1 = nullptr;
    QHorizontalStackedBarSeries* SeriesF = nullptr;
    QBarSet* BarsF = nullptr;
    QBarSet* BarsFSelected = nullptr;
    charts::PagedBarChart* ChartSclT = nullptr;
    QLabel* Memo2 = nullptr;
    QAction *mnCopy = nullptr, *mnClrs = nullptr, *mnSetView = nullptr;

    const BarPalette& palette() const { return palette_; }
    int highlightedBar() const { return highlighted_; }
    // The bar colours as drawn now (quality page), in position order.
    QList<QColor> qualityColours() const;

    void qualityBarClick(int position);  // 0-based
    void paletteClick();
    // The report the printing command shows on the page in view, built for a test to save.
    void buildReport(report::Report& r);

  protected:
    QString windowCaption() const override;
    bool acceptsTest(int noTest) const override { return noTest == 3 || noTest == 4; }
    void drawCharts() override;
    void printReport() override;
    QString guideName() const override;
    void beforeShowResult() override;
    void tablesOpened() override;

  private:
    void buildCharts();
    void buildMenus();
    void pageChanged(int page);
    void readBarColorPrefix();
    void drawQuality();

    BarPalette palette_;
    int highlighted_ = -1;       // the highlighted quality bar, -1 none
};

}  // namespace telsor
