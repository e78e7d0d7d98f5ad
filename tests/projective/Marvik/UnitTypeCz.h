#pragma once
// The standard types editor: the types of czTypes with their choice grids (profile C) or counts
// (profile B), the correspondence of the current testing to every type, and entering new types,
// changing and deleting the user's own. The delivered types are read-only: an edit of one is
// saved as a new type, and they cannot be deleted.

#include <QDialog>
#include <array>
#include <functional>

#include "CzSettings.h"
#include "CzTypes.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QFrame;

namespace charts {
class PagedBarChart;
}
namespace db {
class Table;
}

namespace marvik {

class FactorBarsChart;

// What the main window hands the editor.
struct TypeEditorContext {
    TypeSubject subject;           // the current testing
    int plan = 0;                  // the main window's plan (0, 1 or 2)
    bool byProfileC = false;       // the measure of the nearest type
    QString caption;               // "теста от <date> [<name>]"
    TColor symColour = clRed, antiColour = clNavy;
    TColor textColour = clSilver, textBkColour = clNavy;
    std::function<void()> help;
};

class TFormTypeCz : public QDialog {
    Q_OBJECT
public:
    TFormTypeCz(db::Table& types, TypeEditorContext context, QWidget* owner = nullptr);

    QLabel* LblSbj = nullptr;
    QLabel* lblCurP = nullptr;
    QLabel* lblNBPTp = nullptr;
    QLabel* lblFore = nullptr;  // "Передний план VGP"
    QLabel* lblBack = nullptr;  // "Задний план EKP"
    // Grids: 0 StrGrid1T, 1 StrGrid2T (foreground), 2 StrGrid1TT, 3 StrGrid2TT (background).
    std::array<QTableWidget*, 4> Grid{};
    std::array<FactorBarsChart*, 2> Chart{};  // ChartFctrT1, ChartFctrT2
    QTableWidget* StrGrdSled = nullptr;
    QFrame* pnlVlech = nullptr;
    QLabel* LblVlech = nullptr;
    charts::PagedBarChart* ChartType = nullptr;
    QScrollBar* ScrollBarT = nullptr;
    QLineEdit* EditNm = nullptr;
    QPlainTextEdit* MemoD = nullptr;
    QGroupBox* rgNBST = nullptr;
    QButtonGroup* rgNBSTButtons = nullptr;
    QGroupBox* RGrT = nullptr;
    QButtonGroup* RGrTButtons = nullptr;
    QPushButton* BitBtnSave = nullptr;
    QPushButton* BitBtnDlt = nullptr;
    QPushButton* BitBtnHelp = nullptr;
    QMenu* GridMenu = nullptr;   // "Показывать занятые", "Очистить"
    QMenu* ChartMenu = nullptr;  // "Очистить"
    QAction* mnShowOccupied = nullptr;

    bool byProfileC() const;
    int current() const { return current_; }  // position of the shown type minus 1
    NearestType nearest() const { return nearest_; }
    const QVector<TypeRow>& rows() const { return rows_; }
    const TypeGrids& grids() const { return grids_; }
    const std::array<std::array<int, 8>, 4>& bars() const { return bars_; }

    // The commands, as the mouse gives them.
    void CellClicked(int grid, int row, int column);
    void BarClicked(int chart, int factor, int y);
    void ClearGrid(int grid);
    void ClearBars();
    void ChooseType(int index);
    void Save();
    void Delete();
    void ShowSigns(bool show);
    void SetMeasure(bool byProfileC);
    void SetPlan(int plan);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    void loadRows();
    void readRow(int index);
    void showType();
    void showGrids();
    void showBars();
    void fillChart();
    void findNearest();
    QString percentLabel(int index) const;
    bool changed() const;
    void markChanged();
    // Writes the shown type; appends a new one for the empty or a delivered type. False when
    // nothing was written.
    bool write(bool ask);
    void updateButtons();
    bool occupied(int grid, int row, int column) const;
    void moveTo(int index);

    db::Table& types_;
    TypeEditorContext ctx_;
    QVector<TypeRow> rows_;
    int current_ = 0;
    int maxTypeNo_ = 0;
    NearestType nearest_;
    TypeGrids grids_;
    std::array<std::array<int, 8>, 4> bars_{};
    bool profileChanged_ = false;
    QString nameAtLoad_, descrAtLoad_;
    int lastSeries_ = 0;  // the bar series clicked last
    int menuGrid_ = 0;    // the grid the popup was opened on
    bool active_ = false;
    bool showOccupied_ = true;
};

}  // namespace marvik
