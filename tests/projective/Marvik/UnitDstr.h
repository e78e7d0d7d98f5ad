#pragma once
// The needs statistics window: how the picks of a sample of portrait testings spread over the
// 48 elements (series × need), the correlations and probabilities of correspondence of every
// pair of elements, and the elements that go with a chosen base element.

#include <QDialog>
#include <functional>

#include "CzNeeds.h"
#include "CzRows.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QStackedBarSeries;
class QTableView;
class QTableWidget;
class QChartView;

namespace db {
class Table;
}

namespace marvik {

// The level of the reference needs, kept for the run: −200 lists every element until the user
// sets a level.
inline int ReferenceLevel = -200;

struct NeedsWindowContext {
    db::Table* subjects = nullptr;
    db::Table* results = nullptr;
    db::Table* portraits = nullptr;  // CzFig
    std::function<void(db::Table&)> toggleMark;
    std::function<void()> help;
};

class TFormDstr : public QDialog {
    Q_OBJECT
public:
    explicit TFormDstr(NeedsWindowContext context, QWidget* owner = nullptr);

    QTableView* DBGridSbj = nullptr;
    QTableView* DBGridDateD = nullptr;
    QLabel* Lblinf0 = nullptr;
    QFrame* pnlSlct = nullptr;
    QGroupBox* RGroupPln = nullptr;
    QButtonGroup* RGroupPlnButtons = nullptr;
    QGroupBox* RGpTestD = nullptr;
    QButtonGroup* RGpTestDButtons = nullptr;
    QCheckBox* CBoxSimUn = nullptr;
    QPushButton* pnlStart = nullptr;
    QChartView* Chart1 = nullptr;
    QStackedBarSeries* Bars = nullptr;  // Series1..Series4 as its four sets
    QFrame* Panel2 = nullptr;
    QLabel* lblMatrix = nullptr;
    QTableWidget* StrGridC0rr = nullptr;
    QCheckBox* CBoxSlct = nullptr;
    QChartView* Chart2 = nullptr;
    QLineSeries* Series5 = nullptr;
    QLineSeries* Series6 = nullptr;
    QLineSeries* Shplvl = nullptr;
    QLabel* lblOsn = nullptr;
    QTableWidget* dgMap = nullptr;
    QFrame* PnlRef = nullptr;
    QPlainTextEdit* MemoRef = nullptr;
    QComboBox* CBoxLvl = nullptr;
    QFrame* pnlPict = nullptr;
    QLabel* lblPict = nullptr;
    QPushButton* BitBtnHlp = nullptr;
    QPushButton* BitBtnClose = nullptr;

    const NeedsStatistics& statistics() const { return st_; }
    int baseElement() const { return base_; }
    bool empty() const { return empty_; }

    void Compute();                  // "Ок"
    void ChooseBase(int element);    // a head: > 0 its row, < 0 its column, 0 the corner
    void SetLevel(int level);
    bool EnterLevel(const QString& text);
    void ToggleMark();
    void ShowBarPortrait(int element, bool sympathetic);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    void fillBars();
    void fillMatrix();
    void paintBase();
    void drawHistogram();
    void listReference();
    void showAttributes();
    void attributesChanged();
    void refreshKind();
    QString baseText() const;
    QImage portrait(int element) const;

    NeedsWindowContext ctx_;
    NeedsStatistics st_;
    int base_ = 0;
    bool activated_ = false;
    bool empty_ = false;
    CompleteRowsScope sample_;
};

}  // namespace marvik
