#pragma once
// The compatibility windows of the interpersonal relations questionnaire: the dyads of one
// subject with each other subject of the card index (TFormComp) and every subject with the
// group of the others (TFormGrp), over the subjects the card index shows (the main window
// restricts it to the selected ones), with the percentage grid of one dyad or of the means,
// per-area thresholds, the row choice, a printed report and a text file.

#include <QDialog>

#include "BrantisCompat.h"
#include "framework/windows/FormWidgets.h"
#include "BrantisReport.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace db {
class Table;
}

namespace brantis {

// What both windows share: the members, the percentage grid, the thresholds, the row choice,
// the dates of the current subject and the buttons.
class CompWindow : public QDialog {
    Q_OBJECT
  public:
    const QVector<CompMember>& members() const { return members_; }

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblDiad = nullptr;
    QTableWidget* strGridCr = nullptr;
    QTableWidget* strGridComp = nullptr;
    QSpinBox* Lvl[3] = {};
    QButtonGroup* RG = nullptr;
    QTableView* DBDate = nullptr;
    QPushButton *btnPrint = nullptr, *btnText = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

    // "TXT-Запись": the window's lines (each file line).
    virtual QStringList textLines() const = 0;
    // "Печать": the report's content.
    virtual CompReportContent reportContent() const = 0;
    void writeText();
    void print();
    // The row choice (0 first, 1 marked, 2 last).
    void chooseRows(int choice);

  protected:
    CompWindow(QWidget* owner, db::Table& sbj, db::Table& rslt, const QString& caption,
               int helpContext);
    // Reads the members with the row choice in force; false (after the message) with fewer
    // than two.
    bool loadMembers(const QString& tooFew);
    // The index of the main window's subject among the members, 0 when it is not one.
    int currentMember() const;
    // Makes member i the current subject of the card index (its dates in DBDate).
    void locateMember(int i);
    virtual void recalc() = 0;
    virtual void levelChanged(int area) = 0;
    void setCompCells(int area, const std::optional<std::array<CompValue, 4>>& values);
    QStringList compTextLines() const;
    QList<std::array<QString, 3>> compCells() const;
    QStringList compRowTitles() const;
    QString cell(const QTableWidget* grid, int row, int column) const;
    // Makes a grid of one row per member show only the rows in view, its cells from text.
    UnitC0mm0n::RowsInView* rowsInView(QTableWidget* grid, UnitC0mm0n::RowsInView::Text text);

    db::Table& sbj_;
    db::Table& rslt_;
    QVector<CompMember> members_;
    bool active_ = false;
    QWidget* body_ = nullptr;
};

class TFormComp : public CompWindow {
    Q_OBJECT
  public:
    TFormComp(QWidget* owner, db::Table& sbj, db::Table& rslt);

    QLabel* LblSbj = nullptr;
    QTableWidget* strGridSbj = nullptr;

    int reference() const { return ref_; }
    int other() const { return other_; }
    // A click on a row of the reference list or of the dyad grid.
    void chooseReference(int row);
    void chooseOther(int row);

    QStringList textLines() const override;
    CompReportContent reportContent() const override;

  protected:
    void recalc() override;
    void levelChanged(int area) override;

  private:
    void showMarks(int area);
    UnitC0mm0n::RowsInView* dyadRows_ = nullptr;
    DyadGrid grid_;
    int ref_ = 0;
    int other_ = 0;
};

class TFormGrp : public CompWindow {
    Q_OBJECT
  public:
    TFormGrp(QWidget* owner, db::Table& sbj, db::Table& rslt);

    QLabel* Label2 = nullptr;
    QTableWidget* strGrid1 = nullptr;

    bool subjectMode() const { return subjectMode_; }
    int reference() const { return ref_; }
    // A click on a subject's row, on the group's row.
    void chooseSubject(int row);
    void chooseGroup();

    QStringList textLines() const override;
    CompReportContent reportContent() const override;

  protected:
    void recalc() override;
    void levelChanged(int area) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void showMarks(int area);
    void showChoice();
    UnitC0mm0n::RowsInView* groupRows_ = nullptr;
    GroupGrid grid_;
    int ref_ = 0;
    bool subjectMode_ = true;
    QChar separator_;
};

}  // namespace brantis
