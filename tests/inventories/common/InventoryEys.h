#pragma once
// The main-window frame of the inventories: the card index of subjects with its filter, sorts
// and multi-selection, the subject card, the subject's result rows with the marked row, the
// score grid and the score panel, the menus every inventory has (outputs, testing, result rows,
// card index, options, profiles, help), the testing and saving flow and the text outputs. A
// program fills the profile panel with its charts and answers the hooks below: its answers and
// scores, its screens, its texts and its profiles.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "InventoryText.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/windows/ReportBands.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/StdProfiles.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/windows/Unitslct.h"
#include "db/Database.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QMenu;
class QPushButton;
class QTableWidget;

namespace UnitC0mm0n {

class SubjectCardIndex;

// What makes one inventory's main window its own, beside the hooks.
struct TInventoryParams {
    TInventoryParams() = default;
    // The folder word also names the guide ("Jandor/JandorHB") and heads the export
    // ("JandorExport").
    TInventoryParams(int noTest, const QString& folderWord, const QString& caption, int itemCount);

    int NoTest = 0;
    QString FolderWord;   // "Jandor": the program's folder and the word of its result text
    QString Caption;      // the window's caption, also shown over the subject card
    int ItemCount = 0;
    QStringList ScaleAbbr;  // the score grid's columns
    QString QstnTable, ScaleTable;
    QString TypesTable;     // the profile table; empty when the program keeps none
    // The read-only nearest-profile search of the default hooks; none: the program overrides
    // bringNearestUpToDate and showNearest.
    std::optional<UnitSpro::TStdProfileStore> ProfileStore;
    QString GuideFile;      // "Jandor/JandorHB"
    QString ProfilesMenu = QStringLiteral("Опции");  // the menu that holds the profiles window
    QString ProfilesCaption = QStringLiteral("Стандартные профили...");
    QString MultiColorCaption = QStringLiteral("MultiColors");
    QString MaxCorrCaption = QStringLiteral("НБС\r\nПРОФИЛЬ");
    QString MaxCorrAnswered = QStringLiteral("НБС-ПРОФИЛЬ");  // the panel's name with answers
    bool MaxCorrShowsState = false;  // the panel's label shows that name (or "Нет данных")
    QString MaxCorrHint =
        QStringLiteral("Щелкните здесь, чтобы получить наиболее близкий стандартный профиль");
    bool SexRuleBox = false;     // the "с учетом пола" check box under the profile panel
    bool MarkAllByDate = true;   // "Пометить все с данной датой"
    bool DrawMarkedRow = true;   // the marked result row drawn apart
    // Every change of subject clears the scale selection and the nearest profile and sends the
    // score panel back (else only a subject without rows does).
    bool ClearOnEverySubject = false;
    // A complete row asked to be tested again.
    QString CompletionMessage = QStringLiteral(
        "Tестирование завершено.\r\nДля повторного тестирования создайте сначала новую "
        "запись:\r\nщелкните по кнопке +.\r\n");
    QString TextFilters;         // "Jandor-files|*.jandor|Text|*.txt"
    QString ExportWord;          // "JandorExport"
    QString QstnCopyTitle, QstnCopyAnswers;  // the questionnaire copy's title and answer line
    // The program's result rows: a new (append) or reset row, the deletion of the current row
    // with the status recomputation, an export line of one row (the fields of ExportRowFields)
    // and the answer-distribution window's test.
    struct RowFunctions {
        std::function<void(bool append, db::Table& rslt, int ageMonths)> NewRow;
        std::function<void(db::Table& sbj, db::Table& rslt)> DeleteRow;
        std::function<QByteArray(const QVariantList& row)> ExportRowLine;
        std::function<UnitSpclScl::TSpclSclTest()> SpclSclTest;
    } Rows;
};

// The card index and the subject card's components (PnlDb, DBGridSbj, EditFind, PanelSBJ,
// DBEditNm, EditBDay, lblAge, BoxLbl, ...) are the members of the framework's two structs.
class TInventoryEys : public QMainWindow, public CardIndexPanel, public SubjectCardWidgets {
    Q_OBJECT
  public:
    ~TInventoryEys() override;

    // The start-up steps with the shell's start parameter; false when the program must end
    // (the reason was shown and the run flag cleared).
    bool start(const QString& startParam);

    const TInventoryParams& params() const { return params_; }

    // Tables (open while the window lives).
    db::DatabasePtr database;
    std::unique_ptr<db::Table> TblSbj, tblRslt, TblQstn, TblScl, tblSpro, TblDPSName, tblName,
        TblFont;

    // Card index.
    SubjectCardIndex* SbjIndex = nullptr;  // the grid's search, sorts and selection

    // Profile: the program adds its charts to the panel's layout.
    QFrame* Panel2 = nullptr;

    // Score panel.
    QFrame* Pnl45 = nullptr;
    QLabel* PnlScl = nullptr;
    QToolButton* btnMaxPnl = nullptr;
    QLabel* lblScore = nullptr;
    QTextEdit* memo1 = nullptr;

    // Results.
    QFrame* Panel4 = nullptr;
    QLabel* lblNoAnsw = nullptr;
    QTableWidget* GridScl = nullptr;
    QFrame* pnlMaxCorr = nullptr;
    QLabel* LblPROFILE = nullptr;
    QCheckBox* CBSex = nullptr;  // only with SexRuleBox
    QPushButton* pnlStart = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolButton* BtnNewT = nullptr;
    QToolButton* btnHelpRslt = nullptr;

