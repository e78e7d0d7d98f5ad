/*
 * Shows eight portrait cards per series, turns mouse clicks and digit keys into picks, and replays
 * a stored testing on the same cards. Input passes through Choose to run_.Click, which updates the
 * run; Choose and React then paint the outcome onto the cards' canvases. Canvases are working
 * copies: frames and numbers are drawn into them, while pictures_ keeps the unmarked portraits, so
 * ShowSeries can always start afresh. Cards respond once TrainingClicked or TestingClicked has set
 * running_. A replay instead goes from showEvent to startReplay, and the arrows then drive
 * replayMoved.
 */
#include "UnitExpSz.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTime>
#include <QToolButton>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "CzColours.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"

namespace marvik {

namespace {

constexpr int kBarHeight = 60;
constexpr int kMemoWidth = 700;
constexpr int kMemoHeight = 520;
constexpr int kPortraitWidth = 193;
constexpr int kPortraitHeight = 250;
// This point must lie inside the picture, because floodFill leaves the image unchanged for a seed
// outside it. In the 193 by 250 placeholder it is close to the centre.
const QPoint kFloodPoint(100, 125);
// A mark is erased by drawing it again in white.
constexpr TColor clWhiteColour = 0xFFFFFF;

QString buttonStyle(const char* face, const char* ink)
{
    // The disabled state has its own colours because TestingClicked disables two of these buttons
    // once the testing starts.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; font: bold 14px Arial;"
                          " border: 2px outset #808080; padding: 6px 18px; }"
                          "QPushButton:disabled { background-color: #808080; color: #c0c0c0;"
                          " border-style: inset; }")
        .arg(QLatin1String(face), QLatin1String(ink));
}

// Fills the area of the seed's colour around the seed point, as a flood fill on a bitmap.
void floodFill(QImage& image, const QPoint& seed, QRgb colour)
{
    if (!image.rect().contains(seed))
        return;
    // Format_RGB32 makes pixel() return opaque values, so they compare directly with a colour
    // built by qRgb.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb from = image.pixel(seed);
    // When the area already has the new colour, painted pixels would still match the old one and
    // the loop below would never end.
    if (from == colour)
        return;
    // An explicit stack replaces recursion, so a large area cannot exhaust the call stack. A pixel
    // may be pushed several times, but once painted it no longer matches and is dropped when
    // popped.
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        if (!image.rect().contains(p) || image.pixel(p) != from)
            continue;
        image.setPixel(p, colour);
        stack.push_back(p + QPoint(1, 0));
        stack.push_back(p - QPoint(1, 0));
        stack.push_back(p + QPoint(0, 1));
        stack.push_back(p - QPoint(0, 1));
    }
}

Qt::WindowFlags screenFlags(const CzScreenStart& start)
{
    // a testing fills the screen without border icons; a replay is closed by its close box
    if (start.Replay != 0)
        return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

QImage placeholderPicture()
{
    QImage image(kPortraitWidth, kPortraitHeight, QImage::Format_RGB32);
    image.fill(Qt::lightGray);
    return image;
}

}  // namespace

// ---- a card ------------------------------------------------------------------------------------

CzCard::CzCard(int number, QWidget* parent) : QWidget(parent), number_(number)
{
    // Cards 1 to 4 are named with a small initial and cards 5 to 8 with a capital one, so a lookup
    // by object name has to follow the same split.
    setObjectName(number <= 4 ? QStringLiteral("img%1").arg(number)
                              : QStringLiteral("Img%1").arg(number));
    setAccessibleName(QStringLiteral("Портрет %1").arg(number));
    setCursor(Qt::PointingHandCursor);
}

void CzCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The canvas keeps the size of its picture and is scaled to the widget here, so whatever is
    // drawn into it scales along with the portrait.
    p.drawImage(rect(), canvas);
}

void CzCard::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit pressed(number_);
}

// Qt delivers the second press of a quick pair as a double click instead of another press, and
// this override does not pass it on as pressed. A receiver that wants that second click must
// connect to doublePressed.
void CzCard::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit doublePressed(number_);
}

void CzCard::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    emit left(number_);
}

// ---- the screen -------------------------------------------------------------------------------

