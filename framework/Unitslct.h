#pragma once
// The results-saving dialog shown after every testing, and the operator password file PssWrd
// in BaseDir that every test program shares.

#include <QDialog>
#include <QString>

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

// What becomes of the results of a finished testing.
enum class SaveAction { NewRow, ReplaceRow, Discard };

// The saving step after a testing: the results-saving dialog, proposing SaveChoice, or a new
// row when the subject has no current row; the operator's choice, where replacing without a row
// makes a new one. ProgramDir is current again afterwards (the dialog's help moves elsewhere).
SaveAction AskSaveAction(QWidget* owner, bool hasRow);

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

    void reject() override;  // the frame and Escape cannot close the dialog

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

    int proposal_ = 0;
    bool activated_ = false;
    bool newMode_ = false;
    bool noPassword_ = false;  // no usable PssWrd: the operator must set a password first
    bool finished_ = false;
};

}  // namespace UnitC0mm0n
