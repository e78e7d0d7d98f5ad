#pragma once
// The parts every answer-distribution window draws alike over the framework's computations: the
// members' fit chart with its corridor, the scale contribution chart and the similarity matrix.

#include <QAbstractTableModel>
#include <QAction>
#include <QFrame>
#include <QList>
#include <functional>
#include <vector>

#include "framework/core/SpclSclCalc.h"
#include "framework/core/SpclSclStore.h"

class QActionGroup;
class QBarSet;
class QMenu;
class QChart;
class QChartView;
class QLineEdit;
class QMenuBar;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class Table;
}

namespace UnitSpclScl {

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
