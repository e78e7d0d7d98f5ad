#pragma once
// The assignment table: prepares a network testing session. One row per subject of the card
// index gives the subject a test, a testing (new or continued), a computer, a password and
// access; the connection check resolves the computers, and the start writes the assignments
// into the work places and hands the session to the monitor.

#include <QDialog>
#include <QTimer>
#include <memory>

#include "NetOptions.h"
#include "WpSession.h"
#include "db/Table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace shell {

class TFormInfo : public QDialog {
    Q_OBJECT
public:
    // subjects: NoSbj of the card index's rows in its filter and order; battery: the tests of
    // the current battery in list order.
    TFormInfo(db::DatabasePtr database, QVector<int> subjects, QVector<int> battery,
              const NetOptions& options, const QString& rootDir, QWidget* parent = nullptr);
    ~TFormInfo() override;

    // After a session start closed the window: what the monitor takes over.
    bool sessionStarted() const { return started_; }
    QVector<int> sessionWpList() const;
    WpQueue sessionQueue() const;
    int sessionTotal() const;
    QVector<int> sessionSubjects() const;

    enum Col { ColSbj, ColPw, ColAccess, ColTest, ColTesting, ColCmptr };

    QTableWidget* GridSbj = nullptr;
    QComboBox* CBoxSbj = nullptr;
    QLineEdit* EditPW = nullptr;
    QCheckBox* CBoxPW = nullptr;
    QComboBox* CBoxAccept = nullptr;
    QComboBox* cBoxTest = nullptr;
    QComboBox* cBoxTesting = nullptr;
    QComboBox* cBoxCmptr = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnChng = nullptr;
    QPushButton* BtnNet = nullptr;
    QPushButton* BtnNotNet = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* lblWp = nullptr;
    QLabel* lblMark = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* pmnCopy = nullptr;
    QAction* pmnPaste = nullptr;
    QTimer TimerFnctn;

    // One tick of the timer: a step of the connection check or of the session start.
    void timerTick();
    bool filled() const { return filled_; }
    int rowCount() const { return rows_.size(); }
    QString cell(int row, int col) const;  // row 0-based
    bool isSelected(int row) const { return rows_[row].selected; }

    // The commands of the window.
    void startCheck(bool replace);
    void startSession();
    void makeCurrent(int row);
    // Applies the value of a column's editor: to the selected rows (after a confirmation when
    // confirm is set) when there are any and fromEditor, else to the current row.
    void applyColumn(int col, bool fromEditor, bool confirm);
    void chooseTesting(int index);
    void applyPreset(int item);
    void showConditions(int row);
    void copyConditions();
    void pasteConditions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool locate(int row);
    void checkStep();
    void finishCheck();
    void fillRows();
    void fillRow(int row);
    void resolveComputer(int row);
    bool tryReplacement(int row);
    void setAtr(int row, int atr, const QString& text);
    bool openResults(int noTest);
    void applyToRow(int col, int row);
    void assignTesting(int row, int choice);
    void storeConditions(int row, const TestConditions& c);
    void loadTestingList();
    void setCell(int row, int col, const QString& text);
    void updateMark();
    void sessionStep();
    void finishStart();
    int currentNoTest() const;
    int conditionsFamily(int row) const;
    void post();

    db::DatabasePtr db_;
    db::Table sbj_;
    db::Table rslt_;
    db::Table pathWp_;
    NetOptions options_;
    QString rootDir_;
    QVector<int> battery_;

    struct Row {
        int noSbj = 0;
        bool selected = false;
        bool positive = false;
        QString password;
    };
    QVector<Row> rows_;
    QVector<int> reachable_;
    QStringList reachableNames_;
    bool replace_ = false;
    int rotation_ = 0;
    int unreachable_ = 0;
    bool filled_ = false;
    bool firstFill_ = true;
    bool sessionMode_ = false;
    int counter_ = 0;
    int current_ = -1;
    int curNoTest_ = 0;
    int savedRow_ = -1;
    bool started_ = false;
    std::unique_ptr<SessionStart> start_;
    bool writePass_ = false;
    TestConditions currentPair_;
    TestConditions copiedPair_;
    int copiedFamily_ = 0;
};

}  // namespace shell
