#pragma once
// The main window of both matrices programs: the card index of subjects, the subject card,
// the subject's result rows of the form in hand, the result of the current row, and the menus
// that start a testing and set its conditions.

#include <QMainWindow>
#include <QSet>
#include <array>
#include <memory>

#include "UnitC0mmRav.h"
#include "db/Database.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/TestProgramStartup.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;

namespace charts {
class PagedBarChart;
}

namespace db {
class Error;
class Table;
class TableModel;
}  // namespace db

namespace matrices {

inline constexpr const char* kFolderWord = "Ulbrek";

// Which program the window serves: the five standard/coloured forms or the advanced form.
enum class Program { Quilmar, Quilden };

class TFormR : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormR(Program program, QWidget* parent = nullptr);
    ~TFormR() override;

    // Start-up with the shell's start parameter; false when the program must end (the reason
    // was shown and the run flag cleared).
    bool start(const QString& startParam);

    bool advanced() const { return program_ == Program::Quilden; }
    Testing& testing() { return *testing_; }
    const Variant& variant() const { return *variant_; }

    db::DatabasePtr database;
    std::unique_ptr<db::Table> TblSbj, TblScore, tblFig, tblNorms, TblDPSName, tblName;

    // Card index.
    QLineEdit* EditFind = nullptr;
    QTableView* DBGridSbj = nullptr;
    QLabel* lblSbjCount = nullptr;
    QToolButton* BtnHlp1 = nullptr;
    QToolButton* BtnFilter = nullptr;
    QToolButton* BtnUndoFilter = nullptr;
    // Subject card.
    QLabel* lblTestName = nullptr;
    QLineEdit* EditRegNo = nullptr;
    QLineEdit* EditFIO = nullptr;
    QLineEdit* EditBDay = nullptr;
    QLineEdit* DBEditDate = nullptr;
    QLabel* lblAge = nullptr;
    QLineEdit* EditSex = nullptr;
    QLabel* lblPro[6] = {};
    QLabel* BoxLbl[6] = {};
    QLineEdit* EditNote = nullptr;
    QToolButton* btnHlp3 = nullptr;
    // The description of a series chosen on a chart (standard and coloured forms).
    QFrame* pnlDescr = nullptr;
    QLabel* lblDescr = nullptr;
    QPlainTextEdit* MemoDescr = nullptr;
    // Results.
    QPushButton* BtnStart = nullptr;
    QTableView* DBGridDate = nullptr;
    QToolButton* BtnNewT = nullptr;
    QLabel* lblNoAnsw = nullptr;
    QLabel* SCR1 = nullptr;
    QLabel* SCR2 = nullptr;  // advanced form: set II
    QFrame *PanelSet1 = nullptr, *PanelSet2 = nullptr;  // advanced form: the two result panels
    QLabel* intell2 = nullptr;  // advanced form: set II's evaluation
    QLabel* Intell1 = nullptr;
    QLabel* ImgTmr = nullptr;
    QLabel* ImgTmr2 = nullptr;
    QToolButton* Exper1 = nullptr;
    QToolButton* Exper2 = nullptr;
    QToolButton* btnHlpT = nullptr;
    // Protocol.
    QToolButton* SBExport = nullptr;
    QToolButton* SBPrint = nullptr;
    QToolButton* SBStat = nullptr;
    QToolButton* SBIntell = nullptr;
    QToolButton* btnHlp2 = nullptr;
    QTableWidget* StrGrid = nullptr;
    charts::PagedBarChart* Chart1 = nullptr;  // scores by series
    charts::PagedBarChart* Chart2 = nullptr;  // time by series

    QAction* mnDelRslt = nullptr;
    QAction *mnTest = nullptr, *mnNewTest = nullptr, *mnSetUp = nullptr, *mnExit = nullptr,
            *mnGuidG = nullptr, *mnGuidS = nullptr, *mnHelp = nullptr;
    QAction *mnSendtoFile = nullptr, *mnSendtoPrinter = nullptr, *mnStatist = nullptr,
            *mnIntell = nullptr, *mnSpScl = nullptr, *MnExport = nullptr, *MkFilter = nullptr,
            *mnUndoFilter = nullptr, *MkNorms = nullptr, *mnPercentiles = nullptr;

    // Commands.
    void Mm21Click();       // start or continue a testing
    void mnNewTestClick();  // a new empty result row
    void mnSetUpClick();    // the conditions dialog
    void Exper1Click(int set);
    void ShowResult();
    void mnDelRsltClick();
    void mnStatistClick();        // review of the stored testing
    void mnIntellClick();         // the intelligence evaluation window
    void mnSpSclClick();          // answer distribution and special scales
    void MkNormsClick();          // the norm-set editor
    void mnSendtoFileClick();     // the protocol file
    void mnSendtoPrinterClick();  // the printed protocol
    void MnExportClick();         // the card-index export
    void BtnFilterClick();        // the subject filter
    void mnUndoFilterClick();
    // A bar of a series chart clicked: shows or hides the series' description.
    void Chart1ClickSeries(int series);
    void hideDescription();
    // The main window's age text of the current row and the evaluation texts (one, or per set).
    QString ageText() const;
    QStringList evaluationTexts() const;

    // The seconds the testing in hand had used when it started; read by the test screen.
    int PrevTime = 0;
    bool TestingRun = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildCardIndex(QWidget* parent);
    void buildSubjectCard(QWidget* parent);
    void buildResults(QWidget* parent);
    void buildProtocol(QWidget* parent);
    void buildMenus();
    void openTables();
    void bindViews();

    void subjectChanged();
    void rowChanged();
    void fillCard();
    void showAttributes();
    void showAge();
    void showConditions();
    void ShowAnswersGrid();
    void ShowScoreCharts();
    void ShowSetLabels();
    // The evaluation of the form's score (Quilden: of a set) by the nearest norm set.
    QString IntellText(int series);
    void showSubjectCount();
    void keepPlace();
    void returnToPlace();
    void showHelp(int context);
    void toggleMarkedRow();

    void runScreen();
    void SaveAfterTesting();
    void offerHiddenRow(int rowsBefore);
    bool FilterCheck();
    void reportDbError(const db::Error& e);

    Program program_;
    const Variant* variant_ = nullptr;
    std::unique_ptr<Testing> testing_;
    UnitC0mm0n::TestProgramStartup startup_;
    UnitC0mm0n::SubjectCardIndex* SbjIndex = nullptr;
    QMenu* mnSort = nullptr;
    QMenu* mnSend = nullptr;
    db::TableModel* rsltModel_ = nullptr;
    bool displayOn_ = true;
    int answeredBefore_ = 0;
    bool started_ = false;
    bool writeErrorSeen_ = false;
    int selectedSeries_ = 0;  // the series whose bars are highlighted, 0 = none
    qint64 keptSbj_ = 0, keptRow_ = 0;
    // The automatic choice of a norm set behind the evaluation line, per series (the form's
    // in [1]); the evaluation command and window start from it.
    std::array<int, 4> chosenNormIndex_{-1, -1, -1, -1};
    int chosenGroup_ = 0;
    int normSeries_ = 1;  // the series the evaluation window lists (advanced form: kept)
    QSet<qint64> reportedNorms_;  // damaged norm sets already reported
};

}  // namespace matrices
