// Shipped content of the hostility inventory and the school anxiety questionnaire: the items and
// the scale descriptions are not ours to publish, so their tables get plainly marked
// placeholders (the scale names are the program's own) and the program runs end to end.

#include "Filler.h"
#include "Placeholders.h"
#include "WexlinRows.h"

namespace {

void fillWexlinItems(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("BsDrPhQstn"));
    t.open();
    int record = 0;
    for (int sub = 0; sub < wexlin::kSubTests; ++sub)
        for (int n = 1; n <= wexlin::subTest(sub).itemCount; ++n) {
            t.append();
            t.setValue(QStringLiteral("NoQ"), ++record);
            t.setValue(QStringLiteral("TIndex"), sub);
            t.setValue(QStringLiteral("Field1"),
                       QStringLiteral("%1: вопрос № %2\n(заполнитель: текст в поставку не входит)")
                           .arg(wexlin::subTest(sub).headerWord)
                           .arg(n));
            t.post();
        }
}

void fillWexlinScaleTexts(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("BsDrPhScale"));
    t.open();
    for (int sub = 0; sub < wexlin::kSubTests; ++sub)
        for (int k = 1; k <= wexlin::kScaleCount; ++k) {
            t.append();
            t.setValue(QStringLiteral("NoScl"), sub * wexlin::kScaleCount + k);
            t.setValue(QStringLiteral("TIndex"), sub);
            t.setValue(QStringLiteral("cont"),
                       QStringLiteral("Шкала «%1»: описание шкалы (заполнитель, в поставку не "
                                      "входит).")
                           .arg(wexlin::scaleName(sub, k)));
            t.post();
        }
}

// Demo results: a complete testing of the first demo subject and a broken-off one of the
// second in each questionnaire, with generated answers.
void fillWexlinDemo(const db::DatabasePtr& database) {
    for (int sub = 0; sub < wexlin::kSubTests; ++sub) {
        const int items = wexlin::subTest(sub).itemCount;
        const int answered[2] = {items, 30};
        setup::fillDemoRows(database, wexlin::subTest(sub).resultTable, 2,
                            [&](db::Table& sbj, db::Table& rslt, int k) {
                                wexlin::Answers a = wexlin::blankAnswers();
                                for (int i = 0; i < answered[k]; ++i)
                                    a[size_t(i)] = quint8((i * 5 + k) % 3 == 0 ? 2 : 1);
                                wexlin::ScoreAndSaveRslt(sub, sbj, rslt, a, true);
                            });
    }
}

void fillWexlin(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    fillWexlinItems(ctx.db);
    fillWexlinScaleTexts(ctx.db);
    if (ctx.demo) fillWexlinDemo(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(wexlin, 276, fillWexlin);
