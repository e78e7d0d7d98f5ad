/*
 * Takes a test program from the shell's start parameter to a current subject and result row, and
 * on the way out hands control back by clearing Run. Much of the outcome is kept in globals such
 * as BaseDir, ParamNoSbj and SubjectValid, so the order matters: begin sets the folders that
 * openDatabase needs, and locateSubject settles SubjectValid before CheckTestingAllowed reads it.
 */
#include "framework/windows/TestProgramStartup.h"

#include <QDir>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

namespace {

QString subjectNotFoundText() {
    // Zero means that no subject was passed, which calls for other advice than a number missing
    // from the card index.
    if (ParamNoSbj == 0)
        return u"Испытуемый не выбран. Тестирование невозможно: выберите испытуемого в "
               u"картотеке оболочки и запустите тест снова."_qs;
    return u"Испытуемый № "_qs + QString::number(ParamNoSbj) +
           u" не найден в картотеке. Тестирование невозможно: результаты не могут быть "
           u"сохранены для другого испытуемого."_qs;
}

}  // namespace

TestProgramStartup::TestProgramStartup(QString folderWord, Hooks hooks)
    : folderWord_(std::move(folderWord)), hooks_(std::move(hooks)) {}

bool TestProgramStartup::begin(QWidget* window, const QString& startParam) {
    SlctFrom = 0;
    SlctTo = 0;
    SlctSbj.clear();
    RefreshOn = false;
    SubjectValid = false;
    // Arms close again for this run, as it does nothing once closed_ is set.
    closed_ = false;
    try {
        subTest_ = StartFolders(startParam, folderWord_);
        paramValid_ = true;
    } catch (const StartParamError& e) {
        paramValid_ = false;
        // The shell waits for Run to fall; clear it before the user reads the message.
        ClearRunFlag(BaseDir);
        ui::showMessage(window, e.message(), ui::Icon::Error);
        return false;
    }
    // Runs after StartFolders, so the hook finds the parameters and folders already set.
    if (hooks_.initScoring) hooks_.initScoring();
    ExportSeparators[2] = u'\t';
    SetPanelColor();
    return true;
}

db::DatabasePtr TestProgramStartup::openDatabase(QWidget* window) {
    try {
        db_ = db::Database::openAlias(BaseDir);
    } catch (const db::Error& e) {
        // Drops a connection left from an earlier call, so that the result is null and close goes
        // through BaseDir instead.
        db_.reset();
        ui::showMessage(window, e.message(), ui::Icon::Error);
    }
    return db_;
}

bool TestProgramStartup::locateSubject(QWidget* window, db::Table& tblSbj) {
    // A number of 0 or less is refused without a search.
    SubjectValid = ParamNoSbj > 0 && tblSbj.locate(u"NoSbj"_qs, ParamNoSbj);
    if (!SubjectValid) ui::showMessage(window, subjectNotFoundText(), ui::Icon::Error);
    return SubjectValid;
}

bool TestProgramStartup::locateResult(db::Table& tblRslt) {
    if (ParamNoT <= 0) return false;
    // The table is searched as it stands. When it is linked to the subject table, the subject must
    // be located first.
    return tblRslt.locate(u"NoT"_qs, ParamNoT);
}

void TestProgramStartup::close(db::Table* tblSbj, db::Table* tblRslt) {
    if (closed_) return;
    // Set before the work, so that a second call, even one made from within beforeClose, returns
    // at once.
    closed_ = true;
    SlctSbj.clear();
    RefreshOn = false;
    // Whatever fails while tidying up, the shell must get its window back.
    try {
        if (tblSbj && tblSbj->isOpen()) {
            tblSbj->setFiltered(false);
            tblSbj->setFilter(QString());
        }
        // Comes before the posts below, so edits the hook leaves pending in either table are still
        // saved. A db::Error here skips those posts but not the clearing of Run.
        if (hooks_.beforeClose) hooks_.beforeClose();
        for (db::Table* t : {tblRslt, tblSbj})
            if (t && (t->state() == db::TableState::Edit || t->state() == db::TableState::Insert))
                t->post();
    } catch (const db::Error& e) {
        ui::showMessage(nullptr, e.message(), ui::Icon::Error);
    }
    // db_ is null when no database was opened; the flag is then reached by opening the alias anew.
    if (db_)
        ClearRunFlag(db_);
    else
        ClearRunFlag(BaseDir);
    if (HelpOpened) CloseHelpWindows();
}

bool ClearRunFlag(const db::DatabasePtr& database) {
    if (!database) return false;
    try {
        db::Table run(database, u"tblRun.db"_qs);
        if (!run.exists()) return false;
        run.open();
        if (run.isEmpty()) return false;
        run.first();
        run.edit();
        run.setValue(u"Run"_qs, false);
        run.post();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

bool ClearRunFlag(const QString& baseDir) {
    try {
        return ClearRunFlag(db::Database::openAlias(baseDir));
    } catch (const db::Error&) {
        return false;
    }
}

bool CheckTestingAllowed(QWidget* window) {
    if (!SubjectValid) ui::showMessage(window, subjectNotFoundText(), ui::Icon::Error);
    return SubjectValid;
}

bool CheckRowDeletable(QWidget* window, const db::Table& rslt) {
    if (FilterOn) {
        ui::showMessage(window, u"Эта операция возможна только после сброса фильтра"_qs,
                        ui::Icon::Information);
        return false;
    }
    if (rslt.isEmpty()) {
        ui::showMessage(window, u"Нет данных"_qs, ui::Icon::Information);
        return false;
    }
    return true;
}

}  // namespace UnitC0mm0n
