/*
 * Drives the results-saving dialog with simulated keys and clicks and checks what reaches
 * SaveChoice, the password file and the caller's store function. A test first puts a password file
 * into a temporary BaseDir, then shows the dialog, types the password and presses Enter to get
 * from the password step to the choice step. Message boxes are answered from a queue by a handler
 * installed in the fixture, so the answers must be queued before the click or key that raises the
 * question. Tests of AskSaveAction and SaveTesting, which block in a modal dialog, act from inside
 * a ModalWatcher callback instead. The dialog and the tests share globals such as BaseDir,
 * ProgramDir, SaveChoice and CurRsltSumm, so each test sets those it depends on.
 */
#include "framework/windows/Unitslct.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <functional>

#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/ModalWatcher.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

using namespace UnitC0mm0n;

namespace {

// Gives each test its own folder as BaseDir and replaces message boxes by recording: the text and
// default button of every request are kept in order, and the reply comes from answers.
class SaveDialog : public ::testing::Test {
  protected:
    // ProgramDir is not set here; a test that goes through AskSaveAction or SaveTesting must
    // create a folder and point ProgramDir at it, because that folder is made current again
    // afterwards.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        BaseDir = dir.path();
        SaveChoice = 0;
        // A sum of 0 stands for an empty current row, so choosing to replace it raises no question
        // unless a test sets another sum.
        CurRsltSumm = 0;
        CurRsltDate.clear();
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages.append(r.text);
            defaults.append(r.defaultButton);
            // Replies are taken from the front, one per message. With the queue empty the reply is
            // Ok, which suits plain notices; a question left without a queued Yes or No would get
            // Ok too.
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    // The handler captures this and must be gone before the fixture is destroyed. The current
    // directory may still lie inside the temporary folder, since reading the password file makes
    // BaseDir current, and a folder in use as the current one cannot be removed on every platform.
    void TearDown() override {
        ui::setMessageHandler({});
        QDir::setCurrent(QDir::tempPath());
    }
    // Replaces the whole file. The ASSERT leaves only this helper when it fails; the calling test
    // runs on.
    void writeFile(const QByteArray& content) {
        QFile f(BaseDir + u"/PssWrd"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A missing file and an empty one both come back as an empty array, so a test that must tell
    // them apart cannot rely on this.
    QByteArray fileContent() {
        QFile f(BaseDir + u"/PssWrd"_qs);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The green base colour of the box is how the dialog shows that the typed text matches the
    // stored password.
    static bool green(QLineEdit* e) { return e->palette().color(QPalette::Base) == Qt::green; }
    // Replaces the text of the box as an operator would, so the change handling runs for every
    // intermediate text. To type "12" the box goes through "", "1" and "12".
    static void type(QLineEdit* e, const QString& text) {
        e->clear();
        // Key by key, Cyrillic letters included (the ASCII helper cannot name them).
        for (QChar c : text) {
            // The key code is 0 because the line edit inserts the event's text, not its code; that
            // is what lets one path serve Latin and Cyrillic letters.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
            QApplication::sendEvent(e, &release);
        }
    }
    bool onChoiceStep(TFormslct& d) { return d.steps->currentWidget() == d.pnlChoice; }

    QTemporaryDir dir;
    QStringList messages;
    QList<ui::Button> defaults;  // the default button of each message, in order
    // A queue that the handler empties from the front. Tests assign it anew rather than append, so
    // replies left over from an earlier step do not answer a later question.
    QList<ui::Button> answers;
};

}  // namespace

TEST_F(SaveDialog, PlainPasswordOfAnOlderInstallationIsAcceptedExactly) {
    // The stored password is "12" alone: neither the CR LF nor the second line may take part in
    // the comparison.
    writeFile("12\r\nsecond line\r\n");
    TFormslct d;
    d.show();
    EXPECT_TRUE(messages.isEmpty());
    // A new password can be set only after the current one has been matched, so the button starts
    // disabled.
    EXPECT_FALSE(d.btnNewPW->isEnabled());
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(BaseDir).canonicalPath());

    struct Case {
        QString text;
        bool matches;
    };
    // A shorter text, a longer one and one with a trailing space must all fail, which rules out
    // prefix matching and trimming. The match comes last, so the box is left ready for Enter.
    const Case cases[] = {
        {u"1"_qs, false}, {u"123"_qs, false}, {u"12 "_qs, false}, {u"12"_qs, true}};
    for (const Case& c : cases) {
        type(d.EditPW, c.text);
        EXPECT_EQ(green(d.EditPW), c.matches) << c.text.toStdString();
        EXPECT_EQ(d.btnNewPW->isEnabled(), c.matches);
    }
    QTest::keyClick(d.EditPW, Qt::Key_Return);
    EXPECT_TRUE(onChoiceStep(d));
    EXPECT_TRUE(d.RgSaveGroup->button(0)->isChecked());
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
    EXPECT_EQ(SaveChoice, 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SaveDialog, ChangingThePasswordStoresTheHashForm) {
    writeFile("12");
    TFormslct d;
    d.show();
    type(d.EditPW, u"12"_qs);
    // With the current password matched, this button switches the same box to entering a new one;
    // pressed again in that mode, it saves.
    QTest::mouseClick(d.btnNewPW, Qt::LeftButton);
    ASSERT_TRUE(d.newPasswordMode());
    EXPECT_EQ(d.pnlPWCaption->text(), u"     Новый пароль"_qs);
    EXPECT_EQ(d.btnNewPW->text(), u"Сохранить"_qs);
    // Eight characters, the full length the box takes, in mixed alphabets and case, so that
    // truncation, lost Cyrillic letters or case folding would show up in the checks below.
    type(d.EditPW, u"Пароль12"_qs);
    QTest::mouseClick(d.btnNewPW, Qt::LeftButton);
    EXPECT_FALSE(d.newPasswordMode());
    EXPECT_EQ(d.btnNewPW->text(), u"Новый пароль"_qs);

    const QByteArray stored = fileContent();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("Пароль12"));
    EXPECT_FALSE(stored.endsWith('\n'));
    // The hash form is pure ASCII, so Latin-1 conversion restores it exactly. A fresh salt goes
    // into each hash, so the stored text cannot be compared with a second HashPassword result; it
    // has to go through PasswordMatches.
    EXPECT_TRUE(PasswordMatches(u"Пароль12"_qs, QString::fromLatin1(stored)));
    EXPECT_FALSE(PasswordMatches(u"12"_qs, QString::fromLatin1(stored)));
    EXPECT_FALSE(PasswordMatches(u"пароль12"_qs, QString::fromLatin1(stored)));

    // The new password, typed again into the emptied box, passes the step, and another program
    // reading the file accepts it.
    EXPECT_TRUE(d.EditPW->text().isEmpty());
    type(d.EditPW, u"Пароль12"_qs);
    QTest::keyClick(d.EditPW, Qt::Key_Return);
    EXPECT_TRUE(onChoiceStep(d));
    // Reads the file again, so the last check rests on what is on disk and not on the FilePssWrd
    // value left by the write.
    ASSERT_TRUE(ReadWritePssWrd('r'));
    EXPECT_TRUE(PasswordMatches(u"Пароль12"_qs, FilePssWrd));
}

TEST_F(SaveDialog, NewPasswordNeedsTheCurrentOne) {
    writeFile("12");
    TFormslct d;
    d.show();
    type(d.EditPW, u"99"_qs);
    // The button is disabled without a match; a click by other means still checks.
    d.btnNewPW->setEnabled(true);
    // The slot must check the password itself and not rely on the disabled button: the wrong text
    // "99" gives a message, no change of mode and an untouched file.
    QTest::mouseClick(d.btnNewPW, Qt::LeftButton);
    EXPECT_FALSE(d.newPasswordMode());
    ASSERT_EQ(messages, QStringList{u"Неверный пароль"_qs});
    EXPECT_EQ(fileContent(), QByteArray("12"));
}

TEST_F(SaveDialog, MissingOrEmptyFileLetsNobodyPassUntilAPasswordIsSet) {
    for (const bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile);
        // Needed for the second round as well: the first one ends with a valid hash in the file,
        // and the dialog would then ask for that password.
        QFile::remove(BaseDir + u"/PssWrd"_qs);
        if (emptyFile) writeFile("");
        messages.clear();
        TFormslct d;
        d.show();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(u"не установлен"_qs));
        EXPECT_TRUE(d.newPasswordMode());
        EXPECT_TRUE(d.EditPW->text().isEmpty());  // nothing pre-filled

