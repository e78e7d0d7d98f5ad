#pragma once
// The result correlation window of both factor programs: one profile per tested subject of the
// card index (the mean of the complete testings, or of the marked testing), the correlations of
// every pair, one subject's correlations as bars and the difference of two profiles per factor.
// The sample is read once per opening; nothing is written.

#include <QDialog>
#include <QVector>

#include "NormSets.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace charts {
class PagedBarChart;
class ProfileChart;
}

namespace db {
class Table;
}

namespace factor {

// Options kept for the program run: all complete testings or the marked one; stens or raw
// scores.
inline bool CorrAllTestings = true;
inline bool CorrByStens = true;

// One tested subject of the matrix: its rows' raw scores and its norm set.
struct CorrSubject {
    int noSbj = 0;
    QString fio;
    int normSet = 0;
    QVector<QVector<int>> completeRows;  // raw scores of the complete rows, in row order
    // Raw scores of the row the "one testing" mode takes (the marked row, else the first row);
    // empty when that row is incomplete.
    QVector<int> oneRow;
};

// A profile: the sums of the rows taken and their number.
struct CorrProfile {
    QVector<qint64> sums;
    int count = 0;
    QVector<double> means() const;
};

CorrProfile SubjectProfile(const CorrSubject& s, bool allTestings, bool byStens,
                           const NormList& norms, int factors);

// Row header of subject i (0-based): "i+1. " and the name, cut to 15 characters and "..."
// when it is longer than 18.
QString CorrHeader(int i, const QString& fio);

class CorrModel;

class TFormGRslt : public QDialog {
    Q_OBJECT
  public:
    // sbj, rslt: the card index as the sample; norms: the main window's norm sets.
    TFormGRslt(QWidget* owner, Build build, int variant, const db::Table& sbj,
               const db::Table& rslt, const NormList& norms);
    ~TFormGRslt() override;

    QWidget* pnlTblCorr = nullptr;
    QLabel* lblTblCorr = nullptr;
    QTableView* gridCorr = nullptr;
    QLabel* lblC0rr = nullptr;  // the adult build only
    charts::PagedBarChart* Chart1 = nullptr;
    charts::ProfileChart* Chart2 = nullptr;
    QPushButton* pnlOk = nullptr;
    QPushButton* btnAvtoM = nullptr;
    QComboBox* cbNorm = nullptr;
    QAction *mnAll = nullptr, *mnOne = nullptr, *mnRaw = nullptr, *mnStens = nullptr,
            *mnExit = nullptr, *mnHelp = nullptr;

    int subjectCount() const { return int(subjects_.size()); }
    const QVector<CorrSubject>& subjects() const { return subjects_; }
    // Cell text of the matrix (1-based row and column of the grid, as shown).
    QString cellText(int row, int column) const;
    int correlation(int i, int j) const;  // 0-based subjects
    // The pair shown: row subject and column subject (0-based).
    int rowSubject() const { return row_; }
    int columnSubject() const { return column_; }
    bool pending() const;  // the button would rebuild

    void selectCell(int row, int column);  // 1-based grid numbers
    void chooseNorm(int index);            // cbNorm for the column subject
    void autoNorms();                      // "Автоматический подбор норм"
    void apply();                          // "Ok" / "Выполнить"
    void setOptions(bool allTestings, bool byStens);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void buildUi();
    void readSample();
    void chooseNorms();
    void buildMatrix();
    void showPair();
    void refreshOk();

    Build build_;
    int variant_;
    int factors_;
    const NormList& norms_;
    QVector<CorrSubject> subjects_;
    QVector<CorrProfile> profiles_;
    QVector<int> ages_;  // of each subject's last row, for the norm choice
    QVector<QString> sexes_;
    CorrModel* model_ = nullptr;
    bool matrixAll_ = true, matrixStens_ = true;  // the options of the matrix on screen
    bool manual_ = false, auto_ = false;
    int row_ = 0, column_ = 0;
    bool shown_ = false;
};

}  // namespace factor
