#pragma once
// The parts of a test program's main window that every program builds alike: the card-index
// panel, the subject card with its typed fields, the subject filter commands, the windows run
// over the selected subjects and the question that starts a testing.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/windows/ReportBands.h"
#include "framework/windows/SubjectCard.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/core/UnitTextFile.h"
#include "db/Database.h"

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace db {
class Table;
}

namespace UnitC0mm0n {

class TestProgramStartup;

// The black ground the main window's panels lie on, made the window's central widget.
QFrame* BuildMainGround(QMainWindow* window);

// The card index: the title bar "Картотека" with the subject count, the filter buttons, the
// card's store button, help and exit; the subject grid; "Найти" with the find box.
struct CardIndexPanel {
    QFrame* PnlDb = nullptr;
    QLabel* lblSbjCount = nullptr;
    QToolButton* btnFilter = nullptr;
    QToolButton* BtnUndoFltr = nullptr;
    QToolButton* DBNavigator1 = nullptr;  // stores the typed card
    QToolButton* btnHelpK = nullptr;
    QToolButton* btnExit = nullptr;
    QTableView* DBGridSbj = nullptr;
    QLineEdit* EditFind = nullptr;
};
// Where the title bar puts the subject count: before "filter, undo" or after "undo, filter".
enum class CardIndexBar { CountFirst, FiltersFirst };
// Builds the panel into the window's members (a main window derives from the struct).
void BuildCardIndexPanel(QWidget* parent, CardIndexPanel& into,
                         CardIndexBar order = CardIndexBar::CountFirst);

// The result rows of the results panel, in its grid: the title bar (column 1, row 2) with "+"
// (a new testing) and help, and the grid of rows under it (row 3, which takes the height; its
// column takes the width). The grid's keys go to keys first; its popup menu is asked for.
struct ResultRowsParts {
    QLabel* title = nullptr;
    QToolButton* BtnNewT = nullptr;
    QToolButton* help = nullptr;
    QTableView* rows = nullptr;
};
ResultRowsParts BuildResultRows(QWidget* panel, QGridLayout* grid, const QString& title,
                                const QString& helpName, const QString& rowsName, QObject* keys);
// Enter and a double click on a result row toggle its mark (toggle); the rows' popup menu, the
// one popup gives when asked, opens where it was asked for.
void WireResultRows(QTableView* rows, const std::function<void()>& toggle,
                    const std::function<QMenu*()>& popup);

// The raw scores at the top of the results panel, over span columns of its grid: "Сырые баллы"
// with the answered count at the right (row 0) and the one-row grid of scores (row 1), the
// columns headed by headers (when given) and each wide enough for scoreSample and its heading.
struct RawScoreParts {
    QLabel* lblNoAnsw = nullptr;
    QTableWidget* GridScl = nullptr;
};
RawScoreParts BuildRawScores(QWidget* panel, QGridLayout* grid, int columns, int span,
                             const QString& scoreSample, const QStringList& headers);

// For outputs that a result without answers cannot give: true, after the plain message
// "Пустая запись" over window, when none of its items is answered.
bool RefusedAsEmpty(QWidget* window, int answered);

// The maroon "СТАРТ" button that starts a testing (pnlStart), at least 48 high.
QPushButton* BuildStartButton(QWidget* panel);

// "Картотека": the card index's export, filter and filter undo, and the "Сортировка" submenu
// (filled when the card index is bound to its table).
struct CardIndexMenu {
    QAction *MkExport = nullptr, *MkFilter = nullptr, *mnUndoFltR = nullptr;
    QMenu* mnSort = nullptr;
};
CardIndexMenu AddCardIndexMenu(QMenuBar* bar, QObject* owner,
                               const std::function<void()>& exportIndex,
                               const std::function<void()>& filter,
                               const std::function<void()>& undo);

// The description that lies over the subject card's fields when shown: a title bar (the kind,
// and, when asked for, the name of what is described), the close button, the score and the
// text. Built hidden.
struct DescriptionPanel {
    QFrame* frame = nullptr;
    QLabel* PnlScl = nullptr;   // the kind of what is described
    QLabel* NmScale = nullptr;  // its name; null without one
    QToolButton* btnMaxPnl = nullptr;
    QLabel* lblScore = nullptr;
    QTextEdit* text = nullptr;
};
DescriptionPanel BuildDescriptionPanel(QWidget* parent, const QString& name,
                                       const QString& textName, bool withName);

// The subject card's components: the test's name, "Испытуемый №" with the number, the typed
// fields (name, sex, birth date, note), the testing date, the age, the six attributes and the
// age button. A main window derives from the struct; SubjectCardPanel builds and runs them.
struct SubjectCardWidgets {
    QFrame* PanelSBJ = nullptr;
    QLabel* lblTestName = nullptr;
    QLineEdit* RegNo = nullptr;
    QToolButton* btnHelpS = nullptr;
    QFrame* PnlAncet = nullptr;
    QLineEdit* DBEditNm = nullptr;
    QLineEdit* EditSex = nullptr;
    DateField* EditBDay = nullptr;
    QLineEdit* DBEditDate = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* lblPro[6] = {};
    QLabel* BoxLbl[6] = {};
    QLineEdit* DBEditNote = nullptr;
    QToolButton* DBNvgtr = nullptr;  // "Обновить возраст"
};

// The typed fields of a subject card (name, sex, birth date, note) at work: what is typed is
// stored only by post(), whole or not at all.
class TypedCardFields : public QObject {
    Q_OBJECT
  public:
    TypedCardFields(QLineEdit* fio, QLineEdit* sex, QLineEdit* birthDay, QLineEdit* note,
                    QObject* owner);

