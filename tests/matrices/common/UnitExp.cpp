/*
 * Runs one testing on a full-screen dialog: it shows item pictures, turns clicks and keys into
 * answers and moves, and drives the clocks. The dialog draws and passes events on, while the
 * ScreenSession holds the current item, the choices and the time. Showing the window queues
 * activate(), which begins the session, starts the clock, may open the instruction, and then goes
 * either to the demonstration or straight to the items. The demonstration runs on its own timer
 * and hands over to the items when it ends. Each ending goes through done(), which closes the
 * session once; review mode bypasses this whole path.
 */
#include "UnitExp.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitinstr.h"
#include "ui/Messages.h"

namespace matrices {

using namespace UnitC0mm0n;

// The widget has exactly the size of the picture, so a mouse position in it is also a picture
// position and can go to pieceAt() unscaled.
ItemPictureView::ItemPictureView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPictureSize, kPictureSize);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("DBImage1"));
    setAccessibleName(QStringLiteral("Задание"));
}

// Each call starts a new white canvas, so marks and demonstration drawings of the item before
// disappear with it. A null image draws nothing and leaves the canvas white, which is what an item
// without a stored picture shows.
void ItemPictureView::setPicture(const QImage& image) {
    // Stored pictures may be monochrome: marks are drawn in colour on a colour copy.
    canvas_ = QImage(kPictureSize, kPictureSize, QImage::Format_RGB32);
    canvas_.fill(Qt::white);
    QPainter p(&canvas_);
    p.drawImage(0, 0, image.convertToFormat(QImage::Format_RGB32));
    update();
}

// The circle is painted into the canvas and not in paintEvent(), so it survives repaints until the
// next setPicture(). Erasing works only with the same top-left corner and pen width as the circle
// being wiped.
void ItemPictureView::drawMark(QPoint topLeft, const QColor& colour) {
    QPainter p(&canvas_);
    // Crisp, so that a white circle wipes a blue one out completely.
    p.setPen(QPen(colour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(topLeft, QSize(kMarkSize, kMarkSize)));
    update();
}

void ItemPictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
}

void ItemPictureView::mousePressEvent(QMouseEvent* e) {
    // Only the left button answers. The position is relative to this widget, as pieceAt() expects.
    if (e->button() == Qt::LeftButton) emit clicked(e->position().toPoint());
}

namespace {

QToolButton* navButton(Qt::ArrowType arrow, const QString& name, const QString& hint,
                       QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFixedSize(48, 32);
    // The buttons never take the keyboard focus, so arrow keys and digits still reach the form
    // after a click on one of them.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* cornerButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one. Here Enter has its own meaning in keyPressEvent().
    b->setAutoDefault(false);
    b->setFixedSize(110, 30);
    return b;
}

}  // namespace

