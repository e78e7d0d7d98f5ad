#pragma once
// The list of stored norm sets that the norm editor opens for opening, saving, deleting and
// adding a set, chosen by name.

#include <QDialog>
#include <QVector>

#include "RavNorms.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace matrices {

class TFormAddNorm;

class TFormListOp : public QDialog {
    Q_OBJECT
public:
    explicit TFormListOp(TFormAddNorm* editor);

    QListWidget* ListOpen = nullptr;
    QLineEdit* NmEdit = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    int SelIndex = -1;
    void ListAction();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void activate();
    void fill();
    bool FindListName(const QString& name);
    void select(int index);
    void AddNormSet();
    void ReplaceNormSet();
    void deleteSet();

    TFormAddNorm* editor_;
    QVector<StoredNormSet> sets_;
    bool activated_ = false;
};

}  // namespace matrices
