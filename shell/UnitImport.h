#pragma once
// The import dialog: subjects and result rows from another installation's database, with the
// panel that maps the other installation's attributes and values onto the shell's own.

#include <QDialog>
#include <array>
#include <functional>

#include "ShellImport.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace shell {

class TFormTest;

class TFormImport : public QDialog {
    Q_OBJECT
public:
    explicit TFormImport(TFormTest& main, QWidget* parent = nullptr);

    // The card of the first subject imported, 0 when none.
    int firstImported() const { return counts_.firstNoSbj; }

    // Commands (also reached through the buttons and grids).
    void openSource();
    void openAttributePanel();
    void closeAttributePanel();
    void importNow();
    void toggleMark(int row);
    // Chooses entry index of the target list (0 "новый", then the cards) for source row.
    void chooseTarget(int row, int index);
    void markSubjects(int choice);  // 0 all, 1 new, 2 in the card index, 3 none
    void showAttribute(int i);       // 1..6
    void mapAttribute(int i, int target);  // 0 not imported
    void chooseValue(int row, int index);  // index of ListBoxVal (0 new value)
    void autoMatch();
    void acceptValues();
    void initializeMaps();
    void showSourceInfo();

    // Asks for the other installation's database file.
    std::function<QString()> chooseFile;

    QLabel* lblExpo = nullptr;
    QLabel* lblImpSbj = nullptr;
    QPushButton* BtnOpen = nullptr;
    QPushButton* BtnDPS = nullptr;
    QPushButton* btnImport = nullptr;
    QTableWidget* SbjGrid = nullptr;
    QListWidget* ListBoxSbj = nullptr;
    QGroupBox* RGrSbj = nullptr;
    QButtonGroup* RGrSbjButtons = nullptr;
    QListWidget* CBoxImport = nullptr;
    QGroupBox* RGrSel = nullptr;
    QButtonGroup* RGrSelButtons = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QProgressBar* ProBar = nullptr;

    QFrame* PnlDPS = nullptr;
    QLabel* lblDPSs = nullptr;
    QLabel* lblDPSa = nullptr;
    QTableWidget* strgDPSNM = nullptr;
    QListWidget* ListBoxNm = nullptr;
    QTableWidget* strgDPSVal = nullptr;
    QListWidget* ListBoxVal = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnAvto = nullptr;
    QPushButton* btnAcceptDps = nullptr;
    QPushButton* btnCloseDps = nullptr;
    QPushButton* btnHelpDps = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The subject list with its heads and choices; the attribute panel takes its place while
    // open, so the dialog keeps a width that fits the screen.
    QWidget* subjectPart_ = nullptr;
    void askAboutPresentRows(ImportRun& run);
    void noteStoredCards(const ImportRun& run);
    void reportFailure(const ImportRun& run, const db::Error& e);
    QString sourceText(int s) const;
    QString cardText(int index) const;
    void buildTargetList();
    void fillAttributeGrid();
    void setValueRow(int row, int score, const QString& shellText, int noPro);
    void updateImportButton();
    void setOperationsEnabled(bool on);
    int checkedTests(QVector<int>* tests = nullptr) const;

    TFormTest& main_;
    ImportSource src_;
    bool open_ = false;
    QVector<int> matches_, targets_;
    QVector<bool> marked_;
    int markedCount_ = 0;
    QVector<int> offered_;
    QVector<QPair<int, QString>> cards_;  // the target list after "новый"
    bool cardsBuilt_ = false;
    std::array<AttributeMap, 6> maps_;
    int attr_ = 0;                        // the source attribute whose values are shown
    QVector<SourceValue> shellValues_;    // values of its shell attribute
    bool valuesChanged_ = false;          // value choices not yet accepted
    bool changed_ = false;
    ImportCounts counts_;
};

}  // namespace shell
