#pragma once
// The parts every answer-distribution window draws alike over the framework's computations: the
// members' fit chart with its corridor, the scale contribution chart and the similarity matrix.

#include <QAbstractTableModel>
#include <QAction>
#include <QFrame>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/SpclSclCalc.h"
#include "framework/core/SpclSclStore.h"

class QActionGroup;
class QBarSet;
class QBoxLayout;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollBar;
class QVBoxLayout;
class QMenu;
class QChart;
class QChartView;
class QLineEdit;
class QMenuBar;
class QMouseEvent;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class Table;
}

namespace UnitSpclScl {

// What a distribution window works on: the sample of the card index as filtered (one bulk
// read; the caller's cursors stay where they are), its distribution and the test's stored scales.
struct DistributionData {
    std::unique_ptr<TSample> sample;
    std::unique_ptr<TDistribution> dist;
    std::unique_ptr<db::Table> scales;  // owned by the window too
};
// Names and titles the window ("Распределение ответов") and reads its data.
DistributionData OpenDistribution(QDialog* window, const TSpclSclTest& test,
                                  const db::DatabasePtr& database, const db::Table& subjects);

// The name line of a distribution window while no stored scale is open.
inline const QString kCurrentSample = QStringLiteral("Текущая выборка");

// "n. Name" of a member of the sample, the name cut to 16 characters.
QString MemberLabel(int number, const QString& fio);

// The two triangles of similarity, computed for the cells in view only.
class SimilarityModel : public QAbstractTableModel {
  public:
    SimilarityModel(const TDistribution* d, QObject* parent);
    void setWeighted(bool on);
    void refresh();
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    const TDistribution* d_;
    bool weighted_ = true;
};

// The fit chart of the shown members (listed indices, the first at the top): each member's fit
// in percent (navy, the selected one light) and its mean distance (grey). Returns the fit bars,
// whose index i is shown member size - 1 - i.
QBarSet* DrawFitChart(QChart* chart, const TDistribution& d, const QList<int>& shown,
                      const std::vector<int>& percent, const std::vector<double>& meanDist,
                      int selected);
// The corridor over the fit chart (mode 0 min..max, 1 mean ± SD/2, 2 mean ± SD) with the mean
// line; nothing while the sample has no statistics (shown false).
void DrawCorridor(QChart* chart, const TDistribution& d, bool shown, int mode, int shownCount);
// The scale contribution bars of a member, scales first .. last - 1 of the order (scale indices
// 0-based), the first of them at the top.
void DrawContributions(QChart* chart, const TDistribution& d, int listed,
                       const std::vector<int>& order, int first, int last);

// The members' mean distances (every pair compared, which grows with the square of the
// sample): at once for a small sample; for a large one on a thread of their own while the
// window stays usable, shown by a progress bar with a cancel button. A cancelled or stopped
// comparison leaves the bars at zero.
class MeanDistances : public QWidget {
  public:
    explicit MeanDistances(QWidget* parent);
    ~MeanDistances() override;
    // Compares the members of d (weighted or not) into bars: true when done at once; else bars
    // are zeros until the comparison ends, and then arrived is called on the window's thread.
    // d must not change until then: stop() first.
    bool start(const TDistribution& d, bool weighted, std::vector<double>& bars,
               std::function<void()> arrived);
    // Stops a comparison under way and waits for its thread.
    void stop();
    bool running() const { return worker_.joinable(); }
    // Waits for a comparison under way to end and delivers it (for callers that need the bars).
    void finish();
    // Pairs times items compared at once, without a thread.
    void setAtOnceLimit(qint64 limit) { atOnce_ = limit; }

