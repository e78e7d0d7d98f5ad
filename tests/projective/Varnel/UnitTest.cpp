/*
 * Shows the cards full screen and passes each choice to the shared run object, whether it came by
 * mouse or by digit key. The run's reply goes through react, which ignores it, redraws the cards,
 * changes the caption or closes the dialog as accepted. The run is held by reference, so the
 * choices stay with the caller, while the settings are copied. Geometry is set on the first show
 * and again on later resizes, since no layout manager is used.
 */
#include "UnitTest.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "text/ColorsGui.h"

namespace varnel {

namespace {
// A plain child widget does not paint its palette background unless autoFillBackground is on.
void paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
void textColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
}  // namespace

TFormTest::TFormTest(ColourRun& run, const ColourSettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      run_(run), settings_(settings)
{
    setWindowTitle(QStringLiteral("Тест"));
    setModal(true);
    // a dark ground lets the three caption copies stand out in relief
    paint(this, QColor(0x40, 0x40, 0x40));
    Panel9 = new QFrame(this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    // Colours 0 to 7 belong to the cards and 8 to the strip behind them.
    paint(Panel9, text::fromBgr(settings_.CardColour[8]));
    for (int i = 0; i < 8; ++i) {
        Panels[i] = new QFrame(this);
        Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        Panels[i]->setCursor(Qt::PointingHandCursor);
        // A QFrame has no click signal, so presses on the cards are caught in eventFilter.
        Panels[i]->installEventFilter(this);
        Labels[i] = new QLabel(this);
        Labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        QFont f(QStringLiteral("Arial"));
        // Must be a pixel size: layoutCards reads it back with pixelSize(), which returns -1 for a
        // font set in points.
        f.setPixelSize(20);
        f.setBold(true);
        Labels[i]->setFont(f);
        textColour(Labels[i], Qt::white);
    }
    QFont cap(QStringLiteral("Arial"));
    cap.setPixelSize(28);
    cap.setBold(true);
    Label11 = new QLabel(this);
    Label10 = new QLabel(this);
    Label9 = new QLabel(this);
    for (QLabel* l : {Label9, Label10, Label11})
        l->setFont(cap);
    textColour(Label9, Qt::white);
    textColour(Label10, QColor(0x80, 0x80, 0x80));
    // Takes the ground colour from the window's palette, so the window must have been painted
    // before this.
    textColour(Label11, palette().color(QPalette::Window));
    setCaption(QStringLiteral("Ваш выбор"));
    Label11->installEventFilter(this);
    PnlInstr = new QLabel(this);
    PnlInstr->setAlignment(Qt::AlignCenter);
    QFont inf(QStringLiteral("Arial"));
    inf.setPixelSize(18);
    PnlInstr->setFont(inf);
    textColour(PnlInstr, Qt::white);
    PnlInstr->setText(QStringLiteral("Ваша задача состоит в том, чтобы\r\n"
                                     "упорядочить представленные цвета по предпочтению\r\n\r\n"
                                     "Выбрав цвет, щелкните по нему левой кнопкой мыши либо\r\n"
                                     "нажмите соответствующую цифровую клавишу на клавиатуре"));
    if (QScreen* s = screen())
        resize(s->geometry().size());
}

void TFormTest::setCaption(const QString& text)
{
    // The copies must keep the same text and size, or the relief effect falls apart.
    for (QLabel* l : {Label9, Label10, Label11}) {
        l->setText(text);
        l->adjustSize();
    }
}

void TFormTest::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    // Set before maximizing, so that a resize caused by it already lays out the cards.
    shown_ = true;
    showMaximized();
    layoutCards();
    ShowCards();
}

void TFormTest::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (shown_)
        layoutCards();
}

void TFormTest::layoutCards()
{
    const int cw = width();
    const int stripWidth = cw - 16;
    const int a = stripWidth / 9;
    const int w = a - 8;
    const int h = qRound(1.75 * w);
    // the cards stand a little below the caption; the strip reaches half a card above them
    const int cardTop = std::max(w / 2 + 60, (height() - h - w) / 3 + w / 2);
    const int stripTop = cardTop - w / 2;
    Panel9->setGeometry((cw - stripWidth) / 2, stripTop, stripWidth, h + w);
    // Eight steps of a less the last gap of 8 make 8 * (a - 1), the width of the whole row. At
    // 1920 pixels a is 211, the row 1680 wide and x0 120, equal on both sides.
    const int x0 = (cw - 8 * (a - 1)) / 2;
    const int fontSize = Labels[0]->font().pixelSize();
    // bottom() is the last row inside the rectangle, hence the + 1 before the gap of 16.
    const int labelTop = Panel9->geometry().bottom() + 1 + 16;
    for (int i = 0; i < 8; ++i) {
        Panels[i]->setGeometry(x0 + i * a, cardTop, w, h);
        Panels[i]->raise();
        Labels[i]->move(x0 + (w - fontSize) / 2 + i * a, labelTop);
        Labels[i]->adjustSize();
    }
    const int capTop = std::max(4, stripTop - Label9->height() - 8);
    Label9->move(Panel9->x(), capTop);
    Label10->move(Panel9->x() + 2, capTop);
    Label11->move(Panel9->x() + 1, capTop);
    Label11->raise();
    PnlInstr->adjustSize();
    const int instrTop = labelTop + Labels[0]->height();
    PnlInstr->move(Panel9->x() + (stripWidth - PnlInstr->width()) / 2,
                   instrTop + (height() - instrTop - PnlInstr->height()) / 2);
}

void TFormTest::ShowCards()
{
    for (int i = 0; i < 8; ++i) {
        // An entry of 8 leaves its place empty: card and label are hidden, and the other cards do
        // not move.
        const int colour = run_.Order[i];
        if (colour < 8)
            paint(Panels[i], text::fromBgr(settings_.CardColour[colour]));
        Labels[i]->setText(QString::number(colour));
        Panels[i]->setVisible(colour < 8);
        Labels[i]->setVisible(colour < 8);
    }
}

void TFormTest::react(ColourRun::Result r)
{
    switch (r) {
    case ColourRun::Result::Nothing:
        return;
    case ColourRun::Result::Taken:
        break;
    case ColourRun::Result::RoundEnded:
        setCaption(QStringLiteral("А теперь еще раз"));
        break;
    case ColourRun::Result::Finished:
        accept();
        return;
    }
    ShowCards();
}

void TFormTest::Panel1Click(int card)
{
    // A click names the place, 1 to 8, whereas a key names a digit, 0 to 7; the run has a separate
    // method for each.
    react(run_.TakeCard(card));
}

void TFormTest::keyPressEvent(QKeyEvent* e)
{
    // Once the run is finished, any key closes the dialog, before the key is looked at.
    if (run_.Finished) {
        accept();
        return;
    }
    if (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::AltModifier)) {
        accept();  // the choices keep what was taken so far
        return;
    }
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_7) {
        react(run_.Key(e->key() - Qt::Key_0));
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return;  // the subject cannot leave the testing by accident
    QDialog::keyPressEvent(e);
}

void TFormTest::mousePressEvent(QMouseEvent* e)
{
    if (run_.Finished)
        accept();
    QDialog::mousePressEvent(e);
}

bool TFormTest::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (run_.Finished) {
            accept();
            return true;
        }
        for (int i = 0; i < 8; ++i)
            if (watched == Panels[i]) {
                // Returning true stops the press here. Passed on, it could reach the dialog's
                // mousePressEvent, which would accept a second time if this card had finished the
                // run.
                Panel1Click(i + 1);
                return true;
            }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace varnel
