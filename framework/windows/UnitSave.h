#pragma once
// The scale name dialog of the answer-distribution window: picks a stored special scale by
// name for loading, or names a scale for saving (a stored name asks before it is replaced).

#include <QDialog>

#include "framework/core/SpclSclStore.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace UnitSpclScl {

// What the dialog is opened for; after the dialog a value above 0 means "accepted".
inline int SclDlgMode = 0;  // 1 load, 3 save as, 2 save without the dialog
inline int CurSclNo = 0;    // the scale the window works with, 0 = the current sample
inline QString CurSclName;

class TFormSave : public QDialog {
    Q_OBJECT
  public:
    // list: the test's stored scales in table order.
    TFormSave(const QVector<TSclName>& list, QWidget* owner);

    QLabel* Label1 = nullptr;
    QListWidget* ListBox0 = nullptr;
    QLineEdit* EditSclNm = nullptr;
    QPushButton* btnOprtn = nullptr;
    QPushButton* bntHelp = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void btnOprtnClick();

    QVector<TSclName> list_;
    bool activated_ = false;
};

}  // namespace UnitSpclScl
