// Shipped content of the professional-readiness questionnaire: the activities are not ours to
// publish, so the item table gets plainly marked placeholders and the program runs end to end.

#include "Filler.h"
#include "HestorRows.h"
#include "Placeholders.h"

namespace {

// Demo results: a complete testing of the first demo subject and a broken-off one of the second,
// with generated ratings.
void fillHestorDemo(const db::DatabasePtr& database) {
    const int rated[2] = {hestor::kItemCount, 20};
    setup::fillDemoRows(database, QStringLiteral("hestorRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            hestor::Answers a = hestor::blankAnswers();
                            for (int i = 0; i < rated[k]; ++i)
                                for (int r = 1; r <= hestor::kRatingCount; ++r)
                                    a[i] = hestor::withGrade(a[i], r, (i * 5 + r * 3 + k) % 3 + 1);
                            hestor::ScoreAndSaveRslt(sbj, rslt, a, true);
                        });
}

void fillHestor(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    setup::fillNumberedItems(ctx.db, QStringLiteral("hestorQstn"), hestor::kItemCount,
                             QStringLiteral("Вид деятельности"));
    if (ctx.demo) fillHestorDemo(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(hestor, 172, fillHestor);
