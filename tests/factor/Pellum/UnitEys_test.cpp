/*
 * Runs the main window on an installation made by the setup tool and checks both what the window
 * shows and which rows the database then holds. Rows are added before start, because the window
 * reads them when it opens. The fixture stands in for the message boxes: messages collects their
 * texts, and answers supplies the replies in turn, with consent once it is used up. runTesting
 * works the question screen through a callback and then settles the save dialog with 0 for a new
 * row, 1 for the current row or 2 for discarding.
 */
#include "UnitEys.h"

#include <QBarSet>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include "FactorDefs.h"
#include "FactorRows.h"
#include "FactorWindowFixture.h"
#include "framework/testsupport/DatabaseFaults.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "UnitExp.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitinstr.h"
#include "framework/windows/Unitslct.h"
#include "text/Dates.h"
#include "ui/Messages.h"

using namespace pellum;
using testsupport::ModalWatcher;

namespace {

// An installation from the setup tool with three subjects: a boy of 10 years 10 months, a girl
// of 11 years 6 months and a subject without a sex letter.
class MainWindow : public factor::FactorWindowFixture {
protected:
    // Birthdays are counted back from today, so the ages stay the same whenever the tests run: 130
    // months are 10 years 10 months, 138 are 11 years 6 months, 120 are 10 years. The fixture goes
    // first, since the subjects need its database.
    void SetUp() override {
        FactorWindowFixture::SetUp();
        boy = addSubject(QStringLiteral("Андреев Иван"), factor::kMale, today().addMonths(-130));
        girl = addSubject(QStringLiteral("Борисова Анна"), factor::kFemale, today().addMonths(-138));
        nobody = addSubject(QStringLiteral("Васильев"), QString(), today().addMonths(-120));
    }
    // The window works on the fixture's database, so it has to be gone before the fixture is taken
    // down.
    void TearDown() override {
        window.reset();
        FactorWindowFixture::TearDown();
    }

    // Opens the window with row, subject and variant joined in one string, so the teenagers'
    // variant of subject 7 gives "0|7|2|". Row 0 names none, and the window chooses the current
    // row itself. The old window is destroyed first; assigning a new one directly would have both
    // alive for a moment.
    TFormEys& start(int subject, int variant = 1, qint64 noT = 0) {
        window.reset();
        QDir::setCurrent(base);  // the shell starts every program in its own folder
        window = std::make_unique<TFormEys>();
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|%3|").arg(noT).arg(subject).arg(variant)));
        window->show();
        return *window;
    }
    // The result is what the save dialog proposed by itself, 0 for a new row or 1 for the current
    // one; choice is what the test then picks.
    int runTesting(const std::function<void(factor::TFormExp&)>& keys, int choice) {
        return FactorWindowFixture::runTesting(*window, keys, choice);
    }

    int boy = 0, girl = 0, nobody = 0;
    std::unique_ptr<TFormEys> window;
};

}  // namespace

