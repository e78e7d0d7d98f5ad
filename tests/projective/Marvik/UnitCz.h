#pragma once
// The portrait test's main window: the card index of subjects, the subject card, the subject's
// testings with their completion and profile of picks, and the testing flow from the start
// command to a stored row.

#include <QMainWindow>
#include <array>
#include <memory>

#include "CzSettings.h"
#include "UnitC0mmCz.h"
#include "UnitOptnCz.h"
#include "framework/TestProgramStartup.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;

namespace db {
class Table;
class TableModel;
}  // namespace db

namespace marvik {

inline const QString kWindowCaption = QStringLiteral("Тест Сонди");

class TFormCz : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormCz(QWidget* parent = nullptr);
    ~TFormCz() override;

    // Start-up: start parameter and folders, tables, the shell's subject and row, settings.
    // False when the program must end (the reason shown, the run flag cleared).
    bool start(const QString& startParam);

    db::DatabasePtr database;
    std::unique_ptr<db::Table> TblSbj, tblRslt, TblDPSName, tblName, Tblfig, tblFont;

    // The testing in hand and the settings of the screen.
    CzResponse response;
    PortraitSettings settings;
    CzRecord settingsRecord;
    PositionTable FactorPositionTable{};
    bool DisplayOn = false;

    // Values of the testing flow.
    int ResumeSeries = 0;
    int ResumePick = 0;
    bool NewTestCommand = false;
    QByteArray ResponseBackup;

    // Subject card.
    QWidget* PanelSBJ = nullptr;
    QLabel* lblFIO = nullptr;
    QLabel* lblSex = nullptr;
    QLabel* lblBDay = nullptr;
    QLabel* lblVoz = nullptr;
    std::array<QLabel*, 6> lblPro{};  // lblPro01..lblPro06
    std::array<QLabel*, 6> BoxLbl{};  // BoxLbl1..BoxLbl6
    QPushButton* BitBtn1 = nullptr;
    // Card index.
    QWidget* PnlDB = nullptr;
    QLineEdit* EditFind = nullptr;
    QTableView* DBGridSbj = nullptr;
    QLabel* lblSbjCount = nullptr;
    QPushButton* btnFilter = nullptr;
    QPushButton* btnUndoFltr = nullptr;
    QPushButton* Btnhlp1 = nullptr;
    // Results.
    QWidget* pnlRslt = nullptr;
    QTableView* DBGridDate = nullptr;
    QPushButton* pnlStart = nullptr;
    QPushButton* btnNewTest = nullptr;
    QPushButton* BtnHelpT = nullptr;
    QPushButton* btnExit = nullptr;
    QLabel* lblCmpl = nullptr;
    QWidget* Panel4 = nullptr;
    QGroupBox* RGroup = nullptr;
    QButtonGroup* RGroupButtons = nullptr;
    QTableWidget* StrGrid0 = nullptr;   // factor heads
    QTableWidget* StrGrid00 = nullptr;  // vector heads
    QTableWidget* StrGrid1 = nullptr;   // sympathetic picks by series and factor
    QTableWidget* StrGrid2 = nullptr;   // antipathetic picks
    QPushButton* BitBtn3 = nullptr;
    QMenu* PopupRslt = nullptr;

    QAction *mnFSendF = nullptr, *mnFSendP = nullptr, *mnCzHB = nullptr, *mnFClose = nullptr;
    QAction *mnFDscr = nullptr, *mnShowRspns = nullptr, *mnoptnShow = nullptr,
            *mnVEditCol = nullptr;
    QAction *mnViewStep = nullptr, *mnViewSer = nullptr, *mnRAdd = nullptr,
            *mnRToFile = nullptr, *mnRToPrnt = nullptr, *mnRDelRec = nullptr;
    QAction *mnGRMatrix = nullptr, *mnGRDistr = nullptr;
    QAction *mnExport = nullptr, *mnSelect = nullptr, *mnUndoF = nullptr;
    QAction *EditTp = nullptr, *mnFig = nullptr;
    QAction *mnOptn1 = nullptr, *NetOptns = nullptr, *mnOptnShowBefore = nullptr,
            *mnOptnCol = nullptr, *mmnNBPF = nullptr, *mmnNBPT = nullptr;
    QAction *mnAbout = nullptr, *pupMn0NewRec = nullptr, *pupMnRDelRec = nullptr;
    std::array<QAction*, 4> mnSort{};

    // Refreshes everything shown of the current row.
    void ShowCurrentRslt();
    // The testing flow; newCommand: "Новое тестирование" rather than "СТАРТ".
    void pnlStartClick(bool newCommand);
    // Where the testing goes on; 6 continue, 7 new testing, 2 nothing.
    int DecideContinuation(bool newFlag);
    int fnMessageDlg(int k);
    void RunTestScreen();
    void SaveAfterTesting();
    void AddEmptyRecord();
    void DeleteRecord();
    void SettingsCommand();
    // The settings dialog; afterwards the response in hand carries its behaviour and background.
    void OpenSettings(const OptnContext& context);
    void PortraitEditor();
    void TextColours();
    void ToggleShowOptions();
    void ShowTestHelp(int context);
    static QString CompletionText(bool hasRow, const CzResponse& r, bool complete);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void buildMenus();
    void openTables();
    void bindViews();
    void rowChanged();
    void showSubject();
    void showAge();
    void FillProfileC();
    void sortBy(int item);
    void applyFrameColours();
    void syncSettingsFromResponse();
    bool hasRows() const;
    void reportDbError(const db::Error& e);

    UnitC0mm0n::TestProgramStartup startup_;
    db::TableModel* sbjModel_ = nullptr;
    db::TableModel* rsltModel_ = nullptr;
    int plan_ = 0;  // the plan profile C shows: 0 foreground, 1 background
    bool closing_ = false;
};

}  // namespace marvik