TFormExp::TFormExp(QWidget* owner, Testing& testing, db::Table& tblFig, int prevTime)
    : QDialog(owner), testing_(testing), tblFig_(tblFig) {
    setObjectName(QStringLiteral("FormExp"));
    setWindowTitle(QStringLiteral("Тест"));
    // No close box: the testing ends only by its own ways.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Maximising is only a hint to the window manager; the geometry makes the screen whole
    // even where no manager honours it.
    if (QScreen* sc = QGuiApplication::primaryScreen()) setGeometry(sc->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);

    // placeControls() and the timer handlers use the session without a check, so it has to exist
    // before the window is shown or a timer starts.
    session_ = std::make_unique<ScreenSession>(testing_, prevTime);

    panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("panel2"));
    panel2->setAutoFillBackground(true);
    QPalette white = panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel2->setPalette(white);

    DBImage1 = new ItemPictureView(this);
    SText1 = new QLabel(this);
    SText1->setObjectName(QStringLiteral("SText1"));
    SText1->setStyleSheet(QStringLiteral("color: navy; background: white; font-weight: bold; "
                                         "font-size: 14pt;"));
    SText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SText0 = new QLabel(QStringLiteral(" 00:00:00 "), this);
    SText0->setObjectName(QStringLiteral("SText0"));
    SText0->setStyleSheet(testing_.twoSets()
                              ? QStringLiteral("color: red; background: black; font-weight: bold; "
                                               "font-size: 14pt;")
                              : QStringLiteral("color: yellow; background: black; "
                                               "font-weight: bold; font-size: 14pt;"));
    SText0->setAlignment(Qt::AlignCenter);
    SText0->hide();

    DBNvgtr = new QFrame(this);
    DBNvgtr->setObjectName(QStringLiteral("DBNvgtr"));
    btnPrior = navButton(Qt::LeftArrow, QStringLiteral("btnPrior"),
                         QStringLiteral("Предыдущее задание"), DBNvgtr);
    btnNext = navButton(Qt::RightArrow, QStringLiteral("btnNext"),
                        QStringLiteral("Следующее задание"), DBNvgtr);
    btnPrior->move(0, 0);
    btnNext->move(52, 0);
    DBNvgtr->setFixedSize(100, 32);

    ButtonHelp = cornerButton(QStringLiteral("Инструкция"), QStringLiteral("ButtonHelp"), this);
    ButtonExit = cornerButton(QStringLiteral("Выход"), QStringLiteral("ButtonExit"), this);

    // Three clocks run apart: Timer1 feeds the session every 100 ms, TimerLmt moves the limit
    // clock once a second, and TimerAn fires once and is set anew by each demonstration step with
    // the delay that step asks for.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    TimerLmt = new QTimer(this);
    TimerLmt->setInterval(1000);
    TimerAn = new QTimer(this);
    TimerAn->setSingleShot(true);

    // Hiding is more than looks: chooseDigit() tests that the picture is visible and moveItem()
    // that the navigator is, so the keys do nothing either until activate() shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{DBImage1, SText1, panel2, DBNvgtr,
                                                      ButtonExit})
        w->hide();

    connect(Timer1, &QTimer::timeout, this, [this] { session_->tick100ms(); });
    connect(TimerLmt, &QTimer::timeout, this, &TFormExp::tickLimit);
    connect(TimerAn, &QTimer::timeout, this, &TFormExp::demoTick);
    connect(btnPrior, &QToolButton::clicked, this,
            [this] { moveItem(ScreenSession::Move::Prior, true); });
    connect(btnNext, &QToolButton::clicked, this,
            [this] { moveItem(ScreenSession::Move::Next, true); });
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormExp::instructionDuringTest);
    connect(ButtonExit, &QPushButton::clicked, this, &TFormExp::endByExit);
    // A click ends in the same call as a digit key: a hit on piece 3 becomes '3'. The gaps between
    // pieces give 0 and are ignored.
    connect(DBImage1, &ItemPictureView::clicked, this, [this](QPoint pos) {
        const int piece = pieceLayout(testing_.variant(), session_->curItem()).pieceAt(pos);
        if (piece > 0) chooseDigit(char('0' + piece));
    });
}

TFormExp::~TFormExp() = default;

void TFormExp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can receive more than one show event, and a second pass would begin the session
    // again.
    if (activated_) return;
    activated_ = true;
    if (review_) {
        activateReview();
        return;
    }
    placeControls();
    // After the window is on screen, so that the instruction opens over it.
    QTimer::singleShot(0, this, &TFormExp::activate);
}

void TFormExp::activate() {
    // This call was queued by showEvent(), and the window may have been ended before it is
    // reached.
    if (finished_) return;
    session_->begin();
    placeControls();
    const bool instr = testing_.cond.showInstr;
    // The clock is set before the instruction opens because runInstruction() passes on the seconds
    // left. TimerLmt is not started yet, so this first instruction uses up no limit time.
    startClock();
    if (instr) runInstruction();
    // The instruction runs an event loop of its own, in which the testing can end; the items must
    // not appear after that.
    if (finished_) return;
    for (QWidget* w : std::initializer_list<QWidget*>{DBImage1, SText1, panel2, DBNvgtr})
        w->show();
    // The panel is as high as the window and wider than the picture, so it has to lie beneath the
    // other controls.
    panel2->lower();
    // With a demonstration, the item clocks are not started here: endDemo() does that, with the
    // same steps as the lines below.
    if (DemoSession::Due(testing_, session_->answeredAtStart())) {
        startDemo();
        return;
    }
    TimerLmt->start();
    showItem();
    Timer1->start();
    updateExitButton();
}

