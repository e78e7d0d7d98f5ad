#pragma once
// The shell's main window: the subject card index, the test tree and battery, the start of a
// test program for the current subject, and the results of the chosen test.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <array>
#include <functional>

#include "NetOptions.h"
#include "db/Database.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "framework/windows/SubjectCard.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

class TestLauncher;

// A label that reports clicks (the start labels, the attribute captions).
class ClickLabel;
// The start image: a picture that reports clicks and can be shrunk by the start animation.
class StartImage;

class TFormTest : public QMainWindow {
    Q_OBJECT
public:
    // rootDir: the shell's folder, which holds the database, the help and the test programs.
    // Throws db::Error when the installation's database cannot be opened.
    explicit TFormTest(const QString& rootDir, QWidget* parent = nullptr);
    ~TFormTest() override;

    // State shared by the shell's windows.
    int CurNoTest = 0;
    QString RootDir;
    QString TestDir;
    bool LaunchReady = true;
    bool TestRunning = false;
    bool CardRefreshOn = false;
    bool RsltRefreshOn = false;
    int CurRsltNoT = 0;
    bool TreeFocus = true;
    std::array<bool, 32> InBattery{};  // index = test number
    QVector<int> BatteryTests;
    QByteArray BatteryBits;
    bool SbjFilterOn = false;
    QString SbjFilterText;
    NetOptions netOptions;

    db::DatabasePtr database() const { return db_; }
    db::Table* subjects() const { return tblSbj; }
    db::Table* results() const { return tblRslt; }
    TestLauncher* launcher() const { return launcher_; }
    // The look-up table of attribute k (1..6), the captions table and the card's list of k.
    db::Table* attributeTable(int k) const { return tblDPS[k - 1]; }
    db::Table* captionTable() const { return tblName; }
    QComboBox* attributeList(int k) const { return comboBox[k - 1]; }

    // Routines the other windows of the shell call.
    void NewSubjectCard();
    void UndoSubjectFilter();
    void ReapplySubjectFilter();
    void SubjectChanged();
    void PostCardEdits();
    void RefreshStatusIcon(int noTest);
    void RefreshAllStatusIcons();
    void AutoSelectTest();
    void OpenTestResults();
    bool ShowTestResults();
    void RebuildBatteryList();
    void FillBatteryWithAllTests();
    void RemoveFromBattery(bool all);
    int FindBatteryItem() const;
    void ShowStartCaption();
    void ShowTestDescription(int position);
    void LaunchChosenTest();
    void SetMainWindowBusy(bool busy);

    // Commands of the window (also reached through its buttons and menus).
    void chooseTestFromMenu(int noTest);
    void chooseTestInTree();
    void chooseBatteryItem(int index);
    void addSelectedToBattery();
    void clearBattery();
    void deleteSubject();
    void newSubject();
    void filterSubjects();
    void checkTestState();
    void startImageClicked();
    void setSortOrder(int order);  // 0 number, 1 name, 2 birth date, 3 sex
    void showSubjectList();
    void showAbout();
    void openNetOptions();
    void openAssignmentTable();
    void openWorkPlaces();
    void openBattery(int mode);  // 0 open, 1 save, 2 save as
    void editAttribute(int k);
    void exportScales();
    void importResults();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QTableView* boundGrid(const QString& name, db::Table* table, db::TableModel*& model,
                          const db::TableModel::Column& column);
    QHBoxLayout* headerRow(const QString& caption, QToolButton*& help, const QString& helpName,
                           int context);
    void addBatteryItem(int noTest);
    void appendToBattery(int noTest);
    QWidget* buildCardIndex();
    QWidget* buildCard();
    QWidget* buildTests();
    QWidget* buildResults();
    void openTables();
    void loadCard();
    void beginCardEdit();
    void setCardField(const QString& field, const QVariant& value);
    void readAttributeCaptions();
    void fillAttributeLists();
    void chooseFirstTest();
    void selectTreeNodeOfTest(int noTest);
    bool OpenSbjRsltTable(int noTest, db::Table& table, const QString& name);
    void StartTestProgram();
    void undoFailedStart();
    void onProgramFinished();
    void RunStartAnimation();
    void findSubject(const QString& text);
    void showHelp(int context);
    void hideDescription();
    void setBatteryItemIcon(int noTest, bool done);
    void reportDbError(const db::Error& e);
    void runNetworkWindow(const std::function<void(const QVector<int>&)>& window);

