#pragma once
// The battery's test screen: the items of the instrument page by page, each with a row of drawn
// answer cells. In a testing the answers go into the record handed in; viewing a stored row
// changes nothing.

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QVector>
#include <array>

#include "PtsdDefs.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QFrame;

namespace sorbek {

// A colour of the screen settings (a Windows colour value) as shown.
QColor ScreenColour(qint32 stored);

class AnswerRow;

class TFormExp1 : public QDialog {
    Q_OBJECT
  public:
    // itemTexts: the wording of items 1..items (index 0 = item 1); settings: the screen
    // settings of the instrument (colours, items per page).
    TFormExp1(QWidget* owner, int noExp, bool viewOnly, ptsd::SclScrRecord& record,
              const QStringList& itemTexts, const std::array<qint32, 10>& settings);

    QLabel* lblInfo = nullptr;
    QLabel* lblInfo1 = nullptr;
    QLabel* lblZad = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* btnInstr = nullptr;
    QLabel* lbl19 = nullptr;
    QFrame* rg19 = nullptr;
    QRadioButton* rg19Yes = nullptr;
    QRadioButton* rg19No = nullptr;

    int curPage() const { return curPage_; }
    int curRow() const { return curRow_; }
    int lastPage() const { return (items_ - 1) / perPage_; }
    int curItem() const { return curPage_ * perPage_ + curRow_; }
    // Answers code to the current item, as a key would; false when the code is out of range.
    bool answerCurrent(int code);
    void answerItem(int item, int code);

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

  private:
    void fillPage();
    void selectRow(int row);
    void goToPage(int page);
    void showCounter();
    void showInstruction();
    void updateExtra();
    int optionsOf(int item) const;

    int noExp_;
    bool viewOnly_;
    ptsd::SclScrRecord& rec_;
    QStringList texts_;
    std::array<qint32, 10> set_;
    int items_ = 0;
    int perPage_ = 1;
    int curPage_ = 0;
    int curRow_ = 1;
    int answeredShown_ = 0;
    bool cellsVisible_ = false;
    bool activated_ = false;
    QVector<QLabel*> itemLabels_;
    QVector<AnswerRow*> rows_;
};

}  // namespace sorbek
