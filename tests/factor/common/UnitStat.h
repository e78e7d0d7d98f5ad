#pragma once
// The sten norm editor of both factor programs: a norm set shown as means and standard
// deviations per factor with the raw-score range of every sten; sets edited, added, deleted,
// made from the sample of the card index or fitted to a typed sten table. The sets that ship
// with the installation are shown but neither saved over nor deleted.

#include <QDialog>

#include "NormSets.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Table;
}

namespace factor {

class TFormStat : public QDialog {
    Q_OBJECT
  public:
    // norms: the variant's norm table; sbj and rslt: the card index as the sample (only read).
    // activeIndex: the set in force in the main window, shown first.
    TFormStat(QWidget* owner, Build build, int variant, db::Table& norms, const db::Table& sbj,
              const db::Table& rslt, int activeIndex);

    QLineEdit* EditName = nullptr;
    QLineEdit* EditAge = nullptr;
    QComboBox* cbSex = nullptr;
    QLineEdit* EditVal = nullptr;
    QLineEdit* EditCom = nullptr;
    QTableWidget* GridX = nullptr;
    QTableWidget* GridStans = nullptr;
    QComboBox* cbNorm = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnAddN = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QAction *mnAdd = nullptr, *mnDelete = nullptr, *mnSave = nullptr, *mnExit = nullptr;
    QAction *mnNew = nullptr, *mnBySample = nullptr, *mnByStens = nullptr, *mnStens = nullptr;
    QAction *mnAlign = nullptr, *mnAlignShift = nullptr, *mnHelp = nullptr;

    int activeIndex() const { return index_; }
    const NormList& list() const { return list_; }
    bool saved() const { return saved_; }

    // Commands.
    bool saveCurrent();        // "Сохранить"
    bool addAsNew();           // "Добавить норму"
    void newNorm();            // "новую норму", "Новая норма"
    void normBySample();       // "норму по выборке"
    void normByStenTable();    // "норму по стеновой таблице"
    void stenTable();          // "таблицу стенов"
    void deleteNorm();         // "Удалить норму", "Удалить"
    void alignCells(bool shift);

    void reject() override;

  private:
    void buildUi();
    void buildMenu();
    void loadList();
    void showSet(int index);
    void showRecord(const NormRecord& rec, const QVector<StenBounds>& bounds);
    void showStens(const QVector<StenBounds>& bounds);
    void setSaved(bool saved);
    void changed();
    // The unsaved-changes question; false when the caller must stop.
    bool askSaveChanges();
    // Reads the X/SD grid; false (message shown, cell focused) on a wrong cell.
    bool readGridX(QVector<qint32>* means, QVector<qint32>* sds, qint32* divisor);
    bool readRecord(NormRecord* rec, bool forNew);
    bool store(int index);  // -1: a new set
    NormRecord blankRecord() const;
    void fillGridX(const QVector<qint32>& means, const QVector<qint32>& sds, qint32 divisor);

    Build build_;
    int variant_;
    db::Table& norms_;
    const db::Table& sbj_;
    const db::Table& rslt_;
    NormList list_;
    int index_ = 0;
    bool saved_ = true;
    bool filling_ = false;
};

}  // namespace factor
