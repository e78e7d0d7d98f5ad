#pragma once
// The inventory's main window: the card index of subjects, the subject card, the subject's
// result rows, the result display (raw scores, profile chart, scale interpretation) and the
// menus that start a testing.

#include <QMainWindow>
#include <memory>

#include "JandorScoring.h"
#include "db/Database.h"
#include "framework/MainWindowParts.h"
#include "framework/StdProfiles.h"
#include "framework/TestProgramStartup.h"
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolButton;

namespace charts {
class ProfileChart;
}

namespace db {
class Table;
}

namespace UnitC0mm0n {
class SubjectCardIndex;
class SubjectCardPanel;
}

namespace jandor {

inline constexpr const char* kFolderWord = "Jandor";
inline const QString kWindowCaption =
    QStringLiteral("Калифорнийский психологический опросник (Jandor)");

// The card index and the subject card's components are the members of the framework's two
// structs.
class TFormEys : public QMainWindow,
                 public UnitC0mm0n::CardIndexPanel,
                 public UnitC0mm0n::SubjectCardWidgets {
    Q_OBJECT
public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    // The start-up steps with the shell's start parameter; false when the program must end
    // (the reason was shown and the run flag cleared).
    bool start(const QString& startParam);

    // Tables (open while the window lives).
    db::DatabasePtr database;
    std::unique_ptr<db::Table> TblSbj, tblRslt, TblQstn, TblScl, tblSpro, TblDPSName, tblName,
        TblFont;

    UnitC0mm0n::SubjectCardIndex* SbjIndex = nullptr;  // the grid's search, sorts and selection

    // Profile.
    QFrame* Panel2 = nullptr;
    charts::ProfileChart* Chart1 = nullptr;  // one coloured point per scale
    QFrame* ShMarker1 = nullptr;

    // Interpretation.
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
    QCheckBox* CBSex = nullptr;
    QPushButton* pnlStart = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolButton* BtnNewT = nullptr;
    QToolButton* btnHelpRslt = nullptr;

    // Menu commands.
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
    void selectScale(int index, bool fromChart);
    void toggleMarkedRow();
    void postCard();
    void mnSpSclClick();
    void mnSProClick();
    void pnlMaxCorrClick();
    // Computes the nearest standard profile of the current result when it is out of date
    // (it becomes current in tblSpro); false when no profile takes part.
    bool bringNearestUpToDate();
    const UnitSpro::TNearest& nearestProfile() const { return nearest_; }
    // Outputs: the card-index export, the result text, the questionnaire copy, the report.
    void btnExpoKClick();
    void mnSendtoFClick();
    void mnSendQstnClick();
    void mnSendtoPrntClick();
    // The subject filter, its removal and the display options.
    void MkFilterClick();
    void BtnUndoFltrClick();
    void mnSetupClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildCardIndex();
    void buildSubjectCard();
    void buildProfile();
    void buildResults();
    void buildMenus();
    void openTables();
    void bindViews();
    void displayInit();

    void RegNoChange();
    void DBEditTestChange();
    void fillCard();
    bool cardDirty() const;
    void showAge();
    void showAttributes();
    void drawChart();
    void placeMarker();
    void showScale(int scale);
    void SaveAfterTesting();
    int subjectAgeToday() const;
    void reportDbError(const db::Error& e);
    void showHelp(int context);
    void refreshCounts();
    void withSelectedSubjects(const std::function<void()>& window);
    void updateFilterCommands();

    UnitC0mm0n::TestProgramStartup startup_;
    QMenu* mnSort = nullptr;

    bool displayOn_ = true;  // off while a testing is being saved
    bool chartOn_ = true;
    int markedScale_ = -1;
    qint64 shownNoT_ = -2;
    UnitC0mm0n::SubjectCardPanel* card_ = nullptr;  // the subject card's fields
    bool started_ = false;
    bool destroying_ = false;
    bool nearestCurrent_ = false;
    UnitSpro::TNearest nearest_;
};

}  // namespace jandor