// Follows one subject through a complete testing, the refusal to repeat it, an empty row made with
// "+" and a short testing that fills that row.
TEST_F(MainWindow, FullTestingByKeysIsSavedAsANewCompleteRow) {
    start(boy);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Опросник К") + QLatin1Char('e') + QStringLiteral("ттелла для детей 8-12 лет"));
    EXPECT_EQ(window->GridScl->columnCount(), 12);
    QString firstItem;
    const int proposal = runTesting(
        [&](factor::TFormExp& s) {
            firstItem = s.Mem0->text();
            answerAll(s);
        },
        0);
    EXPECT_EQ(proposal, 0);  // no row yet: a new one
    EXPECT_TRUE(firstItem.contains(QStringLiteral("для мальчиков"))) << firstItem.toStdString();

    const QVector<Row> rows = rowsOf(boy);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].date, today());
    EXPECT_EQ(rows[0].summ, 120);
    EXPECT_TRUE(rows[0].cmplt);
    EXPECT_EQ(rows[0].resp, QByteArray(60, 'a'));  // items answered 1, two to a character
    EXPECT_EQ(rows[0].age, months(today().addMonths(-130), today()));
    // Factor A: six of its ten keys score answer 1.
    QVector<qint16> words(33);
    UnitC0mm0n::BytesToWords(rows[0].scales, words.data(), 33);
    EXPECT_EQ(words[1], 6);
    EXPECT_EQ(words[32], 15);
    // The first character turns to "*" with a complete row of variant 1; the second, still 0,
    // shows that the mark went no further.
    EXPECT_EQ(status(boy).left(2), QStringLiteral("*0"));

    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Тест завершен (120)"));
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QStringLiteral("6"));
    EXPECT_EQ(window->lblVoz->text(), text::ageText(rows[0].age));
    for (int s : window->result().stens) EXPECT_TRUE(s >= 1 && s <= 10);
    EXPECT_EQ(window->ChartScl->values().size(), 12);

    // A complete row is not tested again; "+" makes an empty row that the next testing fills.
    messages.clear();
    window->Panel7->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Тестирование завершено.\r\n\r\nДля повторного исследования "
                            "щелкните по кнопке +")});
    window->BtnNewT->click();
    ASSERT_EQ(rowsOf(boy).size(), 2);
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 0"));
    EXPECT_EQ(runTesting(answerSome(4), 1), 1);  // the empty row is proposed for replacing
    ASSERT_EQ(rowsOf(boy).size(), 2);
    EXPECT_EQ(rowsOf(boy)[1].summ, 4);
    // The second row has just 4 answers, but the complete first one still earns the mark.
    EXPECT_EQ(status(boy).left(1), QStringLiteral("*"));
}

TEST_F(MainWindow, AbortedTestingOfTheTeenagersVariantStoresAnIncompleteRow) {
    start(girl, 2);
    // The ending is 10 + 1 + 5 + 1 + 3 = 20 characters long; the number has to change together
    // with the text.
    EXPECT_EQ(window->windowTitle().right(20), QStringLiteral("подростков 13-15 лет"));
    EXPECT_EQ(window->GridScl->columnCount(), 14);
    runTesting(answerSome(10), 0);
    const QVector<Row> rows = rowsOf(girl, 2);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].summ, 10);
    EXPECT_FALSE(rows[0].cmplt);
    EXPECT_EQ(rows[0].resp.left(5), QByteArray("kkkkk"));  // answer 3 to items 1..10
    EXPECT_EQ(status(girl), UnitC0mm0n::NewTestStatus());  // an incomplete row marks nothing
    // The variants keep their rows apart, so a testing of variant 2 must leave nothing under
    // variant 1.
    EXPECT_TRUE(rowsOf(girl, 1).isEmpty());
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 10"));
}

TEST_F(MainWindow, ContinuedTestingKeepsTheRowAndOpensOnTheFirstUnansweredItem) {
    // Sixty stored answers cover items 1 to 60, so the testing should open on 61. The fixed date
    // tells a row that kept its own date from one stamped with today's.
    const qint64 noT = addRow(boy, 60, QDate(2026, 1, 20));
    start(boy);
    answers = {QMessageBox::Yes};  // "Завершить?"
    int openedOn = 0;
    const int proposal = runTesting(
        [&](factor::TFormExp& s) {
            waitOnTop(s);
            openedOn = s.currentItem();
            answerAll(s);
        },
        1);
    // The message starts with a Latin T, joined on separately; a Cyrillic one looks alike but
    // would not match.
    EXPECT_TRUE(messages.contains(QLatin1Char('T') + QStringLiteral(
                                      "естирование не было полностью завершено. Завершить?")));
    EXPECT_EQ(openedOn, 61);
    EXPECT_EQ(proposal, 1);
    const QVector<Row> rows = rowsOf(boy);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].noT, noT);
    EXPECT_EQ(rows[0].date, QDate(2026, 1, 20));  // the testing it continues
    EXPECT_EQ(rows[0].summ, 120);
    EXPECT_TRUE(rows[0].cmplt);
    EXPECT_EQ(status(boy).left(1), QStringLiteral("*"));
}

