#pragma once
// The subject filter window of a test program: restricts the card index to the subjects of an
// age range at testing, a sex, whether they did this test, and chosen attribute values. The
// criteria stay in FltState for the run. The test-status and age criteria are evaluated per
// subject into StrComm (the card index then filters on "(StrComm=1)"); the age criterion also
// filters the result rows. A refused filter, or one that no subject passes, leaves the filter
// in force before as it was, StrComm included.

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>

#include "db/Database.h"

class QVBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace db {
class Table;
}

namespace UnitC0mm0n {

// "((Age>=from) and (to>=Age))", or for a range through the end (to < from)
// "((to>=Age) or (Age>=from))".
QString FilterAgeText(int fromMonths, int toMonths);
// Whether v lies in the range from..to, bounds included; a range whose lower bound is above
// its upper bound wraps round: v >= from or v <= to.
inline bool InFilterRange(int v, int from, int to) {
    return from <= to ? (from <= v && v <= to) : (v >= from || v <= to);
}
// The clause of attribute k (1..6) over the chosen codes: "Group<k>=c1", then for each next
// code "(<clause>) or Group<k>=c"; codes of 0 or less are skipped. Empty with none left.
QString FilterAttrClause(int k, const QVector<int>& codes);
// Appends the next attribute clause to the text so far.
QString JoinAttrClause(const QString& text, const QString& clause);

// The status pass: StrComm of every subject of the subject table := 1 when it passes, else 0,
// written only where it changes, within the caller's transaction. A subject passes as follows:
// without a result row (within the age range when ageOn) only when ageOn is off and notTested
// is set; with one, when neither status box is set, or onlyTested and its status character at
// noTest is not "0", or notTested and it is "0". Reads in bulk; writes nothing but StrComm.
void MarkFilterStatus(const db::DatabasePtr& database, const QString& sbjTable,
                      const QString& rsltTable, bool ageOn, const QString& ageText,
                      bool onlyTested, bool notTested, int noTest);
// The walk under it: StrComm of every subject := 1 when pass(NoSbj, Test) holds, else 0,
// written only where it changes, within the caller's transaction.
void MarkSubjects(const db::DatabasePtr& database, const QString& sbjTable,
                  const std::function<bool(int noSbj, const QString& test)>& pass);

// "((F>=from) and (to>=F))" for a field and range, or for a range through the end (to < from)
// "((to>=F) or (F>=from))".
QString FilterRangeText(const QString& field, int from, int to);

// A test program that filters by ranges of its result rows besides the age (the matrices:
// score "Балл" and time limit "Ограничение", in FltState). markRows judges every subject into
// StrComm (and marks what else the program needs) within the window's transaction, from the
// criteria in FltState, and returns the result rows' filter text (empty for none).
struct RowRangeFilter {
    int limitDigits = 3;
    bool series = false;  // the advanced form: panels "I" and "II" choose FltState.FltSeries
    // The score a double click puts into a score field (0: nothing), for the series chosen.
    std::function<int(int fltSeries)> maxScore;
    std::function<QString(db::Table& sbj, db::Table& rslt)> markRows;
};

// The shell's variant of the window: a birth-date range in place of the age range, the test
// status read from the subjects' Test field alone, no result rows to filter, and "Отмена" in
// place of "Сбросить фильтр" and "Закрыть".
struct ShellFilterOptions {
    int noTest = 0;      // the chosen test, 0 with none
    QString testName;    // its display name
    bool female = false; // the current subject's sex chooses the sex button
    QString helpDir;     // the folder of the product help
};

// The buttons under the criteria. ResetAndClose: "Сбросить фильтр" removes the filter, "Закрыть"
// closes. CancelOnly (the interpersonal and clinical programs): "Отмена" only closes, the filter
// in force staying as it was; the main window's own command removes a filter.
enum class FilterButtons { ResetAndClose, CancelOnly };

class TFormFilter0 : public QDialog {
    Q_OBJECT
  public:
    // sbj and rslt: the main window's card index and its result rows; captions: the six
    // attribute captions the main window shows.
    TFormFilter0(QWidget* owner, db::Table& sbj, db::Table& rslt, const QStringList& captions,
                 FilterButtons buttons = FilterButtons::ResetAndClose);
    TFormFilter0(QWidget* owner, db::Table& sbj, const QStringList& captions,
                 const ShellFilterOptions& shell);
    // A test program with ranges of its result rows.
    TFormFilter0(QWidget* owner, db::Table& sbj, db::Table& rslt, const QStringList& captions,
                 const RowRangeFilter& ranges);

    QLabel* lblTest = nullptr;  // the shell's only
    QCheckBox* CBoxAge = nullptr;
    QGroupBox* GrBoxAge = nullptr;
    QLineEdit *EditY0 = nullptr, *EditM0 = nullptr, *EditY1 = nullptr, *EditM1 = nullptr;
    QPushButton *btnFrom = nullptr, *btnTo = nullptr;  // "c" and "по"
    QCheckBox* CBoxSex = nullptr;
    QGroupBox* RGrSex = nullptr;
    QButtonGroup* RGrSexButtons = nullptr;
    QCheckBox* CBox[8] = {};      // 0 tested, 1..6 attributes, 7 not tested
    // The ranges of a RowRangeFilter.
    QCheckBox* CBoxScr = nullptr;
    QLineEdit *EditScr0 = nullptr, *EditScr1 = nullptr;
    QPushButton *btnScrFrom = nullptr, *btnScrTo = nullptr;
    QCheckBox* CBoxLmt = nullptr;
    QLineEdit *EditLmt0 = nullptr, *EditLmt1 = nullptr;
    QPushButton *btnLmtFrom = nullptr, *btnLmtTo = nullptr;
    QPushButton *Exper1 = nullptr, *Exper2 = nullptr;  // the sets the ranges test
    QLabel* lblSeriesBoth = nullptr;                    // "+" while both sets are chosen
    QListWidget* BoxList[7] = {};  // 1..6
    QPushButton* btnFilter = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

    void btnFilterClick();
    void btnCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    TFormFilter0(QWidget* owner, db::Table& sbj, db::Table* rslt, const QStringList& captions,
                 const ShellFilterOptions* shell, const RowRangeFilter* ranges = nullptr,
                 FilterButtons buttons = FilterButtons::ResetAndClose);
    void buildRanges(QVBoxLayout* column);
    void showSeries();
    void activate();
    // The shell: the kept dates from the edits; false (and the message) on one that is not a date.
    bool takeDates();
    // The expression of the ticked criteria, or empty; attribute selections go to FltState.
    QString expression(bool statusPass);
    // Runs the status pass and puts the expression in force; on failure or with nobody passing
    // everything goes back to the filter in force before.
    bool tryFilter(const QString& whole, bool statusPass, const QString& ageText);

    db::Table& sbj_;
    db::Table* rslt_;  // none in the shell
    bool shell_ = false;
    bool cancelOnly_ = false;  // "Отмена" in place of "Сбросить фильтр" and "Закрыть"
    ShellFilterOptions shellOpt_;
    bool hasRanges_ = false;
    RowRangeFilter ranges_;
    QStringList captions_;
    QVector<QVector<int>> codes_;  // per attribute 1..6 the NoPro of each list row
    bool activated_ = false;
    bool decided_ = false;  // a filter was applied or removed
    QString inForce_;       // the card index's filter when the window opened
};

}  // namespace UnitC0mm0n