// ---- Demonstration ------------------------------------------------------------------------------

namespace {

// The built-in reward picture: four coloured quadrants with a figure in each.
QImage builtInPuzzle() {
    QImage image(74, 74, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[4] = {QColor(230, 80, 60), QColor(250, 200, 40), QColor(60, 160, 80),
                               QColor(60, 110, 220)};
    // Quadrants are numbered by rows, with q % 2 as the column and q / 2 as the row: q 3 starts at
    // (37, 37). The inset of 8 leaves a circle 21 pixels wide.
    for (int q = 0; q < 4; ++q) {
        const QRect r((q % 2) * 37, (q / 2) * 37, 37, 37);
        p.fillRect(r, colours[q].lighter(160));
        p.setBrush(colours[q]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.adjusted(8, 8, -8, -8));
    }
    return image;
}

// Draws the demonstration onto the item picture of the screen.
class ScreenCanvas : public DemoCanvas {
public:
    // Holds references only, so the form, the testing and the picture table must outlive this
    // object.
    ScreenCanvas(TFormExp& screen, Testing& t, db::Table& figs)
        : screen_(screen), t_(t), figs_(figs) {}

    // The item number is kept because takePiece() and drawMark() look up their layout with it.
    // This has to run before them, and again on a change of item. setPicture() also wipes whatever
    // the demonstration had drawn.
    void showItem(int item) override {
        item_ = item;
        QImage picture;
        if (figs_.isOpen() && !figs_.isEmpty()) {
            figs_.setRecNo(item);
            picture = QImage::fromData(figs_.asBytes(QStringLiteral("Figure")));
        }
        screen_.DBImage1->setPicture(picture);
        screen_.SText1->setText(itemLabel(t_.variant(), item) + QLatin1Char(' '));
    }
    void puzzleWhole() override { paint([&](QPainter& p) { p.drawImage(at(), puzzle()); }); }
    void puzzleGap(int q) override { paint([&](QPainter& p) { p.fillRect(quadrant(q), Qt::white); }); }
    // Copies from the puzzle image and not from the canvas, so a quadrant can be put back even
    // after its place was painted white.
    void puzzleCopy(int from, int to) override {
        paint([&](QPainter& p) {
            // quadrant() gives positions on the item picture; subtracting at() turns them into
            // positions within the puzzle. For a 74 x 74 puzzle, quadrant 3 is read from (37, 37).
            p.drawImage(quadrant(to).topLeft(), puzzle().copy(quadrant(from).translated(-at())));
        });
    }
    void puzzleFrame(Colour c) override {
        paint([&](QPainter& p) {
            const QSize s = puzzle().size();
            p.setPen(QPen(colour(c), 3));
            p.setBrush(Qt::NoBrush);
            const QPoint a = at();
            // The first point is repeated to close the frame. Lines at -2 and at width + 1 with a
            // pen 3 wide cover -3 to -1 and width to width + 2, so the frame touches the puzzle
            // without covering it.
            p.drawPolyline(QPolygon({a + QPoint(s.width() + 1, -2), a + QPoint(s.width() + 1, s.height() + 1),
                                     a + QPoint(-2, s.height() + 1), a + QPoint(-2, -2),
                                     a + QPoint(s.width() + 1, -2)}));
        });
    }
    void takePiece(int piece) override {
        const QRect r(pieceLayout(t_.variant(), item_).pieceTopLeft(piece),
                      QSize(kPieceWidth, kPieceHeight));
        // The piece is cut from the canvas as it looks at this moment. The canvas format has no
        // alpha, so the copy is converted before its white pixels can be made transparent.
        piece_ = screen_.DBImage1->canvas().copy(r).convertToFormat(QImage::Format_ARGB32);
        // White is the moving piece's transparent colour.
        for (int y = 0; y < piece_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece_.scanLine(y));
            for (int x = 0; x < piece_.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
        }
    }
    // Only one background is kept. For each step of the movement the order is saveUnder,
    // drawPiece, then restoreUnder at the same point; saving after drawing would keep the piece
    // itself.
    void saveUnder(QPoint p) override {
        under_ = screen_.DBImage1->canvas().copy(QRect(p, QSize(kPieceWidth, kPieceHeight)));
    }
    void restoreUnder(QPoint p) override { paint([&](QPainter& pt) { pt.drawImage(p, under_); }); }
    void drawPiece(QPoint p) override { paint([&](QPainter& pt) { pt.drawImage(p, piece_); }); }
    void drawMark(int piece, Colour c) override {
        screen_.DBImage1->drawMark(pieceLayout(t_.variant(), item_).markTopLeft(piece), colour(c));
    }
    // The argument makes no difference here: both cases give the same system beep.
    void sound(bool) override { QApplication::beep(); }

private:
    const QImage& puzzle() const { return screen_.puzzle(); }
    QPoint at() const { return screen_.puzzlePosition(); }
    // The result is in item picture coordinates. The halves are whole numbers, so a 74-pixel
    // puzzle gives quadrants of 37.
    QRect quadrant(int q) const {
        const int w = puzzle().width() / 2, h = puzzle().height() / 2;
        return QRect(at() + QPoint((q % 2) * w, (q / 2) * h), QSize(w, h));
    }
    // The two neutral colours follow the desktop palette, while the last two are fixed. A value
    // without a case of its own comes out red.
    static QColor colour(Colour c) {
        switch (c) {
        case Colour::ButtonFace: return QApplication::palette().color(QPalette::Button);
        case Colour::Shadow: return QApplication::palette().color(QPalette::Dark);
        case Colour::Lime: return QColor(0, 255, 0);
        default: return QColor(255, 0, 0);
        }
    }
    // The painter is ended before the function returns, because an image takes only one active
    // painter at a time and drawMark() opens its own on the same canvas. The update then brings
    // the change to the screen.
    template <class F>
    void paint(F f) {
        QPainter p(&screen_.DBImage1->canvas());
        f(p);
        p.end();
        screen_.DBImage1->update();
    }

    TFormExp& screen_;
    Testing& t_;
    db::Table& figs_;
    int item_ = 1;
    QImage piece_, under_;
};

}  // namespace

// Later sources replace earlier ones: the built-in picture, then the program folder's picture for
// the one-set forms, then the file chosen in the conditions. A missing picture in the folder is
// passed over silently.
void TFormExp::loadPuzzle() {
    puzzle_ = builtInPuzzle();
    // The standard and coloured forms bring a picture of their own in the program's folder.
    if (!testing_.twoSets()) {
        const int v = testing_.variant().variantNo;
        const QString name = (v == 2 || v == 4) ? QStringLiteral("duck.bmp")
                                                : QStringLiteral("PuzzleML.bmp");
        QImage own(QDir(ProgramDir).filePath(name));
        if (!own.isNull()) puzzle_ = own.convertToFormat(QImage::Format_RGB32);
    }
    if (!testing_.cond.puzzleFile.isEmpty()) {
        QImage chosen(testing_.cond.puzzleFile);
        if (chosen.isNull()) {
            // A chosen file that cannot be read does not fall back to the earlier pictures. The
            // puzzle stays null, and startDemo() then tells the demonstration to run without one.
            puzzle_ = QImage();
            ui::showMessage(this, QStringLiteral("Не может загрузить \"Puzzle\""), ui::Icon::Error);
        } else {
            puzzle_ = chosen.convertToFormat(QImage::Format_RGB32);
        }
    }
    if (puzzle_.isNull()) return;
    const QPoint hole = pieceLayout(testing_.variant(), testing_.firstItem()).hole;
    const int w = puzzle_.width(), h = puzzle_.height();
    // For a hole at (288, 148) and a 74 x 74 puzzle, 288 + 114 = 402 is below 496 - 74 = 422, so x
    // is 288 - 37 + 146 = 397 and y is 148 - 74 - 8 = 66. A puzzle 100 wide fails the test and
    // goes to 496 - 100 - 3 = 393, where the 3 spare pixels just hold its frame.
    puzzleAt_ = QPoint(hole.x() + kPieceWidth - 1 < kPictureSize - w ? hole.x() - w / 2 + 146
                                                                     : kPictureSize - w - 3,
                       hole.y() - h - 8);
}

void TFormExp::startDemo() {
    // The picture comes first, because the demonstration is told at its creation whether there is
    // one. The canvas must likewise exist before the demonstration that draws on it.
    loadPuzzle();
    canvas_ = std::make_unique<ScreenCanvas>(*this, testing_, tblFig_);
    demo_ = std::make_unique<DemoSession>(testing_, *canvas_, QRandomGenerator::global()->generate(),
                                          !puzzle_.isNull());
    // While it runs there is no answering, no navigator, no instruction and no clock.
    TimerLmt->stop();
    Timer1->stop();
    DBNvgtr->setEnabled(false);
    ButtonHelp->setEnabled(false);
    ButtonExit->setText(QStringLiteral("Тест"));
    ButtonExit->setAccessibleName(QStringLiteral("Тест"));
    ButtonExit->show();
    // start() gives the delay to the first step; from then on demoTick() keeps the timer going.
    TimerAn->start(demo_->start());
}

void TFormExp::demoTick() {
    // endByExit() drops the demonstration, and a tick that still arrives then has nothing to do.
    if (!demo_) return;
    // The step returns the milliseconds to the next one, and a negative number means that it was
    // the last.
    const int next = demo_->tick();
    if (next < 0)
        endDemo();
    else
        TimerAn->start(next);
}

void TFormExp::endDemo() {
    TimerAn->stop();
    // The button served to skip the demonstration. It is hidden and gets its own text back, and
    // updateExitButton() shows it again only if all items are answered already.
    ButtonExit->hide();
    ButtonExit->setText(QStringLiteral("Выход"));
    ButtonExit->setAccessibleName(QStringLiteral("Выход"));
    DBNvgtr->setEnabled(true);
    ButtonHelp->setEnabled(true);
    // The controls are restored in either case, but a testing that is over must not start its
    // clocks again.
    if (finished_) return;
    // The testing begins at the first item with its clock.
    startClock();
    TimerLmt->start();
    showItem();
    Timer1->start();
    updateExitButton();
}

// Centres the picture and the navigator as one block of 496 + 16 + 32 = 544 pixels. In a window of
// 1920 x 1080 the picture lands at (712, 268). The lower bound of 0 keeps its top left corner
// visible in a window that is too small.
void TFormExp::placeControls() {
    const int w = width(), h = height();
    const int navGap = 16;
    const int total = kPictureSize + navGap + DBNvgtr->height();
    const int top = std::max(0, (h - total) / 2);
    const int left = std::max(0, (w - kPictureSize) / 2);
    DBImage1->move(left, top);
    DBNvgtr->move((w - DBNvgtr->width()) / 2, top + kPictureSize + navGap);
    // The white panel leaves equal margins around a centred picture: at height 1080 it is (1080 -
    // 496) / 2 + 496 = 788 wide, which is 292 above and below and 146 on each side of the picture.
    const int pw = std::min(w, (h - kPictureSize) / 2 + kPictureSize);
    panel2->setGeometry((w - pw) / 2, 0, pw, h);
    SText1->resize(160, 28);
    SText1->move(w / 2 - SText1->width(), std::max(0, top - SText1->height() - 2));
    ButtonHelp->move(w - ButtonHelp->width() - 8, 8);
    ButtonExit->move(w - ButtonExit->width() - 8, 8 + ButtonHelp->height() + 8);
    // A running clock sits in the panel's corner. After expiry the one-set form covers the picture
    // with it, so a resize must keep it there, while the two-set form keeps the place
    // endByExpiry() gave it.
    if (!session_->timeExpired()) {
        SText0->adjustSize();
        SText0->move(panel2->x() + 8, panel2->y() + 8);
    } else if (!testing_.twoSets()) {
        SText0->setGeometry(DBImage1->geometry());
    }
}

void TFormExp::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (review_)
        placeReview();
    else
        placeControls();
}

