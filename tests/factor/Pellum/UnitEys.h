#pragma once
// The main window of the children's and teenagers' factor questionnaire: the card index of
// subjects, the subject's result rows, raw scores, the sten profile, the secondary factors, the
// norm set in force and the interpretation of the selected factor; the menus that start and view
// a testing and manage the rows.

#include <QMainWindow>
#include <memory>

#include "PellumCore.h"
#include "db/Database.h"
#include "framework/TestProgramStartup.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QChartView;
class QBarSet;
class QHorizontalBarSeries;

namespace charts {
class ProfileChart;
}

namespace db {
class Table;
class TableModel;
}

namespace pellum {

inline constexpr const char* kFolderWord = "Fraskel";

// The run's answers and scores, shared with the test screen.
inline int FactorVariant = 1;
inline factor::ItemAnswers ItemAnswers;
inline int AnsweredCount = 0;
// True while the test screen runs a testing, false when it shows a stored row.
inline bool TestingMode = false;

class TFormEys : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    // The start-up steps with the shell's start parameter; false when the program must end (the
    // reason was shown and the run flag cleared).
    bool start(const QString& startParam);

    // Tables (open while the window lives).
    db::DatabasePtr database;
    std::unique_ptr<db::Table> tblSbj, tblRslt, tblQstn, TblScl, tblNorms, tblFont, TblName,
        TblDPSName;

    // Card index.
    QFrame* PnlDb = nullptr;
    QToolButton* btnFilter = nullptr;
    QToolButton* BtnUndoFilter = nullptr;
    QLabel* lblSbjCount = nullptr;
    QToolButton* btnHelpK = nullptr;
    QToolButton* btnExit = nullptr;
    QTableView* DBGridSbj = nullptr;
    QLineEdit* EditFind = nullptr;

    // Subject and result rows.
    QFrame* PanelSBJ = nullptr;
    QLabel* lblTestName = nullptr;
    QLineEdit* EditRegNo = nullptr;
    QToolButton* btnHelpS = nullptr;
    QLineEdit* EditFIO = nullptr;
    QLineEdit* EditSex = nullptr;
    QLineEdit* EditBDay = nullptr;
    QLineEdit* EditNote = nullptr;
    QLabel* lblPro[6] = {};
    QLabel* Boxlbl[6] = {};
    QToolButton* BtnNewT = nullptr;
    QToolButton* btnhlp1 = nullptr;
    QTableView* DBGridDate = nullptr;
    QWidget* DBNvgtr = nullptr;
    QToolButton* nav[4] = {};  // First, Prior, Next, Last
    QLineEdit* DBEditTest = nullptr;
    QLineEdit* DBEditDate = nullptr;
    QToolButton* btnAgePost = nullptr;
    QLabel* lblVoz = nullptr;

    // The selected factor, in front of the subject panel while shown.
    QFrame* pnlDescript = nullptr;
    QLabel* lblFactor = nullptr;
    QLabel* lblValue = nullptr;
    QLabel* lblScore = nullptr;
    QToolButton* btnInfoClose = nullptr;
    QTextEdit* DBMemo1 = nullptr;
    QTextEdit* memo1 = nullptr;

    // Testing, scores, norms and charts.
    QFrame* pnlTest = nullptr;
    QPushButton* Panel7 = nullptr;
    QLabel* lblNoAns = nullptr;
    QToolButton* btnHlpTest = nullptr;
    QFrame* Panel2 = nullptr;
    QTableWidget* GridScl = nullptr;
    QComboBox* cbNorm = nullptr;
    QCheckBox* NormMatch = nullptr;
    QToolButton* btnHElpSt = nullptr;
    QToolButton* btnHelp3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    charts::ProfileChart* ChartScl = nullptr;
    QChartView* Chart1 = nullptr;
    QHorizontalBarSeries* SeriesSec = nullptr;
    QBarSet* BarsSec = nullptr;

