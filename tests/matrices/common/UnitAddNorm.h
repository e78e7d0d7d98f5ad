#pragma once
// The norm-set editor: a norm set typed in as a table of percentile thresholds per group, or
// built from the results of the subjects in the card index, stored as a new set, over a stored
// set, or a stored set opened or deleted. Sets that ship with the installation are never
// deleted.

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <array>

#include "RavNorms.h"
#include "db/Database.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QPushButton;
class QAction;

namespace db {
class Table;
}

namespace matrices {

// What the main window gives the editor.
struct NormEditorInput {
    db::DatabasePtr database;
    db::Table* norms = nullptr;  // the form's norm table (the main window's)
    QString rsltTable;
    QString sbjFilter;           // the card index's filter, when one is in force
    bool advanced = false;
    int maxScore = 60;           // the largest score (ItemCount)
    int curSet = 1;              // advanced form: the series the editor starts on
    QStringList attrCaptions;    // the six attribute captions
};

// Kept for the run of the program: the set last opened, saved or added, and the grouping of
// norms made from the sample.
inline int LastIndex = 0;
inline int GroupAttr = 0;
inline int GroupSpan = 0;

class TFormAddNorm : public QDialog {
    Q_OBJECT
public:
    TFormAddNorm(QWidget* owner, const NormEditorInput& in);
    ~TFormAddNorm() override;

    // Components.
    QLineEdit* EditListNm = nullptr;
    QLineEdit* EditTitle = nullptr;
    QLineEdit* EditSource = nullptr;
    QLineEdit* EditSmpl = nullptr;
    QLineEdit* EditLmt0 = nullptr;
    QLineEdit* EditLmt1 = nullptr;
    QLineEdit* EditLmt3 = nullptr;  // advanced form: set II
    QLineEdit* EditLmt4 = nullptr;
    QLineEdit* EditNPoint = nullptr;
    QGroupBox* rgTip = nullptr;
    QButtonGroup* rgTipButtons = nullptr;
    QGroupBox* RaGr = nullptr;
    QButtonGroup* RaGrButtons = nullptr;
    QTableWidget* PTable = nullptr;
    QLabel* lblXLabel = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditG = nullptr;
    QToolButton *btnNew = nullptr, *btnLoad = nullptr, *btnAdd = nullptr, *btnSave = nullptr,
                *btnDelete = nullptr, *btnHelp = nullptr, *btnExit = nullptr;
    QPushButton* btnClose = nullptr;
    QAction *mnNew = nullptr, *mnLoad = nullptr, *mnCreateN = nullptr, *mnSave = nullptr,
            *mnAdd = nullptr, *mnDelete = nullptr;

    // The set in hand (age-group names in the editor's years form while it is here).
    NormRecord& record() { return rec_; }
    QStringList NomNames;  // [0..20]
    bool NormModified = false;
    int curSet() const;    // the series chosen in RaGr, 1..3

    // Commands.
    void btnNewClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnCloseClick();
    void mnCreateNClick();
    void selectCell(int row, int column);

    // For the list dialog.
    const NormEditorInput& input() const { return in_; }
    void ClearNormRecord();
    void ShowNormRecord();
    // The stored set at list position index (from 0) into the set in hand, or the set in hand
    // stored at that position or as a new set. Throws db::Error.
    enum class Store { Append, Read, Replace };
    bool OpenSaveNormSet(Store mode, int index);
    int ListMode = 0;  // 0 open, 1 save, 2 delete, 3 add

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    void activate();
    void SetGroupKind(int kind);
    void StoreGroupName();
    void ShowGroupName();
    bool CheckNumberBox(QLineEdit* box);
    bool ConfirmUnsaved();
    bool TakeNormRecord(NormRecord& out);
    void NormListAction(int mode);
    void rgTipClick(int item);
    int numberOf(QLineEdit* box) const;

    NormEditorInput in_;
    NormRecord rec_;
    int CurCol = 0, CurRow = 1;
    bool activated_ = false;
    bool filling_ = false;  // the window is being filled: no edit counts as a change
    QHash<QLineEdit*, QString> remembered_;  // each number box's text when the focus entered it
    int designWidth_ = 0;
};

}  // namespace matrices