void TFormExp::showItem() {
    const int item = session_->curItem();
    QImage picture;
    if (tblFig_.isOpen() && !tblFig_.isEmpty()) {
        // The record number is the item number, so the picture table must hold one row per item in
        // item order. If it is closed or empty, the item appears as a white picture.
        tblFig_.setRecNo(item);
        picture = QImage::fromData(tblFig_.asBytes(QStringLiteral("Figure")));
    }
    DBImage1->setPicture(picture);
    const char recorded = session_->recordedAnswer(item);
    // '0' means unanswered. A new picture has no marks, so the circle of an earlier answer is
    // drawn again on each visit to the item.
    if (recorded > '0') {
        const PieceLayout l = pieceLayout(testing_.variant(), item);
        DBImage1->drawMark(l.markTopLeft(recorded - '0'), Qt::blue);
    }
    // A preset choice (after a navigator move) is the recorded one: its circle is drawn.
    SText1->setText(itemLabel(testing_.variant(), item) + QLatin1Char(' '));
}

void TFormExp::chooseDigit(char digit) {
    // Digit keys arrive here in any phase, so each phase without answering has to be ruled out:
    // before activation, after the end, while the picture is hidden and during the demonstration.
    if (!activated_ || finished_ || !DBImage1->isVisible() || demoRunning()) return;
    const PieceLayout l = pieceLayout(testing_.variant(), session_->curItem());
    const char old = session_->choose(digit);
    // The session returns the choice that was replaced: '\0' means nothing is to be redrawn, and
    // '0' that there was no circle before.
    if (old == '\0') return;
    // White comes before blue on purpose: if the same piece is chosen again, both circles fall on
    // one place and the blue one must remain.
    if (old != '0') DBImage1->drawMark(l.markTopLeft(old - '0'), Qt::white);
    DBImage1->drawMark(l.markTopLeft(digit - '0'), Qt::blue);
}