    QProgressBar* bar = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    void poll();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<qint64> done_{0};
    qint64 total_ = 0;
    qint64 atOnce_;
    std::vector<double> result_;
    std::vector<double>* bars_ = nullptr;
    std::function<void()> arrived_;
    QTimer* timer_ = nullptr;
};

// The similarity weighted by the distribution or not ("С учетом распределения"): the grid's
// values and the members' mean distances follow (arrived as MeanDistances::start says).
void WeighSimilarity(SimilarityModel* model, const TDistribution& d, bool on,
                     MeanDistances* distances, std::vector<double>& meanDist,
                     std::function<void()> arrived);

// A checkable item of menu in the exclusive group.
QAction* AddRadio(QMenu* menu, QActionGroup* group, const QString& text);

// The menus "Шкалы" and "Активизация" of a distribution window: the sample's rule (first,
// marked or last testings, checked in both menus together), the weighted similarity, and the
// stored scales' commands. The owner connects them.
struct ScaleMenus {
    QAction *mnFirst = nullptr, *mnSlct = nullptr, *mnLast = nullptr, *mnWithDistr = nullptr,
            *mnOpen = nullptr, *mnSave = nullptr, *mnSaveAs = nullptr, *mnCloseScl = nullptr,
            *mnDElScl = nullptr, *mnExit = nullptr;
    QAction *mnFirstA = nullptr, *mnSlctA = nullptr, *mnLastA = nullptr;
    // Checks the rule's item in both menus.
    void check(SampleRule rule) const;
    // Unchecks the rule of the current sample ("Шкалы"): a stored scale is open.
    void uncheckSample() const;
    SampleRule activeRule() const;
};
ScaleMenus AddScaleMenus(QMenuBar* bar, QObject* owner,
                         const QString& scalesCaption = QStringLiteral("Шкалы"),
                         const QString& deleteCaption = QStringLiteral("Удалить шкалу"));
// Connects the rule and store commands to the window's own (all but the weighted similarity).
template <class Window>
void ConnectScaleMenus(const ScaleMenus& m, Window* w)
{
    QObject::connect(m.mnFirst, &QAction::triggered, w, [w] { w->newCurrentSample(SampleRule::First); });
    QObject::connect(m.mnSlct, &QAction::triggered, w, [w] { w->newCurrentSample(SampleRule::Selected); });
    QObject::connect(m.mnLast, &QAction::triggered, w, [w] { w->newCurrentSample(SampleRule::Last); });
    QObject::connect(m.mnFirstA, &QAction::triggered, w, [w] { w->activation(SampleRule::First); });
    QObject::connect(m.mnSlctA, &QAction::triggered, w, [w] { w->activation(SampleRule::Selected); });
    QObject::connect(m.mnLastA, &QAction::triggered, w, [w] { w->activation(SampleRule::Last); });
    QObject::connect(m.mnOpen, &QAction::triggered, w, [w] { w->loadScale(); });
    QObject::connect(m.mnSave, &QAction::triggered, w, [w] { w->save(); });
    QObject::connect(m.mnSaveAs, &QAction::triggered, w, [w] { w->saveAs(); });
    QObject::connect(m.mnCloseScl, &QAction::triggered, w, [w] { w->closeScale(); });
    QObject::connect(m.mnDElScl, &QAction::triggered, w, [w] { w->deleteScale(); });
    QObject::connect(m.mnExit, &QAction::triggered, w, [w] { w->close(); });
}

// The level entry (0..100, a negative number taken positive; a text that is no number keeps
// the level shown), confirmed with Enter.
QLineEdit* MakeLevelEdit(QWidget* parent, std::function<int()> current,
                         std::function<void(int)> newLevel);
// The level a right click at the event's height over the chart asks for: 100 above the value
// axis, 0 below it, otherwise its share of the axis.
int LevelAt(QChartView* chart, const QMouseEvent* e);

// The similarity grid of the members over the model; a cell chosen selects a member: above the
// diagonal the column's (byRow false), on or below it the row's.
QTableView* MakeSimilarityGrid(QWidget* parent, SimilarityModel* model,
                               std::function<void(int member, bool byRow)> selected);

// The frame of a distribution window: the menu bar (MainMenu1) over a column of the given
// margins, and the bold line of the scale's name (lblSclNm) for the owner to place.
struct WindowFrame {
    QVBoxLayout* root = nullptr;
    QMenuBar* bar = nullptr;
    QLabel* lblSclNm = nullptr;
};
WindowFrame MakeWindowFrame(QDialog* owner, const QMargins& margins);

// The sample's figures: "Объем выборки" (lblSample) and the homogeneity (lblhomog) in the first
// row, the reference items (EditQSTN, read-only) after their caption in the second.
struct SampleInfo {
    QGridLayout* layout = nullptr;
    QLabel *lblSample = nullptr, *lblhomog = nullptr;
    QLineEdit* EditQSTN = nullptr;
};
SampleInfo MakeSampleInfo(QWidget* owner, const QString& homogCaption,
                          const QString& refItemsCaption);

// The framed item panel (PnlQstn): the item's title (lblNoQstn, navy and bold) over its answer
// line (lblRsp1); the owner adds the rest to the column.
struct ItemPanel {
    QFrame* PnlQstn = nullptr;
    QVBoxLayout* layout = nullptr;
    QLabel *lblNoQstn = nullptr, *lblRsp1 = nullptr;
};
ItemPanel MakeItemPanel(QWidget* owner);

// A chart titled title in the view named name, in a row with a vertical scroll bar named
// barName beside it (no bar when barName is empty).
struct ChartWithBar {
    QHBoxLayout* layout = nullptr;
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    QScrollBar* bar = nullptr;
};
ChartWithBar MakeChartWithBar(QWidget* parent, const QString& title, const QString& name,
                              const QString& barName);

// The members' fit chart (ChartSBJ, " Соответствие  шкале") with its scroll bar (ScrBarSBJ).
ChartWithBar MakeFitChart(QWidget* owner, const QSize& minimum);

// The line under the fit chart: the member's fit (lblVal), the level entry after "Уровень
// ответов" (EditHom, see MakeLevelEdit) and the fit of the whole sample (lblGenFit).
struct LevelLine {
    QHBoxLayout* layout = nullptr;
    QLabel *lblVal = nullptr, *lblGenFit = nullptr;
    QLineEdit* EditHom = nullptr;
    MeanDistances* distances = nullptr;  // the mean distances' progress, at the line's end
};
LevelLine MakeLevelLine(QWidget* owner, std::function<int()> current,
                        std::function<void(int)> newLevel);

// The panel of the scales' contributions (PnlSclWght): the chart ChartSclWght ("Вклад шкал в
// соответствие") and its "Закрыть" button (btnCls); with scrolled, a scroll bar (scrSclWght)
// beside the chart, scrolled with the right mouse button too.
struct ContributionPanel {
    QFrame* PnlSclWght = nullptr;
    ChartWithBar chart;
    QPushButton* btnCls = nullptr;
};
ContributionPanel MakeContributionPanel(QWidget* owner, int minimumHeight, bool scrolled);

// Adds "Матрица связей", the similarity grid of the distribution d (see MakeSimilarityGrid) with
// gridStretch, and "Матрица близости" to column; a cell chosen sets byRow and selects the member.
struct SimilarityBlock {
    SimilarityModel* model = nullptr;
    QTableView* StrGridCM = nullptr;
};
SimilarityBlock AddSimilarityBlock(QBoxLayout* column, int gridStretch, QWidget* owner,
                                   const TDistribution* d, bool& byRow,
                                   std::function<void(int member)> select);

// The panel with the description of a stored scale (DscrScl), its post button and its close
// button.
class ScaleDescription : public QFrame {
  public:
    explicit ScaleDescription(QWidget* parent);
    // Shows the description of the scale noScl (the table moves to it), or hides the panel.
    void showFor(db::Table& scales, int noScl, bool on);
    // Posts an edited description of the scale noScl; database errors are told.
    void post(db::Table& scales, int noScl);

    QPlainTextEdit* DBMemo1 = nullptr;
    QToolButton* DBNvgtr = nullptr;
    QPushButton* btnCloseEdit = nullptr;
};

// The commands on the stored scales, through the scale name dialog; CurSclNo and CurSclName
// follow the scale open. Each tells the user what failed.
// Saves scale (its name and row from the dialog) as the test's row; false when cancelled or
// not written (the scale open before stays open).
bool SaveScaleAsNamed(QWidget* owner, db::Table& scales, int noTest, TSpclScale scale);
// Rewrites the open scale's name and values.
void SaveOpenScale(QWidget* owner, db::Table& scales, TSpclScale scale);
// Chooses a stored scale to load; false when cancelled.
bool ChooseScale(QWidget* owner, db::Table& scales);
// Deletes the open scale after asking; false when kept.
bool DeleteOpenScale(QWidget* owner, db::Table& scales);

}  // namespace UnitSpclScl
