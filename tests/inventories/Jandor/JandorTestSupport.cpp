/*
 * Builds the database the window tests open: it creates the tables from three SQL scripts, then
 * fills the numbered items and the scale texts in one transaction, which must be committed before
 * the handle goes back to the caller.
 */
#include "JandorTestSupport.h"

#include "db/Table.h"
#include "framework/testsupport/TestInstallation.h"

namespace jandor {

db::DatabasePtr makeJandorDatabase(const QString& baseDir)
{
    auto database = testsupport::makeAliasDatabase(
        baseDir,
        {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("jandor.sql")});
    db::Transaction tx(*database);
    testsupport::fillItems(database, QStringLiteral("jandorQstn.db"), 480);
    db::Table scales(database, QStringLiteral("jandorScale.db"));
    scales.open();
    for (int s = 1; s <= 18; ++s) {
        scales.append();
        scales.setValue(QStringLiteral("NoScl"), s);
        // Each text carries its scale number, so scale 3 reads "Описание 3" and a swapped row
        // shows.
        scales.setValue(QStringLiteral("cont"), QStringLiteral("Описание %1").arg(s));
        scales.setValue(QStringLiteral("contH"), QStringLiteral("Высокий %1").arg(s));
        scales.setValue(QStringLiteral("contL"), QStringLiteral("Низкий %1").arg(s));
        scales.post();
    }
    tx.commit();
    return database;
}

}  // namespace jandor