TFormExpCz::TFormExpCz(CzResponse& response, const PortraitSettings& settings,
                       db::Table& tblFig, CzScreenStart start, QWidget* owner)
    : QDialog(owner, screenFlags(start)),
      r_(response), s_(settings), fig_(tblFig), start_(std::move(start)),
      openResponse_(response.ResponseString), openPickCount_(response.PickCount), run_(response),
      resumePick_(start_.ResumePick)
{
    // The start argument has been moved into start_ by now, so read start_ from here on.
    // screenFlags could still use the argument because the base class is initialised before the
    // members.
    setObjectName(QStringLiteral("FormExpCz"));
    setWindowTitle(QStringLiteral("Тестирование"));
    setModal(true);
    // The time of day seeds nextRandom, so the training colours differ between openings of the
    // window.
    random_ = quint32(QTime::currentTime().msecsSinceStartOfDay());
    paintWidget(this, clBlack);

    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));
    paintWidget(Pnl0, s_.ScreenColor);
    // Cards are numbered from 1 in signals, in run_ and in the methods here, while img is indexed
    // from 0. Pnl0 is their parent and deletes them.
    for (int k = 1; k <= 8; ++k) {
        auto* card = new CzCard(k, Pnl0);
        card->hide();
        connect(card, &CzCard::pressed, this, &TFormExpCz::CardClicked);
        // the first card also takes a double click as its second click
        if (k == 1)
            connect(card, &CzCard::doublePressed, this, &TFormExpCz::CardClicked);
        connect(card, &CzCard::left, this, [this](int n) {
            // Leave tells whether the card left by the mouse had a mark to drop. The white frame
            // has the same width, 2, as the mark that Choose draws, so it covers it exactly.
            if (run_.Leave(n))
                DrawFrame(n, clWhiteColour, 2);
        });
        img[k - 1] = card;
    }

    ShpInf0 = new QFrame(Pnl0);
    ShpInf0->setObjectName(QStringLiteral("ShpInf0"));
    lblInf0 = new QLabel(ShpInf0);
    lblInf0->setObjectName(QStringLiteral("lblInf0"));
    lblInf0->setAlignment(Qt::AlignCenter);
    QFont promptFont(QStringLiteral("Arial"));
    promptFont.setPixelSize(15);
    promptFont.setBold(true);
    lblInf0->setFont(promptFont);
    ShpInf0->hide();

    ShpSer = new QLabel(Pnl0);
    ShpSer->setObjectName(QStringLiteral("ShpSer"));
    ShpSer->setFixedSize(60, 60);
    ShpSer->setStyleSheet(QStringLiteral("QLabel#ShpSer { background-color: white;"
                                         " border: 3px solid black; border-radius: 30px; }"));
    lblSer = new QLabel(QStringLiteral("1"), ShpSer);
    lblSer->setObjectName(QStringLiteral("lblSer"));
    lblSer->setAccessibleDescription(QStringLiteral("Серия"));  // its name is the number shown
    QFont serFont(QStringLiteral("Arial"));
    serFont.setPointSize(24);
    serFont.setBold(true);
    lblSer->setFont(serFont);
    lblSer->setAlignment(Qt::AlignCenter);
    lblSer->setGeometry(0, 0, 60, 60);

    MInstr = new QTextEdit(Pnl0);
    MInstr->setObjectName(QStringLiteral("MInstr"));
    MInstr->setAccessibleName(QStringLiteral("Инструкция"));
    MInstr->setReadOnly(true);
    MInstr->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(14);
    MInstr->setFont(memoFont);
    paintWidget(MInstr, s_.InstrBkColor);
    paintText(MInstr, s_.InstrTextColor);
    MInstr->setPlainText(InstructionLines(r_.BackgroundOn).join(QLatin1Char('\n')));
    // Mouse events of a text edit arrive at its viewport, so the filter has to be installed there
    // and not on MInstr itself.
    MInstr->viewport()->installEventFilter(this);
    btnCloseHlp = UnitC0mm0n::makeButton(Pnl0, "btnCloseHlp", QStringLiteral(" X   "));
    btnCloseHlp->setStyleSheet(QStringLiteral("QPushButton { background-color: #ff0000;"
                                              " color: white; font: bold 13px Arial;"
                                              " border: 1px solid #800000; padding: 3px 6px; }"));
    btnCloseHlp->hide();
    connect(btnCloseHlp, &QPushButton::clicked, this, [this] { ShowInstruction(false); });

    PnlTrnng = new QFrame(Pnl0);
    PnlTrnng->setObjectName(QStringLiteral("PnlTrnng"));
    pnlTr = UnitC0mm0n::makeButton(PnlTrnng, "pnlTr", QStringLiteral("Тренировка"));
    Panel1 = UnitC0mm0n::makeButton(PnlTrnng, "Panel1", QStringLiteral("Инструкция"));
    pnlTest = UnitC0mm0n::makeButton(PnlTrnng, "pnlTest", QStringLiteral("Тестирование"));
    pnlTr->setStyleSheet(buttonStyle("black", "silver"));
    pnlTest->setStyleSheet(buttonStyle("black", "silver"));
    Panel1->setStyleSheet(buttonStyle("#008080", "white"));
    for (QPushButton* b : {pnlTr, Panel1, pnlTest}) {
        b->setFocusPolicy(Qt::NoFocus);  // digit keys belong to the cards
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one of these.
        b->setAutoDefault(false);
    }
    connect(pnlTr, &QPushButton::clicked, this, &TFormExpCz::TrainingClicked);
    connect(Panel1, &QPushButton::clicked, this, &TFormExpCz::InstructionClicked);
    connect(pnlTest, &QPushButton::clicked, this, &TFormExpCz::TestingClicked);

    // The arrows and the plan captions of a replay.
    UpDown1 = new CzUpDown(Pnl0);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->hide();
    connect(UpDown1, &CzUpDown::moved, this, &TFormExpCz::replayMoved);
    QFont planFont(QStringLiteral("Arial"));
    planFont.setPixelSize(16);
    planFont.setBold(true);
    lbl1 = new QLabel(QStringLiteral("Переднеплановое тестирование"), Pnl0);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2 = new QLabel(QStringLiteral("Заднеплановое  тестирование"), Pnl0);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    for (QLabel* l : {lbl1, lbl2}) {
        l->setFont(planFont);
        l->setAlignment(Qt::AlignCenter);
        paintWidget(l, s_.InstrBkColor);
        paintText(l, s_.InstrTextColor);
        l->hide();
    }
    if (start_.Replay != 0)
        setWindowTitle(QStringLiteral("Просмотр тестирования"));

    if (QScreen* sc = screen())
        resize(sc->geometry().size());
}

