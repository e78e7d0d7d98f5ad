// Shipped content of the adjustment inventory: the statements and the interpretation texts are
// not ours to publish, so their tables get plainly marked placeholders (the scale names are the
// program's own) and the program runs end to end.

#include "Filler.h"
#include "OrvathRows.h"
#include "Placeholders.h"

namespace {

void fillOrvathScaleTexts(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("OrvathtblScale"));
    t.open();
    for (int s = 1; s <= orvath::kScaleCount; ++s) {
        t.append();
        t.setValue(QStringLiteral("NoScl"), s);
        t.setValue(QStringLiteral("NMSCALE"), orvath::scaleName(s));
        for (int level = 0; level < orvath::kLevelCount; ++level)
            t.setValue(orvath::levelTextField(level),
                       QStringLiteral("Шкала «%1», уровень «%2»: текст интерпретации "
                                      "(заполнитель, в поставку не входит).")
                           .arg(orvath::scaleName(s), orvath::levelName(level).trimmed()));
        t.post();
    }
}

// Demo results: a complete testing of the first demo subject and a broken-off one of the second,
// with generated answers.
void fillOrvathDemo(const db::DatabasePtr& database) {
    const int answered[2] = {orvath::kItemCount, 70};
    setup::fillDemoRows(database, QStringLiteral("OrvathtblRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            orvath::Answers a = orvath::blankAnswers();
                            for (int i = 0; i < answered[k]; ++i)
                                a[i] = quint8((i * 7 + k) % 3 + 1);
                            orvath::ScoreAndSaveRslt(sbj, rslt, a, true);
                        });
}

void fillOrvath(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    setup::fillNumberedItems(ctx.db, QStringLiteral("OrvathQstn"), orvath::kItemCount,
                             QStringLiteral("Утверждение"));
    fillOrvathScaleTexts(ctx.db);
    if (ctx.demo) fillOrvathDemo(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(orvath, 174, fillOrvath);
