/*
 * Runs the screen on which statements are marked against one picture at a time, and the same
 * screen read-only for stored marks. activate picks the opening situation, then goToSituation
 * loads its picture and showSituation copies its cells into the boxes. From there the box texts
 * are the working copy: each new mark passes through setBox, and storeSituation writes the texts
 * back to the caller's cells when a situation is left or the screen finishes. curStatement_ (0 for
 * none) names the highlighted statement; blankCount_ counts the empty boxes, which block leaving
 * in testing mode and decide when a situation counts as done.
 */
#include "UnitExp.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "ui/Messages.h"

namespace kelvor {

using namespace UnitC0mm0n;

namespace {

// A box keeps no code of its own: storeSituation and toggleMark recognise a mark by comparing its
// text with these constants. A Latin X put into a box would look the same, compare unequal and be
// stored as blank.
const QString kFirstMark = QStringLiteral("Х");  // Cyrillic capital Ha
const QString kSecondMark = QStringLiteral("0");

// The keys of the marks by their place on the keyboard, so that a Russian layout works as a
// Latin one: the X key (Ч), F9 and the key of Cyrillic Х ([) put the first mark; the digit 0,
// the O key (Щ), the J key (Cyrillic О) and the keypad's "/" the second.
bool firstMarkKey(const QKeyEvent* e) {
    // For a letter of a non-Latin layout Qt reports the Unicode value of its capital as the key
    // code, hence the hexadecimal cases.
    switch (e->key()) {
    case Qt::Key_X:
    case Qt::Key_F9:
    case Qt::Key_BracketLeft:
    case 0x0427:  // Ч
    case 0x0425:  // Х
        return true;
    default:
        return false;
    }
}

bool secondMarkKey(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_0:
    case Qt::Key_O:
    case Qt::Key_J:
    case 0x0429:  // Щ
    case 0x041E:  // О
        return true;
    // The slash of the main block carries no keypad flag and puts no mark.
    case Qt::Key_Slash:
        return e->modifiers() & Qt::KeypadModifier;
    default:
        return false;
    }
}

}  // namespace

// Builds the widgets once; their places and the situation's content come later from layoutScreen
// and activate. The cells are held by reference, so the caller's list has to outlive the screen.
TFormExp::TFormExp(QWidget* owner, Cells& cells, const QVector<QByteArray>& pictures,
                   bool testing, int doneCount)
    : TestScreenBase(owner, testing), cells_(cells), pictures_(pictures), doneCount_(doneCount) {
    setFocusPolicy(Qt::StrongFocus);
    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));
    Pnl0->setAutoFillBackground(true);

    DBImg = new QLabel(Pnl0);
    DBImg->setObjectName(QStringLiteral("DBImg"));
    DBImg->setScaledContents(true);
    DBImg->setFixedSize(400, 250);

    BuildNumberCircle(Pnl0, 44, Shape1, LblN0);
    LblN0->setAccessibleName(QStringLiteral("Номер ситуации"));

    const QStringList& texts = KelvorStatements();
    // Both arrays are used from 1 and slot 0 stays null, so a statement number indexes them
    // directly while the text list needs j - 1.
    for (int j = 1; j <= kStatements; ++j) {
        lbl[j] = new QLabel(texts[j - 1], Pnl0);
        lbl[j]->setObjectName(QStringLiteral("lbl%1").arg(j));
        lbl[j]->setAutoFillBackground(true);
        lbl[j]->setTextFormat(Qt::PlainText);
        // A QLabel has no clicked signal; the filter brings its mouse presses to eventFilter.
        lbl[j]->installEventFilter(this);
        sTXT[j] = new QLabel(Pnl0);
        sTXT[j]->setObjectName(QStringLiteral("sTXT%1").arg(j));
        sTXT[j]->setAccessibleName(QStringLiteral("Отметка утверждения %1").arg(j));
        sTXT[j]->setAlignment(Qt::AlignCenter);
        sTXT[j]->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
        sTXT[j]->installEventFilter(this);
    }

    btnPrior = new QPushButton(QStringLiteral("Предыдущая ситуация "), Pnl0);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(QStringLiteral("Следующая ситуация"), Pnl0);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    connect(btnPrior, &QPushButton::clicked, this, &TFormExp::priorSituation);
    connect(btnNext, &QPushButton::clicked, this, &TFormExp::nextSituation);

    addItemButtons(Pnl0, ItemButtons{.flat = true, .button = QSize(90, 28)});
    DBNvgtr->hide();  // the situations are turned with the two buttons above
    connect(btnExit, &QPushButton::clicked, this, [this] {
        Pnl0->hide();
        finish();
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (testing_) showInstruction();
    });

    LblInfo = new QLabel(Pnl0);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setAlignment(Qt::AlignCenter);
    LblInfo->setWordWrap(true);
    LblInfo->setStyleSheet(QStringLiteral("color: navy;"));

    // Keys belong to the window, never to a button that happens to have the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
}

