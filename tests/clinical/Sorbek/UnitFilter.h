#pragma once
// The battery's subject filter ("Фильтрация"): attribute values, sex and birth dates filter the
// card index by text; the age at testing and the testing status of the running instrument are
// tested on the subjects' rows, their outcome kept in each subject's StrComm. The criteria live
// for the run and can be saved in, and loaded from, the instrument's options record.

#include <QDialog>
#include <array>

#include "SorbekFilter.h"
#include "db/Database.h"

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QSpinBox;

namespace db {
class Table;
}
namespace UnitC0mm0n {
class DateField;
}

namespace sorbek {

// The criteria of the run (not loaded at start).
FilterBlock& FilterCriteria();

class TFormFilter : public QDialog {
    Q_OBJECT
  public:
    // sbj: the main window's card index, filtered here; filterOn: the battery's filter flag.
    TFormFilter(QWidget* owner, const db::DatabasePtr& database, db::Table& sbj, int noExp,
                int noTest, bool& filterOn);

    std::array<QCheckBox*, 10> CheckBox{};
    std::array<QListWidget*, 6> CListBox{};
    QButtonGroup* RGSex = nullptr;
    UnitC0mm0n::DateField* MaskEdit1 = nullptr;
    UnitC0mm0n::DateField* MaskEdit2 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QButtonGroup* RGRslt = nullptr;

    // "Фильтровать": true when a filter is in force and the window closed.
    bool apply();
    // Takes the criteria into the program's filter block; a birth date that is no date takes
    // nothing, focuses its field and returns false (the caller says so, once).
    bool collect();
    void load();
    void save();

  private:
    void fill();

    db::DatabasePtr database_;
    db::Table& sbj_;
    int noExp_, noTest_;
    bool& filterOn_;
    std::array<QVector<int>, 6> listCodes_;  // NoPro of each list item
};

}  // namespace sorbek
