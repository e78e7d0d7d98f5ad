// Shipped content of the ten-scale personality questionnaire. The items and the interpretation
// texts are not ours to publish: the tables get plainly marked placeholders under the pole names
// the program shows, so that it runs end to end.

#include "Filler.h"
#include "TormicScoring.h"
#include "db/Table.h"

namespace {

void fillTormicItems(db::Database& database) {
    db::Table t(database.shared_from_this(), QStringLiteral("EysQstn"));
    t.open();
    for (int n = 1; n <= tormic::kItemCount; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        t.setValue(
            QStringLiteral("field1"),
            QStringLiteral("Вопрос № %1 (заполнитель: текст вопроса в поставку не входит)").arg(n));
        t.post();
    }
}

// One description row per pole name, in the record order the program reads them by.
void fillPoleTexts(db::Database& database, const QString& table, const QStringList& poles) {
    db::Table t(database.shared_from_this(), table);
    t.open();
    for (int row = 1; row <= poles.size(); ++row) {
        t.append();
        t.setValue(QStringLiteral("n0"), row);
        t.setValue(QStringLiteral("NMSCALE"), poles[row - 1]);
        t.setValue(QStringLiteral("CONT"),
                   QStringLiteral("%1: толкование (заполнитель, в поставку не входит).")
                       .arg(poles[row - 1].trimmed()));
        t.post();
    }
}

void fillTormic(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    fillTormicItems(*ctx.db);
    QStringList scales, factors;
    for (int s = 1; s < tormic::kLieScale; ++s)
        scales << tormic::scalePoleName(s, true) << tormic::scalePoleName(s, false);
    scales << tormic::scalePoleName(tormic::kLieScale, true);
    for (int f = 1; f < tormic::kFactorCount; ++f)
        factors << tormic::factorPoleName(f, true) << tormic::factorPoleName(f, false);
    factors << tormic::factorPoleName(tormic::kFactorCount, true);
    fillPoleTexts(*ctx.db, QStringLiteral("EysTblScale"), scales);
    fillPoleTexts(*ctx.db, QStringLiteral("EystblFactor"), factors);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(tormic, 105, fillTormic);