QString TFormExp::boxText(int j) const { return sTXT[j]->text(); }

// The order matters: boxFont_ must be set before layoutScreen picks the boxes' font, and
// showSituation comes last because it highlights the first blank statement over the ordinary look
// given to all of them here.
void TFormExp::activate() {
    if (testing_) showInstruction();
    btnExit->setVisible(!testing_);
    btnHelp->setVisible(testing_);
    const TDspSettings& s = CurDspSettings;
    QPalette pal = Pnl0->palette();
    pal.setColor(QPalette::Window, ToQColor(s.clWnd));
    Pnl0->setPalette(pal);
    // The view hint names the keys that really turn the situations.
    LblInfo->setText(
        testing_ ? QStringLiteral("  Для ввода X  щелкни по квадратику напротив предолжения один "
                                  "раз, а для ввода О - два раза.   Для изменения значка щелкни "
                                  "по нему один раз  ")
                 : QStringLiteral("  Для листинга используйте кнопки или клавиши PageDn и PageUp "
                                  "(стрелки влево и вправо)"));
    // A negative BtnSz says that the ordinary font is the taller one, so the boxes take the font
    // the row height was measured with.
    boxFont_ = s.BtnSz >= 0 ? 1 : 0;
    for (int j = 1; j <= kStatements; ++j) paintLabel(j, false);
    curStatement_ = 0;
    curSituation_ = 1;
    if (testing_ && doneCount_ < kSituations) {
        // A testing continued opens on the first cell still blank.
        for (int i = 0; i < kCells; ++i) {
            // Any code other than the two marks counts as blank. With five situations done and ten
            // statements marked in the sixth, the first such i is 100, and 100 / 18 + 1 gives 6.
            // If none is found, situation 1 stays.
            if (cells_.value(i) != kFirst && cells_.value(i) != kSecond) {
                curSituation_ = i / kStatements + 1;
                break;
            }
        }
    }
    goToSituation(curSituation_);
    layoutScreen();
    showSituation(curSituation_);
    setFocus();
}