    // Menu commands (mnMarkAll only with MarkAllByDate).
    QAction *mnExpoFile = nullptr, *mnExpoPrinter = nullptr, *mnSendQstn = nullptr,
            *MnSExit = nullptr;
    QAction *MnTTest = nullptr, *mnGuid = nullptr;
    QAction *mnViewRslt = nullptr, *mnSendtoF = nullptr, *mnSendtoPrnt = nullptr,
            *mnSpScl = nullptr, *mnAddTest = nullptr, *MnDelRslt = nullptr, *mnMarkAll = nullptr;
    QAction *MkExport = nullptr, *MkFilter = nullptr, *mnUndoFltR = nullptr,
            *mnSortRegNo = nullptr, *mnSortFIO = nullptr, *mnSortBD = nullptr,
            *mnSortSex = nullptr;
    QAction *mnSetup = nullptr, *mnSPro = nullptr, *mnfunny = nullptr;
    QAction* mnHelp = nullptr;
    QMenu* pmenuRslt = nullptr;

    int markedScale() const { return markedScale_; }
    QString ageText() const;

    // Commands (also reached from menus and buttons).
    void MnTTestClick();
    void mnAddTestClick();
    void MnDelRsltClick();
    void mnViewRsltClick();
    void mnMarkAllClick();
    void ShowCurrentRslt();
    // Selects score column index (fromChart: the grid's column follows); the current column
    // again, or a negative one, clears the selection and sends the score panel back.
    void selectScale(int index, bool fromChart);
    void toggleMarkedRow();
    void postCard();
    void mnSpSclClick();
    void mnSProClick();
    void pnlMaxCorrClick();
    // Computes the nearest profile of the current result when it is out of date; false when no
    // profile takes part. The default search reads only (params' ProfileStore).
    virtual bool bringNearestUpToDate();
    const UnitSpro::TNearest& nearestProfile() const { return nearest_; }
    // The nearest profile for the outputs, after bringing it up to date; none when the row has
    // no answers or no profile takes part.
    std::optional<NearestProfileText> nearestText();
    void btnExpoKClick();
    void mnSendtoFClick();
    void mnSendQstnClick();
    void mnSendtoPrntClick();
    void MkFilterClick();
    void BtnUndoFltrClick();
    void mnSetupClick();

  protected:
    TInventoryEys(const TInventoryParams& params, QWidget* parent);
    // Builds the window; the program's constructor calls it once its own members exist.
    void buildWindow();

    // ---- Hooks --------------------------------------------------------------------------------
    // Answers and scores at program start.
    virtual void resetScoring() = 0;
    // Adds the program's charts (and their markers) to the profile panel.
    virtual void buildProfile(QBoxLayout* panel) = 0;
    // Reads the current row's answers (SavedAnswers too) and scores them with sexCode (0 man,
    // 1 woman). Never writes.
    virtual void loadCurrentRow(int sexCode) = 0;
    virtual int answeredCount() const = 0;
    // The values of the score grid's row, one per column.
    virtual QVector<int> gridValues() const = 0;
    virtual void drawCharts() = 0;
    // Shows the selection marker of column (on the chart that holds it); -1 hides every marker.
    virtual void showMarker(int column) = 0;
    // Fills the score panel (PnlScl, lblScore, memo1) for column.
    virtual void showScale(int column) = 0;
    // Starts the answers of a testing: the row's own (resume) or none, AnsweredCount set to
    // match.
    virtual void prepareAnswers(bool resume) = 0;
    // Runs the program's item screen over its answers, in testing or in view mode.
    virtual void runItemScreen(bool testing) = 0;
    // Scores the answers of the testing and stores them (all or nothing; db::Error passes on).
    virtual void storeTesting(bool newRow) = 0;
    // The word of an item's answer in the file of unsaved answers; empty when unanswered.
    virtual QString answerWord(int item) const = 0;
    // The profile window, run over the card index restricted to the selection.
    virtual void openProfiles() = 0;
    // The result's T × 100 per scale for the default nearest-profile search.
    virtual QVector<int> profileScores() const { return {}; }
    // The score panel for the nearest profile (bringNearestUpToDate is done).
    virtual void showNearest(bool found);
    // The result text after its head.
    virtual QStringList resultTextLines(const RsltTextSubject& subject) = 0;
    virtual void printReport(const ReportSubject& subject) = 0;

    // For the hooks.
    void reportDbError(const db::Error& e);
    void showHelp(int context);
    void markNearestOutdated() { nearestCurrent_ = false; }
    bool cardDirty() const;
    bool chartOn() const { return chartOn_; }
    QMenu* profilesMenu() const { return profilesMenu_; }
    // The display settings table, null when the installation has none.
    db::Table* fontTable() const;

    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // A marker shape of a chart: a click on it clears the selection.
    void watchMarker(QWidget* marker);
    // A chart's view: the marker is placed again after it changed its size.
    void watchChart(QWidget* viewport);

    UnitSpro::TNearest nearest_;

  private:
    void buildCardIndex();
    void buildSubjectCard();
    void buildProfilePanel();
    void buildResults();
    void buildMenus();
    void openTables();
    void bindViews();
    void displayInit();

    void RegNoChange();
    void DBEditTestChange();
    void fillCard();
    void showAge();
    void drawChartsAndReselect();
    void SaveAfterTesting();
    void refreshCounts();
    void withSelectedSubjects(const std::function<void()>& window);
    void updateFilterCommands();

    TInventoryParams params_;
    TestProgramStartup startup_;
    QMenu* mnSort = nullptr;
    QMenu* profilesMenu_ = nullptr;

    bool displayOn_ = true;  // off while a testing is being saved
    bool chartOn_ = true;
    int markedScale_ = -1;
    qint64 shownNoT_ = -2;
    SubjectCardPanel* card_ = nullptr;
    bool started_ = false;
    bool destroying_ = false;
    bool nearestCurrent_ = false;
    QList<QObject*> markers_, chartViews_;
};

}  // namespace UnitC0mm0n
