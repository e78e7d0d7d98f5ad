/*
 * Shows a test one item at a time above a block of answer panels and writes the chosen codes
 * straight into the caller's bytes. The base class supplies the window: exec() sets the frame, the
 * first show calls activate(), later resizes call layoutScreen(), and finish() calls finishing()
 * once before it closes. Mouse and keys both work through press(), which highlights a panel and
 * sets selected_, and record(), which stores selected_ in answers_ at cur_. gotoItem() redraws the
 * screen for another item and resets selected_ from the stored code, so highlight and data stay in
 * step.
 */
#include "framework/windows/AnswerScreen.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitinstr.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

void AnswerPanel::mousePressEvent(QMouseEvent*) { emit clicked(); }
// Qt sends the second press of a double click as this event instead of a press, so both emit
// clicked(). A double click therefore first selects a panel and then, finding it selected in
// panelClick(), records it.
void AnswerPanel::mouseDoubleClickEvent(QMouseEvent*) { emit clicked(); }

namespace {

void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without auto fill a child widget lets its parent's background show through and the palette
    // colour is not painted.
    w->setAutoFillBackground(true);
}

}  // namespace

// The span points into the vector's own storage, so the vector must outlive the screen and must
// not be resized while it is open.
AnswerScreen::AnswerScreen(QWidget* owner, db::Table& items, const AnswerScreenSetup& setup,
                           QVector<quint8>& answers, bool testing, int answeredCount)
    : AnswerScreen(owner, items, setup, std::span<quint8>(answers.data(), answers.size()), testing,
                   answeredCount) {}

TestScreenBase::TestScreenBase(QWidget* owner, bool testing) : QDialog(owner), testing_(testing) {
    setObjectName(QStringLiteral("FormExp"));
    setWindowTitle(QStringLiteral("Тест"));
}

void PrepareTestScreen(QDialog* screen, Qt::WindowFlags frame) {
    screen->setWindowFlags(frame);
    // Maximising is only a hint to the window manager; the geometry makes the screen whole
    // even where no manager honours it.
    if (QScreen* sc = screen->screen()) screen->setGeometry(sc->availableGeometry());
    screen->setWindowState(Qt::WindowMaximized);
}

// The frame is picked here and not in the constructor, so a derived class can still change
// testingFrame or viewFrame before the screen is run.
int TestScreenBase::exec() {
    PrepareTestScreen(this, testing_ ? testingFrame : viewFrame);
    return QDialog::exec();
}

void TestScreenBase::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    // Set before activate() so that a resize arriving while it runs is laid out too. Later show
    // events, such as a restore after minimising, stop at the test above.
    activated_ = true;
    activate();
}

void TestScreenBase::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Before activation the display settings are not loaded and the texts not measured, so there
    // is nothing to lay out from yet.
    if (activated_) layoutScreen();
}

void TestScreenBase::addItemButtons(QWidget* parent, const ItemButtons& look) {
    DBNvgtr = new QWidget(parent);
    DBNvgtr->setObjectName(QStringLiteral("DBNvgtr"));
    auto* nav = new QHBoxLayout(DBNvgtr);
    nav->setContentsMargins(0, 0, 0, 0);
    if (look.navSpacing >= 0) nav->setSpacing(look.navSpacing);
    const struct {
        Nav nav;
        QString text, name;
    } buttons[] = {{Nav::First, QStringLiteral("|◀"), QStringLiteral("Первый")},
                   {Nav::Prior, QStringLiteral("◀"), QStringLiteral("Предыдущий")},
                   {Nav::Next, QStringLiteral("▶"), QStringLiteral("Следующий")},
                   {Nav::Last, QStringLiteral("▶|"), QStringLiteral("Последний")}};
    for (const auto& b : buttons) {
        auto* tb = new QToolButton(DBNvgtr);
        tb->setText(b.text);
        // With navWhat "вопрос" the first button is called "Первый вопрос"; with none it is just
        // "Первый".
        const QString name = look.navWhat.isEmpty() ? b.name : b.name + u' ' + look.navWhat;
        if (look.navTips) tb->setToolTip(name);
        tb->setAccessibleName(name);
        if (look.fixedNav)
            tb->setFixedSize(look.navButton);
        else
            tb->setMinimumSize(look.navButton);
        tb->setFocusPolicy(Qt::NoFocus);
        const Nav n = b.nav;
        connect(tb, &QToolButton::clicked, this, [this, n] { navigate(n); });
        nav->addWidget(tb);
    }
    // No layout manages the navigator itself, so it takes its final size here; layoutScreen()
    // needs that width to centre it.
    DBNvgtr->adjustSize();

    btnExit = new QPushButton(QStringLiteral("Выход"), parent);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnHelp = new QPushButton(QStringLiteral("Помощь"), parent);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {btnExit, btnHelp}) {
        b->setFlat(look.flat);
        // Push buttons in a QDialog are auto-default, which would let Enter click one of them
        // instead of entering an answer.
        b->setAutoDefault(false);
        if (!look.button.isEmpty()) b->resize(look.button);
        b->setFocusPolicy(Qt::NoFocus);
    }
}

