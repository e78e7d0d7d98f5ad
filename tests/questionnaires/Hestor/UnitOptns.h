#pragma once
// The display options of the professional-readiness test screen: a sample of the screen (the
// item text, the rating headings, questions and grade lists) whose colours (right button) and
// fonts (left button) are changed on the sample itself. "Принять" measures all item texts for
// the height of the item panel and puts the settings in force for the next test screen; they
// are stored in the program's display record when the installation has one.

#include <QDialog>

#include "framework/core/UnitC0mm0n.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace db {
class Table;
}

namespace hestor {

// The height the item panel gives its text: the most wrapped lines of any item text in `font`
// at the panel's 713 pixels, each line one pixel taller than the font's line, plus 2.
int ItemTextHeight(const QFont& font, const QStringList& texts);

class TFormOptns : public QDialog {
    Q_OBJECT
  public:
    // tblInit: the display table (null when missing); items: the item texts in order.
    TFormOptns(QWidget* owner, db::Table* tblInit, const QStringList& items,
               std::function<void()> help);

    QFrame* Pnl0 = nullptr;
    QLabel* pQstn = nullptr;
    QLabel* headings[3] = {};
    QLabel* questions[3] = {};
    QListWidget* lists[3] = {};
    QPushButton* btnOk = nullptr;
    QPushButton* btnDef = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* Button1 = nullptr;

    // The settings as the sample shows them.
    const UnitC0mm0n::TDspSettings& sample() const { return work_; }
    // Changes on the sample (what the dialogs hand back); each enables "Принять". A font too
    // large for the item panel is refused with a warning: false.
    bool setItemFont(const UnitC0mm0n::TFontSetting& f);
    void setHeadingFont(const UnitC0mm0n::TFontSetting& f);
    void setQuestionFont(const UnitC0mm0n::TFontSetting& f);
    void setListFont(const UnitC0mm0n::TFontSetting& f);
    void setDefaults();  // "По умолчанию"
    void accept() override;  // "Принять"

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void apply();
    void layoutSample();

    db::Table* tblInit_;
    QStringList items_;
    UnitC0mm0n::TDspSettings work_;
};

}  // namespace hestor
