#pragma once
// The attribute editor: the caption of one subject attribute and its list of values.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class Table;
class TableModel;
}  // namespace db

namespace shell {

class TFormTest;

class TFormEditPro : public QDialog {
    Q_OBJECT
public:
    // k: the attribute 1..6 of the main window's card.
    TFormEditPro(TFormTest& main, int k, QWidget* parent = nullptr);

    void addValue();
    void deleteValue();

    QLineEdit* DBEditName = nullptr;
    QTableView* DBGridDPS = nullptr;
    QLabel* DBNo = nullptr;
    QPushButton* btnNewDPS = nullptr;
    QPushButton* btnDelDPS = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnHelp = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    void postCaption();

    TFormTest& main_;
    int k_;
    db::Table* values_;
    db::Table* names_;
    db::TableModel* model_ = nullptr;
};

}  // namespace shell