QStringList TestScreenBase::itemTexts(db::Table& items) {
    QStringList texts;
    items.forEach({QStringLiteral("field1")}, [&texts](const QVariantList& row) {
        texts << row.value(0).toString();
        return true;
    });
    return texts;
}

// May be called more than once: finished_ lets finishing() run a single time. closing_ is set
// before done() so that a close event raised while the dialog ends is not refused in testing mode.
void TestScreenBase::finish() {
    if (!finished_) {
        finished_ = true;
        finishing();
    }
    closing_ = true;
    done(QDialog::Accepted);
}

void TestScreenBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::AltModifier)) {
        finish();
        return;
    }
    // These keys are taken before QDialog sees them, as its own handling of Return and Enter looks
    // for a default button to click.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        enterAnswer();
        return;
    default:
        // Escape comes to reject().
        QDialog::keyPressEvent(e);
    }
}

void TestScreenBase::showInstruction() {
    TFormInstr instr(this);
    instr.exec();
    SetCurrentDir(ProgramDir);
    setFocus();
}

void TestScreenBase::closeEvent(QCloseEvent* e) {
    if (!closing_ && !closable()) {
        e->ignore();
        return;
    }
    // QDialog::closeEvent() calls reject() on a visible dialog, and that leads to finish().
    // Setting finished_ first is what keeps finishing() from running when the window is closed by
    // its frame.
    finished_ = true;
    QDialog::closeEvent(e);
}

// In testing mode Escape does nothing. Otherwise it takes the same way out as the exit button, so
// the dialog's result is Accepted here as well.
void TestScreenBase::reject() {
    if (closable()) finish();
}

