// Shipped content of the vocational type questionnaire. The items are not ours to publish: the
// table gets plainly marked placeholders so that the program runs end to end.

#include "Filler.h"
#include "GavrelScoring.h"
#include "db/Table.h"

namespace {

void fillGavrel(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    db::Table t(ctx.db, QStringLiteral("hollQstn"));
    t.open();
    for (int n = 1; n <= gavrel::kItemCount; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        t.setValue(QStringLiteral("field1"),
                   QStringLiteral("Утверждение № %1, тип «%2» (заполнитель: текст в поставку не "
                                  "входит)")
                       .arg(n)
                       .arg(gavrel::typeName(gavrel::typeOfItem(n))));
        t.post();
    }
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(gavrel, 109, fillGavrel);
