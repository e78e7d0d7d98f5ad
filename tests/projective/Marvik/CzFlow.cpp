// The road from the start command of the main window to a stored row: continue the current
// row or start anew, the settings before the testing, the test screen, and the saving under
// the operator password.

#include "CzRows.h"
#include "UnitCz.h"
#include "UnitExpSz.h"
#include "UnitMsgD.h"
#include "db/Table.h"
#include "framework/windows/Unitslct.h"
#include "text/Dates.h"
#include "ui/Messages.h"

using namespace UnitC0mm0n;

namespace marvik {

// Answers for the user when a new testing was commanded: 7 is the answer that makes pnlStartClick
// clear the response and begin at series 1, pick 1. Otherwise the question numbered k is put to
// the user.
int TFormCz::fnMessageDlg(int k)
{
    if (NewTestCommand)
        return 7;
    return TFormMsgD::Ask(this, k);
}

int TFormCz::DecideContinuation(bool newFlag)
{
    const Continuation c =
        marvik::DecideContinuation(response, newFlag, [this](int k) { return fnMessageDlg(k); });
    ResumeSeries = c.ResumeSeries;
    ResumePick = c.ResumePick;
    // Only a choice of 1 is taken over; otherwise SaveChoice keeps the 0 that pnlStartClick set
    // beforehand.
    if (c.saveChoice == 1)
        SaveChoice = 1;
    response.BackgroundOn = c.backgroundOn;
    return c.choice;
}

// Settles the conditions of a testing in a fixed order: settings first, then the decision to
// continue or start anew, then the backup, then the test screen.
void TFormCz::pnlStartClick(bool newCommand)
{
    // No testing without the subject the shell named: its result would go to someone else.
    if (TblSbj->isEmpty() || !CheckTestingAllowed(this))
        return;
    const bool rows = hasRows();
    // Nothing can be continued without a row, without picks, or with all 48 made. A row with 24
    // picks gives false.
    const bool newFlag = !rows || response.PickCount == 0 || response.PickCount == 48;
    CurRsltDate = rows ? text::dateToText(tblRslt->asDate(QStringLiteral("Date"))) : QString();
    SaveChoice = 0;
    NewTestCommand = newCommand;
    if (settings.ShowOptionsBeforeTest) {
        OptnContext context;
        context.atTestStart = true;
        context.newTesting = NewTestCommand || response.PickCount == 48;
        context.recordPicks = response.PickCount;
        OpenSettings(context);
    }
    const int choice = DecideContinuation(newFlag);
    // The backup is taken before a new start clears the response, so SaveAfterTesting can bring
    // back the old picks if the result is discarded.
    ResponseBackup = response.ResponseString;
    CurRsltSumm = response.PickCount;
    // Choice 2 gives up the start before the response is cleared.
    if (choice == 2)
        return;
    if (choice == 7) {
        // The picks are cleared, while the card behaviour and the background setting are handed
        // back in and so survive.
        response.ResetResponseState(0, response.CardBehaviour, response.BackgroundOn);
        ResumePick = 1;
        ResumeSeries = 1;
    }
    RunTestScreen();
}

void TFormCz::RunTestScreen()
{
    CzScreenStart start;
    start.ResumeSeries = ResumeSeries;
    start.ResumePick = ResumePick;
    start.ResponseBackup = ResponseBackup;
    start.PickCountBackup = CurRsltSumm;
    // A continued testing must run under the conditions it was begun with, so the settings follow
    // the response and not the other way round.
    settings.CardBehaviour = response.CardBehaviour;
    settings.BackgroundOn = response.BackgroundOn;
    bool pickMade = false;
    {
        TFormExpCz screen(response, settings, *Tblfig, start, this);
        screen.exec();
        pickMade = screen.PickMade();
    }
    // Without a new pick there is nothing to save, and the stored row is left as it was.
    if (!pickMade)
        return;
    response.RecountPicks();
    if (response.PickCount > 0)
        SaveAfterTesting();
}

// Saves through callbacks: SaveTesting asks the user and calls store with the action chosen. The
// callbacks refer to local variables here, so they must not be kept after SaveTesting returns.
void TFormCz::SaveAfterTesting()
{
    DisplayOn = false;
    qint64 stored = 0;
    TestingSave save;
    save.hasRow = hasRows();
    save.help = [this] { ShowTestHelp(8); };  // the saving dialog's help is this program's own
    save.store = [&](SaveAction action) {
        const bool append = action == SaveAction::NewRow;
        // The number of a new row is not yet known, so 0 stands in until the rows are searched
        // below. For an existing row it is read before the save.
        stored = append ? 0 : tblRslt->asInt64(QStringLiteral("NoT"));
        SaveTestingWithStatus(*TblSbj, *tblRslt, append, response);
    };
    save.answersText = [&] {
        // one line per series: the codes of its eight places
        return AnswerLines(6, [&](int series) {
            QString codes;
            for (int place = 1; place <= 8; ++place)
                codes += QString::number(response.code(series, place)) + QLatin1Char(' ');
            return codes.trimmed();
        });
    };
    RefreshOn = false;
    const SaveAction action = SaveTesting(this, save);
    if (action == SaveAction::Discard) {
        // The picks were made in the live response, so discarding them means putting back both the
        // string and the count.
        response.ResponseString = ResponseBackup;
        response.PickCount = CurRsltSumm;
    }
    try {
        TblSbj->refresh();
        tblRslt->refresh();
        if (action == SaveAction::NewRow) {
            // the new row has the subject's highest number
            tblRslt->forEach({QStringLiteral("NoT")}, [&](const QVariantList& r) {
                // For rows numbered 3, 7 and 5 this ends at 7; returning true carries the walk on
                // to the next row.
                stored = std::max(stored, r.value(0).toLongLong());
                return true;
            });
        }
        if (stored > 0)
            tblRslt->locate(QStringLiteral("NoT"), stored);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    DisplayOn = true;
    ShowCurrentRslt();
}

void TFormCz::AddEmptyRecord()
{
    if (TblSbj->isEmpty() || !CheckTestingAllowed(this))
        return;
    OptnContext context;
    context.atTestStart = true;
    context.newTesting = true;
    OpenSettings(context);
    RefreshOn = false;
    try {
        // The settings window has just closed, so the new row takes its card behaviour and
        // background setting from the choices made there.
        AppendEmptyCzRow(true, *tblRslt, 0, settings.CardBehaviour, settings.BackgroundOn);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    ShowCurrentRslt();
}

void TFormCz::ReplayCommand(bool stepwise)
{
    hideResponseChart();
    const int total = ReplayTotal(response);
    // The replay by series needs only a pick; the stepwise one also needs at least one step to
    // show.
    if (response.PickCount == 0 || (stepwise && total == 0)) {
        ui::info(this, QStringLiteral("Тестирование не проводилось.\r\n      Просмотр невозможен"));
        return;
    }
    CzScreenStart start;
    start.Replay = stepwise ? 2 : 1;
    start.ReplayTotal = total;
    start.ResponseBackup = response.ResponseString;
    start.PickCountBackup = response.PickCount;
    {
        TFormExpCz screen(response, settings, *Tblfig, start, this);
        screen.exec();
    }
    ShowCurrentRslt();
}

}  // namespace marvik
