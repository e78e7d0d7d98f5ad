/*
 * Asks the operator for a password after a testing and then how the results are to be saved.
 * AskSaveAction runs the dialog, which passes from the password page to the choice page and leaves
 * through finish(); the global SaveChoice carries the proposal in and the decision out, as 0 for a
 * new row, 1 for replacing the current one and 2 for discarding. The password functions below
 * serve the first page: ReadWritePssWrd moves the stored form between the file and FilePssWrd, and
 * PasswordMatches compares typed text with it. FilePssWrd must therefore be loaded before the
 * typed text is judged.
 */
#include "framework/Unitslct.h"

#include <sodium.h>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/FormWidgets.h"
#include "framework/UnitC0mm0n.h"
#include "text/Codepage.h"
#include "ui/Messages.h"

namespace UnitC0mm0n {

namespace {

const QString kFileName = u"PssWrd"_qs;

// sodium_init() returns 0 on the first call, 1 when the library is already initialised and -1 on
// failure, hence the test for >= 0. The static keeps the answer, so a failure is not retried.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Enter in the password box accepts the password, never a button of the dialog.
QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = makeButton(parent, name, caption);
    // Push buttons in a QDialog are auto-default, and Enter in the edit field would click one of
    // them besides raising returnPressed.
    b->setAutoDefault(false);
    return b;
}

// The widgets one under the other, then the buttons in a row.
void stackRows(QWidget* panel, std::initializer_list<QWidget*> rows,
               std::initializer_list<QWidget*> buttons) {
    auto* layout = new QVBoxLayout(panel);
    for (QWidget* w : rows) layout->addWidget(w);
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons) row->addWidget(b);
    layout->addLayout(row);
}

}  // namespace

// ---- The password file
// ---------------------------------------------------------------------------

bool IsHashForm(const QString& stored) { return stored.startsWith(u"$argon2"_qs); }

