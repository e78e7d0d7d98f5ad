#pragma once
// The question editor: the item texts and answer texts of the questionnaire read and corrected
// in the main window's item table, one item at a time. The children's variant also chooses the
// wording (boys', girls' or both). Texts change only here, through Edit and Post.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace db {
class Table;
}

namespace factor {

class TFormEditQstn : public QDialog {
    Q_OBJECT
  public:
    // qstn: the main window's item table, on its first row; female: the subject's sex chooses
    // the wording shown first in the children's variant.
    TFormEditQstn(QWidget* owner, int variant, db::Table& qstn, bool female);
    ~TFormEditQstn() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Mem0 = nullptr;
    QPlainTextEdit* mem01 = nullptr;
    QPlainTextEdit* mem02 = nullptr;
    QPlainTextEdit* mem03 = nullptr;
    QGroupBox* RGroup = nullptr;
    QButtonGroup* RGroupButtons = nullptr;
    QToolButton* nav[7] = {};  // First, Prior, Next, Last, Edit, Post, Cancel
    QToolButton* btnHelpK = nullptr;

    int wordingChoice() const { return choice_; }
    bool editing() const { return editing_; }
    void setWording(int choice);
    void first();
    void prior();
    void next();
    void last();
    void edit();
    bool post();
    void cancel();

    void reject() override;

  private:
    void applyChoice(int choice);
    void showItem();
    void setEditing(bool on);
    void chooseFont(bool question);
    void chooseColour(bool question);

    int variant_;
    db::Table& qstn_;
    int choice_ = 2;
    bool editing_ = false;
};

}  // namespace factor
