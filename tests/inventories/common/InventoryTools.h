#pragma once
// The answer-distribution window and the standard-profile editor as the inventories open them:
// the parts every inventory fills alike, from its key table, its number and its profile store.

#include <QHash>
#include <vector>

#include "framework/core/SpclSclVariants.h"
#include "framework/windows/UnitSproEditor.h"

namespace UnitC0mm0n {

// The answer-distribution test of a true/false inventory: the key is the items of every slot
// of keys (scale by scale, empty slots as item 0), abbr(k) names scale k (1-based), decode gives
// a row's answers by item (items 1..items at 0..items - 1).
template <class KeyTable, class Decode>
UnitSpclScl::TSpclSclTest TrueFalseKeyedSpclScl(int noTest, int items, const KeyTable& keys,
                                                QString (*abbr)(int scale), Decode decode,
                                                const QString& qstnTable)
{
    std::vector<int> key;
    for (const auto& scale : keys)
        for (const auto& slot : scale) key.push_back(slot.item);
    const int scales = int(keys.size());
    QStringList names;
    for (int k = 1; k <= scales; ++k) names << abbr(k);
    return UnitSpclScl::TrueFalseInventorySpclScl(
        noTest, items, scales, int(keys.front().size()), std::move(key), names,
        [decode, items](const QByteArray& resp) {
            const auto a = decode(resp);
            return std::vector<quint8>(a.begin(), a.begin() + items);
        },
        qstnTable);
}

// The editor's view of inventory noTest before the program adds its scales and its result:
// its profile store, the correlations of the last nearest-profile search, the card index as
// the sample and the inventory's result table.
UnitSpro::TStdProfileTest InventoryProfileTest(int noTest, UnitSpro::TStdProfileStore store,
                                               const db::DatabasePtr& database,
                                               const db::Table& subjects,
                                               const QHash<int, int>& corr);

}  // namespace UnitC0mm0n