// An empty result means failure: the library did not start or the hashing could not get its
// memory. The salt is random, so hashing the same password twice gives different strings; compare
// through PasswordMatches, never by hashing again.
QString HashPassword(const QString& password) {
    if (!sodiumReady()) return {};
    const QByteArray utf8 = password.toUtf8();
    // The library ends the string with a zero within this size and uses ASCII only, so it converts
    // as Latin-1 without loss.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordMatches(const QString& typed, const QString& stored) {
    // Must come first: an empty stored line is not in hash form, and the plain comparison would
    // accept an empty typed text.
    if (stored.isEmpty()) return false;
    if (!IsHashForm(stored)) return typed == stored;
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    // The salt and cost settings are read from the stored string itself, so hashes made with other
    // settings can still be verified.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool ReadWritePssWrd(char mode) {
    SetCurrentDir(BaseDir);
    const QString path = BaseDir + u'/' + kFileName;
    if (mode == 'w') {
        const QString hash = HashPassword(OperPssWrd);
        // Leaves before the file is touched, so a failed hash cannot replace a stored password.
        if (hash.isEmpty()) return false;
        // Written whole or not at all: a failed write keeps the old password in force.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        // The result of write() needs no test of its own: QSaveFile remembers a write error and
        // commit() then returns false.
        f.write(hash.toLatin1());
        if (!f.commit()) return false;
        // Set only after the commit, so memory and file agree on which password is in force.
        FilePssWrd = hash;
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray line = f.readLine();
    // An empty line can mean a read error or an empty file. The error returns false; an empty file
    // returns true with an empty FilePssWrd, so callers have to test for both.
    if (f.error() != QFileDevice::NoError) return false;
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // Older installations keep the plain password in code page 1251.
    FilePssWrd = line.startsWith("$argon2") ? QString::fromLatin1(line) : text::fromCp1251(line);
    return true;
}

// ---- The dialog
// ------------------------------------------------------------------------------------

TFormslct::TFormslct(QWidget* owner) : QDialog(owner) {
    setObjectName(u"Formslct"_qs);
    setWindowTitle(u" Сохранение результатов"_qs);
    setAccessibleName(windowTitle().trimmed());
    // With CustomizeWindowHint only the named decorations are requested, here the title without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    steps = new QStackedWidget(this);
    steps->setObjectName(u"steps"_qs);

    // Password step: black panel in front of the choices.
    pnlPW = new QFrame(steps);
    pnlPW->setObjectName(u"pnlPW"_qs);
    pnlPW->setAutoFillBackground(true);
    QPalette pal = pnlPW->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    pnlPW->setPalette(pal);
    pnlPWCaption = new QLabel(u"       Введите пароль"_qs, pnlPW);
    pnlPWCaption->setObjectName(u"pnlPWCaption"_qs);
    pnlPW->setAccessibleName(pnlPWCaption->text().trimmed());
    EditPW = new QLineEdit(pnlPW);
    EditPW->setObjectName(u"EditPW"_qs);
    EditPW->setAccessibleName(u"Пароль"_qs);
    EditPW->setMaxLength(8);
    EditPW->setEchoMode(QLineEdit::Password);
    btnNewPW = plainButton(pnlPW, "btnNewPW", u"Новый пароль"_qs);
    // Enabled by EditPWChange once the typed password matches, or by enterNewPasswordMode.
    btnNewPW->setEnabled(false);
    BtnExit = plainButton(pnlPW, "BtnExit", u"Ok"_qs);
    btnHlp = plainButton(pnlPW, "btnHlp", u"Помощь"_qs);
    stackRows(pnlPW, {pnlPWCaption, EditPW}, {BtnExit, btnNewPW, btnHlp});

    // Choice step.
    pnlChoice = new QWidget(steps);
    pnlChoice->setObjectName(u"pnlChoice"_qs);
    StaticText1 = new QLabel(u" Сохранить как "_qs, pnlChoice);
    StaticText1->setObjectName(u"StaticText1"_qs);
    QPalette navy = StaticText1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    StaticText1->setPalette(navy);
    // The order of the captions matters: the button ids 0 and 1 are used directly as values of
    // SaveChoice.
    RgSave = makeRadioGroup(pnlChoice, "RgSave", QString(),
                            {u"новую запись"_qs, u"вместо текущей записи"_qs}, 1, RgSaveGroup);
    RgSave->setAccessibleName(StaticText1->text().trimmed());
    btnOk = plainButton(pnlChoice, "btnOk", u"Ok"_qs);
    btnNotSave = plainButton(pnlChoice, "btnNotSave", u"Не сохранять"_qs);
    btnHelp = plainButton(pnlChoice, "btnHelp", u"Помощь"_qs);
    stackRows(pnlChoice, {StaticText1, RgSave}, {btnOk, btnNotSave, btnHelp});

    steps->addWidget(pnlPW);
    steps->addWidget(pnlChoice);
    steps->setCurrentWidget(pnlPW);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(steps);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(EditPW, &QLineEdit::textChanged, this, &TFormslct::EditPWChange);
    connect(EditPW, &QLineEdit::returnPressed, this, &TFormslct::EditPWReturn);
    connect(BtnExit, &QPushButton::clicked, this, &TFormslct::BtnExitClick);
    connect(btnNewPW, &QPushButton::clicked, this, &TFormslct::btnNewPWClick);
    connect(btnOk, &QPushButton::clicked, this, &TFormslct::btnOkClick);
    connect(btnNotSave, &QPushButton::clicked, this, &TFormslct::btnNotSaveClick);
    connect(btnHlp, &QPushButton::clicked, this, &TFormslct::btnHlpClick);
    connect(btnHelp, &QPushButton::clicked, this, &TFormslct::btnHlpClick);

    // Creation.
    HelpOpened = false;
    // SaveChoice is global and may hold anything on entry; values outside 0 to 2 fall back to a
    // new row.
    if (SaveChoice > 2 || SaveChoice < 0) SaveChoice = 0;
    proposal_ = SaveChoice;
    SetCurrentDir(BaseDir);
    // Nothing has been typed yet, so the field starts in the colour of a mismatch. Background and
    // text are the same colour, which hides even the number of characters typed.
    setEditColors(Qt::red, Qt::red);
}

void TFormslct::setEditColors(const QColor& base, const QColor& text) {
    QPalette pal = EditPW->palette();
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::Text, text);
    EditPW->setPalette(pal);
}