// ---- the arrows of a replay ---------------------------------------------------------------------

CzUpDown::CzUpDown(QWidget* parent) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    down = new QToolButton(this);
    down->setObjectName(QStringLiteral("UpDownBack"));
    down->setArrowType(Qt::LeftArrow);
    down->setAccessibleName(QStringLiteral("Назад"));
    up = new QToolButton(this);
    up->setObjectName(QStringLiteral("UpDownForward"));
    up->setArrowType(Qt::RightArrow);
    up->setAccessibleName(QStringLiteral("Вперед"));
    for (QToolButton* b : {down, up}) {
        b->setFixedSize(56, 44);
        b->setIconSize(QSize(28, 28));
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
    }
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
}

// Narrowing the range can shift the position, but moved is not emitted for that. The caller has to
// bring the display in line itself.
void CzUpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, min_, max_);
}

void CzUpDown::step(int by)
{
    // At either end the clamp gives the same position back and nothing is emitted. A range one
    // step wider than the real content therefore lets the receiver notice a press beyond the end.
    const int p = std::clamp(position_ + by, min_, max_);
    if (p == position_)
        return;
    // The position is stored before the signal because replayMoved calls setPosition while
    // handling it. Stored afterwards, it would overwrite that correction.
    position_ = p;
    emit moved(p);
}

QStringList TFormExpCz::InstructionLines(bool background)
{
    QStringList lines = {
        QString(),
        QStringLiteral("Вам будет предложено 6 серий по 8 карточек с лицами людей в каждой из них."),
        QStringLiteral("Ваша задача состоит в упорядочивании этих лиц по принципу симпатии-антипатии."),
        QStringLiteral("Старайтесь делать выбор быстро, не задумываясь."),
        QString(),
        QStringLiteral("В каждой серии из 8-ми портретов выберете сначала 2 наиболее симпатичных лица, "),
        QStringLiteral("а затем - 2 самых неприятных."),
        QString(),
        QStringLiteral("В рамке над карточками  последовательно будут появляться подсказки, "),
        QStringLiteral("что вам надо сделать в данный момент:"),
        QStringLiteral("Выберите САМОЕ СИМПАТИЧНОЕ ЛИЦО из представленных портретов."),
        QStringLiteral("Выберите НАИБОЛЕЕ СИМПАТИЧНОЕ ЛИЦО из оставшихся портретов "),
        QStringLiteral("Выберите САМОЕ НЕПРИЯТНОЕ ЛИЦО  из оставшихся портретов"),
        QStringLiteral("Выберите НАИБОЛЕЕ НЕПРИЯТНОЕ ЛИЦО из оставшихся портретов"),
        QString(),
        QStringLiteral("Выбор может быть сделан 2 способами - либо с помощью мыши, либо с помощью клавиатуры."),
        QStringLiteral("Выбор с помощью мыши: "),
        QStringLiteral("Щелкните по соответствующей карточке. Вокруг портрета появиться"),
        QStringLiteral("маркирующая рамка. Щелкните повторно, чтобы подтвердить выбор."),
        QStringLiteral("Если после первого щелчка вы передумали, то можно щелкнуть по другой карточке."),
        QStringLiteral("Цвет маркирующей рамки подскажет, какого знака выбор вы должны сделать."),
        QStringLiteral("Выбор с помощью клавиатуры:"),
        QStringLiteral("То же, что и с помощью мыши, но только теперь следует нажимать кнопку на"),
        QStringLiteral("клавиатуре, соответствующую номеру карточки."),
        QString(),
        QStringLiteral("Если вы хотите потренироваться, то щелкните по кнопке [ ТРЕНИРОВКА ]"),
        QStringLiteral("Если вам все ясно, то щелкните по кнопке [ ТЕСТИРОВАНИЕ ]"),
    };
    if (background) {
        // Both lines are inserted at the same index, the second one first, so the later insert
        // pushes the earlier one down and they read in the right order. The index is found by the
        // exact text of the line, so changing that line means changing this search too.
        const int after = int(lines.indexOf(QStringLiteral("а затем - 2 самых неприятных."))) + 1;
        lines.insert(after, QStringLiteral(" оставшиеся в каждой серии 4 портрета."));
        lines.insert(after, QStringLiteral("По окончанию вам будет предложено еще 6 серий, где "
                                           "необходимо упорядочить"));
    }
    return lines;
}

