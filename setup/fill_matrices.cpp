// Shipped content of the progressive matrices programs. The item pictures and answer keys are
// test materials that are not ours to publish: each item gets a generated placeholder picture
// (a 2 x 2 matrix of figure groups with its last cell missing and numbered answer pieces in
// the places the test screen expects them), and the key names the piece that completes it, so
// that a testing runs and scores end to end.

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "Filler.h"
#include "Placeholders.h"
#include "RavNorms.h"
#include "UnitC0mmRav.h"
#include "db/Table.h"

namespace {

using matrices::PieceLayout;
using matrices::Variant;

// A cell of the matrix: a group of count figures of one kind.
struct Motif {
    int kind = 0;  // 0 circle, 1 square, 2 triangle, 3 cross
    int count = 1;
    bool operator==(const Motif&) const = default;
};

const QColor kColours[] = {QColor(200, 40, 40), QColor(30, 110, 200), QColor(20, 140, 60),
                           QColor(170, 90, 20), QColor(120, 50, 160)};

Motif cellMotif(int item, int row, int col) {
    return {(item + col) % 4, 1 + row + item % 2};
}

// The key: a digit per item that depends on the test and the item, spread over the pieces.
QByteArray placeholderKey(const Variant& v) {
    QByteArray key;
    for (int k = 1; k <= v.itemCount; ++k) {
        const int pieces = matrices::pieceLayout(v, k).pieces();
        key += char('1' + (k * 5 + v.noTest * 3) % pieces);
    }
    return key;
}

// The motifs of the answer pieces: the right one at the key's piece, distinct others elsewhere.
QVector<Motif> pieceMotifs(int item, int pieces, int rightPiece) {
    const Motif right = cellMotif(item, 1, 1);
    QVector<Motif> wrong;
    for (int i = 0; wrong.size() < pieces - 1; ++i) {
        const Motif m{(right.kind + i / 3) % 4, 1 + (right.count + i) % 4};
        if (!(m == right) && !wrong.contains(m)) wrong << m;
    }
    QVector<Motif> out;
    for (int p = 1, w = 0; p <= pieces; ++p) out << (p == rightPiece ? right : wrong[w++]);
    return out;
}

void drawFigure(QPainter& p, int kind, const QRect& r) {
    switch (kind) {
    case 0: p.drawEllipse(r); break;
    case 1: p.drawRect(r); break;
    case 2:
        p.drawPolygon(QPolygon({QPoint(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    default:
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    }
}

// A motif centred in a 115 x 75 cell whose top-left corner is at.
void drawMotif(QPainter& p, const Motif& m, QPoint at, const QColor& colour) {
    const int size = 20, gap = 6;
    const int width = m.count * size + (m.count - 1) * gap;
    int x = at.x() + (matrices::kPieceWidth - width) / 2;
    const int y = at.y() + (matrices::kPieceHeight - size) / 2;
    p.setPen(QPen(colour, 3));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < m.count; ++i, x += size + gap) drawFigure(p, m.kind, QRect(x, y, size, size));
}

QImage itemPicture(const Variant& v, int item, int rightPiece) {
    const PieceLayout l = matrices::pieceLayout(v, item);
    QImage image(matrices::kPictureSize, matrices::kPictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = kColours[item % 5];

    p.setPen(Qt::darkGray);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    // Right-aligned: the review window puts the item label in the picture's top-left corner.
    p.drawText(QRect(6, 4, 484, 16), Qt::AlignRight,
               QStringLiteral("Заглушка: задание %1 (не из материалов теста)")
                   .arg(matrices::itemLabel(v, item)));

    // The matrix: 2 x 2 cells, the bottom right one missing where the screen expects the hole.
    const QPoint pitch(120, 80);
    const QPoint topLeft = l.hole - pitch;
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRect(topLeft - QPoint(6, 6), QSize(2 * pitch.x() + 7, 2 * pitch.y() + 7)));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            const QPoint at = topLeft + QPoint(c * pitch.x(), r * pitch.y());
            p.setPen(QPen(Qt::lightGray, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(at, QSize(matrices::kPieceWidth - 1, matrices::kPieceHeight - 1)));
            if (r == 1 && c == 1) {
                p.setPen(QPen(Qt::black, 1, Qt::DashLine));
                p.drawText(QRect(at, QSize(matrices::kPieceWidth, matrices::kPieceHeight)),
                           Qt::AlignCenter, QStringLiteral("?"));
                continue;
            }
            drawMotif(p, cellMotif(item, r, c), at, colour);
        }
    }

    const QVector<Motif> motifs = pieceMotifs(item, l.pieces(), rightPiece);
    for (int piece = 1; piece <= l.pieces(); ++piece) {
        const QPoint at = l.pieceTopLeft(piece);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(at, QSize(matrices::kPieceWidth - 1, matrices::kPieceHeight - 1)));
        p.drawText(QRect(at + QPoint(4, 2), QSize(20, 14)), Qt::AlignLeft,
                   QString::number(piece));
        drawMotif(p, motifs[piece - 1], at, colour);
    }
    return image;
}

void fillForm(db::Database& database, const Variant& v) {
    const QByteArray key = placeholderKey(v);
    db::Table keys(database.shared_from_this(), QString::fromLatin1(matrices::kKeyTable));
    keys.open();
    keys.append();
    keys.setValue(QStringLiteral("NoTest"), v.noTest);
    keys.setValue(QStringLiteral("AnswerKey"), QString::fromLatin1(key));
    keys.post();

    db::Table figs(database.shared_from_this(), v.figTable());
    figs.open();
    for (int k = 1; k <= v.itemCount; ++k) {
        figs.append();
        figs.setValue(QStringLiteral("nofig"), k);
        figs.setBytes(QStringLiteral("Figure"), setup::pngBytes(itemPicture(v, k, key.at(k - 1) - '0')));
        figs.post();
    }
}

// A placeholder age norm set of one series: three age groups whose thresholds are spread
// over the series' maximum score. Real norm sets come with the test materials.
matrices::NormRecord placeholderNorms(int series, int maxScore) {
    matrices::NormRecord r = matrices::NormRecord::cleared();
    r.Ser = series;
    r.ListNm = QStringLiteral("Заглушка (не из материалов теста)");
    r.Title = QStringLiteral("Заглушка: нормы не из материалов теста");
    r.Source = QStringLiteral("заглушка");
    const QString groups[] = {QStringLiteral("96-143"), QStringLiteral("144-215"),
                              QStringLiteral("216+")};
    // Shares of the maximum at percentiles 95 90 75 50 25 10 5, a little lower for the young.
    const int shares[] = {92, 84, 74, 64, 50, 40, 34};
    r.NPoint = 3;
    for (int j = 1; j <= 3; ++j) {
        r.GrName[j] = groups[j - 1];
        for (int row = 1; row <= 7; ++row)
            r.Pct[row][j] = (maxScore * shares[row - 1] * (8 + j) / 11 + 50) / 100;
    }
    return r;
}

void fillNorms(db::Database& database, const QString& table,
               std::initializer_list<std::pair<int, int>> seriesAndMaximum) {
    db::Table norms(database.shared_from_this(), table);
    norms.open();
    for (const auto& [series, maximum] : seriesAndMaximum)
        matrices::AppendNormSet(norms, placeholderNorms(series, maximum), true);
}

// The reward pictures of the demonstration, in the program's folder: the standard forms'
// "PuzzleML.bmp" and the coloured forms' "duck.bmp". Real ones come with the test materials;
// these are plainly marked stand-ins.
void fillPuzzles(const QString& root) {
    const QString folder = QDir(root).filePath(QStringLiteral("Ulbrek"));
    QDir().mkpath(folder);
    const struct {
        const char* file;
        QColor colour;
    } pictures[] = {{"PuzzleML.bmp", QColor(40, 120, 200)}, {"duck.bmp", QColor(230, 170, 30)}};
    for (const auto& pic : pictures) {
        QImage image(96, 96, QImage::Format_RGB32);
        image.fill(pic.colour.lighter(170));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(pic.colour);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QRect(14, 8, 68, 60));
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 9, QFont::Bold));
        p.drawText(QRect(0, 70, 96, 24), Qt::AlignCenter, QStringLiteral("заглушка"));
        p.end();
        image.save(QDir(folder).filePath(QString::fromLatin1(pic.file)), "BMP");
    }
}

void fillMatrices(setup::Context& ctx) {
    fillPuzzles(ctx.root);
    db::Transaction tx(*ctx.db);
    for (int n = 1; n <= 5; ++n) fillForm(*ctx.db, matrices::quilmarVariant(n));
    fillForm(*ctx.db, matrices::quildenVariant());
    // The parallel forms share the norm table of their main form.
    for (int n : {1, 2, 3})
        fillNorms(*ctx.db, matrices::quilmarVariant(n).normTable,
                  {{1, matrices::quilmarVariant(n).itemCount}});
    fillNorms(*ctx.db, matrices::quildenVariant().normTable, {{1, 12}, {2, 36}});
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(matrices, 180, fillMatrices);
