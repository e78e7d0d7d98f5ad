// Shipped content of the projective tests. The portraits, standard types, description and
// interpretation texts of the published tests are not ours to publish: the tables get plainly
// marked placeholders (generated pictures, numbered texts) so that both programs run end to end.

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "CzRows.h"
#include "Filler.h"
#include "Placeholders.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"

namespace {

constexpr int kPortraitWidth = 193;
constexpr int kPortraitHeight = 250;
const char* const kDefaultPortraitFolder = "DefDBCzFig";

QByteArray bitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A card that says what it is: no face, a numbered outline in the series' tint.
QImage portraitPlaceholder(int series, int card)
{
    static const QColor tints[6] = {QColor(236, 224, 208), QColor(214, 226, 236),
                                    QColor(222, 236, 214), QColor(236, 214, 226),
                                    QColor(230, 230, 210), QColor(214, 232, 232)};
    QImage image(kPortraitWidth, kPortraitHeight, QImage::Format_RGB32);
    image.fill(tints[series - 1]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRect(46, 44, 101, 130));
    p.setPen(QColor(60, 60, 60));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(46, 44, 101, 130), Qt::AlignCenter,
               QStringLiteral("Портрет\n%1").arg((series - 1) * 8 + card));
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 180, kPortraitWidth, 30), Qt::AlignCenter,
               QStringLiteral("серия %1, карточка %2\nзаполнитель").arg(series).arg(card));
    return image;
}

// The training picture: one closed shape around the point (100, 125), which the test screen
// floods with a new colour at every showing.
QImage trainingPlaceholder()
{
    QImage image(kPortraitWidth, kPortraitHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QRect(36, 56, 128, 140));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 10, kPortraitWidth, 40), Qt::AlignCenter,
               QStringLiteral("Тренировка\n(заполнитель)"));
    return image;
}

void fillPortraits(const db::DatabasePtr& database)
{
    db::Table t(database, QStringLiteral("CzFig"));
    t.open();
    for (int s = 1; s <= 6; ++s)
        for (int k = 1; k <= 8; ++k) {
            t.append();
            t.setValue(QStringLiteral("NoFig"), (s - 1) * 8 + k);
            t.setBytes(QStringLiteral("Fig"), bitmapBytes(portraitPlaceholder(s, k)));
            t.post();
        }
    t.append();
    t.setValue(QStringLiteral("NoFig"), 49);
    t.setBytes(QStringLiteral("Fig"), bitmapBytes(trainingPlaceholder()));
    t.post();
}

// The copy the portrait editor restores portraits from.
void fillDefaultPortraits(const QString& root)
{
    // In the program's own folder: one folder per program, spelled as the catalogue spells it.
    const QString folder = QDir(root).filePath(
        QStringLiteral("%1/%2").arg(TestCatalog::row(marvik::kStatusPosition).folderWord,
                                    kDefaultPortraitFolder));
    QDir().mkpath(folder);
    const db::DatabasePtr copy = db::Database::openFolder(folder, true);
    copy->executeScript(QStringLiteral("CREATE TABLE CzFig (\n  NoFig INTEGER PRIMARY KEY,\n"
                                       "  Fig BLOB\n);\n"));
    db::Transaction tx(*copy);
    fillPortraits(copy);
    tx.commit();
}