int TFormExpCz::HighlightStart(const QStringList& lines)
{
    // the empty line before the two closing lines, which invite to training and to testing
    int start = 0;
    for (int i = 0; i + 3 < lines.size(); ++i)
        start += int(lines[i].size()) + 1;
    return start;
}

void TFormExpCz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (setUp_)
        return;
    // Set before showMaximized, so that a further show event cannot run the set-up twice.
    setUp_ = true;
    showMaximized();
    // The layout must be known before either branch, as startReplay places the cards and draws
    // frames from layout_.
    layoutScreen();
    if (replaying())
        startReplay();
    else
        ShowInstruction(true);
}

void TFormExpCz::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutScreen();
}

void TFormExpCz::layoutScreen()
{
    const int pw = std::max(0, width() - 4);
    // The maxima keep the sizes from going negative while the window is very small.
    const int ph = std::max(0, height() - 24);
    Pnl0->setGeometry(2, 2, pw, ph);
    layout_ = ComputeCzLayout(pw, ph, s_.CardScale);
    for (int k = 1; k <= 8; ++k) {
        CzCard* c = img[k - 1];
        // Slot holds a column number counted from 1, hence the second subtraction. The row depends
        // on the card number alone: 1 to 4 above, 5 to 8 below.
        c->setGeometry(layout_.SlotLefts[run_.Slot[k - 1] - 1],
                       k <= 4 ? layout_.RowTop1 : layout_.RowTop2, layout_.CardWidth,
                       layout_.CardHeight);
    }
    // The bar and the prompt stay on the panel on screens smaller than the cards ask for.
    const int barWidth = 3 * 190 + 40;
    // The inner maximum keeps the upper bound at or above the lower one, which std::clamp
    // requires.
    const int barTop = std::clamp(layout_.BarTop, 0, std::max(0, ph - kBarHeight - 2));
    // The width of 610 holds three buttons of 190 at x = 10, 210 and 410, with gaps of 10 between
    // them and at both ends.
    PnlTrnng->setGeometry((pw - barWidth) / 2, barTop, barWidth, kBarHeight);
    int x = 10;
    for (QPushButton* b : {pnlTr, Panel1, pnlTest}) {
        b->setGeometry(x, 8, 190, kBarHeight - 16);
        x += 200;
    }
    const int boxWidth = std::max(4 * layout_.CardWidth + 24, 530);
    ShpInf0->setGeometry((pw - boxWidth) / 2, std::max(0, layout_.RowTop1 - 64), boxWidth, 56);
    lblInf0->setGeometry(8, 8, boxWidth - 16, 40);
    ShpSer->move(12, 12);
    const int memoTop = std::max(4, (ph - kBarHeight - kMemoHeight) / 2);
    // The memo ends 4 pixels above the bar, but is never lower than 100 or higher than 520. For a
    // panel height of 500 the bar top is at most 438 and memoTop is 4, so the memo gets at most
    // 430.
    MInstr->setGeometry((pw - kMemoWidth) / 2, memoTop, kMemoWidth,
                        std::min(kMemoHeight, std::max(100, barTop - memoTop - 4)));
    UpDown1->adjustSize();
    UpDown1->move((pw - UpDown1->width()) / 2, std::min(layout_.RowTop2 + layout_.CardHeight + 16,
                                                          std::max(0, ph - UpDown1->height())));
    for (QLabel* l : {lbl1, lbl2}) {
        l->adjustSize();
        l->resize(2 * layout_.CardWidth, l->height());
        // Each caption spans two columns, lbl1 from the first column and lbl2 from the third.
        l->move(layout_.SlotLefts[l == lbl1 ? 0 : 2], std::max(0, layout_.RowTop1 - l->height() - 8));
    }
    btnCloseHlp->adjustSize();
    btnCloseHlp->move(MInstr->geometry().right() - 8 - btnCloseHlp->width(),
                      MInstr->geometry().top() + 8);
    // a replay by series keeps its own arrangement of the cards
    if (start_.Replay == 1 && UpDown1->isVisible())
        showSeriesArranged(run_.CurSeries);
}

