// The main window's outputs and the windows it opens on the sample: the subject filter, the
// card-index export, the result file, the questionnaire copy, the norm editor, the standard
// types, the result correlation, the answer distribution and the question editor.

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "FactorDefs.h"
#include "FactorEys.h"
#include "FactorOutputs.h"
#include "FactorSpclScl.h"
#include "UnitCorr.h"
#include "UnitEdit.h"
#include "UnitGRslt.h"
#include "UnitSaveF.h"
#include "UnitStat.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/core/UnitTextFile.h"
#include "rtf/Rtf.h"
#include "text/ColorsGui.h"
#include "text/Dates.h"
#include "ui/Messages.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace factor {

using namespace UnitC0mm0n;

namespace {

const QString kFilters =
    QStringLiteral("Text files|*.txt|Fraskel files|*.ctl|Word files|*.doc|All files|*.*");
const QString kWriteError =
    QStringLiteral("Ошибка записи в файл.\r\nВозможно, недостаточно свободного места на диске.");

// The looks of the result document: title navy 11 bold, headings black 10 bold, body black 9,
// the profile lines in a fixed pitch.
QTextCharFormat lookFormat(DocLook look, bool bold) {
    // Arial and black are set first and hold unless a case replaces them. Only the body look heeds
    // the bold argument: titles and headings are bold whatever is passed, and the fixed look
    // ignores it.
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setForeground(Qt::black);
    switch (look) {
        case DocLook::Title:
            f.setForeground(QColor(0x00, 0x00, 0x80));
            f.setFontPointSize(11);
            f.setFontWeight(QFont::Bold);
            break;
        case DocLook::Heading:
            f.setFontPointSize(10);
            f.setFontWeight(QFont::Bold);
            break;
        case DocLook::Body:
            f.setFontPointSize(9);
            f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
            break;
        case DocLook::Fixed:
            f.setFontFamilies({QStringLiteral("Courier New")});
            f.setFontPointSize(9);
            break;
    }
    return f;
}

}  // namespace

// The children's program runs the window over the selected subjects; the adult one over the
// card index as it is. Both keep their place in the card index.
void FactorEys::runOnSample(const std::function<void()>& show) {
    if (build_ == Build::Children) {
        WithSelectedSubjects(*tblSbj, *tblRslt, show);
    } else {
        // The keys are read before the window opens, because it works on these same tables and may
        // move them. The value -1 stands for an empty table and makes the matching locateKey below
        // be skipped.
        const qint64 sbjKey = tblSbj->isEmpty() ? -1 : tblSbj->currentKey();
        const qint64 rsltKey = tblRslt->isEmpty() ? -1 : tblRslt->currentKey();
        // Refreshing stays off while the window is open and during both moves back. The subject is
        // located before the row, since the result table holds the rows of one subject and a row
        // can only be found once its subject is current.
        RefreshOn = false;
        show();
        if (sbjKey >= 0) tblSbj->locateKey(sbjKey);
        if (rsltKey >= 0) tblRslt->locateKey(rsltKey);
        RefreshOn = true;
    }
    SetCurrentDir(ProgramDir);
    fillCard();
    // The reset of shownNoT_ comes directly before DBEditTestChange here and in both filter
    // functions. Keep the pair together and in this order.
    shownNoT_ = -2;
    DBEditTestChange();
    refreshCounts();
}

// ---- Filter -----------------------------------------------------------------------------------

void FactorEys::filterClick() {
    // The card is posted first because the filter can change which subject is current, and
    // fillCard below then overwrites what the card shows.
    postCard();
    RunSubjectFilter(this, *tblSbj, *tblRslt, attributeCaptions());
    SetCurrentDir(ProgramDir);
    refreshCounts();
    fillCard();
    shownNoT_ = -2;
    DBEditTestChange();
}

