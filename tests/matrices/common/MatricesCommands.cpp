// The main window's tools around the result in hand and the card index: the series
// descriptions, the protocol file and print, the card-index export, the filter, the review,
// the evaluation, the norm editor and the answer distribution, and the help buttons.

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "MatricesFilter.h"
#include "MatricesSpclScl.h"
#include "MatricesText.h"
#include "UnitAddNorm.h"
#include "UnitExp.h"
#include "UnitNorm.h"
#include "UnitRep.h"
#include "UnitMain.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/CardRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/core/UnitTextFile.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

// The descriptions of the series ship with the test materials; these stand in for them.
QString seriesDescription(const Variant& v, int series) {
    static const QStringList standard{
        QStringLiteral("Серия А."), QStringLiteral("Серия В."), QStringLiteral("Серия С."),
        QStringLiteral("Серия D."), QStringLiteral("Серия Е.")};
    static const QStringList coloured{QStringLiteral("Серия А."), QStringLiteral("Серия АВ."),
                                      QStringLiteral("Серия В.")};
    // The form with three series takes its own headings and other forms take the five of the
    // standard list. The lookup is by series - 1, and value() yields an empty heading when the
    // number is past the list, so a wrong series never reads out of bounds.
    const QStringList& heads = v.seriesCount() == 3 ? coloured : standard;
    return heads.value(series - 1) +
           QStringLiteral("\r\nОписание принципа серии и требуемого ею мышления входит в "
                          "материалы теста и в эту установку не включено.");
}

const QString kNoData = QStringLiteral("Данные отсутствуют");

}  // namespace

// ---- Series descriptions ------------------------------------------------------------------------

void TFormR::Chart1ClickSeries(int series) {
    // Series are numbered from 1, with slot 0 of the score array kept for the total, so 0 is
    // refused along with numbers past the variant's last series. The advanced form has no series
    // descriptions.
    if (advanced() || series < 1 || series > variant_->seriesCount()) return;
    lblDescr->setText(QStringLiteral("     Серия ") + variant_->seriesNames.value(series - 1));
    // A second click on the series already described closes the panel. The selection is kept on
    // this path, which is why visibility is tested as well: a third click on the same series finds
    // the panel hidden and opens it again.
    if (series == selectedSeries_ && pnlDescr->isVisible()) {
        pnlDescr->hide();
        return;
    }
    pnlDescr->show();
    pnlDescr->raise();
    MemoDescr->clear();
    selectedSeries_ = series;
    const Testing& t = *testing_;
    // Times are held in seconds and split for display: 135 seconds become 2 min 15 sec.
    MemoDescr->setPlainText(
        seriesDescription(*variant_, series) + QStringLiteral("\r\n") +
        text::format(QStringLiteral("Балл: %D,   Время: %Dмин %Dсек"),
                     {t.seriesScore[series], t.seriesTime[series] / 60, t.seriesTime[series] % 60}));
    ShowScoreCharts();
}

void TFormR::hideDescription() {
    // The panel pointer is tested because this may be called while no panel exists;
    // SaveAfterTesting() calls it whatever the state of the display.
    if (advanced() || !pnlDescr) return;
    pnlDescr->hide();
    // Zero means no series is selected. The charts are redrawn only when a selection is really
    // dropped.
    if (selectedSeries_ != 0) {
        selectedSeries_ = 0;
        ShowScoreCharts();
    }
}