void TFormExp::moveItem(ScreenSession::Move m, bool navigator) {
    if (!activated_ || finished_ || !DBNvgtr->isVisible() || demoRunning()) return;
    session_->move(m, navigator);
    showItem();
    // The answers are checked after each move, because a move can change whether all of them are
    // given.
    updateExitButton();
}

void TFormExp::updateExitButton() {
    // The button is only ever shown here and never hidden, so it stays once the last answer is in.
    if (session_->allAnswered()) {
        ButtonExit->setText(QStringLiteral("Выход"));
        ButtonExit->show();
    }
}

void TFormExp::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (review_) {
        if (key == Qt::Key_Escape) accept();
        return;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_8) {
        // The digit key codes follow one another, so Key_4 less Key_0 is 4 and gives '4'.
        chooseDigit(char('0' + (key - Qt::Key_0)));
        return;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up: moveItem(ScreenSession::Move::Prior, false); return;
    case Qt::Key_Right:
    case Qt::Key_Down: moveItem(ScreenSession::Move::Next, false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter and Space move on only in the two-set form; in the others they are swallowed.
        if (testing_.twoSets()) moveItem(ScreenSession::Move::Next, false);
        return;
    case Qt::Key_Escape: endByExit(); return;
    default: return;  // other keys are ignored, the dialog's own included
    }
}