// A database error is reported but does not end the function: counts and card are redrawn either
// way, so the window shows whatever state the tables were left in.
void FactorEys::undoFilter() {
    try {
        UndoSubjectFilter(*tblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    refreshCounts();
    fillCard();
    shownNoT_ = -2;
    DBEditTestChange();
}

// ---- Text outputs --------------------------------------------------------------------------

void FactorEys::exportCardIndex() {
    {
        // The dialog hands its choice back through the global ExportScope, which is read only
        // after the dialog has been destroyed.
        TFormExport dlg(this);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope)) return;
    // The low four bits of ExportScope name the subjects: 0 the current one, 1 the selected ones,
    // 2 all of them. A value of 18, for example, gives 18 & 15 = 2, and the sample is then opened
    // with a null list instead of a list of numbers.
    const int scope = ExportScope & 15;
    QVector<int> only;
    // With an empty card index the list stays empty, yet its address is still passed on. An empty
    // list and a null pointer differ here: only the null pointer is used for the whole card index.
    if (scope == 0 && !tblSbj->isEmpty()) only << tblSbj->asInt(QStringLiteral("NoSbj"));
    if (scope == 1) only = SlctSbj;
    WriteTextFile(
        this, kFilters, 2,
        [&](TextFileWriter& out) {
            // The error is caught inside the callback, so it does not travel through
            // WriteTextFile. Returning Nothing tells the writer that no export content was
            // produced.
            try {
                return WriteCardExport(
                    OpenCardSample(*tblSbj, ExportCardFields(), *tblRslt, ExportRowFields(),
                                   scope == 2 ? nullptr : &only),
                    variantDef(FactorVariant).fileWord + QStringLiteral("Export"),
                    [](const QVariantList& row) { return ExportRowLine(FactorVariant, row); }, out);
            } catch (const db::Error& e) {
                reportDbError(e);
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
}

// Returns true only once the document is saved. An empty sample, either dialog cancelled, a failed
// read of the texts or a failed save all give false. The document is built completely in memory
// before saveRtfFile is called, so the earlier exits leave the chosen path untouched.
bool FactorEys::writeResultFile() {
    if (refusedAsEmpty()) return false;
    hideDescription();
    const QString path = AskSaveFileName(this, kFilters, 3);
    SetCurrentDir(ProgramDir);
    if (path.isEmpty()) return false;
    if (!ChooseOutputParts(this, build_ == Build::Adult ? 5 : 26)) {
        SetCurrentDir(ProgramDir);
        return false;
    }
    SetCurrentDir(ProgramDir);

    RsltDocSubject subject;
    subject.noSbj = tblSbj->asInt(QStringLiteral("NoSbj"));
    // The position is kept at 1 or above, so the title line never shows a zero or negative test
    // number.
    subject.rowPosition = std::max(1, tblRslt->recNo());
    subject.fio = tblSbj->asString(QStringLiteral("FIO"));
    subject.sex = tblSbj->asString(QStringLiteral("Sex"));
    subject.bday = text::dateToText(tblSbj->asDate(QStringLiteral("BDay")));
    subject.testDate = text::dateToText(tblRslt->asDate(QStringLiteral("Date")));
    subject.age = ageText();
    subject.note = tblSbj->asString(QStringLiteral("Note"));
    subject.attrCaptions = attributeCaptions();
    // Captions and values are paired by index in RsltDocLines, so Boxlbl must keep the order of
    // attributeCaptions.
    for (QLabel* l : Boxlbl) subject.attrValues << l->text();
    RsltDocScores scores{result_.raw.raw, result_.stens, result_.ruleHits};

    const VariantDef& d = variantDef(FactorVariant);
    QVector<DocLine> lines;
    try {
        // The texts are read by tables of their own: the description panel keeps its place.
        db::Table general(database, d.scaleTable), factorTexts(database, QStringLiteral("CatFactor.db")),
            rules(database, QStringLiteral("CatFactorAdd.db"));
        general.open();
        factorTexts.open();
        rules.open();
        // Record numbers come from formulas, and FactorTextRecord gives 0 for an unknown scale. A
        // number outside the table yields an empty text here instead of a move to a row that does
        // not exist. Each call moves the cursor of the table it reads.
        auto read = [](db::Table& t, int record, const QString& field) {
            if (record < 1 || record > t.recordCount()) return QString();
            t.setRecNo(record);
            return t.asString(field);
        };
        // These functions hold references to the three local tables and to read, so they are
        // usable only inside this block. RsltDocLines is therefore called before the block ends,
        // and the lines it returns carry finished strings. The level picks the column: level 3
        // reads scr3.
        RsltDocTexts texts{
            [&](int r) { return read(general, r, QStringLiteral("Cont")); },
            [&](int r, int level) { return read(factorTexts, r, QStringLiteral("scr%1").arg(level)); },
            [&](int r) { return read(rules, r, QStringLiteral("Cont")); }};
        lines = RsltDocLines(build_, FactorVariant, subject, scores, CurOutputParts, texts);
    } catch (const db::Error& e) {
        reportDbError(e);
        return false;
    }
    QTextDocument doc;
    QTextCursor c(&doc);
    // A new document already holds one empty block, so the first line goes into it and a block is
    // added only before the later ones. Three lines thus need two insertions.
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) c.insertBlock();
        const DocLine& l = lines[i];
        c.insertText(l.text, lookFormat(l.look, l.bold));
        // The tail keeps normal weight even when the pattern before it is bold.
        if (!l.tail.isEmpty()) c.insertText(l.tail, lookFormat(DocLook::Body, false));
    }
    QString error;
    if (!rtf::saveRtfFile(doc, path, &error)) {
        ui::error(this, kWriteError);
        return false;
    }
    return true;
}

// The argument matters for variant 1 only, where the question table is filtered by sex; the other
// variants copy the whole table. All items are read before the file name is asked for, so a
// database error ends the function without a file.
void FactorEys::writeQuestionnaireCopy(bool boys) {
    QVector<CopyItem> items;
    try {
        db::Table q(database, variantDef(FactorVariant).qstnTable);
        if (FactorVariant == 1) {
            q.setFilter(itemSexFilter(boys));
            q.setFiltered(true);
        }
        q.open();
        q.forEach({QStringLiteral("Qstn"), QStringLiteral("Rsp1"), QStringLiteral("Rsp2"),
                   QStringLiteral("Rsp3")},
                  [&](const QVariantList& r) {
                      // The list is empty only while the first record is handled, so later
                      // questions are copied unchanged even if they carry a section sign in
                      // seventh place.
                      CopyItem it;
                      // The instruction check is printed without the palette prefix.
                      it.qstn = items.isEmpty() ? BarColorPrefix::strip(r[0].toString()) : r[0].toString();
                      for (int a = 0; a < 3; ++a) it.rsp[a] = r[1 + a].toString();
                      items << it;
                      return true;
                  });
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    const QStringList lines = QstnCopyLines(variantDef(FactorVariant).fileWord, items);
    WriteTextFile(this, kFilters, 1, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

// ---- Windows on the sample --------------------------------------------------------------------

void FactorEys::openNormEditor() {
    runOnSample([this] {
        // The sets are dropped before the editor opens and read again after it closes, so changes
        // made there are picked up.
        norms_ = {};
        int index = ActiveNormIndex;
        {
            TFormStat editor(this, build_, FactorVariant, *tblNorms, *tblSbj, *tblRslt, ActiveNormIndex);
            editor.exec();
            // The index must be taken while the editor still exists; the end of this block
            // destroys it.
            index = editor.activeIndex();
        }
        try {
            loadNorms();
        } catch (const db::Error& e) {
            reportDbError(e);
        }
        // The chosen index may lie beyond the sets just loaded. With 13 sets an index of 15
        // becomes 12; with no sets the upper bound is max(0, -1) = 0, which keeps the clamp range
        // valid and gives 0.
        ActiveNormIndex = std::clamp(index, 0, std::max(0, int(norms_.sets.size()) - 1));
        loadBounds(ActiveNormIndex);
        cbNorm->setCurrentIndex(ActiveNormIndex);
    });
}

void FactorEys::openStandardTypes() {
    TypesHost host;
    host.build = build_;
    host.variant = FactorVariant;
    host.database = database;
    // The host borrows both tables through raw pointers; this window keeps owning them and
    // outlives the dialog.
    host.sbj = tblSbj.get();
    host.rslt = tblRslt.get();
    // Only the primary factors are passed on. The adult form with 16 primaries and 4 secondary
    // factors has 20 stens, of which the first 16 remain.
    host.stens = result_.stens.mid(0, variantDef(FactorVariant).factors);
    host.bounds = bounds_;
    runOnSample([&] {
        TFormCorr dlg(this, host);
        dlg.exec();
    });
}

void FactorEys::openCorrelation() {
    if (tblSbj->isEmpty()) {
        ui::showMessage(this, QStringLiteral("Пустое множество испытуемых"));
        return;
    }
    runOnSample([this] {
        TFormGRslt dlg(this, build_, FactorVariant, *tblSbj, *tblRslt, norms_);
        dlg.exec();
    });
}

void FactorEys::openDistribution() {
    // Sex is read before runOnSample, which may work over a selection of subjects and so change
    // the current one.
    const QString sex = tblSbj->isEmpty() ? QString() : tblSbj->asString(QStringLiteral("Sex"));
    // The test for an empty string keeps a missing subject or a blank field from counting as sex
    // code 0, whatever SexCode returns for it.
    const UnitSpclScl::TSpclSclTest test = FactorSpclScl(FactorVariant, SexCode(sex) == 0 && !sex.isEmpty());
    runOnSample([&] {
        UnitSpclScl::TFormSpclScl dlg(test, database, *tblSbj, this);
        dlg.exec();
    });
}

// This window works on the question table and not on the sample, so it runs outside runOnSample
// and needs no subject: with an empty card index the flag is simply false.
void FactorEys::openQuestionEditor() {
    const bool female = !tblSbj->isEmpty() && SexCode(tblSbj->asString(QStringLiteral("Sex"))) == 1;
    tblQstn->first();
    {
        TFormEditQstn dlg(this, FactorVariant, *tblQstn, female);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    // The sample texts are searched again because the editor may have changed the questions they
    // come from.
    Samples = FindSampleTexts(*tblQstn);
}

}  // namespace factor