        // Accepting without a stored password is a wrong password, never a pass.
        answers = {QMessageBox::No};
        // With no password stored, the exit button treats the empty box as a wrong password and
        // asks whether to lose the testing. The queued No keeps the dialog on the password step.
        QTest::mouseClick(d.BtnExit, Qt::LeftButton);
        EXPECT_FALSE(onChoiceStep(d));
        EXPECT_TRUE(messages.last().startsWith(u"Неверный пароль. Данные"_qs));

        // An empty new password is refused.
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        EXPECT_EQ(messages.last(), u"Введите новый пароль"_qs);
        EXPECT_TRUE(d.newPasswordMode());

        type(d.EditPW, u"4711"_qs);
        QTest::keyClick(d.EditPW, Qt::Key_Return);  // Enter saves in new-password mode
        EXPECT_FALSE(d.newPasswordMode());
        EXPECT_TRUE(fileContent().startsWith("$argon2id$"));
        // The box is emptied: the password typed again is the password, not its double.
        EXPECT_TRUE(d.EditPW->text().isEmpty());
        EXPECT_FALSE(green(d.EditPW));
        // Typed without type(), which would clear the box first and hide leftover text. Had the
        // saved "4711" stayed in the box, the result would be "47114711" or cut at the length
        // limit.
        for (QChar c : u"4711"_qs) QTest::keyClick(d.EditPW, c.toLatin1());
        EXPECT_EQ(d.EditPW->text(), u"4711"_qs);
        const int asked = messages.size();
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        EXPECT_TRUE(onChoiceStep(d));
        EXPECT_EQ(messages.size(), asked);  // no "wrong password" on the way
        // done() ends the dialog without passing through reject(), which is overridden to keep it
        // open, so the next round starts with a fresh one.
        d.done(0);
    }
}

