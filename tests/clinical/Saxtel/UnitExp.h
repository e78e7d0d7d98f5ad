#pragma once
// The test screen of the character-type questionnaire: one topic of one pass a page, its
// statements as check boxes in two columns, up to three ticks a page (SaxtelPages holds the
// rules). In testing mode the instruction comes first and the subject ticks; in view mode the
// stored choices are shown and nothing changes.

#include <QLabel>
#include <QStringList>
#include <QVector>

#include "SaxtelScoring.h"
#include "framework/windows/AnswerScreen.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace db {
class Table;
}

namespace saxtel {

// Topic titles in one colour in both passes (set for the run; the options window changes it).
inline bool OneColourTitles = true;

class TFormExp : public UnitC0mm0n::TestScreenBase {
    Q_OBJECT
  public:
    // topics: the topic table (Field0 the title, Field1..Field20 the statements) in topic order;
    // answers are changed in testing mode only. The screen takes the display settings in force
    // (CurDspSettings), which the caller loads just before.
    TFormExp(QWidget* owner, db::Table& topics, Answers& answers, bool testing);

    int page() const { return page_; }
    int answeredPages() const;
    // The statement under the keyboard marker (1..n).
    int marker() const { return marker_; }
    int firstColumnLength(int topic) const { return split_.value(topic - 1); }

    QFrame* Pnl0 = nullptr;
    QLabel* LblInfo = nullptr;
    QFrame* pnlSubTest = nullptr;
    QLabel* lblSubTest = nullptr;
    QLabel* lblN0 = nullptr;
    QCheckBox* CheckBox[kMaxStatements] = {};
    UnitC0mm0n::AnswerPanel* DBText[kMaxStatements] = {};  // a click toggles the box
    QFrame* ShpMrk = nullptr;
    QFrame* bvl0 = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;

    // "Дальше" and "Назад": false (with the message) when a testing page has no tick.
    bool nextPage();
    bool priorPage();
    // A tick or an untick of statement k (1-based) as a click on its box gives it.
    void toggle(int k);

  protected:
    void activate() override;
    void layoutScreen() override;
    void navigate(Nav nav) override;
    void enterAnswer() override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    struct Topic {
        QString title;
        QStringList statements;
    };
    void readTopics(db::Table& topics);
    void showPage(int page);
    void paintStatement(int k);
    void moveMarker(int k);
    bool pageReady();
    void updateButtons();
    QFont measuringFont() const;

    Answers& answers_;
    QVector<Topic> topics_;
    QVector<int> split_;  // per topic: the statements of the first column
    int page_ = 1;
    int marker_ = 1;
    bool layoutReady_ = false;
    bool handling_ = false;
    int columnWidth_ = 0;
    int rowTop_ = 0;
};

}  // namespace saxtel