TEST_F(MainWindow, FreshTestingPutIntoTheCurrentRowReplacesItWhole) {
    // A row of 2024 with 30 answers, so that a leftover date or count would show against today's
    // date and 3.
    const qint64 noT = addRow(boy, 30, QDate(2024, 5, 6));
    start(boy);
    // One reply for two questions: No declines to continue the old testing, and the later question
    // about overwriting the row finds the list empty and is agreed to.
    answers = {QMessageBox::No};  // start afresh
    int openedOn = 0;
    runTesting(answerSome(3, &openedOn), 1);
    EXPECT_EQ(openedOn, 1);
    EXPECT_TRUE(messages.contains(QStringLiteral(
        "Результаты будут сохранены в записи от 06.05.2024, содержащую выполненные задания "
        "(30).\nВы согласны?")));
    const QVector<Row> rows = rowsOf(boy);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].noT, noT);
    EXPECT_EQ(rows[0].summ, 3);
    EXPECT_EQ(rows[0].date, today());  // nothing of the old testing remains
    EXPECT_EQ(rows[0].age, months(today().addMonths(-130), today()));
}

TEST_F(MainWindow, DiscardedTestingLeavesTheRowsAsTheyWere) {
    addRow(boy, 30);
    start(boy);
    answers = {QMessageBox::No};
    runTesting(answerSome(50), 2);
    const QVector<Row> rows = rowsOf(boy);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].summ, 30);
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 30"));
    // The 50 fresh answers covered position 31 and the 30 stored ones do not, so an answer found
    // there would be a remainder of the discarded testing.
    EXPECT_EQ(factor::CurAnswers.at(31), factor::kUnanswered);  // the display read the stored row again

    // Without any row a discarded testing stores nothing.
    window.reset();
    start(girl);
    runTesting(answerSome(5), 2);
    EXPECT_TRUE(rowsOf(girl).isEmpty());
}

TEST_F(MainWindow, CancelAndMissingSexStartNoTesting) {
    addRow(boy, 30);
    // Two ways of not starting. The boy's row has 30 answers, so the question about finishing
    // comes up and is cancelled; the subject without a sex is turned down by mayStartTesting
    // before any question, so no reply is prepared.
    const struct {
        int subject;
        QList<ui::Button> answers;
        QString message;
    } cases[] = {
        {boy, {QMessageBox::Cancel},
         QLatin1Char('T') + QStringLiteral("естирование не было полностью завершено. Завершить?")},
        {nobody, {}, QStringLiteral("Необходимо указать пол испытуемого.")},
    };
    for (const auto& c : cases) {
        start(c.subject);
        messages.clear();
        answers = c.answers;
        int screens = 0;
        // Counts the modal windows. It must stay alive until processEvents has run, or a screen
        // opened late would go unnoticed.
        ModalWatcher watcher([&](QWidget*) { ++screens; });
        window->Panel7->click();
        QCoreApplication::processEvents();  // whatever the click left queued has run
        EXPECT_EQ(screens, 0);
        EXPECT_EQ(messages, QStringList{c.message});
        window.reset();
    }
    EXPECT_EQ(rowsOf(boy)[0].summ, 30);
    EXPECT_TRUE(rowsOf(nobody).isEmpty());
}

TEST_F(MainWindow, ViewingShowsTheStoredAnswersAndChangesNothing) {
    const qint64 noT = addRow(girl, 120);
    start(girl);
    QString first;
    int selected = 0;
    // The screen is modal and trigger returns after it has closed, so the keys are sent from this
    // handler, which has to be in place beforehand. Right and Return try to alter item 1, PageDown
    // goes on to item 2, and the click on btnExit lets trigger come back.
    ModalWatcher watcher([&](QWidget* w) {
        auto* s = qobject_cast<factor::TFormExp*>(w);
        if (!s) return;
        first = s->Mem0->text();
        QTest::keyClick(s, Qt::Key_Right);
        QTest::keyClick(s, Qt::Key_Return);
        QTest::keyClick(s, Qt::Key_PageDown);
        selected = s->selectedAnswer();
        s->btnExit->click();
    });
    window->mnView->trigger();
    EXPECT_TRUE(first.contains(QStringLiteral("для девочек")));
    EXPECT_EQ(selected, 1);  // item 2's stored answer
    EXPECT_EQ(rowsOf(girl)[0].noT, noT);
    EXPECT_EQ(rowsOf(girl)[0].resp, QByteArray(60, 'a'));
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Тест завершен (120)"));
}

