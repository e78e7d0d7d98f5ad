// The main window's standard types editor and sample windows: opened modally over the main
// window's tables, which are back on their rows and shown anew afterwards.

#include <QLabel>

#include "UnitColTB.h"
#include "UnitCz.h"
#include "UnitC0rr.h"
#include "UnitDstr.h"
#include "UnitTypeCz.h"
#include "CzRows.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"

using namespace UnitC0mm0n;

namespace marvik {

void TFormCz::StandardTypes()
{
    hideResponseChart();
    TypeEditorContext ctx;
    ctx.subject = typeSubject();
    ctx.plan = plan();
    ctx.byProfileC = NBSTByProfileC;
    ctx.caption = QStringLiteral("теста от ") +
                  (hasRows() ? text::dateToText(tblRslt->asDate(QStringLiteral("Date"))) : QString()) +
                  QStringLiteral(" [") + lblFIO->text() + QLatin1Char(']');
    ctx.symColour = settings.SympathyColor;
    ctx.antiColour = settings.AntipathyColor;
    ctx.textColour = DescrTextColor;
    ctx.textBkColour = DescrBkColor;
    ctx.help = [this] { ShowTestHelp(19); };
    {
        // The chosen measure is read while the editor still exists. The block then destroys the
        // editor before the table is read again.
        TFormTypeCz editor(*tblType, ctx, this);
        editor.exec();
        NBSTByProfileC = editor.byProfileC();
    }
    SetCurrentDir(ProgramDir);
    try {
        // The editor worked on this same table, so the types held in memory are rebuilt from it
        // before the nearest one is sought below.
        tblType->refresh();
        reloadTypes();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    mmnNBPF->setChecked(!NBSTByProfileC);
    mmnNBPT->setChecked(NBSTByProfileC);
    // The description quotes the nearest type, so the search has to run before the texts are
    // filled.
    FindNearestType(plan());
    FillDescriptionTexts();
}

void TFormCz::ToggleCzRowMark(db::Table& rslt)
{
    if (rslt.isEmpty())
        return;
    try {
        // Reads the mark of the current row and writes its opposite; the refresh then lets the
        // table show the stored value.
        SetCzRowMark(!GetCzRowMark(rslt), rslt);
        rslt.refresh();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void TFormCz::GroupWindow(bool homogeneity)
{
    hideResponseChart();
    // The window below moves these same tables about. RefreshOn stays false until the rows are
    // restored, and ShowCurrentRslt then redraws once.
    RefreshOn = false;
    // -1 stands for an empty table and keeps the restoring step from looking for a key.
    const qint64 sbjKey = TblSbj->isEmpty() ? -1 : TblSbj->currentKey();
    const qint64 rsltKey = tblRslt->isEmpty() ? -1 : tblRslt->currentKey();
    auto toggle = [this](db::Table& t) { ToggleCzRowMark(t); };
    if (homogeneity) {
        GroupWindowContext ctx;
        ctx.subjects = TblSbj.get();
        ctx.results = tblRslt.get();
        ctx.toggleMark = toggle;
        ctx.help = [this] { ShowTestHelp(14); };
        ctx.textColour = quint32(DescrTextColor);
        ctx.textBkColour = quint32(DescrBkColor);
        ctx.profile = NBSTByProfileC ? 0 : 1;
        TFormC0rr window(ctx, this);
        window.exec();
    } else {
        NeedsWindowContext ctx;
        ctx.subjects = TblSbj.get();
        ctx.results = tblRslt.get();
        ctx.portraits = Tblfig.get();
        ctx.toggleMark = toggle;
        ctx.help = [this] { ShowTestHelp(13); };
        TFormDstr window(ctx, this);
        window.exec();
    }
    SetCurrentDir(ProgramDir);
    try {
        // The subject is located before the result, as the results belong to a subject.
        if (sbjKey >= 0)
            TblSbj->locateKey(sbjKey);
        if (rsltKey >= 0)
            tblRslt->locateKey(rsltKey);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    ShowCurrentRslt();
}

}  // namespace marvik
