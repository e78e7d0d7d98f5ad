// The testing flow of the main window: starting, continuing or restarting a testing, the save
// step under the operator password, viewing a stored testing, and adding and deleting rows.

#include <QLineEdit>
#include <QTableView>

#include "FactorDefs.h"
#include "FactorEys.h"
#include "FactorRows.h"
#include "UnitExp.h"
#include "UnitOptn.h"
#include "db/Table.h"
#include "framework/core/CardRows.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitinstr.h"
#include "framework/windows/Unitslct.h"
#include "text/Dates.h"
#include "ui/Messages.h"

namespace factor {

using namespace UnitC0mm0n;

void FactorEys::MnTTestClick() {
    if (!CheckTestingAllowed(this)) return;
    const int items = variantDef(FactorVariant).items;
    const bool adult = build_ == Build::Adult;
    const int kept = AnsweredCount;
    // The children's program needs the subject's sex before anything is asked.
    if (AnsweredCount < items && !mayStartTesting()) return;
    // The question begins with a Latin "T", as the program has always shown it.
    const TestingStart start = AskTestingStart(
        this, AnsweredCount, items,
        adult ? QStringLiteral("Тестирование завершено.\r\n\r\nДля повторного исследования  "
                               "создайте сначала новую запись:\r\nЩелкните по кнопке +.\r\n")
              : QStringLiteral("Тестирование завершено.\r\n\r\nДля повторного исследования "
                               "щелкните по кнопке +"),
        QLatin1Char('T') + QStringLiteral("естирование не было полностью завершено. Завершить?"),
        *tblRslt);
    if (start == TestingStart::Stop) return;
    const bool fresh = start == TestingStart::Afresh;
    if (fresh) {
        CurAnswers = ItemAnswers(items);
        AnsweredCount = 0;
    }
    TimeLimited = false;
    TimeLimitSec = 0;
    runScreen(true);
    SaveAfterTesting(fresh, kept);
}

void FactorEys::runScreen(bool testing) {
    TestingMode = testing;
    const bool adult = build_ == Build::Adult;
    // The children's items are worded for boys or girls; the table holds both.
    if (FactorVariant == 1) {
        try {
            const bool boy = SexCode(tblSbj->asString(QStringLiteral("Sex"))) == 0 &&
                             tblSbj->asString(QStringLiteral("Sex")).compare(kMale, Qt::CaseInsensitive) == 0;
            tblQstn->setFilter(itemSexFilter(boy));
            tblQstn->setFiltered(true);
        } catch (const db::Error& e) {
            reportDbError(e);
        }
    }
    if (testing) {
        SetCurrentDir(BaseDir);
        if (adult) {
            // The adult program shows the instruction before the screen opens.
            {
                TFormInstr instruction(this);
                instruction.exec();
            }
            SetCurrentDir(ProgramDir);
        }
    }
    TFormExp* screen = nullptr;
    TFormExp::Setup setup;
    setup.build = build_;
    setup.variant = FactorVariant;
    setup.testingMode = testing;
    setup.dsp = CurDspSettings;
    setup.showInstruction = [this, &screen] {
        {
            TFormInstr instruction(screen ? static_cast<QWidget*>(screen) : this);
            instruction.exec();
        }
        SetCurrentDir(ProgramDir);
    };
    setup.showHelp = [this](int context) { showHelp(context); };
    const QVector<ScreenItem> items = readScreenItems(*tblQstn);
    {
        TFormExp form(this, setup, items, CurAnswers, AnsweredCount);
        screen = &form;
        form.exec();
        screen = nullptr;
    }
    tblQstn->setFiltered(false);
    SetCurrentDir(ProgramDir);
}

void FactorEys::SaveAfterTesting(bool fresh, int kept) {
    displayOn_ = false;
    TestingSave save;
    save.hasRow = !tblRslt->isEmpty();
    qint64 savedKey = -1;
    save.store = [&](SaveAction action) {
        try {
            db::Transaction tx(*database);
            if (action == SaveAction::NewRow)
                InitRsltRow(true, *tblRslt, FactorVariant, AgeToday(*tblSbj));
            else if (fresh)
                // A new testing put into the current row replaces all of it, its date and age
                // included; only a continued testing keeps the row's date.
                InitRsltRow(false, *tblRslt, FactorVariant, AgeToday(*tblSbj));
            if (build_ == Build::Adult) {
                // A network assignment of this row for this form is fulfilled by the save.
                const int dest = tblSbj->asInt(QStringLiteral("DestTstng"));
                if (dest < 0 && -dest == tblRslt->asInt(QStringLiteral("NoT")) &&
                    std::abs(tblSbj->asInt(QStringLiteral("WPlace"))) == ParamNoTest) {
                    tblSbj->edit();
                    tblSbj->setValue(QStringLiteral("DestTstng"), -dest);
                    PostOrCancel(*tblSbj);
                }
            }
            savedKey = tblRslt->currentKey();
            ScoreAndSaveRslt(*tblSbj, *tblRslt, build_, FactorVariant, CurAnswers);
            tx.commit();
        } catch (const db::Error&) {
            // Nothing was stored; the cursors are read again so they show what is there.
            tblRslt->refresh();
            tblSbj->refresh();
            throw;
        }
    };
    save.answersText = [&] {
        return AnswerLines(CurAnswers.items(), [&](int i) {
            return isAnswer(CurAnswers.at(i)) ? QString::number(CurAnswers.at(i)) : QString();
        });
    };
    RefreshOn = false;
    if (SaveTesting(this, save) == SaveAction::Discard)
        AnsweredCount = kept;
    else if (savedKey >= 0)
        // The card's status write re-reads the subject's rows: the saved row stays in view.
        tblRslt->locateKey(savedKey);
    RefreshOn = true;
    displayOn_ = true;
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
    refreshCounts();
    DBGridSbj->viewport()->update();
}

void FactorEys::mnViewClick() { runScreen(false); }

void FactorEys::BtnNewTClick() {
    if (tblSbj->isEmpty() || !SubjectValid) return;
    RefreshOn = false;
    try {
        InitRsltRow(true, *tblRslt, FactorVariant, AgeToday(*tblSbj));
    } catch (const db::Error& e) {
        tblRslt->refresh();
        reportDbError(e);
    }
    RefreshOn = true;
    hideDescription();
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(QStringLiteral("NoT"));
    ShowCurrentRslt();
}

void FactorEys::mnDelTestClick() {
    if (tblRslt->isEmpty()) return;
    const QString question =
        QStringLiteral("Тест от ") + text::dateToText(tblRslt->asDate(QStringLiteral("Date"))) +
        QStringLiteral(" удаляется из таблицы результатов. Удалить?");
    if (!ui::confirmDeletion(this, question))
        return;
    RefreshOn = false;
    try {
        DeleteRsltRow(*tblSbj, *tblRslt, ParamNoTest);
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

void FactorEys::mnSettingClick() {
    {
        TFormOptn dialog(this);
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
}

void FactorEys::postRowDate() {
    if (tblRslt->isEmpty()) return;
    try {
        const QString problem = StoreTypedTestingDate(*tblSbj, *tblRslt, DBEditDate->text());
        if (!problem.isEmpty()) {
            ui::error(this, problem);
            return;
        }
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    ShowCurrentRslt();
}

}  // namespace factor