void TFormR::toggleMarkedRow() {
    // RefreshOn stays low while the mark is written. A database error is caught and reported here,
    // so control still reaches the line that raises the flag again; an early return in between
    // would leave refreshing switched off.
    RefreshOn = false;
    try {
        ToggleMarkedRow(*TblSbj, *TblScore);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    DBGridDate->viewport()->update();
}

bool TFormR::eventFilter(QObject* watched, QEvent* e) {
    // Qt delivers mouse events of a table view to its viewport and key events to the view itself,
    // so the two ways of toggling a mark watch different objects. Returning true consumes the
    // event, and the grid does not also handle it as its own double click or key.
    if (DBGridDate && watched == DBGridDate->viewport() &&
        e->type() == QEvent::MouseButtonDblClick) {
        toggleMarkedRow();
        return true;
    }
    if (DBGridDate && watched == DBGridDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggleMarkedRow();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress && (watched == PanelSet1 || watched == PanelSet2) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        mnNewTestClick();
        return true;
    }
    // The null test has to come first, since the comparison after it dereferences MemoDescr, part
    // of the same panel. The memo is watched through its viewport because that is where its mouse
    // presses arrive. The selected series is left as it is; hideDescription() is the one that
    // resets it.
    if (e->type() == QEvent::MouseButtonPress && pnlDescr &&
        (watched == pnlDescr || watched == lblDescr || watched == MemoDescr->viewport())) {
        pnlDescr->hide();
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- Texts the outputs share with the display ---------------------------------------------------

QString TFormR::ageText() const { return lblAge->text(); }

// The lines are read back from the labels, so the protocol and the printed report carry the same
// evaluation as the screen. The advanced form has two of them.
QStringList TFormR::evaluationTexts() const {
    if (advanced()) return {Intell1->text(), intell2->text()};
    return {Intell1->text()};
}

void TFormR::showSubjectCount() { lblSbjCount->setText(QString::number(TblSbj->recordCount())); }

void TFormR::showHelp(int context) {
    // The working directory is set back to ProgramDir afterwards, so relative paths do not depend
    // on what the help call did to it.
    ShowHelpTopic(ParamNoTest, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

// Remembers the subject and the result row by key, not by position, because a position means
// something else once a filter or a walk has changed the tables. Zero stands for an empty table.
// Call it before the work that moves the cursors and pair it with returnToPlace().
void TFormR::keepPlace() {
    keptSbj_ = TblSbj->isEmpty() ? 0 : TblSbj->currentKey();
    keptRow_ = TblScore->isEmpty() ? 0 : TblScore->currentKey();
}

void TFormR::returnToPlace() {
    // Both cursors move with RefreshOn low, then the card and the result are drawn once for the
    // final position. A key of 0 skips its search. Callers that lowered RefreshOn themselves may
    // rely on this method to raise it.
    RefreshOn = false;
    if (keptSbj_) TblSbj->locateKey(keptSbj_);
    if (keptRow_) TblScore->locateKey(keptRow_);
    RefreshOn = true;
    fillCard();
    ShowResult();
}

// ---- Protocol file and card-index export ---------------------------------------------------------

namespace {

// The texts are static, so the returned reference stays valid after the call.
const QString& filtersOf(bool advanced) {
    static const QString standard = QStringLiteral("Ulbrek|*.spm|Text|*.txt|All|*.*");
    static const QString apm = QStringLiteral("APMUlbrek|*.apm|Text|*.txt|All|*.*");
    return advanced ? apm : standard;
}

}  // namespace

void TFormR::mnSendtoFileClick() {
    // Sets are numbered from 1, so the advanced form adds entries 1 and 2 and leaves entry 0 out.
    const bool answered = advanced() ? testing_->setAnswered[1] + testing_->setAnswered[2] > 0
                                     : testing_->answeredCount > 0;
    if (advanced() && !answered) {
        ui::showMessage(this, kNoData, ui::Icon::Information);
        return;
    }
    // ageText() merely reads the age label, so the label is brought up to date before the protocol
    // copies it.
    showAge();
    ProtocolSubject s;
    if (!TblSbj->isEmpty()) s.noSbj = TblSbj->asInt(QStringLiteral("NoSbj"));
    // The position is held at 1 or more, so an empty result table still gives a usable row number.
    s.rowPosition = std::max(1, TblScore->recNo());
    s.fio = EditFIO->text();
    s.sex = EditSex->text();
    s.bday = EditBDay->text();
    s.testDate = DBEditDate->text();
    s.age = ageText();
    s.note = EditNote->text();
    for (int k = 0; k < 6; ++k) {
        s.attrCaptions << lblPro[k]->text();
        s.attrValues << BoxLbl[k]->text();
    }
    s.evaluation = evaluationTexts();
    const QStringList lines = ProtocolLines(*testing_, s);
    WriteTextFile(this, filtersOf(advanced()), 2, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

void TFormR::MnExportClick() {
    // The fields are separated by the separator chosen in the dialog.
    const std::optional<ExportSubjects> subjects = AskExportSubjects(this, *TblSbj, 18, true);
    if (!subjects) return;
    // The stored separator choice counts from 1. Clamping keeps a stray setting inside the four
    // separators: 0 gives the first, 9 the fourth, and the index runs from 0 to 3.
    const QChar sep = ExportSeparators.at(std::clamp(ExportSepar, 1, 4) - 1);
    WriteTextFile(
        this, filtersOf(advanced()), 1,
        [&](TextFileWriter& out) {
            // Opening the sample and reading it can both fail, and both happen inside this
            // callback. The error is shown here and turned into a result, so no database exception
            // passes through the file-writing routine.
            try {
                return WriteMatricesExport(*testing_,
                                           OpenCardSample(*TblSbj, ExportCardFields(advanced()),
                                                          *TblScore, ExportRowFields(),
                                                          subjects->filter()),
                                           sep, out);
            } catch (const db::Error& e) {
                ui::error(this, e.message());
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
}

void TFormR::mnSendtoPrinterClick() {
    const bool answered = advanced() ? testing_->setAnswered[1] + testing_->setAnswered[2] > 0
                                     : testing_->answeredCount > 0;
    if (!answered) {
        if (advanced()) ui::showMessage(this, kNoData, ui::Icon::Information);
        return;
    }
    ReportSubject s;
    s.fio = EditFIO->text();
    s.note = EditNote->text();
    s.sex = EditSex->text();
    s.bday = EditBDay->text();
    s.age = ageText();
    s.testDate = DBEditDate->text();
    TFormRep rep(windowTitle(), s, *testing_, evaluationTexts());
    rep.preview(this);
}

// ---- Filter ----------------------------------------------------------------------------------------

void TFormR::BtnFilterClick() {
    // The place is taken before the dialog opens, because applying a filter can move both tables;
    // it is used again below if no filter is in force.
    keepPlace();
    QStringList captions;
    for (int k = 0; k < 6; ++k) captions << lblPro[k]->text();
    RowRangeFilter ranges;
    ranges.limitDigits = advanced() ? 2 : 3;
    ranges.series = advanced();
    const int items = variant_->itemCount;
    ranges.maxScore = [this, items](int series) {
        if (!advanced()) return items;
        return series == 1 ? 12 : series == 2 ? 36 : series == 3 ? 48 : 0;
    };
    const bool twoSets = advanced();
    ranges.markRows = [twoSets](db::Table& sbj, db::Table& rslt) {
        return MarkMatricesFilter(sbj, rslt, twoSets);
    };
    RefreshOn = false;
    {
        TFormFilter0 dlg(this, *TblSbj, *TblScore, captions, ranges);
        dlg.exec();
    }
    RefreshOn = true;
    SetCurrentDir(ProgramDir);
    // FilterOn, not the dialog's return value, decides. A new filter that was refused while an
    // older one is in force also comes this way, and the count and card are then those of the
    // older filter. With no filter the user goes back to the kept subject and row.
    if (FilterOn) {
        showSubjectCount();
        fillCard();
        ShowResult();
    } else {
        returnToPlace();
    }
    BtnUndoFilter->setEnabled(FilterOn);
}

void TFormR::mnUndoFilterClick() {
    // Lifts the filter from both tables with refreshing off, then draws once. Filter texts are
    // cleared as well as switched off, so a later reader of the filter text cannot pick up a stale
    // one. Marks already written to the tables are left alone.
    FilterOn = false;
    RefreshOn = false;
    TblScore->setFiltered(false);
    TblScore->setFilter(QString());
    TblSbj->setFiltered(false);
    TblSbj->setFilter(QString());
    RefreshOn = true;
    showSubjectCount();
    BtnUndoFilter->setEnabled(false);
    fillCard();
    ShowResult();
}

// ---- Evaluation -------------------------------------------------------------------------------------

void TFormR::mnIntellClick() {
    const Testing& t = *testing_;
    const int set = advanced() ? t.curSet : 1;
    // Either an answer or a stored score is enough, so a row that holds a score without answers
    // can still be evaluated. Slot 0 of the series scores is the total.
    const bool data = advanced() ? (t.setAnswered[set] != 0 || t.setScore[set] != 0)
                                 : (t.answeredCount != 0 || t.seriesScore[0] != 0);
    if (!data || TblScore->isEmpty()) {
        ui::showMessage(this, QStringLiteral("Данные этой серии теста отсутствуют"),
                        ui::Icon::Information);
        return;
    }
    // The tests run from left to right: the pointer must be known to be set before the table is
    // asked whether it is open or empty.
    if (!tblNorms || !tblNorms->isOpen() || tblNorms->isEmpty()) {
        ui::showMessage(this, QStringLiteral("Нормы не найдены"), ui::Icon::Information);
        return;
    }
    // The choice behind the evaluation line of the row shown.
    IntellText(advanced() ? set : 1);
    // A negative index means that no stored norm fits this person. The question is asked in that
    // case alone, and any reply but Yes ends the command; with a fitting norm the window opens at
    // once.
    if (chosenNormIndex_[advanced() ? set : 1] < 0 &&
        ui::showMessage(this,
                        QStringLiteral("Соответствующие нормы отсутствуют.\r\nВы хотите получить "
                                       "оценку в контексте других норм?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    NormWindowInput in;
    in.norms = tblNorms.get();
    in.advanced = advanced();
    in.fio = EditFIO->text();
    in.ageText = ageText();
    in.ageMonths = TblScore->asInt(QStringLiteral("Age"));
    if (advanced()) {
        // Entries go by series, with 3 for both sets together: 12 and 18 points give 30 out of 48.
        in.score = {0, t.setScore[1], t.setScore[2], t.setScore[1] + t.setScore[2]};
        in.maxScore = {0, 12, 36, 48};
    } else {
        // Other forms have a single score, placed in entry 1, so the chosen series is forced to 1;
        // a leftover 2 or 3 would point at an empty entry. The advanced form keeps its last
        // choice.
        normSeries_ = 1;
        in.score = {0, t.seriesScore[0], 0, 0};
        in.maxScore = {0, t.itemCount(), 0, 0};
    }
    // The dialog works on the window's own fields through these pointers, so a choice made there
    // outlives it and is available to the ShowResult() call below.
    in.chosenNormIndex = &chosenNormIndex_;
    in.normSeries = &normSeries_;
    {
        TFormNorm dlg(this, in);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    ShowResult();
}

void TFormR::MkNormsClick() {
    NormEditorInput in;
    in.database = database;
    in.norms = tblNorms.get();
    in.rsltTable = TblScore->tableName();
    // The subject filter is handed on only when the flag and the table agree that one is in force;
    // otherwise the text is empty.
    in.sbjFilter = FilterOn && TblSbj->filtered() ? TblSbj->filter() : QString();
    in.advanced = advanced();
    in.maxScore = variant_->itemCount;
    in.curSet = testing_->curSet;
    for (int k = 0; k < 6; ++k) in.attrCaptions << lblPro[k]->text();
    // The norm table pointer copied above may be null, so this test must stay ahead of the
    // editor's construction.
    if (!tblNorms || !tblNorms->isOpen()) {
        ui::error(this, QStringLiteral("Таблица норм ") + variant_->normTable +
                            QStringLiteral(" не найдена."));
        return;
    }
    RefreshOn = false;
    {
        TFormAddNorm editor(this, in);
        editor.exec();
    }
    RefreshOn = true;
    SetCurrentDir(ProgramDir);
    // Stored sets may have changed: the evaluation line is chosen again.
    ShowResult();
}

// ---- Answer distribution ---------------------------------------------------------------------------

void TFormR::mnSpSclClick() {
    // Pairs with returnToPlace() at the end, which also raises RefreshOn again. Both the normal
    // and the database-error path reach it, so do not return early from here.
    keepPlace();
    RefreshOn = false;
    try {
        const UnitSpclScl::TSpclSclTest test = MatricesSpclScl(
            *variant_, testing_->answerKey(), TblScore->filtered() ? TblScore->filter() : QString());
        // The window is built and run inside the try block, so a database error while its sample
        // is read is reported like one from preparing the test.
        UnitSpclScl::TFormSpclScl dlg(test, database, *TblSbj, this);
        dlg.exec();
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    SetCurrentDir(ProgramDir);
    returnToPlace();
}

// ---- Windows of other units -----------------------------------------------------------------------

void TFormR::mnStatistClick() {
    Testing& t = *testing_;
    const bool answered = advanced() ? t.setAnswered[1] + t.setAnswered[2] > 0 : t.answeredCount > 0;
    if (!answered || TblScore->isEmpty()) {
        ui::showMessage(this,
                        advanced() ? QStringLiteral("Данные этой серии теста отсутствуют") : kNoData,
                        ui::Icon::Information);
        return;
    }
    // The same screen serves testing and review. TestingRun must be low before it is built;
    // Mm21Click() raises it for a real testing.
    TestingRun = false;
    // Scores are worked out afresh from the answers in memory before the review shows them; this
    // command writes nothing to the tables.
    if (advanced()) {
        t.scoreSet(1);
        t.scoreSet(2);
    } else {
        t.scoreSeries();
    }
    // Without the table of figures there is nothing to draw the items from, so no review opens.
    if (tblFig) {
        TFormExp review(this, t, *tblFig, EditFIO->text());
        review.exec();
    }
    SetCurrentDir(ProgramDir);
}

}  // namespace matrices