AnswerScreen::AnswerScreen(QWidget* owner, db::Table& items, const AnswerScreenSetup& setup,
                           std::span<quint8> answers, bool testing, int answeredCount)
    : TestScreenBase(owner, testing), items_(items), setup_(setup), answers_(answers),
      answered_(answeredCount) {
    setFocusPolicy(Qt::StrongFocus);

    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));

    LblInfo = new QLabel(
        QStringLiteral(" Для ввода ответа дважды щелкните по нужной кнопке или используйте "
                       "клавиши управления для его выбора и клавиши Пробел или Enter для ввода"),
        Pnl0);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setAlignment(Qt::AlignCenter);
    LblInfo->setWordWrap(true);
    LblInfo->setStyleSheet(QStringLiteral("color: navy;"));

    Shape1 = new QLabel(Pnl0);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(56, 56);
    // A radius of 28 on a square of 56 makes the label a circle; the item number is drawn over it
    // by a separate label with a transparent background.
    Shape1->setStyleSheet(
        QStringLiteral("background: white; border: 2px solid navy; border-radius: 28px;"));
    LblN0 = new QLabel(Pnl0);
    LblN0->setObjectName(QStringLiteral("LblN0"));
    QFont nf = LblN0->font();
    nf.setBold(true);
    nf.setPointSize(12);
    LblN0->setFont(nf);
    LblN0->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));

    Label0 = new QLabel(Pnl0);
    Label0->setObjectName(QStringLiteral("Label0"));
    bvl1 = new QFrame(Pnl0);
    bvl1->setObjectName(QStringLiteral("bvl1"));
    bvl1->setFrameStyle(QFrame::Box | QFrame::Raised);
    // The frame is raised above its neighbours in layoutScreen(), so it must let mouse events
    // through.
    bvl1->setAttribute(Qt::WA_TransparentForMouseEvents);
    DBText1 = new QLabel(Pnl0);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    // Plain text keeps an item containing markup-like characters from being rendered as rich text.
    DBText1->setTextFormat(Qt::PlainText);
    DBText1->setAlignment(Qt::AlignCenter);
    // Stays hidden until activate() has given it a font and a place.
    DBText1->hide();

    for (int i = 0; i < setup_.captions.size(); ++i) {
        auto* p = new AnswerPanel(setup_.captions[i], Pnl0);
        p->setObjectName(setup_.panelNames.value(i, QStringLiteral("Pnl%1").arg(i + 1)));
        p->setAccessibleName(setup_.captions[i]);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::Panel);
        p->setLineWidth(2);
        // Panels are appended in code order, so code n is found at panels[n - 1]; isAnswer() and
        // panelOf() rely on this.
        const int answer = i + 1;
        connect(p, &AnswerPanel::clicked, this, [this, answer] { panelClick(answer); });
        panels << p;
    }

    // Without a heading function the three labels stay null, and the other methods test lblSubTest
    // to learn whether there is a heading.
    if (setup_.heading) {
        auto label = [this](const char* name) {
            auto* l = new QLabel(Pnl0);
            l->setObjectName(QString::fromLatin1(name));
            l->setAlignment(Qt::AlignCenter);
            l->setWordWrap(true);
            l->setTextFormat(Qt::PlainText);
            return l;
        };
        lblSubTest = label("lblSubTest");
        lblHead = label("lblHead");
        lblTypes = label("lblTypes");
    }

    addItemButtons(Pnl0, QSize(32, 26), true);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        Pnl0->hide();
        finish();
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (testing_) showInstruction();
    });

    // Keys belong to the window, never to a button that happens to have the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    texts_ = itemTexts(items_);
}

// The order matters: settings first, then the fonts, then measuring with those fonts, then the
// layout, and last gotoItem(), which centres the text in the frame just placed.
void AnswerScreen::activate() {
    const int items = int(answers_.size());
    if (testing_) {
        // While testing, the exit button stays hidden until record() has counted an answer for
        // every item.
        btnExit->hide();
        if (answered_ >= items) answered_ = 0;
    } else {
        btnExit->show();
    }
    if (setup_.loadSettings) setup_.loadSettings();
    const TDspSettings& s = CurDspSettings;
    setBackground(Pnl0, ToQColor(s.clWnd));
    setBackground(Label0, ToQColor(s.clFrm));
    ApplyFontSetting(s.FntTxt, DBText1);
    setBackground(DBText1, ToQColor(s.clFrm));
    if (lblSubTest) {
        ApplyFontSetting(s.FntSubTest, lblSubTest);
        ApplyFontSetting(s.FntCom, lblHead);
        ApplyFontSetting(s.FntType, lblTypes);
        lblTypes->setVisible(!testing_);
        lblHead->setVisible(testing_);
    }

    // The frame fits the largest item, so it does not jump from item to item.
    const QFontMetrics fm(DBText1->font());
    textW_ = textH_ = 0;
    for (const QString& t : texts_) {
        // The huge rectangle keeps long lines from being wrapped, so only line breaks in the text
        // add height. A text 300 wide with no margin asks for 304.
        const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignCenter, t);
        textW_ = std::max(textW_, r.width() + 2 * DBText1->margin() + 4);
        textH_ = std::max(textH_, r.height() + 2 * DBText1->margin() + 4);
    }
    layoutScreen();
    DBText1->show();

    int first = 0;
    if (testing_ && answered_ > 0) {
        // A testing taken up again opens at the first item without a valid code: with three panels
        // and codes 2, 1, 0, 3 that is index 2, the third item. If none is open, it starts at the
        // first.
        for (int i = 0; i < items; ++i) {
            if (!isAnswer(answers_[i])) {
                first = i;
                break;
            }
        }
    }
    btnHelp->setVisible(testing_);
    gotoItem(first);
    setFocus();
    // The zero timer fires once control is back in the event loop, so the modal instruction opens
    // after the show event has been handled and not inside it.
    if (testing_) QTimer::singleShot(0, this, &AnswerScreen::showInstruction);
}

