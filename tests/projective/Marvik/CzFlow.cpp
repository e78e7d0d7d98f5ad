// The road from the start command of the main window to a stored row: continue the current
// row or start anew, the settings before the testing, the test screen, and the saving under
// the operator password.

#include <QPushButton>

#include "CzRows.h"
#include "UnitCz.h"
#include "UnitExpSz.h"
#include "UnitMsgD.h"
#include "db/Table.h"
#include "framework/Unitslct.h"
#include "text/Dates.h"
#include "ui/Messages.h"

using namespace UnitC0mm0n;

namespace marvik {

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
    if (c.saveChoice == 1)
        SaveChoice = 1;
    response.BackgroundOn = c.backgroundOn;
    return c.choice;
}

void TFormCz::pnlStartClick(bool newCommand)
{
    // No testing without the subject the shell named: its result would go to someone else.
    if (TblSbj->isEmpty() || !CheckTestingAllowed(this))
        return;
    const bool rows = hasRows();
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
    ResponseBackup = response.ResponseString;
    CurRsltSumm = response.PickCount;
    if (choice == 2)
        return;
    if (choice == 7) {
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
    settings.CardBehaviour = response.CardBehaviour;
    settings.BackgroundOn = response.BackgroundOn;
    bool pickMade = false;
    {
        TFormExpCz screen(response, settings, *Tblfig, start, this);
        screen.exec();
        pickMade = screen.PickMade();
    }
    if (!pickMade)
        return;
    response.RecountPicks();
    if (response.PickCount > 0)
        SaveAfterTesting();
}

void TFormCz::SaveAfterTesting()
{
    DisplayOn = false;
    if (!hasRows())
        SaveChoice = 0;
    {
        TFormslct dialog(this);
        // the saving dialog's help is this program's own
        for (QPushButton* b : {dialog.btnHlp, dialog.btnHelp}) {
            if (!b)
                continue;
            b->disconnect();
            connect(b, &QPushButton::clicked, this, [this] { ShowTestHelp(8); });
        }
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
    if (SaveChoice >= 2) {
        response.ResponseString = ResponseBackup;
        response.PickCount = CurRsltSumm;
        DisplayOn = true;
        ShowCurrentRslt();
        return;
    }
    const bool append = SaveChoice == 0 || !hasRows();
    const qint64 replaced = append ? 0 : tblRslt->asInt64(QStringLiteral("NoT"));
    RefreshOn = false;
    qint64 stored = replaced;
    try {
        SaveTestingWithStatus(*TblSbj, *tblRslt, append, response);
        if (append) {
            // the new row has the subject's highest number
            stored = 0;
            for (const QVariantList& r : tblRslt->readAll({QStringLiteral("NoT")}))
                stored = std::max(stored, r.value(0).toLongLong());
        }
    } catch (const db::Error& e) {
        reportDbError(e);
        response.ResponseString = ResponseBackup;
        response.PickCount = CurRsltSumm;
    }
    TblSbj->refresh();
    tblRslt->refresh();
    if (stored > 0)
        tblRslt->locate(QStringLiteral("NoT"), stored);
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
        AppendEmptyCzRow(true, *tblRslt, 0, settings.CardBehaviour, settings.BackgroundOn);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    ShowCurrentRslt();
}

}  // namespace marvik
