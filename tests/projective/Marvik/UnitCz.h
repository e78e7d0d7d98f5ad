#pragma once
// The portrait test's main window: the card index of subjects, the subject card, the subject's
// testings with their completion and profile of picks, and the testing flow from the start
// command to a stored row.

#include <QMainWindow>
#include <array>
#include <memory>

#include "CzInterp.h"
#include "CzSettings.h"
#include "CzTypes.h"
#include "UnitC0mmCz.h"
#include "UnitOptnCz.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/TestProgramStartup.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;


namespace db {
class Table;
class TableModel;
}  // namespace db

namespace marvik {

class FactorBarsChart;
class ResponseChart;
struct CzPrintout;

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
    std::unique_ptr<db::Table> TblSbj, tblRslt, TblDPSName, tblName, Tblfig, tblFont, tblType,
        tblDscrptn;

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
    // Profile B, the nearest standard type, the response profile and the texts.
    QLabel* lblChartTitle = nullptr;    // the title of ChartFctr ("Профиль В")
    QTableWidget* StrGrid22 = nullptr;  // factor heads over the chart
    QTableWidget* StrGrid11 = nullptr;  // vector heads
    FactorBarsChart* ChartFctr = nullptr;
    QFrame* ShpMark = nullptr;          // frame around a factor's bars
    QLabel* lblNBP = nullptr;
    QWidget* pnlRspns = nullptr;        // the response profile with its close mark and help
    ResponseChart* ChartRspns = nullptr;
    QPushButton* ImgCloseR = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QFrame* pnlDscr = nullptr;
    QPlainTextEdit* MemoD = nullptr;
    QPushButton* Image2 = nullptr;
    QFrame* pnlVlech = nullptr;
    QLabel* LblVlech = nullptr;
    QFrame* pnlImg = nullptr;
    QLabel* DBImg1 = nullptr;
    QLabel* stextNo = nullptr;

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

    // The interpretation display.
    int ProfileBPlan = 0;              // plan of profile B, the signs and the description
    bool DescriptionAllowed = true;
    bool NBSTByProfileC = false;
    FactorReactions Reactions{};
    DescriptionTexts Texts;
    QVector<TypeRow> Types;            // czTypes in table order
    NearestType Nearest;               // of the plan RGroup shows
    int plan() const;                  // the item of RGroup
    void setPlan(int item);
    void FillProfileC();
    void FillProfileB();
    void FillResponseChart();
    void FillDescriptionTexts();
    void FindNearestType(int plan);
    QStringList descriptionLines(int plan) const;  // the description of a plan
    TypeSubject typeSubject() const;
    void ShowFactorText(int i);
    void MarkFactor(int i);
    void ShowVectorText(int k);
    void ShowPortraitInfo(int code, int n);
    void showPortrait(int record, const QColor& frame);
    void hideResponseChart();
    void showResponseChart(bool show);
    void showDescription(bool show);
    void SetNBSTMeasure(bool byProfileC);
    void RGroupClick(int item);
    void reloadTypes();

    // Replay, outputs, editors and sample windows.
    void ReplayCommand(bool stepwise);
    void PrintResult();
    // What the printout shows of the current testing.
    CzPrintout PrintoutOfCurrent() const;
    void WriteResultText();
    void ExportCardIndex();
    void StandardTypes();
    void GroupWindow(bool homogeneity);
    // Toggles the mark of the current row of a result table on czRslt.
    void ToggleCzRowMark(db::Table& rslt);
    void FilterCommand();
    void UndoFilter();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    void buildProfiles(QWidget* central);
    void buildOverlays(QWidget* central);
    void placeOverlays();
    void buildMenus();
    void openTables();
    void bindViews();
    void rowChanged();
    void showSubject();
    void showAge();
    void applyFrameColours();
    void applyTextColours();
    void syncSettingsFromResponse();
    bool hasRows() const;
    void reportDbError(const db::Error& e);

    UnitC0mm0n::TestProgramStartup startup_;
    UnitC0mm0n::SubjectCardIndex* SbjIndex = nullptr;
    QMenu* pmnSort_ = nullptr;
    db::TableModel* rsltModel_ = nullptr;
    int plan_ = 0;  // the item of RGroup: 0 foreground, 1 background, 2 both
    bool closing_ = false;
};

}  // namespace marvik