// Places everything by hand from the size of the window. The item frame comes first; the circle,
// the panels and the navigator hang on it, so a change to textTop moves them all.
void AnswerScreen::layoutScreen() {
    Pnl0->setGeometry(rect());
    const int pw = Pnl0->width();
    const int ph = Pnl0->height();

    LblInfo->setGeometry(0, ph - 48, pw, 40);
    btnHelp->move(pw - btnHelp->width() - 16, ph - 90);
    btnExit->move(testing_ || setup_.exitKeepsPlace ? btnHelp->x() - btnHelp->width() - 16
                                                    : btnHelp->x(),
                  ph - 90);

    // With a height of 1000, four text lines and a tallest item of 50, the text starts at (1000 -
    // 200) / 2 = 400.
    int textTop = (ph - setup_.textLines * textH_) / 2;
    if (lblSubTest) {
        // Title, five lines of instruction and the item's type above the item, none cut.
        const int titleH = QFontMetrics(lblSubTest->font()).height() + 4;
        const int headH = 5 * QFontMetrics(lblHead->font()).lineSpacing() + 4;
        const int typeH = QFontMetrics(lblTypes->font()).height() + 4;
        lblSubTest->setGeometry(0, 32, pw, titleH);
        lblHead->setGeometry(128, 32 + titleH + 8, std::max(100, pw - 256), headH);
        const int below = lblHead->geometry().bottom() + 8;
        // The 40 is made up of 16 of frame padding, 16 between frame and circle, and 8 between the
        // instruction and the type line, which sits directly on the circle.
        textTop = std::max(textTop, below + typeH + Shape1->height() + 40);
        lblTypes->setGeometry(0, textTop - 16 - Shape1->height() - 16 - typeH, pw, typeH);
    }
    const int textLeft = (pw - textW_) / 2;
    Label0->setGeometry(textLeft - 16, textTop - 16, textW_ + 32, textH_ + 32);
    bvl1->setGeometry(Label0->geometry());
    Shape1->move(Label0->x() + (Label0->width() - Shape1->width()) / 2,
                 Label0->y() - Shape1->height() - 16);

    // The stored caption width, widened when a caption would not fit in its font.
    int captions = 0;
    // Both fonts are measured because a panel changes font when pressed, and its caption has to
    // fit either way without a new layout.
    for (const TFontSetting* f : {&CurDspSettings.FntPrss, &CurDspSettings.FntFree}) {
        QFont font = Pnl0->font();
        ApplyFontSetting(*f, font);
        const QFontMetrics m(font);
        for (AnswerPanel* p : panels) captions = std::max(captions, m.horizontalAdvance(p->text()) + 6);
    }
    const int w = std::max(CurDspSettings.BtnSz, captions);
    // A caption width of 120 at the default ratio of one third gives a height of 40, and by
    // default a panel 160 wide.
    const int h = int(std::nearbyint(w * setup_.heightRatio));
    const int top = bvl1->y() + bvl1->height() + h;
    // The columns with gaps of h between them.
    const int n = columns();
    const int width = setup_.panelWidth ? setup_.panelWidth(w, h) : w + h;
    // Three columns 160 wide with gaps of 40 take 560; in a window of 1000 they start at 220, 420
    // and 620, leaving 220 on either side.
    const int left = (pw - n * width - (n - 1) * h) / 2;
    // Panels fill a column before the next one begins: with two rows, index 3 falls in column 1,
    // row 1. rows must be at least 1, as it divides here and in columns().
    for (int i = 0; i < panels.size(); ++i)
        panels[i]->setGeometry(left + i / setup_.rows * (width + h),
                               top + i % setup_.rows * (h + setup_.rowGap), width, h);
    // Guards panels[0] when the setup has no captions.
    if (n > 0)
        DBNvgtr->move(Label0->x() + (Label0->width() - DBNvgtr->width()) / 2,
                      panels[0]->y() + setup_.navigatorBelow * panels[0]->height());
    centreText();
    showItemNumber();
    // These widgets overlap, so the order counts: the frame goes above Label0, and the text above
    // the frame.
    bvl1->raise();
    DBText1->raise();
}

