#pragma once
// The battery's main window: the card index, the subject card, the subject's testings of the
// running instrument, the history text of the testing shown, the bar chart of its values against
// their maxima or a norm set, and the testing flow through the framework's saving step.

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>

#include "PtsdDefs.h"
#include "SorbekScoring.h"
#include "db/Database.h"
#include "framework/windows/TestProgramStartup.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace charts {
class PagedBarChart;
}
namespace db {
class Table;
}
namespace report {
class Report;
}
namespace UnitC0mm0n {
class SubjectCardIndex;
}

namespace sorbek {

class TForm13 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    // Start-up from the shell's start parameter; false when the program must end (the message
    // has been shown and the run flag cleared).
    bool start(const QString& startParam);

    int curExp() const { return curExp_; }
    int batteryNoTest() const { return noTest_; }
    db::Table* subjects() const { return tblsbj.get(); }
    db::Table* results() const { return TblRslt.get(); }

    // Commands, as the menu runs them.
    void startTesting();
    void viewResults();
    void deleteTesting();
    void toggleRowMark();
    void exportCardIndex();
    void showDistribution();
    void filterCardIndex();
    void resetFilter();
    bool filterOn() const { return sbjFilterOn_; }
    void historyToFile();
    void historyToPrinter();
    void emptyHistoryForm();
    void saveHistoryButton();
    void chooseComparison(int index);
    void selectBar(int index);

    // What the window shows.
    QString historyText() const;
    QStringList barLabels() const;
    QList<double> barValues() const { return barValues_; }
    int answered() const { return record_.answeredItems; }

    QTableView* DBGridSbj = nullptr;
    QLineEdit* EditFind = nullptr;
    QLabel* DBLblNm = nullptr;
    QLabel* DBlblBD = nullptr;
    QLabel* DBlblSex = nullptr;
    QLabel* DBLblDate = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* lblA = nullptr;
    QLabel* lblB = nullptr;
    QLabel* lblC = nullptr;
    QLabel* lblD = nullptr;
    std::array<QLabel*, 6> lblP{};
    std::array<QLabel*, 6> cBoxP{};
    QTableView* DBGridDate = nullptr;
    QPushButton* pnlStart = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* LblNmTest = nullptr;
    QPlainTextEdit* DBMemoM = nullptr;
    QToolButton* btnBlnk = nullptr;
    QToolButton* btnSendF = nullptr;
    QToolButton* btnSendP = nullptr;
    QToolButton* btnW0 = nullptr;
    QToolButton* btnW1 = nullptr;
    QToolButton* BtnSave = nullptr;
    charts::PagedBarChart* Chart1 = nullptr;
    QComboBox* cBoxComp = nullptr;
    QLabel* lblSclInfo = nullptr;
    QLabel* lblSubScl = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildWindow();
    void buildMenus();
    void openTables();
    void subjectChanged();
    void rowChanged();
    void showSubjectCard();
    void showSubjectAttributes();
    void showBatteryRslt();
    void showScaleChart();
    void fillNormChoice();
    void fillHistoryForm(bool full);
    void saveHistory();
    void setHistorySaved(bool saved);
    QStringList resultTextLines() const;

  public:
    // The printout of the testing shown (the choice made before), history lines for choice 0.
    void printout(report::Report& rep, const QStringList& history) const;

  private:
    bool runBatteryTesting(bool showScreen);
    QStringList itemTexts() const;
    void loadScreenSettings();
    void help(int context);
    void openGuide();
    QString ageText() const;

    UnitC0mm0n::TestProgramStartup startup_;
    db::DatabasePtr database_;
    std::unique_ptr<db::Table> tblsbj, TblRslt, tblNorm, tblDpsNm, tblDpsVal, tblQstn, tblOptn;
    UnitC0mm0n::SubjectCardIndex* sbjIndex_ = nullptr;
    QMenu* mnSort_ = nullptr;
    int noTest_ = 27;
    int curExp_ = ptsd::kScl90;
    BatteryKeys keys_;
    ptsd::SclScrRecord record_;
    BatteryResult result_;
    std::array<qint32, 10> screen_{};
    ptsd::NormRows norm_;
    std::array<bool, ptsd::kSlotCount> hasNorm_{};
    QList<double> barValues_;
    int selectedBar_ = -1;
    bool rowsOpen_ = false;
    bool sbjFilterOn_ = false;
    bool historySaved_ = true;
    bool filling_ = false;
    bool closing_ = false;
    int historySize_ = -1;
    int shownNoT_ = 0;  // the testing whose history the memo holds
};

}  // namespace sorbek
