#pragma once
// The test screen of the professional-readiness questionnaire: one activity at a time with its
// three ratings (skill, attitude, wish) in three check lists side by side. Every grade chosen
// goes into the item's rating byte at once, so a testing left early keeps what was rated.

#include <QDialog>
#include <QVector>

class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace db {
class Table;
}

namespace hestor {

class TFormExp : public QDialog {
    Q_OBJECT
  public:
    // answers: one rating byte per item (changed in testing mode only); answered: the items
    // already carrying all three ratings.
    TFormExp(QWidget* owner, db::Table& items, QVector<quint8>& answers, bool testing,
             int answered);

    int exec() override;  // maximised, modal

    // ScreenAnswered: the items with three ratings as the screen counts them.
    int answeredCount() const { return answered_; }
    int currentItem() const { return cur_ + 1; }
    // The grade (0..2) chosen in list k (0..2), -1 for none.
    int selection(int list) const { return selection_[list]; }
    // A click or Space on the grade row (0..2) of list k: choose it, or clear it when chosen.
    void chooseGrade(int list, int row);
    void gotoItem(int index);  // 0-based, clamped

    QFrame* Pnl0 = nullptr;
    QLabel* LblInfo = nullptr;
    QLabel* LblN0 = nullptr;
    QFrame* pQstn = nullptr;
    QLabel* DBMemo1 = nullptr;
    QLabel* headings[3] = {};
    QLabel* questions[3] = {};
    QListWidget* lists[3] = {};
    QWidget* DBNvgtr = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

  private:
    void activate();
    void applyLook();
    void layoutScreen();
    void showRatings();
    void showInstruction();
    void finish();

    db::Table& items_;
    QVector<quint8>& answers_;
    QStringList texts_;
    bool testing_;
    int answered_;
    int cur_ = 0;
    quint8 curByte_ = 0x80;
    int selection_[3] = {-1, -1, -1};
    bool activated_ = false;
    bool closing_ = false;
};

}  // namespace hestor
