#pragma once
// The battery's norm editor ("Редактор норм") over the norm sets of the running instrument in
// ptsdNorm3, and the record selection ("Отбор записей") that chooses which testings of each
// subject enter a sample.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "PtsdDefs.h"
#include "SorbekScoring.h"
#include "db/Database.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace db {
class Table;
}

namespace sorbek {

// Which testings of a subject enter a sample: 0 the first, 1 every one, 2 the first marked,
// 3 every marked; -1 after the dialog was closed without "Ok".
inline int SampleRule = 0;

class TFormSlctRec : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSlctRec(QWidget* owner, int noTest);
    QButtonGroup* rules = nullptr;
    QPushButton* btnOk = nullptr;
};
// Shows the record selection; false (the rule as it was) when it was closed without "Ok".
bool AskSampleRule(QWidget* owner, int noTest);

// One norm set as the editor keeps it.
struct NormSetData {
    QString name, comment, age;
    int sex = 2, sample = 0;
    ptsd::NormRows rows;
};

// The sample of the card index (as filtered) under rule: per subject its complete testings of
// the instrument in table order, the first only or the marked ones as the rule says.
NormAccumulator SampleNorms(const BatteryKeys& keys, const db::Table& subjects,
                            const db::Table& results, int rule);

class TFormNorm : public QDialog {
    Q_OBJECT
  public:
    // inUse: the list index of the set the main window compares with (-1 none).
    TFormNorm(QWidget* owner, const db::DatabasePtr& database, const BatteryKeys& keys, int noTest,
              const db::Table& subjects, int inUse);
    ~TFormNorm() override;

    QTableWidget* StrGrid = nullptr;
    QLineEdit* EditMn = nullptr;
    QLineEdit* EditCom = nullptr;
    QLineEdit* EditAge = nullptr;
    QSpinBox* EditSample = nullptr;
    QButtonGroup* RGSex = nullptr;
    QComboBox* cbNorm = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnClear = nullptr;
    QPushButton* BtnCreat = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;

    int normSetCount() const;
    bool changed() const { return changed_; }

    void saveSet(bool asNew);
    void renameSet();
    void deleteSet();
    bool createFromSample(int rule);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void fillList();
    void selectSet(int index);
    void showSet(const NormSetData& d);
    bool collect(bool asNew, NormSetData& out);
    bool nameTaken(int skip);
    bool currentBuiltIn() const;
    void markChanged(bool rename);
    bool confirmClose();

    db::DatabasePtr database_;
    BatteryKeys keys_;
    int noTest_;
    const db::Table& subjects_;
    std::unique_ptr<db::Table> norms_;
    int inUse_;
    int listIndex_ = -1;
    bool changed_ = false;
    bool filling_ = false;
};

}  // namespace sorbek