TEST_F(SaveDialog, FailedWriteKeepsTheOldStateAndSaysSo) {
    // The folder does not exist, so both directions fail: the read leads straight to new-password
    // mode, and the later write reports an error.
    BaseDir = dir.path() + u"/no/such/folder"_qs;
    TFormslct d;
    d.show();
    ASSERT_TRUE(d.newPasswordMode());
    type(d.EditPW, u"4711"_qs);
    QTest::mouseClick(d.btnNewPW, Qt::LeftButton);
    EXPECT_EQ(messages.last(), u"Ошибка записи"_qs);
    EXPECT_TRUE(d.EditPW->text().isEmpty());
    // New-password mode ends even though nothing was stored, and the box is emptied. What must not
    // happen is that the failed password opens the choice step.
    EXPECT_FALSE(d.newPasswordMode());
    EXPECT_TRUE(d.btnNewPW->isEnabled());  // the operator may try again
    EXPECT_FALSE(onChoiceStep(d));
}

TEST_F(SaveDialog, WrongPasswordEitherReturnsOrDiscards) {
    writeFile("12");
    // Starts from 1 so that both outcomes are visible: No must leave it at 1, while Yes must turn
    // it into 2, the value for discarding.
    SaveChoice = 1;
    TFormslct d;
    d.show();
    type(d.EditPW, u"13"_qs);
    answers = {QMessageBox::No};
    QTest::keyClick(d.EditPW, Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              u"Неверный пароль. Данные тестирования будут утрачены. Вы подтверждаете ВЫХОД ?"_qs);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(SaveChoice, 1);

    answers = {QMessageBox::Yes};
    // The exit button leads to the same check as Enter. The text is still the wrong "13", so the
    // question is asked again and this time confirmed.
    QTest::mouseClick(d.BtnExit, Qt::LeftButton);
    EXPECT_EQ(SaveChoice, 2);
    EXPECT_FALSE(d.isVisible());
}