TEST_F(MainWindow, DeletingFollowsTheStatusOfTheRemainingRows) {
    // Two complete rows and one of 20 answers: the mark must survive the first deletion and fall
    // with the second, because an incomplete row does not earn it.
    addRow(girl, 120, QDate(2026, 2, 1));
    addRow(girl, 120, QDate(2026, 3, 1));
    addRow(girl, 20, QDate(2026, 4, 1));
    start(girl);
    ASSERT_EQ(window->tblRslt->recordCount(), 3);
    window->tblRslt->first();
    // A single No, for the first deletion. For the next two the list is empty and the question
    // counts as agreed.
    answers = {QMessageBox::No};
    window->mnDelTest->trigger();
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Тест от 01.02.2026 удаляется из таблицы результатов. Удалить?"));
    EXPECT_EQ(rowsOf(girl).size(), 3);
    window->mnDelTest->trigger();  // a complete row goes; another complete one remains
    EXPECT_EQ(status(girl).left(1), QStringLiteral("*"));
    window->tblRslt->first();
    window->mnDelTest->trigger();  // the last complete row
    EXPECT_EQ(status(girl).left(1), QStringLiteral("0"));
    ASSERT_EQ(rowsOf(girl).size(), 1);
    EXPECT_EQ(rowsOf(girl)[0].summ, 20);
}

TEST_F(MainWindow, StartMakesTheNamedOrMarkedRowCurrent) {
    const qint64 a = addRow(boy, 10, QDate(2026, 1, 1));
    const qint64 b = addRow(boy, 20, QDate(2026, 2, 1));
    addRow(boy, 30, QDate(2026, 3, 1));
    // IntComm holds the number of the subject's marked row. Row b is neither the first nor the
    // last, so it cannot become current just by a default position.
    setIntComm(boy, b);
    start(boy);
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), b);
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 20"));
    window.reset();
    // A row named in the start parameter goes before the marked one, which is still b.
    start(boy, 1, a);
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), a);
    EXPECT_EQ(window->DBEditTest->text(), QString::number(a));

    window->toggleMarkedRow();  // the row of the start parameter becomes the marked one
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.locate("NoSbj", boy);
    EXPECT_EQ(sbj.asInt64("IntComm"), a);

    // Moving through the card index: a subject without rows clears the display, the marked
    // row of a subject with several becomes current again.
    window->tblRslt->last();
    window->tblSbj->locate("NoSbj", girl);
    EXPECT_TRUE(window->tblRslt->isEmpty());
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 0"));
    EXPECT_TRUE(window->lblVoz->text().isEmpty());
    window->EditFind->setText(QStringLiteral("Андр"));  // finds by the start of the name
    EXPECT_EQ(window->tblSbj->asInt("NoSbj"), boy);
    // last() had moved away from this row, so it is current again because of its mark.
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), a);
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 10"));
}

