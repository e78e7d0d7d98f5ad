/*
 * Runs a screen of items with two or three answers each, either to take a testing or to view
 * stored answers. activate() applies the settings, picks the starting item and lays out the
 * screen. After that, clicks and keys move SelectedAnswer, which is a mere highlight until
 * StoreAnswer() writes it to answers_. SetAnswerState() changes the look and ShowItem() the texts,
 * so a move releases the old answer, shows the item and then presses its stored answer.
 * ScreenAnsweredCount is a working copy of the caller's count, handed back by finishing() in
 * testing mode.
 */
#include "UnitExp.h"

#include "FactorOutputs.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "FactorDsp.h"
#include "db/Table.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using UnitC0mm0n::ApplyFontSetting;
using UnitC0mm0n::TFontSetting;
using UnitC0mm0n::ToQColor;

// Reads from the first row to the end under whatever filter is set, and leaves the cursor on the
// first row again.
QVector<ScreenItem> readScreenItems(db::Table& qstn) {
    QVector<ScreenItem> out;
    for (qstn.first(); !qstn.eof(); qstn.next()) {
        ScreenItem it;
        it.recNo = qstn.recNo();
        // The instruction check is shown without the palette prefix it may carry.
        it.qstn = out.isEmpty() ? BarColorPrefix::strip(qstn.asString("Qstn")) : qstn.asString("Qstn");
        it.rsp[0] = qstn.asString("Rsp1");
        it.rsp[1] = qstn.asString("Rsp2");
        it.rsp[2] = qstn.asString("Rsp3");
        out.append(it);
    }
    qstn.first();
    return out;
}

// Qt's default double-click handler calls mousePressEvent() as well, so a double click emits
// clicked twice. That is how a double click on an answer first selects and then stores it.
void ClickFrame::mousePressEvent(QMouseEvent* e) {
    QFrame::mousePressEvent(e);
    emit clicked();
}

