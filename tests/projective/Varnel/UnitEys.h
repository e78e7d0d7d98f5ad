#pragma once
// The colour test's main window: the card index, the subject card, the subject's result rows,
// the choice editor with its colour buttons, the indices chart and the testing flow.

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "ColourSettings.h"
#include "LushRows.h"
#include "UnitStat.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/core/UnitC0mm0n.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QBarSeries;
class QBarSet;
class QChartView;

namespace UnitC0mm0n {
class DateField;
class SubjectCardIndex;
}

namespace varnel {

inline constexpr const char* kFolderWord = "Varnel";
inline const QString kWindowCaption = QStringLiteral("Восьмицветовой тест Люшера");

class TFormEys : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    // The start-up steps; false when the program must end (reason shown, run flag cleared).
    bool start(const QString& startParam);

    db::DatabasePtr database;
    std::unique_ptr<db::Table> tblSbj, TblRslt, TblDPSName, tblName, TblFont, TableInt;

    // Subject card.
    QLabel* lblTestName = nullptr;
    QLabel* DBEditTest = nullptr;
    QLabel* DBEditRegNo = nullptr;
    QLabel* lblFio = nullptr;
    QLabel* lblSex = nullptr;
    QLabel* lblBDay = nullptr;
    UnitC0mm0n::DateField* DBEditDate = nullptr;  // the row's testing date, typed over
    QToolButton* DBNvgtr = nullptr;               // stores the typed date
    QLabel* lblAge = nullptr;
    std::array<QLabel*, 6> lblPro{};
    std::array<QLabel*, 6> BoxLbl{};
    // Card index.
    QLineEdit* EditFind = nullptr;
    QTableView* DBGridSbj = nullptr;
    QLabel* lblSbjCount = nullptr;
    QToolButton* btnFilter = nullptr;
    QToolButton* btnUndoFltr = nullptr;
    UnitC0mm0n::SubjectCardIndex* SbjIndex = nullptr;
    // Choice editor.
    QTableWidget* GridAnsw = nullptr;
    std::array<QPushButton*, 8> Pan{};  // Pan00..Pan07
    QPushButton* btnSave = nullptr;
    QPushButton* BtnInter = nullptr;
    QCheckBox* CBoxCh1 = nullptr;
    QCheckBox* cBoxCh2 = nullptr;
    // Results.
    QChartView* Chart1 = nullptr;
    QPushButton* pnlStart = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* btnAddRec = nullptr;

    QAction *mnTest = nullptr, *mnExit = nullptr, *mnNewRec = nullptr, *mnFreeCh = nullptr,
            *mnDelRes = nullptr, *mnColor = nullptr, *mnMethod = nullptr, *mm51 = nullptr;
    QAction *mnSendRep = nullptr, *mnMarkAll = nullptr, *mnInd = nullptr, *mnGroup = nullptr,
            *mnInter = nullptr, *mnChoise1 = nullptr, *mnChoise2 = nullptr, *mnSpclScl = nullptr,
            *mnExport = nullptr, *mnSelect = nullptr, *mnUndoF = nullptr;
    QAction *pmSortRegNo = nullptr, *pmSortFIO = nullptr, *pmSortBD = nullptr,
            *pmSortSex = nullptr;
    QMenu* pupMnRslt = nullptr;  // the result rows' pop-up menu
    QMenu* mnSort = nullptr;     // "Сортировка", also the card index's pop-up menu

    ColourSettings settings;
    ColourResult result;      // the choices shown and edited
    int EditorRow = 0;
    std::array<int, 2> EditorCursor{1, 1};
    bool EditorActive = true;
    QChar StatusChar = QLatin1Char('0');
    std::array<bool, 2> InterpretChoice{true, true};
    StatMode statMode = StatMode::Individual;
    // Edits not yet stored, with the row (by NoT) and subject they belong to.
    std::optional<LushEdit> pending;

    // Commands.
    void TestFlow();
    void NewRowCommand();
    void ResetChoiceCommand();
    void DeleteRowCommand();
    void SaveCommand();
    void SettingsCommand();
    void InterpretCommand();
    void StatisticsCommand(StatMode mode);
    void DistributionCommand();
    void ExportCommand();
    void FilterCommand();
    void UndoFilterCommand();
    void ToggleMarkedRow();
    void MarkAllCommand();
    // Choice k (1, 2) in or out of the interpretation; its check box and menu item follow.
    void SetInterpretChoice(int k, bool on);
    // A colour button or digit key: puts the colour into the editor row or takes it out.
    void PlaceOrRemove(int colour);
    void selectEditorCell(int row, int column);
    // Stores pending edits; asks first unless silent. False when storing failed.
    bool SaveEdits(bool silent);
    void ShowCurrentLush();
    // Stores the testing date typed on the card into the current row; the age follows.
    void PostTestingDate();
    // Stores the choices of a finished testing as the operator chose in the saving dialog.
    void SaveAfterColourTest(const std::array<ColourChoice, 2>& choices);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    void buildMenus();
    void openTables();
    void bindViews();
    void FillEditorRow(int r);
    void ShowIndices();
    // The indices chart: bars of ВК, СО, УК, УТ per choice, 100 in the invalid colour for a
    // choice without valid values.
    void drawIndexBars(const std::array<std::array<double, 4>, 2>& values,
                       const std::array<bool, 2>& valid);
    // The statistics window's bar: its row or subject becomes current, its values are shown.
    void showStatBar(StatMode mode, const StatBar& bar);
    void updateFilterCommands();
    void refreshCount();
    // Runs a window that walks the tables with the record-change handlers and the chart off,
    // then returns to the subject and row that were current and shows them again.
    void aside(const std::function<void()>& window);
    void ShowAgeText();
    void showAttributes();
    void MarkEditsPending();
    void refreshTablesAt(qint64 noT);
    // Row writes with the record-change handlers off; a database error is reported.
    void writeRows(const std::function<void()>& work);
    // Work on the tables with the record-change handlers off; a database error is reported.
    void quietly(const std::function<void()>& work);
    void rowChanged();
    void reportDbError(const db::Error& e);
    qint64 currentNoT() const;

    UnitC0mm0n::TestProgramStartup startup_;
    UnitC0mm0n::TDspSettings initRecord_;
    bool settingsFound_ = false;
    QBarSeries* bars_ = nullptr;
    bool handlersOn_ = false;
    bool chartOn_ = true;
    qint64 shownNoT_ = -1;
    int shownSbj_ = -1;
    bool closing_ = false;
};

}  // namespace varnel
