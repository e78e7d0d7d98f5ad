#pragma once
// The homogeneous groups window: the matrix of pairwise homogeneities between the subjects of
// the card index that have a complete portrait testing, the homogeneity of the ticked set, the
// test pairs of the two subjects of the current cell, and the listing of homogeneous groups.

#include <QDialog>
#include <functional>
#include <memory>

#include "CzHomogeneity.h"
#include "CzRows.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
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

// More listed subjects than this would not fit a matrix in memory: the window asks for a filter.
inline constexpr int kMaxMatrixSubjects = 1000;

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
    QListWidget* CLBMrkSbj = nullptr;
    QTableView* StrGrdC = nullptr;
    QFrame* PnlRef = nullptr;
    QPlainTextEdit* MemoRef = nullptr;
    QPushButton* PnlContinue = nullptr;
    QPushButton* PnlBack = nullptr;
    QPushButton* ImgCloseRef = nullptr;
    QProgressBar* ProgrBar = nullptr;
    QFrame* PnlSlctTest = nullptr;
    QLabel *lblSbj1 = nullptr, *lblSbj2 = nullptr, *lblRslt1 = nullptr, *lblRslt2 = nullptr;
    QTableView *DBGridDate1 = nullptr, *DBGridDate2 = nullptr;
    QTableWidget* StrGrdD = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelpK = nullptr;

    int listed() const { return int(subjects_.size()); }
    int ticked() const;
    const PairMatrix& matrix() const { return matrix_; }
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
    friend class PairMatrixModel;
    class PairMatrixModel* model_ = nullptr;

    GroupWindowContext ctx_;
    struct ListedSubject {
        int noSbj = 0;
        QString fio;
        QVector<CzResult> rows;
    };
    QVector<ListedSubject> subjects_;
    PairMatrix matrix_;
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
