#pragma once
// The test screen of the professional-readiness questionnaire: one activity at a time with its
// three ratings (skill, attitude, wish) in three check lists side by side. Every grade chosen
// goes into the item's rating byte at once, so a testing left early keeps what was rated.

#include <QVector>

#include "framework/windows/AnswerScreen.h"

class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace db {
class Table;
}

namespace hestor {

class TFormExp : public UnitC0mm0n::TestScreenBase {
    Q_OBJECT
  public:
    // answers: one rating byte per item (changed in testing mode only); answered: the items
    // already carrying all three ratings.
    TFormExp(QWidget* owner, db::Table& items, QVector<quint8>& answers, bool testing,
             int answered);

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

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void activate() override;
    void layoutScreen() override;
    void navigate(Nav nav) override;

  private:
    void applyLook();
    void showRatings();
    void showInstruction();

    db::Table& items_;
    QVector<quint8>& answers_;
    QStringList texts_;
    int answered_;
    int cur_ = 0;
    quint8 curByte_ = 0x80;
    int selection_[3] = {-1, -1, -1};
};

}  // namespace hestor