// Closing requests that Qt sends to a dialog arrive here. Sending them through endByExit() makes
// sure that a pending choice is confirmed first. That function ends with accept(), so it does not
// come back here.
void TFormExp::reject() {
    if (review_)
        QDialog::reject();
    else
        endByExit();
}

void TFormExp::endByExit() {
    if (finished_) return;
    // During the demonstration "Тест" skips to the testing; Esc still ends it.
    if (demoRunning() && sender() == ButtonExit) {
        demo_->skip();
        ButtonExit->hide();
        TimerAn->start(0);  // the next tick, at once, ends the demonstration
        return;
    }
    TimerAn->stop();
    demo_.reset();
    // A choice may still be waiting for a move to confirm it. It has to be confirmed before
    // accept(), because done() closes the session.
    session_->confirmPending();
    TimerLmt->stop();
    SText0->hide();
    Timer1->stop();
    for (QWidget* w : std::initializer_list<QWidget*>{DBNvgtr, SText1, panel2, ButtonHelp,
                                                      ButtonExit, DBImage1})
        w->hide();
    accept();
}

void TFormExp::startClock() {
    session_->startClock();
    updateClock();
    // The one-set forms use the first visibility flag, and the two-set form the flag of its set,
    // so set 2 reads index 1. A clock that has already run out stays hidden.
    SText0->setVisible(testing_.cond.timerVisible[testing_.twoSets() ? testing_.curSet - 1 : 0] &&
                       !session_->timeExpired());
    SText0->raise();
}

