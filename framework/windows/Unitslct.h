#pragma once
// The results-saving dialog shown after every testing, and the operator password file PssWrd
// in BaseDir that every test program shares.

#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <functional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace UnitC0mm0n {

inline QString OperPssWrd;  // the password to be written into the file
inline QString FilePssWrd;  // the stored form last read from or written to the file

// Mode 'w' rewrites BaseDir/PssWrd with the salted one-way hash of OperPssWrd (one line, no
// line break) and sets FilePssWrd to it; any other mode reads the file's first line into
// FilePssWrd. Makes BaseDir current. False when the file cannot be read or written.
bool ReadWritePssWrd(char mode);

// The stored form of a password: a self-describing Argon2id string.
QString HashPassword(const QString& password);
// Whether typed matches the stored first line: through the hash for the hash form, by exact
// comparison for a plain line of an older installation. An empty stored line matches nothing.
bool PasswordMatches(const QString& typed, const QString& stored);
bool IsHashForm(const QString& stored);
// Why a stored first line can never be matched by what the password box takes (a plain password
// longer than its 8 characters, characters that cannot be typed, a damaged hash form); empty
// when it can. An empty line is no password at all, not an unusable one.
QString UnusablePasswordReason(const QString& stored);

// What becomes of the results of a finished testing.
enum class SaveAction { NewRow, ReplaceRow, Discard };

// The saving step after a testing: the results-saving dialog, proposing SaveChoice, or a new
// row when the subject has no current row; the operator's choice, where replacing without a row
// makes a new one. ProgramDir is current again afterwards (the dialog's help moves elsewhere).
// help replaces the product help of the dialog when given.
SaveAction AskSaveAction(QWidget* owner, bool hasRow, const std::function<void()>& help = {});

// One finished testing on its way into the database.
struct TestingSave {
    bool hasRow = false;  // the subject has a current result row to replace
    // Writes the testing all-or-nothing as a new row or into the current row; a db::Error
    // leaves nothing stored, so the same call may be made again.
    std::function<void(SaveAction)> store;
    // The answers as text, for the file of last resort.
    std::function<QString()> answersText;
    // The dialog's help, when the program has its own instead of the product help.
    std::function<void()> help;
};

// The saving step after every testing: the results-saving dialog, then the store. A store that
// fails does not lose the testing: the operator reads why in Russian and may try again, write
// the answers to a file, or give the testing up (asked once more unless a file holds it).
// Returns the action that reached the database, Discard when nothing did.
SaveAction SaveTesting(QWidget* owner, const TestingSave& save);
// Answers for that file: a line "<item>: <answer>" for items 1..count; an empty answer is
// written as "нет ответа".
QString AnswerLines(int count, const std::function<QString(int item)>& answerOf);

class TFormslct : public QDialog {
    Q_OBJECT
  public:
    explicit TFormslct(QWidget* owner = nullptr);

    QStackedWidget* steps = nullptr;
    QFrame* pnlPW = nullptr;
    QLabel* pnlPWCaption = nullptr;
    QLineEdit* EditPW = nullptr;
    QPushButton* btnNewPW = nullptr;
    QPushButton* BtnExit = nullptr;
    QPushButton* btnHlp = nullptr;
    QWidget* pnlChoice = nullptr;
    QLabel* StaticText1 = nullptr;
    QGroupBox* RgSave = nullptr;
    QButtonGroup* RgSaveGroup = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnNotSave = nullptr;
    QPushButton* btnHelp = nullptr;

    bool newPasswordMode() const { return newMode_; }
    // Whether the check of what was typed is still running.
    bool typedCheckPending() const;

    void reject() override;  // the frame and Escape cannot close the dialog

    // Replaces the product help of both help buttons.
    void setHelp(const std::function<void()>& help);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormActivate();
    void EditPWChange();
    void EditPWReturn();
    void BtnExitClick();
    void btnNewPWClick();
    void btnOkClick();
    void btnNotSaveClick();
    void btnHlpClick();
    void finish(int choice);
    void setEditColors(const QColor& base, const QColor& text);
    void enterNewPasswordMode();
    bool readPasswordFile();
    void explainUnusablePassword();
    void checkTypedLater();
    void typedChecked();
    bool typedMatches() const;
    void showTypedMatch(bool match);

    int proposal_ = 0;
    bool activated_ = false;
    bool newMode_ = false;
    bool noPassword_ = false;  // no usable PssWrd: the operator must set a password first
    bool finished_ = false;
    QString unusable_;  // why the stored password cannot be matched; empty when it can
    // The hash check of what was typed runs off the window's thread; its outcome is used only
    // while the text is still the one it was made for.
    QFutureWatcher<bool> check_;
    QString checking_;
    QString checkingStored_;
    QString checked_;
    bool checkedMatch_ = false;
};

}  // namespace UnitC0mm0n