// Row 1 is the empty type; rows 2..44 stand where the delivered types would: generated patterns
// that a testing could give, two in three as profile B counts and every third as profile C grids.
void fillStandardTypes(const db::DatabasePtr& database)
{
    db::Table t(database, QStringLiteral("czTypes"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("nmType"), QStringLiteral("Пустой тип"));
    t.setValue(QStringLiteral("DiscrType"), QString());
    t.setValue(QStringLiteral("AtrFP"), 0);
    t.setValue(QStringLiteral("ProType1"), QString(48, QLatin1Char('0')));
    t.setValue(QStringLiteral("ProType2"), QString(48, QLatin1Char('0')));
    t.setValue(QStringLiteral("n0tp"), 1);
    t.post();
    // twelve picks of a kind over the eight factors, at most three on one factor
    static const int spread[8] = {3, 2, 2, 1, 1, 1, 1, 1};
    for (int n = 2; n <= 44; ++n) {
        const bool grids = n % 3 == 0;
        QString type1, type2;
        if (grids) {
            // per series two sympathetic and two antipathetic portraits of each plan, all of
            // different factors; a grid row r stands for series 6 - r (sympathetic) or r + 1
            QByteArray plan[2] = {QByteArray(48, '0'), QByteArray(48, '0')};
            static const int offsets[2][4] = {{0, 3, 5, 6}, {1, 2, 4, 7}};
            for (int s = 1; s <= 6; ++s)
                for (int p = 0; p < 2; ++p)
                    for (int i = 0; i < 4; ++i) {
                        const int f = (s + n + offsets[p][i]) % 8;
                        const bool sym = i < 2;
                        const int row = sym ? 6 - s : s - 1;
                        char& c = plan[p][8 * row + f];
                        c = char(c + (sym ? 1 : 2));
                    }
            type1 = QString::fromLatin1(plan[0]);
            type2 = QString::fromLatin1(plan[1]);
        } else {
            for (int block = 0; block < 4; ++block)
                for (int f = 0; f < 8; ++f)
                    type1 += QString::number(spread[(f + n + (block % 2) * 4) % 8]);
            type1 += QString(16, QLatin1Char('0'));
            type2 = QString(48, QLatin1Char('0'));
        }
        t.append();
        t.setValue(QStringLiteral("nmType"), QStringLiteral("Тип-заполнитель %1").arg(n));
        t.setValue(QStringLiteral("DiscrType"),
                   QStringLiteral("Заполнитель: описание стандартного типа в поставку не входит."));
        t.setValue(QStringLiteral("AtrFP"), grids ? 0 : 1);
        t.setValue(QStringLiteral("ProType1"), type1);
        t.setValue(QStringLiteral("ProType2"), type2);
        t.setValue(QStringLiteral("n0tp"), n);
        t.post();
    }
}

// Demo results: a complete foreground testing of the first demo subject, a complete testing
// with the background plan of the second and a broken-off one of the third.
void fillPortraitDemoResults(const db::DatabasePtr& database)
{
    const int picks[3] = {24, 48, 10};
    setup::fillDemoRows(database, QStringLiteral("czRslt"), 3,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            marvik::CzResponse r;
                            r.BackgroundOn = k == 1;
                            for (int n = 0; n < picks[k]; ++n) {
                                const int s = k == 1 ? (n < 24 ? n / 4 : (n - 24) / 4) + 1 : n / 4 + 1;
                                const int ordinal = k == 1 && n >= 24 ? 5 + (n - 24) % 4 : n % 4 + 1;
                                // the cards in an order of their own in every series
                                const int card = (3 * (ordinal - 1) + s + k) % 8 + 1;
                                r.PickCode(ordinal, s, card);
                                r.PickCode(ordinal, s, 0);
                            }
                            r.RecountPicks();
                            marvik::SaveTestingWithStatus(sbj, rslt, true, r);
                        });
}

void fillPortraitDescriptions(const db::DatabasePtr& database)
{
    db::Table t(database, QStringLiteral("CzDscrptn"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("NoRec"), 1);
    for (const QString& field : t.fieldNames()) {
        if (!field.startsWith(QLatin1String("fld")))
            continue;
        t.setValue(field, QStringLiteral("Текст %1 (заполнитель: описание в поставку не входит).")
                              .arg(field));
    }
    t.post();
}

void fillInterpretation(const db::DatabasePtr& database)
{
    static const char* const positions[5] = {"+ +", "x x", "= =", "- -", "+ -"};
    db::Table t(database, QStringLiteral("LushIntTbl"));
    t.open();
    for (int block = 0; block < 5; ++block)
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b) {
                const int id = block * 64 + 8 * a + b + 1;
                t.append();
                t.setValue(QStringLiteral("id"), id);
                t.setValue(QStringLiteral("fnctn"), QStringLiteral("%1 %2%3")
                                                        .arg(QLatin1String(positions[block]))
                                                        .arg(a)
                                                        .arg(b));
                t.setValue(QStringLiteral("cntnt"),
                           QStringLiteral("Текст № %1 (заполнитель: интерпретация в поставку "
                                          "не входит).")
                               .arg(id));
                t.post();
            }
}

void fillProjective(setup::Context& ctx)
{
    fillPortraits(ctx.db);
    fillDefaultPortraits(ctx.root);
    fillStandardTypes(ctx.db);
    fillPortraitDescriptions(ctx.db);
    fillInterpretation(ctx.db);
    if (ctx.demo)
        fillPortraitDemoResults(ctx.db);
}

}  // namespace

OSTREL_SETUP_FILLER(projective, 190, fillProjective);
