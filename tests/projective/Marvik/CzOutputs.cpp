// The main window's outputs: the printout of the current testing, its result text (".czd") and
// the card-index export, streamed from the card index through the framework's writer. None of
// them writes to the database.

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

#include "CzText.h"
#include "UnitCz.h"
#include "UnitPrnt.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/core/UnitTextFile.h"
#include "text/Dates.h"
#include "ui/Messages.h"
#include "framework/windows/UnitTextFileWindows.h"

using namespace UnitC0mm0n;

namespace marvik {

namespace {

const QString kFilters =
    QStringLiteral("Сонди-файды|*.czd|Текстовые файлы|*.txt|Все файлы|*.*");

}  // namespace

// Plan 1 without a background part ends in a message and no preview. Otherwise the window's state
// is collected first and the printout form is built from that snapshot.
void TFormCz::PrintResult()
{
    if (plan() == 1 && !response.BackgroundOn) {
        ui::info(this, QStringLiteral("Заднеплановое тестирование не проводилось"));
        return;
    }
    hideResponseChart();
    TFormPrnt printout(PrintoutOfCurrent());
    printout.preview(this);
}

// Takes most values from the labels and grids as they stand, not from the response, so the window
// must already show the testing to be printed. Without a subject row the note keeps its default,
// and without result rows the test date does.
CzPrintout TFormCz::PrintoutOfCurrent() const
{
    CzPrintout pr;
    pr.subject.fio = lblFIO->text();
    pr.subject.sex = lblSex->text();
    pr.subject.bday = lblBDay->text();
    pr.subject.age = lblVoz->text();
    if (!TblSbj->isEmpty())
        pr.subject.note = TblSbj->asString(QStringLiteral("Note"));
    if (hasRows())
        pr.subject.testDate = text::dateToText(tblRslt->asDate(QStringLiteral("Date")));
    pr.planText = RGroupButtons->button(plan())->text();
    pr.completion = lblCmpl->text();
    pr.nearestLabel = lblNBP->text();
    // An index at or past the end of Types, as with an empty type list, prints an empty name
    // instead of reading outside the list.
    pr.nearestName = Nearest.index < Types.size() ? Types[Nearest.index].nmType : QString();
    // Both grids need an item in each of the 6 by 8 cells, since item() gives null for an unset
    // one. A cell counts only when its text is exactly " X", leading space included.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c) {
            pr.sym[r][c] = StrGrid1->item(r, c)->text() == QStringLiteral(" X");
            pr.anti[r][c] = StrGrid2->item(r, c)->text() == QStringLiteral(" X");
        }
    for (int f = 0; f < 8; ++f)
        pr.signs[f] = Reactions[f].Sign;
    pr.withDescription = pnlDscr->isVisible();
    pr.description = MemoD->toPlainText().split(QLatin1Char('\n'));
    return pr;
}

void TFormCz::WriteResultText()
{
    hideResponseChart();
    CzTextSubject subject;
    if (!TblSbj->isEmpty()) {
        subject.noSbj = TblSbj->asInt(QStringLiteral("NoSbj"));
        subject.note = TblSbj->asString(QStringLiteral("Note"));
    }
    subject.fio = lblFIO->text();
    subject.sex = lblSex->text();
    subject.bday = lblBDay->text();
    subject.rowPosition = std::max(1, tblRslt->recNo());
    if (hasRows())
        subject.testDate = text::dateToText(tblRslt->asDate(QStringLiteral("Date")));
    for (int k = 0; k < 6; ++k) {
        subject.attrCaptions << lblPro[k]->text();
        subject.attrValues << BoxLbl[k]->text();
    }
    // the description panel stays hidden while the report takes the plans' texts
    DescriptionAllowed = false;
    const QStringList lines = RsltTextLines(subject, response, descriptionLines(0),
                                            descriptionLines(1));
    // The lines are complete before the writer is called, so the callback only copies them out.
    WriteTextFile(this, kFilters, 2, [&](TextFileWriter& out) {
        for (const QString& l : lines)
            out.line(l);
        return TextContent::Written;
    });
    DescriptionAllowed = true;
    // the plan shown is the last one the report took
    setPlan(response.PickCount > 24 ? 1 : 0);
}

void TFormCz::ExportCardIndex()
{
    hideResponseChart();
    {
        // The inner block destroys the dialog before the export starts; the choice is read from
        // ExportScope afterwards.
        TFormExport dialog(this);
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope))
        return;
    ExportSepar = 1;
    // Only the low four bits select the scope, so 18 would give 2.
    const int scope = ExportScope & 15;
    QVector<int> only;
    QVariant currentDate;
    // Scope 0 narrows the export to the current subject and hands over the date of the current
    // testing; with no rows currentDate stays an invalid QVariant.
    if (scope == 0 && !TblSbj->isEmpty()) {
        only << TblSbj->asInt(QStringLiteral("NoSbj"));
        if (hasRows())
            currentDate = tblRslt->asDate(QStringLiteral("Date"));
    }
    if (scope == 1)
        only = SlctSbj;
    MarkFactor(-1);
    RefreshOn = false;
    WriteTextFile(
        this, kFilters, 2,
        [&](TextFileWriter& out) {
            // A db::Error is reported and turned into TextContent::Nothing here, so it does not
            // unwind past the line that sets RefreshOn back to true.
            try {
                // Scope 2 passes null instead of a list. In scope 0 without a subject the list is
                // empty but still passed, so the two cases stay distinct.
                return WriteCzExport(OpenCardSample(*TblSbj, ExportCardFields(), *tblRslt,
                                                    ExportRowFields(), scope == 2 ? nullptr : &only),
                                     out, currentDate);
            } catch (const db::Error& e) {
                reportDbError(e);
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
    RefreshOn = true;
}

}  // namespace marvik