    // The card of the current subject, nothing typed pending.
    void fill(const db::Table& sbj);
    bool dirty() const { return dirty_; }
    // Stores what was typed (StoreTypedCard); a refusal or a database error is shown to
    // window. Stored also when nothing typed was pending.
    enum class Post { Stored, Refused, Failed };
    Post post(QWidget* window, db::Table& sbj, db::Table& rslt);

  private:
    QLineEdit *fio_, *sex_, *birthDay_, *note_;
    bool dirty_ = false;
    bool filling_ = false;
};

// The subject card at work: what is typed is stored only by post(), whole or not at all.
class SubjectCardPanel : public QObject {
    Q_OBJECT
  public:
    // Builds the card into widgets, on parent.
    SubjectCardPanel(QWidget* parent, const QString& testName, SubjectCardWidgets& widgets,
                     QObject* owner);

    // Lays overlay over the typed fields (a description, say), hidden until shown.
    void addOverlay(QWidget* overlay);

    // The card of the current subject, nothing typed pending.
    void fill(const db::Table& sbj);
    bool dirty() const { return typed_->dirty(); }
    using Post = TypedCardFields::Post;
    Post post(QWidget* window, db::Table& sbj, db::Table& rslt) {
        return typed_->post(window, sbj, rslt);
    }
    // "Обновить возраст": the stored ages of the subject's rows follow the dates (a database
    // error is shown to window), then the age is shown anew.
    void updateRowAges(QWidget* window, db::Table& sbj, db::Table& rslt);
    // The age at the current row's date, from the dates and never written; a pair of dates that
    // gives none is reported.
    void showAge(QWidget* window, const db::Table& sbj, const db::Table& rslt);
    // The captions of the six attributes (fields Fld1..Fld6 of the names table).
    void showAttributeCaptions(const db::Table& names);
    // The values of the current subject's attributes (at most 64 characters).
    void showAttributes(const db::Table& sbj, db::Table& proGroup);
    // The current row's testing date.
    void showTestingDate(const db::Table& rslt);
    // The subject part of a result text, as the card shows it.
    RsltTextSubject textSubject(const db::Table& sbj, const db::Table& rslt) const;
    // The subject band of a printed report, with the age the card shows.
    ReportSubject reportSubject(const db::Table& sbj, const db::Table& rslt) const;

  private:
    SubjectCardWidgets& w_;
    QGridLayout* stack_ = nullptr;
    TypedCardFields* typed_ = nullptr;
};

// The start-up up to the open tables: the shell's start parameter, the database, then open
// (database errors are shown to window and end the start). False when the program must end.
bool OpenProgram(TestProgramStartup& startup, QWidget* window, const QString& startParam,
                 db::DatabasePtr& database, const std::function<void()>& open);
// The subject table and the test's result rows; the rows are linked before they open, so that
// only the current subject's rows are ever read.
void OpenSubjectTables(const db::DatabasePtr& database, const QString& resultTable,
                       QObject* owner, std::unique_ptr<db::Table>& sbj,
                       std::unique_ptr<db::Table>& rslt);
// The attribute value lists (opened list by list when read) and the attribute captions.
void OpenAttributeTables(const db::DatabasePtr& database, QObject* owner,
                         std::unique_ptr<db::Table>& proGroup, std::unique_ptr<db::Table>& names);

// "Фильтр ...": FilterOn set, the filter window over both tables; when no filter is in force
// afterwards, both tables go back to the rows that were current.
void RunSubjectFilter(QWidget* owner, db::Table& sbj, db::Table& rslt,
                      const QStringList& captions,
                      FilterButtons buttons = FilterButtons::ResetAndClose);
// "Отменить фильтр": both tables unfiltered, FilterOn cleared.
void UndoSubjectFilter(db::Table& sbj, db::Table& rslt);

// Runs window over the card index restricted to the selected subjects (every subject when none
// is selected), RefreshOn off meanwhile; afterwards (also when window throws) the card index has
// its filter back and both tables stand on the rows that were current.
void WithSelectedSubjects(db::Table& sbj, db::Table& rslt, const std::function<void()>& window);

// "Тест...": what becomes of the current row's answers. A complete row refuses a new testing
// with the message complete (information). An incomplete one asks unfinished (Yes continues,
// No starts afresh, Cancel stops). SaveChoice: 1 to continue, or afresh on an existing row;
// else 0. Unless stopped, the globals of the testing are set from the current row (CurRsltSumm,
// CurRsltDate, no instruction suffix, no time shown).
enum class TestingStart { Stop, Resume, Afresh };
TestingStart AskTestingStart(QWidget* owner, int answered, int items, const QString& complete,
                             const QString& unfinished, const db::Table& rslt);

}  // namespace UnitC0mm0n