void TFormExp::layoutScreen() {
    const TDspSettings& s = CurDspSettings;
    // The sign of BtnSz only chooses a font, so the magnitude is unpacked: width in the low 16
    // bits, height above them. 0x00120253 gives w = 595 and h = 18, hence box = 22 and a starting
    // label width of 446 - 44 = 402.
    const qint64 v = s.BtnSz < 0 ? -qint64(s.BtnSz) : qint64(s.BtnSz);
    const int w = int(v & 0xFFFF), h = std::max(int(v >> 16), 10);
    const int box = h + 4;
    // At least as wide as the longest statement in either font, so that no statement is cut
    // where the fonts run wider than those the packed width was measured with.
    int labelWidth = int(std::lround(3.0 * w / 4)) - 2 * box;
    for (const TFontSetting* f : {&s.FntPrss, &s.FntFree}) {
        QFont font;
        ApplyFontSetting(*f, font);
        // Index 16 is statement 17, since the list counts from 0 and the labels from 1.
        labelWidth = std::max(labelWidth, QFontMetrics(font).horizontalAdvance(
                                              KelvorStatements().value(16)) + 8);
    }
    // This limit comes after the widening, so in a narrow window it overrides the width of the
    // longest statement.
    labelWidth = std::min(labelWidth, width() - 2 * box - 48);
    const int pitch = h + 6;
    Pnl0->setGeometry(rect());
    const int pw = Pnl0->width(), ph = Pnl0->height();
    const int buttonsH = btnNext->sizeHint().height();
    const int infoH = 40;
    // The picture gives way when the statements would not fit under it.
    const int room = ph - (16 + kStatements * pitch + 8 + buttonsH + infoH + 8);
    // With ph = 768, h = 18 and a button height of 24, room is 768 - 528 = 240 and the picture
    // becomes 384 by 240. The 8:5 ratio turns the upper limit of 250 into the 400 by 250 set at
    // construction.
    const int imgH = std::clamp(room, 60, 250);
    const int imgW = imgH * 8 / 5;
    DBImg->setFixedSize(imgW, imgH);
    const int imgTop = std::max(0, (ph - (imgH + 16 + kStatements * pitch + 8 + buttonsH + infoH)) / 2);
    DBImg->move((pw - imgW) / 2, imgTop);
    Shape1->move(DBImg->x() - Shape1->width() - 16, imgTop);
    LblN0->adjustSize();
    LblN0->move(Shape1->x() + (Shape1->width() - LblN0->width()) / 2,
                Shape1->y() + (Shape1->height() - LblN0->height()) / 2);
    const int left = (pw - labelWidth) / 2 - box - 8;
    int top = imgTop + imgH + 16;
    const TFontSetting& bf = boxFont_ ? s.FntPrss : s.FntFree;
    for (int j = 1; j <= kStatements; ++j) {
        lbl[j]->setGeometry(left, top, labelWidth, box);
        sTXT[j]->setGeometry(left - box - 8, top, box, box);
        QFont f = sTXT[j]->font();
        ApplyFontSetting(bf, f);
        sTXT[j]->setFont(f);
        top += pitch;
    }
    btnNext->adjustSize();
    btnPrior->adjustSize();
    btnNext->move(pw / 2 + 8, top + 8);
    btnPrior->move(pw / 2 - btnPrior->width() - 8, top + 8);
    btnHelp->move(pw - btnHelp->width() - 16, top + 8);
    btnExit->move(btnHelp->x() - btnExit->width() - 8, top + 8);
    LblInfo->setGeometry(0, ph - infoH, pw, infoH);
}

// Changes the look of one label and leaves curStatement_ alone; whoever moves the highlight must
// also restore the old label.
void TFormExp::paintLabel(int j, bool highlighted) {
    const TFontSetting& f = highlighted ? CurDspSettings.FntPrss : CurDspSettings.FntFree;
    QFont font = lbl[j]->font();
    ApplyFontSetting(f, font);
    lbl[j]->setFont(font);
    QPalette pal = lbl[j]->palette();
    pal.setColor(QPalette::Window, ToQColor(f.BkColor));
    pal.setColor(QPalette::WindowText, ToQColor(f.Color));
    lbl[j]->setPalette(pal);
}