// Returns the portrait of a record, read from the table once and then kept in pictures_. A record
// beyond the table's end or an unreadable picture gives the grey placeholder, which is cached too,
// so a later change of the table is not seen by this window. QImage shares its data until written
// to, so drawing on the returned copy leaves the cached one as it was.
QImage TFormExpCz::portrait(int record)
{
    auto it = pictures_.find(record);
    if (it != pictures_.end())
        return *it;
    QImage image;
    if (fig_.isOpen() && fig_.recordCount() >= record) {
        fig_.setRecNo(record);
        image = QImage::fromData(fig_.asBytes(QStringLiteral("Fig")));
    }
    if (image.isNull())
        image = placeholderPicture();
    image = image.convertToFormat(QImage::Format_RGB32);
    pictures_.insert(record, image);
    return image;
}

int TFormExpCz::nextRandom(int n)
{
    // The unsigned 32-bit arithmetic wraps on purpose; it is the modulus of the generator. The
    // product with n is taken in 64 bits and its upper half returned, which lies in 0 to n − 1. A
    // state of 0x80000000 with n = 256 gives 128.
    random_ = random_ * 134775813u + 1u;
    return int((quint64(random_) * quint64(n)) >> 32);
}

QImage TFormExpCz::trainingPicture()
{
    // the training picture is the table's last record
    QImage image = portrait(fig_.isOpen() && !fig_.isEmpty() ? fig_.recordCount() : 0);
    // The three calls share one generator state, and the order in which they are evaluated as
    // arguments is not fixed, so the same seed need not give the same colour with another
    // compiler.
    floodFill(image, kFloodPoint, qRgb(nextRandom(256), nextRandom(256), nextRandom(256)));
    return image;
}

void TFormExpCz::DrawCardNumber(int k, const QColor& ink)
{
    QImage& c = img[k - 1]->canvas;
    QPainter p(&c);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    // The offset follows the card height: 250 gives 16. nearbyint rounds exact halves to the even
    // number in the default rounding mode.
    const int at = int(std::nearbyint(layout_.CardHeight * 0.064));
    const QString number = QString::number(k);
    const QRect box = p.fontMetrics().boundingRect(number).translated(at + 1, at);
    const QRect area(at + 1, at, box.width() + 4, p.fontMetrics().height());
    // The white patch covers the number drawn before. With white ink just the blank patch remains,
    // and that is how a framed pick loses its number.
    p.fillRect(area, Qt::white);
    p.setPen(ink);
    p.drawText(area, Qt::AlignCenter, number);
    img[k - 1]->update();
}

void TFormExpCz::DrawFrame(int k, TColor colour, int width)
{
    QImage& c = img[k - 1]->canvas;
    QPainter p(&c);
    p.setPen(QPen(toQColor(colour), width));
    p.setBrush(Qt::NoBrush);
    // The rectangle is the same for every colour and width, so a later frame covers an earlier one
    // of equal or smaller width. Erasing in white does not bring back the portrait beneath; that
    // takes a new canvas from ShowSeries.
    p.drawRect(QRect(QPoint(6, 6), QPoint(layout_.FrameRight, layout_.FrameBottom)));
    img[k - 1]->update();
}

void TFormExpCz::BlankCard(int k)
{
    QImage& c = img[k - 1]->canvas;
    c.fill(toQColor(s_.ScreenColor));
    img[k - 1]->update();
}