TEST_F(MainWindow, TestDateEditMovesTheAgeAndARowWithoutDateKeepsItsAge) {
    const qint64 dated = addRow(boy, 10, QDate(2026, 1, 10));
    const qint64 undated = addRow(boy, 10, QDate(2026, 1, 11));
    {
        // The stored ages 5 and 77 contradict the dates on purpose, so that any unwanted
        // recalculation shows. The block ends the table's life before the window opens.
        db::Table rslt(database, QStringLiteral("catCPQRslt"));
        rslt.open();
        rslt.locate("NoT", dated);
        rslt.edit();
        rslt.setValue("Age", 5);  // stale: a read leaves it
        rslt.post();
        rslt.locate("NoT", undated);
        rslt.edit();
        rslt.setNull("Date");
        rslt.setValue("Age", 77);
        rslt.post();
    }
    start(boy, 1, undated);
    EXPECT_TRUE(window->lblVoz->text().isEmpty());
    EXPECT_EQ(rowsOf(boy)[1].age, 77);

    window->tblRslt->first();
    const QDate bday = today().addMonths(-130);
    // Shown from the dates; showing a row writes nothing.
    EXPECT_EQ(window->lblVoz->text(), text::ageText(months(bday, QDate(2026, 1, 10))));
    EXPECT_EQ(rowsOf(boy)[0].age, 5);
    // Posting a valid date is what rewrites the age: the stale 5 gives way to the age on
    // 10.01.2025, in the row and in the label alike.
    window->DBEditDate->setText(QStringLiteral("10.01.2025"));
    window->btnAgePost->click();
    EXPECT_EQ(rowsOf(boy)[0].date, QDate(2025, 1, 10));
    EXPECT_EQ(rowsOf(boy)[0].age, months(bday, QDate(2025, 1, 10)));
    EXPECT_EQ(window->lblVoz->text(), text::ageText(months(bday, QDate(2025, 1, 10))));

    messages.clear();
    // February has no 31st, so the posting is refused and the row keeps the date of the last good
    // one.
    window->DBEditDate->setText(QStringLiteral("31.02.2025"));
    window->btnAgePost->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Дата теста либо дня рождения некорректны")});
    EXPECT_EQ(rowsOf(boy)[0].date, QDate(2025, 1, 10));

    // A testing date before the birth: no age is shown and the stored one stays.
    messages.clear();
    const int kept = rowsOf(boy)[0].age;
    window->DBEditDate->setText(text::dateToText(bday.addDays(-3)));
    window->btnAgePost->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Дата теста либо дня рождения некорректны")});
    EXPECT_TRUE(window->lblVoz->text().isEmpty());
    EXPECT_EQ(rowsOf(boy)[0].age, kept);
}

TEST_F(MainWindow, NormSetIsChosenByAgeAndSexUnlessPicked) {
    addRow(girl, 120, today());
    start(girl);
    ASSERT_EQ(window->cbNorm->count(), 4);
    EXPECT_EQ(window->activeNormIndex(), 3);  // girls 11-12
    EXPECT_EQ(window->cbNorm->currentIndex(), 3);
    const QVector<int> auto11 = window->result().stens;

    window->NormMatch->click();  // off: a picked set stays in force
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is sent by hand to play that choice.
    window->cbNorm->setCurrentIndex(0);
    emit window->cbNorm->activated(0);
    EXPECT_EQ(window->activeNormIndex(), 0);
    EXPECT_EQ(window->cbNorm->currentIndex(), 0);
    window->NormMatch->click();  // on again: the age and sex decide
    EXPECT_EQ(window->activeNormIndex(), 3);
    EXPECT_EQ(window->result().stens, auto11);
}

TEST_F(MainWindow, SelectedFactorShowsItsTextsInEveryMode) {
    addRow(boy, 120, today());
    start(boy);
    window->selectFactor(0, 0);
    ASSERT_TRUE(window->descriptionShown());
    // The raw score of factor A is the 6 of a testing answered with 1 throughout. The sten depends
    // on the norms, so it is read from the result and not written down here.
    const int sten = window->result().stens[0];
    EXPECT_EQ(window->lblValue->text(), QStringLiteral("  6 (%1)").arg(sten));
    EXPECT_TRUE(window->lblValue->isVisible());
    // Stens up to 5 show the minus pole, higher ones the plus pole: 5 gives A-, 6 gives A+.
    EXPECT_EQ(window->lblFactor->text(), sten <= 5 ? QStringLiteral("A-") : QStringLiteral("A+"));
    EXPECT_TRUE(window->DBMemo1->toPlainText().startsWith(QStringLiteral("Фактор A, ")));

    window->mnInter[1]->trigger();
    EXPECT_TRUE(window->DBMemo1->toPlainText().contains(QStringLiteral("детальная")));
    EXPECT_TRUE(window->DBMemo1->toPlainText().contains(
        QStringLiteral("класса %1").arg(factor::StenLevel(sten))));
    window->mnInter[2]->trigger();
    EXPECT_TRUE(window->DBMemo1->toPlainText().startsWith(QStringLiteral("Фактор A, закрытая")));

    // The secondary factors on their page; the record of F1 is 19.
    window->PageControl1->setCurrentIndex(1);
    window->selectFactor(1, 0);
    // Secondary factors are numbered after the 12 primary ones, so index 0 of page 1 becomes 12 +
    // 0 = 12.
    EXPECT_EQ(window->selectedFactor(), 12);
    EXPECT_TRUE(window->DBMemo1->toPlainText().startsWith(QStringLiteral("Фактор F1, закрытая")));

    // The additional information is offered exactly when a rule holds.
    EXPECT_EQ(window->mnInter[3]->isEnabled(), !window->result().ruleHits.isEmpty());
    if (!window->result().ruleHits.isEmpty()) {
        window->mnInter[3]->trigger();
        EXPECT_TRUE(window->memo1->isVisible());
        EXPECT_TRUE(window->memo1->toPlainText().startsWith(
            QStringLiteral("Дополнительная информация")));
    }

    // A second click on the selected factor sends the panel behind the subject.
    window->selectFactor(1, 0);
    EXPECT_FALSE(window->descriptionShown());
}

