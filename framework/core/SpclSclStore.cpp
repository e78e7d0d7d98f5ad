/*
 * Moves special scales between a TSpclScale in memory and the rows of the table. LoadScale fills
 * the structure from one row, and SaveScaleAs and SaveScale write it back through writeFields, so
 * both directions must name the same fields. OpenSpclSclTable has to run first, because the
 * lookups by NoScl rely on its filter. The two saves and DeleteScale do their writing inside
 * inTransaction.
 */
#include "SpclSclStore.h"

#include "UnitC0mm0n.h"
#include "db/Table.h"

namespace UnitSpclScl {

namespace {

const QString kNoScl = QStringLiteral("NoScl");

// Leaves out Smpl and ValScl, because SaveScale must not touch them. The row has to be in edit or
// append state already.
void writeFields(db::Table& t, const TSpclScale& s)
{
    t.setValue(QStringLiteral("NameScl"), s.NameScl);
    t.setValue(QStringLiteral("TpScl"), s.TpScl);
    t.setValue(QStringLiteral("Homog"), s.Homog);
    t.setValue(QStringLiteral("avrg"), s.Stats.avrg);
    t.setValue(QStringLiteral("sgm"), s.Stats.sgm);
    t.setValue(QStringLiteral("xmin"), s.Stats.xmin);
    t.setValue(QStringLiteral("xmax"), s.Stats.xmax);
    t.setValue(QStringLiteral("cVar"), s.Stats.cVar);
}

// Runs work in one transaction; on an error the table drops its edit and shows what is stored.
template <class F>
auto inTransaction(db::Table& t, F work)
{
    // Taken before work moves the table, so that a failed SaveScaleAs goes back to the row that
    // was current before its locate or append.
    const qint64 key = t.currentKey();
    try {
        db::Transaction tx(*t.database());
        auto result = work();
        tx.commit();
        return result;
    } catch (...) {
        // tx was declared inside the try block, so it is already destroyed here and the reread
        // comes after the transaction has ended.
        t.cancel();
        t.refresh();
        t.locateKey(key);
        throw;
    }
}

}  // namespace

void OpenSpclSclTable(db::Table& table, int noTest)
{
    if (!table.isOpen()) table.open();
    table.setFilter(QStringLiteral("NoTest=") + QString::number(noTest));
    table.setFiltered(true);
}

QVector<TSclName> ListScales(const db::Table& table)
{
    QVector<TSclName> list;
    table.forEach({kNoScl, QStringLiteral("NameScl")}, [&](const QVariantList& r) {
        list.append({r.value(0).toInt(), r.value(1).toString()});
        return true;
    });
    return list;
}

int FindScaleName(const QVector<TSclName>& list, const QString& name)
{
    if (name.isEmpty()) return -1;
    const QString up = name.toUpper();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].NameScl.toUpper() == up) return i;
    return -1;
}

bool LoadScale(db::Table& table, int noScl, TSpclScale& s)
{
    if (noScl <= 0 || !table.locate(kNoScl, noScl)) return false;
    s.NoScl = noScl;
    s.NameScl = table.asString(QStringLiteral("NameScl"));
    s.Smpl = table.asInt(QStringLiteral("Smpl"));
    s.Homog = table.asInt(QStringLiteral("Homog"));
    s.TpScl = table.asInt(QStringLiteral("TpScl"));
    s.Stats.avrg = table.asInt(QStringLiteral("avrg"));
    s.Stats.sgm = table.asInt(QStringLiteral("sgm"));
    s.Stats.xmin = table.asInt(QStringLiteral("xmin"));
    s.Stats.xmax = table.asInt(QStringLiteral("xmax"));
    s.Stats.cVar = table.asInt(QStringLiteral("cVar"));
    // Clears what the caller's structure held before, so a word that the conversion does not write
    // reads as 0.
    s.ValScl.fill(0);
    UnitC0mm0n::BytesToWords(table.asBytes(QStringLiteral("ValScl")), s.ValScl.data(),
                             int(s.ValScl.size()));
    return true;
}

int SaveScaleAs(db::Table& table, int noTest, const TSpclScale& s)
{
    const QByteArray blob = UnitC0mm0n::WordsToBytes(s.ValScl.data(), int(s.ValScl.size()));
    return inTransaction(table, [&] {
        if (s.NoScl > 0 && table.locate(kNoScl, s.NoScl)) {
            table.edit();
        } else {
            // Reached with NoScl 0 and also with a number whose row is gone. NoTest lets the new
            // row pass the table's filter.
            table.append();
            table.setValue(QStringLiteral("NoTest"), noTest);
        }
        table.setValue(QStringLiteral("Smpl"), s.Smpl);
        table.setBytes(QStringLiteral("ValScl"), blob);
        writeFields(table, s);
        table.post();
        // Read from the row after post, as nothing here assigns NoScl; the scale passed in keeps
        // its old number.
        return table.asInt(kNoScl);
    });
}

bool SaveScale(db::Table& table, const TSpclScale& s)
{
    if (s.NoScl <= 0 || !table.locate(kNoScl, s.NoScl)) return false;
    return inTransaction(table, [&] {
        table.edit();
        writeFields(table, s);
        table.post();
        return true;
    });
}

bool DeleteScale(db::Table& table, int noScl)
{
    if (noScl <= 0 || !table.locate(kNoScl, noScl)) return false;
    return inTransaction(table, [&] {
        table.remove();
        return true;
    });
}

}  // namespace UnitSpclScl