// Rebuilds all eight canvases for the current series, which discards every frame, blank and number
// drawn so far; frames that should remain have to be drawn after this call. A negative phase means
// the phase of the run, any other value overrides it for the visibility test alone.
void TFormExpCz::ShowSeries(bool allCards, int phase)
{
    const int s = run_.CurSeries;
    lblSer->setText(QString::number(s));
    for (int k = 1; k <= 8; ++k) {
        CzCard* c = img[k - 1];
        c->move(layout_.SlotLefts[run_.Slot[k - 1] - 1],
                k <= 4 ? layout_.RowTop1 : layout_.RowTop2);
        c->resize(layout_.CardWidth, layout_.CardHeight);
        // Portraits lie in the table in order of series, eight to each: card 5 of series 3 is
        // record 2 * 8 + 5 = 21. In training every card calls trainingPicture for itself and so
        // gets its own colour.
        c->canvas = TrainingMode ? trainingPicture() : portrait((s - 1) * 8 + k);
        DrawCardNumber(k, Qt::black);
        c->setVisible(run_.CardShownByPhase(k, allCards, phase < 0 ? run_.PickPhase : phase));
    }
}

void TFormExpCz::ShowPrompt()
{
    ShowPromptFor(run_.CurrentPrompt());
}

void TFormExpCz::ShowPromptFor(const PromptInfo& info)
{
    const TColor frame = info.sympathy ? s_.SympathyColor : s_.AntipathyColor;
    ShpInf0->setStyleSheet(QStringLiteral("QFrame#ShpInf0 { border: 5px solid %1;"
                                          " background-color: %2; }")
                               .arg(toQColor(frame).name(), toQColor(s_.InstrBkColor).name()));
    paintWidget(lblInf0, s_.InstrBkColor);
    paintText(lblInf0, s_.InstrTextColor);
    lblInf0->setText(PromptText(info.prompt) + QStringLiteral("\n Старайтесь делать выбор быстро "));
}

void TFormExpCz::ShowInstruction(bool show)
{
    MInstr->setVisible(show);
    // The close button appears once the real run has started. Before that the training and testing
    // buttons dismiss the instruction.
    btnCloseHlp->setVisible(show && run_.RealRunStarted);
    if (show) {
        MInstr->raise();
        // Raised after the memo because it lies over the memo's upper right corner.
        btnCloseHlp->raise();
    }
}

void TFormExpCz::HighlightInstrEnd()
{
    MInstr->setFocus();
    QTextCursor cursor = MInstr->textCursor();
    const QStringList lines = MInstr->toPlainText().split(QLatin1Char('\n'));
    const int from = HighlightStart(lines);
    const int end = int(MInstr->toPlainText().size());
    // Both positions are limited to the text length, since QTextCursor rejects a position outside
    // the document. The first call sets the anchor and the second extends the selection from it.
    cursor.setPosition(std::min(from, end));
    cursor.setPosition(std::min(from + 150, end), QTextCursor::KeepAnchor);
    MInstr->setTextCursor(cursor);
}

void TFormExpCz::TrainingClicked()
{
    if (run_.RealRunStarted)
        return;
    ShowInstruction(false);
    ShpInf0->show();
    TrainingMode = true;
    // The picks of a training go into the same record as those of a testing, so it is emptied here
    // and TestingClicked puts the opening content back.
    r_.ClearResponse();
    r_.PickCount = 0;
    resumePick_ = 1;
    running_ = true;
    run_.ResetRunState(1);
    ShowSeries(true);
    ShowPrompt();
}

void TFormExpCz::TestingClicked()
{
    if (run_.RealRunStarted)
        return;
    ShpInf0->show();
    ShowInstruction(false);
    TrainingMode = false;
    // picks of the training, or made before any button, never reach the record
    r_.ResponseString = openResponse_;
    r_.PickCount = openPickCount_;
    resumePick_ = start_.ResumePick;
    running_ = true;
    run_.ResetRunState(start_.ResumeSeries);
    run_.RealRunStarted = true;
    pnlTr->setEnabled(false);
    pnlTest->setEnabled(false);
    if (run_.PickPhase == 1 && r_.CardBehaviour == 0)
        ShowSeries(false, 0);  // every picked card hidden, the background phase kept
    else
        ShowSeries(r_.CardBehaviour == 2 && run_.PickPhase != 2);
    if (r_.CardBehaviour == 2)
        FramePicksMade();
    ShowPrompt();
}

