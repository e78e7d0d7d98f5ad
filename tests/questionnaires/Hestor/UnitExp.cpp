/*
 * Runs the modal screen that shows one activity at a time and packs its three grades into one byte
 * of the caller's array. The constructor builds the widgets; activate then applies the look, lays
 * out the window and opens an item. Clicks and keys come through eventFilter and end in
 * chooseGrade, which changes the byte, or in gotoItem, which loads another one through
 * showRatings. curByte_ and selection_ mirror the item at cur_, and answered_ has to follow each
 * change because it decides when the exit button shows. Outside testing the screen only browses.
 */
#include "UnitExp.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "HestorCaptions.h"
#include "HestorRows.h"
#include "HestorScoring.h"
#include "db/Table.h"
#include "framework/windows/AnswerScreen.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitinstr.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace hestor {

using namespace UnitC0mm0n;

namespace {



void setBackground(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    p.setColor(QPalette::Base, ToQColor(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Height of one line of text in a font (of `lines` lines for the lists' rows).
int lineHeight(const QFont& f) { return QFontMetrics(f).height(); }

// Halves to the even neighbour.
int roundEven(double x) { return int(std::nearbyint(x)); }

}  // namespace

// items and answers are held by reference, so both have to outlive the screen. answered is taken
// as given and not recounted, so it has to match the array on entry.
TFormExp::TFormExp(QWidget* owner, db::Table& items, QVector<quint8>& answers, bool testing,
                   int answered)
    : TestScreenBase(owner, testing), items_(items), answers_(answers), answered_(answered) {
    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));

    LblInfo = new QLabel(Pnl0);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setAlignment(Qt::AlignCenter);
    LblInfo->setWordWrap(true);
    LblInfo->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    LblN0 = new QLabel(Pnl0);
    LblN0->setObjectName(QStringLiteral("LblN0"));
    LblN0->setAlignment(Qt::AlignCenter);
    LblN0->setFixedSize(56, 56);
    LblN0->setStyleSheet(QStringLiteral(
        "color: navy; background: white; border: 2px solid navy; border-radius: 28px;"
        "font-weight: bold; font-size: 14pt;"));

    pQstn = new QFrame(Pnl0);
    pQstn->setObjectName(QStringLiteral("pQstn"));
    pQstn->setFrameShape(QFrame::Panel);
    pQstn->setFrameShadow(QFrame::Sunken);
    DBMemo1 = new QLabel(pQstn);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setAlignment(Qt::AlignCenter);
    DBMemo1->setWordWrap(true);

    const char* headNames[3] = {"lbl00", "lbl10", "Lbl20"};
    const char* questNames[3] = {"Lbl01", "lbl11", "lbl21"};
    const char* listNames[3] = {"cbList0", "CBList1", "CBList2"};
    for (int k = 0; k < 3; ++k) {
        headings[k] = new QLabel(QString::fromUtf8(kRatingHeadings[k]), Pnl0);
        headings[k]->setObjectName(QString::fromLatin1(headNames[k]));
        questions[k] = new QLabel(QString::fromUtf8(kRatingQuestions[k]), Pnl0);
        questions[k]->setObjectName(QString::fromLatin1(questNames[k]));
        questions[k]->setWordWrap(true);
        questions[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* l = new QListWidget(Pnl0);
        l->setObjectName(QString::fromLatin1(listNames[k]));
        l->setCursor(Qt::PointingHandCursor);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (const char* g : kGradeCaptions[k]) {
            auto* item = new QListWidgetItem(QString::fromUtf8(g), l);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        // Mouse events go to the viewport and key events to the list itself, so the filter has to
        // sit on both.
        l->viewport()->installEventFilter(this);
        l->installEventFilter(this);
        lists[k] = l;
    }

    // Tab goes from list to list, never to a button.
    addItemButtons(Pnl0, QSize(40, 28), false);
    connect(btnExit, &QPushButton::clicked, this, &TFormExp::finish);
    connect(btnHelp, &QPushButton::clicked, this, &TFormExp::showInstruction);

    texts_ = itemTexts(items_);
}

// Turns a navigator button into an index: on item 5 cur_ is 4, so Next asks for 5 and a step back
// for 3. The ends need no check here, because gotoItem clamps.
void TFormExp::navigate(Nav nav) {
    const int last = int(answers_.size()) - 1;
    gotoItem(nav == Nav::First  ? 0
             : nav == Nav::Last ? last
                                : cur_ + (nav == Nav::Next ? 1 : -1));
}

// The order matters: applyLook sets the fonts that layoutScreen then measures, and the instruction
// comes last, over a finished item.
void TFormExp::activate() {
    // In testing the exit button stays hidden until answered_ reaches kItemCount, though Alt+F10
    // still calls finish.
    btnExit->setVisible(!testing_ || answered_ >= kItemCount);
    // The settings as they stand now: what the options window accepted last is in force even
    // when it had no record to store it in.
    applyLook();
    layoutScreen();
    LblInfo->setText(testing_ ? QStringLiteral(
                                    "  Для ввода ответа щелкните по нужной альтернативе или "
                                    "используйте клавиши управления для ее выбора и клавиши "
                                    "Пробел для ввода")
                              : QStringLiteral(
                                    "  Для листинга используйте навигатор или клавиши PageDn и "
                                    "PageUp"));
    for (QListWidget* l : lists) l->setEnabled(testing_);
    int first = 0;
    // A resumed testing opens at the first item lacking a grade: with items 1 to 3 rated, first
    // becomes 3, which is item 4. With nothing missing it stays at item 1.
    if (testing_ && answered_ > 0) {
        for (int i = 0; i < answers_.size(); ++i)
            if (!IsItemAnswered(answers_[i])) {
                first = i;
                break;
            }
    }
    btnHelp->setVisible(testing_);
    gotoItem(first);
    // The zero timer puts the instruction off until the event loop runs again, so its modal loop
    // does not start inside activate.
    if (testing_) QTimer::singleShot(0, this, &TFormExp::showInstruction);
}

void TFormExp::applyLook() {
    const TDspSettings& s = CurDspSettings;
    setBackground(Pnl0, s.clWnd);
    ApplyFontSetting(s.FntTxt, pQstn);
    ApplyFontSetting(s.FntTxt, DBMemo1);
    setBackground(pQstn, s.FntTxt.BkColor);
    setBackground(DBMemo1, s.FntTxt.BkColor);
    for (int k = 0; k < 3; ++k) {
        ApplyFontSetting(s.FntType, headings[k]);
        setBackground(headings[k], s.FntType.BkColor);
        ApplyFontSetting(s.FntSubTest, questions[k]);
        setBackground(questions[k], s.FntSubTest.BkColor);
        ApplyFontSetting(s.FntPrss, lists[k]);
        setBackground(lists[k], s.FntPrss.BkColor);
    }
}

void TFormExp::layoutScreen() {
    const TDspSettings& s = CurDspSettings;
    Pnl0->setGeometry(rect());
    const int pw = Pnl0->width(), ph = Pnl0->height();
    const int navH = DBNvgtr->height();
    const int infoH = 40;
    LblInfo->setGeometry(0, ph - infoH - 8, pw, infoH);

    const int qh = s.BtnSz + 16;
    const int qTop = std::max(70, (ph - (s.TxtSz + qh + 3 * navH + infoH)) / 2);
    pQstn->setGeometry((pw - 729) / 2, qTop, 729, qh);
    DBMemo1->setGeometry(8, 8, 713, s.BtnSz);
    LblN0->move(pQstn->x() - LblN0->width() - 16, qTop);

    const int h1 = lineHeight(headings[0]->font());
    const int headTop = qTop + qh + 2 * h1;
    const int h2 = lineHeight(questions[0]->font());
    // The skill question wrapped in its list's width decides the height of all three.
    const QRect wrapped = QFontMetrics(questions[0]->font())
                              .boundingRect(QRect(0, 0, kListWidths[0], 10000), Qt::TextWordWrap,
                                            questions[0]->text());
    // Rounds up to whole lines: a wrapped height of 40 with lines of 16 gives (40 + 15) / 16 = 3.
    const int lines = std::max(1, (wrapped.height() + h2 - 1) / h2);
    const int qsTop = headTop + h1 + roundEven(h2 / 2.0);
    const int h3 = lineHeight(lists[0]->font()) + 4;
    const int listTop = qsTop + h2 * lines + roundEven(h3 / 2.0);

    const int total = kListWidths[0] + kListWidths[1] + kListWidths[2] + 32;
    int left = (pw - total) / 2;
    for (int k = 0; k < 3; ++k) {
        const int w = kListWidths[k];
        // The middle list is centred on the panel, whatever the widths beside it; left still
        // advances by its width to place the third.
        const int x = k == 1 ? (pw - w) / 2 : left;
        headings[k]->adjustSize();
        headings[k]->move(k == 1 ? (pw - headings[k]->width()) / 2 : x, headTop);
        questions[k]->setGeometry(x, qsTop, w, h2 * std::max(lines, 1) + 2);
        lists[k]->setGeometry(x, listTop, w, 3 * h3 + 4);
        left += w + 16;
    }
    // The wider middle question may need more lines than the skill question gives it.
    for (QLabel* q : questions) q->setMinimumHeight(q->heightForWidth(q->width()));
    DBNvgtr->move((pw - DBNvgtr->width()) / 2, listTop + 3 * h3 + 4 + 2 * navH);
    btnHelp->move(pw - btnHelp->width() - 16, ph - infoH - 56);
    btnExit->move(btnHelp->x() - btnExit->width() - 8, ph - infoH - 56);
}

// Paging past either end shows the same item again, and an empty answer array leaves the screen
// untouched. Nothing is saved on leaving an item because chooseGrade has already stored its byte.
void TFormExp::gotoItem(int index) {
    if (answers_.isEmpty()) return;
    cur_ = std::clamp(index, 0, int(answers_.size()) - 1);
    LblN0->setText(QString::number(cur_ + 1));
    DBMemo1->setText(texts_.value(cur_));
    showRatings();
}

// Grade codes count from 1 with 0 for none, while rows count from 0: code 2 becomes row 1, and
// code 0 becomes -1, which ticks nothing.
void TFormExp::showRatings() {
    curByte_ = answers_[cur_];
    for (int k = 0; k < 3; ++k) {
        selection_[k] = gradeCode(curByte_, k + 1) - 1;
        for (int r = 0; r < 3; ++r)
            lists[k]->item(r)->setCheckState(r == selection_[k] ? Qt::Checked : Qt::Unchecked);
        // An unrated list still gets row 0 as its current row, so that Space has a row to act on.
        lists[k]->setCurrentRow(std::max(selection_[k], 0));
    }
    if (testing_) lists[0]->setFocus();
}

// Changes the ticks, the byte, the count and the exit button together, so that they stay in step.
// Indexes outside 0..2 are ignored.
void TFormExp::chooseGrade(int list, int row) {
    if (!testing_ || list < 0 || list > 2 || row < 0 || row > 2) return;
    int& sel = selection_[list];
    // Choosing the ticked row again clears it: sel becomes -1, and withGrade below receives 0, the
    // code for no grade.
    sel = sel == row ? -1 : row;
    for (int r = 0; r < 3; ++r)
        lists[list]->item(r)->setCheckState(r == sel ? Qt::Checked : Qt::Unchecked);
    // The byte before the change shows whether the item crosses between complete and incomplete.
    // Giving the third grade raises answered_ by one, swapping a grade leaves it, and clearing one
    // of three lowers it.
    const quint8 stored = answers_[cur_];
    curByte_ = withGrade(curByte_, list + 1, sel + 1);
    if (IsItemAnswered(curByte_) && !IsItemAnswered(stored)) ++answered_;
    if (!IsItemAnswered(curByte_) && IsItemAnswered(stored)) --answered_;
    btnExit->setVisible(answered_ >= kItemCount);
    answers_[cur_] = curByte_;
}

// Handles the lists' input before they see it; returning true ends the event there. Other keys,
// such as the arrows, fall through and move the current row as usual.
bool TFormExp::eventFilter(QObject* watched, QEvent* e) {
    for (int k = 0; k < 3; ++k) {
        QListWidget* l = lists[k];
        if (watched == l->viewport() && e->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) {
                const int row = l->row(l->itemAt(me->position().toPoint()));
                if (row >= 0) {
                    l->setCurrentRow(row);
                    chooseGrade(k, row);
                }
            }
            return true;
        }
        if (watched == l->viewport() &&
            (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick))
            return true;  // the check state is the screen's, never the list's own toggle
        if (watched == l && e->type() == QEvent::KeyPress) {
            const auto* ke = static_cast<QKeyEvent*>(e);
            if (ke->key() == Qt::Key_Space) {
                chooseGrade(k, l->currentRow());
                return true;
            }
            // Consumed even when browsing, so that Return does not travel on to the dialog, where
            // it could press a default button.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                if (testing_) gotoItem(cur_ + 1);
                return true;
            }
            // The list would use the paging keys to move its own current row, so they are handed
            // to the screen instead.
            if (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown ||
                (ke->key() == Qt::Key_F10 && (ke->modifiers() & Qt::AltModifier))) {
                keyPressEvent(const_cast<QKeyEvent*>(ke));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Escape is swallowed during testing, since QDialog would otherwise close on it.
void TFormExp::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F10:
        if (e->modifiers() & Qt::AltModifier) finish();
        return;
    case Qt::Key_PageUp: gotoItem(cur_ - 1); return;
    case Qt::Key_PageDown: gotoItem(cur_ + 1); return;
    case Qt::Key_Escape:
        if (!testing_) finish();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

void TFormExp::showInstruction() {
    if (!testing_) return;
    TFormInstr instr(this);
    instr.exec();
    SetCurrentDir(ProgramDir);
    lists[0]->setFocus();
}

}  // namespace hestor