// Switches number, picture and curSituation_, but the boxes still hold the marks of the situation
// just left. Callers therefore store before this call and run showSituation after it; storing in
// between would put the old marks under the new number.
void TFormExp::goToSituation(int s) {
    // The buttons stop at both ends in either mode; the wrap-round of view mode is reached by the
    // keys.
    btnPrior->setEnabled(s > 1);
    btnNext->setEnabled(s < kSituations);
    LblN0->setText(QString::number(s));
    LblN0->adjustSize();
    // Going from 9 to 10 widens the number, so it is centred in the circle again.
    LblN0->move(Shape1->x() + (Shape1->width() - LblN0->width()) / 2,
                Shape1->y() + (Shape1->height() - LblN0->height()) / 2);
    QPixmap pm;
    // Missing or undecodable data gives an empty pixmap, so the previous situation's picture does
    // not stay on screen.
    if (!pm.loadFromData(pictures_.value(s - 1))) pm = QPixmap();
    DBImg->setPixmap(pm);
    DBImg->setAccessibleName(QStringLiteral("Ситуация %1").arg(s));
    curSituation_ = s;
}

// Counts the blanks afresh and highlights the first one. A fully marked situation ends with
// curStatement_ = 0, so mark keys do nothing there until a statement is selected.
void TFormExp::showSituation(int s) {
    // Has to run while curStatement_ still names the old label.
    if (curStatement_ > 0) paintLabel(curStatement_, false);
    curStatement_ = 0;
    blankCount_ = 0;
    for (int j = 1; j <= kStatements; ++j) {
        const quint8 c = cells_.value(cellIndex(s, j), kBlank);
        sTXT[j]->setText(c == kSecond ? kSecondMark : c == kFirst ? kFirstMark : QString());
        if (sTXT[j]->text().isEmpty()) {
            ++blankCount_;
            if (curStatement_ == 0) curStatement_ = j;
        }
    }
    if (curStatement_ > 0) highlightStatement(-1, curStatement_);
}

// Writes blanks too, so a half-marked situation keeps its gaps after a break-off.
void TFormExp::storeSituation(int s) {
    for (int j = 1; j <= kStatements; ++j) {
        const QString t = sTXT[j]->text();
        cells_[cellIndex(s, j)] = t == kFirstMark ? kFirst : t == kSecondMark ? kSecond : kBlank;
    }
}

// how selects the action: 0 gives j the ordinary look, -1 makes it current and highlighted, 1 does
// the same but first toggles its mark if j was already current. The range check lets callers pass
// curStatement_ when it is 0.
void TFormExp::highlightStatement(int how, int j) {
    if (j < 1 || j > kStatements) return;
    if (how != 0) {
        if (j == curStatement_ && how > 0) toggleMark(j);
        curStatement_ = j;
    }
    paintLabel(j, how != 0);
}

void TFormExp::setBox(int j, quint8 mark) {
    answersChanged_ = true;
    // Tested before the text is replaced: only filling an empty box lowers blankCount_, while
    // changing one mark into the other does not.
    if (sTXT[j]->text().isEmpty()) {
        --blankCount_;
        countDoneSituation();
    }
    sTXT[j]->setText(mark == kFirst ? kFirstMark : kSecondMark);
}

void TFormExp::toggleMark(int j) {
    // A first click puts the first mark; further clicks alternate; a mark never becomes blank.
    setBox(j, sTXT[j]->text() == kFirstMark ? kSecond : kFirst);
}

// Reached only when a blank box is filled, and marks are never removed, so changing marks in a
// finished situation adds nothing. With 17 done, filling the last box reveals btnExit and makes
// the count 18.
void TFormExp::countDoneSituation() {
    if (blankCount_ != 0) return;
    if (doneCount_ == kSituations - 1) btnExit->setVisible(true);
    ++doneCount_;
}

void TFormExp::refuseIncomplete() {
    ui::showMessage(this,
                    QStringLiteral("Переход к другому заданию невозможен. Не все предложения "
                                   "помечены."),
                    ui::Icon::Information);
    // Leads the user to the first gap; the focus then returns to the screen, so a mark key works
    // at once.
    for (int j = 1; j <= kStatements; ++j) {
        if (!sTXT[j]->text().isEmpty()) continue;
        if (curStatement_ > 0) paintLabel(curStatement_, false);
        highlightStatement(-1, j);
        break;
    }
    setFocus();
}