// Draws again the frames of picks made before a resumed testing was interrupted. Codes 1 to 4
// belong to the first phase and 5 to 8 to the later one, and codes from resumePick_ upwards are
// left out. With resumePick_ = 4 in phase 0, codes 1 and 2 get the sympathy colour and code 3 the
// antipathy colour. An unpicked card has code 0 and falls below first.
void TFormExpCz::FramePicksMade()
{
    const int first = run_.PickPhase == 0 ? 1 : 5;
    for (int k = 1; k <= 8; ++k) {
        const int c = run_.code(k);
        if (c >= first && c < resumePick_ && c < first + 4) {
            const bool sym = c == 1 || c == 2 || c == 5 || c == 6;
            DrawFrame(k, sym ? s_.SympathyColor : s_.AntipathyColor, 5);
            DrawCardNumber(k, Qt::white);
        }
    }
}

void TFormExpCz::InstructionClicked()
{
    const bool show = !MInstr->isVisible();
    // While the memo is visible CardClicked ignores the mouse, so opening it during a run pauses
    // picking by mouse.
    ShowInstruction(show);
    if (show && run_.RunFinished)
        HighlightInstrEnd();
}

void TFormExpCz::CardClicked(int k)
{
    if (!running_ || run_.RunFinished || run_.Replay || MInstr->isVisible())
        return;
    Choose(k);
}

// Passes a click or key to the run and paints the difference in marks. When card 3 is marked and
// card 5 is clicked and takes the mark, card 3 gets the white frame and card 5 the coloured one.
void TFormExpCz::Choose(int k)
{
    const int before = run_.CardMarked ? run_.MarkedCard : 0;
    // Taken before Click, because a completed pick moves the run on and the prompt may then ask
    // for the opposite sign.
    const TColor markColour =
        run_.CurrentPrompt().sympathy ? s_.SympathyColor : s_.AntipathyColor;
    PickOutcome o;
    const CzRun::Action a = run_.Click(k, &o);
    // This must come before React: the picked card may be the one that was marked, and a white
    // frame drawn later would cut into its new pick frame.
    if (before > 0 && !(run_.CardMarked && run_.MarkedCard == before))
        DrawFrame(before, clWhiteColour, 2);
    if (run_.CardMarked && run_.MarkedCard != before)
        DrawFrame(run_.MarkedCard, markColour, 2);
    if (a == CzRun::Action::Picked)
        React(k, o);
}

void TFormExpCz::React(int k, const PickOutcome& o)
{
    if (!o.taken)
        return;
    if (!run_.Replay)
        ShowPrompt();
    switch (o.reaction) {
    case CardReaction::Blank:
        BlankCard(k);
        break;
    case CardReaction::PackAndShow:
        // At the end of a series the block further down redraws the cards anyway, with the new
        // series and its own visibility.
        if (!o.seriesEnded)
            ShowSeries(false);
        break;
    case CardReaction::Frame:
        DrawFrame(k, o.frameSympathy ? s_.SympathyColor : s_.AntipathyColor, 5);
        DrawCardNumber(k, Qt::white);
        break;
    }
    if (o.runFinished) {
        if (!TrainingMode) {
            // The dialog is closing, so nothing may be drawn for a following series after this.
            accept();
            return;
        }
        // a finished training starts over, with the instruction shown over it
        TrainingClicked();
        // This follows TrainingClicked because that call hides the instruction.
        ShowInstruction(true);
        HighlightInstrEnd();
        return;
    }
    if (o.seriesEnded) {
        lblSer->setText(QString::number(run_.CurSeries));
        ShowSeries(o.showAllCards);
        ShowPrompt();
    }
}

