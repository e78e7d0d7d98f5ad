/*
 * Puts the saving of test results behind the operator's password and carries the save through.
 * SaveTesting calls AskSaveAction, which runs the modal TFormslct: its first step checks the
 * password, its second offers a new record or the current one, and finish leaves the answer in the
 * global SaveChoice. SaveTesting then repeats the store function until it succeeds, the server
 * confirms an earlier commit or the user gives up, and can write the answers to a text file
 * meanwhile. The password in force is the global FilePssWrd, an Argon2 hash or an older plain
 * line.
 */
#include "framework/windows/Unitslct.h"

#include <sodium.h>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "framework/windows/FormWidgets.h"
#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitTextFile.h"
#include "text/Codepage.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

namespace {

const QString kFileName = u"PssWrd"_qs;

// sodium_init returns 0 the first time and 1 when the library is already set up, so only a
// negative value is a failure. The static local runs it once, even when the first call comes from
// a pool thread through PasswordMatches.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Enter in the password box accepts the password, never a button of the dialog.
QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = makeButton(parent, name, caption);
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

// Empty means that nothing stands against the line, or that there is no line; readPasswordFile
// handles the second case before it asks. Any other result is the reason that
// explainUnusablePassword puts into its message.
QString UnusablePasswordReason(const QString& stored) {
    if (stored.isEmpty()) return {};
    if (IsHashForm(stored)) {
        const QByteArray hash = stored.toLatin1();
        // crypto_pwhash_STRBYTES counts the closing zero, so a valid hash is shorter than that.
        // crypto_pwhash_str_needs_rehash gives -1 for a string it cannot parse and 1 for a
        // readable hash made with other cost limits. The latter can still be verified, so only a
        // negative result rules the line out.
        if (!sodiumReady() || hash.size() >= crypto_pwhash_STRBYTES ||
            crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
            return u"строка пароля в файле повреждена"_qs;
        return {};
    }
    for (QChar c : stored)
        if (!c.isPrint())
            return u"строка пароля в файле повреждена (в ней есть знаки, которые нельзя ввести)"_qs;
    // Reached by plain lines only, since a hash has returned above. The limit matches
    // setMaxLength(8) of EditPW: a password of 9 characters could be read but not typed. Both
    // numbers have to change together.
    if (stored.size() > 8)
        return u"пароль длиннее 8 символов, а поле ввода пароля принимает не больше 8"_qs;
    return {};
}

// Returns an empty string on failure, and ReadWritePssWrd then leaves the file alone. The salt is
// random, so hashing one password twice gives two different strings; compare with PasswordMatches,
// not by equality.
QString HashPassword(const QString& password) {
    if (!sodiumReady()) return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // libsodium writes ASCII text closed by a zero, and fromLatin1 stops at that zero.
    return QString::fromLatin1(out);
}

// Handles both forms of the stored line. An empty line matches nothing, not even empty input. The
// function works on its arguments and touches no widget or password global, which lets
// checkTypedLater run it on another thread.
bool PasswordMatches(const QString& typed, const QString& stored) {
    if (stored.isEmpty()) return false;
    if (!IsHashForm(stored)) return typed == stored;
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

// Mode 'w' hashes OperPssWrd, which the caller sets beforehand; any other mode reads the first
// line into FilePssWrd. On false FilePssWrd keeps its former value. An empty file reads as true
// with an empty FilePssWrd, so a reader has to test both.
bool ReadWritePssWrd(char mode) {
    SetCurrentDir(BaseDir);
    const QString path = BaseDir + u'/' + kFileName;
    if (mode == 'w') {
        const QString hash = HashPassword(OperPssWrd);
        if (hash.isEmpty()) return false;
        // Written whole or not at all: a failed write keeps the old password in force.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        // Even the hash form is for the operator's account alone.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The result needs no check here: QSaveFile remembers a failed write, and commit then
        // returns false. FilePssWrd is changed after the commit, so that memory does not run ahead
        // of the file.
        f.write(hash.toLatin1());
        if (!f.commit()) return false;
        FilePssWrd = hash;
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray line = f.readLine();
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
    // Gives a title bar without a close button. Esc and close requests from elsewhere are held
    // back by reject and closeEvent.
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
    // The button ids serve as SaveChoice values: 0 for a new record, 1 for the current one. The
    // value 2, not saving, has no radio button.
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
    // The watcher lives in the window's thread, so typedChecked runs there and may change widgets,
    // while the check itself runs in the pool.
    connect(&check_, &QFutureWatcher<bool>::finished, this, &TFormslct::typedChecked);

    // Creation.
    HelpOpened = false;
    // A value out of range, such as -1 or 3, becomes 0. A 2 left by an earlier refusal is kept
    // here, and FormActivate turns it into the first radio button.
    if (SaveChoice > 2 || SaveChoice < 0) SaveChoice = 0;
    proposal_ = SaveChoice;
    SetCurrentDir(BaseDir);
    // Text in the colour of its background hides even how many characters were typed. The box
    // stays red until the password matches and then turns green.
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
    // A window gets a further show event each time it is shown again; the file is read and the
    // choice preset at the first one.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TFormslct::FormActivate() {
    RgSaveGroup->button(proposal_ < 2 ? proposal_ : 0)->setChecked(true);
    // True also comes back for a line that exists but cannot be used, so the explanation belongs
    // on this branch. On false the operator has already seen a message.
    if (readPasswordFile()) explainUnusablePassword();
    EditPW->setFocus();
}

// Reads PssWrd. Without a usable line nobody may save until the operator sets a password (there
// is no built-in one); false then, and the dialog is in new-password mode.
bool TFormslct::readPasswordFile() {
    // A failed read does not touch FilePssWrd, so without this the previous password would stay in
    // force. checked_ is dropped as well, because its verdict was made against the earlier line.
    FilePssWrd.clear();
    checked_.clear();
    noPassword_ = !ReadWritePssWrd('r') || FilePssWrd.isEmpty();
    // Two separate states: noPassword_ lets a new password be set at once, while a reason in
    // unusable_ stops BtnExitClick until the file is removed or replaced.
    unusable_ = noPassword_ ? QString() : UnusablePasswordReason(FilePssWrd);
    if (!noPassword_) return true;
    ui::showMessage(this,
                    u"Пароль оператора не установлен. Задайте новый пароль (до 8 символов) и "
                    u"нажмите «Сохранить»."_qs,
                    ui::Icon::Warning);
    enterNewPasswordMode();
    return false;
}

void TFormslct::explainUnusablePassword() {
    if (unusable_.isEmpty()) return;
    ui::showMessage(
        this,
        u"Сохранённый пароль оператора нельзя использовать: "_qs + unusable_ + u".\n\n"_qs +
            u"Чтобы задать новый пароль, удалите файл "_qs +
            QDir::toNativeSeparators(BaseDir + u'/' + kFileName) +
            u" и нажмите «Ok»: программа предложит ввести новый пароль.\n"_qs +
            u"Результаты тестирования не будут потеряны, пока открыто окно сохранения."_qs,
        ui::Icon::Warning);
}

bool TFormslct::typedCheckPending() const { return check_.isRunning(); }

bool TFormslct::typedMatches() const {
    // The kept verdict counts for exactly the text it was made for. A cleared checked_ compares
    // equal to an empty box, so isNull keeps an old checkedMatch_ from being used. Otherwise the
    // comparison runs right here, and the window waits for it.
    const QString text = EditPW->text();
    // Accepting is the end of the input: a check not yet made is made now.
    if (check_.isFinished() && checked_ == text && !checked_.isNull()) return checkedMatch_;
    return PasswordMatches(text, FilePssWrd);
}

void TFormslct::showTypedMatch(bool match) {
    if (match)
        setEditColors(Qt::green, Qt::green);
    else
        setEditColors(Qt::red, Qt::red);
    // Changing the password takes the current one first, except when there is none to type.
    btnNewPW->setEnabled(match || noPassword_);
}

void TFormslct::EditPWChange() {
    // In new-password mode the box holds the coming password, readable on white, and there is
    // nothing to compare it with.
    if (newMode_) return;
    // A plain line compares at once; the hash form takes a noticeable time and is checked off
    // the window's thread, so typing never waits for it.
    if (!IsHashForm(FilePssWrd)) {
        showTypedMatch(PasswordMatches(EditPW->text(), FilePssWrd));
        return;
    }
    // The box turns red at once, as a verdict for the former text says nothing about this one. A
    // running check is left to finish; typedChecked then notices the changed text and starts the
    // next, so one check runs at a time. Typing "abc" quickly may check "a" and then "abc",
    // leaving out "ab".
    showTypedMatch(false);
    if (!check_.isRunning()) checkTypedLater();
}

// Notes the text and the stored line the check is made with, because both can change before the
// result arrives. QtConcurrent::run copies its arguments, so the pool thread reads no member of
// the dialog.
void TFormslct::checkTypedLater() {
    checking_ = EditPW->text();
    checkingStored_ = FilePssWrd;
    check_.setFuture(QtConcurrent::run(&PasswordMatches, checking_, FilePssWrd));
}

void TFormslct::typedChecked() {
    if (checkingStored_ != FilePssWrd) {  // made against a password no longer in force
        checked_.clear();
        if (!newMode_) checkTypedLater();
        return;
    }
    checked_ = checking_;
    checkedMatch_ = check_.result();
    // The verdict is kept, but the colours and the button now belong to new-password mode and must
    // not be overwritten.
    if (newMode_) return;
    if (EditPW->text() == checked_)
        showTypedMatch(checkedMatch_);
    else
        checkTypedLater();
}

// Does what the button for the current mode does: saves the new password, or tries to pass with
// the typed one.
void TFormslct::EditPWReturn() {
    if (newMode_)
        btnNewPWClick();
    else
        BtnExitClick();
}

void TFormslct::BtnExitClick() {
    if (!unusable_.isEmpty()) {
        // The operator may have removed the file meanwhile: that leads to a new password.
        if (readPasswordFile()) explainUnusablePassword();
        // If the file was meanwhile replaced by one with a usable password, neither condition
        // holds and the typed text is compared with it below.
        if (!unusable_.isEmpty() || noPassword_) {
            EditPW->setFocus();
            return;
        }
    }
    if (typedMatches()) {
        steps->setCurrentWidget(pnlChoice);
        RgSaveGroup->checkedButton()->setFocus();
        return;
    }
    // No is the default button, so one more Enter leads back to the password box and not to the
    // loss of the results.
    if (ui::showMessage(this,
                        u"Неверный пароль. Данные тестирования будут утрачены. Вы подтверждаете "
                        u"ВЫХОД ?"_qs,
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No, {},
                        QMessageBox::No) == QMessageBox::Yes)
        finish(2);
    else
        EditPW->setFocus();
}

// Changes the look of the step and the meaning of Enter and btnNewPW. Nothing is stored until
// btnNewPWClick runs again in this mode.
void TFormslct::enterNewPasswordMode() {
    newMode_ = true;
    pnlPWCaption->setText(u"     Новый пароль"_qs);
    EditPW->setEchoMode(QLineEdit::Normal);
    setEditColors(Qt::white, Qt::black);
    btnNewPW->setText(u"Сохранить"_qs);
    btnNewPW->setAccessibleName(btnNewPW->text());
    btnNewPW->setEnabled(true);
}

// One button with two roles: outside new-password mode a click checks the current password and
// opens that mode; inside it a click writes the text of the box. An empty text is refused, since
// an empty password could not be matched later.
void TFormslct::btnNewPWClick() {
    if (!newMode_) {
        if (!noPassword_ && !typedMatches()) {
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
        OperPssWrd = EditPW->text();
        const bool written = ReadWritePssWrd('w');
        // Has to be off before the box is cleared below. Clearing fires textChanged, and
        // EditPWChange returns early in new-password mode, which would leave the box white and
        // btnNewPW enabled.
        newMode_ = false;
        pnlPWCaption->setText(u"       Введите пароль"_qs);
        btnNewPW->setText(u"Новый пароль"_qs);
        btnNewPW->setAccessibleName(btnNewPW->text());
        EditPW->setEchoMode(QLineEdit::Password);
        if (written) {
            // Also set before the clearing, because showTypedMatch reads it to decide whether
            // btnNewPW stays enabled.
            noPassword_ = false;
            unusable_.clear();
            // The operator types the new password once more to pass: text left in the box,
            // hidden, would be typed onto and then refused as a wrong password.
            EditPW->clear();
        } else {
            // noPassword_ keeps its value after a failed write. If there was no password, btnNewPW
            // stays enabled for another try; otherwise the old password still applies and must be
            // typed again.
            ui::showMessage(this, u"Ошибка записи"_qs, ui::Icon::Error);
            EditPW->clear();
            EditPWChange();
        }
    }
    EditPW->setFocus();
    EditPW->deselect();
}

void TFormslct::btnOkClick() {
    const int index = RgSaveGroup->checkedId() < 0 ? 0 : RgSaveGroup->checkedId();
    // The question comes up for the current record when it already holds results; a new record, or
    // a sum of 0, is accepted at once. An answer other than Yes leaves the dialog open on the
    // choice.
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
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No, {},
                        QMessageBox::No) == QMessageBox::Yes)
        finish(2);
}

void TFormslct::btnHlpClick() { ShowHelpTopic(0, BaseDir, 29); }

void TFormslct::setHelp(const std::function<void()>& help) {
    for (QPushButton* b : {btnHlp, btnHelp}) {
        // Removes the constructor's connection to btnHlpClick, as otherwise one click would open
        // both helps. It cuts all other connections made from the button too.
        b->disconnect();
        connect(b, &QPushButton::clicked, this, help);
    }
}

// Ends the dialog with 0 for a new record, 1 for the current one or 2 for no saving. finished_ is
// set before done, because reject and closeEvent turn down attempts to close until then.
// AskSaveAction reads SaveChoice, not the dialog's result code.
void TFormslct::finish(int choice) {
    SaveChoice = choice;
    finished_ = true;
    if (HelpOpened) CloseHelpWindows();
    done(choice == 2 ? QDialog::Rejected : QDialog::Accepted);
}

// Esc arrives here. Ignoring it before finish keeps a stray key from dropping the results without
// a question.
void TFormslct::reject() {
    if (finished_) QDialog::reject();
}

void TFormslct::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// hasRow tells whether there is a current record to replace. Without one the proposal is a new
// record, and even a chosen 1 comes back as NewRow. An empty help function leaves the dialog's own
// help in place.
SaveAction AskSaveAction(QWidget* owner, bool hasRow, const std::function<void()>& help) {
    if (!hasRow) SaveChoice = 0;
    {
        TFormslct dialog(owner);
        if (help) dialog.setHelp(help);
        dialog.exec();
    }
    // The dialog made BaseDir the current directory; the program continues in its own folder.
    SetCurrentDir(ProgramDir);
    if (SaveChoice == 1 && hasRow) return SaveAction::ReplaceRow;
    return SaveChoice >= 2 ? SaveAction::Discard : SaveAction::NewRow;
}

namespace {

// The program's name for people: the catalogue's, or its folder's for a test number outside it.
QString programName() {
    const TestCatalog::Row* row = TestCatalog::find(ParamNoTest);
    return row && !row->programName.isEmpty() ? row->programName : QFileInfo(ProgramDir).fileName();
}

// Asks where to write the answers of a testing the database did not take and writes them
// there, in code page 1251 with CR LF like the programs' other files for people; the file's
// path, empty when none was written (a failure is shown).
QString writeAnswersFile(QWidget* owner, const TestingSave& save, const QString& reason) {
    // Taken once, so that the proposed file name and the date inside the file show the same
    // moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QString proposed = QDir(ui::startFolder()).filePath(
        programName() + u'_' + QString::number(ParamNoSbj) + u'_' +
        now.toString(u"yyyyMMdd_hhmmss"_qs) + u".txt"_qs);
    QFileDialog chooser(owner, u"Записать ответы в файл"_qs, proposed,
                        u"Текстовые файлы (*.txt)"_qs);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    ui::prepareFileDialog(chooser);
    chooser.selectFile(proposed);
    chooser.setLabelText(QFileDialog::LookIn, u"Папка:"_qs);
    chooser.setLabelText(QFileDialog::FileName, u"Имя файла:"_qs);
    chooser.setLabelText(QFileDialog::FileType, u"Тип файла:"_qs);
    chooser.setLabelText(QFileDialog::Accept, u"Записать"_qs);
    chooser.setLabelText(QFileDialog::Reject, u"Отмена"_qs);
    // Cancelling is not an error: the empty path goes back without a message, and SaveTesting asks
    // again.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
    const QString path = chooser.selectedFiles().constFirst();
    const QString text =
        u"Результаты тестирования, не записанные в базу данных\n"_qs + u"Тест № "_qs +
        QString::number(ParamNoTest) + u" ("_qs + programName() + u")\n"_qs +
        u"Испытуемый № "_qs + QString::number(ParamNoSbj) + u'\n' + u"Дата: "_qs +
        now.toString(u"dd.MM.yyyy hh:mm"_qs) + u'\n' + u"Причина: "_qs + reason + u'\n' +
        u"Ответы:\n"_qs + (save.answersText ? save.answersText() : QString());
    TextFileWriter file(path);
    if (file.open()) {
        // Splitting "a\nb\n" gives "a", "b" and an empty piece. The last is removed, or the file
        // would end with an extra blank line. Line breaks inside the reason become separate lines
        // in the same way.
        QStringList lines = text.split(u'\n');
        if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
        for (const QString& l : lines) file.line(l);
        // A failure here, like one in open, falls through to the error message below.
        if (file.commit()) {
            ui::showMessage(owner,
                            u"Ответы записаны в файл "_qs + QDir::toNativeSeparators(path) + u'.',
                            ui::Icon::Information);
            return path;
        }
    }
    ui::showMessage(owner,
                    u"Не удалось записать файл "_qs + QDir::toNativeSeparators(path) +
                        u". Выберите другую папку, например на съёмном диске."_qs,
                    ui::Icon::Error);
    return {};
}

}  // namespace

// Items are numbered from 1, each on a line of its own: for two items answered "да" and nothing,
// the text is "1: да\n2: нет ответа\n". A count of 0 gives an empty text.
QString AnswerLines(int count, const std::function<QString(int item)>& answerOf) {
    QString text;
    for (int i = 1; i <= count; ++i) {
        const QString answer = answerOf(i);
        text += QString::number(i) + u": "_qs + (answer.isEmpty() ? u"нет ответа"_qs : answer) +
                u'\n';
    }
    return text;
}

// Returns the chosen action once the results are stored or the server confirms that they were, and
// Discard when the user declines. A db::Error is handled here in the loop; other exceptions from
// the store function pass to the caller.
SaveAction SaveTesting(QWidget* owner, const TestingSave& save) {
    const SaveAction action = AskSaveAction(owner, save.hasRow, save.help);
    if (action == SaveAction::Discard) return action;
    QString reason;
    QString file;  // where the answers were written, when they were
    // A save whose commit got no answer: asked of the server before the save is repeated, so
    // that a retry never stores the testing twice.
    std::function<db::CommitOutcome()> unknownCommit;
    // False sends the next round straight to the message, without touching the database.
    bool attempt = true;
    for (;;) {
        if (attempt && unknownCommit) {
            switch (unknownCommit()) {
                case db::CommitOutcome::Committed:
                    ui::showMessage(owner,
                                    u"Сервер подтвердил: результаты тестирования сохранены в базе данных."_qs,
                                    ui::Icon::Information);
                    return action;
                case db::CommitOutcome::Unknown:
                    attempt = false;  // still not to be found out: the same question again
                    break;
                default:
                    unknownCommit = nullptr;  // not stored: the save is made again
            }
        }
        if (attempt) {
            try {
                save.store(action);
                return action;
            } catch (const db::Error& e) {
                reason = e.message();
                // From here on Retry first asks this function about the outcome. After other
                // errors unknownCommit stays null, and Retry stores again directly.
                if (e.kind() == db::ErrorKind::CommitUnknown) unknownCommit = e.resolvePendingCommit;
            }
        }
        // Set anew for Retry, the choice that goes back to the database; Save and Cancel switch it
        // off below.
        attempt = true;
        const QString kept =
            file.isEmpty()
                ? u"Ответы испытуемого не потеряны: программа хранит их, пока открыто это "
                  u"сообщение."_qs
                : u"Ответы записаны в файл "_qs + QDir::toNativeSeparators(file) + u'.';
        const ui::Button b = ui::showMessage(
            owner,
            (unknownCommit ? u"Сохранены ли результаты тестирования в базе данных, пока неизвестно.\n\n"_qs
                           : u"Результаты тестирования не сохранены в базе данных.\n\n"_qs) +
                reason + u"\n\n"_qs +
                kept + u"\n\n«Повторить» — ещё раз записать результаты в базу данных;\n"_qs +
                u"«Сохранить» — записать ответы в текстовый файл;\n"_qs +
                u"«Отмена» — отказаться от сохранения."_qs,
            ui::Icon::Error, QMessageBox::Retry | QMessageBox::Save | QMessageBox::Cancel, {},
            QMessageBox::Retry);
        if (b == QMessageBox::Retry) continue;
        attempt = false;
        if (b == QMessageBox::Save) {
            const QString written = writeAnswersFile(owner, save, reason);
            // A cancelled or failed write gives an empty path, and the message goes on naming the
            // file written earlier, if there is one.
            if (!written.isEmpty()) file = written;
            continue;
        }
        // Once the answers are in a file, Cancel ends the save without a second question.
        // Otherwise the loss has to be confirmed, and No brings the same message back. The result
        // is Discard even when a file was written.
        if (!file.isEmpty() ||
            ui::showMessage(owner,
                            u"Результаты тестирования будут утрачены. Отказаться от сохранения?"_qs,
                            ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No, {},
                            QMessageBox::No) == QMessageBox::Yes)
            return SaveAction::Discard;
    }
}

}  // namespace UnitC0mm0n