namespace {

// An invalid colour leaves the widget as it was. Auto-fill has to be on, or a plain child widget
// would not paint its Window colour.
void fillColor(QWidget* w, const QColor& c) {
    if (!c.isValid()) return;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

}  // namespace

// The setup and the items are copied, but answers and answeredCount are kept by reference and must
// outlive the screen.
TFormExp::TFormExp(QWidget* owner, const Setup& setup, const QVector<ScreenItem>& items,
                   ItemAnswers& answers, int& answeredCount)
    : TestScreenBase(owner, setup.testingMode), setup_(setup), items_(items), answers_(answers),
      answeredCount_(answeredCount) {
    setObjectName("TFormExp");
    // A testing fills the screen without any frame.
    testingFrame = Qt::Dialog | Qt::FramelessWindowHint;
    Pnl0 = new QFrame(this);
    Pnl0->setObjectName("Pnl0");
    Shape1 = new QLabel(Pnl0);
    Shape1->setObjectName("Shape1");
    Shape1->setFixedSize(44, 44);
    Shape1->setStyleSheet("border: 2px solid #000080; border-radius: 22px;");
    LblN0 = new QLabel(Shape1);
    LblN0->setObjectName("LblN0");
    LblN0->setAlignment(Qt::AlignCenter);
    LblN0->setGeometry(0, 0, 44, 44);
    PQstn = new QFrame(Pnl0);
    PQstn->setObjectName("PQstn");
    Mem0 = new QLabel(PQstn);
    Mem0->setObjectName("Mem0");
    Mem0->setWordWrap(true);
    for (int a = 0; a < 3; ++a) {
        mBox[a] = new ClickFrame(Pnl0);
        mBox[a]->setObjectName(QStringList{"mBox1", "Mbox2", "mBox3"}[a]);
        mBox[a]->setFixedSize(20, 20);
        pnl[a] = new ClickFrame(Pnl0);
        pnl[a]->setObjectName(QStringList{"pnlFree", "pnlPress", "PnlF0"}[a]);
        lbl[a] = new QLabel(pnl[a]);
        lbl[a]->setObjectName(QStringList{"lblFree", "lblPress", "lblFree0"}[a]);
        lbl[a]->setWordWrap(true);
        // The label covers most of its panel, so presses have to pass through it to reach the
        // panel's handler.
        lbl[a]->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(pnl[a], &ClickFrame::clicked, this, [this, a] { ClickAnswer(a + 1); });
        connect(mBox[a], &ClickFrame::clicked, this, [this, a] {
            if (a < AnswerCount) ClickAnswer(a + 1);
        });
    }
    Img0 = new QLabel(QStringLiteral("✔"), Pnl0);
    Img0->setObjectName("Img0");
    Img0->setAttribute(Qt::WA_TransparentForMouseEvents);
    Img0->hide();
    if (!adult()) {
        lblOr1 = new QLabel(QStringLiteral("или"), Pnl0);
        lblOr2 = new QLabel(QStringLiteral("или"), Pnl0);
        lblOr1->setObjectName("lblOr1");
        lblOr2->setObjectName("lblOr2");
        Label1 = new QLabel(Pnl0);
        Label1->setObjectName("Label1");
        Label1->setWordWrap(true);  // the long hint stays whole on a narrow screen
        Label1->setStyleSheet("color: silver; background: navy; font-weight: bold;");
    }
    addItemButtons(Pnl0, ItemButtons{.navButton = QSize(32, 25), .navTips = false, .button = {}});
    // nav has four slots, so the navigator must not hold more than four tool buttons.
    for (int i = 0; auto* b : DBNvgtr->findChildren<QToolButton*>()) nav[i++] = b;
    connect(btnHelp, &QPushButton::clicked, this, &TFormExp::btnHelpClick);
    connect(btnExit, &QPushButton::clicked, this, &TFormExp::finish);

    MarksOn = BitIsSet(setup_.dsp.Scr, kBitMarks);
    if (!items_.isEmpty()) {
        // Makes item numbers start at 1 whatever record the list begins with: if the first recNo
        // is 101, the offset is 100 and record 103 is item 3. Answers are stored under this item
        // number, not under recNo.
        ItemOffset = adult() ? 0 : items_.first().recNo - 1;
        AnswerCount = (adult() || !items_.first().rsp[2].isEmpty()) ? 3 : 2;
    }
    resize(900, 640);
}

// Gives 0 for an empty list; real items count from 1.
int TFormExp::currentItem() const {
    return items_.isEmpty() ? 0 : items_[cur_].recNo - ItemOffset;
}

bool TFormExp::answered(int item) const { return isAnswer(answers_.at(item)); }

void TFormExp::activate() {
    const auto& d = setup_.dsp;
    fillColor(Pnl0, ToQColor(d.clWnd));
    fillColor(PQstn, ToQColor(d.clFrm));
    ApplyFontSetting(d.FntTxt, Mem0);
    ApplyFontSetting(d.FntFree, pnl[0]);
    ApplyFontSetting(d.FntPrss, pnl[1]);
    ApplyFontSetting(d.FntFree, pnl[2]);
    if (lblOr1) {
        lblOr1->setFont(pnl[2]->font());
        lblOr2->setFont(pnl[2]->font());
    }
    applyBevel(PQstn, d.FntTxt.Spare);
    Mem0->setAlignment((BitIsSet(d.Scr, kBitQstnLeft) ? Qt::AlignLeft : Qt::AlignHCenter) |
                       Qt::AlignVCenter);
    for (QLabel* l : lbl)
        l->setAlignment((BitIsSet(d.Scr, kBitAnswersLeft) ? Qt::AlignLeft : Qt::AlignHCenter) |
                        Qt::AlignVCenter);

    // In a testing the Exit button stays hidden until StoreAnswer() takes the last missing answer.
    // A view can be left at any time.
    if (setup_.testingMode) {
        btnExit->hide();
        btnHelp->setVisible(true);
    } else {
        btnExit->show();
        btnHelp->hide();
    }
    if (Label1)
        Label1->setText(setup_.testingMode
                            ? QStringLiteral("  Для ввода ответа дважды щелкните по нужной "
                                             "альтернативе. Или используйте клавиши управления "
                                             "для выбора и Пробел или Enter для ввода ")
                            : QStringLiteral("  Для листинга используйте навигатор или клавиши "
                                             "PageDn и PageUp "));

    // The count must agree with the answers already in answers_, since StoreAnswer() only adds to
    // it and compares it with the number of items.
    ScreenAnsweredCount = answeredCount_;
    for (int a = 1; a <= 3; ++a) SetAnswerState(false, a);
    SelectedAnswer = kUnanswered;
    cur_ = 0;
    // A testing that was begun earlier resumes at its first unanswered item. If there is none, it
    // opens on the first item.
    if (setup_.testingMode && ScreenAnsweredCount > 0) {
        for (int i = 0; i < items_.size(); ++i)
            if (!answered(items_[i].recNo - ItemOffset)) {
                cur_ = i;
                break;
            }
    }
    ShowItem(cur_);
    SetAnswerState(true, answers_.at(currentItem()));
    // Comes after the answer is pressed, because the check mark was placed by the mark boxes' old
    // positions and is moved again at the end of the layout.
    layoutScreen();
    // The zero timer lets activate() return to the event loop before the instruction opens.
    if (setup_.testingMode && !adult() && setup_.showInstruction)
        QTimer::singleShot(0, this, setup_.showInstruction);
}

void TFormExp::layoutScreen() {
    const auto& d = setup_.dsp;
    Pnl0->setGeometry(rect());
    const int W = Pnl0->width(), H = Pnl0->height();
    if (Label1) Label1->setGeometry(0, 0, W, Label1->heightForWidth(W) + 4);
    // Question panel.
    const int w = std::max(40, packedWidth(d.TxtSz)), h = std::max(16, packedHeight(d.TxtSz));
    Mem0->setGeometry(16, 16, w, h);
    PQstn->resize(w + 32, h + 32);
    // Answer panels.
    const int bw = std::max(40, packedWidth(d.BtnSz)), bh = std::max(12, packedHeight(d.BtnSz));
    for (int a = 0; a < 3; ++a) {
        pnl[a]->resize(bw + 16, bh + 8);
        lbl[a]->setGeometry(8, (pnl[a]->height() - bh) / 2, bw, bh);
    }
    // Vertical spread: the free height is shared out in proportion to the panels' sizes.
    const double q = PQstn->height(), r = pnl[0]->height();
    // dd scales the gaps: 0.5q above the question, 0.4q below it, 0.5r between rows, and the rest
    // under the last row. With H = 320, q = 100 and r = 40 it is 100 / 200 = 0.5, so top is 25 and
    // the rows start at 145, 195 and 245.
    double dd = (H - q - 3 * r) / (1.5 * r + 1.4 * q);
    int top;
    if (dd > 1) {
        // On a tall screen the gaps stop growing and the block is shifted down instead. With H =
        // 640, q = 100 and r = 40, dd would be 2.1; top becomes (640 - 320) * 0.4 = 128 and the
        // rows start at 268, 328 and 388.
        top = qRound((H - (4.5 * r + 1.4 * q)) * 0.4);
        dd = 1;
    } else {
        top = qRound(dd * 0.5 * q);
    }
    // The question never starts above the bottom of the hint line, and the rows are counted from
    // where it really lands.
    PQstn->move((W - PQstn->width()) / 2, std::max(top, Label1 ? Label1->height() : 0));
    const int row1 = PQstn->y() + int(q) + qRound(0.4 * dd * q);
    const int row2 = row1 + int(r) + qRound(0.5 * dd * r);
    const int row3 = row2 + int(r) + qRound(0.5 * dd * r);
    const int rows[3] = {row1, row2, row3};
    // Centres the 20-pixel mark box, the 8-pixel gap and the panel as one block. With W = 900 and
    // a panel 372 wide, the box is at 250 and the panel at 278.
    const int e = (W - 20 - pnl[0]->width() - 8) / 2;
    for (int a = 0; a < 3; ++a) {
        mBox[a]->move(e, rows[a] + (int(r) - 20) / 2);
        pnl[a]->move(e + 28, rows[a]);
    }
    if (lblOr1) {
        // Each word is centred on the gap between two rows: with rows at 268 and 328 and r = 40,
        // the middle is (308 + 328) / 2 = 318.
        for (auto [l, y] : {std::pair{lblOr1, (row1 + int(r) + row2) / 2},
                            std::pair{lblOr2, (row2 + int(r) + row3) / 2}}) {
            l->adjustSize();
            l->move(e - l->width() - 8, y - l->height() / 2);
        }
    }
    Shape1->move(PQstn->x() - Shape1->width() - 12, PQstn->y());
    for (int a = 0; a < 3; ++a) mBox[a]->setVisible(MarksOn && (a < 2 || AnswerCount == 3));
    const int bottom = pnl[2]->y() + pnl[2]->height();
    // The navigator's lower edge goes 30% of the way down the space left under the answers, but
    // its top stays at least 4 pixels below them.
    DBNvgtr->move((W - DBNvgtr->width()) / 2,
                  std::max(bottom + 4, bottom + qRound(0.3 * (H - bottom)) - DBNvgtr->height()));
    btnHelp->move(W - 16 - btnHelp->width(), H - btnHelp->height() - 16);
    // In a view Help is hidden, so Exit takes its place; in a testing the two stand side by side.
    btnExit->move(setup_.testingMode ? btnHelp->x() - 8 - btnExit->width() : btnHelp->x(),
                  btnHelp->y());
    if (isAnswer(SelectedAnswer) && MarksOn)
        Img0->move(mBox[SelectedAnswer - 1]->x() + 2, mBox[SelectedAnswer - 1]->y() + 2);
}

// Changes the item and its texts but not SelectedAnswer; the caller presses the stored answer
// afterwards. The index is clamped, so stepping past either end stays on the end item. The empty
// check must come first, as the clamp needs an upper bound of at least 0.
void TFormExp::ShowItem(int index) {
    if (items_.isEmpty()) return;
    cur_ = std::clamp(index, 0, int(items_.size()) - 1);
    const ScreenItem& it = items_[cur_];
    // Only variant 1 can have items with two answers, known by an empty third text, so the count
    // is worked out again for each item.
    AnswerCount = (setup_.variant != 1 || !it.rsp[2].isEmpty()) ? 3 : 2;
    const bool three = AnswerCount == 3;
    mBox[2]->setVisible(three && MarksOn);
    pnl[2]->setVisible(three);
    if (lblOr2) lblOr2->setVisible(three);
    if (three && answers_.at(currentItem()) != 3) SetAnswerState(false, 3);
    LblN0->setText(QString::number(it.recNo - ItemOffset));
    Mem0->setText(it.qstn);
    for (int a = 0; a < 3; ++a) lbl[a]->setText(it.rsp[a]);
}

// A number outside 1 to 3 is ignored, so callers can pass a stored value or the current selection
// without checking it. Pressing sets SelectedAnswer, but releasing leaves it alone, and callers
// reset it themselves.
void TFormExp::SetAnswerState(bool pressed, int answer) {
    if (answer < 1 || answer > 3) return;
    const auto& d = setup_.dsp;
    const TFontSetting& look = pressed ? d.FntPrss : d.FntFree;
    if (pressed) SelectedAnswer = answer;
    ClickFrame* box = mBox[answer - 1];
    if (MarksOn) {
        box->setStyleSheet(pressed ? "border: 2px solid #0000ff;" : "border: 1px solid #000080;");
        if (pressed) {
            Img0->move(box->x() + 2, box->y() + 2);
            Img0->show();
            Img0->raise();
        } else if (SelectedAnswer == answer || SelectedAnswer == kUnanswered) {
            Img0->hide();
        }
    } else {
        Img0->hide();
    }
    fillColor(pnl[answer - 1], ToQColor(look.BkColor));
    applyBevel(pnl[answer - 1], look.Spare);
    ApplyFontSetting(look, pnl[answer - 1]);
    lbl[answer - 1]->setFont(pnl[answer - 1]->font());
    lbl[answer - 1]->setPalette(pnl[answer - 1]->palette());
}

// The first click on an answer highlights it and a second click on the same one stores it.
// Clicking 2, then 3, then 3 again stores 3.
void TFormExp::ClickAnswer(int answer) {
    if (!setup_.testingMode || answer < 1 || answer > AnswerCount) return;
    if (answer == SelectedAnswer) {
        StoreAnswer(true);
    } else {
        // The old answer is released first, because pressing the new one overwrites
        // SelectedAnswer.
        SetAnswerState(false, SelectedAnswer);
        SetAnswerState(true, answer);
    }
}

void TFormExp::StoreAnswer(bool advance) {
    if (!setup_.testingMode || items_.isEmpty()) return;
    const int i = currentItem();
    const int total = items_.size();
    // Tested before the new value is written, so that changing an earlier answer does not count
    // the item twice.
    if (!answered(i) && SelectedAnswer != kUnanswered) {
        if (ScreenAnsweredCount + 1 == total) btnExit->setVisible(true);
        ScreenAnsweredCount += 1;
    }
    answers_.set(i, quint8(SelectedAnswer));
    // After the last missing answer the screen stays on this item with its answer still pressed.
    if (ScreenAnsweredCount >= total) return;
    SetAnswerState(false, SelectedAnswer);
    if (advance) GoToNextUnanswered();
    ShowItem(cur_);
    if (advance) SetAnswerState(true, answers_.at(currentItem()));
    // The next item starts with no selection, so a first click there highlights and does not
    // store.
    SelectedAnswer = kUnanswered;
}

// Searches forward from the current item, then wraps round to the start. With items 1 and 4 open
// by index and cur_ at 3, it goes to 4 first and to 1 later. If none is open, cur_ stays.
void TFormExp::GoToNextUnanswered() {
    for (int k = cur_ + 1; k < items_.size(); ++k)
        if (!answered(items_[k].recNo - ItemOffset)) {
            cur_ = k;
            return;
        }
    for (int k = 0; k < cur_; ++k)
        if (!answered(items_[k].recNo - ItemOffset)) {
            cur_ = k;
            return;
        }
}

// StoreAnswer(false) keeps cur_ where it is, and in view mode it returns at once, so paging
// through a stored result changes nothing.
void TFormExp::moveTo(int index) {
    SetAnswerState(false, SelectedAnswer);
    // The children's screen keeps a highlighted answer as entered; the adult one drops it.
    if (!adult() && isAnswer(SelectedAnswer)) StoreAnswer(false);
    SelectedAnswer = kUnanswered;
    ShowItem(index);
    SetAnswerState(true, answers_.at(currentItem()));
}

void TFormExp::navigate(Nav n) {
    switch (n) {
        case Nav::First: moveTo(0); break;
        case Nav::Prior: moveTo(cur_ - 1); break;
        case Nav::Next: moveTo(cur_ + 1); break;
        case Nav::Last: moveTo(items_.size() - 1); break;
    }
}

// The upper limit is the current item's own answer count, so a hidden third answer cannot be
// entered.
void TFormExp::enterAnswer() {
    if (setup_.testingMode && SelectedAnswer >= 1 && SelectedAnswer <= AnswerCount)
        StoreAnswer(true);
}

void TFormExp::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
        case Qt::Key_PageUp: moveTo(cur_ - 1); return;
        case Qt::Key_PageDown: moveTo(cur_ + 1); return;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: {
            if (!setup_.testingMode) return;
            const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
            int next;
            // With nothing selected, a backward key starts at answer 1 and a forward key at the
            // last one. Otherwise the selection goes round: with three answers, forward from 3
            // gives 1 and back from 1 gives 3.
            if (!isAnswer(SelectedAnswer) || SelectedAnswer > AnswerCount)
                next = back ? 1 : AnswerCount;
            else
                next = back ? (SelectedAnswer == 1 ? AnswerCount : SelectedAnswer - 1)
                            : (SelectedAnswer == AnswerCount ? 1 : SelectedAnswer + 1);
            SetAnswerState(false, SelectedAnswer);
            SetAnswerState(true, next);
            return;
        }
        default: TestScreenBase::keyPressEvent(e);
    }
}

void TFormExp::btnHelpClick() {
    if (adult()) {
        if (setup_.showHelp) setup_.showHelp(setup_.testingMode ? 18 : 19);
    } else if (setup_.testingMode) {
        if (setup_.showInstruction) setup_.showInstruction();
    } else {
        DBNvgtr->setFocus();
    }
}

// The highlighted answer is stored before the count is copied, since storing it may raise the
// count, for example from 9 to 10. A view leaves the caller's count untouched.
void TFormExp::finishing() {
    if (!adult() && isAnswer(SelectedAnswer)) StoreAnswer(false);
    if (setup_.testingMode) answeredCount_ = ScreenAnsweredCount;
}

}  // namespace factor
