#pragma once
// The network options dialog: how fast the session monitor polls, whether the assignment table
// replaces unreachable work places when it opens, and whether work places are reset when a
// session closes.

#include <QDialog>

#include "NetOptions.h"
#include "db/Table.h"

class QCheckBox;
class QPushButton;
class QScrollBar;

namespace shell {

class TFormInitNet : public QDialog {
    Q_OBJECT
public:
    // options: the shell's options, updated when 'Принять' stores new ones; tblInit: the
    // display-settings table that keeps them.
    TFormInitNet(NetOptions& options, db::Table& tblInit, const QString& rootDir,
                 QWidget* parent = nullptr);

    QScrollBar* sbSpeed = nullptr;
    QCheckBox* CBoxInput = nullptr;
    QCheckBox* CBoxOutput = nullptr;
    QPushButton* btnInit = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnHelpK = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showValues(const NetOptions& o);
    NetOptions& options_;
    db::Table& tblInit_;
    QString rootDir_;
    NetOptions working_;
    bool loading_ = false;
};

}  // namespace shell