// The label is shrunk to its text and moved by half the difference in size. It needs calling after
// each change of text, font or frame.
void AnswerScreen::centreText() {
    DBText1->adjustSize();
    DBText1->move(Label0->x() - (DBText1->width() - Label0->width()) / 2,
                  Label0->y() - (DBText1->height() - Label0->height()) / 2);
}

void AnswerScreen::showItemNumber() {
    LblN0->setText(QString::number(cur_ + 1));
    LblN0->adjustSize();
    LblN0->move(Shape1->x() + (Shape1->width() - LblN0->width()) / 2,
                Shape1->y() + (Shape1->height() - LblN0->height()) / 2);
    LblN0->raise();
}

void AnswerScreen::showHeading() {
    if (!lblSubTest) return;
    const AnswerScreenSetup::Heading h = setup_.heading(cur_ + 1);
    lblSubTest->setText(h.title);
    lblHead->setText(testing_ ? h.lines : QString());
    lblTypes->setText(testing_ ? QString() : h.type);
}

int AnswerScreen::columns() const {
    // Division rounded up, so a partly filled last column counts: five panels in two rows make
    // three columns.
    return (int(panels.size()) + setup_.rows - 1) / setup_.rows;
}

// Gives null for an open item or a code without a panel, which lets press() and release() take any
// code unchecked.
AnswerPanel* AnswerScreen::panelOf(int answer) const {
    return isAnswer(answer) ? panels[answer - 1] : nullptr;
}

void AnswerScreen::applyLook(AnswerPanel* panel, bool pressed) {
    const TFontSetting& f = pressed ? CurDspSettings.FntPrss : CurDspSettings.FntFree;
    ApplyFontSetting(f, panel);
    setBackground(panel, ToQColor(f.BkColor));
    panel->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
    panel->setProperty("pressed", pressed);
}

// Does not release the panel pressed before, so callers do that first. A code without a panel
// leaves selected_ as it was.
void AnswerScreen::press(int answer) {
    if (AnswerPanel* p = panelOf(answer)) {
        applyLook(p, true);
        selected_ = answer;
    }
}

// Changes the look only; selected_ keeps its value until the caller sets it.
void AnswerScreen::release(int answer) {
    if (AnswerPanel* p = panelOf(answer)) applyLook(p, false);
}

void AnswerScreen::gotoItem(int index) {
    const int items = int(answers_.size());
    // Callers may step past either end: -1 becomes 0 and anything too large becomes the last item.
    // With no items cur_ is 0, and the check before press() keeps answers_ from being read.
    cur_ = std::clamp(index, 0, std::max(0, items - 1));
    DBText1->setText(texts_.value(cur_));
    showHeading();
    showItemNumber();
    centreText();
    for (AnswerPanel* p : panels) applyLook(p, false);
    // An open item has nothing pressed, so Enter cannot record an answer that is not shown.
    selected_ = 0;
    if (cur_ < items) press(answers_[cur_]);
}

