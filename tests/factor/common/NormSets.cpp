/*
 * Norm sets move between the rows of a database table and NormSet values in memory. LoadNormSets
 * gives each set the key by which WriteNormSet, DeleteNormSet and ReadNormSet later find its row,
 * and a flag by which the first two refuse built-in sets. Sten bounds are not written with the
 * record but rebuilt from it on each read.
 */
#include "NormSets.h"

#include "FactorDefs.h"
#include "db/Table.h"

namespace factor {

namespace {

const QString kFld = QStringLiteral("fld");

}  // namespace

NormList LoadNormSets(db::Table& norms, Build build, int variant) {
    NormList list;
    const int builtIn = builtInNormSets(variant);
    int row = 0;
    // One read of every row's key and blob, in row order; the cursor stays where it was.
    norms.forEach({QStringLiteral("NoRec"), kFld}, [&](const QVariantList& r) {
        // Counted before parsing, so an unreadable row still takes its number. Otherwise the rows
        // after it would move up, and a user's set could be marked as built in.
        ++row;
        NormSet set;
        if (!NormRecord::parse(r[1].toByteArray(), build, &set.rec)) {
            list.unreadableRows.append(row);
            return true;
        }
        set.key = r[0].toLongLong();
        set.builtIn = row <= builtIn;
        set.bounds = BuildStenBounds(variant, set.rec.means, set.rec.sds, set.rec.divisor);
        list.sets.append(set);
        return true;
    });
    return list;
}

QVector<NormChoiceEntry> normChoiceEntries(const NormList& list) {
    QVector<NormChoiceEntry> out;
    for (const NormSet& s : list.sets) out.append({s.rec.sex, s.rec.ageFrom(), s.rec.ageTo()});
    return out;
}

QString unreadableMessage(const NormList& list) {
    if (list.unreadableRows.isEmpty()) return {};
    QStringList rows;
    for (int r : list.unreadableRows) rows << QString::number(r);
    return QStringLiteral("Ошибка чтения.\r\nНормы в строках %1 таблицы норм не прочитаны и "
                          "пропущены.")
        .arg(rows.join(QStringLiteral(", ")));
}

NormWrite WriteNormSet(db::Table& norms, Build build, const NormSet& set, qint64* newKey) {
    // Key 0 means a new row, so a copy of a built-in set can be stored even with its flag still
    // set.
    if (set.key != 0 && set.builtIn) return NormWrite::BuiltIn;
    try {
        if (set.key == 0) {
            norms.append();
        } else {
            if (!norms.locateKey(set.key)) return NormWrite::Failed;
            norms.edit();
        }
        norms.setBytes(kFld, set.rec.serialize(build));
        norms.post();
        if (newKey) *newKey = norms.currentKey();
        return NormWrite::Written;
    } catch (const db::Error&) {
        // The error may come after append or edit has begun, and the pending change must be
        // dropped before the table is used again.
        if (norms.state() != db::TableState::Browse && norms.isOpen()) norms.cancel();
        return NormWrite::Failed;
    }
}

NormDelete DeleteNormSet(db::Table& norms, const NormSet& set) {
    try {
        // The row is looked up before the flag is tested, so a built-in set whose row is gone
        // gives Missing, not BuiltIn.
        if (!norms.isOpen() || !norms.locateKey(set.key)) return NormDelete::Missing;
        if (set.builtIn) return NormDelete::BuiltIn;
        norms.remove();
        return NormDelete::Deleted;
    } catch (const db::Error&) {
        return NormDelete::Failed;
    }
}

bool ReadNormSet(db::Table& norms, Build build, int variant, NormSet& set) {
    if (!norms.locateKey(set.key)) return false;
    // Parsing into a local record leaves the caller's set unchanged when the blob is unreadable.
    // On success the record and its bounds are replaced together, while key and builtIn stay.
    NormRecord rec;
    if (!NormRecord::parse(norms.asBytes(kFld), build, &rec)) return false;
    set.rec = rec;
    set.bounds = BuildStenBounds(variant, rec.means, rec.sds, rec.divisor);
    return true;
}

}  // namespace factor