// Enter on any question that could drop the testing keeps it.
TEST_F(SaveDialog, QuestionsThatDropTheTestingDefaultToKeepingIt) {
    writeFile("12");
    {
        TFormslct d;
        d.show();
        type(d.EditPW, u"13"_qs);
        // No to losing the testing leaves the dialog usable: the right password typed next must
        // still reach the choice step.
        answers = {QMessageBox::No};
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        type(d.EditPW, u"12"_qs);
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        ASSERT_TRUE(onChoiceStep(d));
        answers = {QMessageBox::No};
        QTest::mouseClick(d.btnNotSave, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        d.done(0);
    }
    QDir(BaseDir).mkpath(u"Prog"_qs);
    ProgramDir = BaseDir + u"/Prog"_qs;
    TestingSave save;
    // Every store fails, which is how the two questions that follow the dialog are reached.
    save.store = [](SaveAction) { throw db::Error(u"Сбой записи."_qs); };
    // SaveTesting does not return while its dialog is open, so the callback does the operator's
    // part from within. The replies queued before the last click also serve the messages that come
    // after the dialog has closed.
    testsupport::ModalWatcher watcher([&](QWidget* w) {
        auto* d = qobject_cast<TFormslct*>(w);
        ASSERT_NE(d, nullptr);
        type(d->EditPW, u"12"_qs);
        QTest::keyClick(d->EditPW, Qt::Key_Return);
        // Cancel declines another attempt at the failure message, Yes then confirms the loss.
        answers = {QMessageBox::Cancel, QMessageBox::Yes};
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(SaveTesting(nullptr, save), SaveAction::Discard);

    const QStringList dropping = {u"Неверный пароль. Данные тестирования будут утрачены"_qs,
                                  u"Вы уверены, что не хотите сохранить результаты?"_qs,
                                  u"Результаты тестирования не сохранены в базе данных"_qs,
                                  u"Результаты тестирования будут утрачены"_qs};
    // The two lists are filled together by the handler, so equal sizes let index i pair a question
    // with its default button.
    ASSERT_EQ(messages.size(), defaults.size());
    for (const QString& question : dropping) {
        SCOPED_TRACE(question.toStdString());
        int seen = 0;
        for (int i = 0; i < messages.size(); ++i) {
            if (!messages[i].startsWith(question)) continue;
            ++seen;
            EXPECT_TRUE(defaults[i] == QMessageBox::No || defaults[i] == QMessageBox::Retry);
        }
        // Messages are collected over both halves of the test, and each question is provoked
        // exactly once. A count of 0 would mean that its default button was never checked.
        EXPECT_EQ(seen, 1);
    }
}

// The answers of a testing the database did not take go to a file like the programs' other
// files for people (code page 1251, CR LF), named after the program.
TEST_F(SaveDialog, AnswersFileIsInTheCodePageOfFilesForPeople) {
    writeFile("12");
    QDir(BaseDir).mkpath(u"Fraskel"_qs);
    ProgramDir = BaseDir + u"/Fraskel"_qs;  // the folder of two programs
    // These globals outlive the test, so the old values are kept and put back. Only non-fatal
    // checks stand between the change and the restoring, so no early return can skip it.
    const int noTest = ParamNoTest, noSbj = ParamNoSbj;
    ParamNoTest = 1;
    ParamNoSbj = 5;
    const QString file = BaseDir + u"/ответы.txt"_qs;
    TestingSave save;
    save.store = [](SaveAction) { throw db::Error(u"Сбой записи."_qs); };
    // Item 1 has an answer and item 2 has an empty one, which covers both line forms: "1: Да" and
    // "2: нет ответа".
    save.answersText = [] { return AnswerLines(2, [](int i) { return i == 1 ? u"Да"_qs : QString(); }); };
    QString proposed;
    testsupport::ModalWatcher watcher([&](QWidget* w) {
        if (auto* d = qobject_cast<TFormslct*>(w)) {
            type(d->EditPW, u"12"_qs);
            QTest::keyClick(d->EditPW, Qt::Key_Return);
            // Save at the first failure message opens the file dialog, and Cancel at the next one
            // gives up the database. Since a file now holds the answers, no confirmation of the
            // loss is expected and no third reply is queued.
            answers = {QMessageBox::Save, QMessageBox::Cancel};
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        } else if (auto* f = qobject_cast<QFileDialog*>(w)) {
            // The suggested name has to be read before the dialog is answered, because answering
            // replaces the selection with the test's own path.
            proposed = QFileInfo(f->selectedFiles().value(0)).fileName();
            testsupport::answerFileDialog(f, file);
        }
    });
    EXPECT_EQ(SaveTesting(nullptr, save), SaveAction::Discard);
    ParamNoTest = noTest;
    ParamNoSbj = noSbj;
    // The folder name fits two programs, so the name must follow the test number: test 1 gives
    // "Pellum", and subject 5 gives the next part.
    EXPECT_TRUE(proposed.startsWith(u"Pellum_5_"_qs)) << proposed.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each CR LF contains one LF, so equal counts mean that no bare LF was written.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    const QString text = text::fromCp1251(bytes);
    EXPECT_TRUE(text.contains(u"Тест № 1 (Pellum)\r\nИспытуемый № 5\r\n"_qs)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"Ответы:\r\n1: Да\r\n2: нет ответа\r\n"_qs)) << text.toStdString();
}

TEST_F(SaveDialog, ChoicesAndTheirQuestions) {
    writeFile("12");
    // One pass through the choice step: the state before it, what the operator presses, and the
    // outcome.
    struct Case {
        int proposal;
        int summ;
        int pick;                   // radio button chosen
        QList<ui::Button> answers;  // for the questions asked
        bool notSave;               // press "Не сохранять" instead of Ok
        int expectChoice;           // -1: the dialog stays open
        int expectQuestions;
    };
    // Only replacing a row with completed tasks, or not saving, raises a question. With a sum of
    // 25 and button 1 picked, Yes closes the dialog with SaveChoice 1, while No leaves it open;
    // with button 0 picked the same sum is not mentioned. A pick of -1 accepts the proposed button
    // as it stands.
    const Case cases[] = {
        {0, 0, 1, {}, false, 1, 0},  // empty current row: no question
        {1, 25, 1, {QMessageBox::Yes}, false, 1, 1},
        {1, 25, 1, {QMessageBox::No}, false, -1, 1},
        {1, 25, 0, {}, false, 0, 0},
        {7, 25, -1, {}, false, 0, 0},  // a proposal above 2 counts as 0
        {0, 0, -1, {QMessageBox::Yes}, true, 2, 1},
        {0, 0, -1, {QMessageBox::No}, true, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proposal << " " << c.summ << " " << c.pick);
        // Set before the dialog is created, since it is the proposal the dialog starts from and
        // also where the choice is returned.
        SaveChoice = c.proposal;
        CurRsltSumm = c.summ;
        CurRsltDate = u"05.03.2024"_qs;
        messages.clear();
        TFormslct d;
        d.show();
        type(d.EditPW, u"12"_qs);
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        ASSERT_TRUE(onChoiceStep(d));
        // A proposal of 7 must check button 0, as there is no button for it.
        EXPECT_TRUE(d.RgSaveGroup->button(c.proposal > 2 ? 0 : c.proposal)->isChecked());
        if (c.pick >= 0) d.RgSaveGroup->button(c.pick)->click();
        answers = c.answers;
        QTest::mouseClick(c.notSave ? d.btnNotSave : d.btnOk, Qt::LeftButton);
        EXPECT_EQ(messages.size(), c.expectQuestions);
        if (c.expectQuestions) {
            EXPECT_EQ(messages[0],
                      c.notSave ? u"Вы уверены, что не хотите сохранить результаты?"_qs
                                : u"Результаты будут сохранены в записи от 05.03.2024, содержащую "
                                  u"выполненные задания (25).\nВы согласны?"_qs);
        }
        EXPECT_EQ(d.isVisible(), c.expectChoice < 0);
        // SaveChoice is compared only when the dialog has closed; a refused question leaves the
        // choice open.
        if (c.expectChoice >= 0) {
            EXPECT_EQ(SaveChoice, c.expectChoice);
        }
        // Ends the dialogs that a refused question kept open; for the others it has no further
        // effect on the test.
        d.done(0);
    }
}

TEST_F(SaveDialog, EscapeAndTheFrameDoNotCloseIt) {
    writeFile("12");
    TFormslct d;
    d.show();
    // Escape in a QDialog ends in reject(), while close() goes through closeEvent. They are
    // separate ways out, so each has to be blocked and tested.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.close());
    EXPECT_TRUE(d.isVisible());
    // Every named component carries its caption for assistive tools.
    EXPECT_EQ(d.findChild<QPushButton*>(u"btnNotSave"_qs)->accessibleName(), u"Не сохранять"_qs);
    EXPECT_EQ(d.findChild<QRadioButton*>(u"RgSave1"_qs)->accessibleName(),
              u"вместо текущей записи"_qs);
    EXPECT_EQ(d.windowTitle(), u" Сохранение результатов"_qs);
}

TEST_F(SaveDialog, SaveActionFollowsTheChoiceAndARowToReplace) {
    writeFile("12");
    QDir(BaseDir).mkpath(u"Prog"_qs);
    ProgramDir = BaseDir + u"/Prog"_qs;
    struct Case {
        int proposal;
        bool hasRow;
        int proposed;  // the choice the dialog shows
        int pick;      // -1: "Не сохранять"
        SaveAction action;
    };
    // In the third case the proposal is 1 but there is no row, so the dialog must show 0; picking
    // 1 all the same still yields NewRow. A caller therefore never gets ReplaceRow here without a
    // row to replace.
    const Case cases[] = {
        {1, true, 1, 1, SaveAction::ReplaceRow},
        {1, true, 1, 0, SaveAction::NewRow},
        {1, false, 0, 1, SaveAction::NewRow},  // nothing to replace: a new row
        {0, true, 0, -1, SaveAction::Discard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proposal << " " << c.hasRow << " " << c.pick);
        SaveChoice = c.proposal;
        // Moves away from ProgramDir, where the previous round ended, so that the check after the
        // call proves it was made current again.
        QDir::setCurrent(BaseDir);
        int proposed = -1;
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            auto* d = qobject_cast<TFormslct*>(w);
            ASSERT_NE(d, nullptr);
            type(d->EditPW, u"12"_qs);
            QTest::keyClick(d->EditPW, Qt::Key_Return);
            // Read before any click on the radio buttons, which would overwrite the proposal.
            proposed = d->RgSaveGroup->checkedId();
            // Answers the question about not saving. Replacing asks nothing here because the
            // fixture leaves CurRsltSumm at 0.
            answers = {QMessageBox::Yes};
            if (c.pick < 0) {
                QTest::mouseClick(d->btnNotSave, Qt::LeftButton);
            } else {
                d->RgSaveGroup->button(c.pick)->click();
                QTest::mouseClick(d->btnOk, Qt::LeftButton);
            }
        });
        EXPECT_EQ(AskSaveAction(nullptr, c.hasRow), c.action);
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(ProgramDir).canonicalPath());
    }
}

