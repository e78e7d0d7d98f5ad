#pragma once
// The intelligence evaluation window: where the result in hand stands against one norm set,
// as one bar per group of the set whose height is the percentile the score reaches there,
// coloured by the grade; the subject's own age group marked. The advanced form chooses the
// series (set I, set II, both) with three buttons.

#include <QDialog>
#include <QVector>
#include <array>

#include "RavNorms.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QPushButton;
class QToolButton;

namespace charts {
class PagedBarChart;
}
namespace db {
class Table;
}

namespace matrices {

// What the main window hands over: the result, and where the window keeps its choices.
struct NormWindowInput {
    db::Table* norms = nullptr;
    bool advanced = false;
    QString fio;
    QString ageText;  // shown in the advanced form's caption
    int ageMonths = 0;
    std::array<int, 4> score{};     // [1] the form or set I, [2] set II, [3] both sets
    std::array<int, 4> maxScore{};  // likewise
    std::array<int, 4>* chosenNormIndex = nullptr;  // per series; -1 none
    int* normSeries = nullptr;                      // the series listed (kept by the caller)
};

class TFormNorm : public QDialog {
    Q_OBJECT
public:
    TFormNorm(QWidget* owner, const NormWindowInput& in);

    charts::PagedBarChart* Chart1 = nullptr;
    QLabel* Image1 = nullptr;   // the grade scale
    QLabel* lblMrk = nullptr;   // the arrow at the grade reached
    QLabel* LBLScore = nullptr;
    QLabel* AgeMrk = nullptr;   // the percentile over the marked bar
    QLabel* lblNorm = nullptr;
    QComboBox* ComBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnHelp = nullptr;
    QFrame* pnlSer = nullptr;
    QToolButton* Btnser[4] = {};  // [1] "I", [2] "II", [3] "I+II"

    // The set shown and what it gives.
    const NormRecord& record() const { return record_; }
    int chosenGroup() const { return chosenGroup_; }
    const std::array<int, kNormGroups + 1>& groupRow() const { return groupRow_; }
    QList<double> barValues() const;
    QStringList barLabels() const;
    int markedBar() const { return markedBar_; }  // 0-based, -1 none

    void ComBox1Click(int index);
    void Btnser1Click(int series);
    void PlaceMarker(int bar);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void activate();
    // Lists the readable sets of the series; false when there are none.
    bool fillList();
    bool ShowNormSet(int k);
    void Chart1AfterDraw();
    void showNormControls(bool visible);
    void drawGradeScale();

    NormWindowInput in_;
    QVector<StoredNormSet> listed_;
    NormRecord record_;
    GroupBounds bounds_;
    std::array<int, kNormGroups + 1> groupRow_{};
    std::array<double, kNormGroups + 1> percent_{};
    int chosenGroup_ = 0;
    int markedBar_ = -1;
    bool activated_ = false;
    QGraphicsSimpleTextItem* chosenLabel_ = nullptr;
    QGraphicsRectItem* chosenBack_ = nullptr;
};

}  // namespace matrices
