// The testing flow of the main window: starting, continuing or restarting a testing, the save
// step under the operator password, viewing a stored testing, and adding and deleting rows.

#include <QLineEdit>
#include <QTableView>

#include "FactorDefs.h"
#include "FactorRows.h"
#include "UnitEys.h"
#include "UnitExp.h"
#include "UnitOptn.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "framework/Unitinstr.h"
#include "framework/Unitslct.h"
#include "text/Dates.h"
#include "ui/Messages.h"

namespace pellum {

using namespace UnitC0mm0n;
using factor::variantDef;

// The early returns in this body come before its first assignment to a member, so a refusal or a
// Cancel leaves the answers and the count alone. After that the order matters: clear the answers
// if the testing is fresh, note the row's sum and date, run the screen, then save.
void TFormEys::MnTTestClick() {
    if (!CheckTestingAllowed(this)) return;
    const int items = variantDef(FactorVariant).items;
    if (AnsweredCount == items) {
        ui::showMessage(this,
                        QStringLiteral("Тестирование завершено.\r\n\r\nДля повторного "
                                       "исследования щелкните по кнопке +"),
                        ui::Icon::Information);
        return;
    }
    // Taken before a fresh start zeroes AnsweredCount, because SaveAfterTesting puts it back when
    // the result is discarded. If 40 items were answered and a restart is thrown away, the count
    // returns to 40.
    const int kept = AnsweredCount;
    const QString sex = tblSbj->asString(QStringLiteral("Sex"));
    // For variant 1 runScreen treats anything but kMale as a girl, so a missing sex has to be
    // stopped here.
    if (sex != factor::kMale && sex != factor::kFemale) {
        ui::error(this, QStringLiteral("Необходимо указать пол испытуемого."));
        return;
    }
    const bool hasRows = !tblRslt->isEmpty();
    // Without a stored row or without answers there is nothing to continue, so the question is
    // skipped. When it is asked, Yes continues, No starts again, and Cancel or closing the box
    // gives up.
    bool fresh = true;
    if (hasRows && AnsweredCount > 0) {
        // The question begins with a Latin "T", as the program has always shown it.
        const ui::Button b = ui::showMessage(
            this,
            QLatin1Char('T') + QStringLiteral("естирование не было полностью завершено. Завершить?"),
            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Cancel || b == QMessageBox::Escape || b == QMessageBox::NoButton)
            return;
        fresh = b != QMessageBox::Yes;
    }
    if (fresh) {
        ItemAnswers = factor::ItemAnswers(items);
        AnsweredCount = 0;
    }
    SaveChoice = hasRows ? 1 : 0;
    CurRsltSumm = hasRows ? tblRslt->asInt(QStringLiteral("Summ")) : 0;
    CurRsltDate = hasRows ? text::dateToText(tblRslt->asDate(QStringLiteral("Date"))) : QString();
    InstrSuffix.clear();
    TimeLimited = false;
    TimeLimitSec = 0;
    runScreen(true);
    SaveAfterTesting(fresh, kept);
}

// Serves both testing and viewing. The item filter has to be in place before readScreenItems takes
// the items from tblQstn, and it is lifted once the form has closed.
void TFormEys::runScreen(bool testing) {
    TestingMode = testing;
    // The children's items are worded for boys or girls; the table holds both.
    if (FactorVariant == 1) {
        try {
            const bool boy = tblSbj->asString(QStringLiteral("Sex")) == factor::kMale;
            tblQstn->setFilter(factor::itemSexFilter(boy));
            tblQstn->setFiltered(true);
        } catch (const db::Error& e) {
            reportDbError(e);
        }
    }
    if (testing) SetCurrentDir(BaseDir);
    // The setup, with its callback, is built before the form exists, so the callback captures this
    // pointer by reference. The instruction window gets the main window as parent until the form
    // is constructed, and the form after that.
    factor::TFormExp* screen = nullptr;
    factor::TFormExp::Setup setup;
    setup.build = factor::Build::Children;
    setup.variant = FactorVariant;
    setup.testingMode = testing;
    setup.dsp = CurDspSettings;
    setup.showInstruction = [this, &screen] {
        {
            TFormInstr instruction(screen ? static_cast<QWidget*>(screen) : this);
            instruction.exec();
        }
        // Comes after the inner block has destroyed the instruction window, so the directory ends
        // as ProgramDir whatever that window did to it.
        SetCurrentDir(ProgramDir);
    };
    const QVector<factor::ScreenItem> items = factor::readScreenItems(*tblQstn);
    {
        factor::TFormExp form(this, setup, items, ItemAnswers, AnsweredCount);
        screen = &form;
        form.exec();
        // Cleared while the form is still alive, so the callback never sees a pointer to a
        // destroyed form.
        screen = nullptr;
    }
    tblQstn->setFiltered(false);
    SetCurrentDir(ProgramDir);
}

// Hands SaveTesting two callbacks, one to store the result and one to list the answers, then
// brings the window up to date. Both callbacks capture locals by reference and are valid only
// until this method returns. RefreshOn and displayOn_ are off during the save and on again before
// ShowCurrentRslt.
void TFormEys::SaveAfterTesting(bool fresh, int kept) {
    displayOn_ = false;
    TestingSave save;
    save.hasRow = !tblRslt->isEmpty();
    save.store = [&](SaveAction action) {
        try {
            // Preparing the row and scoring it share one transaction, so a failure in
            // ScoreAndSaveRslt also undoes a row that InitRsltRow has just added.
            db::Transaction tx(*database);
            if (action == SaveAction::NewRow)
                factor::InitRsltRow(true, *tblRslt, FactorVariant, subjectAgeToday());
            else if (fresh)
                // A new testing put into the current row replaces all of it, its date and age
                // included; only a continued testing keeps the row's date.
                factor::InitRsltRow(false, *tblRslt, FactorVariant, subjectAgeToday());
            factor::ScoreAndSaveRslt(*tblSbj, *tblRslt, factor::Build::Children, FactorVariant,
                                     ItemAnswers);
            tx.commit();
        } catch (const db::Error&) {
            // Nothing was stored; the cursors are read again so they show what is there.
            tblRslt->refresh();
            tblSbj->refresh();
            // Passed on so that whoever called store learns that the save failed.
            throw;
        }
    };
    save.answersText = [&] {
        return AnswerLines(ItemAnswers.items(), [&](int i) {
            return factor::isAnswer(ItemAnswers.at(i)) ? QString::number(ItemAnswers.at(i))
                                                       : QString();
        });
    };
    RefreshOn = false;
    if (SaveTesting(this, save) == SaveAction::Discard) AnsweredCount = kept;
    RefreshOn = true;
    displayOn_ = true;
    // Read again after the save, since a new row may have become the current one; -1 stands for an
    // empty table.
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
    refreshCounts();
    DBGridSbj->viewport()->update();
}

void TFormEys::mnViewClick() { runScreen(false); }

// Adds a result row at once, without running a testing. The catch does not leave the method, so
// RefreshOn is switched back on after a database error as well as after success.
void TFormEys::BtnNewTClick() {
    if (tblSbj->isEmpty() || !SubjectValid) return;
    RefreshOn = false;
    try {
        factor::InitRsltRow(true, *tblRslt, FactorVariant, subjectAgeToday());
    } catch (const db::Error& e) {
        tblRslt->refresh();
        reportDbError(e);
    }
    RefreshOn = true;
    hideDescription();
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TFormEys::mnDelTestClick() {
    if (tblRslt->isEmpty()) return;
    const QString question =
        QStringLiteral("Тест от ") + text::dateToText(tblRslt->asDate(QStringLiteral("Date"))) +
        QStringLiteral(" удаляется из таблицы результатов. Удалить?");
    if (ui::showMessage(this, question, ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    // Off while the row is being deleted, and on again whether or not the deletion succeeds. After
    // an error both tables are reread, because DeleteRsltRow works with both.
    RefreshOn = false;
    try {
        factor::DeleteRsltRow(*tblSbj, *tblRslt, ParamNoTest);
    } catch (const db::Error& e) {
        tblRslt->refresh();
        tblSbj->refresh();
        reportDbError(e);
    }
    RefreshOn = true;
    hideDescription();
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TFormEys::mnSettingClick() {
    {
        TFormOptn dialog(this);
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
}

// An empty field is a valid entry and sets the stored date to null. Text that gives no valid date
// is refused before the row is touched.
void TFormEys::postRowDate() {
    if (tblRslt->isEmpty()) return;
    const QString typed = DBEditDate->text().trimmed();
    const QDate date = text::textToDate(typed);
    if (!typed.isEmpty() && !date.isValid()) {
        ui::error(this, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return;
    }
    // An unchanged date causes no write. Two invalid QDate values compare equal, so an empty field
    // over a row without a valid date is skipped too.
    if (date != tblRslt->asDate(QStringLiteral("Date"))) {
        try {
            tblRslt->edit();
            if (date.isValid())
                tblRslt->setValue(QStringLiteral("Date"), date);
            else
                tblRslt->setNull(QStringLiteral("Date"));
            tblRslt->post();
        } catch (const db::Error& e) {
            tblRslt->cancel();
            reportDbError(e);
        }
    }
    ShowCurrentRslt();
}

// Gives the age that InitRsltRow receives, worked out from the days between birth and today. The
// result is 0 when there is no subject or no valid birth date.
int TFormEys::subjectAgeToday() const {
    if (tblSbj->isEmpty()) return 0;
    const QDate birth = tblSbj->asDate(QStringLiteral("BDay"));
    if (!birth.isValid()) return 0;
    return text::ageMonthsByDays(int(birth.daysTo(QDate::currentDate())));
}

}  // namespace pellum
