// Shipped content of the achievement-motivation method. Its 18 situation pictures and the scale
// interpretation texts are not ours to publish: the tables get plainly marked placeholders
// (generated pictures, marked texts) so that the program runs end to end. The first norm set
// holds the program's built-in values.

#include <QImage>
#include <QPainter>

#include "Filler.h"
#include "KelvorRows.h"
#include "Placeholders.h"
#include "db/Table.h"

namespace {

// Size in pixels. The text bands in situationPlaceholder use fixed vertical positions down to 210,
// so a smaller height would cut them off.
constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 250;

// A picture that says what it is: the situation's number and sphere, no scene.
QImage situationPlaceholder(int situation) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the whole background must be painted before anything
    // else.
    image.fill(QColor(236, 232, 220));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 110), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // drawRect reaches x + width, so the outline runs from 8 to 8 + 383 = 391 across and from 8 to
    // 8 + 233 = 241 down. That leaves 8 pixels free on every side, apart from the pen's own width.
    p.drawRect(QRect(8, 8, kPictureWidth - 17, kPictureHeight - 17));
    p.setPen(QColor(60, 60, 60));
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixel sizes keep the text in proportion to the fixed picture size, whatever the screen
    // resolution.
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 40, kPictureWidth, 60), Qt::AlignCenter,
               QStringLiteral("Ситуация %1").arg(situation));
    // The painter holds its own copy of the font, so the changed one has to be set again. The
    // second band starts at 110, below the end of the first at 100.
    font.setPixelSize(16);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 110, kPictureWidth, 100), Qt::AlignCenter,
               QStringLiteral("сфера «%1»\n\nзаполнитель: рисунок в поставку не входит")
                   .arg(kelvor::sphereName(kelvor::SituationSphere(situation))));
    return image;
}

void fillPictures(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("KelvorPict"));
    t.open();
    for (int s = 1; s <= kelvor::kSituations; ++s) {
        t.append();
        t.setValue(QStringLiteral("NoPct"), s);
        // The picture is stored as encoded PNG bytes, not as raw pixels.
        t.setBytes(QStringLiteral("Pctr"), setup::pngBytes(situationPlaceholder(s)));
        t.post();
    }
}

// Writes one row per scale, with the three level texts side by side in separate memo fields. NoScl
// and n0 both receive the scale number.
void fillScaleTexts(const db::DatabasePtr& database) {
    static const char* const kLevels[3] = {"низкий", "средний", "высокий"};
    db::Table t(database, QStringLiteral("KelvorScale"));
    t.open();
    for (int k = 1; k <= kelvor::kScaleCount; ++k) {
        t.append();
        t.setValue(QStringLiteral("NoScl"), k);
        t.setValue(QStringLiteral("NMSCALE"), kelvor::scaleName(k));
        t.setValue(QStringLiteral("n0"), k);
        // The same index picks the field through levelMemoField and the word from kLevels, so the
        // order low, medium, high must match in both.
        for (int level = 0; level < 3; ++level)
            t.setValue(kelvor::levelMemoField(level),
                       QStringLiteral("Шкала «%1», уровень «%2»: текст интерпретации "
                                      "(заполнитель, в поставку не входит).")
                           .arg(kelvor::scaleName(k), QString::fromUtf8(kLevels[level])));
        t.post();
    }
}

// Both sets store the same numbers from BuiltInNorms(); only name and comment differ. The bytes
// come from NormValueBytes, so their layout is decided there and not here.
void fillNorms(const db::DatabasePtr& database) {
    struct Set {
        QString name, comment;
    };
    // Rows are appended in this order, which puts the built-in set first.
    const Set sets[2] = {
        {QStringLiteral("Встроенные нормы"), QStringLiteral("Нормы программы")},
        {QStringLiteral("Нормы 2 (заполнитель)"),
         QStringLiteral("Заполнитель: значения встроенных норм")},
    };
    db::Table t(database, QStringLiteral("KelvorNorms"));
    t.open();
    for (const Set& s : sets) {
        t.append();
        t.setValue(QStringLiteral("NName"), s.name);
        t.setValue(QStringLiteral("NCom"), s.comment);
        t.setValue(QStringLiteral("NSex"), 2);
        t.setValue(QStringLiteral("NAge"), QStringLiteral("11-14"));
        // No sample stands behind these rows, hence a size of 0.
        t.setValue(QStringLiteral("NSmpl"), 0);
        t.setBytes(QStringLiteral("NValue"), kelvor::NormValueBytes(kelvor::BuiltInNorms()));
        t.post();
    }
}

// Demo results: a complete testing of the first demo subject and one broken off after five
// situations of the second, with generated marks.
void fillDemo(const db::DatabasePtr& database) {
    // Indexed by the k that the callback receives, so it needs as many entries as the row count
    // passed to fillDemoRows.
    const int done[2] = {kelvor::kSituations, 5};
    setup::fillDemoRows(database, QStringLiteral("KelvorRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            // Starting from blank cells is what makes the second testing
                            // incomplete: situations 6 and up are never touched for it.
                            kelvor::Cells c = kelvor::blankCells();
                            // The marks follow a fixed formula, so every run produces the same
                            // demo data. With k = 0, situation 2 gives (14 + 1 + 0) % 3 = 0 for
                            // statement 1, so kSecond, and (14 + 9 + 0) % 3 = 2 for statement 3,
                            // so kFirst. Situation 1 never reaches 0 and gets kFirst throughout.
                            for (int s = 1; s <= done[k]; ++s)
                                for (int j = 1; j <= kelvor::kStatements; ++j)
                                    c[kelvor::cellIndex(s, j)] =
                                        (s * 7 + j * j + k) % 3 == 0 ? kelvor::kSecond
                                                                     : kelvor::kFirst;
                            kelvor::SaveKelvorRow(sbj, rslt, c, true);
                        });
}

void fillKelvor(setup::Context& ctx) {
    // One transaction spans all the tables, and the commit comes only after the last fill has
    // finished.
    db::Transaction tx(*ctx.db);
    fillPictures(ctx.db);
    fillScaleTexts(ctx.db);
    fillNorms(ctx.db);
    // Demo rows are optional; pictures, texts and norms are written in either case.
    if (ctx.demo) fillDemo(ctx.db);
    tx.commit();
}

}  // namespace

// Order 240 lies below the 100000 of the instruction placeholders, which must run after the
// programs' own fillers.
OSTREL_SETUP_FILLER(kelvor, 240, fillKelvor);