// The additional information chosen before any factor: the panel's caption names it, no empty
// strip stands above the text.
TEST_F(MainWindow, AdditionalInformationWithoutAFactorHasItsCaption) {
    addRow(boy, 120, today());
    start(boy);
    // What follows needs a rule that holds; if these answers stop meeting one, the test ends here
    // instead of passing without a check.
    ASSERT_FALSE(window->result().ruleHits.isEmpty());
    ASSERT_EQ(window->selectedFactor(), -1);
    window->mnInter[3]->trigger();
    ASSERT_TRUE(window->descriptionShown());
    EXPECT_EQ(window->lblFactor->text(), QStringLiteral("Дополнительная информация"));
    // Nothing stands beside the caption: no empty title bar.
    EXPECT_FALSE(window->lblValue->isVisible());
    EXPECT_TRUE(window->memo1->isVisible());
    EXPECT_TRUE(window->memo1->toPlainText().startsWith(QStringLiteral("Дополнительная информация")));
}

TEST_F(MainWindow, FactorsCannotBeSelectedWithoutAnswers) {
    addRow(boy, 0);
    start(boy);
    expectOutputsRefusedAsEmpty(*window);
    window->selectFactor(0, 2);
    EXPECT_FALSE(window->descriptionShown());
    // Stens run from 1 to 10, so a point at 0 cannot be taken for a result.
    for (double v : window->ChartScl->values()) EXPECT_EQ(v, 0);
    EXPECT_FALSE(window->mnInter[3]->isEnabled());
}

TEST_F(MainWindow, MarkAllWithDateMarksEachSubjectsRowOfThatDate) {
    // The boy's row is the current one and gives the date, 1 March. The girl has a row of that
    // date and one of another; the third subject has no row of that date but carries an old mark.
    const qint64 a = addRow(boy, 5, QDate(2026, 3, 1));
    addRow(girl, 5, QDate(2026, 2, 1));
    const qint64 g = addRow(girl, 5, QDate(2026, 3, 1));
    const qint64 n = addRow(nobody, 5, QDate(2026, 2, 1));
    setIntComm(nobody, n);
    start(boy);
    window->mnMarkAll->trigger();
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    // The expected 0 for the third subject shows that the command also takes away a mark whose row
    // has another date.
    for (auto [subject, mark] : {std::pair{boy, a}, {girl, g}, {nobody, qint64(0)}}) {
        sbj.locate("NoSbj", subject);
        EXPECT_EQ(sbj.asInt64("IntComm"), mark) << subject;
    }
    EXPECT_EQ(window->tblSbj->asInt("NoSbj"), boy);
}