    db::DatabasePtr db_;
    // Tables of the window.
    db::Table* tblSbj = nullptr;
    db::Table* tblRslt = nullptr;
    std::array<db::Table*, 6> tblDPS{};
    db::Table* tblName = nullptr;
    db::Table* tblTestDescr = nullptr;
    db::Table* TblTestRun = nullptr;
    db::Table* TblInit = nullptr;
    db::TableModel* sbjModel = nullptr;
    db::TableModel* rsltModel = nullptr;
    TestLauncher* launcher_ = nullptr;

    // Card index.
    QLabel* lblSbjCount = nullptr;
    QToolButton* btnNew = nullptr;
    QToolButton* DBNavigator1 = nullptr;
    QToolButton* BtnDel = nullptr;
    QToolButton* btnFilter = nullptr;
    QToolButton* BtnUndoFilter = nullptr;
    QToolButton* btnHelpK = nullptr;
    QToolButton* ImageClose = nullptr;
    QTableView* DBGridSbj = nullptr;
    QLineEdit* EditFind = nullptr;
    QMenu* PoUpMenu2 = nullptr;

    // Card.
    QLineEdit* DBEdit2 = nullptr;
    QToolButton* btnhlp1 = nullptr;
    QLineEdit* DBEditNnM = nullptr;
    UnitC0mm0n::DateField* EditBDay = nullptr;
    QRadioButton* sexMale = nullptr;
    QRadioButton* sexFemale = nullptr;
    QLineEdit* DBEditNote = nullptr;
    std::array<ClickLabel*, 6> lblPro{};
    std::array<QComboBox*, 6> comboBox{};
    QToolButton* navPrior = nullptr;
    QToolButton* navNext = nullptr;
    QToolButton* navPost = nullptr;

    // Tests and battery.
    QWidget* Panel2 = nullptr;
    QWidget* pnlTest = nullptr;
    QWidget* PnlBat = nullptr;
    QTreeWidget* TestTree = nullptr;
    QVector<QTreeWidgetItem*> treeNodes;
    QToolButton* btnHlpT = nullptr;
    QLabel* lblBatNm = nullptr;
    QToolButton* btnHlpB = nullptr;
    QListWidget* BatListView = nullptr;
    QToolButton* btnRght = nullptr;
    QToolButton* btnLft = nullptr;
    QWidget* startPanel = nullptr;
    StartImage* pnlExeTest = nullptr;
    ClickLabel* lblStart = nullptr;
    ClickLabel* lblClickHere = nullptr;
    QCheckBox* CBoxFindTest = nullptr;
    QPushButton* btnInfo = nullptr;
    QToolButton* BitBtn3 = nullptr;
    QFrame* PnlTDescr = nullptr;
    QPushButton* pnlFullNm = nullptr;
    QTextEdit* EditTDescr = nullptr;

    // Results.
    QToolButton* BitBtn2 = nullptr;
    QLabel* lblTblRslt = nullptr;
    QLabel* lblTestInfo = nullptr;
    QTableView* DBGridDate = nullptr;
    QPushButton* pnlBegin = nullptr;

    // Menus.
    std::array<QAction*, 4> sortItems{};
    std::array<QAction*, 4> sortPopupItems{};
    QVector<QAction*> mnTest;  // in menu order
    std::array<QAction*, 6> mnDPS{};
    QAction* mnFilter = nullptr;
    QAction* mnUndoFilter = nullptr;

    QTimer Timer2;  // start animation, 10 ms
    int animationStep_ = 0;
    int startedSbj_ = 0;
    bool female_ = false;
    bool suppress_ = false;       // set while a network window holds the tables
    bool rsltOpened_ = false;
    bool loadingCard_ = false;
    bool selectingProgrammatically_ = false;
    bool treeChoicePending_ = false;
    int lastBatteryIndex_ = -1;

    friend class TFormTestProbe;
};

}  // namespace shell
