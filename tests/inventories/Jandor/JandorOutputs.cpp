// The main window's outputs: the card-index export under the export-scope dialog, the result
// text file and the questionnaire copy through the framework's text-file writer. None of them
// writes to the database.

#include <QLabel>
#include <QLineEdit>

#include "JandorState.h"
#include "JandorText.h"
#include "UnitEys.h"
#include "UnitRep.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/MainWindowParts.h"
#include "framework/UnitC0mm0n.h"
#include "framework/UnitExport.h"
#include "framework/UnitTextFile.h"
#include "text/Dates.h"
#include "ui/Messages.h"

namespace jandor {

using namespace UnitC0mm0n;

namespace {

const QString kFilters = QStringLiteral("Jandor-files|*.jandor|Text|*.txt");

}  // namespace

void TFormEys::btnExpoKClick()
{
    // Pending edits on the card are posted first, so the export reads the subject as displayed.
    postCard();
    {
        // The dialog is closed and destroyed before ExportScope, which carries the user's choice,
        // is examined.
        TFormExport dlg(this);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope)) return;
    // Only the low four bits select the scope: a value of 18 gives 18 & 15 = 2.
    const int scope = ExportScope & 15;
    QVector<int> only;
    // Scope 0 takes the current subject and scope 1 the selected ones. With no subject the list
    // stays empty, which is not the same as no list.
    if (scope == 0 && !TblSbj->isEmpty()) only << TblSbj->asInt(QStringLiteral("NoSbj"));
    if (scope == 1) only = SlctSbj;
    chartOn_ = false;
    WriteTextFile(
        this, kFilters, 1,
        [&](TextFileWriter& out) {
            // Database errors are caught inside the callback, so they don't unwind through
            // WriteTextFile and chartOn_ is set again below.
            try {
                // A null list means no restriction and is passed for scope 2 only; other scopes
                // pass the list, even when it is empty.
                return WriteCardExport(OpenCardSample(*TblSbj, exportCardFields(), *tblRslt,
                                                      exportRowFields(), scope == 2 ? nullptr : &only),
                                       out);
            } catch (const db::Error& e) {
                reportDbError(e);
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
    chartOn_ = true;
}

void TFormEys::mnSendtoFClick()
{
    postCard();
    RsltTextSubject subject;
    QList<ScaleTexts> texts;
    // With no current subject these fields keep their defaults, and the text is still produced.
    if (!TblSbj->isEmpty()) {
        subject.noSbj = TblSbj->asInt(QStringLiteral("NoSbj"));
        subject.fio = TblSbj->asString(QStringLiteral("FIO"));
        subject.sex = TblSbj->asString(QStringLiteral("Sex"));
        subject.bday = text::dateToText(TblSbj->asDate(QStringLiteral("BDay")));
        subject.note = TblSbj->asString(QStringLiteral("Note"));
    }
    // The position is kept at 1 or more, also when recNo returns 0 or less.
    subject.rowPosition = std::max(1, tblRslt->recNo());
    if (!tblRslt->isEmpty()) subject.testDate = text::dateToText(tblRslt->asDate(QStringLiteral("Date")));
    // Captions and values are appended in pairs, so entry k of both lists describes the same
    // attribute.
    for (int k = 0; k < 6; ++k) {
        subject.attrCaptions << lblPro[k]->text();
        subject.attrValues << BoxLbl[k]->text();
    }
    // All scale texts are read before the file step; a failed read returns here and no file is
    // begun.
    try {
        for (const QVariantList& r : TblScl->readAll(
                 {QStringLiteral("cont"), QStringLiteral("contH"), QStringLiteral("contL")}))
            texts << ScaleTexts{r[0].toString(), r[1].toString(), r[2].toString()};
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    // The lines are complete before writing starts. The empty optional says there is no nearest
    // typical profile.
    const QStringList lines = RsltTextLines(subject, Scores, texts, std::nullopt);
    WriteTextFile(this, kFilters, 2, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

void TFormEys::mnSendtoPrntClick()
{
    // Without a single answer there is nothing to report, so the command does nothing.
    if (AnsweredCount < 1) return;
    postCard();
    const UnitC0mm0n::ReportSubject s = card_->reportSubject(*TblSbj, *tblRslt);
    // The report borrows the chart from the window's Chart1, so it prints what that chart
    // currently holds, and Chart1 must outlive rep.
    TFormRep rep(s, Scores, Chart1->chart(), std::nullopt);
    rep.preview(this);
}

// Copies the item texts in table order and needs neither a subject nor a result.
void TFormEys::mnSendQstnClick()
{
    QStringList items;
    try {
        for (const QVariantList& r : TblQstn->readAll({QStringLiteral("Field1")}))
            items << r[0].toString();
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    const QStringList lines = QstnCopyLines(items);
    // The lambda captures lines by reference, which holds only while WriteTextFile calls it before
    // returning.
    WriteTextFile(this, kFilters, 2, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

}  // namespace jandor
