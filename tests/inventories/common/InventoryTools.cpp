/*
 * Gathers what the profile editor needs for one inventory, taking the result table's name from the
 * test catalogue by number.
 */
#include "InventoryTools.h"

#include "framework/core/TestCatalog.h"

namespace UnitC0mm0n {

UnitSpro::TStdProfileTest InventoryProfileTest(int noTest, UnitSpro::TStdProfileStore store,
                                               const db::DatabasePtr& database,
                                               const db::Table& subjects,
                                               const QHash<int, int>& corr)
{
    UnitSpro::TStdProfileTest t;
    t.Store = std::move(store);
    t.Corr = corr;
    t.Database = database;
    // Only the address is kept, so subjects must outlive the returned test.
    t.Subjects = &subjects;
    t.RsltTable = TestCatalog::row(noTest).resultTable + QStringLiteral(".db");
    t.HelpIndex = noTest;
    t.HelpContext = 19;
    return t;
}

}  // namespace UnitC0mm0n
