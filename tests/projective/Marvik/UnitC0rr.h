#pragma once
// The homogeneous groups window: the matrix of pairwise homogeneities between the subjects of
// the card index that have a complete portrait testing, the homogeneity of the ticked set, the
// test pairs of the two subjects of the current cell, and the listing of homogeneous groups.

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "CzHomogeneity.h"
#include "CzRows.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QTimer;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QAbstractTableModel;

namespace db {
class Table;
class TableModel;
}

namespace marvik {

// Thresholds kept for the run of the program.
inline int HomogeneityLevel = kThresholdUnset;
inline int MinGroupHomogeneity = kThresholdUnset;
inline int MinGroupSize = 2;
inline int GroupSizeMode = 0;

// What the window needs of the main window.
struct GroupWindowContext {
    db::Table* subjects = nullptr;  // the card index, within its filter
    db::Table* results = nullptr;   // its result rows, detail of the subject
    std::function<void(db::Table&)> toggleMark;  // the main window's mark toggle
    std::function<void()> help;
    quint32 textColour = 0xC0C0C0, textBkColour = 0x800000;
    int profile = 1;  // 1 when the main window measures by profile B
};

class TFormC0rr : public QDialog {
    Q_OBJECT
public:
    explicit TFormC0rr(GroupWindowContext context, QWidget* owner = nullptr);
    ~TFormC0rr() override;

    QGroupBox* RGrPln = nullptr;
    QButtonGroup* RGrPlnButtons = nullptr;
    QGroupBox* RGrPF = nullptr;
    QButtonGroup* RGrPFButtons = nullptr;
    QGroupBox* RGpTest = nullptr;
    QButtonGroup* RGpTestButtons = nullptr;
    QPushButton* btnAdd = nullptr;
    QFrame* PnlAdd = nullptr;
    QListWidget* CListBoxP = nullptr;
    QListWidget* CListBoxS = nullptr;
    QPushButton* btnCloseAdd = nullptr;
    QPushButton* pnlStart = nullptr;  // "Ок"
    QCheckBox* CheckBoxAvto = nullptr;
    QComboBox* CBoxGrpSz = nullptr;
    QLineEdit* EditSz = nullptr;
    QLineEdit* EditMinGrpOdno = nullptr;
    QLineEdit* EditLevel = nullptr;
    QLabel* lblMx = nullptr;
    QFrame* PnlAtr = nullptr;
    QListView* CLBMrkSbj = nullptr;
    QTableView* StrGrdC = nullptr;
    QFrame* PnlRef = nullptr;
    QPlainTextEdit* MemoRef = nullptr;
    QPushButton* PnlContinue = nullptr;
    QPushButton* PnlBack = nullptr;
    QPushButton* ImgCloseRef = nullptr;
    QProgressBar* ProgrBar = nullptr;
    // The homogeneity of a large ticked set, worked out on a thread of its own.
    QProgressBar* prgSet = nullptr;
    QPushButton* btnCancelSet = nullptr;
    QFrame* PnlSlctTest = nullptr;
    QLabel *lblSbj1 = nullptr, *lblSbj2 = nullptr, *lblRslt1 = nullptr, *lblRslt2 = nullptr;
    QTableView *DBGridDate1 = nullptr, *DBGridDate2 = nullptr;
    QTableWidget* StrGrdD = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelpK = nullptr;

    int listed() const { return int(subjects_.size()); }
    int ticked() const { return tickedCount_; }
    bool isTicked(int index) const { return ticked_.value(index) != 0; }
    // The text of a matrix cell (0-based) as the grid shows it.
    QString cellText(int row, int column) const;
    // Pairs of the ticked set worked out at once; a larger set goes to the thread.
    void setAtOnceLimit(qint64 pairs) { atOnce_ = pairs; }
    bool setRunning() const { return worker_.joinable(); }
    void CancelSet();                      // "Отмена"
    void FinishSet();                      // waits for the set under way and takes it in
    // The commands as the controls give them.
    void ApplyAttributes();               // "Ок"
    void SelectPair(int row, int column, bool fromLevel = false);  // 1-based list indexes
    void SetLevel(const QString& text);    // EditLevel
    void SetMinHomogeneity(const QString& text);
    void SetGroupSize(const QString& text);
    void SetTicked(int index, bool on);    // 0-based
    void SetAuto(bool on);
    void ClosePanel();
    void Forward();
    void Back();
    void ToggleMark(int side);             // 1 or 2: the result lists

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    bool readSample();
    void ElementChoiceChanged();
    ElementChoice choice() const;
    void computeMatrix();
    void paintMatrix();
    void listGroups();
    void showMemo(const QStringList& lines);
    void refreshPairLabels();
    QString rowHead(int i) const;
    QVector<int> tickedIndexes() const;
    void showThresholds();
    void updatePaging();
    void reloadSubjectRows(int index);
    // A typed per cent in tenths; false, with the message, when it is no number from 0 to 100.
    bool readPercent(const QString& text, int& tenths);
    void startSet();
    void pollSet();
    void stopSet();
    friend class PairMatrixModel;
    friend class TickModel;
    class PairMatrixModel* model_ = nullptr;
    class TickModel* ticks_ = nullptr;

    GroupWindowContext ctx_;
    struct ListedSubject {
        int noSbj = 0;
        QString fio;
        QVector<CzResult> rows;
    };
    QVector<ListedSubject> subjects_;
    QVector<char> ticked_;
    int tickedCount_ = 0;
    PairCells cells_;
    // the set under way and the one last worked out
    SetSummary whole_;
    bool wholeReady_ = false;
    bool listingWaits_ = false;
    qint64 atOnce_ = 100000;
    std::thread worker_;
    std::atomic<bool> cancel_{false}, finished_{false};
    std::atomic<qint64> done_{0};
    qint64 total_ = 0;
    SetSummary running_;
    QTimer* setTimer_ = nullptr;
    GroupSearch search_;
    std::unique_ptr<db::Table> TblSbj2, tblRslt2;
    db::TableModel* model1_ = nullptr;
    db::TableModel* model2_ = nullptr;
    CompleteRowsScope sample_;
    int row_ = 1, column_ = 1;      // the current cell
    bool headClicked_ = false;
    bool activated_ = false;
    bool attributesPending_ = false;
    bool empty_ = false;
};

}  // namespace marvik