// Looks ahead first and then from the start: at index 3 with only index 1 open, it goes to 1. Only
// cur_ changes, so the caller must follow with gotoItem(); if nothing is open, cur_ stays.
void AnswerScreen::gotoNextOpen() {
    const int items = int(answers_.size());
    for (int i = cur_ + 1; i < items; ++i) {
        if (!isAnswer(answers_[i])) {
            cur_ = i;
            return;
        }
    }
    for (int i = 0; i < cur_; ++i) {
        if (!isAnswer(answers_[i])) {
            cur_ = i;
            return;
        }
    }
}

// Stores the highlighted answer, if there is one. With jump it goes on to the next open item;
// without it the highlight is dropped and the caller decides where to go.
void AnswerScreen::record(bool jump) {
    if (!testing_ || !isAnswer(selected_) || cur_ >= int(answers_.size())) return;
    const int items = int(answers_.size());
    // Only an open item raises the count, so replacing an earlier answer does not count it twice.
    if (!isAnswer(answers_[cur_])) {
        ++answered_;
        if (answered_ == items) btnExit->show();
    }
    answers_[cur_] = quint8(selected_);
    // The last answer leaves the item shown with its panel pressed.
    if (answered_ >= items) return;
    if (jump) {
        gotoNextOpen();
        gotoItem(cur_);
    } else {
        release(selected_);
        selected_ = 0;
    }
}

void AnswerScreen::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (setup_.arrowsMove)
            navigate(key == Qt::Key_Down ? Nav::Next : Nav::Prior);
        else if (setup_.rows > 1)
            moveHighlight(key == Qt::Key_Up ? -1 : 1, 0, key == Qt::Key_Up ? 0 : 1, 0);
        return;
    case Qt::Key_PageDown:
        navigate(Nav::Next);
        return;
    case Qt::Key_PageUp:
        navigate(Nav::Prior);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = key == Qt::Key_Left;
        const int fromNone = left ? setup_.leftFromNone : setup_.rightFromNone;
        const int n = columns();
        // Turns the 1-based setting into a column index. With four columns, 2 gives index 1, 0
        // gives the last, index 3, and 7 is cut down to index 3 as well.
        moveHighlight(0, left ? -1 : 1, 0, fromNone <= 0 ? n - 1 : std::min(fromNone, n) - 1);
        return;
    }
    default:
        TestScreenBase::keyPressEvent(e);
    }
}

void AnswerScreen::moveHighlight(int dRow, int dColumn, int row, int column) {
    if (panels.isEmpty() || (!testing_ && !setup_.highlightInView)) return;
    const int rows = setup_.rows, n = columns();
    if (isAnswer(selected_)) {
        // The size is added before the remainder so that a step back from 0 does not go negative:
        // in one row of three, Left from answer 1 gives (0 - 1 + 3) % 3 = 2, which is answer 3.
        row = ((selected_ - 1) % rows + dRow + rows) % rows;
        column = ((selected_ - 1) / rows + dColumn + n) % n;
    }
    const int next = column * rows + row + 1;
    // The last column may be incomplete. With five panels in two rows, Right from answer 4 leads
    // to 6, so the highlight stays where it is.
    if (!isAnswer(next)) return;
    release(selected_);
    press(next);
}

// A click on another panel only moves the highlight; a click on the highlighted one enters it. A
// stored answer is shown highlighted, so a single click enters it again.
void AnswerScreen::panelClick(int answer) {
    if (!testing_) return;
    if (selected_ == answer) {
        record(true);
    } else {
        release(selected_);
        press(answer);
    }
}

void AnswerScreen::navigate(Nav nav) {
    // Leaving an item stores its highlighted answer, even one not confirmed by Enter or a second
    // click. In view mode record() returns at once.
    record(false);
    const int last = int(answers_.size()) - 1;
    switch (nav) {
    case Nav::First: gotoItem(0); break;
    case Nav::Prior: gotoItem(cur_ - 1); break;
    case Nav::Next: gotoItem(std::min(cur_ + 1, last)); break;
    case Nav::Last: gotoItem(last); break;
    }
}

}  // namespace UnitC0mm0n