// The pool's workers are held busy while the keys are typed: a check made per key on the
// window's thread would show its outcome at once; made off the thread it waits for a worker, and
// the box shows the outcome only once a worker is free.
TEST_F(SaveDialog, HashCheckNeverHoldsUpTyping) {
    // The hash form is required: it is the deliberately slow comparison that is moved off the
    // window's thread.
    const QString stored = HashPassword(u"12345678"_qs);
    writeFile(stored.toLatin1());

    struct Case {
        QString text;
        bool matches;
    };
    // The first text is one character short of the password, so the same waiting is tested for a
    // check that fails and for one that succeeds.
    for (const Case& c : {Case{u"1234567"_qs, false}, Case{u"12345678"_qs, true}}) {
        SCOPED_TRACE(c.text.toStdString());
        TFormslct d;
        d.show();
        QThreadPool* pool = QThreadPool::globalInstance();
        QSemaphore release;
        QSemaphore busy;
        // One blocking task per worker, up to the pool's limit, leaves no thread for the check.
        // The tasks refer to the two local semaphores, which must outlive them.
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([&] {
                busy.release();
                release.acquire();
            });
        // Returns once every blocker has started, so a check queued from here on is certain to
        // wait.
        busy.acquire(pool->maxThreadCount());
        type(d.EditPW, c.text);
        // All keys have been handled although no check could run: the box accepts typing, shows no
        // match yet and keeps the button disabled.
        EXPECT_TRUE(d.typedCheckPending());
        EXPECT_FALSE(green(d.EditPW));
        EXPECT_FALSE(d.btnNewPW->isEnabled());
        release.release(pool->maxThreadCount());
        // The wait is bounded at 10 seconds, so a check that never ends fails the test instead of
        // hanging it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.typedCheckPending(); }, 10000));
        // The outcome reaches the window through its event loop once the check has ended.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.btnNewPW->isEnabled() == c.matches; }, 10000));
        // For the wrong text the button is already disabled, so the wait above ends at once.
        // Handling the pending events gives a late, wrong outcome the chance to show itself before
        // the final checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(green(d.EditPW), c.matches);
        EXPECT_EQ(d.btnNewPW->isEnabled(), c.matches);
        d.done(0);
    }

    // Enter straight after the last key, before any check came back, decides on the spot.
    TFormslct d;
    d.show();
    type(d.EditPW, u"12345678"_qs);
    // Enter cannot wait for the background outcome to arrive: the step must have changed by the
    // time the key click returns.
    QTest::keyClick(d.EditPW, Qt::Key_Return);
    EXPECT_TRUE(onChoiceStep(d));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SaveDialog, UnusableStoredPasswordNamesTheFileToRemoveAndKeepsTheDialogOpen) {
    const QString path = QDir::toNativeSeparators(BaseDir + u"/PssWrd"_qs);
    struct Case {
        QByteArray line;
        const char* reason;
    };
    // Three ways to be unusable: nine characters where the box takes eight, a hash string that
    // breaks off after its salt, and control characters that cannot be typed.
    const Case cases[] = {
        {"123456789", "длиннее 8 символов"},  // an older plain password the box cannot take
        {"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA", "повреждена"},
        {"12\x01\x02", "повреждена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeFile(c.line);
        messages.clear();
        SaveChoice = 0;
        TFormslct d;
        d.show();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(u"Сохранённый пароль оператора нельзя использовать: "_qs));
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.reason)));
        EXPECT_TRUE(messages[0].contains(u"удалите файл "_qs + path));

        // Whatever is typed, the testing is not offered for loss: the same advice again.
        type(d.EditPW, QString::fromLatin1(c.line.left(8)));
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        ASSERT_EQ(messages.size(), 2);
        // The same advice comes again in place of the wrong-password question, because no typed
        // text could ever be right and that question would offer only the loss of the testing.
        EXPECT_EQ(messages[1], messages[0]);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(onChoiceStep(d));

        // Removing the file leads to a new password, and on to the choice.
        ASSERT_TRUE(QFile::remove(BaseDir + u"/PssWrd"_qs));
        // Enter looks at the file again, so the operator can remove it while the dialog stays open
        // and go on without losing the testing.
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        EXPECT_TRUE(messages.last().contains(u"не установлен"_qs));
        ASSERT_TRUE(d.newPasswordMode());
        type(d.EditPW, u"4711"_qs);
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        // The first entry sets the new password and empties the box; the second is the ordinary
        // password check that opens the choice step.
        type(d.EditPW, u"4711"_qs);
        QTest::keyClick(d.EditPW, Qt::Key_Return);
        EXPECT_TRUE(onChoiceStep(d));
        d.done(0);
    }
    // Eight characters is the longest usable plain password, the boundary to the nine refused
    // above. An intact hash is far longer but is not measured by that limit.
    EXPECT_EQ(UnusablePasswordReason(u"12345678"_qs), QString());
    EXPECT_EQ(UnusablePasswordReason(HashPassword(u"1"_qs)), QString());
}

