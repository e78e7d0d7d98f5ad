#pragma once
// The battery's display settings: the nine colours and the items per page of its test screen,
// edited on a drawn sample, in force at once for the run and stored on "Сохранить" in the
// instrument's options record (ptsdOptn) and the test's record of tblInit.DB.

#include <QDialog>
#include <array>

#include "db/Database.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace sorbek {

class SettingsSample;

// Writes the screen settings into the options record of the instrument (the filter criteria in
// the record are kept) and into record noTest of tblInit.DB (ClWnd, ClFrm, FntPrss, FntFree),
// in one transaction: a database error stores nothing and goes on.
void StoreScreenSettings(const db::DatabasePtr& database, int noExp, int noTest,
                         const std::array<qint32, 10>& settings);

class TFormOptn : public QDialog {
    Q_OBJECT
  public:
    // settings: the settings in force, changed in place.
    TFormOptn(QWidget* owner, const db::DatabasePtr& database, int noExp, int noTest,
              std::array<qint32, 10>& settings);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    SettingsSample* PaintBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* btnInit = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnSave = nullptr;

    // A colour of the sample chosen for element (the colour dialog's outcome).
    void setElement(int element, qint32 colour);

  private:
    void save();

    db::DatabasePtr database_;
    int noExp_, noTest_;
    std::array<qint32, 10>& set_;
};

}  // namespace sorbek
