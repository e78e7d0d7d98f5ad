#pragma once
// The main-window frame of both factor programs: the card index of subjects, the subject card,
// the subject's result rows, the raw scores, the norm set in force, the factor description with
// its interpretation modes, the testing and saving flow, the row commands, the text outputs and
// the windows on the sample (norm editor, standard types, result correlation, answer
// distribution, display settings, question editor, filter). A program adds its chart pages, its
// menus and its printed report.

#include <QMainWindow>
#include <memory>

#include "FactorResult.h"
#include "NormSets.h"
#include "Scoring.h"
#include "db/Database.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/windows/TestProgramStartup.h"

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

namespace db {
class Table;
class TableModel;
}

namespace factor {

inline constexpr const char* kFolderWord = "Fraskel";

// The run's answers and scores, shared with the test screen.
inline int FactorVariant = 1;
inline ItemAnswers CurAnswers;
inline int AnsweredCount = 0;
// True while the test screen runs a testing, false when it shows a stored row.
inline bool TestingMode = false;

class FactorEys : public QMainWindow, public UnitC0mm0n::CardIndexPanel {
    Q_OBJECT
  public:
    ~FactorEys() override;

    // The start-up steps with the shell's start parameter; false when the program must end (the
    // reason was shown and the run flag cleared).
    bool start(const QString& startParam);

    Build build() const { return build_; }

    // Tables (open while the window lives).
    db::DatabasePtr database;
    std::unique_ptr<db::Table> tblSbj, tblRslt, tblQstn, TblScl, tblNorms, tblFont, TblName,
        TblDPSName;

    // Card index: the framework's panel (CardIndexPanel).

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

    // Testing, scores, norms and chart pages.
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

    // Commands; the program places them in its menus.
    QAction *mnExpoFile = nullptr, *mnExpoPrinter = nullptr, *MnSExit = nullptr;
    QAction *MnTTest = nullptr, *mnGuid = nullptr;
    QAction *mnView = nullptr, *mnRExpoFile = nullptr, *mnRExpoPrinter = nullptr,
            *mnNewTest = nullptr, *mnDelTest = nullptr, *mnGrRslt = nullptr, *mnSpclScl = nullptr;
    QAction *mnExportK = nullptr, *mnExp0rtK = nullptr, *MnFilter = nullptr,
            *mnUndoFilter = nullptr;
    QAction* mnInter[4] = {};
    QAction *mnNrm = nullptr, *mnCorr = nullptr, *mnSetting = nullptr, *mnEdit = nullptr,
            *mnMC = nullptr;
    QAction* mnHelp = nullptr;
    QMenu* mnInterp = nullptr;
    QMenu* pmRslt = nullptr;
    QMenu* pmSbj = nullptr;
    QAction *pmnView = nullptr, *pmnNewTest = nullptr, *pmDeleteT = nullptr;
    QAction *mnSortRegNo = nullptr, *mnSortFio = nullptr, *mnSortBD = nullptr,
            *mnSortSex = nullptr;
    QAction *pmSortRegNo = nullptr, *pmSortFIO = nullptr, *pmSortBD = nullptr,
            *pmSortSex = nullptr;

    // State shown.
    const Result& result() const { return result_; }
    int activeNormIndex() const { return ActiveNormIndex; }
    const NormList& normList() const { return norms_; }
    const QVector<StenBounds>& bounds() const { return bounds_; }
    // Scale index (primaries, then F1..F4) of the factor in the description, -1 when none.
    int selectedFactor() const;
    int interpKind() const { return InterpKind; }
    bool descriptionShown() const;
    QString ageText() const;

    // Commands (also reached from menus and buttons).
    void MnTTestClick();
    void mnViewClick();
    void BtnNewTClick();
    void mnDelTestClick();
    void mnSettingClick();
    void ShowCurrentRslt();
    // Factor k of chart page 0 (primary factors) or 1 (secondary factors).
    void selectFactor(int page, int k);
    void setInterpKind(int kind);
    void markRow();
    void subjectClicked(Qt::KeyboardModifiers modifiers);
    void filterClick();
    void undoFilter();
    void exportCardIndex();
    bool writeResultFile();
    // The questionnaire copy: the children's variant writes one wording (boys or girls).
    void writeQuestionnaireCopy(bool boys);
    void openNormEditor();
    void openStandardTypes();
    void openCorrelation();
    void openDistribution();
    void openQuestionEditor();

