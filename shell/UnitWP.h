#pragma once
// The work places window: registers the computers where network sessions run, switches them
// active or inactive, links subjects to them, and imports a work place's result by hand.

#include <QDialog>
#include <QTimer>
#include <array>

#include "db/Table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace shell {

class TFormWP : public QDialog {
    Q_OBJECT
public:
    // subjects: NoSbj of the card index's rows in its filter and order.
    TFormWP(db::DatabasePtr database, QVector<int> subjects, const QString& rootDir,
            QWidget* parent = nullptr);
    ~TFormWP() override;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* ListBoxWP = nullptr;
    QLabel* lblNoCmptr = nullptr;
    QLineEdit* EditWP = nullptr;
    QLineEdit* EditCompName = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QLabel* lblExp = nullptr;
    QPushButton* lblImport = nullptr;
    QTableWidget* linkList = nullptr;
    QPushButton* btnLink = nullptr;
    QPushButton* btnDelLink = nullptr;
    QComboBox* CBoxAvtoLink = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer Timer000;

    bool loaded() const { return loaded_; }
    int slotWp(int slot) const { return slots_[slot]; }
    int activeCount() const { return active_; }

    // The commands of the window.
    void loadStep();
    void selectSlot(int slot);
    void setActive(int slot, bool on);
    // Adds the work place whose program file the operator chose.
    void addWorkPlace(const QString& programFile);
    void deleteWorkPlace();
    void renameWorkPlace();
    void linkSubject();
    void unlinkSubject();
    void autoLink(int mode);  // 0 in turn, 1 in blocks
    void importResult();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool locateWp(int noWp);
    bool locateSubject(int row);
    void showContent();
    void refreshCounts();
    void colourLinks();
    QString nameOf(int noWp);
    bool isActive(int noWp);
    void setComputerCell(int row, const QString& text);

    db::DatabasePtr db_;
    db::Table pathWp_;
    db::Table sbj_;
    db::Table rslt_;
    QString rootDir_;
    QVector<int> subjects_;
    std::array<int, 32> slots_{};
    int registered_ = 0;
    int active_ = 0;
    int selected_ = 0;
    int loadRow_ = 0;
    bool loaded_ = false;
    bool started_ = false;
    bool updating_ = false;
    // What the selected work place holds, for the import.
    int wpNoSubject_ = 0;
    int wpNoTest_ = 0;
    int wpDest_ = 0;
    QString wpFio_;
};

}  // namespace shell
