/*
 * Shows the questionnaire page by page on one fixed set of widgets and writes the ticks straight
 * into the caller's answers. The constructor reads the topics and builds the widgets; activate
 * then picks the start page, measures the layout and fills the page. Layout has to come before
 * showPage, which places the statements by split_, columnWidth_ and rowTop_. The answers are the
 * one record of what is ticked: mouse and keyboard both go through toggle, which changes them and
 * then repaints the boxes from them.
 */
#include "UnitExp.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "SaxtelPages.h"
#include "SaxtelRows.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "text/ColorsGui.h"
#include "ui/Messages.h"

namespace saxtel {

using namespace UnitC0mm0n;

namespace {

constexpr int kRowGap = 16;
constexpr int kBoxToText = 24;

const QString kPass1 = QStringLiteral("Выберите наиболее подходящие для Вас ответы");
const QString kPass2 = QStringLiteral("Выберите наиболее неприемлемые для Вас ответы");

// A colour that converts to an invalid QColor leaves that palette entry as it was. Auto-fill is
// switched on because a plain child widget does not otherwise paint its Window colour.
void setColours(QWidget* w, TColor text, TColor background) {
    QPalette p = w->palette();
    const QColor t = text::fromBgr(text), b = text::fromBgr(background);
    if (t.isValid()) p.setColor(QPalette::WindowText, t);
    if (b.isValid()) p.setColor(QPalette::Window, b);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

TFormExp::TFormExp(QWidget* owner, db::Table& topics, Answers& answers, bool testing)
    : TestScreenBase(owner, testing), answers_(answers) {
    // The topics are copied out of the table here, and the later layout and paging work from
    // topics_ alone.
    readTopics(topics);

    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));
    LblInfo = new QLabel(Pnl0);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setAlignment(Qt::AlignCenter);
    pnlSubTest = new QFrame(Pnl0);
    pnlSubTest->setObjectName(QStringLiteral("pnlSubTest"));
    lblSubTest = new QLabel(pnlSubTest);
    lblSubTest->setObjectName(QStringLiteral("lblSubTest"));
    lblSubTest->setAlignment(Qt::AlignCenter);
    lblSubTest->setWordWrap(true);
    lblN0 = new QLabel(Pnl0);
    lblN0->setObjectName(QStringLiteral("lblN0"));
    lblN0->setAlignment(Qt::AlignCenter);
    ShpMrk = new QFrame(Pnl0);
    ShpMrk->setObjectName(QStringLiteral("ShpMrk"));
    ShpMrk->setVisible(testing);
    bvl0 = new QFrame(Pnl0);
    bvl0->setObjectName(QStringLiteral("bvl0"));
    bvl0->setFrameShape(QFrame::VLine);
    bvl0->setFrameShadow(QFrame::Sunken);
    for (int k = 0; k < kMaxStatements; ++k) {
        CheckBox[k] = new QCheckBox(Pnl0);
        CheckBox[k]->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        // Boxes and buttons take no focus, so the keys keep going to the form, whose keyPressEvent
        // moves the marker and turns the pages.
        CheckBox[k]->setFocusPolicy(Qt::NoFocus);
        DBText[k] = new AnswerPanel(Pnl0);
        DBText[k]->setObjectName(QStringLiteral("DBText%1").arg(k + 1));
        DBText[k]->setWordWrap(true);
        DBText[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        CheckBox[k]->setAccessibleName(QStringLiteral("Утверждение %1").arg(k + 1));
        // The clicked signal comes from the user and not from setChecked, so paintStatement can
        // set the box without calling toggle again.
        connect(CheckBox[k], &QCheckBox::clicked, this, [this, k] { toggle(k + 1); });
        connect(DBText[k], &AnswerPanel::clicked, this, [this, k] { toggle(k + 1); });
    }
    btnPrior = new QPushButton(QStringLiteral("Назад"), Pnl0);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(QStringLiteral("Дальше"), Pnl0);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnExit = new QPushButton(QStringLiteral("Выход"), Pnl0);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnHelp = new QPushButton(QStringLiteral("Помощь"), Pnl0);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setVisible(testing);
    for (QPushButton* b : {btnPrior, btnNext, btnExit, btnHelp}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Without this, Enter in a dialog could press one of the buttons instead of reaching the
        // form.
        b->setAutoDefault(false);
        b->setMinimumSize(100, 30);
        b->resize(100, 30);
    }
    connect(btnNext, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { priorPage(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { finish(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { showInstruction(); });

    // The look of the screen from the display settings in force.
    const TDspSettings& d = CurDspSettings;
    PaintBackground(Pnl0, d.clWnd);
    ApplyFontSetting(d.FntType, lblSubTest);
    setColours(pnlSubTest, d.FntType.Color, d.FntType.BkColor);
    setColours(lblSubTest, d.FntType.Color, d.FntType.BkColor);
    ApplyFontSetting(d.FntType, lblN0);
    // The label is 36 pixels high in layoutScreen, so a radius of 18 rounds its ends fully; the
    // two numbers belong together.
    lblN0->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 18px;")
                             .arg(text::fromBgr(d.FntType.Color).name()));
    ShpMrk->setStyleSheet(QStringLiteral("QFrame#ShpMrk { border: 2px solid %1; background: %2; }")
                              .arg(text::fromBgr(d.clFrm).name(), text::fromBgr(d.clWnd).name()));
    for (QCheckBox* c : CheckBox) PaintBackground(c, d.clWnd);
    setFocusPolicy(Qt::StrongFocus);
}

void TFormExp::readTopics(db::Table& topics) {
    QStringList fields{QStringLiteral("Field0")};
    for (int s = 1; s <= kMaxStatements; ++s) fields << QStringLiteral("Field%1").arg(s);
    int topic = 0;
    topics.forEach(fields, [&](const QVariantList& row) {
        // A topic's number is its row's place in the table, counted from 1, so the row order
        // decides which statement count applies. Rows past kTopics are not stored.
        ++topic;
        if (topic > kTopics) return false;
        Topic t;
        t.title = row.value(0).toString();
        for (int s = 1; s <= TopicStatements(topic); ++s) t.statements << row.value(s).toString();
        topics_ << t;
        return true;
    });
    // A short table is filled up with blank topics, so topics_ and later split_ have an entry for
    // every topic number. The size plus one is the number of the topic about to be added.
    while (topics_.size() < kTopics) {
        Topic t;
        for (int s = 1; s <= TopicStatements(int(topics_.size()) + 1); ++s)
            t.statements << QString();
        topics_ << t;
    }
}

int TFormExp::answeredPages() const { return AnsweredPages(answers_); }

// Compares the two statement fonts on one mixed Latin and Cyrillic sample and returns the wider,
// or the free one when they are equal. Measuring with it keeps the rows in place when a tick
// switches a statement from one font to the other.
QFont TFormExp::measuringFont() const {
    QFont press, free;
    ApplyFontSetting(CurDspSettings.FntPrss, press);
    ApplyFontSetting(CurDspSettings.FntFree, free);
    const QString probe = QStringLiteral("Wv1iQПРПШЩЗЩрмпац");
    return QFontMetrics(free).horizontalAdvance(probe) <
                   QFontMetrics(press).horizontalAdvance(probe)
               ? press
               : free;
}

void TFormExp::activate() {
    // The page is chosen first, then measured, then shown. On the first run layoutReady_ is still
    // false, so layoutScreen does not draw the page itself and it is drawn once.
    page_ = StartPage(answers_, testing());
    layoutScreen();
    showPage(page_);
    setFocus();
    // The zero timer puts the instruction off until control is back in the event loop, after the
    // page has been set up.
    if (testing()) QTimer::singleShot(0, this, [this] { showInstruction(); });
}

// Measures every topic, not just the current one, so the buttons and the dividing line stay in the
// same place from page to page. A change of font or size makes these numbers stale until it runs
// again.
void TFormExp::layoutScreen() {
    const int W = width(), H = height();
    Pnl0->setGeometry(rect());
    const QFontMetrics infoFm(LblInfo->font());
    const int infoH = infoFm.height() * 2;
    LblInfo->setGeometry(0, 0, W, infoH);
    const int titleH = QFontMetrics(lblSubTest->font()).height() * 2;
    const int box = CheckBox[0]->sizeHint().width();
    const int half = W / 2;
    // With a width of 1024 and a box of 20 this gives 512 - 40 - 24 - 40 = 408. A very narrow
    // window still gets 120.
    columnWidth_ = std::max(120, half - 2 * box - kBoxToText - 40);

    // Every topic's split, and the tallest column of all, with the wider of the two fonts.
    const QFontMetrics fm(measuringFont());
    int tallest = 0;
    split_.clear();
    for (const Topic& t : topics_) {
        QVector<int> heights;
        for (const QString& s : t.statements)
            heights
                << fm.boundingRect(QRect(0, 0, columnWidth_, 10000), Qt::TextWordWrap, s).height() +
                       kRowGap;
        const int first = FirstColumnLength(heights);
        split_ << first;
        int h1 = 0, h2 = 0;
        // The conditional picks which of the two sums is added to. Each height already includes
        // kRowGap, so a column's total also has the gap below its last row.
        for (int k = 0; k < heights.size(); ++k) (k < first ? h1 : h2) += heights[k];
        tallest = std::max({tallest, h1, h2});
    }
    const int btnH = btnNext->height(), btnW = btnNext->width();
    // The height left over is shared among five gaps. With H 768, two 40-pixel lines, a tallest
    // column of 400 and buttons of 30, it is 258 / 5 = 51; crowded screens fall back to 4.
    const int gap = std::max(4, (H - infoH - titleH - tallest - btnH) / 5);
    pnlSubTest->setGeometry(titleH + 24, infoH + 2 * gap, W - 2 * (titleH + 24), titleH);
    lblSubTest->setGeometry(pnlSubTest->rect());
    lblN0->setGeometry(12, infoH + 2 * gap, titleH - 4 > 36 ? titleH - 4 : 36, 36);
    rowTop_ = pnlSubTest->geometry().bottom() + gap;
    bvl0->setGeometry(half - 1, rowTop_, 2, tallest);
    // If the tallest column runs too far down, the buttons stop 8 pixels above the bottom edge
    // instead of leaving the window.
    const int buttonsTop = std::min(rowTop_ + tallest + gap, H - btnH - 8);
    // The pair is centred as three button widths with the middle one left empty: at W 1000 and
    // btnW 100 they stand at 350 and 550.
    btnPrior->move((W - 3 * btnW) / 2, buttonsTop);
    btnNext->move((W - 3 * btnW) / 2 + 2 * btnW, buttonsTop);
    btnHelp->move(W - btnW - 16, H - 2 * btnH - 8);
    btnExit->move(W - btnW - 16, H - 3 * btnH - 8);
    // A later relayout, such as after a resize, has to place the current page again from the new
    // measurements.
    if (layoutReady_) showPage(page_);
}

void TFormExp::showPage(int page) {
    // While this is false toggle changes no answer, so a click cannot land on a half-placed page.
    layoutReady_ = false;
    page_ = page;
    const int topic = PageTopic(page), n = TopicStatements(topic);
    // PagePass counts from 0, so 1 is the second pass.
    const bool pass2 = PagePass(page) == 1;
    const TFontSetting& line = pass2 ? CurDspSettings.FntCom : CurDspSettings.FntSubTest;
    LblInfo->setText(pass2 ? kPass2 : kPass1);
    ApplyFontSetting(line, LblInfo);
    setColours(LblInfo, line.Color, line.BkColor);
    if (!OneColourTitles) {
        setColours(lblSubTest, line.BkColor, CurDspSettings.FntType.BkColor);
    } else {
        setColours(lblSubTest, CurDspSettings.FntType.Color, CurDspSettings.FntType.BkColor);
    }
    lblSubTest->setText(topics_.value(topic - 1).title);
    lblN0->setText(QString::number(page));

    const int box = CheckBox[0]->sizeHint().width();
    const int half = width() / 2;
    const int x1 = 24 + box + kBoxToText, x2 = half + 24 + box + kBoxToText;
    const QFontMetrics fm(measuringFont());
    // Before any layout split_ is empty, and the default n then puts the whole topic in the first
    // column.
    const int first = split_.value(topic - 1, n);
    int y = rowTop_;
    for (int k = 1; k <= kMaxStatements; ++k) {
        QCheckBox* cb = CheckBox[k - 1];
        AnswerPanel* t = DBText[k - 1];
        if (k > n) {
            cb->hide();
            t->hide();
            continue;
        }
        // The first statement of the second column starts again at the top.
        if (k == first + 1) y = rowTop_;
        const int x = k <= first ? x1 : x2;
        const QString text = topics_.value(topic - 1).statements.value(k - 1);
        // Uses the same font, width and gap as layoutScreen, so the columns come out at the
        // heights measured there.
        const int h =
            fm.boundingRect(QRect(0, 0, columnWidth_, 10000), Qt::TextWordWrap, text).height();
        t->setText(text);
        t->setGeometry(x, y, columnWidth_, std::max(h, cb->sizeHint().height()));
        cb->setGeometry(x - kBoxToText, y, cb->sizeHint().width(), cb->sizeHint().height());
        paintStatement(k);
        cb->show();
        t->show();
        y += h + kRowGap;
    }
    const QVector<int> chosen = PageChoices(answers_, page);
    // The marker goes to the page's first stored choice, or to statement 1 on an empty page. It
    // needs the box geometry set in the loop above.
    moveMarker(chosen.isEmpty() ? 1 : chosen.first());
    updateButtons();
    layoutReady_ = true;
}

// Sets the box from the answers and not from its own state. A QCheckBox has already flipped itself
// when clicked arrives, so this also puts it back after a refused tick.
void TFormExp::paintStatement(int k) {
    const bool on = PageHolds(answers_, page_, k);
    CheckBox[k - 1]->setChecked(on);
    const TFontSetting& f = on ? CurDspSettings.FntPrss : CurDspSettings.FntFree;
    ApplyFontSetting(f, DBText[k - 1]);
    setColours(DBText[k - 1], f.Color, on ? f.BkColor : CurDspSettings.clWnd);
}

void TFormExp::moveMarker(int k) {
    // The clamp lets the arrow keys ask for one step past either end; the marker then stays where
    // it is.
    marker_ = std::clamp(k, 1, TopicStatements(PageTopic(page_)));
    const QRect r = CheckBox[marker_ - 1]->geometry();
    ShpMrk->setGeometry(r.adjusted(-4, -3, 3, 3));
    ShpMrk->stackUnder(CheckBox[marker_ - 1]);
}

void TFormExp::updateButtons() {
    btnPrior->setEnabled(page_ > 1);
    btnNext->setEnabled(page_ < kPages);
    // A subject sees the exit button only once every page is answered; in view mode it is there
    // from the start.
    btnExit->setVisible(!testing() || answeredPages() == kPages);
}

void TFormExp::toggle(int k) {
    // Drops a second call that arrives while the first is still running, for instance while the
    // message is up.
    if (handling_) return;
    handling_ = true;
    if (testing() && layoutReady_ && k <= TopicStatements(PageTopic(page_))) {
        const bool on = !PageHolds(answers_, page_, k);
        if (TickStatement(answers_, page_, k, on) == TickOutcome::Refused)
            ui::showMessage(this,
                            QStringLiteral(" Число выборов не должно превышать 3. Сначала "
                                           "откажитесь от одного из уже сделанных выборов, "
                                           "щелкнув по нему, и повторите попытку."),
                            ui::Icon::Error);
        for (int s = 1; s <= TopicStatements(PageTopic(page_)); ++s) paintStatement(s);
        moveMarker(k);
        updateButtons();
    } else if (k >= 1 && k <= kMaxStatements) {
        // A click in view mode or while the page is laid out changes nothing.
        paintStatement(std::min(k, TopicStatements(PageTopic(page_))));
    }
    handling_ = false;
    setFocus();
}

bool TFormExp::pageReady() {
    if (!testing() || PageAnswered(answers_, page_)) return true;
    ui::showMessage(this, QStringLiteral("Заданение не выполнено! Сделайте выбор"),
                    ui::Icon::Error);
    return false;
}

bool TFormExp::nextPage() {
    // The page limit is tested first, so the last page returns false without the message about a
    // missing choice. priorPage does the same on page 1.
    if (page_ >= kPages || !pageReady()) return false;
    showPage(page_ + 1);
    return true;
}

bool TFormExp::priorPage() {
    if (page_ <= 1 || !pageReady()) return false;
    showPage(page_ - 1);
    return true;
}

void TFormExp::navigate(Nav nav) {
    // Last moves one page like Next, since jumping ahead would pass pages that have not been
    // checked for a tick.
    if (nav == Nav::Next || nav == Nav::Last)
        nextPage();
    else
        priorPage();
}

void TFormExp::enterAnswer() {
    if (testing()) toggle(marker_);
}

void TFormExp::keyPressEvent(QKeyEvent* e) {
    const int n = TopicStatements(PageTopic(page_));
    // Left and Right jump by the length of the first column. With 8 statements there and 15 in
    // all, Right takes 3 to 11 and Left brings it back, while Right from 10 stops at 15.
    const int column = split_.value(PageTopic(page_) - 1, n);
    switch (e->key()) {
        case Qt::Key_PageDown:
            nextPage();
            break;
        case Qt::Key_PageUp:
            priorPage();
            break;
        case Qt::Key_Up:
            moveMarker(marker_ - 1);
            break;
        case Qt::Key_Down:
            moveMarker(marker_ + 1);
            break;
        case Qt::Key_Left:
            moveMarker(std::max(1, marker_ - column));
            break;
        case Qt::Key_Right:
            moveMarker(std::min(n, marker_ + column));
            break;
        default:
            TestScreenBase::keyPressEvent(e);
            return;
    }
    setFocus();
}

}  // namespace saxtel
