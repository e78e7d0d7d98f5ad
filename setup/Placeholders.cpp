/*
 * Writes numbered placeholder rows through db::Table, encodes images as PNG bytes, and walks the
 * first subjects for demo results.
 */
#include "Placeholders.h"

#include <QBuffer>
#include <QImage>

namespace setup {

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image can't be encoded and gives an empty array.
    image.save(&buffer, "PNG");
    return bytes;
}

void fillPlaceholderItems(db::Database& database, const QString& table, int count)
{
    // The table takes a shared pointer, so the database must already be owned by one; otherwise
    // shared_from_this throws.
    db::Table t(database.shared_from_this(), table);
    t.open();
    for (int n = 1; n <= count; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        t.setValue(QStringLiteral("Field1"),
                   QStringLiteral("Утверждение № %1\n(заполнитель: текст утверждения в "
                                  "поставку не входит)")
                       .arg(n));
        t.post();
    }
}

void fillDemoRows(const db::DatabasePtr& database, const QString& rsltTable, int subjects,
                  const std::function<void(db::Table& sbj, db::Table& rslt, int k)>& save)
{
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    db::Table rslt(database, rsltTable);
    sbj.open();
    rslt.open();
    rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    sbj.first();
    // Stops early when there are fewer subjects than asked for. save runs before sbj moves on, so
    // it sees the subject that k counts.
    for (int k = 0; k < subjects && !sbj.eof(); ++k, sbj.next()) save(sbj, rslt, k);
}

}  // namespace setup