void TFormslct::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it becomes visible, but the setup may run only once.
    // The flag is set before the call because FormActivate can open a message box and so process
    // further events.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TFormslct::FormActivate() {
    // A proposal of 2, discard, has no radio button and is shown as a new row.
    RgSaveGroup->button(proposal_ < 2 ? proposal_ : 0)->setChecked(true);
    // ReadWritePssWrd leaves FilePssWrd alone when it fails, so a value from an earlier dialog
    // would otherwise remain valid.
    FilePssWrd.clear();
    noPassword_ = !ReadWritePssWrd('r') || FilePssWrd.isEmpty();
    if (noPassword_) {
        // No built-in password: without a stored one nobody may save until the operator sets it.
        ui::showMessage(this,
                        u"Пароль оператора не установлен. Задайте новый пароль (до 8 символов) и "
                        u"нажмите «Сохранить»."_qs,
                        ui::Icon::Warning);
        enterNewPasswordMode();
    }
    EditPW->setFocus();
}

void TFormslct::EditPWChange() {
    // While a new password is being entered the text is readable and is not compared with the old
    // one.
    if (newMode_) return;
    // Runs at each change of the text, so with a stored hash every keystroke costs a full password
    // hash.
    const bool match = PasswordMatches(EditPW->text(), FilePssWrd);
    if (match)
        setEditColors(Qt::green, Qt::green);
    else
        setEditColors(Qt::red, Qt::red);
    // Without a stored password nothing can match, so noPassword_ keeps the button usable.
    btnNewPW->setEnabled(match || noPassword_);
}

void TFormslct::EditPWReturn() {
    if (newMode_)
        btnNewPWClick();
    else
        BtnExitClick();
}