void TFormExpCz::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (replaying()) {
        // a replay changes nothing: digit keys do nothing, Esc closes it
        if (key == Qt::Key_Escape)
            reject();
        return;
    }
    // Digits of the numeric keypad carry KeypadModifier and do not pick a card; they fall through
    // to the dialog's default handling.
    if (key >= Qt::Key_1 && key <= Qt::Key_8 && !(e->modifiers() & Qt::KeypadModifier)) {
        // keys act once a run has begun, also while the instruction is shown over it
        if (running_ && !run_.RunFinished)
            Choose(key - Qt::Key_0);
        return;
    }
    if (key == Qt::Key_Escape) {
        // the operator may leave before the testing begins; a testing under way cannot be
        // left by accident
        if (!run_.RealRunStarted)
            reject();
        // Returning without the base call matters, since QDialog itself rejects on Esc.
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFormExpCz::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == MInstr->viewport() && e->type() == QEvent::MouseButtonRelease) {
        HighlightInstrEnd();
        // Consuming the release makes each click into the memo end with the closing lines
        // selected.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFormExpCz::done(int r)
{
    // Closing without a pick puts the backups from start_ back into the record, which undoes
    // changes such as the clearing done by TrainingClicked. It must happen before QDialog::done,
    // which sends the finished signals.
    if (!run_.PickMade) {
        r_.ResponseString = start_.ResponseBackup;
        r_.PickCount = start_.PickCountBackup;
        run_.CurSeries = 1;
    }
    QDialog::done(r);
}

// ---- replay of a stored testing -----------------------------------------------------------------

void TFormExpCz::startReplay()
{
    TrainingMode = false;
    run_.Replay = true;
    run_.CurSeries = 1;
    run_.PickPhase = 0;
    run_.StandardSlots();
    MInstr->hide();
    btnCloseHlp->hide();
    PnlTrnng->hide();
    UpDown1->show();
    UpDown1->raise();
    if (start_.Replay == 1) {
        lbl1->show();
        lbl2->show();
        // Positions 0 and 7 lie one step outside the six series, so that a press at either end
        // still reaches replayMoved, where SeriesReplayStep chooses the series and position to
        // show.
        UpDown1->setRange(0, 7);
        UpDown1->setPosition(1);
        showSeriesArranged(1);
        return;
    }
    steps_ = std::make_unique<StepReplay>(r_, start_.ReplayTotal);
    // The range starts one below the opening position 0, so a step back from there is also
    // reported and StepReplay decides what it leads to.
    UpDown1->setRange(-1, start_.ReplayTotal);
    UpDown1->setPosition(0);
    ShpInf0->show();
    ShowPromptFor(PromptForCounter(0));
    ShowSeries(true, 0);
}

// Shows a whole series at once, each card in the place that SeriesArrangement gives it and not in
// its testing slot. Picked cards get a frame and a number in the colour of their sign, unpicked
// ones a black number.
void TFormExpCz::showSeriesArranged(int series)
{
    run_.CurSeries = series;
    lblSer->setText(QString::number(series));
    const auto places = SeriesArrangement(r_, series);
    for (int k = 1; k <= 8; ++k) {
        CzCard* c = img[k - 1];
        const CardPlace at = places[k - 1];
        c->setGeometry(layout_.SlotLefts[at.slot - 1], at.row == 1 ? layout_.RowTop1 : layout_.RowTop2,
                       layout_.CardWidth, layout_.CardHeight);
        c->canvas = portrait((series - 1) * 8 + k);
        const int code = r_.code(series, k);
        if (code == 0) {
            DrawCardNumber(k, Qt::black);
        } else {
            const bool sym = code == 1 || code == 2 || code == 5 || code == 6;
            const TColor colour = sym ? s_.SympathyColor : s_.AntipathyColor;
            DrawFrame(k, colour, 5);
            DrawCardNumber(k, toQColor(colour));
        }
        c->show();
    }
}

void TFormExpCz::FramePhasePicks(int phase)
{
    for (int ordinal = 4 * phase + 1; ordinal <= 4 * phase + 4; ++ordinal) {
        // Phase 0 covers ordinals 1 to 4 and phase 1 covers 5 to 8. A result of 0 means that no
        // card of the series has that code, as in an incomplete testing.
        const int k = steps_ ? steps_->cardWithCode(run_.CurSeries, ordinal) : 0;
        if (k == 0)
            continue;
        const bool sym = ordinal == 1 || ordinal == 2 || ordinal == 5 || ordinal == 6;
        DrawFrame(k, sym ? s_.SympathyColor : s_.AntipathyColor, 5);
    }
}

void TFormExpCz::replayMoved(int p)
{
    if (start_.Replay == 1) {
        const SeriesStep step = SeriesReplayStep(p);
        // The position from the step replaces the one the arrow produced, so the next press counts
        // from what is really on the screen.
        UpDown1->setPosition(step.position);
        showSeriesArranged(step.series);
        return;
    }
    const StepView v = steps_->move(p);
    UpDown1->setPosition(v.position);
    run_.CurSeries = v.series;
    run_.PickPhase = v.phase;
    // The series is redrawn before a single card is framed, since ShowSeries replaces the canvases
    // and would wipe that frame.
    if (v.showSeries) {
        run_.StandardSlots();
        ShowSeries(v.allCards, v.phase);
        if (v.framePhase)
            FramePhasePicks(v.phase);
    }
    if (v.frameCard > 0) {
        if (v.prompt)
            ShowPromptFor(PromptForCounter(v.promptCount));
        // Width 5 is used for erasing as well, because the pick frames are that wide and a thinner
        // white line would leave coloured edges.
        DrawFrame(v.frameCard,
                  v.erase ? clWhiteColour : (v.sympathy ? s_.SympathyColor : s_.AntipathyColor), 5);
    }
    lblSer->setText(QString::number(v.series));
}

}  // namespace marvik