void TFormExp::updateClock() {
    // Only the two-set form shows a negative counter as zero.
    SText0->setText(clockText(session_->limitCounter(), testing_.twoSets()));
    SText0->adjustSize();
}

void TFormExp::tickLimit() {
    const bool expired = session_->tickSecond();
    // The label is brought up to date before the end is handled, because endByExpiry() adds its
    // message to this text in the two-set form.
    updateClock();
    if (expired) endByExpiry();
}

void TFormExp::endByExpiry() {
    // The timers stop before the message opens: its event loop would keep them firing, and
    // tickLimit() could run again while the message is on screen.
    TimerLmt->stop();
    DBNvgtr->hide();
    Timer1->stop();
    if (testing_.twoSets()) {
        SText0->setText(SText0->text() + QStringLiteral(" Время тестирования истекло "));
        SText0->adjustSize();
        SText0->move(DBImage1->x() + (kPictureSize - SText0->width()) / 2, SText0->y());
    } else {
        SText0->setText(QStringLiteral(" 00:00 Время тестирования истекло "));
        SText0->setStyleSheet(QStringLiteral("color: red; background: black; font-weight: bold; "
                                             "font-size: 16pt;"));
        // In the one-set forms the label takes the place of the whole picture, so the item can no
        // longer be seen behind the message.
        SText0->setGeometry(DBImage1->geometry());
    }
    SText0->show();
    SText0->raise();
    ui::showMessage(this, QStringLiteral("Ваше время истекло. Спасибо"), ui::Icon::Information);
    accept();
}

void TFormExp::runInstruction() {
    InstrSuffix = testing_.twoSets() ? QString::number(testing_.curSet) : QString();
    // The instruction window gets its text suffix and the time left through these variables, so
    // they are set before it is created. The suffix is the set number, or empty in the one-set
    // forms.
    TimeLimited = session_->limited();
    TimeLimitSec = TimeLimited ? std::max(0, session_->limitCounter()) : 0;
    SetCurrentDir(BaseDir);
    TFormInstr instruction(this);
    // exec() returns only when the window is closed, but timers left running go on firing
    // meanwhile. That is how instruction time can count.
    instruction.exec();
}

void TFormExp::instructionDuringTest() {
    const bool pause = !testing_.cond.instrTimeCounts;
    // The limit timer may be off when the button is pressed, for instance before the items start,
    // and must then not be switched on by the return.
    const bool limitRan = TimerLmt->isActive();
    if (pause) {
        Timer1->stop();
        TimerLmt->stop();
    }
    runInstruction();
    if (pause) {
        // The testing may have ended while the instruction was open, and its timers must not come
        // back to life.
        if (!finished_) Timer1->start();
        if (limitRan && !finished_) TimerLmt->start();
    }
    // The frame does not handle keys itself, so they pass on to the form and the keyboard works
    // again at once.
    DBNvgtr->setFocus();
}

void TFormExp::done(int r) {
    // accept() and reject() both lead here, and the flag makes the closing happen only once. It is
    // set before the session is closed, so that anything triggered from then on finds the testing
    // over. A review has no testing to close.
    if (!finished_ && !review_) {
        finished_ = true;
        session_->close();
        DBImage1->hide();
        Timer1->stop();
        TimerLmt->stop();
        TimerAn->stop();
    }
    QDialog::done(r);
}

}  // namespace matrices