void TFormslct::BtnExitClick() {
    if (PasswordMatches(EditPW->text(), FilePssWrd)) {
        steps->setCurrentWidget(pnlChoice);
        // Relies on the radio button that FormActivate checked when the dialog was first shown.
        RgSaveGroup->checkedButton()->setFocus();
        return;
    }
    // A wrong password leaves two ways: discard the results with finish(2), or stay on the page
    // and type again.
    if (ui::showMessage(this,
                        u"Неверный пароль. Данные тестирования будут утрачены. Вы подтверждаете "
                        u"ВЫХОД ?"_qs,
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        finish(2);
    else
        EditPW->setFocus();
}

// Switches the password page to entering a new password. The same field and button are reused, so
// newMode_ is what tells the handlers which meaning applies; btnNewPWClick undoes these settings.
void TFormslct::enterNewPasswordMode() {
    newMode_ = true;
    pnlPWCaption->setText(u"     Новый пароль"_qs);
    EditPW->setEchoMode(QLineEdit::Normal);
    setEditColors(Qt::white, Qt::black);
    btnNewPW->setText(u"Сохранить"_qs);
    btnNewPW->setAccessibleName(btnNewPW->text());
    btnNewPW->setEnabled(true);
}

// The first click checks the current password and enters new password mode; the second stores what
// was typed and returns to the normal mode. An empty new password is refused without leaving the
// mode.
void TFormslct::btnNewPWClick() {
    if (!newMode_) {
        if (!noPassword_ && !PasswordMatches(EditPW->text(), FilePssWrd)) {
            ui::showMessage(this, u"Неверный пароль"_qs, ui::Icon::Error);
            EditPW->setFocus();
            return;
        }
        enterNewPasswordMode();
    } else {
        if (EditPW->text().isEmpty()) {
            ui::showMessage(this, u"Введите новый пароль"_qs, ui::Icon::Error);
            EditPW->setFocus();
            return;
        }
        // ReadWritePssWrd takes the password to be written from this global, so it is set before
        // the call.
        OperPssWrd = EditPW->text();
        const bool written = ReadWritePssWrd('w');
        // Cleared whether or not the write succeeded, and before EditPWChange is called below,
        // which does nothing while the flag is set.
        newMode_ = false;
        pnlPWCaption->setText(u"       Введите пароль"_qs);
        btnNewPW->setText(u"Новый пароль"_qs);
        btnNewPW->setAccessibleName(btnNewPW->text());
        EditPW->setEchoMode(QLineEdit::Password);
        if (written) {
            noPassword_ = false;
            // The field still holds the new password and FilePssWrd its hash, so the match is
            // shown without verifying again, and Ok leads straight to the choice page.
            setEditColors(Qt::green, Qt::green);
        } else {
            ui::showMessage(this, u"Ошибка записи"_qs, ui::Icon::Error);
            // The previous stored form is still in force, so the rejected text is removed and the
            // colour and button are worked out afresh. If there was no password before,
            // noPassword_ is still set and the operator can try again.
            EditPW->clear();
            EditPWChange();
        }
    }
    EditPW->setFocus();
    EditPW->deselect();
}

void TFormslct::btnOkClick() {
    // checkedId() is -1 when no button is checked, which is taken as a new row.
    const int index = RgSaveGroup->checkedId() < 0 ? 0 : RgSaveGroup->checkedId();
    // Only replacing a row that already holds completed tasks needs consent; with CurRsltSumm at 0
    // the choice is accepted at once. Any answer but Yes leaves the dialog open with the selection
    // unchanged.
    if (CurRsltSumm > 0 && index == 1) {
        const QString question = u"Результаты будут сохранены в записи от "_qs + CurRsltDate +
                                 u", содержащую выполненные задания ("_qs +
                                 QString::number(CurRsltSumm) + u")."_qs + u'\n' +
                                 u"Вы согласны?"_qs;
        if (ui::showMessage(this, question, ui::Icon::Question,
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    finish(index);
}

void TFormslct::btnNotSaveClick() {
    if (ui::showMessage(this, u"Вы уверены, что не хотите сохранить результаты?"_qs,
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        finish(2);
}

void TFormslct::btnHlpClick() { ShowHelpTopic(0, BaseDir, 29); }

// The single way out of the dialog. finished_ is set before done() because reject() and
// closeEvent() refuse to act until then.
void TFormslct::finish(int choice) {
    SaveChoice = choice;
    finished_ = true;
    if (HelpOpened) CloseHelpWindows();
    done(choice == 2 ? QDialog::Rejected : QDialog::Accepted);
}

void TFormslct::reject() {
    // QDialog turns Escape into reject(), which is ignored until a decision has been made through
    // finish().
    if (finished_) QDialog::reject();
}

void TFormslct::closeEvent(QCloseEvent* event) {
    // Covers a close request from the window system, which would otherwise end the dialog with no
    // decision in SaveChoice.
    if (!finished_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

SaveAction AskSaveAction(QWidget* owner, bool hasRow) {
    // Must precede the dialog, whose constructor copies SaveChoice as the proposal.
    if (!hasRow) SaveChoice = 0;
    {
        // The inner block destroys the dialog before the current directory is restored.
        TFormslct dialog(owner);
        dialog.exec();
    }
    SetCurrentDir(ProgramDir);
    // The dialog offers replacing even when there is no row. SaveChoice 1 with hasRow false passes
    // this test by and, being below 2, gives NewRow; SaveChoice itself stays 1.
    if (SaveChoice == 1 && hasRow) return SaveAction::ReplaceRow;
    return SaveChoice >= 2 ? SaveAction::Discard : SaveAction::NewRow;
}

}  // namespace UnitC0mm0n
