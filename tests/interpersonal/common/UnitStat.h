#pragma once
// The mean-and-SD norm editor of the interpersonal pair: the sets of the program's norm table
// shown one at a time (a mean and an SD per scale, name, comment, age, sample size, sex), saved
// over, saved as new, renamed, deleted, or made from the complete testings of the card index.
// The built-in sets (the table's first rows) may be renamed but are never changed or deleted.
// One window serves both programs; NormTableSetup says what differs.

#include <QDialog>
#include <functional>

#include "MeanSdNorms.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace db {
class Table;
}

namespace interpersonal {

class TFormStat : public QDialog {
    Q_OBJECT
  public:
    // The complete testings of the sample "Создать по выборке" takes; db::Error passes.
    using SampleFn = std::function<QVector<NormSampleRow>()>;

    // norms: the program's open norm table. normIndex: the set in force in the main window (it
    // is shown first); normCount: the rows the main window counted. helpDir: the folder of the
    // program's help file.
    TFormStat(QWidget* owner, const NormTableSetup& setup, db::Table& norms, int normIndex,
              int normCount, SampleFn sample, const QString& helpDir);

    // The set in force in the main window (lowered when a set listed before it is deleted),
    // the sets counted, and the set selected in the editor.
    int normIndex() const { return normIndex_; }
    int normCount() const { return normCount_; }
    int selectedIndex() const { return selected_; }

    QComboBox* cbNorm = nullptr;
    QLabel* LblTab = nullptr;
    QTableWidget* StrGrid = nullptr;
    QLineEdit* EditMn = nullptr;
    QLineEdit* EditCom = nullptr;
    QLineEdit* EditAge = nullptr;
    QSpinBox* EditSample = nullptr;
    QButtonGroup* RGSex = nullptr;
    QPushButton *btnClose = nullptr, *BtnSave = nullptr, *BtnNew = nullptr, *btnDelete = nullptr,
                *BtnClear = nullptr, *btnSample = nullptr, *btnHelp = nullptr;

    // Commands.
    void chooseSet(int index);  // cbNorm
    bool save();                // "Сохранить"
    bool saveAsNew();           // "Сохранить как новую"
    bool rename();              // "Переименовать"
    bool deleteSet();           // "Удалить"
    void setFromSample();       // "Создать по выборке"

    void reject() override;  // "Закрыть" and the window's close

  private:
    void buildUi();
    void showSet(const MeanSdNormSet& set);
    void loadSelected();
    void setButtons(bool save, bool rename);
    void edited();
    bool isBuiltIn(int index) const { return index >= 0 && index < setup_.builtIn; }
    // Another listed set named name (case ignored), other than except.
    bool nameTaken(const QString& name, int except) const;
    // The validation of both save buttons; the set to store, or nothing (told why).
    bool validate(bool asNew, MeanSdNormSet* out);
    void setCells(const QStringList& means, const QStringList& sds);

    NormTableSetup setup_;
    db::Table& norms_;
    SampleFn sample_;
    QString helpDir_;
    QVector<MeanSdNormSet> sets_;
    int normIndex_ = 0;
    int normCount_ = 0;
    int selected_ = -1;
    bool filling_ = false;
};

}  // namespace interpersonal
