// The testing flow of the main window: starting or continuing a testing, saving it under the
// operator password, a new result row, the set choice of the advanced form and the
// conditions dialog.

#include <QToolButton>

#include "RsltRowIo.h"
#include "UnitExp.h"
#include "UnitMain.h"
#include "UnitOpt.h"
#include "db/Table.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"
#include "text/Dates.h"
#include "ui/Messages.h"

namespace matrices {

using namespace UnitC0mm0n;

// A gate for commands that add or continue a testing: it tells the user why when a filter is in
// force, and the caller must stop on false.
bool TFormR::FilterCheck() {
    if (!FilterOn) return true;
    ui::showMessage(this, QStringLiteral("Эта операция возможна только после сброса фильтра"),
                    ui::Icon::Information);
    return false;
}

// Runs one testing from the checks to the save. The row is read, completion and time limit are
// checked, an unfinished testing is confirmed, the conditions are loaded, the screen runs, and the
// scores are worked out before SaveAfterTesting() stores them. The advanced form does this for one
// set, other forms for the whole test.
void TFormR::Mm21Click() {
    if (!CheckTestingAllowed(this)) return;
    Testing& t = *testing_;
    const bool noRow = TblScore->isEmpty();
    const ui::Buttons ync = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // The row as stored decides, not what an earlier testing left in memory.
    readRsltRow(t, *TblScore);
    if (advanced()) {
        // With no row, leftovers of an earlier subject are wiped from both sets, times and scores
        // included, so they cannot pass for this subject's data.
        if (noRow) {
            t.clearSet(1);
            t.clearSet(2);
            t.setAnswered = {0, 0, 0};
            t.setTime.fill(0);
            t.setScore.fill(0);
        } else if (TblScore->asBool(QStringLiteral("Cmplt"))) {
            ui::showMessage(this,
                            QStringLiteral("Тестирование завершено.\r\nЧтобы провести повторное "
                                           "тестирование, создайте сначала новую запись ,щекнув "
                                           "по кнопке [+]."),
                            ui::Icon::Information);
            return;
        }
        if (!FilterCheck()) return;
        const int set = Exper1->isChecked() ? 1 : 2;
        t.curSet = set;
        // Kept so that SaveAfterTesting() can put the count back if the result is discarded.
        answeredBefore_ = t.setAnswered[set];
        SaveChoice = 0;
        PrevTime = noRow ? 0 : t.setTime[set];
        const int limit = t.cond.tmLmt[set - 1];
        QString message;
        const bool more = t.setAnswered[set] < setItemCount(set);
        if (!more) message = QStringLiteral("Все задания этой серии выполнены.\r\n");
        // The limit is in minutes and the time used in seconds. A limit of 20 allows 1200 seconds:
        // 1199 used still continues, 1200 is refused. Zero or less means no limit.
        const bool inTime = limit <= 0 || PrevTime < limit * 60;
        if (!inTime) message += QStringLiteral("Лимит времени исчерпан. ");
        if (!more || !inTime) {
            ui::showMessage(this, message, ui::Icon::Information);
            return;
        }
        // The question comes only for a set already begun. No and Cancel both leave before
        // SaveChoice is raised and before anything is cleared.
        if (t.setAnswered[set] > 0 &&
            ui::showMessage(this, QStringLiteral("Тестирование незавершено. Продолжить ?"),
                            ui::Icon::Question, ync) != QMessageBox::Yes)
            return;
        SaveChoice = 1;
        if (t.setAnswered[set] == 0) t.clearSet(set);
        loadConditions(t, *TblScore);
        // The set chosen with the buttons is the one tested, whatever the row stored.
        t.cond.curSet = set;
        // Packed after the set is fixed, so that the options word carries the set being tested.
        t.packOptns();
        TestingRun = true;
        SetCurrentDir(BaseDir);
        CurRsltSumm = t.setAnswered[set];
        CurRsltDate = noRow ? QString() : text::dateToText(TblScore->asDate(QStringLiteral("Date")));
        runScreen();
        SetCurrentDir(ProgramDir);
        // The save takes the testing as it stands in memory, so the score has to be worked out
        // first.
        t.scoreSet(set);
        SaveAfterTesting();
        return;
    }

    if (noRow) t.clearAnswers();
    answeredBefore_ = t.answeredCount;
    if (!FilterCheck()) return;
    // The totals are brought up to date before the time used is read from slot 0.
    t.scoreSeries();
    PrevTime = noRow ? 0 : t.seriesTime[0];
    SaveChoice = 0;
    QString message;
    const bool more = t.answeredCount < t.itemCount();
    if (!more)
        message = QStringLiteral("Все задания выполнены. \r\nДля повторного исследования создайте "
                                 "сначала новую запись, щелкнув по кнопке [+]");
    // Without a row there are no stored conditions to judge by, so the check treats the time as
    // unlimited.
    const int limit = noRow ? 0 : t.cond.tmLmt[0];
    const bool inTime = limit <= 0 || PrevTime < limit * 60;
    if (!inTime) message += QStringLiteral("Лимит времени исчерпан. ");
    if (!more || !inTime) {
        ui::showMessage(this, message + QStringLiteral("Тестирование завершено."),
                        ui::Icon::Information);
        return;
    }
    if (t.answeredCount > 0 &&
        ui::showMessage(this, QStringLiteral("Тестирование незавершено. Подолжить ?"),
                        ui::Icon::Question, ync) != QMessageBox::Yes)
        return;
    SaveChoice = 1;
    if (t.answeredCount == 0) t.clearAnswers();
    loadConditions(t, *TblScore);
    TestingRun = true;
    runScreen();
    CurRsltSumm = noRow ? 0 : TblScore->asInt(QStringLiteral("Summ"));
    CurRsltDate = noRow ? QString() : text::dateToText(TblScore->asDate(QStringLiteral("Date")));
    SetCurrentDir(ProgramDir);
    t.scoreSeries();  // caps the total at the limit
    SaveAfterTesting();
}

void TFormR::runScreen() {
    TFormExp screen(this, *testing_, *tblFig, PrevTime);
    screen.exec();
}

// Offers to store the finished testing and brings the display back in step. The display is off
// until the tables and the counts in memory agree again, and ShowResult() then draws the final
// state.
void TFormR::SaveAfterTesting() {
    displayOn_ = false;
    Testing& t = *testing_;
    // Counted before the save: offerHiddenRow() tells a hidden new row by the count not having
    // grown.
    const int rowsBefore = TblScore->recordCount();
    TestingSave save;
    save.hasRow = !TblScore->isEmpty();
    // The callbacks hold references to locals of this method, so they must not be kept beyond the
    // SaveTesting() call.
    save.store = [&](SaveAction action) {
        saveTesting(t, *TblSbj, *TblScore, action == SaveAction::NewRow);
    };
    save.answersText = [&] {
        return AnswerLines(t.itemCount(), [&](int i) {
            // Items count from 1 and the stored characters from 0. Item 3 reads character 2; a
            // missing character, or one outside 1 to 8 such as the '0' of an unanswered item,
            // gives an empty text.
            const char c = i - 1 < t.itemAnswers.size() ? t.itemAnswers.at(i - 1) : '0';
            return c >= '1' && c <= '8' ? QString(QLatin1Char(c)) : QString();
        });
    };
    RefreshOn = false;
    const SaveAction action = SaveTesting(this, save);
    RefreshOn = true;
    if (action == SaveAction::Discard) {
        if (advanced())
            t.setAnswered[t.curSet] = answeredBefore_;
        t.answeredCount = answeredBefore_;
    } else if (action == SaveAction::NewRow) {
        offerHiddenRow(rowsBefore);
    }
    displayOn_ = true;
    hideDescription();
    ShowResult();
    answeredBefore_ = 0;
}

// A filter on the result table can hide a row just added: the user may lift it to see the row.
void TFormR::offerHiddenRow(int rowsBefore) {
    // A grown count means the new row is visible and nothing need be asked. On the advanced form a
    // write error also explains a count that did not grow, so the filter is not blamed.
    if (TblScore->recordCount() > rowsBefore || (advanced() && writeErrorSeen_)) return;
    if (ui::showMessage(this,
                        QStringLiteral("Чтобы увидеть новую запись, необходимо отключить "
                                       "фильтр.\r\nОтключить?"),
                        ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    TblScore->setFiltered(false);
    FilterOn = false;
    TblScore->last();
}

void TFormR::mnNewTestClick() {
    if (!FilterCheck()) return;
    if (!CheckTestingAllowed(this)) return;
    const int rowsBefore = TblScore->recordCount();
    if (advanced()) {
        // A new row starts with set I.
        Exper1->setChecked(true);
        testing_->curSet = 1;
        testing_->cond.curSet = 1;
        testing_->optns &= 0x00FFFFFFu;
    }
    RefreshOn = false;
    bool added = false;
    try {
        newRsltRow(*testing_, *TblScore, true, 0, TblSbj->asInt(QStringLiteral("NoSbj")));
        added = true;
    } catch (const db::Error& e) {
        // Cancelling drops the half-made row, so the table does not stay in an insert state; the
        // hidden-row question is then skipped.
        TblScore->cancel();
        reportDbError(e);
    }
    RefreshOn = true;
    if (added) offerHiddenRow(rowsBefore);
    ShowResult();
    SaveChoice = 1;
}

void TFormR::Exper1Click(int set) {
    (set == 1 ? Exper1 : Exper2)->setChecked(true);
    Testing& t = *testing_;
    t.curSet = set;
    t.cond.curSet = set;
    t.optns = (t.optns & 0x00FFFFFFu) | (quint32(set - 1) << 24);
    // Without a row there is nothing to keep the choice in; no row is made for it.
    if (TblScore->isEmpty()) return;
    try {
        // A table already being edited is not put into edit again; the value joins the pending
        // changes and is posted with them.
        if (TblScore->state() == db::TableState::Browse) TblScore->edit();
        TblScore->setValue(QStringLiteral("Optns"), qint64(t.optns));
        TblScore->post();
    } catch (const db::Error& e) {
        TblScore->cancel();
        reportDbError(e);
    }
}

void TFormR::mnSetUpClick() {
    // The conditions are stored in the result row, so without one there is no place to write them.
    if (TblScore->isEmpty()) {
        ui::showMessage(this,
                        QStringLiteral("Невозможно устанавить новые условия тестирования.\r\n"
                                       "Добавьте сначала новую запись, щелкнув по кнопке [+]."),
                        ui::Icon::Information);
        return;
    }
    Testing& t = *testing_;
    // The dialog starts from the conditions stored in the row, not from those left in memory by
    // another row, and the set buttons are matched to them before it opens.
    loadConditions(t, *TblScore);
    if (advanced()) {
        t.curSet = t.cond.curSet;
        (t.curSet == 1 ? Exper1 : Exper2)->setChecked(true);
    }
    {
        TformOptn dialog(this, t);
        dialog.fill();
        dialog.exec();
    }
    if (!advanced()) t.packOptns();
    try {
        writeConditions(t, *TblScore);
    } catch (const db::Error& e) {
        // A failed write is cancelled and reported, and the method still goes on to restore the
        // directory and redraw.
        TblScore->cancel();
        reportDbError(e);
    }
    SetCurrentDir(ProgramDir);
    // The dialog works on the testing itself and may have changed the set, so the buttons are
    // matched once more.
    if (advanced()) (t.curSet == 1 ? Exper1 : Exper2)->setChecked(true);
    ShowResult();
}

}  // namespace matrices
