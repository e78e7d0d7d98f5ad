#pragma once
// The situation screen: the picture of one situation at a time with the 18 statements under it
// and a mark box before each. In testing mode the child marks the boxes (a first click the first
// mark "Х", further clicks alternate with the second mark "0") and may not leave a situation
// with a blank box; in view mode the stored marks are shown and nothing changes.

#include <QVector>

#include "KelvorScoring.h"
#include "framework/windows/AnswerScreen.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kelvor {

class TFormExp : public UnitC0mm0n::TestScreenBase {
    Q_OBJECT
  public:
    // cells: the answers, changed in testing mode only; pictures: the 18 pictures' files
    // (situation n at n - 1; an empty one shows no picture); doneCount: situations done.
    TFormExp(QWidget* owner, Cells& cells, const QVector<QByteArray>& pictures, bool testing,
             int doneCount);

    // Situations done when the screen closed (in view mode as handed in).
    int doneCount() const { return doneCount_; }
    int curSituation() const { return curSituation_; }
    int curStatement() const { return curStatement_; }
    // The text of box j (1..18): empty, "Х" or "0".
    QString boxText(int j) const;

    QFrame* Pnl0 = nullptr;
    QLabel* DBImg = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* LblN0 = nullptr;
    QLabel* lbl[kStatements + 1] = {};   // 1..18
    QLabel* sTXT[kStatements + 1] = {};  // 1..18
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QLabel* LblInfo = nullptr;

    // Commands (buttons, keys and clicks come here).
    void priorSituation();
    void nextSituation();
    void clickStatement(int j);
    void clickBox(int j);
    // A mark key: the named mark in the highlighted statement's box.
    void putMark(quint8 mark);

  protected:
    void activate() override;
    void layoutScreen() override;
    void navigate(Nav nav) override;
    void enterAnswer() override;
    void finishing() override;
    bool closable() const override { return !testing_; }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void goToSituation(int s);
    void showSituation(int s);
    void storeSituation(int s);
    void highlightStatement(int how, int j);
    void toggleMark(int j);
    void setBox(int j, quint8 mark);
    void countDoneSituation();
    void refuseIncomplete();
    void paintLabel(int j, bool highlighted);

    Cells& cells_;
    QVector<QByteArray> pictures_;
    int doneCount_;
    int curSituation_ = 1;
    int curStatement_ = 0;
    int blankCount_ = 0;
    bool answersChanged_ = false;
    int boxFont_ = 1;  // 1: the boxes in the highlighted statement's font, 0: the ordinary one
};

}  // namespace kelvor
