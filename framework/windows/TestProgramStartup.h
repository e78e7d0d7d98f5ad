#pragma once
// The start-up and close steps that every test program's main window runs, in one piece:
// start parameter and folders, the alias database, the subject and result row named by the
// shell, and the close that always hands control back to the shell by clearing Run in
// tblRun.db. The program supplies its own steps as hooks.
//
// Typical main window:
//   startup_.begin(this, argument)       -> false: message shown, Run cleared; close at once
//   db = startup_.openDatabase(this)     -> null: message shown; close at once
//   ... create and open the tables on db ...
//   startup_.locateSubject(this, *tblSbj); startup_.locateResult(*tblRslt);
//   closeEvent: startup_.close(tblSbj, tblRslt)

#include <QString>
#include <functional>

#include "db/Database.h"

class QWidget;

namespace db {
class Table;
}

namespace UnitC0mm0n {

class TestProgramStartup {
  public:
    struct Hooks {
        // Test-specific initialisation of the scoring unit (answers cleared, scores cleared).
        std::function<void()> initScoring;
        // Before the run flag is cleared on close: post pending edits, refresh the age shown.
        std::function<void()> beforeClose;
    };

    explicit TestProgramStartup(QString folderWord, Hooks hooks = {});

    // Selection and RefreshOn reset, start parameter and folders, the scoring hook, TAB into
    // the export separators, the panel colour. A start parameter that does not parse is
    // reported in Russian; the run flag is then cleared at once (the shell stops waiting) and
    // the result is false: the caller ends the program.
    bool begin(QWidget* window, const QString& startParam);
    int subTest() const { return subTest_; }
    bool startParamValid() const { return paramValid_; }

    // Opens the alias database under BaseDir. A failure is reported; the result is then null.
    db::DatabasePtr openDatabase(QWidget* window);
    db::DatabasePtr database() const { return db_; }

    // Makes the shell's subject current (exact NoSbj). Sets SubjectValid; a subject that is not
    // in the card index is reported and testing stays impossible for the run.
    bool locateSubject(QWidget* window, db::Table& tblSbj);
    // When ParamNoT > 0 makes that result row current; false when it is not a row of the
    // subject (the current row is then left unchanged).
    bool locateResult(db::Table& tblRslt);

    // The close handler: selection emptied, RefreshOn off, subject filter removed, the
    // program's beforeClose hook, Run := false in tblRun.db, help windows closed. Safe to call
    // more than once and with null tables; Run is cleared even when a step before it fails.
    void close(db::Table* tblSbj, db::Table* tblRslt = nullptr);
    bool closed() const { return closed_; }

  private:
    QString folderWord_;
    Hooks hooks_;
    db::DatabasePtr db_;
    int subTest_ = 1;
    bool paramValid_ = false;
    bool closed_ = false;
};

// Sets Run := false in the one row of tblRun.db of the database (run-flag handshake). Returns
// false when the table or its row is missing or the database fails.
bool ClearRunFlag(const db::DatabasePtr& database);
// The same through the alias database under baseDir.
bool ClearRunFlag(const QString& baseDir);

// Whether a testing may start: false, with the reason shown, when the shell's subject was not
// found at start.
bool CheckTestingAllowed(QWidget* window);

// Whether the current result row may be deleted: false, with the reason shown, while a subject
// filter is in force or when the subject has no row.
bool CheckRowDeletable(QWidget* window, const db::Table& rslt);

}  // namespace UnitC0mm0n
