/*
 * Paints the shell's icons and pictures with QPainter when they are asked for. The small icons
 * start from the 16-pixel transparent square of blank(), while the two pictures take the caller's
 * size. treeIcon() turns its number into a status or group drawing through drawTreeIcon() and
 * keeps the result in a table shared by later calls; familyIcon() and the pictures paint anew at
 * each call. That table has no lock, and QPixmap needs a running GUI application, so calls belong
 * on the GUI thread once the application object exists.
 */
#include "ShellIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace shell {

namespace {

constexpr int kIconSize = 16;

QPixmap blank(int size = kIconSize) {
    QPixmap pm(size, size);
    // A new QPixmap holds undefined pixels, which would show around the shape without this fill.
    pm.fill(Qt::transparent);
    return pm;
}

// A tick for a test done, an empty ring for one still to do; battery tests in a warm colour so
// that the battery stands out in the tree.
QPixmap statusPixmap(bool done, bool inBattery) {
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = inBattery ? QColor(0xE0, 0x80, 0x10) : QColor(0x20, 0x70, 0xC0);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(done ? colour : QColor(Qt::white));
    // The 1.5-wide pen reaches 0.75 beyond the rectangle, so the ring spans 0.75 to 15.25 and
    // stays inside the 16 pixels.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (done) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5);
        // drawPath() fills even an open path as if it were closed; without a brush only the stroke
        // is drawn.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return pm;
}

// A closed folder in the group's colour.
QPixmap groupPixmap(const QColor& colour) {
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    QPainterPath folder;
    folder.moveTo(1.5, 4.5);
    folder.lineTo(6, 4.5);
    folder.lineTo(7.5, 6);
    folder.lineTo(14.5, 6);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    return pm;
}

QColor familyColour(int image) {
    static const QColor colours[] = {
        QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0), QColor(0x6A, 0x1B, 0x9A),
        QColor(0xC6, 0x28, 0x28), QColor(0xEF, 0x6C, 0x00), QColor(0x00, 0x83, 0x8F),
        QColor(0x45, 0x5A, 0x64), QColor(0xAD, 0x14, 0x57), QColor(0x5D, 0x40, 0x37),
        QColor(0x60, 0x60, 0x60), QColor(0x8E, 0x24, 0xAA)};
    // Numbers outside the table take the nearest end: -3 gives entry 0 and 42 gives entry 10. The
    // upper bound must follow the length of the table.
    return colours[qBound(0, image, 10)];
}

QIcon drawTreeIcon(int image) {
    switch (image) {
        case 0: return QIcon(statusPixmap(true, true));
        case 1: return QIcon(statusPixmap(false, true));
        case 2: return QIcon(statusPixmap(true, false));
        case 3: return QIcon(statusPixmap(false, false));
        case 5: return QIcon(groupPixmap(QColor(0x64, 0xB5, 0xF6)));
        case 6: return QIcon(groupPixmap(QColor(0x81, 0xC7, 0x84)));
        case 7: return QIcon(groupPixmap(QColor(0xFF, 0xD5, 0x4F)));
        case 8: return QIcon(groupPixmap(QColor(0xE5, 0x73, 0x73)));
        case 9: return QIcon(groupPixmap(QColor(0xBA, 0x68, 0xC8)));
        default: return QIcon();
    }
}

}  // namespace

// Drawn once: the card index redraws the tree's icons at every move to another subject.
QIcon treeIcon(int image) {
    // Kept for the whole run: icons must not outlive the application object at exit.
    static QIcon* cache = new QIcon[10];
    if (image < 0 || image > 9) return QIcon();
    // A null icon means not drawn yet. Number 4 has no drawing, so it stays null and goes through
    // the switch again at each call.
    if (cache[image].isNull()) cache[image] = drawTreeIcon(image);
    return cache[image];
}

QIcon familyIcon(int image) {
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(familyColour(image));
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    return QIcon(pm);
}

QPixmap startPicture(const QSize& size) {
    // An empty size would give a null pixmap that cannot be painted on; 0 x 200 becomes 1 x 200.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, pm.width() - 1.0, pm.height() - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x1E, 0x88, 0xE5));
    g.setColorAt(1, QColor(0x0D, 0x47, 0xA1));
    p.setPen(QPen(QColor(0x90, 0xCA, 0xF9), 2));
    p.setBrush(g);
    p.drawRoundedRect(r, 12, 12);
    // A play triangle in the middle.
    const QPointF c = r.center();
    // For a 401 x 201 picture r is 400 x 200 and s is 50: the triangle runs from 35 left of the
    // centre to 50 right of it and is 100 high.
    const double s = qMin(r.width(), r.height()) / 4.0;
    QPainterPath play;
    play.moveTo(c.x() - s * 0.7, c.y() - s);
    play.lineTo(c.x() + s, c.y());
    play.lineTo(c.x() - s * 0.7, c.y() + s);
    play.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPath(play);
    return pm;
}

QPixmap aboutPicture(const QSize& size) {
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, pm.width(), pm.height());
    g.setColorAt(0, QColor(0x0D, 0x47, 0xA1));
    g.setColorAt(1, QColor(0x00, 0x0A, 0x20));
    // Opaque and over the whole pixmap, so no transparent fill is needed first.
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0x90, 0xCA, 0xF9, 120), 1));
    for (int i = 0; i < 8; ++i) {
        // k runs from 1/9 to 8/9; the widest ellipse reaches about 0.44 of the width from a centre
        // at 0.75, so the pixmap's right edge cuts it.
        const double k = (i + 1) / 9.0;
        p.drawEllipse(QPointF(pm.width() * 0.75, pm.height() * 0.4), pm.width() * k * 0.5,
                      pm.height() * k * 0.5);
    }
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qMax(12, pm.height() / 6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // Raising the bottom edge by a third puts the text just above two thirds of the height: at 240
    // pixels high, 40-pixel letters end at 160.
    p.drawText(pm.rect().adjusted(16, 0, 0, -pm.height() / 3), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Кварион"));
    return pm;
}

}  // namespace shell