  protected:
    FactorEys(Build build, QWidget* parent);

    // Called by the program's constructor after it added its pages and menus.
    void finishLayout();
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // What a program adds.
    virtual QString windowCaption() const = 0;
    virtual bool acceptsTest(int noTest) const = 0;
    virtual void drawCharts() = 0;
    virtual void printReport() = 0;
    virtual QString guideName() const = 0;
    // Before the display is computed afresh (the adult program forgets its highlighted bar).
    virtual void beforeShowResult() {}
    // After the tables opened at start, before the first result is shown.
    virtual void tablesOpened() {}
    // Testing may start: the children's program needs the subject's sex.
    virtual bool mayStartTesting() { return true; }

    void createActions();
    // Menu builders for the program's menus: a top menu, a submenu and a command, each named.
    QMenu* topMenu(const char* name, const QString& title);
    static QMenu* subMenu(QMenu* parent, const char* name, const QString& title);
    QAction* command(QMenu* menu, const char* name, const QString& text,
                     const std::function<void()>& handler);
    // The four orders of the card index into menu and popup, both items of the order in force
    // ticked; popupNumberCaption names the number order in the popup.
    void addSortCommands(QMenu* menu, QMenu* popup, const QString& popupNumberCaption);
    void sortBy(const QString& index, QAction* menuItem, QAction* popupItem);
    void hideDescription();
    // For outputs that a result without answers cannot give: true, after saying so.
    bool refusedAsEmpty() { return UnitC0mm0n::RefusedAsEmpty(this, AnsweredCount); }
    void ShowFactorInfo();
    void reportDbError(const db::Error& e);
    void showHelp(int context);
    void refreshCounts();
    // Runs a window on the sample: the children's program restricts the card index to the
    // selected subjects for it; both keep their place in the card index.
    void runOnSample(const std::function<void()>& show);
    QStringList attributeCaptions() const;

    int shownPage_ = 0;           // chart page of the factor in the description
    int SelectedFactor[3] = {-1, -1, -1};  // per chart page
    QVector<StenBounds> bounds_;
    Result result_;
    std::unique_ptr<Scorer> scorer_;
    NormList norms_;
    int ActiveNormIndex = 0;
    bool AutoNormChoice = true;
    int InterpKind = 0;
    bool started_ = false;

  private:
    void buildCardIndex();
    void buildSubjectPanel();
    void buildDescription();
    void buildScores();
    void openTables();
    void bindViews();
    void displayInit();
    void loadNorms();

    void RegNoChange();
    void DBEditTestChange();
    void fillCard();
    void showAttributes();
    int showAge();  // months, -1 when none is shown
    void loadBounds(int index);
    void OpenTextTable(const QString& table, const QString& field);
    void WriteAddInfo();
    void FindFactorInAddText();
    void EditFindChange();
    void postRowDate();
    // The adult program's card is typed over and stored whole by the card index's store button,
    // before the card index moves, filters or closes; the children's only shows it.
    bool cardEditable() const { return build_ == Build::Adult; }
    void postCard();
    void SaveAfterTesting(bool fresh, int kept);
    void runScreen(bool testing);
    QString textOf(const QString& table, const QString& field, int record);

    Build build_;
    UnitC0mm0n::TestProgramStartup startup_;
    UnitC0mm0n::TypedCardFields* typedCard_ = nullptr;
    db::TableModel* sbjModel_ = nullptr;
    db::TableModel* rsltModel_ = nullptr;
    int addSearchFrom_ = 0;
    QString textTable_;
    QString textField_;
    QChar StatusChar;
    bool displayOn_ = true;  // off while a testing is being saved
    qint64 shownNoT_ = -2;
};

}  // namespace factor
