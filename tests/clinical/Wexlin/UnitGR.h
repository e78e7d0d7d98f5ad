#pragma once
// "Групповые результаты": every subject of the card index (as filtered) with results of the
// sub-test against the group of them all: per subject its index as a percentage of the group's
// mean index, the subject's and the group's mean scale values as bars, and both mean indices
// with their levels, averaged over all, the first, the marked or the last testings; and its
// printout.

#include <QDialog>
#include <functional>

namespace UnitC0mm0n {
class RowsInView;
}

#include "WexlinGroup.h"
#include "WexlinText.h"

class QBarSeries;
class QBarSet;
class QButtonGroup;
class QChartView;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace db {
class Table;
}

namespace wexlin {

// An index label in the colour of its level.
void ShowIndexLabel(QLabel* label, const IndexLabel& x);

class TFormGR : public QDialog {
    Q_OBJECT
  public:
    // percent: the main window's "Процент"; help(context) opens the test's help.
    TFormGR(int sub, db::Table& sbj, db::Table& rslt, bool percent,
            std::function<void(int)> help, QWidget* owner);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* StrGrid = nullptr;
    QChartView* Chart1 = nullptr;
    QBarSet* Series1 = nullptr;  // the subject
    QBarSet* Series2 = nullptr;  // the group
    QLabel* lblSclNm = nullptr;
    QGroupBox* rgFS = nullptr;
    QButtonGroup* rgFSButtons = nullptr;
    QLabel *lblAG = nullptr, *lblHG = nullptr, *lblAI = nullptr, *lblHI = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnHelp = nullptr;

    Averaging averaging() const;
    void setAveraging(Averaging rule);
    // Grid row r + 1 (subject r) selected.
    void showSubject(int r);
    const QVector<GroupSubject>& group() const { return group_; }
    const GroupSums& groupSums() const { return groupSums_; }
    const GroupSums& subjectSums() const { return subjectSums_; }
    // Bar i of either series clicked.
    void barClicked(int i);
    void print();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // The names' column as wide as the widest name, the grid wide enough for every column.
    void fitNames();
    int indexColumns_ = 0;  // the index columns' widths together
    void recompute();
    void drawChart();

    int sub_;
    db::Table& sbj_;
    db::Table& rslt_;
    bool percent_;
    std::function<void(int)> help_;
    QVector<GroupSubject> group_;
    UnitC0mm0n::RowsInView* rows_ = nullptr;
    GroupSums groupSums_, subjectSums_;
    int curRow_ = 0;
    int lastBar_ = -1;
    bool activated_ = false;
};

}  // namespace wexlin