void TFormExp::priorSituation() {
    if (testing_) {
        if (blankCount_ > 0) return refuseIncomplete();
        if (curSituation_ == 1) return;
        // Must precede goToSituation, which changes curSituation_.
        storeSituation(curSituation_);
        goToSituation(curSituation_ - 1);
    } else {
        goToSituation(curSituation_ == 1 ? kSituations : curSituation_ - 1);
    }
    showSituation(curSituation_);
}

void TFormExp::nextSituation() {
    if (testing_) {
        if (blankCount_ > 0) return refuseIncomplete();
        // Comes before the test for the last situation, so on 18 the command saves the marks and
        // stays there.
        storeSituation(curSituation_);
        if (curSituation_ == kSituations) return;
        goToSituation(curSituation_ + 1);
    } else {
        goToSituation(curSituation_ == kSituations ? 1 : curSituation_ + 1);
    }
    showSituation(curSituation_);
}

// The first click on another statement only highlights it; a further click on the same one toggles
// its mark. clickBox marks at the first click.
void TFormExp::clickStatement(int j) {
    if (!testing_) return;
    highlightStatement(0, curStatement_);
    highlightStatement(1, j);
}

void TFormExp::clickBox(int j) {
    if (!testing_) return;
    if (j != curStatement_) {
        if (curStatement_ > 0) paintLabel(curStatement_, false);
        highlightStatement(-1, j);
    }
    toggleMark(j);
}

// Sets the named mark whatever the box held and keeps the highlight in place, so repeating the key
// changes nothing more.
void TFormExp::putMark(quint8 mark) {
    if (!testing_ || curStatement_ < 1) return;
    setBox(curStatement_, mark);
}

void TFormExp::navigate(Nav nav) {
    if (nav == Nav::Prior || nav == Nav::First) priorSituation();
    else nextSituation();
}

void TFormExp::enterAnswer() {
    if (testing_ && curStatement_ > 0) toggleMark(curStatement_);
}

// Saves the situation still on screen, whose latest marks no move has stored yet. If no mark was
// set since the screen was built, the cells are left untouched.
void TFormExp::finishing() {
    if (testing_ && answersChanged_ && curSituation_ >= 1 && curSituation_ <= kSituations)
        storeSituation(curSituation_);
}

void TFormExp::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::AltModifier)) {
        TestScreenBase::keyPressEvent(e);
        return;
    }
    // Mark keys are taken in view mode too, where putMark ignores them, so they do not reach the
    // base class.
    if (firstMarkKey(e)) return putMark(kFirst);
    if (secondMarkKey(e)) return putMark(kSecond);
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return priorSituation();
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        return nextSituation();
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!testing_) return;
        const bool up = e->key() == Qt::Key_Up;
        // Both directions wrap and also visit marked statements, which lets their marks be changed
        // by key. With nothing highlighted, Up starts at 18 and Down at 1.
        int j = curStatement_ == 0 ? (up ? kStatements : 1)
                                   : (up ? (curStatement_ == 1 ? kStatements : curStatement_ - 1)
                                         : (curStatement_ == kStatements ? 1 : curStatement_ + 1));
        if (curStatement_ > 0) paintLabel(curStatement_, false);
        highlightStatement(-1, j);
        return;
    }
    default:
        TestScreenBase::keyPressEvent(e);
    }
}

bool TFormExp::eventFilter(QObject* watched, QEvent* e) {
    // Any mouse button counts, and a press on a label or box is consumed even in view mode, where
    // the click methods do nothing.
    if (e->type() == QEvent::MouseButtonPress) {
        for (int j = 1; j <= kStatements; ++j) {
            if (watched == lbl[j]) {
                clickStatement(j);
                return true;
            }
            if (watched == sTXT[j]) {
                clickBox(j);
                return true;
            }
        }
    }
    return TestScreenBase::eventFilter(watched, e);
}

}  // namespace kelvor