TEST_F(SaveDialog, PasswordFileIsForItsOwnerAlone) {
    // Every permission bit beyond the owner's; after a write, none of them may remain.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString path = BaseDir + u"/PssWrd"_qs;
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed);
        QFile::remove(path);
        if (existed) {
            writeFile("12");
            // Widens the access of an existing file, so the test fails if a rewrite merely keeps
            // the permissions it finds. The other round covers a newly created file.
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadGroup | QFile::ReadOther);
        }
        OperPssWrd = u"4711"_qs;
        ASSERT_TRUE(ReadWritePssWrd('w'));
        EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
        EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
    }
}

// A store whose commit got no answer: «Повторить» asks the database first; the testing is stored
// again only when the database says it was not, and never twice.
TEST_F(SaveDialog, SaveTestingAsksBeforeRepeatingACommitOfUnknownOutcome) {
    writeFile("12");
    QDir(BaseDir).mkpath(u"Prog"_qs);
    ProgramDir = BaseDir + u"/Prog"_qs;
    struct Case {
        const char* name;
        // The replies are used up one per question, so their number is also how often the database
        // is expected to be asked.
        QList<db::CommitOutcome> outcomes;  // the database's answers to each question
        int stores;
    } cases[] = {
        {"stored after all", {db::CommitOutcome::Unknown, db::CommitOutcome::Committed}, 1},
        {"not stored", {db::CommitOutcome::Aborted}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        int stores = 0, asked = 0;
        QList<db::CommitOutcome> outcomes = c.outcomes;
        TestingSave save;
        save.store = [&](SaveAction) {
            // The first store ends with an unknown outcome and any later one succeeds, so a
            // needless repeat shows up in the count and not as an error.
            if (++stores > 1) return;
            db::Error e(db::ErrorKind::CommitUnknown, u"Исход сохранения неизвестен."_qs);
            // SaveTesting calls this to learn what became of the commit. It works on a copy of the
            // case's list, and both captured locals stay alive until SaveTesting has returned.
            e.resolvePendingCommit = [&] {
                ++asked;
                return outcomes.takeFirst();
            };
            throw e;
        };
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            auto* d = qobject_cast<TFormslct*>(w);
            ASSERT_NE(d, nullptr);
            type(d->EditPW, u"12"_qs);
            QTest::keyClick(d->EditPW, Qt::Key_Return);
            // More replies than either case needs. "Stored after all": Retry asks and gets
            // Unknown, the second Retry asks and gets Committed, with one store in all. "Not
            // stored": one Retry gets Aborted, and the second store succeeds.
            answers = {QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Retry};
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        EXPECT_EQ(SaveTesting(nullptr, save), SaveAction::NewRow);
        EXPECT_EQ(stores, c.stores);
        EXPECT_EQ(asked, c.outcomes.size());
        const QStringList unknown = messages.filter(u"пока неизвестно"_qs);
        // Each question to the database is preceded by one message that the outcome is not known
        // yet, so the two counts agree.
        EXPECT_EQ(unknown.size(), c.outcomes.size());
        // The message for a definite failure would be untrue while the commit may have gone
        // through, so it must not appear.
        EXPECT_TRUE(messages.filter(u"не сохранены в базе данных"_qs).isEmpty());
    }
}

// The saving step over a store that fails a given number of times.
TEST_F(SaveDialog, SaveTestingKeepsTheTestingUntilItIsStoredOrGivenUp) {
    writeFile("12");
    QDir(BaseDir).mkpath(u"Prog"_qs);
    ProgramDir = BaseDir + u"/Prog"_qs;
    struct Case {
        int failures;               // how many stores fail before one succeeds
        bool notSave;               // "Не сохранять" in the dialog
        QList<ui::Button> answers;  // to the messages after the dialog
        SaveAction action;
        int stores;
        int failureMessages;
        int questions;  // "Результаты тестирования будут утрачены..."
    };
    // In the second case Cancel leads to the loss question, No returns to the failure message
    // without a new store, Retry makes the second store, which fails as well, and Cancel with Yes
    // gives up: 2 stores, 3 failure messages, 2 questions. In the third, not saving is confirmed
    // in the dialog, so the store is never called.
    const Case cases[] = {
        {2, false, {QMessageBox::Retry, QMessageBox::Retry}, SaveAction::NewRow, 3, 2, 0},
        {9, false,
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Retry, QMessageBox::Cancel,
          QMessageBox::Yes},
         SaveAction::Discard, 2, 3, 2},
        {9, true, {QMessageBox::Yes}, SaveAction::Discard, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failures << " " << c.notSave);
        messages.clear();
        int stores = 0;
        TestingSave save;
        save.store = [&](SaveAction) {
            // With 2 failures, calls 1 and 2 throw and call 3 succeeds; 9 is more than the queued
            // replies can reach, so that store never succeeds.
            if (++stores <= c.failures) throw db::Error(u"Сбой записи."_qs);
        };
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            auto* d = qobject_cast<TFormslct*>(w);
            ASSERT_NE(d, nullptr);
            type(d->EditPW, u"12"_qs);
            QTest::keyClick(d->EditPW, Qt::Key_Return);
            answers = c.answers;
            QTest::mouseClick(c.notSave ? d->btnNotSave : d->btnOk, Qt::LeftButton);
        });
        EXPECT_EQ(SaveTesting(nullptr, save), c.action);
        EXPECT_EQ(stores, c.stores);
        EXPECT_EQ(messages.filter(u"Результаты тестирования будут утрачены"_qs).size(),
                  c.questions);
        const QStringList failed = messages.filter(u"не сохранены в базе данных"_qs);
        EXPECT_EQ(failed.size(), c.failureMessages);
        // Each failure message must carry the error's own text as a separate paragraph and tell
        // the operator that the answers are still held.
        for (const QString& m : failed) {
            EXPECT_TRUE(m.contains(u"\n\nСбой записи.\n\n"_qs));
            EXPECT_TRUE(m.contains(u"Ответы испытуемого не потеряны"_qs));
        }
    }
}
