#pragma once
// The small choice put before a testing that could go on from the current row: continue it
// (add the background plan, or finish it) or start a new testing.

#include <QDialog>

class QLabel;
class QPushButton;

namespace marvik {

class TFormMsgD : public QDialog {
    Q_OBJECT
public:
    // k = 0: the row lacks the background plan; k = 1: the row is unfinished.
    TFormMsgD(int k, QWidget* owner = nullptr);

    QLabel* LblMsg = nullptr;
    QPushButton* btn0 = nullptr;
    QPushButton* Btn1 = nullptr;
    QPushButton* Btn2 = nullptr;

    // 6 continue, 7 new testing, 2 nothing.
    static int Ask(QWidget* owner, int k);
};

}  // namespace marvik