TEST_F(MainWindow, EveryMenuItemIsEnabled) {
    addRow(boy, 120);
    start(boy);
    // Only the items that follow the state: undoing a filter while none is in force, and the
    // additional interpretation while no rule holds.
    QList<QAction*> menus;
    for (QAction* top : window->menuBar()->actions()) menus << top;
    menus << window->pmRslt->actions() << window->pmSbj->actions();
    // The list grows while it is walked: the actions of a submenu go to its end and are reached
    // later, down to the deepest level. Hence the index and the size() asked on each round; an
    // append can invalidate iterators.
    for (int i = 0; i < menus.size(); ++i) {
        QAction* a = menus[i];
        if (a->menu()) menus << a->menu()->actions();
        if (a->isSeparator() || a == window->mnUndoFilter ||
            (a == window->mnInter[3] && window->result().ruleHits.isEmpty()))
            continue;
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_EQ(window->BtnNewT->accessibleName(), QStringLiteral("Новое тестирование"));
    EXPECT_EQ(window->Panel7->accessibleName(), QStringLiteral("СТАРТ"));
}

TEST_F(MainWindow, ClosingClearsTheRunFlagAndKeepsTheDisplaySettings) {
    ASSERT_TRUE(testsupport::runFlag(database));
    start(boy);
    ASSERT_TRUE(UnitC0mm0n::DspRowFound);
    UnitC0mm0n::CurDspSettings.clWnd = 0x123456;
    window->close();
    EXPECT_FALSE(testsupport::runFlag(database));
    db::Table init(database, QStringLiteral("tblInit"));
    init.open();
    init.setRecNo(1);
    EXPECT_EQ(init.asInt64("clWnd"), 0x123456);
    // The changed colour belongs in record 1; record 2 must not have taken it over.
    init.setRecNo(2);
    EXPECT_NE(init.asInt64("clWnd"), 0x123456);
}

TEST_F(MainWindow, StartParameterOfAnotherTestEndsTheProgram) {
    // The helper start is passed by, since it expects the parameter to be accepted. acceptsTest
    // lets in 1 and 2, so test 3 is refused, and the run flag has to be cleared on this way out as
    // well.
    window = std::make_unique<TFormEys>();
    EXPECT_FALSE(window->start(QStringLiteral("0|%1|3|").arg(boy)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("тест № 3")));
    EXPECT_FALSE(testsupport::runFlag(database));
}

TEST_F(MainWindow, UnknownSubjectRefusesTesting) {
    window = std::make_unique<TFormEys>();
    // No subject has the number 999, yet the window still starts; the refusal comes with the click
    // on Panel7.
    EXPECT_TRUE(window->start(QStringLiteral("0|999|1|")));
    messages.clear();
    int screens = 0;
    ModalWatcher watcher([&](QWidget*) { ++screens; });
    window->Panel7->click();
    QCoreApplication::processEvents();  // whatever the click left queued has run
    EXPECT_EQ(screens, 0);
    EXPECT_EQ(messages.size(), 1);
}

// A save the database refuses keeps the testing; once the lock is gone "Повторить" stores the
// row whole, the status mark with it.
TEST_F(MainWindow, SaveAgainstAHeldLockIsKeptAndTheNextTryLandsWhole) {
    start(boy);
    testsupport::SaveFault fault(testsupport::SaveFault::Lock, base, database,
                                 factor::variantDef(1).rsltTable, window->database);
    // The -1 tells a callback that was not called from one that counted 0 rows.
    int rowsWhileFailing = -1;
    fault.answerFailures([&] { rowsWhileFailing = rowsOf(boy).size(); });
    runTesting(answerAll, 0);
    // The save is refused twice before a try succeeds. The answers are given once, so they must
    // outlast both refusals, and the single row below shows that the failed tries left none of
    // their own.
    ASSERT_EQ(fault.failures.size(), 2);
    EXPECT_TRUE(fault.failures[0].contains(QStringLiteral("База данных занята")));
    EXPECT_EQ(rowsWhileFailing, 0);
    const QVector<Row> rows = rowsOf(boy);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].summ, 120);
    EXPECT_TRUE(rows[0].cmplt);
    EXPECT_EQ(status(boy).left(1), QStringLiteral("*"));
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Тест завершен (120)"));
}
