// The testing and saving flow of the main window: starting or continuing a testing, the save
// step under the operator password, and adding and deleting result rows.

#include <QLineEdit>
#include <QTableView>

#include "JandorRows.h"
#include "JandorState.h"
#include "UnitEys.h"
#include "UnitExp.h"
#include "db/Table.h"
#include "framework/MainWindowParts.h"
#include "framework/UnitC0mm0n.h"
#include "framework/Unitslct.h"
#include "ui/Messages.h"

namespace jandor {

using namespace UnitC0mm0n;

// Runs a whole testing: check permission, choose between a new start and a continuation, show the
// screen, then save. Stopping at either question leaves the answers in memory as they were.
void TFormEys::MnTTestClick()
{
    postCard();
    if (!CheckTestingAllowed(this)) return;
    const TestingStart start = AskTestingStart(
        this, AnsweredCount, kItemCount,
        QStringLiteral("Tестирование завершено.\r\nДля повторного тестирования создайте сначала "
                       "новую запись:\r\nщелкните по кнопке +.\r\n"),
        QStringLiteral("Предыдущее тестирование не было полностью завершено. Завершить?"),
        *tblRslt);
    if (start == TestingStart::Stop) return;
    if (start == TestingStart::Resume) {
        // Continuing starts from the answers saved with the row and keeps AnsweredCount; a new
        // start clears the count and both answer arrays together, so they agree.
        ItemAnswers = SavedAnswers;
    } else {
        AnsweredCount = 0;
        ItemAnswers = blankAnswers();
        SavedAnswers = ItemAnswers;
    }
    // Set before the screen is constructed, since viewing uses the same class with the flag false.
    TestingMode = true;
    {
        // The block destroys the screen before saving begins.
        TFormExp screen(this, *TblQstn, TblFont.get());
        screen.exec();
    }
    SetCurrentDir(ProgramDir);
    SaveAfterTesting();
}

void TFormEys::SaveAfterTesting()
{
    displayOn_ = false;
    // Both callbacks below read this one copy, so the stored row and the answer text agree even if
    // ItemAnswers changes meanwhile.
    const Answers answers = ItemAnswers;
    TestingSave save;
    save.hasRow = !tblRslt->isEmpty();
    save.store = [&](SaveAction action) {
        ScoreAndSaveRslt(*TblSbj, *tblRslt, answers, action == SaveAction::NewRow);
    };
    save.answersText = [&] {
        // i counts from 1, and an item with neither answer gives a null string.
        return AnswerLines(kItemCount, [&](int i) {
            return answers[i - 1] == kTrue    ? QStringLiteral("Верно")
                   : answers[i - 1] == kFalse ? QStringLiteral("Неверно")
                                              : QString();
        });
    };
    // Refreshing stays off while the tables change and is switched on again before
    // ShowCurrentRslt, which then shows the final row once.
    RefreshOn = false;
    SaveTesting(this, save);
    RefreshOn = true;
    displayOn_ = true;
    // -1 stands for no row, as an empty table has no NoT to read.
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TFormEys::mnAddTestClick()
{
    // A row for whoever happens to be current would be a row of the wrong subject.
    if (TblSbj->isEmpty() || !CheckTestingAllowed(this)) return;
    RefreshOn = false;
    try {
        NewRsltRow(true, *tblRslt, subjectAgeToday());
    } catch (const db::Error& e) {
        // The error is reported and not passed on, so RefreshOn is restored and the current row
        // shown after a failure too.
        reportDbError(e);
    }
    RefreshOn = true;
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TFormEys::MnDelRsltClick()
{
    // Both the row check and the user's Yes come before RefreshOn is touched, so the early returns
    // have nothing to restore.
    if (!CheckRowDeletable(this, *tblRslt)) return;
    const QString question = QStringLiteral("Запись от ") + DBEditDate->text() +
                             QStringLiteral(" удаляется из картатеки. Удалить?");
    if (ui::showMessage(this, question, ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    RefreshOn = false;
    try {
        DeleteRsltRow(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void TFormEys::mnViewRsltClick()
{
    // The view shares the testing screen; with the flag false no save step follows it.
    TestingMode = false;
    TFormExp screen(this, *TblQstn, TblFont.get());
    screen.exec();
}

}  // namespace jandor