    // Menu commands.
    QAction *mnExpoFile = nullptr, *mnExpoPrinter = nullptr, *mnPrntM = nullptr,
            *mnPrntF = nullptr, *MnSExit = nullptr;
    QAction *MnTTest = nullptr, *mnGuid = nullptr;
    QAction *mnView = nullptr, *mnRExpoFile = nullptr, *mnRExpoPrinter = nullptr,
            *mnNewTest = nullptr, *mnDelTest = nullptr, *mnMarkAll = nullptr,
            *mnGrRslt = nullptr, *mnSpclScl = nullptr;
    QAction *mnExportK = nullptr, *MnFilter = nullptr, *mnUndoFilter = nullptr;
    QAction *mnSortRegNo = nullptr, *mnSortFio = nullptr, *mnSortBD = nullptr,
            *mnSortSex = nullptr;
    QAction* mnInter[4] = {};
    QAction *mnNrm = nullptr, *mnCorr = nullptr, *mnSetting = nullptr, *mnEdit = nullptr,
            *mnMC = nullptr;
    QAction* mnHelp = nullptr;
    QMenu* pmRslt = nullptr;
    QMenu* pmSbj = nullptr;
    QAction *pmnView = nullptr, *pmnNewTest = nullptr, *pmDeleteT = nullptr,
            *pmnMarkAll = nullptr, *mnExp0rtK = nullptr;
    QAction *pmSortRegNo = nullptr, *pmSortFIO = nullptr, *pmSortBD = nullptr,
            *pmSortSex = nullptr;

    // State shown.
    const Result& result() const { return result_; }
    int activeNormIndex() const { return ActiveNormIndex; }
    const NormList& normList() const { return norms_; }
    int selectedFactor() const;  // scale index (primaries, then F1..F4), -1 when none
    int interpKind() const { return InterpKind; }
    bool descriptionShown() const;

    // Commands (also reached from menus and buttons).
    void MnTTestClick();
    void mnViewClick();
    void BtnNewTClick();
    void mnDelTestClick();
    void mnMarkAllClick();
    void mnSettingClick();
    void ShowCurrentRslt();
    // Factor k of chart page 0 (primary factors) or 1 (secondary factors).
    void selectFactor(int page, int k);
    void setInterpKind(int kind);
    void toggleMarkedRow();
    void subjectClicked(Qt::KeyboardModifiers modifiers);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildCardIndex();
    void buildSubjectPanel();
    void buildDescription();
    void buildScores();
    void buildCharts();
    void buildMenus();
    void openTables();
    void bindViews();
    void displayInit();

    void RegNoChange();
    void DBEditTestChange();
    void fillCard();
    void showAttributes();
    int showAge();  // months, -1 when none is shown
    void loadBounds(int index);
    void drawCharts();
    void hideDescription();
    void ShowFactorInfo();
    void OpenTextTable(const QString& table, const QString& field);
    void WriteAddInfo();
    void FindFactorInAddText();
    void sortBy(const QString& index, QAction* menuItem, QAction* popupItem);
    void EditFindChange();
    void postRowDate();
    void SaveAfterTesting(bool fresh, int kept);
    void runScreen(bool testing);
    int subjectAgeToday() const;
    void reportDbError(const db::Error& e);
    void showHelp(int context);
    void refreshCounts();

    UnitC0mm0n::TestProgramStartup startup_;
    db::TableModel* sbjModel_ = nullptr;
    db::TableModel* rsltModel_ = nullptr;
    std::unique_ptr<Scorer> scorer_;
    NormList norms_;
    QVector<factor::StenBounds> bounds_;
    Result result_;
    int ActiveNormIndex = 0;
    bool AutoNormChoice = true;
    int InterpKind = 0;
    int SelectedFactor[2] = {-1, -1};  // per chart page
    int shownPage_ = 0;                // page of the factor in the panel
    int addSearchFrom_ = 0;
    QString textTable_;
    QString textField_;
    QChar StatusChar;
    bool displayOn_ = true;  // off while a testing is being saved
    bool started_ = false;
    qint64 shownNoT_ = -2;
};

}  // namespace pellum
