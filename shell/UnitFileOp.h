#pragma once
// The battery dialog: opens, saves and deletes named test batteries in BatteryTest.db.

#include <QDialog>
#include <QString>

#include "db/Database.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class Table;
class TableModel;
}  // namespace db

namespace shell {

class TFormFileOp : public QDialog {
    Q_OBJECT
public:
    enum Mode { ModeOpen = 0, ModeSave = 1, ModeSaveAs = 2 };
    // bits and batteryName are the main window's battery and the name it shows; the dialog
    // changes them when it opens or saves a battery. Throws db::Error when the table is missing.
    TFormFileOp(const db::DatabasePtr& database, int mode, QByteArray& bits, QString& batteryName,
                QWidget* parent = nullptr);

    // Whether the dialog opened a battery (mode 0).
    bool found() const { return found_; }

    db::Table* tblBat = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* EditName = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    // Positions the table on the battery named exactly name; with prefix, on the first whose
    // name begins with it when none has exactly that name.
    bool findBattery(const QString& name, bool prefix);
    void act();
    void deleteBattery();
    void writeBits();
    bool askOverwrite(const QString& name);

    int mode_;
    QByteArray& bits_;
    QString& batteryName_;
    db::TableModel* model_ = nullptr;
    bool found_ = false;
};

}  // namespace shell
